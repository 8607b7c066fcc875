#include "wContextoPortal.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "IWApplication.h"
#include "IWMessage.h"
#include "IWServer.h"
#include "Log.h"
#include "uEstruturaAbstract.h"
#include "uEstruturaRH.h"
#include "uRegimeEmpresa.h"
#include "wServerController.h"
#include "wUserSession.h"

#include <chrono>

namespace
{
TUsuarioSessao usuario(const TWebUser* u)
{
    return u ? TUsuarioSessao{u->getLogin(), u->getNome(), u->getId()} : TUsuarioSessao{};
}
} // namespace

TContextoPortal::TContextoPortal()
{
    // The run-time build at the first pool start replaces this one with the database's user-defined columns added.
    dbStruct.reset();
    dbStruct = std::make_unique<TEstruturaRH>();
}

namespace
{
// The server's clock as the request being served on this thread read it. A request is known by its session's id and
// its number in the session (a freed session's address may be taken by a new one; its id is not).
struct THoraDoPedido
{
    std::string sessao;
    uint64_t pedido = 0;
    TDateTime lida;
    std::chrono::steady_clock::time_point quando;
};
thread_local THoraDoPedido horaDoPedido;

const TIWApplication* pedidoEmCurso()
{
    const TIWApplication* app = WebApplication();
    return app && app->InRequest() ? app : nullptr;
}

bool lidaNoPedido(const TIWApplication& app)
{
    return horaDoPedido.pedido == app.RequestNumber() && horaDoPedido.sessao == app.AppID();
}

void guardarHora(const TIWApplication& app, TDateTime lida)
{
    horaDoPedido = {app.AppID(), app.RequestNumber(), lida, std::chrono::steady_clock::now()};
}
} // namespace

TDateTime TContextoPortal::getDataHoraServidor()
{
    const TIWApplication* app = pedidoEmCurso();
    if (!app)
        return IContextoPortal::getDataHoraServidor();
    if (!lidaNoPedido(*app))
    {
        const TDateTime lida = IContextoPortal::getDataHoraServidor();
        guardarHora(*app, lida);
        return lida;
    }
    const std::chrono::duration<double> passado = std::chrono::steady_clock::now() - horaDoPedido.quando;
    return TDateTime(horaDoPedido.lida.value() + passado.count() / (24.0 * 60 * 60));
}

std::unique_ptr<TExADOQuery> TContextoPortal::consultaDataHoraPendente(TADOConnection& conexao)
{
    const TIWApplication* app = pedidoEmCurso();
    if (!app || lidaNoPedido(*app))
        return nullptr;
    auto q = std::make_unique<TExADOQuery>();
    q->setConnection(&conexao);
    q->setSQL("select localtimestamp"); // the pool's own text: one prepared statement for both
    return q;
}

void TContextoPortal::guardarDataHora(TDataSet& lida)
{
    if (const TIWApplication* app = pedidoEmCurso())
        guardarHora(*app, lida.IsEmpty() ? Now() : lida.Fields(0).AsDateTime());
}

TContextoPortal::~TContextoPortal()
{
    dbStruct.reset();
    regimeEmpresa.reset();
}

bool TContextoPortal::emRequisicao()
{
    return UserSession() != nullptr;
}

// The pool binds connections to browser sessions by the session's short id, which stays the same across logins.
std::string TContextoPortal::getChaveSessao()
{
    if (TIWApplication* app = WebApplication())
        return app->AppID();
    std::lock_guard trava(fTravaComando);
    return std::this_thread::get_id() == fThreadComando ? fSessaoComando : std::string();
}

void TContextoPortal::setSessaoComando(const std::string& chave)
{
    std::lock_guard trava(fTravaComando);
    fSessaoComando = chave;
    fThreadComando = chave.empty() ? std::thread::id() : std::this_thread::get_id();
}

bool TContextoPortal::sessaoValida(const std::string& chave)
{
    {
        std::lock_guard trava(fTravaComando);
        if (!fSessaoComando.empty() && chave == fSessaoComando)
            return true;
    }
    TIWServer* server = TIWServer::Instance();
    return server && server->HasSession(chave);
}

TUsuarioSessao TContextoPortal::getAtualUser()
{
    TUserSession* sessao = UserSession();
    return sessao ? usuario(sessao->getAtualUser()) : IContextoPortal::getAtualUser();
}

TUsuarioSessao TContextoPortal::getMaxLevelUser()
{
    TUserSession* sessao = UserSession();
    return sessao ? usuario(sessao->getWebUser(static_cast<TNivelAcesso>(sessao->getMaxLevelUser())))
                  : IContextoPortal::getMaxLevelUser();
}

std::string TContextoPortal::getSiglaModuloAtual()
{
    TUserSession* sessao = UserSession();
    return sessao ? sessao->getSiglaModuloAtual() : IContextoPortal::getSiglaModuloAtual();
}

ICompetencia* TContextoPortal::getCompetenciaFolha(bool criar)
{
    TUserSession* sessao = UserSession();
    return sessao ? sessao->getCompetenciaFolha(criar) : nullptr;
}

void TContextoPortal::setCompetenciaFolha(ICompetencia* competencia)
{
    if (TUserSession* sessao = UserSession())
        sessao->setCompetenciaFolha(competencia);
}

ICompetencia* TContextoPortal::getCompetenciaPonto(bool criar)
{
    TUserSession* sessao = UserSession();
    return sessao ? sessao->getCompetenciaPonto(criar) : nullptr;
}

void TContextoPortal::setCompetenciaPonto(ICompetencia* competencia)
{
    if (TUserSession* sessao = UserSession())
        sessao->setCompetenciaPonto(competencia);
}

// The alert joins the session's next page, which is the answer to this request unless the request fails first; it
// never waits on the thread for whichever session that thread serves next.
void TContextoPortal::avisar(const TAviso& aviso)
{
    TIWApplication* app = WebApplication();
    if (app && app->InRequest())
        app->AddToInitProc(MessageScript(aviso.texto, aviso.titulo));
    else
        IContextoPortal::avisar(aviso);
}

// A failure to write the occurrence reaches the debug log through TLog.
void TContextoPortal::auditarEnvioLote(const std::string& rotina)
{
    TLog log("INC", rotina, "email_lote", "");
    log.addDetalhe("Envio de e-mails em lote", "", "Inicio de envio do lote " + rotina);
    log.gravarOcorrencias();
}
