#include "ADOQuery.h"
#include "CalculoPrevidencia.h"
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
    EXPECT_EQ(TPrevidencia(2023, 4, *c).tabela.front().faixa, Currency::fromDecimalText("1302"));

    EXPECT_EQ(
        std::string(
            c->executar("select salarioMinimo from fp_salario_minimo where ano < 2024 or (ano = 2024 and mes <= 3)"
                        " order by ano desc, mes desc limit 1")
                .valor(0, 0)),
        "1412.00");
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
    TADOQuery pessoa(c.get());
    // The caller's row carries the working hours of the person's workload.
    pessoa.setSQL("select p.*, h.ch_mensal, h.ch_semanal, h.ch_dsr from pessoas p"
                  " left join cargahoraria h on h.id = p.idCargaHoraria join sindicatos s on s.id = p.idSindicato "
                  "where p.idGrupoPagamento is not null and p.tipoSalario = '0' order by p.id limit 1");
    pessoa.Open();
    ASSERT_FALSE(pessoa.IsEmpty());
    auto eval = compilarFormula<TColaboradorEvaluate>("resultado := salariomes + pisosalarial + salariominimo\r"
                                                      "grupo := grupopagamento.nome\r",
                                                      tfDecimal, &banco);
    eval->setColaborador(pessoa);
    eval->setRecarregarVariaveis(true);
    eval->setCompetencia(3, 2024);
    EXPECT_EQ(eval->evaluate().asCurrency(),
              pessoa.FieldByName("remuneracao").AsCurrency() + Currency(1850) + Currency(1412));
    EXPECT_EQ(eval->getVariable("grupo")->value.asString(), "Mensalistas");
    // The demo's group pays thirty-day months.
    ASSERT_EQ(std::string(c->executar("select salarioProporcionalDiasMes from fp_grupos_pagamento where id = " +
                                      std::to_string(pessoa.FieldByName("idGrupoPagamento").AsInteger()))
                              .valor(0, 0)),
              "0");
    EXPECT_EQ(eval->getVariable("salariodia")->value.asCurrency(),
              RoundValue(pessoa.FieldByName("remuneracao").AsCurrency() / Currency(30), 2));
}
} // namespace
