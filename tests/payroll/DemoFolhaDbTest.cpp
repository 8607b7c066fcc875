#include "CalculoPrevidencia.h"
#include "EsquemaLido.h"
#include "PgTeste.h"

#include <gtest/gtest.h>

namespace
{
// The demo company as loaded for 15/03/2024: its payroll reads real tables.
class FolhaDemoLidoDb : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }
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
