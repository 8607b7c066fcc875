#pragma once
// One person's mirror day as the justification tests read it back from the database.
#include "ADOConnection.h"

#include <string>

// A member of manager 3's team alone, on office hours in a normal punch group, with the first weekday of early March
// 2024 he did not punch while no vacation or leave kept him off the clock (the demo is loaded for 15/03/2024), and
// his punch group's March period.
struct TDiaSemBatidaDemo
{
    int membro = 0;
    std::string dia; // "yyyy-mm-dd"
    int periodo = 0;
};
inline TDiaSemBatidaDemo diaSemBatidaDemo(TADOConnection& c)
{
    const TPgResult linha = c.executar(
        "select e.id, to_char(d, 'YYYY-MM-DD'), (select pe.id from pt_periodos pe where pe.idgrupobatimento = "
        "g.idgrupobatimento and pe.datainicio = '2024-03-01') from equipes_v e join pt_pessoas_escalas s on "
        "s.idpessoa = e.id and s.codescala = 'SEMC' join pt_grupos_batimentos_pessoas g on g.idpessoa = e.id join "
        "pt_grupos_batimentos gb on gb.id = g.idgrupobatimento and gb.tipogrupo = 'N' cross join "
        "generate_series('2024-03-01'::date, '2024-03-14', '1 day') d where e.idgestor = 3 and e.id <> 3 and "
        "extract(isodow from d) <= 5 and not exists (select 1 from equipes_v o where o.id = e.id and o.idgestor "
        "<> 3) and not exists (select 1 from pt_batimentos b where b.idpessoa = e.id and b.databatimento = d) "
        "and not exists (select 1 from pessoas_movimentacoes m join tabela_movimentacoes t on t.codigo = "
        "m.codmovimentacao and t.influenciaponto = '1' where m.idpessoa = e.id and d between m.datainicial and "
        "coalesce(m.datafinal, d)) "
        "order by e.id, d limit 1");
    if (linha.linhas() != 1)
        return {};
    return {std::stoi(linha.valor(0, 0)), linha.valor(0, 1), std::stoi(linha.valor(0, 2))};
}

// An expression over the day's rows of the table (by id, blank-separated; empty without rows).
inline std::string textoDoDia(TADOConnection& c, int pessoa, const std::string& dia, const std::string& expressao,
                              const std::string& tabela = "pt_espelhoponto", const std::string& coluna = "dataponto")
{
    return c
        .executar("select coalesce(string_agg(" + expressao + ", ' ' order by id), '') from " + tabela +
                  " where idpessoa = " + std::to_string(pessoa) + " and " + coluna + " = '" + dia + "'")
        .valor(0, 0);
}

// The day's justifications as "hours/weighted hours/manager/remark".
inline std::string justificativasDoDia(TADOConnection& c, int pessoa, const std::string& dia)
{
    return textoDoDia(c, pessoa, dia,
                      "to_char(qtdhorasabonofalta, 'HH24:MI') || '/' || coalesce(to_char("
                      "qtdhorasabonofaltacoeficiente, 'HH24:MI'), '-') || '/' || coalesce(idpessoaorigem::text, '-') "
                      "|| '/' || coalesce(observacao, '-')",
                      "pt_justificativas", "dataespelhoponto");
}
