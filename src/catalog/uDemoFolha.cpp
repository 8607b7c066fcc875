#include "uDemoFolha.h"

#include "uDemoGravador.h"
#include "uTabelasHistoricas.h"

#include <string>

namespace
{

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
    {"0130", "Adiantamento de 13º salário", "V", "N"},
    {"0131", "13º salário", "V", "S"},
    {"0132", "Desconto adiantamento 13º", "D", "N"},
    {"0900", "INSS", "D", "N"},
    {"0910", "IRRF", "D", "N"},
    {"PSNO", "Salário contribuição INSS", "B", "N"},
    {"FGNO", "FGTS do mês", "B", "N"},
    {"IRBN", "Base de cálculo do IRRF", "B", "N"},
    {"DSNO", "Dedução dependentes IRRF", "B", "N"},
};


// The income-tax table of the demo: base up to the limit pays the rate less the deduction.
constexpr const char* IRRF_SOBRE_BASE = "case when b.base <= 2259.20 then 0 "
                                        "when b.base <= 2826.65 then round(b.base * 0.075 - 169.44, 2) "
                                        "when b.base <= 3751.05 then round(b.base * 0.15 - 381.44, 2) "
                                        "when b.base <= 4664.68 then round(b.base * 0.225 - 662.77, 2) "
                                        "else round(b.base * 0.275 - 896.00, 2) end";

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

} // namespace

std::string tetoInssDemo(const std::string& ano, const std::string& mes)
{
    return "(select max(inss_f.faixa) from tabela_inss_faixas inss_f where inss_f.idInss = " + tabelaInss(ano, mes) +
           ")";
}

std::string inssProgressivoDemo(const std::string& base, const std::string& ano, const std::string& mes)
{
    return "(select round(sum(greatest(0, least(" + base +
           ", inss_f.faixa) - inss_f.anterior) * inss_f.aliquota / 100), 2) from (select faixa, aliquota, "
           "coalesce(lag(faixa) over (order by faixa), 0) anterior from tabela_inss_faixas where idInss = " +
           tabelaInss(ano, mes) + ") inss_f)";
}

