#pragma once
// What the query builder's history mode asks of a competence and of the current session. The competences code
// implements these and registers the session's side at start-up; the builder itself needs neither a database nor a
// session.
#include <string>
#include <vector>

class TADOConnection;

class ICompetencia
{
public:
    virtual ~ICompetencia() = default;
    virtual int getAno() const = 0;
    virtual int getMes() const = 0;
    // Asked on the given connection; none means a pooled one.
    virtual bool isCompetenciaAtual(TADOConnection* conexao) = 0;
    // Whether history rows exist for this competence and these process codes (none: the payroll process "fol").
    virtual bool hasDadosHistoricos(const std::vector<std::string>* processos, TADOConnection* conexao) = 0;
};

// The calling request's session: its module and its two current competences. Outside a request the competences
// are none.
class IContextoCompetencias
{
public:
    virtual ~IContextoCompetencias() = default;
    virtual std::string getSiglaModuloAtual() = 0;
    virtual ICompetencia* getCompetenciaFolha() = 0;
    virtual ICompetencia* getCompetenciaPonto() = 0;
};

// Registered once at start-up; none means there is never a session competence.
void registrarContextoCompetencias(IContextoCompetencias* contexto);
IContextoCompetencias* getContextoCompetencias();
