/*
 * Runs the payroll and time clock competences, each standing for one month, against a database
 * seeded with December 2023 to April 2024. Loading id 0 makes the object choose its own month,
 * while any other id loads that row. What an object has learned about history and about being
 * current is kept until its month changes or it is loaded again. The tests also follow
 * contexto.folha, the pointer that tells which payroll competence stands as the session's.
 */
#include "Constantes.h"
#include "QueryBuilder.h"
#include "support/ServicosTeste.h"
#include "uFuncoesPonto.h"

#include <gtest/gtest.h>

namespace
{
class CompetenciaDb : public ServicosDb
{
protected:
    void SetUp() override
    {
        ServicosDb::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the inserts would still run.
        if (HasFatalFailure())
            return;
        // Payroll processes are open for id 3 (group 3) and for ids 4 and 5 (group 1), closed for
        // id 2 and absent for id 1. The time clock has id 1 closed and id 4 open. The expected ids
        // in the tests below follow from this layout.
        sql("insert into competencias (id, ano, mes) overriding system value values (1, 2023, 12), (2, 2024, 1),"
            " (3, 2024, 2), (4, 2024, 3), (5, 2024, 4);"
            "insert into fp_processos (idCompetencia, fechado, idGrupoPagamento) values (2, '1', 1), (4, '0', 1),"
            " (3, '0', 3), (5, '0', 1);"
            "insert into pt_periodos (idCompetencia, fechado) values (1, '1'), (4, '0');");
    }
};
} // namespace

TEST_F(CompetenciaDb, FolhaCarregaAMaisAntigaComProcessoAberto)
{
    TCompetenciaFolha folha(false);
    // No group is set yet, so the oldest open process wins whatever its group: id 3.
    EXPECT_EQ(folha.getId(), 3);
    EXPECT_EQ(folha.getAnoMes(), "202402");
    EXPECT_EQ(folha.getDescricao(), "Fevereiro/2024");
    EXPECT_TRUE(folha.isCompetenciaAtual(nullptr));

    // The payment group decides only while the competence is undefined.
    folha.setGrupoPagamento(1);
    EXPECT_EQ(folha.getId(), 3);
    // Id 0 makes the object choose again, now within group 1: ids 4 and 5 are open there, and the
    // older is 4.
    folha.setCompetencia(0);
    EXPECT_EQ(folha.getId(), 4);

    folha.setCompetencia(2);
    EXPECT_EQ(folha.getAnoMes(), "202401");
    // The only process of id 2 is closed, so that month is not current.
    EXPECT_FALSE(folha.isCompetenciaAtual(nullptr));
}

TEST_F(CompetenciaDb, SemProcessoAbertoOMesDeHojeOuOUltimo)
{
    // With every process closed the choice falls back to the calendar.
    sql("update fp_processos set fechado = '1'");
    TCompetenciaFolha folha(false);
    EXPECT_EQ(folha.getAnoMes(), "202403"); // today, 15/03/2024 on the server's clock

    // No row exists for July 2025, so the latest month, April 2024, is taken.
    hoje = EncodeDate(2025, 7, 1);
    folha.setCompetencia(0);
    EXPECT_EQ(folha.getAnoMes(), "202404");

    // With no months at all the object stays undefined, yet still answers that it is current.
    sql("delete from fp_processos; delete from competencias");
    folha.setCompetencia(0);
    EXPECT_FALSE(folha.isDefined());
    EXPECT_EQ(folha.getDescricao(), "indefinida");
    EXPECT_TRUE(folha.isCompetenciaAtual(nullptr));
}

TEST_F(CompetenciaDb, ConsultaDeHistoricoFeitaUmaVezPorMes)
{
    // January has history for 'fol' and February for 'adi'. A null process list finds the first
    // but not the second, as the table of cases in the next test shows.
    sql("insert into hist_cargos values (1, 'fol', 2024, 1), (1, 'adi', 2024, 2)");
    TCompetenciaFolha folha(false);
    folha.setCompetencia(2);
    EXPECT_TRUE(folha.hasDadosHistoricos(nullptr, nullptr));
    // With the row gone, a true answer can only come from what the object kept.
    sql("delete from hist_cargos");
    EXPECT_TRUE(folha.hasDadosHistoricos(nullptr, nullptr)); // the answer is kept...
    folha.setMes(1);
    EXPECT_TRUE(folha.hasDadosHistoricos(nullptr, nullptr)); // ...while the month stays
    // Another month drops the kept answer, and the new query finds an empty table.
    folha.setMes(2);
    EXPECT_FALSE(folha.hasDadosHistoricos(nullptr, nullptr));

    sql("insert into hist_cargos values (1, 'adi', 2024, 3)");
    folha.setCompetencia(4);
    const std::vector<std::string> adiantamento{"adi"};
    EXPECT_TRUE(folha.hasDadosHistoricos(&adiantamento, c.get()));
}

