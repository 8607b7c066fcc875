/*
 * Builds and runs the statement behind the short hour-bank table. The SQL is nested: the innermost
 * select folds adjustments into their movements, the next sums them per person, the third turns
 * those sums into numbered lines and the outer one adds the time text. consultaExtratoSinteticoBH
 * checks the group list, builds the text and binds its values without opening it;
 * copiarExtratoSinteticoBH opens it and fills the caller's data set. The two extratoSinteticoBH
 * functions chain these steps, on a given connection or on a pooled one.
 */
#include "uSqlRels.h"

#include "ADOQuery.h"
#include "DataSet.h"
#include "Texto.h"
#include "Variant.h"
#include "uApiCommonsDataSet.h"
#include "uExceptions.h"
#include "uPoolConexao.h"

#include <cctype>
#include <regex>

bool listaInteirosValida(const std::string& lista)
{
    // The whole text has to match: "1, 2" passes, while "1,", "1,,2" and "-1" fail. Such lists are
    // joined into the SQL as text, not bound, so the check must come before the statement is
    // built.
    static const std::regex forma(R"(\s*(\d+\s*(,\s*\d+\s*)*)?)");
    return std::regex_match(lista, forma);
}

bool listaLiteraisValida(const std::string& lista)
{
    // A literal may be empty but can't hold a quote, not even a doubled one: 'F', 'S' passes and
    // 'a''b' fails.
    static const std::regex forma(R"(\s*('[^']*'\s*(,\s*'[^']*'\s*)*)?)");
    return std::regex_match(lista, forma);
}

namespace
{
void atribuir(TParams& params, const std::string& nome, TFieldType tipo, const Variant& valor)
{
    // The loop goes on after a match because a marker may occur several times. A name without a
    // marker changes nothing, and the statement relies on that: :PID and :DF are left out of some
    // of its forms while their values are still assigned.
    for (auto& p : params)
        if (SameText(p.Name(), nome))
        {
            p.setDataType(tipo);
            p.setValue(valor);
        }
}
} // namespace

void atribuirParametro(TParams& params, const std::string& nome, const Variant& valor)
{
    atribuir(params, nome, TFieldType::ftDateTime, valor);
}

void atribuirParametroInteiro(TParams& params, const std::string& nome, int64_t valor)
{
    atribuir(params, nome, TFieldType::ftInteger, Variant(valor));
}

