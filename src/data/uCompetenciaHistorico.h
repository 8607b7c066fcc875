#pragma once
// What the query builder's history mode asks of a competence (the session's comes from the portal context). The
// competences code implements it; the builder itself needs neither a database nor a session.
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
