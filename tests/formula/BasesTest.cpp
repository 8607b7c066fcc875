/*
 * Checks how the base types store amounts by part, worker kind and side, how they add up, clear
 * and derive deductions, and which incidence flags a TEvento reads from its irrf code. The tests
 * run on plain values in memory, each building its own objects, so their order does not matter.
 * Small bases come first, then TBases, which nests them. The worker kind has to be set before
 * amounts are added, because it selects the part that receives or returns them.
 */
#include "uBases.h"
#include "uVerbaEvento.h"

#include <gtest/gtest.h>

namespace
{
// Builds amounts from text so that cents such as 1234.56 never pass through a binary double.
Currency c(const char* texto)
{
    return Currency::fromDecimalText(texto);
}

TEST(Bases, aSetAddsToItsFirstPartAndReadsAllItsParts)
{
    TBasePrev b;
    b.addValor(100, {tpFerias, tpDecimo});
    // Normal is written last here yet receives the 7: the set has its own order (normal, ferias,
    // decimo), whatever the order of the call.
    b.addValor(7, {tpDecimo, tpNormal});
    // An empty set has no first part, so the 5 is dropped.
    b.addValor(5, {});
    EXPECT_EQ(b.normal, 7);
    EXPECT_EQ(b.ferias, 100);
    EXPECT_EQ(b.decimo, 0);
    b.addValor(3, {tpDecimo});
    EXPECT_EQ(b.getValor({tpFerias, tpDecimo}), 103);
    EXPECT_EQ(b.getValor({tpNormal, tpFerias, tpDecimo}), 110);
    EXPECT_EQ(b.getValor({}), 0);
}

TEST(Bases, socialSecurityByWorkerKindAndSide)
{
    TBasePrevContribEmpresa f;
    f.tipoColaborador = tcEmpregado;
    // Naming both sides stores the full 1000 on each instead of splitting it, so reading both
    // sides later gives 1000 + 1200 = 2200.
    f.addValor(1000, {tpNormal}, {tbEmpresa, tbFuncionario});
    f.addValor(200, {tpFerias}, {tbFuncionario});
    EXPECT_EQ(f.empregado.empresa.normal, 1000);
    EXPECT_EQ(f.empregado.funcionario.getValor({tpNormal, tpFerias}), 1200);
    EXPECT_EQ(f.getValor({tpNormal, tpFerias}, tbFuncionario), 1200);
    EXPECT_EQ(f.getValor({tpNormal, tpFerias}, TTipoBaseAdd{tbEmpresa, tbFuncionario}), 2200);
    f.individual.funcionario.normal = 50;
    EXPECT_EQ(f.getValor({tpNormal}, tbFuncionario), 1000); // the other kind's parts are ignored
    f.tipoColaborador = tcIndividual;
    EXPECT_EQ(f.getValor({tpNormal}, tbFuncionario), 50);

    TBasePrevSimples s;
    s.tipoColaborador = tcIndividual;
    s.addValor(30, {tpDecimo});
    s.empregado.decimo = 12;
    EXPECT_EQ(s.getValor({tpDecimo}, false), 30);
    // With true the other kind's part joins the current one: 30 + 12 = 42. With false only the
    // current kind's 30 counts.
    EXPECT_EQ(s.getValor({tpDecimo}, true), 42);
    EXPECT_EQ(s.getValor({tpDecimo}, tcEmpregado), 12);
}

TEST(Bases, transportWorkersDeduction)
{
    struct TCaso
    {
        const char* categoria;
        const char* cbo;
        const char* esperado;
    } casos[] = {
        {"15", "7825", "1111.11"},    // cargo: 1234.56 − trunc(12345.6) / 100
        {"25", " 782505", "1111.11"}, // the occupation is trimmed and cut to four characters
        {"16", "7823", "987.65"},     // passengers at 20: 1234.56 − 246.91
        {"15", "1234", "0"},          // a cooperated driver of another occupation
        {"1", "7825", "0"},           // whole codes: "1" is no cooperated driver
        {"", "7825", "0"},
    };
    for (const TCaso& k : casos)
    {
        SCOPED_TRACE(std::string(k.categoria) + "/" + k.cbo);
        TBaseIRRF ir;
        ir.normal = c("1234.56");
        ir.fCategoria = k.categoria;
        ir.fCbo = k.cbo;
        // Both percentages are set in every case, so the occupation alone decides which applies.
        // The cut to cents matters: 10% of 1234.56 is 123.456, and rounding it to 123.46 would
        // give 1111.10 instead of 1111.11.
        ir.redutorTranspCargas = 10;
        ir.redutorTranspPessoas = 20;
        EXPECT_EQ(ir.getDeducaoTransportador(), c(k.esperado)) << ir.getDeducaoTransportador().toDecimalText();
    }
}

TEST(Bases, incomeTaxDeductionsAndAccumulatedFlag)
{
    TBaseIRRF ir;
    ir.normal = 5000;
    // The values go in the order normal, ferias, decimo, PLR. Each deduction total adds one column
    // over the five groups, as in 100 + 200 + 300 + 40 + 5 = 645.
    ir.pensao = {100, 10, 1, 7};
    ir.previdencia = {200, 20, 2, 0};
    ir.prevPrivada = {300, 30, 3};
    ir.fapi = {40, 4, 0};
    ir.funpresp = {5, 0, 0};
    EXPECT_EQ(ir.getDeducoesNormal(), 645);
    EXPECT_EQ(ir.getDeducoesFerias(), 64);
    EXPECT_EQ(ir.getDeducoesDecimo(), 6);
    EXPECT_EQ(ir.getDeducoesPLR(), 7);

    TBaseIRRF outra = ir;
    outra.redutorTranspCargas = 10;
    outra.fCategoria = "15";
    outra.acumulado = true;
    ir.somar(outra);
    EXPECT_EQ(ir.normal, 10000);
    EXPECT_EQ(ir.pensao.PLR, 14);
    // Only amounts are summed; the reduction percentage and the accumulated flag stay those of the
    // receiver.
    EXPECT_EQ(ir.redutorTranspCargas, 0);
    EXPECT_FALSE(ir.acumulado);
    // Must precede zerar, which empties the category this answer depends on.
    EXPECT_TRUE(outra.isMotoristaCooperado());
    outra.zerar();
    EXPECT_EQ(outra.normal, 0);
    EXPECT_EQ(outra.fCategoria, "");
    EXPECT_TRUE(outra.acumulado);
}

TEST(Bases, clearAndSumOfTheWhole)
{
    TBases a;
    a.setTipoColaborador(tcEmpregado);
    a.previdencia.fontePagadora.addValor(1000, {tpNormal}, {tbFuncionario});
    a.previdencia.simulacao.normal = 9;
    a.acumulado.r253Pag = 4;
    a.acumulado.fgts.rescisorio = 2;
    a.deducaoSimplificada.normal = 564;
    a.valeTransporte = 3;
    a.competencia = "202403";

    TBases total;
    total.somar(a);
    total.somar(a);
    EXPECT_EQ(total.previdencia.fontePagadora.empregado.funcionario.normal, 2000);
    // The sum skips simulacao and deducaoSimplificada, but zerar below does clear them in the
    // object itself.
    EXPECT_EQ(total.previdencia.simulacao.normal, 0);
    EXPECT_EQ(total.acumulado.r253Pag, 8);
    EXPECT_EQ(total.acumulado.fgts.rescisorio, 4);
    EXPECT_EQ(total.deducaoSimplificada.normal, 0);
    EXPECT_EQ(total.valeTransporte, 6);
    EXPECT_EQ(total.competencia, "");

    a.irrf.acumulado = false;
    a.zerar();
    EXPECT_EQ(a.previdencia.fontePagadora.empregado.funcionario.normal, 0);
    EXPECT_EQ(a.previdencia.simulacao.normal, 0);
    EXPECT_EQ(a.deducaoSimplificada.normal, 0);
    EXPECT_EQ(a.acumulado.r253Pag, 0);
    EXPECT_EQ(a.competencia, "202403");
    // Clearing keeps the two flags apart: true under acumulado, which this test never assigns, and
    // false on the current base.
    EXPECT_TRUE(a.acumulado.irrf.acumulado);
    EXPECT_FALSE(a.irrf.acumulado);
    EXPECT_EQ(a.previdencia.fontePagadora.tipoColaborador, tcEmpregado);
    EXPECT_EQ(a.acumulado.prevPag.tipoColaborador, tcEmpregado);
}

// Each code sets at most one flag, and incideIRRF must equal the OR of the five. "1" matches
// nothing, so a prefix of "11" is not enough.
TEST(VerbaEvento, incomeTaxIncidenceByWholeCode)
{
    struct TCaso
    {
        const char* irrf;
        bool mensal, decimo, ferias, plr, rra;
    } casos[] = {
        {"11", true, false, false, false, false},  {"63", true, false, false, false, false},
        {"47", false, true, false, false, false},  {"53", false, false, true, false, false},
        {"34", false, false, false, true, false},  {"44", false, false, false, false, true},
        {"00", false, false, false, false, false}, {"1", false, false, false, false, false},
        {"", false, false, false, false, false},
    };
    for (const TCaso& k : casos)
    {
        SCOPED_TRACE(k.irrf);
        TEvento e;
        e.irrf = k.irrf;
        EXPECT_EQ(e.incideIRMensal(), k.mensal);
        EXPECT_EQ(e.incideIRDecimo(), k.decimo);
        EXPECT_EQ(e.incideIRFerias(), k.ferias);
        EXPECT_EQ(e.incideIRPLR(), k.plr);
        EXPECT_EQ(e.incideIRRRA(), k.rra);
        EXPECT_EQ(e.incideIRRF(), k.mensal || k.decimo || k.ferias || k.plr || k.rra);
    }
}
} // namespace
