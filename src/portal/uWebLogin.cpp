#include "uWebLogin.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWServer.h"
#include "Log.h"
#include "QueryBuilder.h"
#include "Tabela.h"
#include "Texto.h"
#include "Util.h"
#include "uConnection.h"
#include "uEncrypt.h"
#include "uIndisponivel.h"
#include "wAcessoVisaoCandidato.h"
#include "wAcessoVisaoColaborador.h"
#include "wAcessoVisaoGestor.h"
#include "wFuncoesWeb.h"
#include "wModelo.h"
#include "wServerController.h"
#include "wTentativasLogin.h"
#include "wUserSession.h"

#include <stdexcept>

namespace
{

const char* const MSG_NAO_ENCONTRADO = "Usuário/senha não foram encontrados";

// The employee columns the login reads; the configured login column is added when it is not one of them.
const char* const CAMPOS_COLABORADOR[] = {
    "p.dataRescisao", "p.id",           "p.cpf",     "v.idEquipe",   "p.portal_nivelAcesso",   "p.portal_senha",
    "p.nome",         "p.inativo",      "p.apelido", "p.tipopessoa", "p.portal_dataexpiracao", "p.portal_dataaltsenha",
    "p.email",        "p.emailEmpresa",
};

// The suite stores portal passwords scrambled, in code page 1252.
std::string senhaArmazenada(const std::string& senha)
{
    return AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto()));
}

// The login column as the catalogue names it, or "" when `pessoas` has no such column: the name goes into the
// statement's text, so only a declared column may.
std::string colunaLogin(const std::string& configurada)
{
    const std::string nome = Trim(configurada);
    if (nome.empty())
        return {};
    TQueryBuilder pessoas("pessoas", "p");
    const IField* campo = pessoas.getField(nome);
    return campo ? campo->getNome(false) : std::string();
}