namespace
{
// A zero exit coefficient counts as 1: the division would otherwise fail the whole statement (and with it the
// mirror print and the payslip's bank table). A missing one stays missing.
std::string horasPagasComCoeficiente(const std::string& a)
{
    // Turns paid hours back into bank hours: divided by the exit coefficient, then multiplied by
    // the entry one. With 3 hours paid, exit 1.5 and entry 1, the bank loses 2. Unpaid movements
    // count as 0.
    return "( coalesce( " + a + ".qtdHorasPagas, 0 ) / case when " + a + ".coeficienteSaida = 0 then 1 else " + a +
           ".coeficienteSaida end ) * " + a + ".coeficiente";
}

std::string minutos(const std::string& expr)
{
    return "pck_kv9_ponto.centesimalToMinute( " + expr + " )";
}

// The statement in its four levels. :DI and :DF are the statement's period as whole days.
std::string montarExtrato(int idPessoa, int idCompetencia, const std::string& grupos, bool exibirSaldoMensal,
                          bool sempreExibirAcertoSaldo)
{
    // Movements with their balance adjustments: an adjustment counts with the row it names as origin, except a
    // paid-day difference, which counts its own hours.
    const std::string movimentos =
        "select mov.id, mov.idPessoa, mov.dataBanco, mov.tipoMovimentacao, "
        "case when mov.acertoSaldo = '4' then mov.qtdHoras "
        "else case when mov.id_registroOrigem is null then mov.qtdHoras else 0 end + coalesce( ace.qtdHoras, 0 ) "
        "end as qtdHoras, mov.acertoSaldo, mov.dataPagamento, mov.qtdHorasPagas, mov.dataCompensacao, "
        "mov.coeficiente, mov.coeficienteSaida, mov.inclusaoManual "
        "from pt_bh_movimentacoes mov "
        "left join ( select id_registroOrigem as id, sum( qtdHoras ) as qtdHoras from pt_bh_movimentacoes "
        "where id_registroOrigem is not null group by id_registroOrigem ) ace on ace.id = mov.id";

    // The window of a period row: from the latest of the person's entry, the membership's start and the period's
    // start, to the earliest of the dismissal, the membership's end and the period's end. A person without an entry
    // date has no window, as the greatest of a null has none.
    const std::string entrada = "coalesce( pe.dataTransferenciaEntrada, pe.dataAdmissao )";
    // PostgreSQL's greatest skips nulls, so the case is needed to keep the start null without an
    // entry date; the between tests then match nothing. For a period from 1 March, a membership
    // from 1 February and an entry on 10 March, the window starts on 10 March.
    const std::string wIni = "case when " + entrada + " is null then null else greatest( " + entrada +
                             ", coalesce( gp.dataInicio, p.dataInicio ), p.dataInicio ) end";
    // Open ends fall back to the next date known: without a dismissal or a membership end, the
    // period's end closes the window.
    const std::string wFim = "least( coalesce( pe.dataRescisao, gp.dataFim, p.dataFim ), coalesce( gp.dataFim, "
                             "p.dataFim ), p.dataFim )";
    // The dismissal is left out here on purpose of the payment test: with a dismissal on 20 March
    // in a period ending on 31 March, a movement of 25 March is not counted but a payment of that
    // day is.
    const std::string fimPagto = "least( coalesce( gp.dataFim, p.dataFim ), p.dataFim )";
    const std::string dentro = "mov.dataBanco between " + wIni + " and " + wFim;
    // The opening balance is cut at :DI, or at the entry date when that is later, and not at the
    // period's start. So dtIni matters even when idCompetencia chooses the periods.
    const std::string inicioAnterior = "case when coalesce( ps.dataTransferenciaEntrada, ps.dataAdmissao ) is null "
                                       "then null else greatest( coalesce( ps.dataTransferenciaEntrada, "
                                       "ps.dataAdmissao ), cast( :DI as date ) ) end";

    // One row per person. Movements are joined to the person's periods, and the window tests
    // decide which pairs count; the opening balance is a subquery of its own, so that join can't
    // multiply it. It reads the table directly, whereas the other sums read the folded movements:
    // an origin of 60 with an adjustment of -15 counts there as 45, and the adjustment's own row
    // as 0. Manual entries stay out of credits and debits and go to the adjustments.
    std::string somas =
        "select mov.idPessoa, "
        "( select coalesce( sum( case when bh.dataBanco < " +
        inicioAnterior + " then " + minutos("bh.qtdHoras") +
        " else 0 end ), 0 ) - coalesce( sum( case when bh.dataPagamento < " + inicioAnterior + " then " +
        minutos(horasPagasComCoeficiente("bh")) +
        " else 0 end ), 0 ) from pt_bh_movimentacoes bh left join pessoas ps on ps.id = bh.idPessoa "
        "where bh.idPessoa = mov.idPessoa and bh.dataCompensacao is null and bh.idBancoHoras is not null "
        ") as anterior, "
        "sum( case when mov.tipoMovimentacao = upper( 'C' ) and " +
        dentro + " and mov.acertoSaldo = '0' and mov.inclusaoManual = '0' then " + minutos("mov.qtdHoras") +
        " else 0 end ) as creditos, "
        "sum( case when mov.tipoMovimentacao = upper( 'D' ) and " +
        dentro + " and mov.acertoSaldo = '0' and mov.inclusaoManual = '0' then " + minutos("mov.qtdHoras") +
        " else 0 end ) as debitos, "
        "sum( case when ( mov.acertoSaldo not in( '4', '0' ) or mov.inclusaoManual = '1' ) and " +
        dentro + " then " + minutos("mov.qtdHoras") +
        " else 0 end ) as acertos, "
        "sum( case when mov.acertoSaldo = '4' and " +
        dentro + " then " + minutos("mov.qtdHoras") +
        " else 0 end ) as diferencas, "
        "sum( case when mov.dataPagamento between " +
        wIni + " and " + fimPagto + " then " + minutos(horasPagasComCoeficiente("mov")) +
        " else 0 end ) as pagos "
        "from ( " +
        movimentos +
        " ) mov "
        "left join pessoas pe on pe.id = mov.idPessoa "
        "left join pt_periodos_pessoas pp on pp.idPessoa = mov.idPessoa "
        "left join pt_periodos p on p.id = pp.idPeriodo "
        "left join pt_grupos_batimentos_pessoas gp on gp.idPessoa = mov.idPessoa "
        "and p.idGrupoBatimento = gp.idGrupoBatimento "
        "and ( ( gp.dataFim is null and gp.dataInicio <= p.DataFim ) or ( gp.dataFim is not null and gp.dataFim >= "
        "p.dataInicio and gp.dataInicio <= p.dataFim ) ) "
        // A membership must have been found: the greatest of a missing start has none.
        "where pe.bancoHoras = '1' and gp.dataInicio is not null and p.dataInicio is not null "
        "and mov.dataCompensacao is null ";
    // Two periods overlap when one starts no later than the other ends, in both directions: 16
    // February to 15 March meets 1 to 31 March. With a competence, :DF does not occur in the text
    // at all.
    if (idCompetencia <= 0)
        somas += "and p.dataInicio <= cast( :DF as date ) and p.dataFim >= cast( :DI as date ) ";
    else
        somas += "and p.idCompetencia = " + std::to_string(idCompetencia) + " ";
    somas += "and p.dataInicio is not null and p.dataFim is not null ";
    if (!grupos.empty())
        somas += "and gp.idGrupoBatimento in( " + grupos + " ) ";
    if (idPessoa > 0)
        // Bound (:PID), so that every person's statement is one text with one plan.
        somas += "and mov.idPessoa = :PID ";
    // A person left without a joined row gets no lines at all, not even zeros.
    somas += "group by mov.idPessoa";

    // A null in one sum would otherwise make the whole current balance null.
    const std::string anterior = "coalesce( mov.anterior, 0 )", creditos = "coalesce( mov.creditos, 0 )",
                      debitos = "coalesce( mov.debitos, 0 )", acertos = "coalesce( mov.acertos, 0 )",
                      diferencas = "coalesce( mov.diferencas, 0 )", pagos = "coalesce( mov.pagos, 0 )";
    // The join with the counter repeats a person's row once per line number, and the case picks
    // that line's value. Debits enter through abs, so their stored sign doesn't matter. With
    // opening 600, credits 300, debits -120, adjustments 30 and 200 paid, the monthly balance is
    // 180 and the current one 600 + 180 + 30 - 200 = 610. The paid-day differences are shown but
    // not added.
    std::string linhas =
        "select mov.idPessoa, counter.cont as seq, "
        "case counter.cont when 0 then 'Saldo anterior' when 1 then 'Crédito banco de horas' "
        "when 2 then 'Débito banco de horas' when 3 then 'Acerto de saldo**' when 4 then 'Diferença dias pagos***' "
        "when 5 then 'Horas env. para Folha**' when 6 then 'Saldo mensal**' when 7 then 'Saldo atual' end "
        "as descricao, "
        "case counter.cont when 0 then " +
        anterior + " when 1 then " + creditos + " when 2 then " + debitos + " when 3 then " + acertos +
        " when 4 then " + diferencas + " when 5 then " + pagos + " when 6 then " + creditos + " - abs( " + debitos +
        " ) when 7 then " + anterior + " + ( " + creditos + " - abs( " + debitos + " ) ) + " + acertos + " - " + pagos +
        " end as qtdHoras from ( " + somas +
        " ) mov join ( select generate_series( 0, 7 ) as cont ) counter on 1 = 1 "
        "where ( counter.cont <> 4 or ( counter.cont = 4 and abs( " +
        diferencas + " ) <> 0 ) )";
    // Hiding a line leaves the current balance as it is, since that is worked out from the sums
    // and not from the lines shown. The seq numbers are not closed up, so gaps are normal.
    if (!exibirSaldoMensal)
        linhas += " and ( counter.cont <> 6 )";
    if (!sempreExibirAcertoSaldo)
        linhas += " and ( counter.cont <> 3 or ( counter.cont = 3 and abs( " + acertos + " ) <> 0 ) )";
    linhas += " order by mov.idPessoa, counter.cont";

    return "select quadro.*, pck_kv9_ponto.minutesToTimeString( quadro.qtdHoras, 0 ) as qtdHorasBH from ( " + linhas +
           " ) quadro";
}
} // namespace

