/*
 * Reads payroll processes from a test database through both constructors, by id and by payment
 * group with a search mode. The fixture supplies three competences and one group, and each test
 * adds the process rows it needs. The expectations cover values derived while loading, such as the
 * previous month, the description and the competence of the payment date.
 */
#include "support/ReciboCatalogoDb.h"
#include "uExceptions.h"
#include "uProcesso.h"

#include <gtest/gtest.h>

namespace
{
class ProcessoLidoDb : public ReciboCatalogoDb
{
protected:
    void SetUp() override
    {
        ReciboCatalogoDb::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it must be tested
        // here before anything is inserted.
        if (HasFatalFailure())
            return;
        competencia(8001, 2024, 1);
        competencia(8002, 2024, 10);
        competencia(8003, 2024, 11);
        inserir("fp_grupos_pagamento", {{"id", "1"}, {"nome", "'Mensalistas'"}, {"tipofolha", "'S'"}});
    }
};

TEST_F(ProcessoLidoDb, readsTheRowWithItsCompetenceGroupAndFlags)
{
    processo(9001, 8001, "folx",
             {{"rateado", "'2'"},
              {"pagamentoparcial", "'1'"},
              {"calcadt13fol", "'1'"},
              {"fechado", "'1'"},
              {"datapagamento", "'2024-11-05'"},
              {"complemento", "'Lote'"},
              {"percpagamento", "12.5"},
              {"indperiodoponto", "'1'"},
              {"dtinicioponto", "'2023-12-21'"}});
    TProcesso p(9001, *c);
    EXPECT_EQ(p.Id(), 9001);
    EXPECT_EQ(p.Mes(), 1);
    // January is chosen for the wrap: the month before 1/2024 is 12/2023, so the year falls too.
    EXPECT_EQ(p.MesAnt(), 12);
    EXPECT_EQ(p.AnoAnt(), 2023);
    EXPECT_EQ(p.getAnoMesAnt(), "202312");
    EXPECT_EQ(p.getMesExtenso(), "Janeiro");
    // The column rateado holds one of several states: '2' answers only RateadoAlterado, and '1',
    // in the second process, only Rateado.
    EXPECT_TRUE(p.RateadoAlterado());
    EXPECT_FALSE(p.Rateado());
    EXPECT_TRUE(p.Fechado());
    EXPECT_FALSE(p.Calculado());
    // A partial payment counts as the origin when it names no other payment process; process 9002
    // points at 9001 and so is not one.
    EXPECT_TRUE(p.isPagamentoParcialOrigem());
    EXPECT_EQ(p.IdProcPagamento(), 0);
    EXPECT_EQ(p.getPercPagamentoParcial(), Currency::fromDecimalText("12.5"));
    // The code "folx" is reduced to its predominant process "fol".
    EXPECT_EQ(p.ProcessoPredominante(), "fol");
    EXPECT_EQ(p.GrupoNome(), "Mensalistas");
    EXPECT_EQ(p.TipoFolha(), "S");
    // The process belongs to January, but its payment on 5 November 2024 leads to competence 8003.
    EXPECT_EQ(p.IdCompetenciaPagto(), 8003) << "the competence of the payment date's month";
    EXPECT_EQ(p.getDescricaoProcesso(), "Folha semanal + Adt. 13° Sal. (Lote)");
    EXPECT_TRUE(p.ApuracaoPontoAutomatica());
    EXPECT_EQ(p.ApuracaoPontoInicio(), EncodeDate(2023, 12, 21));
    // A column left unset reads as the zero date.
    EXPECT_EQ(p.DataCalculo(), TDateTime());

    processo(9002, 8002, "fol",
             {{"rateado", "'1'"},
              {"pagamentoparcial", "'1'"},
              {"idprocpagamento", "9001"},
              {"datapagamento", "'2025-02-05'"}});
    TProcesso q(9002, *c);
    EXPECT_EQ(q.getAnoMes(), "202410");
    EXPECT_TRUE(q.Rateado());
    EXPECT_FALSE(q.RateadoAlterado());
    EXPECT_FALSE(q.isPagamentoParcialOrigem());
    EXPECT_EQ(q.IdProcPagamento(), 9001);
    EXPECT_EQ(q.IdCompetenciaPagto(), 0) << "no competence for the payment month";
}

TEST_F(ProcessoLidoDb, groupConstructorTakesTheLatestCompetenceThenTheEarliestStart)
{
    // The advance 9014 has the newest competence, is calculated and open, yet no search returns
    // it.
    processo(9011, 8001, "fol", {{"calculado", "'1'"}, {"fechado", "'1'"}});
    processo(9012, 8002, "fol", {{"calculado", "'1'"}, {"fechado", "'0'"}, {"datainicio", "'2024-10-16'"}});
    processo(9013, 8002, "fol", {{"calculado", "'0'"}, {"fechado", "'0'"}, {"datainicio", "'2024-10-01'"}});
    processo(9014, 8003, "adt", {{"calculado", "'1'"}, {"fechado", "'0'"}});
    // Competence comes first: 9012 in October beats 9011 in January.
    EXPECT_EQ(TProcesso(1, tmUltimoCalculado, *c).Id(), 9012);
    // Both October processes are open, so the earlier start decides: 1 October before 16 October.
    EXPECT_EQ(TProcesso(1, tmUltimoAberto, *c).Id(), 9013);
    EXPECT_EQ(TProcesso(1, tmUltimoFechado, *c).Id(), 9011);
}

TEST_F(ProcessoLidoDb, aMissingProcessRaises)
{
    // The unary plus turns both lambdas into plain function pointers, giving the initializer list
    // a single element type.
    for (const auto& criar : {+[](TADOConnection& k) { TProcesso(4242, k); },
                              +[](TADOConnection& k) { TProcesso(4242, tmUltimoFechado, k); }})
        try
        {
            criar(*c);
            ADD_FAILURE() << "no exception";
        }
        catch (const EBaseException& e)
        {
            EXPECT_STREQ(e.what(), "Processo inexistente");
        }
}
} // namespace
