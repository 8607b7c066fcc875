#include "IWControls.h"

#include "Formatacao.h"
#include "IWRenderContext.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"
#include "uExceptions.h"

#include <filesystem>

namespace
{

void addCaption(TIWHTMLTag& tag, const std::string& caption, bool raw)
{
    if (caption.empty())
        return;
    if (raw)
        tag.AddRawHTML(caption);
    else
        tag.AddText(caption);
}

} // namespace

std::unique_ptr<TIWHTMLTag> TIWLabel::RenderHTML(TIWRenderContext&)
{
    auto tag = NewTag("span");
    addCaption(*tag, Caption, RawText);
    return tag;
}

const TNotifyEvent* TIWLink::EventHandler(TIWEventKind kind) const
{
    return kind == TIWEventKind::Click ? &OnClick : nullptr;
}

std::unique_ptr<TIWHTMLTag> TIWLink::RenderHTML(TIWRenderContext&)
{
    auto tag = NewTag("a");
    // The click is taken by the page script from the element's id; a disabled link has no address at all.
    if (Enabled)
        tag->AddStringParam("href", "javascript:void(0);");
    addCaption(*tag, Caption, RawText);
    return tag;
}

bool IsSafeURL(std::string_view url)
{
    // Browsers drop control characters and spaces anywhere in a scheme ("java\tscript:"), so the scheme is read the
    // same way.
    std::string scheme;
    for (char c : url)
    {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f)
            continue;
        if (c == ':')
            return SameText(scheme, "http") || SameText(scheme, "https") || SameText(scheme, "mailto");
        if (c == '/' || c == '?' || c == '#')
            break;
        scheme += c;
    }
    return true;
}

bool TakesInput(const TIWControl& control)
{
    for (const TIWControl* c = &control; c; c = c->Parent())
        if (!c->Visible || !c->Enabled)
            return false;
    return true;
}

std::unique_ptr<TIWHTMLTag> TIWURL::RenderHTML(TIWRenderContext&)
{
    auto tag = NewTag("a");
    if (Enabled && (TrustedURL || IsSafeURL(URL)))
    {
        tag->AddStringParam("href", URL);
        if (TargetNewWindow)
        {
            tag->AddStringParam("target", "_blank");
            tag->AddStringParam("rel", "noopener");
        }
    }
    addCaption(*tag, Caption, false);
    return tag;
}

const TNotifyEvent* TIWEdit::EventHandler(TIWEventKind kind) const
{
    if (kind == TIWEventKind::KeyPress)
        return &OnAsyncKeyPress;
    return kind == TIWEventKind::Change ? &OnChange : nullptr;
}

void TIWEdit::SetSubmitValue(const TIWRequestValues& values)
{
    if (auto v = values.Value(HTMLName()); v && Enabled && !ReadOnly)
        Text = *v;
}

std::unique_ptr<TIWHTMLTag> TIWEdit::RenderHTML(TIWRenderContext&)
{
    auto tag = NewTag("input");
    tag->AddStringParam("type", PasswordPrompt ? "password" : "text");
    tag->AddStringParam("name", HTMLName());
    // A password typed once is never written back into a page.
    tag->AddStringParam("value", PasswordPrompt ? std::string() : Text);
    if (MaxLength > 0)
        tag->AddIntegerParam("maxlength", MaxLength);
    if (ReadOnly)
        tag->AddBoolParam("readonly");
    if (!Enabled)
        tag->AddBoolParam("disabled");
    return tag;
}

void TIWMemo::SetSubmitValue(const TIWRequestValues& values)
{
    if (auto v = values.Value(HTMLName()); v && Enabled && !ReadOnly)
        Text = *v;
}

std::unique_ptr<TIWHTMLTag> TIWMemo::RenderHTML(TIWRenderContext&)
{
    auto tag = NewTag("textarea");
    tag->AddStringParam("name", HTMLName());
    if (ReadOnly)
        tag->AddBoolParam("readonly");
    if (!Enabled)
        tag->AddBoolParam("disabled");
    // Browsers drop one line break right after the opening tag; writing one keeps a text that starts with a blank line.
    tag->AddText("\n" + Text);
    return tag;
}