void gravarFolhaDemo(TADOConnection& conexao, TGravador& g, int grupo)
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

    // Earnings of each person of a payroll kind active in the process's month: the salary by kind, the 13th salary
    // in its processes, and the complementary difference.
    const char* const ativo = "from pessoas p cross join fp_processos pr where pr.calculado = '1' and "
                              "p.tipoPessoa in ('F', 'S', 'T', 'P', 'A', 'D', 'E') and p.remuneracao > 0 and "
                              "(p.dataAdmissao is null or p.dataAdmissao <= pr.dataFim) and "
                              "(p.dataRescisao is null or p.dataRescisao >= pr.dataInicio)";
    conexao.executar(std::string("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                                 "select pr.id, p.id, case p.tipoPessoa when 'D' then '0050' when 'A' then '0060' "
                                 "when 'E' then '0070' else '0001' end, 'fol', 30, p.remuneracao ") +
                     ativo + " and pr.processo = 'fol'");
    // A month with vacation days pays the salary of the other days of its 30; the vacation's own days are paid by
    // its receipt, whose share of the month the payslip carries below.
    conexao.executar("update fp_calculado c set referencia = greatest(0, 30 - v.dias), valor = round(c.valor * "
                     "greatest(0, 30 - v.dias) / 30, 2) from " +
                     std::string(FERIAS_NO_MES) +
                     " where c.idProcesso = v.idProcesso and c.idPessoa = v.idPessoa and "
                     "c.evento = '0001'");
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

    // Deductions: one dependant for some employees, social security on the earnings that are its base up to the
    // ceiling (none for interns nor on the 13th advance), and income tax on the earnings less both.
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select s.idProcesso, s.idPessoa, 'DSNO', 'fol', 1, 189.59 from " +
                     somaDoTipo("V") +
                     " s join pessoas p on p.id = s.idPessoa join fp_processos pr on pr.id = s.idProcesso "
                     "where p.tipoPessoa = 'F' and p.id % 4 = 0 and pr.processo in ('fol', 'f13')");
    // Employees pay by the brackets of the process's competence, directors and self-employed 11 % of their pay, up
    // to the ceiling; a complementary payroll pays what its difference adds to the contribution of the month's
    // payroll. The reference printed is the rate paid.
    const std::string ano = "s.ano", mes = "s.mes", teto = tetoInssDemo(ano, mes);
    const auto contribuicao = [&](const std::string& base) {
        return "case when s.tipoPessoa in ('A', 'D') then round(least(" + base + ", " + teto + ") * 0.11, 2) else " +
               inssProgressivoDemo(base, ano, mes) + " end";
    };
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select i.idProcesso, i.idPessoa, '0900', 'fol', round(i.valor * 100 / i.base, 2), i.valor from "
                     "(select s.idProcesso, s.idPessoa, least(s.base, " +
                     teto + ") base, " + contribuicao("s.base + s.anterior") + " - " + contribuicao("s.anterior") +
                     " valor from (select c.idProcesso, c.idPessoa, p.tipoPessoa, sum(c.valor) base, k.ano, k.mes, "
                     "case when pr.processo = 'cfo' then (select coalesce(sum(f.valor), 0) from fp_calculado f join "
                     "fp_eventos fe on fe.codigo = f.evento join fp_processos fp on fp.id = f.idProcesso where "
                     "fp.processo = 'fol' and fp.idCompetencia = pr.idCompetencia and f.idPessoa = c.idPessoa and "
                     "fe.tipo = 'V' and fe.basePrevSocial = 'S') else 0 end anterior from fp_calculado c join "
                     "fp_eventos e on e.codigo = c.evento join pessoas p on p.id = c.idPessoa join fp_processos pr on "
                     "pr.id = c.idProcesso join competencias k on k.id = pr.idCompetencia where e.tipo = 'V' and "
                     "e.basePrevSocial = 'S' and p.tipoPessoa <> 'E' group by c.idProcesso, c.idPessoa, "
                     "p.tipoPessoa, k.ano, k.mes, pr.processo, pr.idCompetencia) s) i where i.base > 0");
    conexao.executar(std::string("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                                 "select b.idProcesso, b.idPessoa, '0910', 'fol', 0, ") +
                     IRRF_SOBRE_BASE +
                     " from (select v.idProcesso, v.idPessoa, v.total - coalesce(i.valor, 0) - coalesce(d.valor, 0) "
                     "base from " +
                     somaDoTipo("V") +
                     " v left join fp_calculado i on i.idProcesso = v.idProcesso and i.idPessoa = v.idPessoa and "
                     "i.evento = '0900' left join fp_calculado d on d.idProcesso = v.idProcesso and d.idPessoa = "
                     "v.idPessoa and d.evento = 'DSNO') b join pessoas p on p.id = b.idPessoa where p.tipoPessoa <> "
                     "'E' and b.base > 2259.20");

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

    // The bases and totals: earnings, deductions, net, the social security and income-tax bases and the month's
    // deposit of the employment fund (its base as the reference).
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
                     "select s.idProcesso, s.idPessoa, 'PSNO', 'fol', 0, least(s.base, " +
                     teto +
                     ") from (select c.idProcesso, c.idPessoa, sum(c.valor) base, k.ano, k.mes from fp_calculado c "
                     "join fp_eventos e on e.codigo = c.evento join pessoas p on p.id = c.idPessoa join fp_processos "
                     "pr on pr.id = c.idProcesso join competencias k on k.id = pr.idCompetencia where e.tipo = 'V' and "
                     "e.basePrevSocial = 'S' and p.tipoPessoa <> 'E' group by c.idProcesso, c.idPessoa, k.ano, k.mes) "
                     "s");
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select v.idProcesso, v.idPessoa, 'FGNO', 'fol', v.total, round(v.total * 0.08, 2) from " +
                     somaDoTipo("V") +
                     " v join pessoas p on p.id = v.idPessoa where p.tipoPessoa in ('F', 'S', 'T', 'P')");
    conexao.executar("insert into fp_calculado (idProcesso, idPessoa, evento, origem, referencia, valor) "
                     "select v.idProcesso, v.idPessoa, 'IRBN', 'fol', 0, v.total - coalesce(i.valor, 0) - "
                     "coalesce(a.valor, 0) from " +
                     somaDoTipo("V") +
                     " v join pessoas p on p.id = v.idPessoa left join fp_calculado i on i.idProcesso = v.idProcesso "
                     "and i.idPessoa = v.idPessoa and i.evento = '0900' left join fp_calculado a on a.idProcesso = "
                     "v.idProcesso and a.idPessoa = v.idPessoa and a.evento = 'ADFE' where p.tipoPessoa <> 'E'");

    // The payslip number of each person's receipt in each process.
    conexao.executar("insert into pessoas_info_processos (idPessoa, idProcesso, sequencial, remuneracao) "
                     "select c.idPessoa, c.idProcesso, row_number() over (partition by c.idPessoa order by "
                     "c.idProcesso), p.remuneracao from (select distinct idPessoa, idProcesso from fp_calculado "
                     "where evento = 'TLIQ') c join pessoas p on p.id = c.idPessoa");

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
