#pragma once
// The portal's answers to what the lower layers ask (uContextoPortal.h), and the start-up object that owns what the
// process keeps while the portal serves: the module registry, the catalogue and the company's regime. The server
// controller creates one at its start; its end uninstalls the context and frees the rest.
//
// Every per-request answer comes from the session bound to the calling thread (UserSession()); a thread that serves
// no request gets the defaults.
#include "uContextoPortal.h"
#include "wProgramas.h"

#include <memory>
#include <mutex>
#include <thread>

class TADOConnection;
class TDataSet;
class TExADOQuery;
class TUserSession;

class TContextoPortal : public IContextoPortal
{
public:
    // Installs itself (refused when another context is installed) and puts a fresh catalogue in place.
    TContextoPortal();
    ~TContextoPortal() override;
    TContextoPortal(const TContextoPortal&) = delete;
    TContextoPortal& operator=(const TContextoPortal&) = delete;

    bool emRequisicao() override;
    std::string getChaveSessao() override;
    bool sessaoValida(const std::string& chave) override;
    TUsuarioSessao getAtualUser() override;
    TUsuarioSessao getMaxLevelUser() override;
    std::string getSiglaModuloAtual() override;
    ICompetencia* getCompetenciaFolha(bool criar) override;
    void setCompetenciaFolha(ICompetencia* competencia) override;
    ICompetencia* getCompetenciaPonto(bool criar) override;
    void setCompetenciaPonto(ICompetencia* competencia) override;
    // Shown as an alert on the page the request's browser gets next.
    void avisar(const TAviso& aviso) override;
    // Writes the audit occurrence of a new batch (operation "INC", table "email_lote", detail "Envio de e-mails em
    // lote" with "Inicio de envio do lote " and the routine name).
    void auditarEnvioLote(const std::string& rotina) override;
    // The database's clock is read once per request: later calls of the same request add the time gone by since on
    // the local steady clock, so a page that asks several times waits for one round trip and still sees time pass.
    TDateTime getDataHoraServidor() override;
    // For a page that reads the clock along with other statements (TADOQuery::abrirJuntas): the clock's query made on
    // `conexao` and left closed when the request being served has yet to read it (null otherwise), and that query
    // opened, whose time getDataHoraServidor answers from then on in the request.
    static std::unique_ptr<TExADOQuery> consultaDataHoraPendente(TADOConnection& conexao);
    static void guardarDataHora(TDataSet& lida);

    TWProgramas& getProgramas() { return fProgramas; }

    // A command that works like the server without serving runs on the calling thread as session `chave`, so the
    // pool lends to it and the processing lock counts it as a live session; an empty key ends that.
    void setSessaoComando(const std::string& chave);

private:
    TWProgramas fProgramas;
    std::mutex fTravaComando;
    std::string fSessaoComando;
    std::thread::id fThreadComando;
    // Last: installed once the registry exists, uninstalled before it goes.
    TInstalacaoContextoPortal fInstalacao{*this};
};
