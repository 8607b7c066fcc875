#include "IWComponent.h"

#include "IWAppForm.h"
#include "IWRenderContext.h"
#include "Texto.h"

#include <algorithm>

TIWComponent::TIWComponent(TIWComponent* owner, std::string name) : fOwner(owner), fName(std::move(name)) {}

TIWComponent::~TIWComponent()
{
    // Owned components go in reverse order of creation, so that a control never outlives the ones created before it
    // that it may refer to.
    while (!fComponents.empty())
        fComponents.pop_back();
}

TIWAppForm* TIWComponent::OwnerForm() const
{
    for (const TIWComponent* c = this; c; c = c->fOwner)
        if (auto* form = dynamic_cast<const TIWAppForm*>(c))
            return const_cast<TIWAppForm*>(form);
    return nullptr;
}

// Searched from the newest: what a page frees is mostly what it made last (a region drawn anew, with what it holds).
void TIWComponent::FreeComponent(TIWComponent* component)
{
    auto it =
        std::find_if(fComponents.rbegin(), fComponents.rend(), [&](const auto& c) { return c.get() == component; });
    if (it != fComponents.rend())
    {
        auto doomed = std::move(*it);
        fComponents.erase(std::next(it).base());
        // Once most of what a render made is gone, the list keeps no room for it (an idle page holds little).
        if (fComponents.size() < fComponents.capacity() / 4)
            fComponents.shrink_to_fit();
        ComponentsChanged();
    }
}

TIWComponent* TIWComponent::FindComponent(std::string_view name) const
{
    for (const auto& c : fComponents)
    {
        if (SameText(c->Name(), name))
            return c.get();
        if (auto* found = c->FindComponent(name))
            return found;
    }
    return nullptr;
}

TIWControl* TIWComponent::FindControlByHTMLName(std::string_view htmlName) const
{
    for (const auto& c : fComponents)
    {
        if (auto* control = c->AsControl(); control && control->HTMLName() == htmlName)
            return control;
        if (auto* found = c->FindControlByHTMLName(htmlName))
            return found;
    }
    return nullptr;
}

TIWComponent* TIWComponent::Adopt(std::unique_ptr<TIWComponent> component)
{
    fComponents.push_back(std::move(component));
    ComponentsChanged();
    return fComponents.back().get();
}

TIWControl::TIWControl(TIWComponent* owner, std::string name) : TIWComponent(owner, std::move(name))
{
    // A control created on a container is laid out in it unless told otherwise.
    if (auto* container = owner ? owner->AsControl() : nullptr; container && container->IsContainer())
        SetParent(container);
}

TIWControl::~TIWControl()
{
    SetParent(nullptr);
    for (TIWControl* child : fChildren)
        child->fParent = nullptr;
}

std::string TIWControl::HTMLName() const
{
    return UpperCase(Name());
}

void TIWControl::SetParent(TIWControl* parent)
{
    if (fParent)
    {
        std::erase(fParent->fChildren, this);
        if (fParent->fChildren.size() < fParent->fChildren.capacity() / 4)
            fParent->fChildren.shrink_to_fit();
    }
    fParent = parent;
    if (fParent)
        fParent->fChildren.push_back(this);
}

std::unique_ptr<TIWHTMLTag> TIWControl::RenderTag(TIWRenderContext& context)
{
    if (!Visible && !context.Form().RenderInvisibleControls)
        return nullptr;
    auto tag = RenderHTML(context);
    if (!tag)
        return nullptr;
    for (const auto& param : ExtraTagParams)
    {
        size_t eq = param.find('=');
        if (eq == std::string::npos)
            tag->AddBoolParam(param);
        else
        {
            std::string value = param.substr(eq + 1);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            tag->AddStringParam(param.substr(0, eq), value);
        }
    }
    if (!Visible)
    {
        std::string style = tag->Param("style").value_or("");
        tag->AddStringParam("style", style.empty() ? "display: none" : style + "; display: none");
    }
    if (OnHTMLTag)
        OnHTMLTag(this, *tag);
    context.MarkRendered(HTMLName());
    return tag;
}

bool TIWControl::HandlesEvent(TIWEventKind kind) const
{
    const TNotifyEvent* handler = EventHandler(kind);
    return Enabled && handler && *handler;
}

void TIWControl::DoEvent(TIWEventKind kind)
{
    if (const TNotifyEvent* handler = EventHandler(kind); handler && *handler)
        (*handler)(this);
}

std::unique_ptr<TIWHTMLTag> TIWControl::NewTag(std::string tagName) const
{
    auto tag = std::make_unique<TIWHTMLTag>(std::move(tagName));
    tag->AddStringParam("id", HTMLName());
    if (!Css.empty())
        tag->AddClass(Css);
    if (ShowHint && !Hint.empty())
        tag->AddStringParam("title", Hint);
    return tag;
}