std::unique_ptr<TADOQuery> consultaExtratoSinteticoBH(TADOConnection& conexao, int idPessoa, TDateTime dtIni,
                                                      TDateTime dtFim, int idCompetencia,
                                                      const std::string& idsGrupoBatimento, bool exibirSaldoMensal,
                                                      bool sempreExibirAcertoSaldo)
{
    if (!listaInteirosValida(idsGrupoBatimento))
        throw EKV9Exception("Lista de grupos de batimento inválida: " + idsGrupoBatimento);
    auto q = std::make_unique<TADOQuery>(&conexao);
    q->setEnableBCD(false);
    q->setPlanoGenerico(true);
    q->setSQL(montarExtrato(idPessoa, idCompetencia, idsGrupoBatimento, exibirSaldoMensal, sempreExibirAcertoSaldo));
    // The time of day is dropped because the statement compares whole days.
    atribuirParametro(q->Parameters(), "DI", Variant(DateOf(dtIni)));
    atribuirParametro(q->Parameters(), "DF", Variant(DateOf(dtFim)));
    atribuirParametroInteiro(q->Parameters(), "PID", idPessoa);
    return q;
}

void copiarExtratoSinteticoBH(TADOQuery& consulta, TDataSet& dataset)
{
    if (dataset.Active())
        dataset.Close();
    // Opened before the field definitions are cleared, so a failing statement leaves the data set
    // closed but with its old definitions.
    consulta.Open();
    dataset.FieldDefs().clear();
    TDataSetCommons::CloneDataSet(consulta, dataset);
}