std::string TIWComboBox::ItemText(int index) const
{
    if (index < 0 || index >= static_cast<int>(Items.size()))
        return {};
    const std::string& item = Items[static_cast<size_t>(index)];
    if (!ItemsHaveValues)
        return item;
    size_t eq = item.find('=');
    return eq == std::string::npos ? item : item.substr(0, eq);
}

std::string TIWComboBox::ItemValue(int index) const
{
    if (index < 0 || index >= static_cast<int>(Items.size()))
        return {};
    const std::string& item = Items[static_cast<size_t>(index)];
    if (!ItemsHaveValues)
        return std::to_string(index);
    size_t eq = item.find('=');
    return eq == std::string::npos ? item : item.substr(eq + 1);
}

const TNotifyEvent* TIWComboBox::EventHandler(TIWEventKind kind) const
{
    return kind == TIWEventKind::Change ? &OnChange : nullptr;
}

void TIWComboBox::SetSubmitValue(const TIWRequestValues& values)
{
    auto v = values.Value(HTMLName());
    if (!v || !Enabled)
        return;
    // Only a value this control offered selects an item; anything else leaves no selection.
    ItemIndex = -1;
    for (int i = 0; i < static_cast<int>(Items.size()); ++i)
    {
        if (ItemValue(i) == *v)
        {
            ItemIndex = i;
            break;
        }
    }
}

std::unique_ptr<TIWHTMLTag> TIWComboBox::RenderHTML(TIWRenderContext&)
{
    auto tag = NewTag("select");
    tag->AddStringParam("name", HTMLName());
    tag->AddStringParam("size", "1");
    if (!Enabled)
        tag->AddBoolParam("disabled");
    if (ItemIndex < 0 || !RequireSelection)
    {
        auto& option = tag->AddTag("option");
        option.AddStringParam("value", "-1");
        if (ItemIndex < 0)
            option.AddBoolParam("selected");
        option.AddText(NoSelectionText);
    }
    for (int i = 0; i < static_cast<int>(Items.size()); ++i)
    {
        auto& option = tag->AddTag("option");
        option.AddStringParam("value", ItemValue(i));
        if (i == ItemIndex)
            option.AddBoolParam("selected");
        option.AddText(ItemText(i));
    }
    return tag;
}

const TNotifyEvent* TIWCheckBox::EventHandler(TIWEventKind kind) const
{
    return kind == TIWEventKind::Click ? &OnClick : nullptr;
}

void TIWCheckBox::SetSubmitValue(const TIWRequestValues& values)
{
    // An unchecked box sends nothing, so the absence of the field is the answer.
    if (Enabled)
        Checked = values.Has(HTMLName());
}

std::unique_ptr<TIWHTMLTag> TIWCheckBox::RenderHTML(TIWRenderContext&)
{
    auto tag = NewTag("span");
    auto& input = tag->AddTag("input");
    input.AddStringParam("type", "checkbox");
    input.AddStringParam("id", HTMLName() + "_INPUT");
    input.AddStringParam("name", HTMLName());
    input.AddStringParam("value", "on");
    if (Checked)
        input.AddBoolParam("checked");
    if (!Enabled)
        input.AddBoolParam("disabled");
    auto& caption = tag->AddTag("span");
    caption.AddText(Caption);
    return tag;
}

std::string TIWRadioButton::GroupName() const
{
    return Group.empty() ? HTMLName() : Group;
}

const TNotifyEvent* TIWRadioButton::EventHandler(TIWEventKind kind) const
{
    return kind == TIWEventKind::Click ? &OnClick : nullptr;
}

void TIWRadioButton::SetSubmitValue(const TIWRequestValues& values)
{
    if (auto v = values.Value(GroupName()); v && Enabled)
        Checked = *v == HTMLName();
    else if (Enabled)
        Checked = false;
}

std::unique_ptr<TIWHTMLTag> TIWRadioButton::RenderHTML(TIWRenderContext&)
{
    auto tag = NewTag("span");
    auto& input = tag->AddTag("input");
    input.AddStringParam("type", "radio");
    input.AddStringParam("id", HTMLName() + "_INPUT");
    input.AddStringParam("name", GroupName());
    input.AddStringParam("value", HTMLName());
    if (Checked)
        input.AddBoolParam("checked");
    if (!Enabled)
        input.AddBoolParam("disabled");
    auto& caption = tag->AddTag("label");
    caption.AddStringParam("for", HTMLName() + "_INPUT");
    caption.AddText(Caption);
    return tag;
}

