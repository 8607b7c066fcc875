#pragma once
// What the lower layers ask of the portal: for the calling request, its browser session, its users, its module and
// competences and where its notices go; for the process, the audit of batch e-mails and "now".
//
// The portal installs one context at start-up through TInstalacaoContextoPortal and removes it at shut-down. Until
// then, and in programs without a portal (the commands, most tests), the default answers as outside any request: no
// session, no user, module "RH", no competence, notices on stderr, no audit, the database server's clock. Every
// method has that default, so a context overrides only what it knows.
#include "DateTime.h"
#include "uCompetenciaHistorico.h"

#include <string>

// A login of the session as the audit log and the lock rows record it.
struct TUsuarioSessao
{
    std::string login; // empty: nobody logged in at that level
    std::string nome;
    int id = 0;
};

// A notice for a person (the server never shows a dialog of its own).
struct TAviso
{
    enum TTipo
    {
        avAlerta,
        avErro,
    };
    TTipo tipo;
    std::string titulo;
    std::string texto;
};

class IContextoPortal
{
public:
    virtual ~IContextoPortal() = default;

    // Whether the calling thread serves a request (and so has a session).
    virtual bool emRequisicao();
    // The key of the calling request's browser session, empty outside any request; it binds pooled connections and
    // processing locks to the session, and stays the same across logins.
    virtual std::string getChaveSessao();
    // Whether the session of that key still exists. Called under the pool's locks: it must not reach the database.
    virtual bool sessaoValida(const std::string& chave);

    // The session's current user, and the user of its highest access level.
    virtual TUsuarioSessao getAtualUser();
    virtual TUsuarioSessao getMaxLevelUser();

    // The session's current module ("RH", "FP", "PTE" ...).
    virtual std::string getSiglaModuloAtual();

    // The session's competences. With `criar`, one is created on first use; the session owns what it created. The
    // setters only record which object stands as the session's. A new competence registers itself before it loads,
    // and loading the time-clock one asks for the session's again (for the department mask): that nested call must
    // answer the registered object, not create another.
    virtual ICompetencia* getCompetenciaFolha(bool criar);
    virtual void setCompetenciaFolha(ICompetencia* competencia);
    virtual ICompetencia* getCompetenciaPonto(bool criar);
    virtual void setCompetenciaPonto(ICompetencia* competencia);
    // The competence the session's module works in: the time clock's for "PTE", the payroll's for any other.
    ICompetencia* getCompetenciaModulo(bool criar);

    // A notice raised while serving the calling thread: shown to the request's browser, or written where someone
    // reads it when there is no request. Never kept for a later request.
    virtual void avisar(const TAviso& aviso);

    // A new batch of e-mails starts (on the sender's own thread, outside any request).
    virtual void auditarEnvioLote(const std::string& rotina);

    // "Now" for every business rule.
    virtual TDateTime getDataHoraServidor();
    // Today's date for what only shows it (the pages' "Hoje"): the server's clock, read at most once a minute.
    virtual TDateTime getDataServidorMostrada();
};

// The installed context, or the default one.
IContextoPortal& contextoPortal();

// Installs a context for its own lifetime. Only one is installed at a time: a second installation is refused with
// EBaseException, so two start-ups (or a test that forgot to remove its own) cannot silently replace each other.
// The context must outlive the guard, and no request may run while the guard ends.
class TInstalacaoContextoPortal
{
public:
    explicit TInstalacaoContextoPortal(IContextoPortal& contexto);
    ~TInstalacaoContextoPortal();
    TInstalacaoContextoPortal(const TInstalacaoContextoPortal&) = delete;
    TInstalacaoContextoPortal& operator=(const TInstalacaoContextoPortal&) = delete;

private:
    IContextoPortal& fContexto;
};