// The mirror's competence comes with its history answer and whether it is current in one statement; later checks ask
// nothing, and a load asks again.
TEST_F(CompetenciaDb, CarregadaComOHistoricoNumaSoInstrucao)
{
    sql("insert into hist_cargos values (1, 'fol', 2024, 1), (1, 'adi', 2024, 2)");
    const std::vector<std::string> adiantamento{"adi"};
    struct Caso
    {
        int32_t id;
        const std::vector<std::string>* processos;
        const char* anoMes;
        bool historico;
        bool atual;
    };
    // January is closed and has only 'fol' history; February is open and has only 'adi'. Id 99
    // matches no row: the object is undefined, its month reads 000000, and it counts as current
    // without history.
    for (const Caso& caso : std::vector<Caso>{{2, nullptr, "202401", true, false},
                                              {3, nullptr, "202402", false, true},
                                              {3, &adiantamento, "202402", true, true},
                                              {2, &adiantamento, "202401", false, false},
                                              {99, nullptr, "000000", false, true}})
    {
        int instrucoes = 0;
        // Set before the object is built, so the count covers the load and both checks that
        // follow.
        c->setObservador([&](const std::string&, int, const char* const*) { ++instrucoes; });
        TCompetenciaFolha folha(TCompetenciaFolha::TCarregarComHistorico{caso.id, caso.processos, *c});
        EXPECT_EQ(folha.getAnoMes(), caso.anoMes) << caso.id;
        EXPECT_EQ(folha.isDefined(), caso.id != 99) << caso.id;
        EXPECT_EQ(folha.hasDadosHistoricos(caso.processos, c.get()), caso.historico) << caso.id;
        EXPECT_EQ(folha.isCompetenciaAtual(c.get()), caso.atual) << caso.id;
        EXPECT_EQ(instrucoes, 1) << caso.id;
        // The observer holds a reference to this round's counter, so it is removed before the
        // counter goes out of scope.
        c->setObservador(nullptr);
    }

    TCompetenciaFolha folha(TCompetenciaFolha::TCarregarComHistorico{3, nullptr, *c});
    // Closing the processes behind the object's back does not change the answer it already holds.
    sql("update fp_processos set fechado = '1'");
    EXPECT_TRUE(folha.isCompetenciaAtual(c.get())) << "what it read";
    folha.setCompetencia(3);
    EXPECT_FALSE(folha.isCompetenciaAtual(c.get())) << "asked again after a load";
}

TEST_F(CompetenciaDb, PontoRecarregaAMascaraEConsultaOHistorico)
{
    contexto.modulo = "PTE";
    sql("insert into configuracoes (mascaraDepartamento) values ('99.999');"
        "insert into hist_configuracoes (mascaraDepartamento, mes, ano) values ('9.9', 12, 2023);"
        "insert into hist_cargos values (1, 'fol', 2023, 12)");
    TCompetenciaPonto* ponto = getCompetenciaPonto();
    ASSERT_NE(ponto, nullptr);
    // Id 4 is the month with an open time clock period.
    EXPECT_EQ(ponto->getId(), 4);
    // The dot of 99.999 comes out with a backslash before it, and the mask gains the ;0; ending
    // with a space.
    EXPECT_EQ(MASK_DEPARTAMENTO(), "99\\.999;0; ");

    // A past month: its own copy of the settings, and the history check made at once.
    ponto->setCompetencia(1);
    EXPECT_EQ(MASK_DEPARTAMENTO(), "9\\.9;0; ");
    // The row is removed after the load, so a true answer shows that the history was read by
    // setCompetencia.
    sql("delete from hist_cargos");
    EXPECT_TRUE(ponto->hasDadosHistoricos(nullptr, nullptr));
}

TEST_F(CompetenciaDb, ASessaoGuardaAsSuasCompetencias)
{
    TCompetenciaFolha* daSessao = getCompetenciaFolha();
    ASSERT_NE(daSessao, nullptr);
    EXPECT_EQ(getCompetenciaFolha(), daSessao);
    {
        // A page's object does not take the place of the session's.
        TCompetenciaFolha daPagina(false);
        EXPECT_EQ(getCompetenciaFolha(), daSessao);
    }
    contexto.encerrarCompetencias();
    EXPECT_EQ(contexto.folha, nullptr);
    {
        // Built with true, the object registers itself in contexto.folha while that is empty, and
        // its destructor clears the pointer again.
        TCompetenciaFolha daPagina(true);
        EXPECT_EQ(contexto.folha, &daPagina);
    }
    EXPECT_EQ(contexto.folha, nullptr);

    // Outside a request there is no session competence to hand out, and both getters return null.
    contexto.requisicao = false;
    EXPECT_EQ(getCompetenciaFolha(), nullptr);
    EXPECT_EQ(getCompetenciaPonto(), nullptr);
}

TEST_F(CompetenciaDb, OPontoAbreACompetenciaDaFolhaPeloId)
{
    // While the session has none, the time clock's competence of a given month stands as the session's.
    contexto.encerrarCompetencias();
    {
        // Given an id, the getter returns an object that the caller owns; without one it returns a
        // plain pointer to the session's.
        const std::unique_ptr<TCompetenciaFolha> fevereiro = getCompetenciaFolha(3);
        EXPECT_EQ(fevereiro->getAnoMes(), "202402");
        EXPECT_EQ(contexto.folha, fevereiro.get());
        // 0: the oldest month with an open payroll process.
        EXPECT_EQ(getCompetenciaFolha(0)->getId(), 3);
        // The object made for id 0 died at the end of its statement; neither its creation nor its
        // destruction may displace fevereiro.
        EXPECT_EQ(contexto.folha, fevereiro.get());
    }
    EXPECT_EQ(contexto.folha, nullptr);

    // The session's own competence is left in place and unchanged.
    TCompetenciaFolha* daSessao = getCompetenciaFolha();
    ASSERT_NE(daSessao, nullptr);
    const std::unique_ptr<TCompetenciaFolha> janeiro = getCompetenciaFolha(2);
    EXPECT_EQ(janeiro->getAnoMes(), "202401");
    EXPECT_EQ(getCompetenciaFolha(), daSessao);
    EXPECT_EQ(daSessao->getId(), 3);
}
