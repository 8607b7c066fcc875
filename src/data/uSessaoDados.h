#pragma once
// What the data layer's shared services ask of the portal: the current module and, for the calling request, its
// session's users and competences. The portal implements this and registers it at start-up; until then (and in
// programs without a portal) there is no request, so no user and no session competence.
#include "uCompetenciaHistorico.h"

#include <string>

// A login of the session as the audit log and the lock rows record it.
struct TUsuarioSessao
{
    std::string login; // empty: nobody logged in at that level
    std::string nome;
    int id = 0;
};

class ISessaoDados
{
public:
    virtual ~ISessaoDados() = default;
    // The current module's code ("RH", "FP", "PTE" ...).
    virtual std::string getSiglaModuloAtual() = 0;
    // Whether the calling thread serves a request (and so has a session).
    virtual bool emRequisicao() = 0;
    // The session's current user, and the user of its highest access level.
    virtual TUsuarioSessao getAtualUser() = 0;
    virtual TUsuarioSessao getMaxLevelUser() = 0;
    // The session's competences. With `criar`, one is created on first use; the session owns what it created. The
    // setters only record which object stands as the session's. A new competence registers itself before it loads,
    // and loading the time-clock one asks for the session's again (for the department mask): that nested call must
    // answer the registered object, not create another.
    virtual ICompetencia* getCompetenciaFolha(bool criar) = 0;
    virtual void setCompetenciaFolha(ICompetencia* competencia) = 0;
    virtual ICompetencia* getCompetenciaPonto(bool criar) = 0;
    virtual void setCompetenciaPonto(ICompetencia* competencia) = 0;
};

// None unregisters.
void registrarSessaoDados(ISessaoDados* sessao);
ISessaoDados* getSessaoDados();
// The calling request's session, or none outside a request.
ISessaoDados* sessaoDaRequisicao();
