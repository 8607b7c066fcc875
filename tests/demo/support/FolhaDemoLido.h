#pragma once
// The demo company as loaded for 15/03/2024 (payroll from February 2023 to March 2024, each month paid on the fifth
// day of the next), read by the payroll's tests, and the one value of a person's receipt.
#include "LeituraDemoDb.h"

#include <gtest/gtest.h>
#include <span>

// A figure of an employee's receipt and what it should be.
struct TCasoFolhaDemo
{
    const char* caso;
    const char* nome; // an employee's
    int ano, mes;     // the competence
    const char *processo, *evento, *coluna, *esperado;
};

class FolhaDemoLido : public LeituraDemoDb
{
protected:
    // A result of an employee's receipt: `coluna` of `evento` in the process of the competence.
    std::string resultado(const TCasoFolhaDemo& c)
    {
        return um(std::string("select c.") + c.coluna +
                  " from fp_calculado c join pessoas p on p.id = c.idPessoa join fp_processos pr on pr.id = "
                  "c.idProcesso join competencias k on k.id = pr.idCompetencia where p.nome = '" +
                  c.nome + "' and p.tipoPessoa = 'F' and k.ano = " + std::to_string(c.ano) + " and k.mes = " +
                  std::to_string(c.mes) + " and pr.processo = '" + c.processo + "' and c.evento = '" + c.evento + "'");
    }
    void conferir(std::span<const TCasoFolhaDemo> casos)
    {
        for (const TCasoFolhaDemo& c : casos)
            EXPECT_EQ(resultado(c), c.esperado) << c.caso;
    }
};
