#include "wPortalColaborador.h"

#include "CustomQuery.h"
#include "IWApplication.h"
#include "IWCheckboxRH.h"
#include "IWControls.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uWebLogin.h"
#include "wFuncoesWeb.h"
#include "wLembrarSenha.h"
#include "wRedirecionamento.h"
#include "wUserSession.h"

bool irParaAtalhoPendente(TUserSession& sessao, bool exceto, const std::string& trecho)
{
    const std::string path = lerPathAtalho(sessao);
    // Only a path of this portal: the pending path came from the browser's own address, but it is sent back to a
    // browser as a place to go.
    if (path.empty() || path[0] != '/' || path.starts_with("//") || path.find('\\') != std::string::npos)
        return false;
    if (exceto && Pos(LowerCase(trecho), LowerCase(path)) > 0)
        return false;
    if (TIWApplication* app = WebApplication())
        app->AddToInitProc("window.location.assign(" + JavaScriptString(path) + ");");
    return true;
}

TWebPortalColaborador::TWebPortalColaborador(TIWApplication& app) : TWebModeloNaoLogado(app)
{
    Title = "Portal do Colaborador";
    processor->Template = "webPortalColaborador.html";
    txtUsuarioColaborador = Create<TIWEditRH>("txtUsuarioColaborador");
    txtUsuarioColaborador->PlaceHolder = "Digite seu nome de usuário";
    txtUsuarioColaborador->Css = "form-control";
    txtSenhaColaborador = Create<TIWEditRH>("txtSenhaColaborador");
    txtSenhaColaborador->PlaceHolder = "Digite sua senha";
    txtSenhaColaborador->PasswordPrompt = true;
    txtSenhaColaborador->InputType = "password";
    txtSenhaColaborador->Css = "form-control";
    lnkLogin = Create<TIWLinkRH>("lnkLogin");
    LoginControl = lnkLogin;
    lnkLogin->Caption = "Login";
    lnkLogin->Css = "btn btn-primary";
    chkLembrarSenha = Create<TIWCheckboxRH>("chkLembrarSenha");
    chkLembrarSenha->Caption = "Manter conectado";
    chkLembrarSenha->Checked = false;
    lnkEsqueceuSenha = Create<TIWLinkRH>("lnkEsqueceuSenha");
    lnkEsqueceuSenha->Caption = "Esqueceu sua senha?";
    imgLogoKV9 = Create<TIWImage>("imgLogoKV9");
    imgLogoKV9->Visible = false;
    lnkVoltar = Create<TIWLinkRH>("lnkVoltar");
    lnkVoltar->Caption = "Cancelar";
    lnkVoltar->Css = "btn btn-default";
}

TWebPortalColaborador::~TWebPortalColaborador()
{
    // A login page abandoned after a shortcut asked for it must not hold the session's next shortcut requests.
    if (TUserSession* s = sessao();
        s && s->ContainsParametro(scRedirecionamento, scAutenticado) && !lerFlagAtalho(*s, scAutenticado))
        gravarFlagAtalho(*s, scAutenticando, false);
}

// The page anyone opens to log in.
TGuardaPagina TWebPortalColaborador::guarda() const
{
    return {aAnonimo, {}, false};
}

void TWebPortalColaborador::IWAppFormCreate()
{
    TWebModeloNaoLogado::IWAppFormCreate();
    campoFocado = txtUsuarioColaborador->HTMLName();
    abaDefault.clear();
    loginForcado = aColaborador;
    loginForcadoClass = ClassName();
    lnkLogin->OnClick = [this](TIWControl*) { lnkLoginClick(); };
    // Where the login is the CPF the field says so; the login takes it with or without its punctuation.
    TQueryBuilder config("portal_configuracao");
    config.setFields("campologin");
    const std::unique_ptr<TExADOQuery> q = config.CreateQuery(true);
    if (!q->IsEmpty() && SameText(Trim(q->FieldByName("campologin").AsString()), "cpf"))
        txtUsuarioColaborador->PlaceHolder = "Digite seu CPF";
    lnkEsqueceuSenha->OnClick = [](TIWControl*) { abrirLembrarSenha("COL"); };
    lnkVoltar->OnClick = [this](TIWControl*) { abrirFormPrincipal(); };
}

void TWebPortalColaborador::checarCookieInfo()
{
    const std::string login = loginCookieInfoColab();
    if (login.empty())
        return;
    txtUsuarioColaborador->Text = login;
    campoFocado = txtSenhaColaborador->HTMLName();
    chkLembrarSenha->Checked = true;
}

void TWebPortalColaborador::IWAppFormRender()
{
    TWebModeloNaoLogado::IWAppFormRender();
    if (Trim(txtUsuarioColaborador->Text).empty())
        checarCookieInfo();
    txtSenhaColaborador->Text.clear();
    AddReadyLine("$('#" + campoFocado + "').focus();");
    // Enter in the password field logs in, as the link does.
    AddReadyLine("$('#" + txtSenhaColaborador->HTMLName() +
                 "').on('keydown', function (e) { if (e.key === 'Enter') { e.preventDefault(); qx.click(" +
                 JavaScriptString(lnkLogin->HTMLName()) + "); } });");
}

void TWebPortalColaborador::lnkLoginClick()
{
    const std::string login = Trim(txtUsuarioColaborador->Text);
    const std::string senha = Trim(txtSenhaColaborador->Text);
    bool ok = false;
    {
        TWebLogin servico("COL", true);
        ok = servico.login(login, senha);
    }
    if (ok && chkLembrarSenha->Checked)
        criarCookieInfoColab(login, senha);
    else
        criarCookieInfoColab("", "");
    TUserSession* s = sessao();
    if (!ok || !s || !s->isAcessivel(aColaborador))
        return;
    gravarFlagAtalho(*s, scAutenticando, false);
    if (!irParaAtalhoPendente(*s))
        abrirHomeColaborador();
}
