#include "uDemoFolha.h"

#include "uDemoGravador.h"
#include "uTabelasHistoricas.h"

#include <string>

namespace
{

// The 13th salary's social security, income tax, dependants' deduction and tax bases are events of their own, as the
// payroll module keeps them apart from the month's: the income statement reads the 13th's box (its net and the tax
// withheld on it) from these and the year's boxes from the monthly ones, and the payslip prints the 13th's base from
// its own. The 13th's receipts are worked out with the month's events, above; they take the 13th's once closed.
constexpr struct
{
    const char *mensal, *decimo, *nome;
} EVENTOS_13[] = {
    {"0900", "0901", "INSS 13º salário"},
    {"0910", "0911", "IRRF 13º salário"},
    {"DSNO", "DS13", "Dedução dependentes IRRF 13º"},
    {"IRBN", "IRB3", "Base de cálculo do IRRF 13º"},
    {"DLNO", "DL13", "Outras deduções IRRF 13º"},
    {"IRLN", "IRL3", "Base líquida do IRRF 13º"},
};

void separarEventosDecimoTerceiro(TADOConnection& conexao)
{
    for (const auto& e : EVENTOS_13)
    {
        const char* codigos[] = {e.mensal, e.decimo, e.nome};
        conexao.executar("insert into fp_eventos (codigo, nome, tipo, basePrevSocial, baseIRRF, imprimeReciboPag) "
                         "select $2, $3, tipo, basePrevSocial, baseIRRF, imprimeReciboPag from fp_eventos where "
                         "codigo = $1 on conflict do nothing",
                         3, codigos);
        conexao.executar("update fp_calculado c set evento = $2 from fp_processos pr where pr.id = c.idProcesso and "
                         "pr.processo = 'f13' and c.evento = $1",
                         2, codigos);
    }
}

// The payroll events the payslips print, and the bases whose values the payslip's footer reads.
struct TEventoFolhaDemo
{
    const char* codigo;
    const char* nome;
    const char* tipo;
    const char* baseInss;
};
constexpr TEventoFolhaDemo EVENTOS_FOLHA[] = {
    {"0001", "Salário base", "V", "S"},
    {"0002", "Diferença salarial", "V", "S"},
    {"0050", "Pró-labore", "V", "S"},
    {"0060", "Serviços prestados", "V", "S"},
    {"0070", "Bolsa auxílio estágio", "V", "N"},
    {"0080", "Pensão", "V", "S"},
    {"0085", "Proventos de aposentadoria", "V", "S"},
    {"0130", "Adiantamento de 13º salário", "V", "N"},
    {"0131", "13º salário", "V", "S"},
    {"0132", "Desconto adiantamento 13º", "D", "N"},
    {"0900", "INSS", "D", "N"},
    {"0910", "IRRF", "D", "N"},
    {"0950", "Vale-transporte", "D", "N"},
    {"0951", "Vale-alimentação", "D", "N"},
    {"PSNO", "Salário contribuição INSS", "B", "N"},
    {"FGNO", "FGTS do mês", "B", "N"},
    {"IRBN", "Base de cálculo do IRRF", "B", "N"},
    {"DSNO", "Dedução dependentes IRRF", "B", "N"},
    {"DLNO", "Outras deduções IRRF", "B", "N"},
    {"IRLN", "Base líquida do IRRF", "B", "N"},
};

// The vacation days of each monthly payroll, as a source "v (idProcesso, idPessoa, idFerias, dias, total,
// primeiro)": the days of a paid vacation that fall in the process's month, the vacation's days, and whether the
// month is the one the rest began in.
constexpr const char* FERIAS_NO_MES =
    "(select pr.id idProcesso, f.idPessoa, f.id idFerias, least(f.dataFimGozo::date, pr.dataFim::date) - "
    "greatest(f.dataInicioGozo::date, pr.dataInicio::date) + 1 dias, f.numDiasGozo total, f.dataInicioGozo >= "
    "pr.dataInicio primeiro from ferias f join fp_processos pr on pr.processo = 'fol' and pr.calculado = '1' and "
    "f.dataInicioGozo <= pr.dataFim and f.dataFimGozo >= pr.dataInicio where f.idProcesso is not null) v";

// The sum of a kind of event per person and process, as a source "s (idPessoa, idProcesso, total)".
std::string somaDoTipo(const char* tipo)
{
    return std::string("(select c.idPessoa, c.idProcesso, sum(c.valor) total from fp_calculado c join fp_eventos e "
                       "on e.codigo = c.evento where e.tipo = '") +
           tipo + "' group by c.idPessoa, c.idProcesso)";
}

// The id of the social security table of a competence.
std::string tabelaInss(const std::string& ano, const std::string& mes)
{
    return "(select inss_t.id from tabela_inss inss_t where inss_t.ano < " + ano + " or (inss_t.ano = " + ano +
           " and inss_t.mes <= " + mes + ") order by inss_t.ano desc, inss_t.mes desc limit 1)";
}

// The id of the income-tax table of a competence.
std::string tabelaIrrf(const std::string& ano, const std::string& mes)
{
    return "(select irrf_t.id from tabela_irrf irrf_t where irrf_t.ano < " + ano + " or (irrf_t.ano = " + ano +
           " and irrf_t.mes <= " + mes + ") order by irrf_t.ano desc, irrf_t.mes desc limit 1)";
}

// The monthly income-tax tables: base up to the limit pays the rate less the deduction (the deductions follow from
// the limits, each band's continuing the one before it).
struct TTabelaIrrfDemo
{
    int ano, mes;
    const char* faixas[5][3]; // limit, rate, deduction
};
constexpr TTabelaIrrfDemo TABELAS_IRRF[] = {
    // Lei 13.149, de 21/07/2015 (Lei 11.482/2007, art. 1º, IX): from April 2015 to April 2023.
    {2015,
     4,
     {{"1903.98", "0", "0"},
      {"2826.65", "7.5", "142.80"},
      {"3751.05", "15", "354.80"},
      {"4664.68", "22.5", "636.13"},
      {"99999999.99", "27.5", "869.36"}}},
    // Lei 14.663, de 28/08/2023, art. 5º (from Medida Provisória 1.171/2023): from May 2023 to January 2024.
    {2023,
     5,
     {{"2112.00", "0", "0"},
      {"2826.65", "7.5", "158.40"},
      {"3751.05", "15", "370.40"},
      {"4664.68", "22.5", "651.73"},
      {"99999999.99", "27.5", "884.96"}}},
    // Lei 14.848, de 01/05/2024 (Lei 11.482/2007, art. 1º, XI; from Medida Provisória 1.206, de 06/02/2024): from
    // February 2024.
    {2024,
     2,
     {{"2259.20", "0", "0"},
      {"2826.65", "7.5", "169.44"},
      {"3751.05", "15", "381.44"},
      {"4664.68", "22.5", "662.77"},
      {"99999999.99", "27.5", "896.00"}}},
    // Lei 15.191, de 11/08/2025 (from Medida Provisória 1.294, de 11/04/2025): from May 2025.
    {2025,
     5,
     {{"2428.80", "0", "0"},
      {"2826.65", "7.5", "182.16"},
      {"3751.05", "15", "394.16"},
      {"4664.68", "22.5", "675.49"},
      {"99999999.99", "27.5", "908.73"}}},
};

// The exclusive yearly table of the profit share, withheld apart from any other income (Lei 10.101/2000, art. 3º,
// §§ 5º and 6º, and its annex, from Lei 12.832/2013), by the table in force when it is paid; the year's payments are
// taxed together, and the demo pays one a year. It has the monthly table's layout.
constexpr TTabelaIrrfDemo TABELAS_PLR[] = {
    // The annex's values updated with the monthly table of Lei 13.149/2015: from April 2015, exempt up to
    // R$ 6.677,55.
    {2015,
     4,
     {{"6677.55", "0", "0"},
      {"9922.28", "7.5", "500.82"},
      {"13167.00", "15", "1244.99"},
      {"16380.38", "22.5", "2232.51"},
      {"99999999.99", "27.5", "3051.53"}}},
    // From February 2024, with the monthly table of Lei 14.848/2024, and through 2025: exempt up to R$ 7.640,80,
    // the upper limits kept.
    {2024,
     2,
     {{"7640.80", "0", "0"},
      {"9922.28", "7.5", "573.06"},
      {"13167.00", "15", "1317.23"},
      {"16380.38", "22.5", "2304.76"},
      {"99999999.99", "27.5", "3123.78"}}},
    // 2026, as the Receita Federal's tables of the year give it: exempt up to R$ 8.214,40.
    {2026,
     1,
     {{"8214.40", "0", "0"},
      {"9922.28", "7.5", "616.08"},
      {"13167.00", "15", "1360.25"},
      {"16380.38", "22.5", "2347.78"},
      {"99999999.99", "27.5", "3166.80"}}},
};

} // namespace

