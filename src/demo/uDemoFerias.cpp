#include "uDemoFerias.h"

#include "uDemoFolha.h"
#include "uDemoGravador.h"

void gravarRecibosFeriasDemo(TADOConnection& conexao, TGravador& g, int grupo)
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
    // before the payroll's first month and ends in it, by the month it ends in, whose payslip carries its days. One
    // whose rest runs into the next month is calculated split: each month's days, pay and social security apart, as
    // each month's payroll counts them, and its receipt prints each month in its own column.
    conexao.Execute(
        "update ferias f set idProcesso = pr.id, liberadoPortal = '1', calculoPartido = case when date_trunc('month', "
        "f.dataFimGozo) > date_trunc('month', f.dataInicioGozo) then '1' else '0' end, tipoRecibo = case when "
        "date_trunc('month', f.dataFimGozo) > date_trunc('month', f.dataInicioGozo) then 'P' else 'I' end, "
        "mediaGravada = '1', salarioCompostoMes = p.remuneracao, cargaHorariaMes = coalesce(ch.ch_mensal, 220) "
        "from pessoas p left join cargahoraria ch on ch.id = p.idCargaHoraria, fp_processos pr join competencias c on "
        "c.id = pr.idCompetencia where p.id = f.idPessoa and pr.processo = 'fol' and pr.calculado = '1' and "
        "c.ano * 100 + c.mes = (select case when min(k.ano * 100 + k.mes) > extract(year from f.dataInicioGozo) * "
        "100 + extract(month from f.dataInicioGozo) then extract(year from f.dataFimGozo) * 100 + extract(month from "
        "f.dataFimGozo) else extract(year from f.dataInicioGozo) * 100 + extract(month from f.dataInicioGozo) end "
        "from competencias k)");
    // The pay: the days' salary and its third (CF art. 7º, XVII). Each month takes its days' share of them, the last
    // month the rest, as each month's payroll counts them. Social security on each month's share by that month's
    // brackets, vacation pay being part of the month's contribution base (Lei 8.212/1991, art. 28, I); the rate paid
    // is its reference, each month's its own. Income tax on the whole, apart from the month's salary, by the table of
    // the month the receipt is paid in (dependants and social security deducted, or the simplified discount),
    // withheld at source then (Lei 7.713/1988, art. 7º, I and § 1º; CLT art. 145: up to two days before the rest):
    // all of it in the first month.
    const auto parte = [](const std::string& valor, int mes) {
        const std::string primeiro = "round(" + valor + " * d.d1 / a.n, 2)";
        const std::string segundo = "case when a.n > d.d1 + d.d2 then round(" + valor + " * d.d2 / a.n, 2) else " +
                                    valor + " - " + primeiro + " end";
        return mes == 1 ? primeiro : mes == 2 ? segundo : valor + " - " + primeiro + " - (" + segundo + ")";
    };
    const auto doMes = [](int mes, const char* parte) {
        return std::string("extract(") + parte + " from a.m" + std::to_string(mes) + ")";
    };
    std::string bases, contribuicoes, taxas;
    for (int mes = 1; mes <= 3; ++mes)
    {
        const std::string k = std::to_string(mes), base = "b.b" + k, ano = doMes(mes, "year"), m = doMes(mes, "month");
        bases += std::string(mes > 1 ? ", " : "") + parte("a.bruto", mes) + " + " + parte("d.terco", mes) + " b" + k;
        contribuicoes += std::string(mes > 1 ? ", " : "") + "case when " + base + " > 0 then " +
                         inssProgressivoDemo(base, ano, m) + " else 0 end i" + k;
        taxas += std::string(mes > 1 ? ", " : "") + "case when " + base + " > 0 then round(i.i" + k +
                 " * 100 / least(" + base + ", " + tetoInssDemo(ano, m) + "), 2) else 0 end t" + k;
    }
    conexao.Execute(
        "insert into ferias_eventos (idFerias, evento, referencia, valor, valorPrimeiroMes, valorSegundoMes, "
        "valorTerceiroMes, referenciaPrimeiroMes, referenciaSegundoMes, referenciaTerceiroMes) "
        "select f.id, v.evento, v.referencia, v.valor, v.v1, v.v2, v.valor - v.v1 - v.v2, v.r1, v.r2, v.r3 from ferias "
        "f join pessoas p on p.id = f.idPessoa "
        // The months of the rest (up to three: 30 days from 31 January end on 1 March) and the pay.
        "cross join lateral (select f.numDiasGozo n, round(f.salarioCompostoMes * f.numDiasGozo / 30, 2) bruto, "
        "date_trunc('month', f.dataInicioGozo)::date m1, (date_trunc('month', f.dataInicioGozo) + interval '1 "
        "month')::date m2, (date_trunc('month', f.dataInicioGozo) + interval '2 month')::date m3) a "
        "cross join lateral (select least(f.dataFimGozo::date, a.m2 - 1) - f.dataInicioGozo::date + 1 d1, "
        "greatest(0, least(f.dataFimGozo::date, a.m3 - 1) - a.m2 + 1) d2, round(a.bruto / 3, 2) terco) d "
        "cross join lateral (select " +
        bases + ") b cross join lateral (select " + contribuicoes + ") i cross join lateral (select " + taxas +
        ") t cross join lateral (select " +
        irrfDemo("b.b1 + b.b2 + b.b3", "i.i1 + i.i2 + i.i3 + case when p.id % 4 = 0 then 189.59 else 0 end",
                 "extract(year from f.dataReciboFerias)", "extract(month from f.dataReciboFerias)", true) +
        " ir) r cross join lateral (values "
        "('FERI', a.n, a.bruto, " +
        parte("a.bruto", 1) + ", " + parte("a.bruto", 2) +
        ", d.d1, d.d2, a.n - d.d1 - d.d2), "
        "('TERF', 0, d.terco, " +
        parte("d.terco", 1) + ", " + parte("d.terco", 2) +
        ", 0, 0, 0), "
        "('INSF', t.t1, i.i1 + i.i2 + i.i3, i.i1, i.i2, t.t1, t.t2, t.t3), "
        "('IRFF', 0, r.ir, r.ir, 0, 0, 0, 0)) v(evento, referencia, valor, v1, v2, r1, r2, r3) where f.idProcesso is "
        "not null");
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

    // The latest vacation of someone paid overtime has its averages computed by its first print.
    conexao.Execute("update ferias set mediaGravada = '0' where id = (select f.id from ferias f where f.idProcesso "
                    "is not null and f.calculoPartido = '0' and exists (select 1 from fp_calculado c where "
                    "c.idPessoa = f.idPessoa and c.evento = 'HE50') order by f.dataInicioGozo desc, f.id limit 1)");
}
