#include "wPortalCandidato.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "IWApplication.h"
#include "IWCheckboxRH.h"
#include "IWControls.h"
#include "IWEditRH.h"
#include "IWLinkRH.h"
#include "IWServer.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uConnection.h"
#include "uProcessosCandidato.h"
#include "uWebLogin.h"
#include "wAcessoVisaoCandidato.h"
#include "wCadastroCandidato.h"
#include "wFuncoesWeb.h"
#include "wLembrarSenha.h"
#include "wModeloHomeCandidato.h"
#include "wPortalColaborador.h"
#include "wRedirecionamento.h"
#include "wTentativasLogin.h"
#include "wUserSession.h"

namespace
{

// The candidate shortcuts: the candidate login, the session's candidate view, and the page of the path.
class TWebAtalhoCandidato : public TWebRedirecionamento
{
public:
    TWebAtalhoCandidato(std::string classe, std::string ponto)
        : TWebRedirecionamento(aCandidato), fClasse(std::move(classe)), fPonto(std::move(ponto))
    {
    }

protected:
    bool ValidarLogin(TContexto& ctx) override
    {
        if (!ctx.sessao.isAcessivel(aCandidato))
            return false;
        gravarFlagAtalho(ctx.sessao, scAutenticado, true);
        return true;
    }
    bool ValidarAcesso(TContexto& ctx) override
    {
        const TAcessoWeb* v = visao(ctx);
        return v && (fPonto.empty() || v->temAcesso(fPonto));
    }
    bool ValidarParametros(TContexto& ctx) override { return ctx.paramsURL.empty(); }
    std::string GetClasseFormulario(TContexto&) override { return fClasse; }
    bool PrepararFormulario(TContexto&) override { return true; }

    static int32_t idCandidato(const TContexto& ctx)
    {
        const TWebUser* u = ctx.sessao.getWebUser(aCandidato);
        return u ? u->getId() : 0;
    }

private:
    std::string fClasse;
    std::string fPonto;
};

// "/cand/": the candidate home; the session alone is asked for.
class TWebAtalhoCandidatoHome : public TWebAtalhoCandidato
{
public:
    TWebAtalhoCandidatoHome() : TWebAtalhoCandidato("TWebHomeCandidato", {}) {}

protected:
    bool ValidarAcesso(TContexto&) override { return true; }
};

// "/cand/curriculo/": the résumé's first step.
class TWebAtalhoCandidatoCurriculo : public TWebAtalhoCandidato
{
public:
    TWebAtalhoCandidatoCurriculo() : TWebAtalhoCandidato(kClasseCurriculo, "editar_curriculo") {}

protected:
    bool PrepararFormulario(TContexto& ctx) override
    {
        if (auto* alvo = dynamic_cast<IPaginaCandidato*>(ctx.form))
            alvo->setIdCandidato(idCandidato(ctx));
        return true;
    }
};

// "/cand/complemento/": the admission's first step, for a candidate being admitted only.
class TWebAtalhoCandidatoComplemento : public TWebAtalhoCandidato
{
public:
    TWebAtalhoCandidatoComplemento() : TWebAtalhoCandidato(kClasseComplemento, "complementar_cadastro") {}

protected:
    bool PrepararFormulario(TContexto& ctx) override
    {
        if (!candidatoEmAdmissao(idCandidato(ctx)))
            return false;
        if (auto* alvo = dynamic_cast<IPaginaCandidato*>(ctx.form))
            alvo->setIdCandidato(idCandidato(ctx));
        return true;
    }
};

} // namespace

void registrarAtalhosCandidato()
{
    static bool registrado = false;
    if (registrado)
        return;
    registrado = true;
    const std::string raiz = scRaizCandidato;
    const std::pair<std::string, std::shared_ptr<TWebRedirecionamento>> atalhos[] = {
        {raiz, std::make_shared<TWebAtalhoCandidatoHome>()},
        {raiz + "curriculo/", std::make_shared<TWebAtalhoCandidatoCurriculo>()},
        {raiz + "complemento/", std::make_shared<TWebAtalhoCandidatoComplemento>()},
    };
    for (const auto& [caminho, handler] : atalhos)
        TIWServer::RegisterContentHandler(
            caminho, [h = handler](TIWApplication& app, const TIWRequest& request, TIWResponse& response) {
                return h->Execute(app, request, response);
            });
}

