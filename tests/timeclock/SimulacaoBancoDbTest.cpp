#include "ADOConnection.h"
#include "CustomQuery.h"
#include "support/BancoHorasLidoDb.h"
#include "uFuncoesPonto.h"
#include "uSimulacoesPonto.h"

#include <gtest/gtest.h>

namespace
{
// Hours a justification would take from the bank, weighted by the coefficient of the credit they come from, with
// nothing written.
TEST_F(BancoHorasLidoDb, simulationWeighsTheCreditsTakenAndWritesNothing)
{
    cenario();
    // 2 h worked credited as 3 h.
    movimento(900002, "2024-03-04", "C", "3");
    c->Execute("update pt_bh_movimentacoes set qtdhorasreais = 2, coeficiente = 1.5 where id = 900002");
    const std::string antes = movimentos();

    TDateTime reais = horas(1);
    EXPECT_EQ(HHMM(getQtdHorasCoeficienteBH(*c, 1, dia(4), reais)), horas(1, 30));
    EXPECT_EQ(HHMM(reais), horas(1));
    EXPECT_EQ(movimentos(), antes);

    TDateTime nada = TDateTime(0);
    EXPECT_EQ(getQtdHorasCoeficienteBH(*c, 1, dia(4), nada), TDateTime(0));
    EXPECT_EQ(nada, TDateTime(0));
}
} // namespace
