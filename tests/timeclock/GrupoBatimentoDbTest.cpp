/*
 * Exercises, against a real database, which punch group a person belongs to on a date, whether a
 * change of group may be launched on that date, what the launch writes, and how overtime is
 * weighted by the group's bands. The fixture seeds two groups, one person and their periods
 * through SQL. The validation tests build a validator on the connection, describe the launch
 * through its setters and then call ValidarPeriodo, whose outcome is read back as errors, warnings
 * and period ids. Only an accepted launch goes on to the writing calls, and their effect is
 * checked with direct queries.
 */
#include "ADOConnection.h"
#include "DateTime.h"
#include "support/PontoLidoDb.h"
#include "uSimulacoesPonto.h"
#include "uValidacaoLancamentoGrupoBatimento.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Person 1, admitted on 10/01/2024, in punch group 1 since then; groups 1 and 2 have March periods (10 and 20) and
// February periods (9 and 19), the February ones closed.
class GrupoBatimentoLidoDb : public PontoLidoDb
{
protected:
    void SetUp() override
    {
        PontoLidoDb::SetUp();
        // A fatal assertion returns only from the function it is in, so a failed base setup would
        // otherwise carry on into the inserts below.
        if (HasFatalFailure())
            return;
        // Values are passed as SQL literals: text and dates bring their own quotes, ids go bare.
        // The groups come first because the later rows refer to their ids.
        for (const char* g : {"1", "2"})
            inserir("pt_grupos_batimentos",
                    {{"id", g}, {"nome", std::string("'Grupo ") + g + "'"}, {"tipogrupo", "'F'"}});
        inserir("pessoas", {{"id", "1"},
                            {"codigo", "'1'"},
                            {"nome", "'Ana'"},
                            {"tipopessoa", "'F'"},
                            {"idgrupobatimento", "1"},
                            {"dataadmissao", "'2024-01-10'"},
                            {"cpf", "'111'"}});
        // The group is held twice: as the registered one on the person's row, and as this dated
        // membership. Leaving out datafim keeps the membership open-ended.
        inserir("pt_grupos_batimentos_pessoas",
                {{"idpessoa", "1"}, {"idgrupobatimento", "1"}, {"datainicio", "'2024-01-10'"}});
        periodo("9", "1", "2024-02-01", "2024-02-29", "1");
        periodo("10", "1", "2024-03-01", "2024-03-31", "0");
        periodo("19", "2", "2024-02-01", "2024-02-29", "1");
        periodo("20", "2", "2024-03-01", "2024-03-31", "0");
        inserir("pt_periodos_pessoas", {{"id", "109"}, {"idpessoa", "1"}, {"idperiodo", "9"}, {"bloqueado", "'0'"}});
        inserir("pt_periodos_pessoas", {{"id", "110"}, {"idpessoa", "1"}, {"idperiodo", "10"}, {"bloqueado", "'0'"}});
    }
    // Competence, blocked and processed are the same for every period, so a refusal in February
    // comes from fechado alone.
    void periodo(const char* id, const char* grupo, const char* ini, const char* fim, const char* fechado)
    {
        inserir("pt_periodos", {{"id", id},
                                {"idgrupobatimento", grupo},
                                {"idcompetencia", "1"},
                                {"datainicio", std::string("'") + ini + "'"},
                                {"datafim", std::string("'") + fim + "'"},
                                {"fechado", std::string("'") + fechado + "'"},
                                {"bloqueado", "'0'"},
                                {"processado", "'1'"}});
    }
};

