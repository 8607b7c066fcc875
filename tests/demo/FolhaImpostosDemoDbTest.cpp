// The demo company's payroll as its HR department reads it: social security and income tax by the tables in force at
// each competence, the 13th salary's two instalments, a vacation split over two months, the night premium and the
// absences. Every expected figure is worked out by hand from the tables the demo cites beside them.
#include "LeituraDemoDb.h"
#include "uDemoFolha.h"

#include <gtest/gtest.h>

namespace
{

// The demo company as loaded for 15/03/2024: payroll from February 2023 to March 2024.
class FolhaImpostosDemoLidoDb : public LeituraDemoDb
{
};

// The tables themselves, at competences the demo's payroll reaches when it is loaded on other days.
TEST_F(FolhaImpostosDemoLidoDb, cadaCompetenciaTemAsSuasTabelas)
{
    const struct
    {
        const char* caso;
        int ano, mes;
        const char *bruto, *dependentes;
        bool mensal;
        const char *inss, *irrf;
    } casos[] = {
        // 97.65 + 114.23 + 51.44; (3000 - 263.32) × 7.5 % - 142.80, no simplified discount yet.
        {"tabela de 2015, março de 2023", 2023, 3, "3000", "0", true, "263.32", "62.45"},
        // 99.00 + 112.61 + 51.44; the simplified 528.00 beats 263.05: (3000 - 528) × 7.5 % - 158.40.
        {"maio de 2023, com o desconto simplificado", 2023, 6, "3000", "0", true, "263.05", "27.00"},
        // 105.90 + 112.92 + 159.99 + 0; 4000 - 378.81 - 189.59 = 3431.60 × 15 % - 381.44.
        {"fevereiro de 2024, deduções legais maiores", 2024, 3, "4000", "189.59", true, "378.81", "133.30"},
        // 105.90 + 112.92 + 21.99; simplified 564.80: (2850 - 564.80) × 7.5 % - 169.44.
        {"fevereiro de 2024, desconto simplificado", 2024, 3, "2850", "0", true, "240.81", "1.95"},
        // 113.85 + 114.82 + 167.63 + 253.28; (6000 - 649.58) × 27.5 % - 896.00, April still on 2024's table.
        {"abril de 2025, ainda a tabela de 2024", 2025, 4, "6000", "0", true, "649.58", "575.37"},
        // The same pay from May 2025: - 908.73.
        {"maio de 2025", 2025, 12, "6000", "0", true, "649.58", "562.64"},
        // 2026's ceiling contribution, R$ 988,07 as the ordinance states it; above R$ 7.350,00 no reduction.
        {"teto de 2026, sem redução", 2026, 12, "15670", "0", true, "988.07", "3128.80"},
        // 121.57 + 115.36 + 174.17 + 230.40; 564.86 less the reduction 978.62 - 0.133145 × 6000 = 179.75.
        {"redução parcial de 2026", 2026, 1, "6000", "0", true, "641.50", "385.11"},
        // The reduction's upper end: 978.62 - 978.62 leaves the table's 884.13.
        {"fim da redução parcial", 2026, 1, "7350", "0", true, "830.50", "884.13"},
        // Monthly income up to R$ 5.000,00 pays none (the table's 312.89 with the simplified discount).
        {"isento até 5 mil em 2026", 2026, 1, "5000", "0", true, "501.50", "0"},
        // The 13th salary, taxed on its own: the table with the legal deductions only, no reduction.
        {"13º de 2026", 2026, 12, "6000", "0", false, "641.50", "564.86"},
    };
    for (const auto& c : casos)
    {
        const std::string ano = std::to_string(c.ano), mes = std::to_string(c.mes);
        EXPECT_EQ(um("select " + inssProgressivoDemo(c.bruto, ano, mes)), c.inss) << c.caso;
        EXPECT_EQ(um("select " + irrfDemo(c.bruto, std::string(c.inss) + " + " + c.dependentes, ano, mes, c.mensal)),
                  c.irrf)
            << c.caso;
    }
}

// Payslips and receipts of a few people, as their HR department would check them by hand (2024's social security
// brackets cut to the cent each; income tax by the table of February 2024 or, for the 13th of December 2023, of May
// 2023).
TEST_F(FolhaImpostosDemoLidoDb, contraChequesERecibosConferidosAMao)
{
    const struct
    {
        const char* caso;
        const char* nome;
        int ano, mes;
        const char *processo, *evento, *coluna, *esperado;
    } casos[] = {
        // 2850 + 300 commission + 80 overtime = 3230: 105.90 + 112.92 + 67.59; (3230 - 564.80) × 7.5 % - 169.44.
        {"salário baixo: INSS", "Letícia Mendes Souza", 2024, 2, "fol", "0900", "valor", "286.41"},
        {"salário baixo: IRRF com o desconto simplificado", "Letícia Mendes Souza", 2024, 2, "fol", "0910", "valor",
         "30.45"},
        // 5580 less a day missed (186.00) = 5394: 105.90 + 112.92 + 160.00 + 195.15; (5394 - 573.97) × 27.5 % - 896.
        {"salário médio: a falta de um dia", "Mariana Dias Lima", 2024, 2, "fol", "PT04", "valor", "186.00"},
        {"salário médio: INSS", "Mariana Dias Lima", 2024, 2, "fol", "0900", "valor", "573.97"},
        {"salário médio: IRRF", "Mariana Dias Lima", 2024, 2, "fol", "0910", "valor", "429.51"},
        // 15670 less a day (522.33): the ceiling's 105.90 + 112.92 + 160.00 + 530.03; (15147.67 - 908.85) × 27.5 %
        // - 896.00.
        {"salário alto: INSS no teto", "Diego Nogueira Carvalho", 2024, 2, "fol", "0900", "valor", "908.85"},
        {"salário alto: IRRF", "Diego Nogueira Carvalho", 2024, 2, "fol", "0910", "valor", "3019.68"},
        // The night worker: 119.47 reduced night hours at 20 % of 6980 / 210 an hour, two days missed at 6980 / 30;
        // 6980 + 794.19 - 465.33 = 7308.86 pays 105.90 + 112.92 + 160.00 + 463.23 and, with a dependant,
        // (7308.86 - 842.05 - 189.59) × 27.5 % - 896.00.
        {"noturno: horas reduzidas", "Larissa Machado Fernandes", 2024, 2, "fol", "PT03", "referencia", "119.47"},
        {"noturno: adicional", "Larissa Machado Fernandes", 2024, 2, "fol", "PT03", "valor", "794.19"},
        {"noturno: faltas", "Larissa Machado Fernandes", 2024, 2, "fol", "PT04", "referencia", "2.00"},
        {"noturno: desconto das faltas", "Larissa Machado Fernandes", 2024, 2, "fol", "PT04", "valor", "465.33"},
        {"noturno: INSS", "Larissa Machado Fernandes", 2024, 2, "fol", "0900", "valor", "842.05"},
        {"noturno: IRRF", "Larissa Machado Fernandes", 2024, 2, "fol", "0910", "valor", "830.24"},
        // Vacation from 06/02 to 06/03/2024 (24 + 6 days of 2630 and its third): the receipt withheld 235.45 on
        // February's 2805.34 and 52.59 on March's 701.33. February: 526.00 of salary + 2805.34 - a day missed
        // (87.67) = 3243.67 pays 288.05 less the receipt's 235.45; March: 2104.00 + 701.33 pays 235.45 less 52.59.
        {"férias em dois meses: dias do primeiro", "Tatiane Fernandes Dias", 2024, 2, "fol", "FERI", "referencia",
         "24.00"},
        {"férias em dois meses: INSS do primeiro", "Tatiane Fernandes Dias", 2024, 2, "fol", "0900", "valor", "52.60"},
        {"férias em dois meses: dias do segundo", "Tatiane Fernandes Dias", 2024, 3, "fol", "FERI", "referencia",
         "6.00"},
        {"férias em dois meses: INSS do segundo", "Tatiane Fernandes Dias", 2024, 3, "fol", "0900", "valor", "182.86"},
        // The 13th's second instalment, apart from the month's, by 2023's brackets and May 2023's table without the
        // simplified discount: 99.00 + 112.61 + 154.27 + 511.07; (15670 - 876.95) × 27.5 % - 884.96.
        {"13º: INSS na segunda parcela", "Diego Nogueira Carvalho", 2023, 12, "f13", "0900", "valor", "876.95"},
        {"13º: IRRF na segunda parcela", "Diego Nogueira Carvalho", 2023, 12, "f13", "0910", "valor", "3183.13"},
        // 99.00 + 112.61 + 154.27 + 437.22; (6980 - 803.10 - 189.59) × 27.5 % - 884.96.
        {"13º com dependente: IRRF", "Larissa Machado Fernandes", 2023, 12, "f13", "0910", "valor", "761.55"},
        {"13º: nada retido na primeira parcela", "Diego Nogueira Carvalho", 2023, 11, "a13", "0910", "valor", "-"},
        // A pension and a retirement of public servants bear income tax, never the employee's contribution:
        // (4200 - 564.80) × 15 % - 381.44 and (5100 - 564.80) × 22.5 % - 662.77.
        {"pensionista: sem INSS", "Beatriz Fernandes Vieira", 2024, 2, "fol", "0900", "valor", "-"},
        {"pensionista: IRRF", "Beatriz Fernandes Vieira", 2024, 2, "fol", "0910", "valor", "163.84"},
        {"aposentada: sem INSS", "Aline Monteiro Pinto", 2024, 2, "fol", "0900", "valor", "-"},
        {"aposentada: IRRF", "Aline Monteiro Pinto", 2024, 2, "fol", "0910", "valor", "357.65"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(um(std::string("select c.") + c.coluna +
                     " from fp_calculado c join pessoas p on p.id = c.idPessoa join fp_processos pr on pr.id = "
                     "c.idProcesso join competencias k on k.id = pr.idCompetencia where p.nome = '" +
                     c.nome + "' and k.ano = " + std::to_string(c.ano) + " and k.mes = " + std::to_string(c.mes) +
                     " and pr.processo = '" + c.processo + "' and c.evento = '" + c.evento + "'"),
                  c.esperado)
            << c.caso;
    // Nobody's 13th advance withholds anything; no pension or retirement pays the employee's contribution.
    EXPECT_EQ(um("select count(*) from fp_calculado c join fp_processos pr on pr.id = c.idProcesso where pr.processo "
                 "= 'a13' and c.evento in ('0900', '0910')"),
              "0");
    EXPECT_EQ(um("select count(*) from fp_calculado c join pessoas p on p.id = c.idPessoa where p.tipoPessoa in ('T', "
                 "'P') and c.evento in ('0900', 'PSNO')"),
              "0");

    // The receipt split over March and April 2024 (20 + 10 days of 2710 and its third): each month's days, and the
    // social security on each month's share, 105.90 + 89.72 on 2408.89 and 90.33 on 1204.44; the income tax,
    // (3613.33 - 564.80) × 15 % - 381.44, withheld in the first.
    EXPECT_EQ(um("select string_agg(e.evento || ' ' || e.referenciaPrimeiroMes || '/' || e.valorPrimeiroMes || ' ' || "
                 "coalesce(e.referenciaSegundoMes, 0) || '/' || coalesce(e.valorSegundoMes, 0), ', ' order by "
                 "e.evento) from ferias_eventos e join ferias f on f.id = e.idFerias join pessoas p on p.id = "
                 "f.idPessoa where f.calculoPartido = '1' and p.nome = 'Leonardo Carvalho Teixeira' and e.evento in "
                 "('FERI', 'INSF', 'IRFF')"),
              "FERI 20.00/1806.67 10.00/903.33, INSF 8.12/195.62 7.50/90.33, IRFF 0.00/75.84 0.00/0.00");
    // Its first month's payslip: 903.33 of salary + 2408.89 pays 296.28, less the receipt's 195.62.
    EXPECT_EQ(um("select c.valor from fp_calculado c join pessoas p on p.id = c.idPessoa join fp_processos pr on pr.id "
                 "= c.idProcesso join competencias k on k.id = pr.idCompetencia where p.nome = 'Leonardo Carvalho "
                 "Teixeira' and k.ano = 2024 and k.mes = 3 and pr.processo = 'fol' and c.evento = '0900'"),
              "100.66");
    // A receipt over two months in one: 235.45 + 52.59; (3506.67 - 564.80) × 15 % - 381.44, the dependant's and the
    // contribution's 477.63 being less than the simplified discount.
    EXPECT_EQ(um("select string_agg(e.evento || ' ' || e.valor, ', ' order by e.evento) from ferias_eventos e join "
                 "ferias f on f.id = e.idFerias join pessoas p on p.id = f.idPessoa where p.nome = 'Tatiane Fernandes "
                 "Dias' and f.dataInicioGozo = '2024-02-06' and e.evento in ('INSF', 'IRFF')"),
              "INSF 288.04, IRFF 59.84");
}

} // namespace