std::string tetoInssDemo(const std::string& ano, const std::string& mes)
{
    return "(select max(inss_f.faixa) from tabela_inss_faixas inss_f where inss_f.idInss = " + tabelaInss(ano, mes) +
           ")";
}

std::string inssProgressivoDemo(const std::string& base, const std::string& ano, const std::string& mes)
{
    return "(select coalesce(sum(trunc(greatest(0, least(" + base +
           ", inss_f.faixa) - inss_f.anterior) * inss_f.aliquota / 100, 2)), 0) from (select faixa, aliquota, "
           "coalesce(lag(faixa) over (order by faixa), 0) anterior from tabela_inss_faixas where idInss = " +
           tabelaInss(ano, mes) + ") inss_f)";
}

void gravarTabelasIrrfDemo(TGravador& g)
{
    for (const TTabelaIrrfDemo& t : TABELAS_IRRF)
    {
        const int id = g.inserir(
            "tabela_irrf", {{"ano", t.ano}, {"mes", t.mes}, {"deducaoDependente", Currency::fromDecimalText("189.59")}},
            "id");
        for (const auto& [faixa, aliquota, deducao] : t.faixas)
            g.inserir("tabela_irrf_faixas", {{"idIrrf", id},
                                             {"faixa", Currency::fromDecimalText(faixa)},
                                             {"aliquota", Currency::fromDecimalText(aliquota)},
                                             {"deducao", Currency::fromDecimalText(deducao)}});
    }
}