TEST_F(GrupoBatimentoLidoDb, GrupoNaData)
{
    TValidacaoLancamentoGrupoBatimento v(*c, 1);
    EXPECT_EQ(v.GetIDGrupoBatimento(EncodeDate(2024, 3, 5)), 1);
    EXPECT_EQ(v.GetNomeGrupoBatimento(EncodeDate(2024, 3, 5), true), "ID: 1 - Grupo 1");
    EXPECT_EQ(v.GetNomeGrupoBatimento(EncodeDate(2023, 3, 5), false), "");
    // Before the admission: the group of the admission day.
    v.SetObjGrupoBatimento(EncodeDate(2023, 12, 1));
    // Fatal, because the next lines dereference the pointer.
    ASSERT_NE(v.GetObjGrupoBatimento(), nullptr);
    EXPECT_EQ(v.GetObjGrupoBatimento()->GetID(), 1);
    EXPECT_EQ(v.GetObjGrupoBatimento()->GetTipo(), "F");
    // Two memberships covering the day: no single group, while the object takes the earliest.
    inserir("pt_grupos_batimentos_pessoas",
            {{"idpessoa", "1"}, {"idgrupobatimento", "2"}, {"datainicio", "'2024-03-01'"}});
    // 5 March lies both in the membership from 10 January and in the one from 1 March, neither of
    // which has an end, so the answer is 0 rather than either id.
    EXPECT_EQ(v.GetIDGrupoBatimento(EncodeDate(2024, 3, 5)), 0);
    v.SetObjGrupoBatimento(EncodeDate(2024, 3, 5));
    EXPECT_EQ(v.GetObjGrupoBatimento()->GetID(), 1);
}

TEST_F(GrupoBatimentoLidoDb, InclusaoEmPeriodoFechadoERecusada)
{
    struct Caso
    {
        TTipoLancamentoGB tipo;
        size_t erros, avisos;
    };
    const std::string mensagem = "Ana - Data da início encontra-se dentro um período fechado/bloqueado.";
    // The same refusal is reported by launch type: an error for an individual launch, a prefixed
    // warning for a collective one, and no message for tlNenhum, where the false result is the
    // only sign.
    for (const auto& k : {Caso{tlIndividual, 1, 0}, Caso{tlColetivo, 0, 1}, Caso{tlNenhum, 0, 0}})
    {
        // A new validator for each case keeps one case's messages out of the next one's counts.
        TValidacaoLancamentoGrupoBatimento v(*c, 1);
        v.SetTipoLancamento(k.tipo);
        v.SetTipoOperacao(toInclusao);
        v.SetIDGrupoBatimentoAtual(1);
        v.SetIDGrupoBatimentoLancamento("2");
        // 15 February falls in periods 9 and 19, closed for the current and the target group
        // alike, yet one message is expected, not two.
        v.SetDataInicio(EncodeDate(2024, 2, 15));
        EXPECT_FALSE(v.ValidarPeriodo(false));
        // The sizes are asserted fatally because element 0 is read below.
        ASSERT_EQ(v.GetErros().size(), k.erros);
        ASSERT_EQ(v.GetAvisos().size(), k.avisos);
        if (k.erros)
        {
            EXPECT_EQ(v.GetErros()[0], mensagem);
        }
        if (k.avisos)
        {
            EXPECT_EQ(v.GetAvisos()[0], "Colaborador não processado: " + mensagem);
        }
        EXPECT_EQ(v.GetIDsPeriodosProcessados(), "");
    }
    // The person blocked in the open period.
    c->Execute("update pt_periodos_pessoas set bloqueado = '1' where id = 110");
    // Period 10 itself is open, so the refusal can only come from the person's own row 110. The
    // removal is dated by its end, given as day/month/year text.
    TValidacaoLancamentoGrupoBatimento v(*c, 1);
    v.SetTipoLancamento(tlIndividual);
    v.SetTipoOperacao(toRemocao);
    v.SetIDGrupoBatimentoAtual(1);
    v.SetDataFim("15/03/2024");
    EXPECT_FALSE(v.ValidarPeriodo(false));
    EXPECT_EQ(v.GetErros(), std::vector<std::string>{"Ana - Não é possível realizar a remoção pois o ponto do "
                                                     "colaborador econtra-se bloqueado."});
}