TWebPortalCandidato::TWebPortalCandidato(TIWApplication& app) : TWebModeloNaoLogado(app)
{
    Title = "Portal do Candidato";
    processor->Template = "webPortalCandidato.html";
    const auto radio = [this](const char* nome, const char* texto, const char* css) {
        auto* r = Create<TIWRadioButtonRH>(nome);
        r->Caption = texto;
        r->Group = "cadastros";
        r->Value = nome;
        r->Css = css;
        return r;
    };
    rdbCadastrado = radio("rdbCadastrado", "Sou cadastrado", "radiobox souCadastrado instructions-box-content-el");
    rdbCadastrado->Checked = true;
    rdbNaoCadastrado =
        radio("rdbNaoCadastrado", "Não sou cadastrado", "radiobox naoCadastrado instructions-box-content-el");
    txtUsuarioCandidato = Create<TIWEditRH>("txtUsuarioCandidato");
    txtUsuarioCandidato->PlaceHolder = "Digite o CPF";
    txtUsuarioCandidato->Css = "form-control";
    txtSenhaCandidato = Create<TIWEditRH>("txtSenhaCandidato");
    txtSenhaCandidato->PlaceHolder = "Digite sua senha";
    txtSenhaCandidato->PasswordPrompt = true;
    txtSenhaCandidato->InputType = "password";
    txtSenhaCandidato->Css = "form-control";
    lnkLogin = Create<TIWLinkRH>("lnkLogin");
    LoginControl = lnkLogin;
    lnkLogin->Caption = "Login";
    lnkLogin->Css = "btn btn-success pull-right";
    lnkEsqueceuSenha = Create<TIWLinkRH>("lnkEsqueceuSenha");
    lnkEsqueceuSenha->Caption = "Esqueceu sua senha?";
    lnkEsqueceuSenha->Css = "underline";
    lnkVoltar = Create<TIWLinkRH>("lnkVoltar");
    lnkVoltar->Caption = "Cancelar";
    lnkVoltar->Css = "btn btn-default btn-back-home pull-right";
    imgLogoKV9 = Create<TIWImage>("imgLogoKV9");
    imgLogoKV9->Visible = false;
}

TWebPortalCandidato::~TWebPortalCandidato()
{
    // A login page abandoned after a shortcut asked for it must not hold the session's next shortcut requests.
    if (TUserSession* s = sessao();
        s && s->ContainsParametro(scRedirecionamento, scAutenticado) && !lerFlagAtalho(*s, scAutenticado))
        gravarFlagAtalho(*s, scAutenticando, false);
}

// The page anyone opens to log in or to start a résumé.
TGuardaPagina TWebPortalCandidato::guarda() const
{
    return {aAnonimo, {}, false};
}

void TWebPortalCandidato::IWAppFormCreate()
{
    TWebModeloNaoLogado::IWAppFormCreate();
    abaDefault.clear();
    loginForcado = aCandidato;
    loginForcadoClass = ClassName();
    lnkAjuda->Css = "btn btn-success btn-ajuda";
    campoFocado = txtUsuarioCandidato->HTMLName();
    addMask(txtUsuarioCandidato, "mask-cpf");
    addCssExtraHeader(this, "loggedOutPagesForm.css");
    addCssExtraHeader(this, "webPortalCandidato.css");
    rdbCadastrado->OnClick = [this](TIWControl*) {
        rdbCadastrado->Checked = true;
        rdbNaoCadastrado->Checked = false;
        controlaCheck();
    };
    rdbNaoCadastrado->OnClick = [this](TIWControl*) {
        rdbNaoCadastrado->Checked = true;
        rdbCadastrado->Checked = false;
        controlaCheck();
    };
    lnkLogin->OnClick = [this](TIWControl*) { lnkLoginClick(); };
    lnkEsqueceuSenha->OnClick = [](TIWControl*) { abrirLembrarSenha("CAN"); };
    lnkVoltar->OnClick = [this](TIWControl*) { abrirFormPrincipal(); };
}

