/*
 * Logs an employee in to the workflow server and keeps what later calls need: the service address,
 * the token, the user and group ids, and a short-lived count of active tasks. A login reads the
 * configuration first, then asks for the token and id, and last loads the group with that token.
 * Calls that need the token take it from getTokenAcesso, which checks it with the server and may
 * log in again on the way. That check also drops the kept count, so a count is stored only after
 * the token has been fetched.
 */
#include "uQDMUserSession.h"

#include "CustomQuery.h"
#include "HttpCliente.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uEncrypt.h"
#include "uRestWSUtils.h"
#include "wUserSession.h"

#include <atomic>

namespace
{
// One value for the whole process, atomic because sessions on different threads may read it while
// it is being set.
std::atomic<std::chrono::milliseconds::rep> gPrazoContagemMs{TQDMUserSession::PRAZO_CONTAGEM.count()};
}

std::chrono::milliseconds TQDMUserSession::prazoContagem()
{
    return std::chrono::milliseconds(gPrazoContagemMs.load());
}

void TQDMUserSession::setPrazoContagem(std::chrono::milliseconds prazo)
{
    gPrazoContagemMs = prazo.count();
}

TQDMUserSession::TQDMUserSession(const std::string& emailPessoal, const std::string& emailProf,
                                 const std::string& senha)
    : fEmail(emailPessoal), fEmailProf(emailProf), fSenha(senha)
{
}

// Runs at each login, so a changed address or admin token takes effect with the next one. Without
// a configuration row both become empty, and login then refuses the empty address.
void TQDMUserSession::carregarConfig()
{
    TQueryBuilder builder("portal_configuracao", "", true);
    builder.setFields("qdm_url_service, qdm_token_admin");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    fNamespace = q->IsEmpty() ? std::string() : Trim(q->FieldByName("qdm_url_service").AsString());
    fAdminToken = q->IsEmpty() ? std::string() : q->FieldByName("qdm_token_admin").AsString();
}

std::unique_ptr<TRestWS> TQDMUserSession::cliente(const std::string& classe, const std::string& metodo) const
{
    // Uses the address stored by carregarConfig, which must have run before. Each call needs a
    // client of its own, because a client refuses a parameter position that was already given.
    auto ws = TRestWS::CreateQdm(fNamespace, classe);
    ws->setMethod(metodo);
    return ws;
}

bool TQDMUserSession::login()
{
    carregarConfig();
    if (fNamespace.empty())
        throw EBaseException(
            "Não é possível carregar as informações do KV9 Workflow, porque a URL de acesso ao serviço "
            "não foi informado nas configurações do portal. Favor entrar em contato com o "
            "departamento responsável");
    if (Trim(fEmail).empty() && Trim(fEmailProf).empty())
        throw EBaseException("Não é possível carregar as informações do KV9 Workflow, porque você não possui um e-mail "
                             "cadastrado. Favor entrar em contato com o departamento responsável");
    auto ws = cliente("TsrvApiBasica", "loginUsuario");
    // The professional e-mail wins; the personal one serves only when the other is blank.
    ws->addParametro(0, Trim(fEmailProf).empty() ? Trim(fEmail) : Trim(fEmailProf));
    // Unscrambling works on the ANSI bytes, so the stored text is converted before it and the
    // plain password is turned back to UTF-8 for the JSON body.
    ws->addParametro(1, AnsiParaUtf8(Descriptografar(Utf8ParaAnsi(fSenha), getChaveCripto())));
    // Position 2 is not given: the method's signature has four inputs, so the client sends null in
    // its place and this value stays the fourth.
    ws->addParametro(3, "Quorinax");
    const std::unique_ptr<TJson> resposta = ws->doRequest("POST");
    const TResultQDM resultado(*resposta);
    if (!resultado.getReturn())
        throw EBaseException(
            "Não foi possível carregar as informações do usuário no KV9 Workflow pelo seguinte motivo: " +
            resultado.getStringResult());
    // Must be set before carregarInfAdicionais, which sends this token to the server to have it
    // checked.
    fToken = resultado.getStringResult("token");
    fId = resultado.getStringResult("id");
    // A login whose user data could not be read is no login: the next use logs in again instead of going on
    // without the user's group.
    try
    {
        carregarInfAdicionais();
    }
    catch (const std::exception&)
    {
        // Clearing the token is enough to undo the login, since isLogged looks at nothing else.
        fToken.clear();
        throw;
    }
    return true;
}

