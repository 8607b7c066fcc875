#include "IWHTMLTag.h"

#include "IWTemplateFill.h"
#include "Texto.h"

#include <algorithm>
#include <array>

namespace
{

// A text node this large (a grid's rows written as one text) is worth keeping for the thread's next render.
constexpr size_t kTextoDevolvido = 64 * 1024;

// Elements that never have content and are written without a closing tag.
bool isVoidElement(std::string_view name)
{
    static constexpr std::array names{"area",  "base", "br",   "col",    "embed", "hr", "img",
                                      "input", "link", "meta", "source", "track", "wbr"};
    // Every element written asks: a name is compared whole only with those of its first letter.
    if (name.empty())
        return false;
    const char primeira = name[0] >= 'A' && name[0] <= 'Z' ? static_cast<char>(name[0] + 32) : name[0];
    return std::any_of(names.begin(), names.end(),
                       [&](const char* n) { return n[0] == primeira && SameText(name, n); });
}

} // namespace

namespace
{

// The entity of a character that HTML text and attribute values must not hold as it is, or null.
const char* entidadeHtml(char c)
{
    switch (c)
    {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    default:
        return nullptr;
    }
}

// Appends the text escaped, copying the runs between special characters whole: page rendering escapes every text
// and attribute, so this runs over most of each page's bytes.
void acrescentarEscapado(std::string& out, std::string_view text)
{
    size_t inicio = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (const char* entidade = entidadeHtml(text[i]))
        {
            out.append(text.substr(inicio, i - inicio));
            out += entidade;
            inicio = i + 1;
        }
    out.append(text.substr(inicio));
}

// A control's element takes its id, its class and a few more: room for them at once, instead of growing four times.
void acrescentar(std::vector<TIWHTMLTag::Attribute>& atributos, TIWHTMLTag::Attribute atributo)
{
    if (atributos.capacity() == 0)
        atributos.reserve(6);
    atributos.push_back(std::move(atributo));
}

} // namespace

std::string HTMLEncode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 16);
    acrescentarEscapado(out, text);
    return out;
}

void AppendHTMLEncoded(std::string& out, std::string_view text)
{
    acrescentarEscapado(out, text);
}

std::string JavaScriptString(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    AppendJavaScriptString(out, text);
    return out;
}

void AppendJavaScriptString(std::string& out, std::string_view text)
{
    static const char* hex = "0123456789abcdef";
    out += '"';
    // The runs between characters that need an escape are copied whole.
    size_t inicio = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        const char* curto = nullptr;
        switch (c)
        {
        case '"':
            curto = "\\\"";
            break;
        case '\\':
            curto = "\\\\";
            break;
        case '\n':
            curto = "\\n";
            break;
        case '\r':
            curto = "\\r";
            break;
        case '\t':
            curto = "\\t";
            break;
        // Written as escapes so that the literal can never close the script element or open a comment in it.
        case '<':
        case '>':
        case '&':
        case '\'':
            break;
        default:
            if (c >= 0x20)
                continue;
        }
        out.append(text.substr(inicio, i - inicio));
        inicio = i + 1;
        if (curto)
            out += curto;
        else
        {
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(escape, sizeof escape);
        }
    }
    out.append(text.substr(inicio));
    out += '"';
}

TIWHTMLTag::TIWHTMLTag(std::string tagName) : fTagName(std::move(tagName)) {}

TIWHTMLTag::~TIWHTMLTag()
{
    // A text as large as a grid's rows goes back to the thread's text buffers for the next render: given to the
    // allocator, a block that size is unmapped, and mapped and faulted in anew at the next render.
    for (auto& node : fContents)
        if (auto* texto = std::get_if<Text>(&node); texto && texto->text.capacity() >= kTextoDevolvido)
            DevolverBufferTexto(std::move(texto->text));
}

TIWHTMLTag& TIWHTMLTag::AddStringParam(std::string_view name, std::string_view value)
{
    for (auto& a : fAttributes)
    {
        if (SameText(a.name, name))
        {
            a.value = std::string(value);
            return *this;
        }
    }
    acrescentar(fAttributes, {std::string(name), std::string(value)});
    return *this;
}

TIWHTMLTag& TIWHTMLTag::AddIntegerParam(std::string_view name, long long value)
{
    return AddStringParam(name, std::to_string(value));
}