TEST_F(GrupoBatimentoLidoDb, LancamentoNoMeioDoMesTrocaOGrupo)
{
    TValidacaoLancamentoGrupoBatimento v(*c, 1);
    v.SetTipoLancamento(tlIndividual);
    v.SetTipoOperacao(toInclusao);
    v.SetIDGrupoBatimentoAtual(1);
    v.SetIDGrupoBatimentoLancamento("2");
    v.SetDataInicio(EncodeDate(2024, 3, 15));
    // The writing calls below rely on an accepted validation, so the test stops here if it is
    // refused.
    ASSERT_TRUE(v.ValidarPeriodo(false));
    // Both groups' March periods were processed.
    EXPECT_EQ(v.GetIDsPeriodosProcessados(), "10,20");
    EXPECT_EQ(v.GetIDsPeriodosPessoasProcessados(), "");
    v.Inserir();
    EXPECT_GT(v.GetIDLancamento(), 0);
    v.AtualizarDataFinal();
    v.AtualizarGrupoBatimento();
    // Each membership reads group:start-end, with nothing after the last dash while it is open.
    // The old one ends on 14 March, the day before the new one starts, so no day has two groups,
    // which would make GetIDGrupoBatimento return 0, and none is left without one.
    EXPECT_EQ(
        um("select string_agg(idgrupobatimento || ':' || datainicio::date || '-' || coalesce(datafim::date::text, "
           "''), ' ' order by datainicio) from pt_grupos_batimentos_pessoas where idpessoa = 1"),
        "1:2024-01-10-2024-03-14 2:2024-03-15-");
    EXPECT_EQ(um("select idgrupobatimento from pessoas where id = 1"), "2");
    EXPECT_EQ(v.GetIDGrupoBatimento(EncodeDate(2024, 3, 14)), 1);
    EXPECT_EQ(v.GetIDGrupoBatimento(EncodeDate(2024, 3, 15)), 2);

    // At the end of the period the registered group follows the membership of the next day.
    c->Execute("update pessoas set idgrupobatimento = 1 where id = 1");
    // The registered group was put back to 1, so the 2 expected below must come from this call.
    // The validator is built with 0 instead of person 1, yet that person's row is still updated.
    TValidacaoLancamentoGrupoBatimento fim(*c, 0);
    fim.SetNovoPeriodoPessoas(EncodeDate(2024, 3, 31), 2, opFechamentoPeriodo);
    EXPECT_EQ(um("select idgrupobatimento from pessoas where id = 1"), "2");
}

// Overtime weighted by the bands of the person's group on the day: 2 h at 1.5 and 2 h at 2.
TEST_F(GrupoBatimentoLidoDb, HorasExtrasPonderadasPelasFaixas)
{
    const auto faixa = [&](const char* id, const char* grupo, const char* coef) {
        // The band's length is a time on 30/12/1899, day zero of TDateTime, so 02:00 reads as a
        // plain duration of two hours.
        inserir("pt_faixas_extra", {{"id", id},
                                    {"idgrupobatimento", grupo},
                                    {"tipofaixa", "'N'"},
                                    {"qtdhoras", "'1899-12-30 02:00'"},
                                    {"evento", "'E" + std::string(id) + "'"},
                                    {"coeficientehe", coef}});
    };
    faixa("1", "1", "1.5");
    faixa("2", "1", "2");
    // This band belongs to the other group and must not count for person 1 in March.
    faixa("3", "2", "3");
    // A TDateTime counts days, hence the factor of 1440. Rounding matters because a fraction such
    // as 1/24 is inexact, and truncating could lose a minute.
    const auto minutos = [](TDateTime t) { return static_cast<int>(std::lround(t.value() * 24 * 60)); };
    // Three hours fill the first band, 2 h x 1.5 = 3 h, and leave 1 h x 2 = 2 h, so 5 h or 300
    // minutes. Taking the bands in the other order would give 330.
    EXPECT_EQ(minutos(getQtdHorasCoeficienteExtra(*c, 1, tdNormal, TDateTime(3.0 / 24), EncodeDate(2024, 3, 5))), 300);
    EXPECT_EQ(minutos(getQtdHorasCoeficienteExtra(*c, 1, tdNormal, TDateTime(0), EncodeDate(2024, 3, 5))), 0);
    // A negative quantity yields zero, not a negative weighted time.
    EXPECT_EQ(minutos(getQtdHorasCoeficienteExtra(*c, 1, tdNormal, TDateTime(-1.0 / 24), EncodeDate(2024, 3, 5))), 0);
    // No bands on Saturdays; no group before the membership.
    EXPECT_EQ(minutos(getQtdHorasCoeficienteExtra(*c, 1, tdSabado, TDateTime(3.0 / 24), EncodeDate(2024, 3, 5))), 0);
    EXPECT_EQ(minutos(getQtdHorasCoeficienteExtra(*c, 1, tdNormal, TDateTime(3.0 / 24), EncodeDate(2023, 3, 5))), 0);
}
} // namespace