void TQDMUserSession::carregarInfAdicionais()
{
    auto ws = cliente("TsrvApiUsuariosGrupos", "carregarDadosUsuario");
    ws->addParametro(0, getTokenAcesso());
    ws->addParametro(1, fId);
    const std::unique_ptr<TJson> resposta = ws->doRequest("POST");
    const TResultQDM resultado(*resposta);
    if (resultado.getReturn())
        fIdGrupo = resultado.getStringResult("IDGRUPO");
}

std::string TQDMUserSession::getTokenAcesso()
{
    fContagem.reset();
    auto ws = cliente("TsrvApiBasica", "isAlive");
    ws->addParametro(0, fToken);
    const std::unique_ptr<TJson> resposta = ws->doRequest("POST");
    const TResultQDM resultado(*resposta);
    if (!resultado.getReturn())
    {
        const auto payload = resultado.getResult();
        // The first key of the refusal's payload is its code: with {"503": ...} the login runs and
        // the token returned below is the new one. After another refusal the old token is returned
        // unchanged.
        if (payload && payload->valor->is_object() && !payload->valor->empty() &&
            payload->valor->begin().key() == "503")
            login();
    }
    return fToken;
}

int TQDMUserSession::contarSolicitacoesAtivas()
{
    if (fContagem && std::chrono::steady_clock::now() < fContagemAte)
        return *fContagem;
    // Lives until the method returns, so the deadline covers the login, the token check and the
    // list together.
    const TPrazoHttp prazo(prazoContagem());
    if (!isLogged())
        login();
    auto ws = cliente("TsrvApiTarefas", "listarTarefasAtivas");
    ws->addParametro(0, getTokenAcesso());
    // Positions 1 and 2 are left out and travel in the address as "null"; from position 3 on the
    // values go in the body.
    ws->addParametroJson(3, TJson::array({fId}));
    ws->addParametroJson(4, TJson::array({"data_expiracao", "data_prazo", TJson{{"data_criacao", "DESC"}}}));
    const std::unique_ptr<TJson> resposta = ws->doRequest("POST");
    const TResultQDM resultado(*resposta);
    // A refused list shows 0 but is not kept, so the next page asks the server again.
    if (!resultado.getReturn())
        return 0;
    guardarContagem(resultado);
    return *fContagem;
}

void TQDMUserSession::guardarContagem(const TResultQDM& listaAtivas)
{
    const auto payload = listaAtivas.getResult();
    // The payload points into `listaAtivas`, so it is measured here and not stored. One that is
    // not an array counts as 0.
    guardarContagem(payload && payload->valor->is_array() ? static_cast<int>(payload->valor->size()) : 0);
}

void TQDMUserSession::guardarContagem(int n)
{
    fContagem = n;
    // The steady clock keeps the validity at its full length even when the system's time is
    // changed.
    fContagemAte = std::chrono::steady_clock::now() + CONTAGEM_VALIDA;
}

TQDMUserSession& sessaoQDM(TUserSession& sessao)
{
    // A missing session and one of another class both give null here, so both end in the same
    // refusal.
    auto* qdm = dynamic_cast<TQDMUserSession*>(sessao.getQDMUserSession());
    if (!qdm)
        throw EBaseException("Não é possível carregar as informações do KV9 Workflow sem o login do colaborador.");
    return *qdm;
}

void registrarQDMUserSession()
{
    registrarSessaoWorkflow(
        [](const std::string& emailPessoal, const std::string& emailProf, const std::string& senha) {
            // Only builds the object; the server is first contacted when something asks for a
            // login.
            return std::make_unique<TQDMUserSession>(emailPessoal, emailProf, senha);
        });
}