std::string descontoSimplificadoDemo(const std::string& ano, const std::string& mes)
{
    // The simplified monthly discount, 25 % of the top of the zero-rate band since May 2023 (Lei 14.663/2023,
    // art. 6º): R$ 528,00, R$ 564,80 from February 2024, R$ 607,20 from May 2025.
    return "(select case when irrf_s.ano * 100 + irrf_s.mes >= 202305 then round(0.25 * (select max(s_f.faixa) "
           "from tabela_irrf_faixas s_f where s_f.idIrrf = irrf_s.id and s_f.aliquota = 0), 2) else 0 end from "
           "tabela_irrf irrf_s where irrf_s.id = " +
           tabelaIrrf(ano, mes) + ")";
}

std::string baseIrrfDemo(const std::string& rendimento, const std::string& deducoes, const std::string& ano,
                         const std::string& mes, bool mensal)
{
    // The 13th salary, taxed on its own, takes the legal deductions only.
    const std::string simplificado = mensal ? descontoSimplificadoDemo(ano, mes) : std::string("0");
    return "greatest(0, (" + rendimento + ") - greatest((" + deducoes + "), " + simplificado + "))";
}

std::string irrfPlrDemo(const std::string& valor, const std::string& ano, const std::string& mes)
{
    std::string faixas, vigencias;
    for (const TTabelaIrrfDemo& t : TABELAS_PLR)
    {
        const std::string inicio = std::to_string(t.ano * 100 + t.mes);
        vigencias += (vigencias.empty() ? "" : ", ") + ("(" + inicio + ")");
        for (const auto& [faixa, aliquota, deducao] : t.faixas)
            faixas += (faixas.empty() ? "" : ", ") + ("(" + inicio + ", " + faixa + ", " + aliquota + ", " + deducao +
                                                      ")");
    }
    const std::string v = "(" + valor + ")";
    return "(select greatest(0, coalesce((select round(" + v +
           " * plr_f.aliquota / 100 - plr_f.deducao, 2) from (values " + faixas +
           ") plr_f(inicio, faixa, aliquota, deducao) where plr_f.inicio = (select max(plr_v.inicio) from (values " +
           vigencias + ") plr_v(inicio) where plr_v.inicio <= (" + ano + ") * 100 + (" + mes + ")) and plr_f.faixa >= " +
           v + " order by plr_f.faixa limit 1), 0)))";
}

std::string irrfDemo(const std::string& rendimento, const std::string& deducoes, const std::string& ano,
                     const std::string& mes, bool mensal)
{
    // From January 2026 (Lei 15.270/2025) taxable monthly income up to R$ 5.000,00 pays none, and up to
    // R$ 7.350,00 the tax is reduced by R$ 978,62 less 0,133145 of the income.
    const std::string r = "(" + rendimento + ")";
    const std::string reducao = mensal ? "case when (" + ano + ") * 100 + (" + mes +
                                             ") >= 202601 then least(irrf_i.imposto, case when " + r +
                                             " <= 5000 then irrf_i.imposto when " + r +
                                             " <= 7350 then greatest(0, round(978.62 - "
                                             "0.133145 * " +
                                             r + ", 2)) else 0 end) else 0 end"
                                       : std::string("0");
    return "(select greatest(0, irrf_i.imposto - " + reducao +
           ") from (select coalesce((select round(irrf_b.base * irrf_f.aliquota / 100 - irrf_f.deducao, 2) from "
           "tabela_irrf_faixas irrf_f where irrf_f.idIrrf = " +
           tabelaIrrf(ano, mes) +
           " and irrf_f.faixa >= irrf_b.base order by irrf_f.faixa limit 1), 0) imposto from (select " +
           baseIrrfDemo(rendimento, deducoes, ano, mes, mensal) + " base) irrf_b) irrf_i)";
}

