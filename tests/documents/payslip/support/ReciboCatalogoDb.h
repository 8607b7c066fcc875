/*
 * Fixture helpers that insert payroll competences and processes through the base fixture's
 * connection and read single values back.
 */
#pragma once
#include "CatalogoTravadoDb.h"

#include <map>
#include <string>

// Payroll rows on the shared catalogue schema.
class ReciboCatalogoDb : public CatalogoTravadoDb
{
protected:
    std::string valor(const std::string& sql) { return c->executar(sql).valor(0, 0); }
    // The query becomes a derived table, so sql must be a bare select without a trailing
    // semicolon.
    int contar(const std::string& sql) { return std::stoi(valor("select count(*) from (" + sql + ") x")); }

    void competencia(int id, int ano, int mes)
    {
        inserir("competencias",
                {{"id", std::to_string(id)}, {"ano", std::to_string(ano)}, {"mes", std::to_string(mes)}});
    }
    // A process of the competence; `extras` are SQL literals by column.
    void processo(int id, int idCompetencia, const std::string& codigo, std::map<std::string, std::string> extras = {})
    {
        // emplace leaves an existing key alone, so a value given in extras wins over these
        // defaults.
        extras.emplace("id", std::to_string(id));
        extras.emplace("idcompetencia", std::to_string(idCompetencia));
        extras.emplace("processo", q(codigo));
        extras.emplace("idgrupopagamento", "1");
        inserir("fp_processos", extras);
    }
};
