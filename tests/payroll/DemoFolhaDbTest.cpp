/*
 * Runs the payroll calculations together on the loaded demo company instead of rows made for one
 * test. It covers the contribution table, minimum wage and union floor, the employee evaluator,
 * vacation entitlements and variable-pay averages. The tests send only select statements, and
 * several take their expected values or their person from the same data, so a change in the demo
 * data can change what they find. The competence used is mostly March 2024.
 */
#include "ADOQuery.h"
#include "CalculoAvosFerias.h"
#include "CalculoPrevidencia.h"
#include "CalculoSalarioVariavel.h"
#include "CatalogoTeste.h"
#include "ColaboradorEvaluate.h"
#include "EsquemaLido.h"
#include "FormulaBanco.h"
#include "PgTeste.h"
#include "Semantico.h"
#include "funcoes.h"

#include <gtest/gtest.h>

namespace
{
// The demo company as loaded for 15/03/2024: its payroll reads real tables.
class FolhaDemoLidoDb : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }
    // GoogleTest calls these two once, before the first and after the last test of the suite, so
    // the catalogue is installed once for all of them and then put back.
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }
};

TEST_F(FolhaDemoLidoDb, socialSecurityMinimumWageAndUnionFloor)
{
    auto c = conectar();
    TPrevidencia prev(2024, 3, *c);
    EXPECT_EQ(prev.teto, Currency::fromDecimalText("7786.02"));
    Currency aliquota;
    // 1412.00 × 7.5 + 1254.68 × 9 + 1333.32 × 12, each cut to the cent: 105.90 + 112.92 + 159.99
    EXPECT_EQ(prev.calcular(4000, 0, 0, 0, 0, "101", aliquota), Currency::fromDecimalText("378.81"));
    // The table in force in April 2023 is identified by its first bracket, whose limit is 1302.
    EXPECT_EQ(TPrevidencia(2023, 4, *c).tabela.front().faixa, Currency::fromDecimalText("1302"));

    // Takes the newest row not after March 2024: any month of an earlier year, or up to the third
    // month of 2024, with the latest sorted first.
    EXPECT_EQ(
        std::string(
            c->executar("select salarioMinimo from fp_salario_minimo where ano < 2024 or (ano = 2024 and mes <= 3)"
                        " order by ano desc, mes desc limit 1")
                .valor(0, 0)),
        "1412.00");
    // At least one person must belong to a union with the floor of 1850, the amount the evaluator
    // test adds.
    EXPECT_NE(std::string(c->executar("select count(*) from pessoas p join sindicatos s on s.id = p.idSindicato"
                                      " where s.pisoSalarial = 1850")
                              .valor(0, 0)),
              "0");
}
} // namespace

namespace
{
TEST_F(FolhaDemoLidoDb, employeeEvaluatorReadsTheDemoPayrollTables)
{
    auto c = conectar();
    TFormulaContextoBanco banco(*c);
    // The evaluator takes the person from this open query, so the row must stay current while
    // formulas run. The workload is a left join and may be missing, while the union is required
    // because the formula uses its floor.
    TADOQuery pessoa(c.get());
    // The caller's row carries the working hours of the person's workload.
    pessoa.setSQL("select p.*, h.ch_mensal, h.ch_semanal, h.ch_dsr from pessoas p"
                  " left join cargahoraria h on h.id = p.idCargaHoraria join sindicatos s on s.id = p.idSindicato "
                  "where p.idGrupoPagamento is not null and p.tipoSalario = '0' order by p.id limit 1");
    pessoa.Open();
    ASSERT_FALSE(pessoa.IsEmpty());
    // Two assignments separated by carriage returns: the first gives the formula's result, the
    // second fills a variable that is read afterwards by name.
    auto eval = compilarFormula<TColaboradorEvaluate>("resultado := salariomes + pisosalarial + salariominimo\r"
                                                      "grupo := grupopagamento.nome\r",
                                                      tfDecimal, &banco);
    eval->setColaborador(pessoa);
    // Person, reload flag and competence are set before evaluate(), since the salary, floor and
    // minimum wage in the formula depend on them.
    eval->setRecarregarVariaveis(true);
    eval->setCompetencia(3, 2024);
    // The person chosen has tipoSalario '0', for which salariomes equals remuneracao; the union
    // floor and the minimum wage are added to it.
    EXPECT_EQ(eval->evaluate().asCurrency(),
              pessoa.FieldByName("remuneracao").AsCurrency() + Currency(1850) + Currency(1412));
    EXPECT_EQ(eval->getVariable("grupo")->value.asString(), "Mensalistas");
    // The demo's group pays thirty-day months.
    ASSERT_EQ(std::string(c->executar("select salarioProporcionalDiasMes from fp_grupos_pagamento where id = " +
                                      std::to_string(pessoa.FieldByName("idGrupoPagamento").AsInteger()))
                              .valor(0, 0)),
              "0");
    // Read by name although the formula does not mention it. The check above guards the divisor:
    // if the group paid by the days of the month, March would divide by 31 instead of 30.
    EXPECT_EQ(eval->getVariable("salariodia")->value.asCurrency(),
              RoundValue(pessoa.FieldByName("remuneracao").AsCurrency() / Currency(30), 2));
}
} // namespace