void gravarFolhaDemo(TADOConnection& conexao, int grupo)
{
    for (const TEventoFolhaDemo& e : EVENTOS_FOLHA)
        conexao.executar(std::string("insert into fp_eventos (codigo, nome, tipo, basePrevSocial, baseIRRF, "
                                     "imprimeReciboPag) values ('") +
                         e.codigo + "', '" + e.nome + "', '" + e.tipo + "', '" + e.baseInss + "', '" + e.baseInss +
                         "', '1') on conflict do nothing");
    // A complementary payroll of last month's closed one, with a salary difference for some employees.
    conexao.executar("insert into fp_processos (idCompetencia, idGrupoPagamento, processo, complemento, dataInicio, "
                     "dataFim, dataPagamento, fechado, calculado, dataCalculo, liberadoPortal) "
                     "select idCompetencia, idGrupoPagamento, 'cfo', 'Diferença salarial', dataInicio, dataFim, "
                     "dataPagamento + 10, '1', '1', dataCalculo, '1' from fp_processos where processo = 'fol' and "
                     "fechado = '1' and idGrupoPagamento = " +
                     std::to_string(grupo) + " order by dataInicio desc limit 1");

    // Earnings of each person of a payroll kind active in the process's month: the salary, pro-labore, services,
    // internship grant, pension or retirement by kind, the 13th salary in its processes, and the complementary
    // difference.
    const char* const ativo = "from pessoas p cross join fp_processos pr where pr.calculado = '1' and "
                              "p.tipoPessoa in ('F', 'S', 'T', 'P', 'A', 'D', 'E') and p.remuneracao > 0 and "
                              "(p.dataAdmissao is null or p.dataAdmissao <= pr.dataFim) and "
                              "(p.dataRescisao is null or p.dataRescisao >= pr.dataInicio)";
    conexao.executar(std::string("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                                 "select pr.id, p.id, case p.tipoPessoa when 'D' then '0050' when 'A' then '0060' "
                                 "when 'E' then '0070' when 'P' then '0080' when 'T' then '0085' else '0001' end, 'fol', 30, "
                                 "p.remuneracao ") +
                     ativo + " and pr.processo = 'fol'");
    // A month with vacation days pays the salary of the other days of its 30; the vacation's own days are paid by
    // its receipt, whose share of the month the payslip carries below.
    conexao.executar("update fp_calculado c set referencia = greatest(0, 30 - v.dias), valor = round(c.valor * "
                     "greatest(0, 30 - v.dias) / 30, 2) from " +
                     std::string(FERIAS_NO_MES) +
                     " where c.idProcesso = v.idProcesso and c.idPessoa = v.idPessoa and "
                     "c.evento = '0001'");
    // From the 16th day of a sick leave the social security pays the benefit (Lei 8.213/1991, art. 60, § 3º): the
    // company pays the leave's first days (`diasRemuneracao`, 15) and the month's salary leaves out the rest.
    conexao.executar("update fp_calculado c set referencia = greatest(0, c.referencia - a.dias), valor = "
                     "round(p.remuneracao * greatest(0, c.referencia - a.dias) / 30, 2) from (select pr.id "
                     "idProcesso, m.idPessoa, sum(least(coalesce(m.dataFinal, pr.dataFim)::date, pr.dataFim::date) - "
                     "greatest(m.dataInicial::date + coalesce(t.diasRemuneracao, 15), pr.dataInicio::date) + 1) dias "
                     "from pessoas_movimentacoes m join tabela_movimentacoes t on t.codigo = m.codMovimentacao and "
                     "t.caracteristica = 'A' join fp_processos pr on pr.processo = 'fol' and pr.calculado = '1' and "
                     "m.dataInicial::date + coalesce(t.diasRemuneracao, 15) <= least(pr.dataFim, m.dataFinal)::date "
                     "and coalesce(m.dataFinal, pr.dataFim)::date >= pr.dataInicio::date group by pr.id, m.idPessoa) a, "
                     "pessoas p where c.idProcesso = a.idProcesso and c.idPessoa = a.idPessoa and p.id = c.idPessoa "
                     "and c.evento = '0001'");
    conexao.executar(std::string("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                                 "select pr.id, p.id, case pr.processo when 'a13' then '0130' else '0131' end, "
                                 "pr.processo, 0, case pr.processo when 'a13' then round(p.remuneracao / 2, 2) else "
                                 "p.remuneracao end ") +
                     ativo + " and pr.processo in ('a13', 'f13') and p.tipoPessoa in ('F', 'S', 'T', 'P')");
    conexao.executar(std::string("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                                 "select pr.id, p.id, '0132', 'f13', 0, round(p.remuneracao / 2, 2) ") +
                     ativo + " and pr.processo = 'f13' and p.tipoPessoa in ('F', 'S', 'T', 'P')");
    conexao.executar(std::string("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                                 "select pr.id, p.id, '0002', 'cfo', 0, round(p.remuneracao * 0.05, 2) ") +
                     ativo + " and pr.processo = 'cfo' and p.tipoPessoa = 'F' and p.id % 3 = 0");

    // The vacation's share of the month as its receipt paid it: the days and their pay, the third, and the advance
    // the receipt already paid, so that the month's net is its salary's. The first month takes the receipt's first
    // month's share (by days), the next month the rest.
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select v.idProcesso, v.idPessoa, e.evento, 'fol', case e.evento when 'FERI' then v.dias else 0 "
                     "end, case when v.primeiro then round(e.valor * v.dias / v.total, 2) else e.valor - round(e.valor "
                     "* (v.total - v.dias) / v.total, 2) end from " +
                     std::string(FERIAS_NO_MES) +
                     " join ferias_eventos e on e.idFerias = v.idFerias where e.evento in ('FERI', 'TERF')");
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select c.idProcesso, c.idPessoa, 'ADFE', 'fol', 0, sum(c.valor) from fp_calculado c where "
                     "c.evento in ('FERI', 'TERF') group by c.idProcesso, c.idPessoa");
    conexao.executar("update fp_eventos set imprimeReciboPag = '1' where codigo in ('FERI', 'TERF', 'ADFE')");
    // The employee's share of the benefits of the month, as the benefits' movements hold it: the transport voucher's
    // (at most 6 % of the base salary, Lei 7.418/1985, art. 4º, parágrafo único) and the food voucher's (a tenth of
    // its cost, within the workers' food programme's limit, Lei 6.321/1976).
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select m.idProcesso, m.idPessoa, case m.codBeneficio when 'VT1' then '0950' else '0951' end, "
                     "'fol', 0, sum(m.valorColaborador) from ben_movimentacao_mensal m where m.codBeneficio in ('VT1', "
                     "'VA1') and m.valorColaborador > 0 and exists (select 1 from fp_calculado c where c.idProcesso = "
                     "m.idProcesso and c.idPessoa = m.idPessoa) group by m.idProcesso, m.idPessoa, m.codBeneficio");
}

