#include "uDemoFerias.h"

#include "uDemoFolha.h"
#include "uDemoGravador.h"

void gravarRecibosFeriasDemo(TADOConnection& conexao, TGravador& g, int grupo, int colaboradorDemo)
{
    struct TEventoFerias
    {
        const char* codigo;
        const char* nome;
        const char* tipo;
    };
    static constexpr TEventoFerias eventos[] = {{"FERI", "Férias", "V"},
                                                {"TERF", "1/3 de férias", "V"},
                                                {"INSF", "INSS sobre férias", "D"},
                                                {"IRFF", "IRRF sobre férias", "D"},
                                                {"ADFE", "Adiantamento de férias", "D"},
                                                {"PROV", "Total de vencimentos", "B"},
                                                {"DESC", "Total de descontos", "B"},
                                                {"TLIQ", "Líquido de férias", "B"}};
    for (const TEventoFerias& e : eventos)
    {
        // Vacation pay is a base of social security and income tax; the deductions and totals are not.
        const char* base = *e.tipo == 'V' ? "F" : "N";
        g.inserir(
            "fp_eventos",
            {{"codigo", e.codigo}, {"nome", e.nome}, {"tipo", e.tipo}, {"basePrevSocial", base}, {"baseIRRF", base}});
    }
    // The vacation's social security, and the advance that the next month's payroll takes back.
    for (const auto& [chave, evento] : {std::pair{"prevSocial_Ferias", "INSF"}, std::pair{"ferias_prox_mes", "ADFE"}})
        g.inserir("fp_grupos_pagamento_eventos", {{"idGrupoPagamento", grupo}, {"chave", chave}, {"evento", evento}});
    g.inserir("custom_textos",
              {{"modulo", "msgavisoferias"},
               {"valor", "Comunicamos que, conforme a legislação trabalhista, suas férias serão gozadas no período "
                         "indicado neste recibo, e que o pagamento é feito até dois dias antes do seu início."}});

    // Each vacation whose rest starts in a calculated payroll month is paid by that month's payroll; one that began
    // before the payroll's first month and ends in it, by the month it ends in, whose payslip carries its days.
    conexao.Execute(
        "update ferias f set idProcesso = pr.id, liberadoPortal = '1', calculoPartido = '0', tipoRecibo = 'I', "
        "mediaGravada = '1', salarioCompostoMes = p.remuneracao, cargaHorariaMes = coalesce(ch.ch_mensal, 220) "
        "from pessoas p left join cargahoraria ch on ch.id = p.idCargaHoraria, fp_processos pr join competencias c on "
        "c.id = pr.idCompetencia where p.id = f.idPessoa and pr.processo = 'fol' and pr.calculado = '1' and "
        "c.ano * 100 + c.mes = (select case when min(k.ano * 100 + k.mes) > extract(year from f.dataInicioGozo) * "
        "100 + extract(month from f.dataInicioGozo) then extract(year from f.dataFimGozo) * 100 + extract(month from "
        "f.dataFimGozo) else extract(year from f.dataInicioGozo) * 100 + extract(month from f.dataInicioGozo) end "
        "from competencias k)");
    // The pay: the days' salary and its third. Social security on each month's share of them (by days) by that
    // month's brackets, as each month's payroll counts it; the rate paid is its reference. Income tax on the whole,
    // apart from the month's salary, by the table of the month the receipt is paid in (dependants and social security
    // deducted, or the simplified discount), withheld then (Lei 7.713/1988, art. 7º, § 1º).
    const std::string ano1 = "extract(year from f.dataInicioGozo)", mes1 = "extract(month from f.dataInicioGozo)";
    const std::string ano2 = "extract(year from f.dataFimGozo)", mes2 = "extract(month from f.dataFimGozo)";
    conexao.Execute(
        "insert into ferias_eventos (idFerias, evento, referencia, valor, valorPrimeiroMes) "
        "select f.id, v.evento, v.referencia, v.valor, v.valor from ferias f join pessoas p on p.id = f.idPessoa "
        "cross join lateral (select round(f.salarioCompostoMes * f.numDiasGozo / 30, 2) bruto, "
        "least(f.dataFimGozo::date, "
        "(date_trunc('month', f.dataInicioGozo) + interval '1 month' - interval '1 day')::date) - "
        "f.dataInicioGozo::date + 1 dias1) b cross join lateral (select b.bruto + round(b.bruto / 3, 2) base, "
        "round(b.bruto * b.dias1 / f.numDiasGozo, 2) + round(round(b.bruto / 3, 2) * b.dias1 / f.numDiasGozo, 2) "
        "base1) s cross join lateral (select " +
        inssProgressivoDemo("s.base1", ano1, mes1) + " + " + inssProgressivoDemo("s.base - s.base1", ano2, mes2) +
        " inss, case when p.id % 4 = 0 then 189.59 else 0 end dependentes) i cross join lateral (values ('FERI', "
        "f.numDiasGozo, b.bruto), ('TERF', 0, round(b.bruto / 3, 2)), ('INSF', round(i.inss * 100 / least(s.base, " +
        tetoInssDemo(ano1, mes1) + "), 2), i.inss), ('IRFF', 0, " +
        irrfDemo("s.base", "i.inss + i.dependentes", "extract(year from f.dataReciboFerias)",
                 "extract(month from f.dataReciboFerias)", true) +
        ")) v(evento, referencia, valor) where f.idProcesso is not null");
    conexao.Execute("insert into ferias_eventos (idFerias, evento, referencia, valor) select e.idFerias, 'PROV', 0, "
                    "sum(e.valor) from ferias_eventos e join fp_eventos ev on ev.codigo = e.evento where ev.tipo = 'V' "
                    "group by e.idFerias");
    conexao.Execute("insert into ferias_eventos (idFerias, evento, referencia, valor) select e.idFerias, 'DESC', 0, "
                    "sum(e.valor) from ferias_eventos e join fp_eventos ev on ev.codigo = e.evento where ev.tipo = 'D' "
                    "group by e.idFerias");
    conexao.Execute("insert into ferias_eventos (idFerias, evento, referencia, valor) select e.idFerias, 'TLIQ', 0, "
                    "sum(case when e.evento = 'PROV' then e.valor else -e.valor end) from ferias_eventos e where "
                    "e.evento in ('PROV', 'DESC') group by e.idFerias");
    conexao.Execute(
        "insert into ferias_planejamento (idPessoa, mes, ano, numFaltas, numFaltasOri, numDiasGozo, numDiasGozoOri, "
        "adiantamento13, prorrogaPgAdicional, abonoPecuniario, dataInicioAquisicao, dataFimAquisicao, "
        "dataInicioGozo, dataInicioGozoOri, dataAvisoFerias, dataReciboFerias, dataRetorno, dataHoraPlanejamento, "
        "status) select f.idPessoa, extract(month from f.dataInicioGozo), extract(year from f.dataInicioGozo), 0, 0, "
        "f.numDiasGozo, f.numDiasGozo, '0', '0', '0', f.dataInicioAquisicao, f.dataFimAquisicao, f.dataInicioGozo, "
        "f.dataInicioGozo, f.dataAvisoFerias, f.dataReciboFerias, f.dataRetorno, f.dataAvisoFerias - 10, 'A' from "
        "ferias f where f.idProcesso is not null");

    // The latest vacation whose rest runs into the next month is paid split over the two months; the demo employee's
    // first, so that his page shows a split receipt. Each month shows its days, its share of the pay and the social
    // security on that share; the income tax falls in the first, when the receipt is paid.
    const auto inssDoMes = [](const char* base, const char* data) {
        const std::string ano = std::string("extract(year from ") + data + ")",
                          mes = std::string("extract(month from ") + data + ")";
        return "case when " + std::string(base) + " > 0 then " + inssProgressivoDemo(base, ano, mes) + " else 0 end";
    };
    const auto taxaDoMes = [&](const char* base, const char* data) {
        const std::string ano = std::string("extract(year from ") + data + ")",
                          mes = std::string("extract(month from ") + data + ")";
        return "case when " + std::string(base) + " > 0 then round((" + inssDoMes(base, data) + ") * 100 / least(" +
               base + ", " + tetoInssDemo(ano, mes) + "), 2) else 0 end";
    };
    conexao.Execute(
        "with v as (select f.id, f.dataInicioGozo inicio, f.dataFimGozo fim, (date_trunc('month', "
        "f.dataInicioGozo) + interval '1 month')::date - f.dataInicioGozo::date dias1, f.numDiasGozo dias from "
        "ferias f where f.idProcesso is not null and extract(month from f.dataFimGozo) <> extract(month from "
        "f.dataInicioGozo) order by f.idPessoa = " +
        std::to_string(colaboradorDemo) +
        " desc, f.dataInicioGozo desc, f.id limit 1), "
        "m as (update ferias f set calculoPartido = '1', tipoRecibo = 'P' from v where f.id = v.id returning f.id), "
        "x as (select v.id, sum(round(e.valor * v.dias1 / v.dias, 2)) base1, sum(e.valor - round(e.valor * v.dias1 "
        "/ v.dias, 2)) base2 from v join ferias_eventos e on e.idFerias = v.id and e.evento in ('FERI', 'TERF') "
        "group by v.id) "
        "update ferias_eventos e set valorPrimeiroMes = case e.evento when 'INSF' then " +
        inssDoMes("x.base1", "v.inicio") + " when 'IRFF' then e.valor else round(e.valor * v.dias1 / v.dias, 2) end, " +
        "valorSegundoMes = case e.evento when 'INSF' then " + inssDoMes("x.base2", "v.fim") +
        " when 'IRFF' then 0 else e.valor - round(e.valor * v.dias1 / v.dias, 2) end, referenciaPrimeiroMes = case "
        "e.evento when 'FERI' then v.dias1 when 'INSF' then " +
        taxaDoMes("x.base1", "v.inicio") +
        " else e.referencia end, referenciaSegundoMes = case e.evento when 'FERI' then v.dias - v.dias1 when 'INSF' "
        "then " +
        taxaDoMes("x.base2", "v.fim") +
        " else e.referencia end from v join x on x.id = v.id where e.idFerias = v.id and e.evento not in ('PROV', "
        "'DESC', 'TLIQ')");
    // The latest vacation of someone paid overtime has its averages computed by its first print.
    conexao.Execute("update ferias set mediaGravada = '0' where id = (select f.id from ferias f where f.idProcesso "
                    "is not null and f.calculoPartido = '0' and exists (select 1 from fp_calculado c where "
                    "c.idPessoa = f.idPessoa and c.evento = 'HE50') order by f.dataInicioGozo desc, f.id limit 1)");
}
