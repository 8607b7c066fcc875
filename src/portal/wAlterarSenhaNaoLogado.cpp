#include "wAlterarSenhaNaoLogado.h"

#include "IWControls.h"
#include "IWEditRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "wDebugPortal.h"

TWebAlterarSenhaNaoLogado::TWebAlterarSenhaNaoLogado(TIWApplication& app) : TWebModeloNaoLogado(app)
{
    Title = "Alterar senha";
    processor->Template = "webAlterarSenhaNaoLogado.html";
    auto senha = [this](const char* nome, const char* placeholder) {
        auto* edit = Create<TIWEditRH>(nome);
        edit->PasswordPrompt = true;
        edit->InputType = "password";
        edit->PlaceHolder = placeholder;
        edit->Css = "form-control";
        return edit;
    };
    txtSenha = senha("txtSenha", "Nova senha");
    txtConfirmarSenha = senha("txtConfirmarSenha", "Confirme a nova senha");
    lnkSalvar = Create<TIWLinkRH>("lnkSalvar");
    lnkSalvar->Caption = "Salvar";
    lnkSalvar->Css = "btn btn-primary";
    lnkVoltar = Create<TIWLinkRH>("lnkVoltar");
    lnkVoltar->Caption = "Cancelar";
    lnkVoltar->Css = "btn btn-default";
    lblRegraSenha = Create<TIWLabelRH>("lblRegraSenha");
    lblTamanhoMaxSenha = Create<TIWLabelRH>("lblTamanhoMaxSenha");
    imgLogoKV9 = Create<TIWImage>("imgLogoKV9");
    imgLogoKV9->Visible = false;
}

TWebAlterarSenhaNaoLogado::~TWebAlterarSenhaNaoLogado() = default;

// Whose password it changes is the service's: the session's employee or the reminder link's user, never one the
// browser names.
TGuardaPagina TWebAlterarSenhaNaoLogado::guarda() const
{
    return {aAnonimo, {}, false};
}

void TWebAlterarSenhaNaoLogado::IWAppFormCreate()
{
    TWebModeloNaoLogado::IWAppFormCreate();
    permitirNavegacao = true;
    getDebug().gravarConteudo(dpPortal, "TWebAlterarSenhaNaoLogado -> Iniciando a troca de senha no login...");
    alterarSenha = std::make_unique<TAlterarSenha>(*this, txtSenha, txtConfirmarSenha);
    lnkSalvar->OnClick = [this](TIWControl*) { alterarSenha->getSalvarClick(); };
    lnkVoltar->OnClick = [this](TIWControl*) { efetuarLogOut(); };
}

void TWebAlterarSenhaNaoLogado::prepararTroca(int32_t idColab, const std::string& loginColab, bool navegacao)
{
    id = idColab;
    login = loginColab;
    permitirNavegacao = navegacao;
}

void TWebAlterarSenhaNaoLogado::prepararLink(const std::string& token)
{
    alterarSenha->setTokenSenha(token);
}

void TWebAlterarSenhaNaoLogado::IWAppFormRender()
{
    getDebug().gravarConteudo(dpPortal, "TWebAlterarSenhaNaoLogado -> Renderizando tela...");
    TWebModeloNaoLogado::IWAppFormRender();
    alterarSenha->mostrarRegras(*lblRegraSenha, *lblTamanhoMaxSenha);
}
