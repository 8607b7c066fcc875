#pragma once
// A page region shown as a Bootstrap modal dialog: a header with the close button and an optional icon and caption,
// an optional warning or information block, the region's controls in the body and a footer of buttons. Whether the
// dialog is open is decided on the server; the page runs getEnableFunction when it is ready, so every render shows or
// hides the dialog as the server holds it. Only a region with a layout manager is a dialog.
#include "IWControls.h"

#include <functional>
#include <memory>
#include <vector>

class TIWLinkRH;
class TIWRenderContext;

enum class TTypeMessage
{
    tmAlert,
    tmInfo
};

// The block above the body; MsgText is markup written by the page's own code.
struct TGroupMessage
{
    TTypeMessage MsgType = TTypeMessage::tmAlert;
    std::string MsgText;
};

struct TModalButton
{
    std::string title;
    std::string css;
    TIWLinkRH* link = nullptr;
    std::string id;
    bool enabled = true;
};

class TIWBootstrapModalRH : public TIWRegion
{
public:
    TIWBootstrapModalRH(TIWComponent* owner, std::string name);
    ~TIWBootstrapModalRH() override;

    std::string Caption;
    std::string IconClass;
    std::string ModalBodyCss;
    TGroupMessage Warnings;
    std::function<void(TIWHTMLTag& tag)> OnDrawCaption;
    TNotifyEvent OnShowModal;
    TNotifyEvent OnCloseModal;
    std::function<void(TIWHTMLTag& container, TIWRenderContext& context)> OnRenderContainer;

    TModalButton* addButton(const std::string& title, const std::string& css = {}, TNotifyEvent click = {},
                            bool enabled = true);
    void removeButton(const std::string& title);
    void removeButton(int index);
    void clearButtons();
    TModalButton* getButton(int index);

    void ShowModal();
    void HideModal();
    bool Aberto() const { return fEnabled; }
    void addOnLoadLine(std::string line) { fLoadLines.push_back(std::move(line)); }
    // The script that opens or closes the browser's dialog as the server holds it; with the dialog open it also runs
    // the load lines and the align scripts of the list boxes in the dialog once the dialog has been shown.
    std::string getEnableFunction() const;
    const std::string& idCloseLink() const { return fIdCloseLink; }

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;

private:
    void renderComponents(TIWRenderContext& context, TIWHTMLTag& body);
    void renumerarBotoes();

    std::vector<std::unique_ptr<TModalButton>> fButtons;
    bool fEnabled = false;
    TIWLinkRH* fCloseLink = nullptr;
    std::string fIdCloseLink;
    std::vector<std::string> fLoadLines;
};

// A dialog laid out by a template of its own, as the pages make them: its title and icon, the block above its body
// as information instead of an alert (with the block's markup, written by the page's own code), and a "Fechar"
// button in its footer that closes it. What is left empty is left as a new dialog has it.
struct TModeloModal
{
    std::string modelo = {};
    std::string titulo = {};
    std::string icone = {};
    bool informacao = false;
    std::string aviso = {};
    bool fechar = false;
};
TIWBootstrapModalRH* criarModal(TIWComponent& dono, const std::string& nome, const TModeloModal& modelo);