bool cpfValido(const std::string& cpf)
{
    try
    {
        return cpf.size() == 11 && validarCPF(cpf);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// What the login column holds for the typed login: a CPF is typed with its usual punctuation or without, as on the
// candidate's login, and the column keeps its digits.
std::string loginNaColuna(const std::string& coluna, const std::string& digitado)
{
    return SameText(coluna, "cpf") ? RetiraSimbolos(Trim(digitado), "") : Trim(digitado);
}

TUserSession& sessaoAtual()
{
    TUserSession* s = UserSession();
    if (!s)
        throw EBaseException("Não há sessão do portal para efetuar o login.");
    return *s;
}

// The key under which a typed login's failures are counted.
std::string chaveTentativa(const std::string& sigla, const std::string& login)
{
    return sigla == "COL" ? "COL:" + UpperCase(Trim(login)) : "CAN:" + RetiraSimbolos(Trim(login), "");
}

} // namespace

TWebLogin::TWebLogin(const std::string& sigla, bool exibirMensagens) : fSigla(sigla), fExibirMensagens(exibirMensagens)
{
}

TWebLogin::~TWebLogin() = default;

void TWebLogin::mensagem(const std::string& texto, const std::string& titulo) const
{
    if (fExibirMensagens)
        UserMessage(texto, titulo);
}

bool TWebLogin::login(const std::string& login, const std::string& senha)
{
    fLogin = login;
    fSenha = senha;
    fIdPessoaAutomatico = 0;
    fRecusada = false;
    TUserSession& s = sessaoAtual();
    bool resultado = false;
    if (fSigla == "GES")
        resultado = logarGestor();
    else
    {
        // The employee and candidate steps count the attempt in the round trip of their first read, and the read that
        // finds the person gives it back: a login that gets in spends no round trip on its limit.
        fChaveTentativa = chaveTentativa(fSigla, fLogin);
        fEnderecoTentativa = enderecoClienteAtual();
        fTentativa.reset();
        TTentativasLogin& tentativas = TTentativasLogin::instancia();
        try
        {
            resultado = fSigla == "COL" ? logarColaborador() : logarCandidato(0);
        }
        catch (...)
        {
            if (fTentativa)
                tentativas.concluir(*fTentativa, fChaveTentativa, fEnderecoTentativa,
                                    TTentativasLogin::TDesfecho::nenhum);
            throw;
        }
        // Only a refused login or password stays counted: a login held up for a password change, or one that failed on
        // its way, gives its attempt back.
        if (fTentativa)
            tentativas.concluir(*fTentativa, fChaveTentativa, fEnderecoTentativa,
                                resultado   ? TTentativasLogin::TDesfecho::sucesso
                                : fRecusada ? TTentativasLogin::TDesfecho::recusa
                                            : TTentativasLogin::TDesfecho::nenhum);
    }
    return concluir(s, fSigla == "GES" ? aGestor : fSigla == "COL" ? aColaborador : aCandidato, resultado);
}

bool TWebLogin::loginAdmin(const std::string& login, const std::string& senha, const TLeituraAdmin& leitura,
                           const TConferenciaAdmin& conferir, const std::string& recusa)
{
    fLogin = login;
    fSenha = senha;
    fIdPessoaAutomatico = 0;
    TUserSession& s = sessaoAtual();
    const std::string chave = "ADM:" + UpperCase(Trim(login));
    const std::string endereco = enderecoClienteAtual();
    std::optional<std::string> usuario;
    TTentativasLogin& tentativas = TTentativasLogin::instancia();
    // The attempt is counted in the round trip of the user's read, which gives it back when it finds the user.
    TTentativasLogin::TTentativa tentativa;
    try
    {
        TConexaoLease conexao = getConnection();
        const std::unique_ptr<TADOQuery> q = leitura(*conexao);
        tentativa = tentativas.iniciarLendo(chave, endereco, *q, true);
        if (tentativa.contada)
            usuario = conferir(*q);
    }
    catch (...)
    {
        tentativas.concluir(tentativa, chave, endereco, TTentativasLogin::TDesfecho::nenhum);
        throw;
    }
    tentativas.concluir(tentativa, chave, endereco,
                        usuario ? TTentativasLogin::TDesfecho::sucesso : TTentativasLogin::TDesfecho::recusa);
    if (!tentativa.contada)
        mensagem(MSG_MUITAS_TENTATIVAS, "Atenção");
    else if (!usuario)
        mensagem(recusa, "Atenção");
    else
    {
        auto u = std::make_unique<TWebUser>();
        u->setLogin(*usuario);
        u->setNome(*usuario);
        u->setApelido(*usuario);
        u->setNivel("aAdmin");
        s.setUserAccess(aAdmin, std::move(u));
    }
    return concluir(s, aAdmin, usuario.has_value());
}

bool TWebLogin::loginPorId(int32_t idPessoa)
{
    fIdPessoaAutomatico = idPessoa;
    fTentativa.reset();
    fSenha.clear();
    fLogin.clear();
    fSigla = "COL";
    TUserSession& s = sessaoAtual();
    return concluir(s, aColaborador, idPessoa > 0 && logarColaborador());
}

// The kind's login becomes the current user (also after the manager step ran last), a successful login gets a new
// session id, and the shortcut handler learns the outcome.
bool TWebLogin::concluir(TUserSession& s, TNivelAcesso nivel, bool resultado)
{
    if (s.isAcessivel(nivel))
        s.setAtualUser(nivel);
    if (resultado)
        renovarIdSessao();
    s.addParametro("redirPortalShortcuts", "userLogged", resultado);
    return resultado;
}

void TWebLogin::renovarIdSessao()
{
    if (TIWApplication* app = WebApplication(); app && app->InRequest())
        app->RenewSessionID();
}

std::string TWebLogin::donoSessao(const std::string& tipoUsuario, int32_t id)
{
    return tipoUsuario + ":" + std::to_string(id);
}

// A change of the person's password ends the person's other sessions: each login names its session after its person.
void TWebLogin::marcarDonoSessao(const std::string& tipoUsuario, int32_t id)
{
    if (TIWApplication* app = WebApplication())
        app->SetOwner(donoSessao(tipoUsuario, id));
}

// A row is valid while the person is not dismissed, or dismissed and still within the days the installation
// grants; a dismissed person is never logged in as internal candidate.
bool TWebLogin::linhaValida(int32_t diasAcessoRescisao, bool& logarCandidatoInterno) const
{
    if (!fColaborador || fColaborador->IsEmpty())
        return false;
    const TField& rescisao = fColaborador->FieldByName("dataRescisao");
    if (rescisao.IsNull())
        return true;
    logarCandidatoInterno = false;
    const TDateTime hoje = DateOf(getDataHoraServidor());
    return DateOf(rescisao.AsDateTime()) + diasAcessoRescisao >= hoje;
}

bool TWebLogin::logarColaborador()
{
    TUserSession& s = sessaoAtual();
    const bool automatico = fIdPessoaAutomatico > 0;
    bool colaboradorGravado = false;
    try
    {
        // The login's reads go on the request's connection, the typed login's attempt in the round trip of the first.
        TConexaoLease conexao = getConnection();
        TQueryBuilder config("portal_configuracao");
        config.setConexaoInterna(conexao.get());
        config.setFields("campologin, diasexpiracaosenha, logarCandColab, diasAcessoRescisao");
        const std::unique_ptr<TExADOQuery> qConfig = config.CreateQuery(false);
        if (automatico)
            qConfig->Open();
        else
        {
            fTentativa = TTentativasLogin::instancia().iniciarCom(fChaveTentativa, fEnderecoTentativa, *qConfig);
            if (!fTentativa->contada)
            {
                mensagem(MSG_MUITAS_TENTATIVAS, "Atenção");
                return false;
            }
        }
        const bool semConfig = qConfig->IsEmpty();
        const std::string coluna =
            semConfig ? std::string() : colunaLogin(qConfig->FieldByName("campologin").AsString());
        if (coluna.empty())
        {
            mensagem("Problemas com a configurações do portal", "Erro");
            return false;
        }
        const int32_t diasExpiracao = static_cast<int32_t>(qConfig->FieldByName("diasexpiracaosenha").AsInteger());
        bool logarCandidatoInterno = Trim(qConfig->FieldByName("logarCandColab").AsString()) == "1";
        const int32_t diasRescisao = static_cast<int32_t>(qConfig->FieldByName("diasAcessoRescisao").AsInteger());

        bool permitido = false;
        fColaborador.reset();
        const std::string senha = Trim(fSenha);
        // An empty password never matches, also for a person without one: no query is made for it.
        if (automatico || !senha.empty())
        {
            std::string campos;
            for (const char* c : CAMPOS_COLABORADOR)
                campos += (campos.empty() ? "" : ", ") + std::string(c);
            const std::string campoLogin = "p." + coluna;
            bool jaListado = false;
            for (const char* c : CAMPOS_COLABORADOR)
                jaListado = jaListado || LowerCase(c) == LowerCase(campoLogin);
            if (!jaListado)
                campos += ", " + campoLogin;

            TQueryBuilder builder("pessoas", "p");
            builder.setConexaoInterna(conexao.get());
            builder.addLeftJoin("equipes_v", "v", "v.idGestor = p.id");
            builder.setFields(campos);
            builder.setGroupBy(campos);
            if (automatico)
            {
                builder.addWhere("p.id = :P0");
                builder.setParameter(0, Variant(int64_t{fIdPessoaAutomatico}), TFieldType::ftInteger);
            }
            else
            {
                builder.addWhere("Upper(cast(" + campoLogin + " as varchar)) = Upper(:P0) and p.portal_senha = :P1");
                builder.setParameter(0, Variant(loginNaColuna(coluna, fLogin)), TFieldType::ftString);
                builder.setParameter(1, Variant(senhaArmazenada(senha)), TFieldType::ftString);
            }
            builder.setOrderBy("p.inativo, p.portal_nivelAcesso desc, p.id desc");
            fColaborador = builder.CreateQuery(false);
            if (fTentativa)
                TTentativasLogin::instancia().abrirDevolvendo(*fTentativa, *fColaborador);
            else
                fColaborador->Open();

            int32_t idEscolhido = 0;
            int64_t nivelEscolhido = -1;
            bool gestor = false;
            for (fColaborador->First(); !fColaborador->Eof(); fColaborador->Next())
            {
                if (!linhaValida(diasRescisao, logarCandidatoInterno))
                    continue;
                const bool temEquipe = !fColaborador->FieldByName("idEquipe").IsNull();
                const int64_t nivel = fColaborador->FieldByName("portal_nivelAcesso").AsInteger();
                if (temEquipe && (nivelEscolhido < nivel || !gestor))
                {
                    idEscolhido = static_cast<int32_t>(fColaborador->FieldByName("id").AsInteger());
                    nivelEscolhido = nivel;
                    gestor = true;
                }
                else if (!temEquipe && nivelEscolhido == -1)
                {
                    idEscolhido = static_cast<int32_t>(fColaborador->FieldByName("id").AsInteger());
                    nivelEscolhido = nivel;
                }
            }
            if (idEscolhido > 0)
            {
                for (fColaborador->First(); !fColaborador->Eof(); fColaborador->Next())
                    if (fColaborador->FieldByName("id").AsInteger() == idEscolhido)
                        break;
                permitido = linhaValida(diasRescisao, logarCandidatoInterno);
            }
            if (permitido)
                return entrarColaborador(s, coluna, gestor, logarCandidatoInterno, diasExpiracao, colaboradorGravado);
        }
        mensagem(MSG_NAO_ENCONTRADO, "Atenção");
        fRecusada = !automatico;
        return false;
    }
    catch (const std::exception&)
    {
        // No partial login survives an error.
        if (colaboradorGravado && s.isAcessivel(aColaborador))
        {
            s.setAtualUser(aColaborador);
            s.logout();
        }
        // The error's text (the database's, the pool's) is for the log; the user reads the incident it is filed under.
        relancarParaOLog("erro ao tentar efetuar o login do colaborador");
    }
}

// The chosen employee row is valid: the session gets the employee login and view, the manager login and view of a
// team leader, the internal candidate when asked for, and the audit row.
bool TWebLogin::entrarColaborador(TUserSession& s, const std::string& coluna, bool gestor, bool logarCandidatoInterno,
                                  int32_t diasExpiracao, bool& colaboradorGravado)
{
    const int32_t id = static_cast<int32_t>(fColaborador->FieldByName("id").AsInteger());
    // The remember-me login has no typed login: the user's login is the person's own.
    if (fIdPessoaAutomatico > 0)
        fLogin = fColaborador->FieldByName(coluna).AsString();

    auto visao = std::make_unique<TAcessoVisaoColaborador>();
    TAcessoWeb* visaoColaborador = visao.get();
    s.setAcessoColaborador(std::move(visao));
    const std::string pasta = checkPathUser("rootColaborador", id);
    const TDateTime ultimoLogin = getLastLogin(id);
    std::unique_ptr<TWebUser> usuario =
        criarUsuario(id, fColaborador->FieldByName("portal_senha").AsString(),
                     fColaborador->FieldByName("nome").AsString(), fColaborador->FieldByName("apelido").AsString(),
                     pasta, "aColaborador", ultimoLogin, fColaborador->FieldByName("email").AsString(),
                     fColaborador->FieldByName("emailEmpresa").AsString(), GetAlterarSenha(diasExpiracao));
    usuario->setIdPessoa(id);
    TWebUser* colaborador = usuario.get();
    s.setUserAccess(aColaborador, std::move(usuario));
    colaboradorGravado = true;
    marcarDonoSessao("COL", id);
    s.setAtualUser(aColaborador);
    visaoColaborador->gravarTodasOperacoes();

    const auto semAcesso = [](const TAcessoWeb* v) {
        return !v || !v->getAcessosValidos() || v->getAcessosValidos()->empty();
    };
    const auto recusar = [&] {
        mensagem(MSG_NAO_ENCONTRADO, "Atenção");
        s.setAtualUser(aColaborador);
        s.logout();
        return false;
    };
    if (!gestor && semAcesso(visaoColaborador))
        return recusar();
    // A manager step that fails leaves an employee login only, judged as such no further.
    if (gestor && logarGestor() && semAcesso(s.getAcessosGestor()) && semAcesso(visaoColaborador))
        return recusar();

    if (logarCandidatoInterno)
    {
        // The internal candidate is an extra: its failure never undoes the employee login.
        try
        {
            logarCandidato(id);
        }
        catch (const std::exception& e)
        {
            TIWServer::Log("login do candidato interno da pessoa " + std::to_string(id) + " falhou: " + e.what());
        }
    }
    s.setAtualUser(aColaborador);

    TLog auditoria("Login", "Acesso ao Portal KV9", "pessoas", std::to_string(id));
    auditoria.addDetalheHoraOcorrencia("Data de login");
    if (!auditoria.gravarOcorrencias())
        TIWServer::Log("auditoria do login da pessoa " + std::to_string(id) +
                       " não gravada: " + auditoria.getMensagemErro());

    if (colaborador->GetMudarSenha())
    {
        // The session holds the login while the change is pending: it gets a new id as every login does.
        renovarIdSessao();
        abrirFormularioSenha(id, fLogin, colaborador->GetMensagemMudarSenha(), false);
        return false;
    }
    return true;
}

bool TWebLogin::logarGestor()
{
    try
    {
        TUserSession& s = sessaoAtual();
        if (!fColaborador || fColaborador->IsEmpty() || fColaborador->Eof())
            return false;
        const int32_t id = static_cast<int32_t>(fColaborador->FieldByName("id").AsInteger());
        const TWebUser* colaborador = s.getWebUser(aColaborador);
        std::unique_ptr<TWebUser> usuario = criarUsuario(
            id, fColaborador->FieldByName("portal_senha").AsString(), fColaborador->FieldByName("nome").AsString(),
            fColaborador->FieldByName("apelido").AsString(), colaborador ? colaborador->getPath() : std::string(),
            "aGestor", colaborador ? colaborador->getLastLogin() : getLastLogin(id),
            fColaborador->FieldByName("email").AsString(), fColaborador->FieldByName("emailEmpresa").AsString(),
            GetAlterarSenha(0));
        usuario->setIdPessoa(id);
        s.setUserAccess(aGestor, std::move(usuario));
        s.setAtualUser(aGestor);
        auto visao = std::make_unique<TAcessoVisaoGestor>();
        TAcessoWeb* visaoGestor = visao.get();
        s.setAcessoGestor(std::move(visao));
        visaoGestor->gravarTodasOperacoes();
        return true;
    }
    catch (const std::exception& e)
    {
        TIWServer::Log(std::string("login do gestor falhou: ") + e.what());
        return false;
    }
}

bool TWebLogin::logarCandidato(int32_t idpessoa)
{
    TUserSession& s = sessaoAtual();
    const std::string cpf = RetiraSimbolos(Trim(fLogin), "");
    // A typed candidate login counts its attempt: in a round trip of its own when what was typed is refused unread,
    // else in the round trip of the read, which gives it back when it finds the candidate.
    const bool digitado = fSigla == "CAN" && idpessoa <= 0;
    const auto recusar = [&](const char* texto) {
        if (digitado)
        {
            fTentativa = TTentativasLogin::TTentativa{};
            fTentativa->contada = TTentativasLogin::instancia().iniciarTentativa(fChaveTentativa, fEnderecoTentativa);
            if (!fTentativa->contada)
            {
                mensagem(MSG_MUITAS_TENTATIVAS, "Atenção");
                return false;
            }
        }
        mensagem(texto, "Atenção");
        fRecusada = true;
        return false;
    };
    if (fSigla == "CAN" && !cpfValido(cpf))
        return recusar("CPF inválido!");
    if (fSenha.empty() && idpessoa <= 0)
        return recusar(MSG_NAO_ENCONTRADO);

    TConexaoLease conexao = getConnection();
    TQueryBuilder builder("candidatos");
    builder.setConexaoInterna(conexao.get());
    builder.setFields("id, nome, cpf, emailPessoal, portal_senha");
    if (idpessoa > 0)
    {
        // The employee is already authenticated: no password is compared.
        builder.addWhere("idPessoaInterna = :P0");
        builder.setParameter(0, Variant(int64_t{idpessoa}), TFieldType::ftInteger);
    }
    else
    {
        builder.addWhere("cpf = :P0 and portal_senha = :P1");
        builder.setParameter(0, Variant(cpf), TFieldType::ftString);
        builder.setParameter(1, Variant(senhaArmazenada(fSenha)), TFieldType::ftString);
    }
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(false);
    if (digitado)
    {
        fTentativa = TTentativasLogin::instancia().iniciarLendo(fChaveTentativa, fEnderecoTentativa, *q, true);
        if (!fTentativa->contada)
        {
            mensagem(MSG_MUITAS_TENTATIVAS, "Atenção");
            return false;
        }
    }
    else
        q->Open();
    if (q->IsEmpty())
    {
        if (idpessoa <= 0)
        {
            mensagem(MSG_NAO_ENCONTRADO, "Atenção");
            fRecusada = true;
        }
        return false;
    }

    const int32_t id = static_cast<int32_t>(q->FieldByName("id").AsInteger());
    if (s.isAcessivel(aCandidato))
        s.efetuarLogout(aCandidato);
    std::unique_ptr<TWebUser> usuario =
        criarUsuario(id, q->FieldByName("portal_senha").AsString(), q->FieldByName("nome").AsString(), "",
                     checkPathUser("rootCandidato", id), "aCandidato", getLastLogin(id),
                     q->FieldByName("emailPessoal").AsString(), "", "");
    usuario->setCpf(q->FieldByName("cpf").AsString());
    if (idpessoa > 0)
    {
        usuario->setCandidatoInterno(true);
        usuario->setIdPessoa(idpessoa);
    }
    s.setUserAccess(aCandidato, std::move(usuario));
    s.setAtualUser(aCandidato);
    if (idpessoa <= 0)
        marcarDonoSessao("CAN", id);
    auto visao = std::make_unique<TAcessoVisaoCandidato>();
    TAcessoWeb* visaoCandidato = visao.get();
    s.setAcessoCandidato(std::move(visao));
    visaoCandidato->gravarTodasOperacoes();
    return true;
}

std::string TWebLogin::GetAlterarSenha(int32_t diasExpiracao) const
{
    if (!fColaborador || fColaborador->IsEmpty())
        return {};
    if (fColaborador->FieldByName("portal_dataaltsenha").IsNull())
        return "Você está acessando com a senha padrão, uma nova senha deve ser definida";
    const TField& expiracao = fColaborador->FieldByName("portal_dataexpiracao");
    if (!expiracao.IsNull() && diasExpiracao != 0 && DateOf(getDataHoraServidor()) >= DateOf(expiracao.AsDateTime()))
        return "A sua senha expirou. Por favor cadastre uma nova senha";
    return {};
}

TDateTime TWebLogin::getLastLogin(int32_t id)
{
    TQueryBuilder builder("log_ocorrencias");
    builder.setFields("max(datahora) ultimo");
    builder.addWhere("usuario = :P0 and operacao = 'Login' and sistema = 'Quorinax'");
    builder.setParameter(0, Variant(std::to_string(id)), TFieldType::ftString);
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    if (q->IsEmpty() || q->FieldByName("ultimo").IsNull())
        return TDateTime(0.0);
    return q->FieldByName("ultimo").AsDateTime();
}

std::unique_ptr<TWebUser> TWebLogin::criarUsuario(int32_t id, const std::string& senha, const std::string& nome,
                                                  const std::string& apelido, const std::string& path,
                                                  const std::string& nivel, TDateTime lastLogin,
                                                  const std::string& email, const std::string& emailProf,
                                                  const std::string& msgMudarSenha) const
{
    auto usuario = std::make_unique<TWebUser>();
    usuario->setId(id);
    usuario->setLogin(fLogin);
    usuario->setSenha(senha);
    usuario->setNome(nome);
    usuario->setApelido(apelido);
    usuario->setPath(path);
    usuario->setNivel(nivel);
    usuario->SetLastLogin(lastLogin);
    usuario->setEmail(email);
    usuario->setEmailProf(emailProf);
    usuario->SetMsgMudarSenha(msgMudarSenha);
    if (fColaborador && !fColaborador->IsEmpty() && nivel != "aCandidato")
        usuario->setCpf(fColaborador->FieldByName("cpf").AsString());
    return usuario;
}

std::string TWebLogin::loginDaPessoa(int32_t idPessoa)
{
    TQueryBuilder config("portal_configuracao");
    config.setFields("campologin");
    const std::unique_ptr<TExADOQuery> qConfig = config.CreateQuery(true);
    const std::string coluna =
        qConfig->IsEmpty() ? std::string() : colunaLogin(qConfig->FieldByName("campologin").AsString());
    if (coluna.empty())
        return {};
    TQueryBuilder builder("pessoas", "p");
    builder.setFields("p." + coluna + " login");
    builder.addWhere("p.id = :P0");
    builder.setParameter(0, Variant(int64_t{idPessoa}), TFieldType::ftInteger);
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    return q->IsEmpty() ? std::string() : q->FieldByName("login").AsString();
}