const TNotifyEvent* TIWRadioGroup::EventHandler(TIWEventKind kind) const
{
    return kind == TIWEventKind::Click ? &OnClick : nullptr;
}

void TIWRadioGroup::SetSubmitValue(const TIWRequestValues& values)
{
    if (!Enabled)
        return;
    // Nothing chosen posts nothing: the selection stays as the page last showed it. A value that names no item is
    // ignored.
    int64_t indice = -1;
    if (auto v = values.Value(HTMLName()); v && TryStrToInt(*v, indice) && indice >= 0 &&
                                           indice < static_cast<int64_t>(Items.size()))
        ItemIndex = static_cast<int>(indice);
}

std::unique_ptr<TIWHTMLTag> TIWRadioGroup::RenderHTML(TIWRenderContext&)
{
    auto tag = NewTag("div");
    for (size_t i = 0; i < Items.size(); ++i)
    {
        auto& input = tag->AddTag("input");
        input.AddStringParam("type", "radio");
        input.AddStringParam("id", HTMLName() + "_" + std::to_string(i));
        input.AddStringParam("name", HTMLName());
        input.AddStringParam("value", std::to_string(i));
        if (static_cast<int>(i) == ItemIndex)
            input.AddBoolParam("checked");
        if (!Enabled)
            input.AddBoolParam("disabled");
        auto& caption = tag->AddTag("span");
        addCaption(caption, Items[i], RawItems);
    }
    return tag;
}

const TNotifyEvent* TIWImage::EventHandler(TIWEventKind kind) const
{
    return kind == TIWEventKind::Click ? &OnClick : nullptr;
}

std::unique_ptr<TIWHTMLTag> TIWImage::RenderHTML(TIWRenderContext&)
{
    auto tag = NewTag("img");
    if (TrustedURL || IsSafeURL(ImageURL))
        tag->AddStringParam("src", ImageURL);
    tag->AddStringParam("alt", AltText);
    return tag;
}

std::unique_ptr<TIWHTMLTag> TIWRegion::RenderHTML(TIWRenderContext& context)
{
    auto tag = NewTag("div");
    if (TemplateProcessor)
    {
        if (auto html = TemplateProcessor->RenderContainer(*this, context))
        {
            tag->AddRawHTML(*html);
            return tag;
        }
    }
    for (TIWControl* child : Children())
        if (auto childTag = child->RenderTag(context))
            tag->AddTag(std::move(childTag));
    return tag;
}

const TNotifyEvent* TIWTimer::EventHandler(TIWEventKind kind) const
{
    return kind == TIWEventKind::Timer ? &OnAsyncTimer : nullptr;
}

std::unique_ptr<TIWHTMLTag> TIWTimer::RenderHTML(TIWRenderContext& context)
{
    if (Enabled && Interval > 0 && OnAsyncTimer)
        context.AddStartupLine("qx.timer(" + JavaScriptString(HTMLName()) + ", " + std::to_string(Interval) + ");");
    // The timer has no element of its own; an empty fragment keeps its placeholder blank.
    return std::make_unique<TIWHTMLTag>("");
}

void TIWFileUpload::SaveToFile(const std::string& path) const
{
    std::error_code error;
    if (!HasFile() ||
        !std::filesystem::copy_file(FilePath(), path, std::filesystem::copy_options::overwrite_existing, error))
        throw EBaseException("Não foi possível gravar o arquivo enviado.");
}

void TIWFileUpload::SetSubmitValue(const TIWRequestValues& values)
{
    const TIWUploadedFile* file = Enabled ? values.File(HTMLName()) : nullptr;
    fFile = file && !file->fileName.empty() && file->file ? *file : TIWUploadedFile{};
}

std::unique_ptr<TIWHTMLTag> TIWFileUpload::RenderHTML(TIWRenderContext&)
{
    auto tag = NewTag("input");
    tag->AddStringParam("type", "file");
    tag->AddStringParam("name", HTMLName());
    if (!Accept.empty())
        tag->AddStringParam("accept", Accept);
    if (!Enabled)
        tag->AddBoolParam("disabled");
    return tag;
}