TIWHTMLTag& TIWHTMLTag::AddBoolParam(std::string_view name)
{
    for (auto& a : fAttributes)
    {
        if (SameText(a.name, name))
        {
            a.value.reset();
            return *this;
        }
    }
    acrescentar(fAttributes, {std::string(name), std::nullopt});
    return *this;
}

bool TIWHTMLTag::HasParam(std::string_view name) const
{
    return std::any_of(fAttributes.begin(), fAttributes.end(),
                       [&](const Attribute& a) { return SameText(a.name, name); });
}

std::optional<std::string> TIWHTMLTag::Param(std::string_view name) const
{
    for (const auto& a : fAttributes)
        if (SameText(a.name, name))
            return a.value ? *a.value : std::string();
    return std::nullopt;
}

void TIWHTMLTag::RemoveParam(std::string_view name)
{
    std::erase_if(fAttributes, [&](const Attribute& a) { return SameText(a.name, name); });
}

// Grids call this for most cells, so it appends to the attribute in place instead of copying it out and back.
void TIWHTMLTag::AddClass(std::string_view classes)
{
    Attribute* atributo = nullptr;
    for (auto& a : fAttributes)
        if (SameText(a.name, "class"))
        {
            atributo = &a;
            break;
        }
    std::string novo;
    std::string& current = atributo && atributo->value ? *atributo->value : novo;
    size_t i = 0;
    while (i < classes.size())
    {
        while (i < classes.size() && classes[i] == ' ')
            ++i;
        size_t j = i;
        while (j < classes.size() && classes[j] != ' ')
            ++j;
        if (j > i)
        {
            if (!current.empty())
                current += ' ';
            current.append(classes.substr(i, j - i));
        }
        i = j;
    }
    if (&current == &novo && !novo.empty())
    {
        if (atributo)
            atributo->value = std::move(novo);
        else
            acrescentar(fAttributes, {"class", std::move(novo)});
    }
}

TIWHTMLTag& TIWHTMLTag::AddTag(std::string tagName)
{
    return AddTag(std::make_unique<TIWHTMLTag>(std::move(tagName)));
}

TIWHTMLTag& TIWHTMLTag::AddTag(std::unique_ptr<TIWHTMLTag> tag)
{
    TIWHTMLTag& ref = *tag;
    fContents.emplace_back(std::move(tag));
    return ref;
}

void TIWHTMLTag::AddText(std::string_view text)
{
    fContents.emplace_back(Text{std::string(text), false});
}

void TIWHTMLTag::AddRawHTML(std::string_view html)
{
    fContents.emplace_back(Text{std::string(html), true});
}

TIWHTMLTag* TIWHTMLTag::FindChild(std::string_view tagName)
{
    for (auto& node : fContents)
        if (auto* child = std::get_if<std::unique_ptr<TIWHTMLTag>>(&node);
            child && SameText((*child)->TagName(), tagName))
            return child->get();
    return nullptr;
}

std::unique_ptr<TIWHTMLTag> TIWHTMLTag::ExtractChild(const TIWHTMLTag* child)
{
    for (auto it = fContents.begin(); it != fContents.end(); ++it)
    {
        if (auto* tag = std::get_if<std::unique_ptr<TIWHTMLTag>>(&*it); tag && tag->get() == child)
        {
            auto result = std::move(*tag);
            fContents.erase(it);
            return result;
        }
    }
    return nullptr;
}

std::string TIWHTMLTag::Render() const
{
    std::string out;
    Render(out);
    return out;
}

void TIWHTMLTag::Render(std::string& out) const
{
    if (!fTagName.empty())
    {
        out += '<';
        out += fTagName;
        for (const auto& a : fAttributes)
        {
            out += ' ';
            out += a.name;
            if (a.value)
            {
                out += "=\"";
                acrescentarEscapado(out, *a.value);
                out += '"';
            }
        }
        out += '>';
        if (isVoidElement(fTagName))
            return;
    }
    for (const auto& node : fContents)
    {
        if (const auto* tag = std::get_if<std::unique_ptr<TIWHTMLTag>>(&node))
            (*tag)->Render(out);
        else
        {
            const auto& text = std::get<Text>(node);
            if (text.raw)
                out += text.text;
            else
                acrescentarEscapado(out, text.text);
        }
    }
    if (!fTagName.empty())
    {
        out += "</";
        out += fTagName;
        out += '>';
    }
}
