#pragma once
// Components and controls of a page. A component owns the components created on it (the page owns its controls, a
// region or a menu the controls it makes) and hands back plain pointers; a control also has a parent, the container
// whose layout places it (the page or a region). The HTML name of a control, used as element id, field name and
// event target in the browser, is its name in upper case.
#include "IWHTMLTag.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IIWWrittenControls;
class TIWAppForm;
class TIWControl;
class TIWRenderContext;
class TIWRequestValues;

using TNotifyEvent = std::function<void(TIWControl* sender)>;
using THTMLTagEvent = std::function<void(TIWControl* sender, TIWHTMLTag& tag)>;

class TIWComponent
{
public:
    TIWComponent(TIWComponent* owner, std::string name);
    virtual ~TIWComponent();
    TIWComponent(const TIWComponent&) = delete;
    TIWComponent& operator=(const TIWComponent&) = delete;

    const std::string& Name() const { return fName; }
    TIWComponent* Owner() const { return fOwner; }
    // The component as a control, null when it is none: what a dynamic_cast answers, without the walk along a page's
    // long chain of classes that it costs on every control made and every search of a page's components.
    virtual TIWControl* AsControl() { return nullptr; }
    virtual const TIWControl* AsControl() const { return nullptr; }
    // The page that (directly or through other components) owns this one; null for a component outside a page.
    TIWAppForm* OwnerForm() const;

    template <class T, class... Args> T* Create(std::string name, Args&&... args)
    {
        auto component = std::make_unique<T>(this, std::move(name), std::forward<Args>(args)...);
        T* raw = component.get();
        fComponents.push_back(std::move(component));
        ComponentsChanged();
        return raw;
    }
    // Frees an owned component (and what it owns); controls laid out in it lose their parent.
    void FreeComponent(TIWComponent* component);

    const std::vector<std::unique_ptr<TIWComponent>>& Components() const { return fComponents; }
    // Searches the owned components, recursively, by name (ignoring case).
    TIWComponent* FindComponent(std::string_view name) const;
    // The control whose HTML name this is, searched recursively among the owned components.
    TIWControl* FindControlByHTMLName(std::string_view htmlName) const;

protected:
    // Takes a component that this one should own (created elsewhere).
    TIWComponent* Adopt(std::unique_ptr<TIWComponent> component);
    // Called on a component when one is created on it or freed from it, and passed up to its owner: the page keeps an
    // index of its components' names until then.
    virtual void ComponentsChanged()
    {
        if (fOwner)
            fOwner->ComponentsChanged();
    }

private:
    TIWComponent* fOwner;
    std::string fName;
    std::vector<std::unique_ptr<TIWComponent>> fComponents;
};

// The browser-side events a control can send to its server handlers.
enum class TIWEventKind
{
    Click,
    Change,
    Timer,
    // A key typed in an input, sent without re-rendering the page.
    KeyPress,
};

class TIWControl : public TIWComponent
{
public:
    TIWControl(TIWComponent* owner, std::string name);
    ~TIWControl() override;

    TIWControl* AsControl() final { return this; }
    const TIWControl* AsControl() const final { return this; }

    std::string HTMLName() const;
    // The control as one that writes the elements of controls it frees (IWWrittenControls.h), null when it is none:
    // what a dynamic_cast answers, without its walk along the class chain for every control of every event map.
    virtual IIWWrittenControls* AsWrittenControls() { return nullptr; }

    TIWControl* Parent() const { return fParent; }
    // The container whose template or order places this control; a control without parent is not placed anywhere
    // (its element may still be written by other markup, as the side menu does with its links).
    void SetParent(TIWControl* parent);
    const std::vector<TIWControl*>& Children() const { return fChildren; }
    virtual bool IsContainer() const { return false; }

    std::string Css;
    std::string Hint;
    bool ShowHint = false;
    bool Visible = true;
    bool Enabled = true;
    // The control's place in the page's tab sequence; forms that check their fields do so in this order.
    int TabOrder = 0;
    // Extra attributes written on the control's element, each "name=value" (or a bare name).
    std::vector<std::string> ExtraTagParams;
    THTMLTagEvent OnHTMLTag;

    // Renders the element: the control's own markup, then its extra attributes, then its OnHTMLTag handler. Null
    // when the control writes no element.
    std::unique_ptr<TIWHTMLTag> RenderTag(TIWRenderContext& context);

    // Which events the browser should send for this control (an enabled control with a handler for it), and the
    // confirmation asked before a click.
    bool HandlesEvent(TIWEventKind kind) const;
    virtual std::string Confirmation() const { return {}; }
    // Runs the server handler of an event sent by the browser.
    void DoEvent(TIWEventKind kind);
    // Takes the value the browser posted for this control (only for controls written in the page sent last).
    virtual void SetSubmitValue(const TIWRequestValues&) {}

protected:
    virtual std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) = 0;
    // The handler of an event, null when the control has none of that kind.
    virtual const TNotifyEvent* EventHandler(TIWEventKind) const { return nullptr; }
    // A new element with the control's id and css classes.
    std::unique_ptr<TIWHTMLTag> NewTag(std::string tagName) const;

private:
    TIWControl* fParent = nullptr;
    std::vector<TIWControl*> fChildren;
};