void extratoSinteticoBH(TADOConnection& conexao, TDataSet& dataset, int idPessoa, TDateTime dtIni, TDateTime dtFim,
                        int idCompetencia, int /*idCompFolha*/, const std::string& idsGrupoBatimento,
                        bool exibirSaldoMensal, bool sempreExibirAcertoSaldo)
{
    const std::unique_ptr<TADOQuery> q = consultaExtratoSinteticoBH(
        conexao, idPessoa, dtIni, dtFim, idCompetencia, idsGrupoBatimento, exibirSaldoMensal, sempreExibirAcertoSaldo);
    copiarExtratoSinteticoBH(*q, dataset);
}

void extratoSinteticoBH(TDataSet& dataset, int idPessoa, TDateTime dtIni, TDateTime dtFim, int idCompetencia,
                        int idCompFolha, const std::string& idsGrupoBatimento, bool exibirSaldoMensal,
                        bool sempreExibirAcertoSaldo)
{
    // The lease has to live until the rows are copied, because the query runs on its connection.
    auto lease = wPoolConexao().obter(false);
    extratoSinteticoBH(*lease, dataset, idPessoa, dtIni, dtFim, idCompetencia, idCompFolha, idsGrupoBatimento,
                       exibirSaldoMensal, sempreExibirAcertoSaldo);
}