namespace
{
TEST_F(FolhaDemoLidoDb, vacationEntitlementsOfTheDemoPeople)
{
    auto c = conectar();
    TAvosFerias avos(*c, false, 3, 2024);
    // Everybody employed has a current period from the vacation history; a sick leave of 40 days loses nothing.
    const TPgResult pessoas = c->executar("select id, dataAdmissao from pessoas where tipoPessoa = 'F'"
                                          " and id not in (select idPessoa from rescisoes) order by id");
    // Without this check an empty result would skip the loop and pass. In SQL, a null idPessoa in
    // rescisoes would make "not in" return no rows at all.
    ASSERT_GT(pessoas.linhas(), 0);
    for (int i = 0; i < pessoas.linhas(); ++i)
    {
        const int id = static_cast<int>(StrToInt(pessoas.valor(i, 0)));
        // One object serves everybody: the getters below answer for the person last processed, so
        // read them before the next call.
        avos.processar(id, false);
        EXPECT_FALSE(avos.getPerdeuPeriodoAquisitivo()) << id;
        ASSERT_GE(avos.getQuantidadePeriodos(), 1) << id;
        EXPECT_GE(avos.getPeriodoAquisitivo(0).avos, 1) << id;
    }
    EXPECT_NE(
        std::string(c->executar("select count(*) from pessoas_movimentacoes where codMovimentacao = 'AD'").valor(0, 0)),
        "0");

    // A record with a balance of days is still the current period.
    const TPgResult saldo =
        c->executar("select idPessoa, to_char(dataInicioAquisicao, 'YYYY-MM-DD') from ferias where saldo > 0 limit 1");
    ASSERT_EQ(saldo.linhas(), 1);
    const std::string inicio = saldo.valor(0, 1);
    // The text is YYYY-MM-DD, so year, month and day start at positions 0, 5 and 8.
    const TDateTime dataInicio =
        EncodeDate(std::stoi(inicio.substr(0, 4)), std::stoi(inicio.substr(5, 2)), std::stoi(inicio.substr(8, 2)));
    avos.processar(static_cast<int>(StrToInt(saldo.valor(0, 0))), false);
    EXPECT_EQ(avos.getInicio(), dataInicio);
    // The query has a limit without an order, so the database may choose any record with a
    // balance; the expected 10 days must hold for whichever it returns.
    EXPECT_EQ(avos.getSaldo(dataInicio), Currency(10));
}
} // namespace

namespace
{
TEST_F(FolhaDemoLidoDb, variablePayAveragesOfTheDemoPeople)
{
    auto c = conectar();
    // The lowest id among the people with a calculated HE50, so that there is something to
    // average. The admission date comes along because the calculation needs it.
    const TPgResult pessoa = c->executar("select p.id, to_char(p.dataAdmissao, 'YYYY-MM-DD') from pessoas p"
                                         " where exists (select 1 from fp_calculado c where c.idPessoa = p.id"
                                         " and c.evento = 'HE50') order by p.id limit 1");
    ASSERT_EQ(pessoa.linhas(), 1);
    const std::string adm = pessoa.valor(0, 1);
    TFormulaContextoBanco banco(*c);
    TCalculoSalarioVariavel calculo(*c, &banco);
    calculo.setCompetencia(3, 2024);
    // Admission comes first, then the start and end of the acquisition period, here the year up to
    // 14 March 2024.
    const TMedia media = calculo.mediaFerias(
        static_cast<int>(StrToInt(pessoa.valor(0, 0))),
        EncodeDate(std::stoi(adm.substr(0, 4)), std::stoi(adm.substr(5, 2)), std::stoi(adm.substr(8, 2))),
        EncodeDate(2023, 3, 15), EncodeDate(2024, 3, 14));
    ASSERT_FALSE(media.eventos.empty());
    EXPECT_EQ(media.eventos[0].evento, "HE50");
    // Compared with zero and not with an amount, because the value depends on the demo data.
    EXPECT_GT(media.eventos[0].mediaReal, Currency());
    EXPECT_EQ(media.valor, media.eventos[0].mediaReal + media.eventos[1].mediaReal);
}
} // namespace
