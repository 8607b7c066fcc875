#include "wLembrarSenha.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "IWApplication.h"
#include "IWControls.h"
#include "IWEditRH.h"
#include "IWLinkRH.h"
#include "IWServer.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "funcoesBanco.h"
#include "uAlterarSenha.h"
#include "uConnection.h"
#include "uEncrypt.h"
#include "uThreadEmailLote.h"
#include "uTokenSenha.h"
#include "wAlterarSenhaNaoLogado.h"
#include "wFuncoesWeb.h"
#include "wTentativasLogin.h"

namespace
{

// The user's rows with every column under the e-mail template's tag names, the first one to be used.
// On `conexao`, not open yet.
std::unique_ptr<TExADOQuery> buscarUsuario(TADOConnection* conexao, bool colaborador, const std::string& cpf,
                                           const std::string& email)
{
    const std::string tabela = colaborador ? "pessoas" : "candidatos";
    const std::string alias = colaborador ? "p" : "c";
    TQueryBuilder builder(tabela, alias);
    builder.setConexaoInterna(conexao);
    builder.setFields((colaborador ? std::string("p.id, p.email, p.emailEmpresa, p.portal_senha, ")
                                   : std::string("c.id, c.emailPessoal, c.portal_senha, (case when c.status = 'E' "
                                                 "then 9 else 0 end) as ordem, ")) +
                      AdicionaTodosOsCamposTag(tabela, alias) + ", " + AdicionaTodosOsCamposTag("hierarquias", "h"));
    builder.addLeftJoin("hierarquias", "h",
                        colaborador ? "h.codigo = p.codHierarquia" : "h.codigo = c.codHierarquiaCand");
    if (colaborador)
    {
        builder.addWhere("p.cpf = :P0 and (upper(p.email) = :P1 or upper(p.emailEmpresa) = :P2) and p.inativo = '0'");
        builder.setParameter(2, Variant(email), TFieldType::ftString);
    }
    else
    {
        builder.addWhere("c.cpf = :P0 and upper(c.emailPessoal) = :P1");
        builder.setOrderBy("ordem asc");
    }
    builder.setParameter(0, Variant(cpf), TFieldType::ftString);
    builder.setParameter(1, Variant(email), TFieldType::ftString);
    return builder.CreateQuery(false);
}

std::string codigoModelo(bool colaborador)
{
    TQueryBuilder builder("portal_configuracao");
    const char* campo = colaborador ? "codEmailColaborador" : "codEmailCandidato";
    builder.setFields(campo);
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    return q->IsEmpty() ? std::string() : Trim(q->FieldByName(campo).AsString());
}

} // namespace

void abrirLembrarSenha(const std::string& tipoUsuario)
{
    auto* pagina = dynamic_cast<TWebLembrarSenha*>(CreateWebForm("TWebLembrarSenha"));
    pagina->setParametros(tipoUsuario);
    pagina->Show();
}

void abrirLoginDoTipo(const std::string& tipoUsuario)
{
    const std::string classe = tipoUsuario == "COL" ? "TWebPortalColaborador" : "TWebPortalCandidato";
    CreateWebForm(TIWFormRegistry::Find(classe) ? classe : std::string("TWebPrincipal"))->Show();
}

TLembreteSenha enviarLembreteSenha(const std::string& tipoUsuario, const std::string& cpf, const std::string& email,
                                   const std::string& urlBase, const std::string& endereco)
{
    const bool colaborador = tipoUsuario == "COL";
    std::unique_ptr<TExADOQuery> q;
    {
        // Checked and counted in one step with the user's read: requests sent at once cannot all pass the check
        // before any is counted, and the count costs no round trip of its own.
        TConexaoLease conexao = getConnection();
        q = buscarUsuario(conexao.get(), colaborador, cpf, UpperCase(Trim(email)));
        if (!TTentativasLogin::instancia().iniciarLendo("", endereco, *q, false).contada)
            return TLembreteSenha::muitasTentativas;
    }
    if (q->IsEmpty())
        return TLembreteSenha::naoEncontrado;
    q->First();
    std::string campoEmail = "emailPessoal";
    if (colaborador)
        campoEmail = SameText(Trim(email), Trim(q->FieldByName("emailEmpresa").AsString())) ? "emailEmpresa" : "email";
    const int32_t id = static_cast<int32_t>(q->FieldByName("id").AsInteger());
    const std::string token = emitirTokenSenha(colaborador ? "COL" : "CAN", id);
    const std::string link = urlBase + scRaizSenha + token;

    // The template's password tag gets the link. The tags show that column unscrambled, so it is put in scrambled.
    TDataSet usuario;
    putDataSetTmp(usuario, *q);
    while (usuario.RecordCount() > 1)
    {
        usuario.Last();
        usuario.Delete();
    }
    usuario.First();
    usuario.Edit();
    const std::string embaralhado = AnsiParaUtf8(Criptografar(Utf8ParaAnsi(link), getChaveCripto()));
    for (const std::string& campo :
         {std::string("portal_senha"), (colaborador ? "p" : "c") + std::string("portal_senha")})
        if (TField* f = usuario.FindField(campo))
            f->setAsString(embaralhado);
    usuario.Post();

    std::shared_ptr<TThreadEmailLote> envio = getThreadEmailLote();
    envio->adicionarAlias("hierarquias", "h");
    envio->adicionarAlias(colaborador ? "pessoas" : "candidatos", colaborador ? "p" : "c");
    envio->setModeloEmail(codigoModelo(colaborador));
    envio->setDataSet(usuario);
    // The queue keeps the mail's text: the live link must not stay readable there once the mail is on its way.
    envio->adicionarSigilo(token);
    envio->enviar(campoEmail, true);
    return TLembreteSenha::enviado;
}