void fecharFolhaDemo(TADOConnection& conexao, TGravador& g)
{
    // Deductions: one dependant for some employees and for whoever registered one for income tax (R$ 189,59 a
    // month, Lei 9.250/1995, art. 4º, III), social security and income tax.
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select s.idProcesso, s.idPessoa, 'DSNO', 'fol', 1, 189.59 from " +
                     somaDoTipo("V") +
                     " s join pessoas p on p.id = s.idPessoa join fp_processos pr on pr.id = s.idProcesso "
                     "where p.tipoPessoa = 'F' and (p.id % 4 = 0 or exists (select 1 from pessoas_dependentes d "
                     "where d.idPessoa = p.id and d.impostoRenda > 0)) and pr.processo in ('fol', 'f13')");
    // Each receipt's bases: social security on its earnings with the vacation's share of the month, less the
    // absences; income tax on the earnings that are its base (the vacation's are taxed on its own receipt, the profit
    // share by its own table); the employment fund on all earnings less the absences, but the profit share, which is
    // no pay (Lei 10.101/2000, art. 3º). The competence's month rules the social security, the payment's month the
    // income tax (Lei 7.713/1988, art. 7º, § 1º: withheld when the income is paid).
    const std::string bases =
        "(select c.idProcesso, c.idPessoa, p.tipoPessoa, pr.processo, pr.idCompetencia, k.ano, k.mes, "
        "extract(year from pr.dataPagamento)::int pano, extract(month from pr.dataPagamento)::int pmes, sum(case when "
        "e.tipo = 'V' and e.basePrevSocial in ('S', 'F') then c.valor when e.tipo = 'D' and e.basePrevSocial = 'S' "
        "then -c.valor else 0 end) inss, sum(case when e.tipo = 'V' and e.basePrevSocial = 'F' then c.valor else 0 "
        "end) ferias, sum(case when e.tipo = 'V' and e.baseIRRF = 'S' then c.valor when e.tipo = 'D' and e.baseIRRF "
        "= 'S' then -c.valor else 0 end) renda, sum(case when e.tipo = 'V' and e.codigo <> 'PLR' then c.valor when "
        "e.tipo = 'D' and e.basePrevSocial = 'S' then -c.valor else 0 end) fgts, sum(case when e.codigo = 'PLR' then "
        "c.valor else 0 end) plr from fp_calculado c join fp_eventos e on e.codigo = c.evento join pessoas p on p.id = "
        "c.idPessoa join fp_processos pr on pr.id = c.idProcesso join competencias k on k.id = pr.idCompetencia group "
        "by c.idProcesso, c.idPessoa, p.tipoPessoa, pr.processo, pr.idCompetencia, k.ano, k.mes, pr.dataPagamento)";
    // Employees pay by the brackets of the process's competence, less what the vacation receipt already withheld on
    // the month's share of the rest; directors and self-employed 11 % of their pay, up to the ceiling (Lei
    // 8.212/1991, art. 30, § 4º, and Lei 10.666/2003, art. 4º: the company withholds it); a complementary payroll
    // pays what its difference adds to the contribution of the month's payroll. Interns, retirees and pensioners pay
    // none: the grant is no contribution salary (Lei 11.788/2008, art. 12), and a public servant's pension or
    // retirement pays only on what exceeds the general regime's ceiling (Constituição, art. 40, § 18), which the
    // demo's do not reach. The reference printed is the rate paid.
    const std::string ano = "s.ano", mes = "s.mes", teto = tetoInssDemo(ano, mes);
    const auto contribuicao = [&](const std::string& base) {
        return "case when s.tipoPessoa in ('A', 'D') then trunc(least(" + base + ", " + teto + ") * 0.11, 2) else " +
               inssProgressivoDemo(base, ano, mes) + " end";
    };
    const std::string semInss = "('E', 'T', 'P')";
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select i.idProcesso, i.idPessoa, '0900', 'fol', round(i.valor * 100 / i.base, 2), i.valor from "
                     "(select s.idProcesso, s.idPessoa, least(s.inss, " +
                     teto + ") base, " + contribuicao("s.inss + s.anterior") + " - " + contribuicao("s.anterior") +
                     " - case when s.tipoPessoa in ('A', 'D') then 0 else " +
                     inssProgressivoDemo("s.ferias", ano, mes) +
                     " end valor from (select b.*, case when b.processo = 'cfo' then (select coalesce(sum(f.inss), 0) "
                     "from " +
                     bases +
                     " f where f.processo = 'fol' and f.idCompetencia = b.idCompetencia and f.idPessoa = b.idPessoa) "
                     "else 0 end anterior from " +
                     bases + " b where b.tipoPessoa not in " + semInss + ") s) i where i.base > 0 and i.valor > 0");

    // Income tax by the table of the month of payment, on the earnings less the larger of the legal deductions
    // (social security and dependants, Lei 9.250/1995, art. 4º) and the simplified discount; none on the 13th's
    // advance, and the 13th's own on its second instalment, apart from the month's (Lei 7.713/1988, art. 26). The
    // month's payments are taxed together: a complementary payroll paid in the month of the monthly one withholds the
    // tax on the month's total, its social security and dependants deducted once, less what the monthly one withheld
    // (Lei 7.713/1988, art. 7º, § 1º). Each receipt `r` of the source carries the month's totals.
    const std::string doMes =
        "(select b.idProcesso, b.idPessoa, b.processo, b.pano, b.pmes, b.renda + m.renda renda, coalesce(i.valor, 0) "
        "+ m.inss inss, coalesce(d.valor, 0) + m.dependentes dependentes, m.retido from " +
        bases +
        " b left join fp_calculado i on i.idProcesso = b.idProcesso and i.idPessoa = b.idPessoa and i.evento = '0900' "
        "left join fp_calculado d on d.idProcesso = b.idProcesso and d.idPessoa = b.idPessoa and d.evento = 'DSNO' "
        "cross join lateral (select coalesce(sum(f.renda), 0) renda, coalesce(sum(fi.valor), 0) inss, "
        "coalesce(sum(fd.valor), 0) dependentes, coalesce(sum(fr.valor), 0) retido from " +
        bases +
        " f left join fp_calculado fi on fi.idProcesso = f.idProcesso and fi.idPessoa = f.idPessoa and fi.evento = "
        "'0900' left join fp_calculado fd on fd.idProcesso = f.idProcesso and fd.idPessoa = f.idPessoa and fd.evento "
        "= 'DSNO' left join fp_calculado fr on fr.idProcesso = f.idProcesso and fr.idPessoa = f.idPessoa and "
        "fr.evento = '0910' where b.processo = 'cfo' and f.processo = 'fol' and f.idPessoa = b.idPessoa and f.pano = "
        "b.pano and f.pmes = b.pmes) m where b.processo <> 'a13' and b.tipoPessoa <> 'E') r";
    const auto imposto = [&](bool mensal) {
        return irrfDemo("r.renda", "r.inss + r.dependentes", "r.pano", "r.pmes", mensal);
    };
    for (const char* processos : {"<> 'cfo'", "= 'cfo'"})
        conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                         "select x.idProcesso, x.idPessoa, '0910', 'fol', 0, x.valor from (select r.idProcesso, "
                         "r.idPessoa, case when r.processo = 'f13' then " +
                         imposto(false) + " else " + imposto(true) + " end - r.retido valor from " + doMes +
                         " where r.processo " + processos + ") x where x.valor > 0");
    // The profit share, by its own table, apart from any other income (Lei 10.101/2000, art. 3º, § 5º).
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select x.idProcesso, x.idPessoa, 'IRPL', 'fol', 0, x.valor from (select b.idProcesso, "
                     "b.idPessoa, " +
                     irrfPlrDemo("b.plr", "b.pano", "b.pmes") + " valor from " + bases +
                     " b where b.plr > 0) x where x.valor > 0");

    // The income-tax base as the payslip prints it, the parameters asking for the net base: the taxable income of
    // the month "IRBN", less the dependants "DSNO" when the legal deductions were taken, and the other deduction
    // "DLNO" (the social security, or the simplified discount when it is the larger); "IRLN" holds the net base.
    const std::string simplificado = "case when r.processo = 'f13' then 0 else " +
                                     descontoSimplificadoDemo("r.pano", "r.pmes") + " end";
    const std::string legais = "r.inss + r.dependentes >= " + simplificado;
    conexao.executar("create temporary table demo_bases_irrf as select r.idProcesso, r.idPessoa, "
                     "r.renda, case when " +
                     legais + " then r.dependentes else 0 end dependentes, case when " + legais + " then r.inss else " +
                     simplificado + " end outras from " + doMes);
    conexao.executar("delete from fp_calculado c where c.evento = 'DSNO'");
    for (const auto& [evento, valor] : {std::pair{"IRBN", "b.renda"}, std::pair{"DSNO", "b.dependentes"},
                                        std::pair{"DLNO", "b.outras"},
                                        std::pair{"IRLN", "greatest(0, b.renda - b.dependentes - b.outras)"}})
        conexao.executar(std::string("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, "
                                     "valor) select b.idProcesso, b.idPessoa, '") +
                         evento + "', 'fol', " + (std::string_view(evento) == "DSNO" ? "1" : "0") + ", " + valor +
                         " from demo_bases_irrf b where " + valor + " > 0 or '" + evento + "' = 'IRBN'");

    separarEventosDecimoTerceiro(conexao);

    // The bases and totals: earnings, deductions, net, the social security base and the month's deposit of the
    // employment fund (its base as the reference), which the statutory servant, under the public servants' own
    // regime, has none of (Lei 8.036/1990, art. 15, § 2º).
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select v.idProcesso, v.idPessoa, 'PROV', 'fol', 0, v.total from " +
                     somaDoTipo("V") + " v");
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select v.idProcesso, v.idPessoa, 'DESC', 'fol', 0, coalesce(d.total, 0) from " +
                     somaDoTipo("V") + " v left join " + somaDoTipo("D") +
                     " d on d.idProcesso = v.idProcesso and d.idPessoa = v.idPessoa");
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select pv.idProcesso, pv.idPessoa, 'TLIQ', 'fol', 0, pv.valor - ds.valor from fp_calculado pv "
                     "join fp_calculado ds on ds.idProcesso = pv.idProcesso and ds.idPessoa = pv.idPessoa and "
                     "ds.evento = 'DESC' where pv.evento = 'PROV'");
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select s.idProcesso, s.idPessoa, 'PSNO', 'fol', 0, least(s.inss, " +
                     teto + ") from " + bases + " s where s.inss > 0 and s.tipoPessoa not in " + semInss);
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select b.idProcesso, b.idPessoa, 'FGNO', 'fol', b.fgts, round(b.fgts * 0.08, 2) from " +
                     bases + " b where b.tipoPessoa = 'F'");

    // The payslip number of each person's receipt in each process.
    conexao.executar("insert into pessoas_info_processos (idPessoa, idProcesso, sequencial, remuneracao) "
                     "select c.idPessoa, c.idProcesso, row_number() over (partition by c.idPessoa order by "
                     "c.idProcesso), p.remuneracao from (select distinct idPessoa, idProcesso from fp_calculado "
                     "where evento = 'TLIQ') c join pessoas p on p.id = c.idPessoa");

    conexao.executar("drop table demo_bases_irrf");
    // Every earning and deduction of a receipt is printed on it, so that its lines add up to its totals.
    conexao.executar("update fp_eventos e set imprimeReciboPag = '1' where e.tipo in ('V', 'D') and "
                     "coalesce(e.imprimeReciboPag, '0') <> '1' and exists (select 1 from fp_calculado c where "
                     "c.evento = e.codigo)");
    // The payroll writes each result's payment date, by which cash-basis processes fall in their year.
    conexao.executar("update fp_calculado c set dtPagamento = p.dataPagamento from fp_processos p where p.id = "
                     "c.idProcesso and c.dtPagamento is null");

    // The messages printed on the payslips and receipts, and the templates the portal prints them with.
    const std::pair<const char*, const char*> mensagens[] = {
        {"contracheque", "<colaborador.nome>, o seu recibo está disponível também no portal. Em caso de dúvida, "
                         "procure o departamento pessoal."},
        {"reciboprolabore", "Valor líquido do pró-labore: <ValorLiquido>."},
        {"reciboautonomos", "Valor líquido dos serviços prestados: <ValorLiquido>."},
        {"reciboestagiarios", "Valor líquido da bolsa auxílio: <ValorLiquido>."},
    };
    for (const auto& [modulo, valor] : mensagens)
        g.inserir("custom_textos", {{"modulo", modulo}, {"valor", valor}});
    conexao.executar("update portal_configuracao set "
                     "idModeloReciboPag = (select min(id) from relatorios where sistema = '1' and nome = "
                     "'RptContraCheque'), "
                     "idModeloReciboDir = (select min(id) from relatorios where sistema = '1' and nome = "
                     "'RptReciboPagamentoSimples'), "
                     "idModeloReciboAut = (select min(id) from relatorios where sistema = '1' and nome = "
                     "'RptReciboPagamentoSimples'), "
                     "idModeloReciboEst = (select min(id) from relatorios where sistema = '1' and nome = "
                     "'RptReciboPagamentoSimples')");

    // Every closed process keeps the records of its month as they stood: the history twins.
    const TPgResult fechados = conexao.executar(
        "select c.ano, c.mes, pr.processo from fp_processos pr join competencias c on c.id = pr.idCompetencia "
        "where pr.fechado = '1' group by c.ano, c.mes, pr.processo");
    for (const TTabelaHistorica& t : TABELAS_HISTORICAS)
    {
        const std::string original = t.tabelaOriginal, historica = t.tabelaHistorica;
        const char* nomes[] = {original.c_str(), historica.c_str()};
        // The columns both share, so the twin takes the record as it is.
        const TPgResult colunas = conexao.executar(
            "select string_agg(quote_ident(o.column_name), ', ' order by o.ordinal_position) from "
            "information_schema.columns o join information_schema.columns h on h.table_schema = o.table_schema and "
            "h.table_name = lower($2) and h.column_name = o.column_name where o.table_schema = current_schema() and "
            "o.table_name = lower($1)",
            2, nomes);
        if (colunas.nulo(0, 0))
            continue;
        const std::string lista = colunas.valor(0, 0);
        for (int k = 0; k < fechados.linhas(); ++k)
            conexao.executar("insert into " + historica + " (" + lista +
                             ", hist_ano, hist_mes, hist_processo) select " + lista + ", " + fechados.valor(k, 0) +
                             ", " + fechados.valor(k, 1) + ", '" + fechados.valor(k, 2) + "' from " + original);
    }
}
