#pragma once
// The framework's base controls. Each writes plain markup: an element whose id (and, for inputs, whose field name) is
// the control's HTML name, its css classes, and its text escaped. The portal's own control classes refine this
// markup through RenderHTML and the OnHTMLTag handlers.
#include "IWComponent.h"
#include "IWRequest.h"

#include <string>
#include <string_view>
#include <vector>

// A text; with RawText its caption is markup taken from trusted configuration.
class TIWLabel : public TIWControl
{
public:
    using TIWControl::TIWControl;
    std::string Caption;
    bool RawText = false;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

// An anchor whose click runs OnClick on the server (after the browser asks Confirmation, when set).
class TIWLink : public TIWControl
{
public:
    using TIWControl::TIWControl;
    std::string Caption;
    bool RawText = false;
    std::string ConfirmationText;
    TNotifyEvent OnClick;

    const TNotifyEvent* EventHandler(TIWEventKind kind) const override;
    std::string Confirmation() const override { return ConfirmationText; }

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

// Whether an address may be written into a link or an image: http(s), mailto and relative addresses only, so that an
// address from data cannot run script ("javascript:") or carry a document of its own ("data:").
bool IsSafeURL(std::string_view url);

// Invisible or disabled controls, and those inside an invisible or disabled container, take neither values nor
// events, whatever the page rendered.
bool TakesInput(const TIWControl& control);

// An anchor to an address (opened in a new window when TargetNewWindow). An address of another kind than IsSafeURL
// allows is written only when TrustedURL says it comes from configuration written by administrators.
class TIWURL : public TIWControl
{
public:
    using TIWControl::TIWControl;
    std::string Caption;
    std::string URL;
    bool TargetNewWindow = false;
    bool TrustedURL = false;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

// A one-line input. A password prompt never sends its text back to the browser. OnAsyncKeyPress runs on every key
// typed, with the page's values, and answers with script lines only (the page is not rendered again).
class TIWEdit : public TIWControl
{
public:
    using TIWControl::TIWControl;
    std::string Text;
    bool PasswordPrompt = false;
    bool ReadOnly = false;
    int MaxLength = 0;
    TNotifyEvent OnChange;
    TNotifyEvent OnAsyncKeyPress;

    const TNotifyEvent* EventHandler(TIWEventKind kind) const override;
    void SetSubmitValue(const TIWRequestValues& values) override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

class TIWMemo : public TIWControl
{
public:
    using TIWControl::TIWControl;
    std::string Text;
    bool ReadOnly = false;

    void SetSubmitValue(const TIWRequestValues& values) override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

// A drop-down list. With ItemsHaveValues each item is "text=value" and the option carries the value; otherwise the
// option value is the item's index. The no-selection entry (value -1) is offered while nothing is selected or when a
// selection is not required.
class TIWComboBox : public TIWControl
{
public:
    using TIWControl::TIWControl;
    std::vector<std::string> Items;
    int ItemIndex = -1;
    bool ItemsHaveValues = false;
    bool RequireSelection = true;
    std::string NoSelectionText = "-- Selecione --";
    TNotifyEvent OnChange;

    std::string ItemText(int index) const;
    std::string ItemValue(int index) const;
    std::string Text() const { return ItemText(ItemIndex); }

    const TNotifyEvent* EventHandler(TIWEventKind kind) const override;
    void SetSubmitValue(const TIWRequestValues& values) override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

class TIWCheckBox : public TIWControl
{
public:
    using TIWControl::TIWControl;
    std::string Caption;
    bool Checked = false;
    TNotifyEvent OnClick;

    const TNotifyEvent* EventHandler(TIWEventKind kind) const override;
    void SetSubmitValue(const TIWRequestValues& values) override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

// Radio buttons of one Group exclude each other; the group's field carries the checked button's HTML name.
class TIWRadioButton : public TIWControl
{
public:
    using TIWControl::TIWControl;
    std::string Caption;
    std::string Group;
    std::string Value;
    bool Checked = false;
    TNotifyEvent OnClick;

    std::string GroupName() const;
    const TNotifyEvent* EventHandler(TIWEventKind kind) const override;
    void SetSubmitValue(const TIWRequestValues& values) override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

// A group of radio buttons that share one field: the posted value is the index of the chosen item. With RawItems the
// item texts are markup built by the caller (who escapes what came from data); otherwise they are escaped.
class TIWRadioGroup : public TIWControl
{
public:
    using TIWControl::TIWControl;
    std::vector<std::string> Items;
    int ItemIndex = -1;
    bool RawItems = false;
    TNotifyEvent OnClick;

    const TNotifyEvent* EventHandler(TIWEventKind kind) const override;
    void SetSubmitValue(const TIWRequestValues& values) override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

// A picture by address; a click runs OnClick when set. The address follows the rule of TIWURL.
class TIWImage : public TIWControl
{
public:
    using TIWControl::TIWControl;
    std::string ImageURL;
    bool TrustedURL = false;
    std::string AltText;
    TNotifyEvent OnClick;

    const TNotifyEvent* EventHandler(TIWEventKind kind) const override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

class TIWTemplateProcessorHTML;

// A container: its children are laid out by its own template (TemplateProcessor) or, without one, one after the other
// in the order they were placed in it.
class TIWRegion : public TIWControl
{
public:
    using TIWControl::TIWControl;
    TIWTemplateProcessorHTML* TemplateProcessor = nullptr;

    bool IsContainer() const override { return true; }

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

// A browser-side timer: while the page is open it calls OnAsyncTimer every Interval milliseconds, without
// re-rendering the page.
class TIWTimer : public TIWControl
{
public:
    using TIWControl::TIWControl;
    int Interval = 1000;
    TNotifyEvent OnAsyncTimer;

    const TNotifyEvent* EventHandler(TIWEventKind kind) const override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

// A file input. The file posted with an event is held for that event only: its handler copies or reads what it needs
// (SaveToFile, FilePath) and the temporary file goes once the event is over. A disabled input takes no file.
class TIWFileUpload : public TIWControl
{
public:
    using TIWControl::TIWControl;
    std::string Accept;

    bool HasFile() const { return fFile.file != nullptr; }
    const std::string& FileName() const { return fFile.fileName; }
    const std::string& ContentType() const { return fFile.contentType; }
    uint64_t Size() const { return fFile.size; }
    // The owner-only temporary file holding the content, valid until the event is over.
    std::string FilePath() const { return fFile.Path(); }
    void SaveToFile(const std::string& path) const;
    // Lets go of the file once the event that took it is over.
    void ReleaseFile() { fFile = {}; }

    void SetSubmitValue(const TIWRequestValues& values) override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;

private:
    TIWUploadedFile fFile;
};