void TWebPortalCandidato::IWAppFormRender()
{
    TWebModeloNaoLogado::IWAppFormRender();
    txtSenhaCandidato->Text.clear();
    AddReadyLine("$('#" + campoFocado + "').focus();");
    // Enter in the password field logs in, as the link does.
    AddReadyLine("$('#" + txtSenhaCandidato->HTMLName() +
                 "').on('keydown', function (e) { if (e.key === 'Enter') { e.preventDefault(); qx.click(" +
                 JavaScriptString(lnkLogin->HTMLName()) + "); } });");
}

void TWebPortalCandidato::controlaCheck()
{
    if (rdbNaoCadastrado->Checked)
    {
        txtSenhaCandidato->Enabled = false;
        lnkLogin->Caption = "Cadastrar";
    }
    else
    {
        campoFocado = txtUsuarioCandidato->HTMLName();
        txtSenhaCandidato->Enabled = true;
        lnkLogin->Caption = "Login";
    }
}

void TWebPortalCandidato::lnkLoginClick()
{
    const std::string cpf = cpfDigitado(txtUsuarioCandidato->Text);
    if (!cpfValidoCandidato(cpf))
    {
        UserMessage("CPF inválido!", "Atenção");
        return;
    }
    if (rdbNaoCadastrado->Checked)
    {
        cadastrar(cpf);
        return;
    }
    bool ok = false;
    {
        TWebLogin servico("CAN", true);
        ok = servico.login(txtUsuarioCandidato->Text, txtSenhaCandidato->Text);
    }
    TUserSession* s = sessao();
    if (!ok || !s || !s->isAcessivel(aCandidato))
        return;
    gravarFlagAtalho(*s, scAutenticando, false);
    if (!irParaAtalhoPendente(*s))
        CreateWebForm("TWebHomeCandidato")->Show();
}

void TWebPortalCandidato::cadastrar(const std::string& cpf)
{
    // Whether a CPF is registered answers for anyone who asks: each question counts against the address's limit of
    // failed logins, as reminders do, so that CPFs cannot be listed at speed.
    // Checked and counted in one step with the CPF's read: requests sent at once cannot all pass the check before any
    // is counted, and the count costs no round trip of its own.
    std::unique_ptr<TExADOQuery> cadastrado;
    bool contada = false;
    {
        TConexaoLease conexao = getConnection();
        cadastrado = consultaCpfCandidato(conexao.get(), cpf);
        contada = TTentativasLogin::instancia().iniciarLendo("", enderecoClienteAtual(), *cadastrado, false).contada;
    }
    if (!contada)
    {
        UserMessage(MSG_MUITAS_TENTATIVAS, "Atenção");
        return;
    }
    if (!cadastrado->IsEmpty())
    {
        UserMessage("O CPF já está cadastrado!", "Atenção");
        txtSenhaCandidato->Text.clear();
        txtUsuarioCandidato->Text.clear();
        campoFocado = txtUsuarioCandidato->HTMLName();
        return;
    }
    TUserSession* s = sessao();
    if (!s)
        return;
    auto visao = std::make_unique<TAcessoVisaoCandidato>();
    TAcessoWeb* v = visao.get();
    s->setAcessoCandidato(std::move(visao));
    v->gravarTodasOperacoes();
    // The résumé's first step takes the CPF typed; until its page is in the program there is nowhere to go. The
    // session holds the registration before the page is created, since the page's guard asks for it.
    if (const TIWFormClass* classe = TIWFormRegistry::Find(kClasseCurriculo))
    {
        TwebCadastroCandidato::iniciarRegistro(*s, cpf, DateOf(getDataHoraServidor()));
        TIWAppForm* pagina = CreateWebForm(*classe);
        if (auto* inicio = dynamic_cast<IInicioCurriculo*>(pagina))
            inicio->iniciarCurriculo(cpf, DateOf(getDataHoraServidor()));
        pagina->Show();
    }
}