TWebLembrarSenha::TWebLembrarSenha(TIWApplication& app) : TWebModeloNaoLogado(app)
{
    Title = "Esqueceu sua senha?";
    processor->Template = "webLembrarSenha.html";
    txtCpf = Create<TIWEditRH>("txtCpf");
    txtCpf->PlaceHolder = "CPF";
    txtCpf->Css = "form-control mask-cpf";
    txtEmail = Create<TIWEditRH>("txtEmail");
    txtEmail->PlaceHolder = "E-mail";
    txtEmail->InputType = "email";
    txtEmail->Css = "form-control";
    lnkEnviar = Create<TIWLinkRH>("lnkEnviar");
    lnkEnviar->Caption = "Enviar";
    lnkEnviar->Css = "btn btn-primary";
    lnkVoltar = Create<TIWLinkRH>("lnkVoltar");
    lnkVoltar->Caption = "Cancelar";
    lnkVoltar->Css = "btn btn-default";
    imgLogoKV9 = Create<TIWImage>("imgLogoKV9");
    imgLogoKV9->Visible = false;
}

// Anyone may ask for a link; it only ever goes to the user's own address.
TGuardaPagina TWebLembrarSenha::guarda() const
{
    return {aAnonimo, {}, false};
}

void TWebLembrarSenha::IWAppFormCreate()
{
    TWebModeloNaoLogado::IWAppFormCreate();
    lnkEnviar->OnClick = [this](TIWControl*) { lnkEnviarClick(); };
    lnkVoltar->OnClick = [this](TIWControl*) { abrirLoginDoTipo(fTipoUsuario); };
}

void TWebLembrarSenha::IWAppFormRender()
{
    loginForcadoClass = ClassName();
    loginForcado = fTipoUsuario == "COL" ? aColaborador : aCandidato;
    abaDefault.clear();
    TWebModeloNaoLogado::IWAppFormRender();
}

void TWebLembrarSenha::lnkEnviarClick()
{
    const std::string cpf = Trim(txtCpf->Text);
    const std::string digitos = RetiraSimbolos(cpf, "");
    const std::string email = Trim(txtEmail->Text);
    const char* erro = nullptr;
    if (cpf.empty())
        erro = "CPF não informado.";
    else if (!validarCPF(digitos))
        erro = "CPF informado não é válido.";
    else if (email.empty())
        erro = "E-mail não informado";
    else if (!validarEmail(email))
        erro = "E-mail informado não é válido.";
    if (erro)
    {
        UserMessage(erro, "Atenção");
        return;
    }
    // The link is built only from the configured address: one taken from the request's Host header would let anyone
    // have a victim's reset link point at a site of theirs.
    const std::string urlBase = Application().ConfiguredBaseURL();
    if (urlBase.empty())
    {
        TIWServer::Log(
            "lembrete de senha: defina o endereço do portal na chave urlBase da seção [web] do WebConfig.ini");
        UserMessage("Não foi possível enviar o lembrete de senha. Informe ao suporte.", "Aviso");
        return;
    }
    // Every request counts against the address, as a failed login does: the page cannot be used to probe CPFs.
    switch (enviarLembreteSenha(fTipoUsuario, digitos, email, urlBase, enderecoClienteAtual()))
    {
    case TLembreteSenha::muitasTentativas:
        UserMessage(MSG_MUITAS_TENTATIVAS, "Atenção");
        return;
    case TLembreteSenha::naoEncontrado:
        UserMessage("Não foi localizado nenhum usuário com o CPF e e-mail informados", "Aviso");
        return;
    case TLembreteSenha::enviado:
        break;
    }
    abrirLoginDoTipo(fTipoUsuario);
    UserMessage("Solicitação de senha enviada com sucesso. Será enviado um e-mail com um link para você cadastrar uma "
                "nova senha.",
                "Aviso");
}

void registrarLinkSenha()
{
    static const bool registrado = [] {
        TIWServer::RegisterContentHandler(
            scRaizSenha, [](TIWApplication& app, const TIWRequest& request, TIWResponse&) {
                const std::string token = LowerCase(Trim(request.path.substr(std::string(scRaizSenha).size())));
                if (!lerTokenSenha(token))
                {
                    CreateWebForm("TWebPrincipal")->Show();
                    app.ShowMessage("O link de redefinição de senha é inválido, expirou ou já foi usado. Solicite um "
                                    "novo link.");
                    return true;
                }
                auto* pagina = dynamic_cast<TWebAlterarSenhaNaoLogado*>(CreateWebForm("TWebAlterarSenhaNaoLogado"));
                pagina->prepararLink(token);
                pagina->Show();
                return true;
            });
        return true;
    }();
    (void)registrado;
}
