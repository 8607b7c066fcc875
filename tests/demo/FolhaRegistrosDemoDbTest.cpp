// The demo company's payroll as an HR analyst signs it: income tax by the rules of the month it is paid, the month's
// payments taxed together, the profit share by its own table, the income-tax base that the payslip prints, and the
// records (leaves, benefits, raises, kinds of people) reaching the payslips. Every expected figure is worked out by
// hand from the tables the demo cites.
#include "support/FolhaDemoLido.h"
#include "uDemoFolha.h"

namespace
{

using FolhaRegistrosDemoLidoDb = FolhaDemoLido;
using TCasoResultado = TCasoFolhaDemo;

// Income tax is withheld by the table of the month the pay is paid in; social security by the competence's.
TEST_F(FolhaRegistrosDemoLidoDb, impostoDeRendaPelaTabelaDoMesDoPagamento)
{
    const TCasoResultado casos[] = {
        // April 2023, paid on 05/05/2023: May 2023's table and its simplified discount, (2890 - 528) × 7.5 % - 158.40;
        // by the competence's table of 2015 it would be (2890 - 250.12 - 189.59) × 7.5 % - 142.80 = 40.97.
        {"abril pago em maio de 2023", "Leonardo Carvalho Teixeira", 2023, 4, "fol", "0910", "valor", "18.75"},
        // Its social security by the brackets of 2023: 97.65 + 114.23 + 38.24.
        {"abril: INSS da competência", "Leonardo Carvalho Teixeira", 2023, 4, "fol", "0900", "valor", "250.12"},
        // January 2024, paid on 05/02/2024: 2024's brackets (the ceiling's 908.85) and February 2024's table,
        // (15670 - 908.85) × 27.5 % - 896.00; by May 2023's table it would be 3174.36.
        {"janeiro pago em fevereiro de 2024", "Diego Nogueira Carvalho", 2024, 1, "fol", "0910", "valor", "3163.32"},
        // December 2023's, paid on 05/01/2024, still by May 2023's table: 14793.05 × 27.5 % - 884.96.
        {"dezembro pago em janeiro de 2024", "Diego Nogueira Carvalho", 2023, 12, "fol", "0910", "valor", "3183.13"},
    };
    conferir(casos);
    // The vacation from 01/02/2024 paid on 30/01/2024: May 2023's table, 4942.23 less the simplified 528.00 (more
    // than the 510.72 of social security), × 22.5 % - 651.73; February 2024's would give 322.15.
    EXPECT_EQ(um("select e.valor from ferias_eventos e join ferias f on f.id = e.idFerias join pessoas p on p.id = "
                 "f.idPessoa where p.nome = 'Ana Carvalho Correia' and f.dataInicioGozo = '2024-02-01' and e.evento "
                 "= 'IRFF'"),
              "341.47");
}

// The complementary payroll paid in the month of the monthly one withholds the tax on the month's total less what the
// monthly one withheld, with the month's deductions taken once.
TEST_F(FolhaRegistrosDemoLidoDb, pagamentosDoMesTributadosJuntos)
{
    const TCasoResultado casos[] = {
        // Already in the top band at the ceiling: 27.5 % of the difference, 783.50 × 27.5 %.
        {"faixa de 27,5 %", "Diego Nogueira Carvalho", 2024, 2, "cfo", "0910", "valor", "215.46"},
        // The month's taxable income, 15147.67 + 783.50, its contribution (at the ceiling) deducted once.
        {"base do mês", "Diego Nogueira Carvalho", 2024, 2, "cfo", "IRBN", "valor", "15931.17"},
        {"INSS do mês deduzido uma vez", "Diego Nogueira Carvalho", 2024, 2, "cfo", "DLNO", "valor", "908.85"},
        // The simplified discount once on the month's 3219.00 + 166.50: (3385.50 - 564.80) × 7.5 % - 169.44 = 42.11,
        // less the 29.63 the monthly payroll withheld on (3219.00 - 564.80) × 7.5 % - 169.44.
        {"desconto simplificado uma vez", "Renata Teixeira Freitas", 2024, 2, "cfo", "0910", "valor", "12.48"},
        {"retido na folha mensal", "Renata Teixeira Freitas", 2024, 2, "fol", "0910", "valor", "29.63"},
        {"base líquida do mês", "Renata Teixeira Freitas", 2024, 2, "cfo", "IRLN", "valor", "2820.70"},
    };
    conferir(casos);
    // Nobody's complementary payslip deducts the simplified discount from its difference alone.
    EXPECT_EQ(um("select count(*) from fp_calculado c join fp_calculado d on d.idProcesso = c.idProcesso and "
                 "d.idPessoa = c.idPessoa and d.evento = '0002' join fp_processos pr on pr.id = c.idProcesso where "
                 "pr.processo = 'cfo' and c.evento = 'IRBN' and c.valor <= d.valor"),
              "0");
}

// The profit share is taxed by its own table, apart from the month's pay; the services of the self-employed
// registration bear 11 % of social security, and its closed month's payslip can be printed.
TEST_F(FolhaRegistrosDemoLidoDb, participacaoNosLucrosEAutonomo)
{
    const struct
    {
        const char* caso;
        const char *valor, *ano, *mes, *esperado;
    } tabela[] = {
        {"isenta em 2025", "1850", "2025", "12", "0"},
        // 8000 × 7.5 % - 573.06; by 2023's table 8000 × 7.5 % - 500.82.
        {"tabela de 2025", "8000", "2025", "3", "26.94"},
        {"tabela de 2015", "8000", "2023", "3", "99.18"},
        // 2026: exempt up to 8214.40; 10000 × 15 % - 1360.25 and 20000 × 27.5 % - 3166.80.
        {"isenta até 8.214,40 em 2026", "8214.40", "2026", "1", "0"},
        {"faixa de 15 % em 2026", "10000", "2026", "3", "139.75"},
        {"faixa de 27,5 % em 2026", "20000", "2026", "1", "2333.20"},
    };
    for (const auto& c : tabela)
        EXPECT_EQ(um("select " + irrfPlrDemo(c.valor, c.ano, c.mes)), c.esperado) << c.caso;

    // Leonardo's 1850.00 paid with February 2023's payroll is exempt, and no part of the month's base: 2850.00 -
    // 189.59 - 245.32 by the 2015 table, 2415.09 × 7.5 % - 142.80; the employment fund on his pay, not on the share.
    const char* const leonardo = "Leonardo Carvalho Teixeira";
    const TCasoResultado plr[] = {
        {"participação paga", leonardo, 2023, 2, "fol", "PLR", "valor", "1850.00"},
        {"isenta", leonardo, 2023, 2, "fol", "IRPL", "valor", "-"},
        {"imposto do salário", leonardo, 2023, 2, "fol", "0910", "valor", "38.33"},
        {"FGTS sobre o salário", leonardo, 2023, 2, "fol", "FGNO", "referencia", "2850.00"},
    };
    conferir(plr);

    // His self-employed registration: 11 % of 2500.00, and (2500 - 275) × 7.5 % - 142.80 of income tax.
    const std::string autonomo =
        "from fp_calculado c join pessoas p on p.id = c.idPessoa and p.tipoPessoa = 'A' and p.nome = 'Leonardo "
        "Carvalho Teixeira' join fp_processos pr on pr.id = c.idProcesso join competencias k on k.id = "
        "pr.idCompetencia where k.ano = 2023 and k.mes = 2 and pr.processo = 'fol'";
    EXPECT_EQ(um("select string_agg(c.evento || ' ' || c.valor, ', ' order by c.evento) " + autonomo +
                 " and c.evento in ('0060', '0900', '0910', 'TLIQ')"),
              "0060 2500.00, 0900 275.00, 0910 24.08, TLIQ 2200.92");
    // Every receipt of a closed month finds its person among the month's history twins, which its payslip reads.
    EXPECT_EQ(um("select count(*) from (select distinct c.idPessoa, k.ano, k.mes, pr.processo from fp_calculado c "
                 "join fp_processos pr on pr.id = c.idProcesso and pr.fechado = '1' join competencias k on k.id = "
                 "pr.idCompetencia where c.evento = 'TLIQ') t where not exists (select 1 from hist_pessoas h where "
                 "h.id = t.idPessoa and h.hist_ano = t.ano and h.hist_mes = t.mes and h.hist_processo = t.processo)"),
              "0");
}

// The parameters ask the payslip for the net income-tax base: the taxable income "IRBN" less the dependants "DSNO"
// and the other deduction "DLNO"; before May 2023 the net base "IRLN" itself. Each receipt's events give the base its
// tax was worked on.
TEST_F(FolhaRegistrosDemoLidoDb, baseDoImpostoComoOContraChequeImprime)
{
    EXPECT_EQ(um("select base_ir_deduzida from fp_parametros_gerais"), "1");
    const TCasoResultado casos[] = {
        // 7308.86 - 189.59 - 842.05: the legal deductions, the dependant once.
        {"com dependente: rendimento", "Larissa Machado Fernandes", 2024, 2, "fol", "IRBN", "valor", "7308.86"},
        {"com dependente: dependente", "Larissa Machado Fernandes", 2024, 2, "fol", "DSNO", "valor", "189.59"},
        {"com dependente: INSS", "Larissa Machado Fernandes", 2024, 2, "fol", "DLNO", "valor", "842.05"},
        {"com dependente: base líquida", "Larissa Machado Fernandes", 2024, 2, "fol", "IRLN", "valor", "6277.22"},
        // The simplified discount, larger than his 219.13 and 189.59, leaves the dependant out: 2669.33 - 564.80.
        {"simplificado: sem dependente", "Leonardo Carvalho Teixeira", 2024, 2, "fol", "DSNO", "valor", "-"},
        {"simplificado: desconto", "Leonardo Carvalho Teixeira", 2024, 2, "fol", "DLNO", "valor", "564.80"},
        {"simplificado: base líquida", "Leonardo Carvalho Teixeira", 2024, 2, "fol", "IRLN", "valor", "2104.53"},
    };
    conferir(casos);
    // On every receipt the printed net base is the payroll's.
    EXPECT_EQ(um("select count(*) from (select c.idPessoa, c.idProcesso, sum(case c.evento when 'IRBN' then c.valor "
                 "when 'DSNO' then -c.valor when 'DLNO' then -c.valor else 0 end) impressa, sum(case c.evento when "
                 "'IRLN' then c.valor else 0 end) base from fp_calculado c where c.evento in ('IRBN', 'DSNO', "
                 "'DLNO', 'IRLN') group by c.idPessoa, c.idProcesso) t where greatest(t.impressa, 0) <> t.base"),
              "0");
}

// Leaves, benefits, raises and the kinds of people reach the payslips, whose lines add up to their totals.
TEST_F(FolhaRegistrosDemoLidoDb, registrosChegamAosContraCheques)
{
    const TCasoResultado casos[] = {
        // Sick from 06/12/2023 to 14/01/2024: the company pays up to 20/12, the social security from the 16th day;
        // December pays 30 - 11 days, 2710 × 19 / 30, January 30 - 14, 2710 × 16 / 30.
        {"afastamento: dias de dezembro", "Leonardo Carvalho Teixeira", 2023, 12, "fol", "0001", "referencia", "19.00"},
        {"afastamento: salário de dezembro", "Leonardo Carvalho Teixeira", 2023, 12, "fol", "0001", "valor", "1716.33"},
        {"afastamento: salário de janeiro", "Leonardo Carvalho Teixeira", 2024, 1, "fol", "0001", "valor", "1445.33"},
        // The benefits' shares shown under "Benefícios".
        {"vale-transporte", "Leonardo Carvalho Teixeira", 2024, 2, "fol", "0950", "valor", "132.00"},
        {"vale-alimentação", "Leonardo Carvalho Teixeira", 2024, 2, "fol", "0951", "valor", "60.00"},
        // The vacation from 03/01 to 01/02/2023, before the payroll's first month, reaches February's payslip: its
        // last day, 3190 - round(3190 × 29 / 30), and 29 days of salary.
        {"férias de antes da primeira folha: dia", "Thiago Costa Nascimento", 2023, 2, "fol", "FERI", "referencia",
         "1.00"},
        {"férias de antes da primeira folha: valor", "Thiago Costa Nascimento", 2023, 2, "fol", "FERI", "valor",
         "106.33"},
        {"férias de antes da primeira folha: salário", "Thiago Costa Nascimento", 2023, 2, "fol", "0001", "referencia",
         "29.00"},
    };
    conferir(casos);
    // Every vacation whose rest reaches a calculated payroll month has its receipt.
    EXPECT_EQ(um("select count(*) from ferias f where f.idProcesso is null and exists (select 1 from fp_processos pr "
                 "where pr.processo = 'fol' and pr.calculado = '1' and f.dataFimGozo >= pr.dataInicio and "
                 "f.dataInicioGozo <= pr.dataFim)"),
              "0");
    // Every employee's share of the benefits of a month is deducted on that month's payslip.
    EXPECT_EQ(um("select count(*) from ben_movimentacao_mensal m where m.valorColaborador > 0 and coalesce((select "
                 "sum(c.valor) from fp_calculado c where c.idProcesso = m.idProcesso and c.idPessoa = m.idPessoa and "
                 "c.evento = case m.codBeneficio when 'VT1' then '0950' else '0951' end), 0) <> m.valorColaborador"),
              "0");
    // Nobody is paid a full month's salary over days the social security pays.
    EXPECT_EQ(um("select count(*) from fp_calculado c join fp_processos pr on pr.id = c.idProcesso join "
                 "pessoas_movimentacoes m on m.idPessoa = c.idPessoa join tabela_movimentacoes t on t.codigo = "
                 "m.codMovimentacao and t.caracteristica = 'A' where c.evento = '0001' and c.referencia = 30 and "
                 "m.dataInicial::date + coalesce(t.diasRemuneracao, 15) <= least(pr.dataFim, m.dataFinal)::date and "
                 "coalesce(m.dataFinal, pr.dataFim)::date >= pr.dataInicio::date"),
              "0");
    // Each kind of person is paid what the law gives that kind: the statutory servant no employment fund, the
    // pensioner a pension, the retiree a retirement.
    EXPECT_EQ(um("select string_agg(distinct p.tipoPessoa || ' ' || c.evento, ', ') from fp_calculado c join pessoas "
                 "p on p.id = c.idPessoa where p.tipoPessoa in ('S', 'P', 'T') and c.evento in ('0001', '0080', "
                 "'0085', 'FGNO')"),
              "P 0080, S 0001, T 0085");
    // Every raise is dated before the payroll's first month, whose payslips all pay the new salary.
    EXPECT_EQ(um("select count(*) from func_alteracaosalario a join pessoas p on p.id = a.idPessoa where "
                 "a.dataAlteracao > (select min(pr.dataInicio) from fp_processos pr) or a.salarioNovo <> "
                 "p.remuneracao"),
              "0");
    // The printed lines of every receipt add up to its totals.
    EXPECT_EQ(um("select count(*) from (select c.idPessoa, c.idProcesso, sum(case when e.tipo = 'V' and "
                 "e.imprimeReciboPag = '1' then c.valor else 0 end) v, sum(case when e.tipo = 'D' and "
                 "e.imprimeReciboPag = '1' then c.valor else 0 end) d, sum(case when c.evento = 'PROV' then c.valor "
                 "else 0 end) prov, sum(case when c.evento = 'DESC' then c.valor else 0 end) des from fp_calculado c "
                 "join fp_eventos e on e.codigo = c.evento group by c.idPessoa, c.idProcesso) t where t.v <> t.prov "
                 "or t.d <> t.des"),
              "0");
}

} // namespace
