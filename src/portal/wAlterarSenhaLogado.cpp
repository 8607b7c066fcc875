#include "wAlterarSenhaLogado.h"

#include "IWEditRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "wFuncoesWeb.h"

TWebAlterarSenhaLogado::TWebAlterarSenhaLogado(TIWApplication& app) : TWebModeloHomeColaborador(app)
{
    Title = "Alterar senha";
    processor->Template = "webAlterarSenhaLogado.html";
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
    lblRegraSenha = Create<TIWLabelRH>("lblRegraSenha");
    lblTamanhoMaxSenha = Create<TIWLabelRH>("lblTamanhoMaxSenha");
}

TWebAlterarSenhaLogado::~TWebAlterarSenhaLogado() = default;

// The service changes the password of the session's employee login (the base page's guard requires one), never of a
// person the browser names.
void TWebAlterarSenhaLogado::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    permitirNavegacao = true;
    addCssExtraHeader(this, "webPortalLoggedIn.css");
    addCssExtraHeader(this, "colaboradorAlterarSenha.css");
    alterarSenha = std::make_unique<TAlterarSenha>(*this, txtSenha, txtConfirmarSenha);
    lnkSalvar->OnClick = [this](TIWControl*) { alterarSenha->getSalvarClick(); };
}

void TWebAlterarSenhaLogado::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    alterarSenha->mostrarRegras(*lblRegraSenha, *lblTamanhoMaxSenha);
}
