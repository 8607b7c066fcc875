/*
 * Builds and opens the SQL behind the hour-bank statements: opening and closing balances, daily
 * extracts, and the hours payroll still has to pay. Setters just store filters; each query method
 * turns them into text, nests the subqueries it needs and sends the whole through `abrir`. Dates
 * stay in the text as the markers `:D0`, `:D1`, `:DV` and `:DR`, bound by name in `abrir` or by
 * position in `vincular`. Fragments share fixed aliases (`pe` person, `mov` movement, `gb` punch
 * group, `dp`, `hi`, `ch`), so a condition fits wherever its alias is joined. The payroll and
 * balance-range queries keep their inner builders in members, because the outer builders receive
 * raw pointers to them.
 */
#include "uConsultaBancoHoras.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "SqlParams.h"
#include "Texto.h"
#include "Variant.h"
#include "funcoesBanco.h"
#include "uContextoPortal.h"
#include "uExceptions.h"
#include "uSqlRels.h"

namespace
{
// The in-lists go into the statement exactly as written, so they are checked here first. The
// setters call this before assigning, so a rejected list throws and leaves the earlier filter in
// place.
void exigirLiterais(const std::string& lista)
{
    if (!listaLiteraisValida(lista))
        throw EKV9Exception("Lista de códigos inválida: " + lista);
}

// The table holds centesimal hours while the statements work in minutes: 1.50 hours counts as 90.
// Calls put this inside the sum, so each movement is converted on its own before it is added.
std::string minutos(const std::string& expr)
{
    return "pck_kv9_ponto.centesimalToMinute( " + expr + " )";
}

// Adds the value of the rows that meet the condition and 0 for the others. A condition that
// compares a null, such as the payment date of an unpaid movement, is not true and falls to the 0,
// so the sum stays a number as long as the group has a row.
std::string somaSe(const std::string& condicao, const std::string& valor)
{
    return "sum( case when " + condicao + " then " + minutos("coalesce( " + valor + ", 0 )") + " else 0 end )";
}

// Expects minutes, so a centesimal column must go through `minutos` first. Callers repeat the
// whole expression beside its numeric column because SQL can't use a select alias inside the same
// select list.
std::string texto(const std::string& expr)
{
    return "pck_kv9_ponto.minutesToTimeString( " + expr + " )";
}
} // namespace

// The given dates are cut to the day, because the period tests compare them with booking days. A
// zero end date is replaced by the server's clock, used as it comes. A zero validity date stays
// zero and means no validity filter.
TConsultaBancoHoras::TConsultaBancoHoras(TADOConnection& conexao, std::vector<std::string> idsBancoHoras,
                                         TDateTime dataInicio, TDateTime dataFim, TDateTime dataValidade)
    : fConexao(conexao), fIdsBancoHoras(std::move(idsBancoHoras)), fDataInicio(DateOf(dataInicio)),
      fDataFim(dataFim.isZero() ? contextoPortal().getDataHoraServidor() : DateOf(dataFim)),
      fDataValidade(DateOf(dataValidade))
{
}

// Wraps the single id in a one-element list, so that one bank and several banks follow the same
// path through `fIdsBancoHoras`.
TConsultaBancoHoras::TConsultaBancoHoras(TADOConnection& conexao, int idBancoHoras, TDateTime dataInicio,
                                         TDateTime dataFim, TDateTime dataValidade)
    : TConsultaBancoHoras(conexao, std::vector<std::string>{std::to_string(idBancoHoras)}, dataInicio, dataFim,
                          dataValidade)
{
}

// Defined here because a `unique_ptr` member needs the complete type of what it deletes, and
// `QueryBuilder.h` is included above.
TConsultaBancoHoras::~TConsultaBancoHoras() = default;

// Uses the bank's own validity as the period. The row is checked first, so an unknown id throws
// instead of giving a query object without dates. If the end date reads as zero, the constructor
// puts the server's clock in its place.
std::unique_ptr<TConsultaBancoHoras> TConsultaBancoHoras::doBanco(TADOConnection& conexao, int idBancoHoras)
{
    TADOQuery q(&conexao);
    q.setSQL("select dataInicio, dataFim from pt_bancosHoras where id = :id");
    q.ParamByName("id").setValue(Variant(static_cast<int64_t>(idBancoHoras)));
    q.Open();
    if (q.IsEmpty())
        throw EKV9Exception("Banco de horas ID " + std::to_string(idBancoHoras) + " inexistente");
    return std::make_unique<TConsultaBancoHoras>(conexao, idBancoHoras, q.FieldByName("dataInicio").AsDateTime(),
                                                 q.FieldByName("dataFim").AsDateTime());
}

// Range ends are stored unchecked, here and in the department and position setters, because
// `faixa` passes them through `QuotedStr`. The in-lists have no such step and are checked on
// entry.
void TConsultaBancoHoras::setHierarquia(const std::string& inicial, const std::string& final)
{
    fHierarquiaInicial = inicial;
    fHierarquiaFinal = final;
}
void TConsultaBancoHoras::setHierarquiasIn(const std::string& codigos)
{
    exigirLiterais(codigos);
    fHierarquiasIn = codigos;
}
void TConsultaBancoHoras::setDepartamento(const std::string& inicial, const std::string& final)
{
    fDepartamentoInicial = inicial;
    fDepartamentoFinal = final;
}
void TConsultaBancoHoras::setDepartamentosIn(const std::string& codigos)
{
    exigirLiterais(codigos);
    fDepartamentosIn = codigos;
}
void TConsultaBancoHoras::setCargos(const std::string& inicial, const std::string& final)
{
    fCargoInicial = inicial;
    fCargoFinal = final;
}
void TConsultaBancoHoras::setCargosIn(const std::string& codigos)
{
    exigirLiterais(codigos);
    fCargosIn = codigos;
}
void TConsultaBancoHoras::setTiposPessoa(const std::string& tipos)
{
    exigirLiterais(tipos);
    fTiposPessoa = tipos;
}
// These ids go unquoted into a comparison with `idGrupoBatimento`, so the list has to hold
// integers, not the quoted literals the code lists accept.
void TConsultaBancoHoras::setGruposBatimentoIn(const std::string& ids)
{
    if (!listaInteirosValida(ids))
        throw EKV9Exception("Lista de grupos de batimento inválida: " + ids);
    fGruposBatimentoIn = ids;
}
void TConsultaBancoHoras::setEventoIn(const std::string& codigos)
{
    exigirLiterais(codigos);
    fEventosIn = codigos;
}
void TConsultaBancoHoras::setTipoDiaIn(const std::string& tipos)
{
    exigirLiterais(tipos);
    fTipoDiaIn = tipos;
}
// The time of day is dropped because `setWhereMovimentacao` compares the distance to this date
// with a whole number of days, which a fraction would stop from matching.
void TConsultaBancoHoras::setDataReferencia(TDateTime data)
{
    fDataReferencia = DateOf(data);
}

// A range with both ends is between them; with only the first end it is an equality; with only the second end it
// filters nothing. An in-list wins over the range.
void TConsultaBancoHoras::faixa(std::vector<std::string>& conds, const std::string& coluna, const std::string& in,
                                const std::string& inicial, const std::string& final)
{
    const std::string lista = Trim(in), ini = Trim(inicial), fim = Trim(final);
    if (!lista.empty())
        conds.push_back(coluna + " in(" + lista + ")");
    else if (!ini.empty() && !fim.empty())
    {
        // Both ends are inclusive. Initial '10' and final '20' gives `>= '10'` and `<= '20'`; with
        // the final end blank, the branch below gives `= '10'`.
        conds.push_back(coluna + " >= " + QuotedStr(ini));
        conds.push_back(coluna + " <= " + QuotedStr(fim));
    }
    else if (!ini.empty())
        conds.push_back(coluna + " = " + QuotedStr(ini));
}

// The callback gets the builder by reference and returns a condition written for the alias `pe`.
// Without a callback the result is empty, which callers test before adding an "and".
std::string TConsultaBancoHoras::extraWhere(TQueryBuilder& principal)
{
    return fFunctionExtraWhere ? Trim(fFunctionExtraWhere("pe", 0, principal, true)) : std::string();
}

// Joins the person filters into one text. The active test is added first in every case, so the
// result isn't empty and callers can put " and " next to it unchecked. The statement must have the
// alias `pe`, plus `mov` when inactive people are admitted and `gb` when a punch group is
// filtered.
std::string TConsultaBancoHoras::condicoesPessoas(TQueryBuilder& principal, bool apenasAtivos, bool grupoDoMovimento)
{
    std::vector<std::string> conds;
    // With `apenasAtivos` false, an inactive person still passes on rows that carry a movement, so
    // people who have left keep their history in the statements.
    conds.push_back(apenasAtivos ? "(pe.inativo = '0')" : "(pe.inativo = '0' or mov.qtdHoras is not null)");
    // A chosen person replaces all the other person filters, including the callback and the free
    // filter; just the active test remains beside it.
    if (fIdPessoa > 0)
        conds.push_back("pe.id = " + std::to_string(fIdPessoa));
    else
    {
        faixa(conds, "pe.codHierarquia", fHierarquiasIn, fHierarquiaInicial, fHierarquiaFinal);
        faixa(conds, "pe.codDepartamento", fDepartamentosIn, fDepartamentoInicial, fDepartamentoFinal);
        faixa(conds, "pe.codCargo", fCargosIn, fCargoInicial, fCargoFinal);
        if (!Trim(fTiposPessoa).empty())
            conds.push_back("pe.tipoPessoa in(" + Trim(fTiposPessoa) + ")");
        // A list of groups wins over the single group. `grupoDoMovimento` affects the single-group
        // test alone, which then reads the group from `mov` instead of the joined membership.
        if (!Trim(fGruposBatimentoIn).empty())
            conds.push_back("gb.idGrupoBatimento in(" + Trim(fGruposBatimentoIn) + ")");
        else if (fIdGrupoBatimento > 0)
            conds.push_back((grupoDoMovimento ? "mov.idGrupoBatimento = " : "gb.idGrupoBatimento = ") +
                            std::to_string(fIdGrupoBatimento));
        if (const std::string extra = extraWhere(principal); !extra.empty())
            conds.push_back(extra);
        // The parentheses keep an "or" inside this free text from cancelling the conditions joined
        // before it.
        if (!Trim(fFiltroExtra).empty())
            conds.push_back("(" + Trim(fFiltroExtra) + ")");
    }
    std::string w;
    for (const auto& cnd : conds)
        w += (w.empty() ? "" : " and ") + cnd;
    return w;
}

void TConsultaBancoHoras::setWheresPessoas(TQueryBuilder& b, bool apenasAtivos, bool grupoDoMovimento)
{
    b.addWhere(addAnd(b) + condicoesPessoas(b, apenasAtivos, grupoDoMovimento));
}

// Adds the movement filters on the alias `mov`. Callers that need rows from outside the period,
// such as those working out an opening balance, pass `filtrarDataBanco` false and test the dates
// themselves.
void TConsultaBancoHoras::setWhereMovimentacao(TQueryBuilder& b, bool filtrarDataBanco, bool filtrarBanco)
{
    // Asking for the bank filter with no bank chosen does not mean every bank: it selects the
    // movements stored with bank 0.
    if (filtrarBanco)
        b.addWhere(addAnd(b) + (ExistsFiltroBH() ? getInWhere("mov.idBancoHoras", icIn, fIdsBancoHoras)
                                                 : std::string("mov.idBancoHoras = 0")));
    if (filtrarDataBanco)
        b.addWhere(addAnd(b) + (fDataFim.isZero() ? std::string("mov.dataBanco >= :D0")
                                                  : std::string("mov.dataBanco between :D0 and :D1")));
    if (!fDataValidade.isZero())
        b.addWhere(addAnd(b) + "mov.dataValidade <= :DV");
    // The list of events wins over the single event, as in `faixa`. Both look at the entry event,
    // not the exit event.
    if (!Trim(fEventosIn).empty())
        b.addWhere(addAnd(b) + "mov.eventoEntrada in(" + Trim(fEventosIn) + ")");
    else if (!Trim(fEvento).empty())
        b.addWhere(addAnd(b) + "mov.eventoEntrada = " + QuotedStr(Trim(fEvento)));
    if (!Trim(fTipoMovimentacao).empty())
        b.addWhere(addAnd(b) + "mov.tipoMovimentacao = " + QuotedStr(Trim(fTipoMovimentacao)));
    if (!Trim(fTipoDiaIn).empty())
        b.addWhere(addAnd(b) + "mov.tipoDia in(" + Trim(fTipoDiaIn) + ")");
    // Expired mode takes every validity up to the reference date. Otherwise the match is one exact
    // day, not a window: with a reference of 10 March and `fQtdDiasVencer` 5, a validity of 15
    // March passes and one of 12 March does not. With neither setting, the reference date filters
    // nothing here.
    if (!fDataReferencia.isZero())
    {
        if (fFiltrarVencidos)
            b.addWhere(addAnd(b) + "mov.dataValidade <= :DR");
        else if (fQtdDiasVencer > 0)
            b.addWhere(addAnd(b) + "( (mov.dataValidade > :DR) and ( (mov.dataValidade - :DR) = " +
                       std::to_string(fQtdDiasVencer) + ") )");
    }
}

// The punch-group filters name the membership in force on the movement's day.
void TConsultaBancoHoras::joinGrupo(TQueryBuilder& b) const
{
    // Joined just when a group filter will read `gb`. An unconditional join would repeat a
    // movement for each overlapping membership of the person and inflate the sums built on top of
    // it.
    if (!Trim(fGruposBatimentoIn).empty() || fIdGrupoBatimento > 0)
        b.addLeftJoin("pt_grupos_batimentos_pessoas", "gb",
                      "gb.idPessoa = pe.id and gb.dataInicio <= mov.dataBanco and ( gb.dataFim is null or "
                      "gb.dataFim >= mov.dataBanco )");
}

// Hours paid, in minutes, by the chosen key and payroll month. The process and its month come
// through left joins, so a payment without a process is kept, under a null year and month.
// `aliasCampoChave` goes into the text as the key column's name and must be a valid identifier.
std::unique_ptr<TExADOQuery> TConsultaBancoHoras::getQueryResumoPagtoFolha(TTipoResumoExtrato tipoResumo,
                                                                           const std::string& aliasCampoChave)
{
    std::string chave;
    switch (tipoResumo)
    {
    case TTipoResumoExtrato::treColaborador:
        chave = "pe.id";
        break;
    case TTipoResumoExtrato::treDepartamento:
        // Groups by the leading part of the department code: with a size of 2, '0101' and '0102'
        // are summed under '01'.
        chave = "substr(pe.codDepartamento, 1, " + std::to_string(fTamanhoDepartamento) + ")";
        break;
    case TTipoResumoExtrato::treHierarquia:
        chave = "pe.codHierarquia";
        break;
    case TTipoResumoExtrato::treBancoHoras:
        chave = "mov.idBancoHoras";
        break;
    }
    TQueryBuilder b("pt_bh_movimentacoes", "mov");
    b.setConexaoInterna(&fConexao);
    b.addLeftJoin("fp_processos", "fp", "fp.id = mov.idProcessoPagto");
    b.addLeftJoin("competencias", "co", "co.id = fp.idCompetencia");
    b.addLeftJoin("pessoas", "pe", "pe.id = mov.idPessoa");
    joinGrupo(b);
    // `qtdHorasPagar` takes the exit coefficient out of the paid hours and applies the entry one.
    // With 3.00 hours paid, `coeficientesaida` 1.5 and `coeficiente` 1, it is 3.00 / 1.5 * 1 =
    // 2.00 hours, or 120 minutes, while `qtdHorasPagas` shows 180. A zero exit coefficient counts
    // as 1 to avoid a division by zero.
    b.setFields(chave + " " + aliasCampoChave + ", co.ano anoFolha, co.mes mesFolha, sum( " +
                minutos("( mov.qtdhoraspagas / case when mov.coeficientesaida = 0 then 1 else mov.coeficientesaida "
                        "end ) * mov.coeficiente") +
                " ) qtdHorasPagar, sum( " + minutos("mov.qtdhoraspagas") + " ) qtdHorasPagas");
    setWheresPessoas(b, false);
    // Future mode wants movements booked in the period but paid after its end. Normal mode wants
    // payments made in the period whatever the booking day, so the booking date is left
    // unfiltered.
    setWhereMovimentacao(b, fPagamentoFuturo, true);
    b.addWhere(addAnd(b) + (fPagamentoFuturo ? std::string("mov.dataPagamento > :D1")
                                             : std::string("mov.dataPagamento between :D0 and :D1")));
    b.setGroupBy(chave + ", co.ano, co.mes");
    b.setOrderBy(chave + ", co.ano, co.mes");
    return abrir(b.getInstruction());
}

// One row per person and bank, with every balance taken from a single read of the movements. The
// period is applied inside each sum rather than in the where clause, because the opening balance
// needs the rows from before it.
std::unique_ptr<TExADOQuery> TConsultaBancoHoras::getQueryExtratoSinteticoResumido()
{
    TQueryBuilder b("pt_bh_movimentacoes", "mov");
    b.setConexaoInterna(&fConexao);
    b.addLeftJoin("pessoas", "pe", "pe.id = mov.idPessoa");
    joinGrupo(b);

    // The start day belongs to the period: "before" is strictly less than `:D0`, while the period
    // and the "until the end" tests include both their limits. Booking and payment dates are
    // tested apart, since a movement can be booked before the period and paid within it.
    const std::string antes = "mov.dataBanco < :D0", pagoAntes = "mov.dataPagamento < :D0",
                      noPeriodo = "mov.dataBanco between :D0 and :D1", ateFim = "mov.dataBanco <= :D1",
                      pagoAteFim = "mov.dataPagamento <= :D1";
    // Bookings before the period less payments before it. With 600 minutes booked earlier, 240 of
    // them paid earlier and 100 paid during the period, the opening balance is 360, and those 100
    // lower just the closing one.
    const std::string saldoInicial =
        "( " + somaSe(antes, "mov.qtdHoras") + " - " + somaSe(pagoAntes, "mov.qtdHorasPagas") + " )";
    const std::string cred = somaSe("mov.tipoMovimentacao = upper( 'C' ) and " + noPeriodo, "mov.qtdHoras");
    const std::string deb = somaSe("mov.tipoMovimentacao = upper( 'D' ) and " + noPeriodo, "mov.qtdHoras");
    // Counts every payment up to the end, including those from before the period, which the
    // opening balance has already deducted. With 600 booked and 240 paid earlier, the columns read
    // opening 360, payments 240 and closing 360, so the closing balance can't be derived from the
    // other columns.
    const std::string pagto = somaSe(pagoAteFim, "mov.qtdHorasPagas");
    // The payment text reads the payments of movements booked in the period, not those paid by its end: the
    // statements have always shown it so.
    const std::string txtPagto = somaSe(noPeriodo, "mov.qtdHorasPagas");
    // Computed from all movements up to the end. Debits are stored negative, so one sum covers
    // both types.
    const std::string saldoFinal =
        "( " + somaSe(ateFim, "mov.qtdHoras") + " - " + somaSe(pagoAteFim, "mov.qtdHorasPagas") + " )";
    b.setFields("mov.idPessoa, mov.idBancoHoras, " + saldoInicial + " as qtdSaldoInicial, " + texto(saldoInicial) +
                " as txtSaldoInicial, " + cred + " as qtdHorasCred, " + texto(cred) + " as txtHorasCred, " + deb +
                " as qtdHorasDeb, " + texto(deb) + " as txtHorasDeb, " + pagto + " as qtdHorasPagto, " +
                texto(txtPagto) + " as txtHorasPagto, " + saldoFinal + " as qtdSaldoFinal, " + texto(saldoFinal) +
                " as txtSaldoFinal");
    setWheresPessoas(b, false);
    setWhereMovimentacao(b, false, true);
    // A movement with a compensation date drops out of every column here, the opening balance
    // included.
    b.addWhere(addAnd(b) + "mov.dataCompensacao is null");
    b.setGroupBy("mov.idPessoa, mov.idBancoHoras");

    return abrir(b.getInstruction());
}

// Common exit of the queries that return an open dataset. The text is set before the parameters,
// since the parameter list comes from it, and the caller owns the result.
std::unique_ptr<TExADOQuery> TConsultaBancoHoras::abrir(const std::string& sql)
{
    auto q = std::make_unique<TExADOQuery>();
    q->setConnection(&fConexao);
    // Has numeric columns delivered as floating-point fields instead of BCD ones; it must be set
    // before opening, when the fields are created.
    q->setEnableBCD(false);
    q->setSQL(sql);
    // All four markers are offered to every statement, although many lack `:DV` or `:DR`, which
    // appear just when their filters are set. Dates added to a statement must use one of these
    // names.
    atribuirParametro(q->Parameters(), "D0", Variant(fDataInicio));
    atribuirParametro(q->Parameters(), "D1", Variant(fDataFim));
    atribuirParametro(q->Parameters(), "DV", Variant(fDataValidade));
    atribuirParametro(q->Parameters(), "DR", Variant(fDataReferencia));
    q->Open();
    return q;
}

// The person filters of `condicoesPessoas` without the active and punch-group tests. The result
// can be empty, so callers check it before adding "and".
std::string TConsultaBancoHoras::whereExtratoBH(bool prefixoDepartamento)
{
    std::vector<std::string> conds;
    if (fIdPessoa > 0)
        conds.push_back("pe.id = " + std::to_string(fIdPessoa));
    else
    {
        // Comparing the cut code lets a range reach the levels below. With a size of 2 and the
        // range '01' to '01', '0102' cut to '01' passes, whereas the full code sorts after '01'
        // and would be left out.
        const std::string departamento =
            prefixoDepartamento ? "substr( pe.codDepartamento, 1, " + std::to_string(fTamanhoDepartamento) + " )"
                                : std::string("pe.codDepartamento");
        faixa(conds, "pe.codHierarquia", fHierarquiasIn, fHierarquiaInicial, fHierarquiaFinal);
        faixa(conds, departamento, fDepartamentosIn, fDepartamentoInicial, fDepartamentoFinal);
        faixa(conds, "pe.codCargo", fCargosIn, fCargoInicial, fCargoFinal);
        if (!Trim(fTiposPessoa).empty())
            conds.push_back("pe.tipoPessoa in(" + Trim(fTiposPessoa) + " )");
        // This builder exists just to satisfy the callback's signature. Its returned text is all
        // that is used, so the condition must be complete with the alias `pe`.
        TQueryBuilder principal("pessoas", "pe");
        if (const std::string extra = extraWhere(principal); !extra.empty())
            conds.push_back(extra);
        if (!Trim(fFiltroExtra).empty())
            conds.push_back("( " + Trim(fFiltroExtra) + " )");
    }
    std::string w;
    for (const auto& cnd : conds)
        w += (w.empty() ? "" : " and ") + cnd;
    return w;
}

// The bank filter of the extracts, empty when no bank is chosen. `a` names the movement source,
// and the statement must also have `pe`, because the first branch reads the person's union.
std::string TConsultaBancoHoras::whereExtrato(const std::string& a)
{
    if (!ExistsFiltroBH())
        return "";
    // Besides rows of the chosen banks, it admits rows without a bank when the person brought a
    // non-zero balance in those banks into the period and their union has one of them valid during
    // it. For a person with no earlier movement the sum is null, which is not `<> 0`, so that
    // branch fails.
    std::string w = "( ( " + a + ".idBancoHoras is null and ( select sum( " + minutos("qtdHoras") +
                    " ) from pt_bh_movimentacoes where idPessoa = " + a + ".idPessoa and " +
                    getInWhere("idBancoHoras", icIn, fIdsBancoHoras) +
                    " and dataBanco < :D0 ) <> 0 and pe.idSindicato in ( select bh.idSindicato from pt_bancosHoras "
                    "bh where " +
                    getInWhere("bh.id", icIn, fIdsBancoHoras) +
                    " and bh.dataInicio <= :D1 and ( bh.dataFim >= :D0 or bh.dataFim is null ) ) ) or " +
                    getInWhere(a + ".idBancoHoras", icIn, fIdsBancoHoras) + " )";
    if (!fDataValidade.isZero())
        w += " and " + a + ".dataValidade <= :DV";
    return w;
}

// Three layers: `base` gives each movement its share of the period, `meio` sums per person and
// finds the opening balance, and the outer select adds the person's data, the filters and the
// formatted texts. `pResumido` changes just the columns and the order, not the figures.
std::unique_ptr<TExADOQuery> TConsultaBancoHoras::getQueryExtratoSintetico(bool pResumido)
{
    const bool comGrupo = !Trim(fGruposBatimentoIn).empty() || fIdGrupoBatimento > 0;
    // Paid hours brought back from the exit to the entry coefficient, with null as 0 hours and a
    // zero exit coefficient as 1. `meio` repeats the formula for payments before the period, and
    // the two must stay equal for the balances to agree.
    const std::string pagoComCoef = minutos(
        "( coalesce( bh.qtdhoraspagas, 0 ) / case when bh.coeficientesaida = 0 then 1 else bh.coeficientesaida end ) "
        "* bh.coeficiente");
    // Every movement with its part in the period.
    std::string base =
        "select bh.id, bh.idPessoa, bh.idBancoHoras, bh.dataBanco, bh.tipoMovimentacao, bh.dataValidade, bh.evento, "
        "bh.tipoDia, bh.inclusaoManual, bh.coeficiente, bh.coeficienteSaida, bh.eventoEntrada, bh.dataPagamento, "
        "bh.idProcessoPagto, bh.acertoSaldo, " +
        std::string(comGrupo ? "gb.idgrupobatimento, " : "") +
        "case when bh.dataCompensacao is null and bh.tipoMovimentacao = 'C' and bh.dataBanco between :D0 and :D1 "
        "then " +
        minutos("bh.qtdHoras") +
        " else 0 end as qtdHorasCred, case when bh.dataCompensacao is null and bh.tipoMovimentacao = 'D' and "
        "bh.dataBanco between :D0 and :D1 then " +
        minutos("bh.qtdHoras") + " else 0 end as qtdHorasDeb, case when bh.dataPagamento between :D0 and :D1 then " +
        pagoComCoef +
        " else 0 end as qtdHorasPagto, case when bh.dataBanco between :D0 and :D1 and bh.dataPagamento > :D1 then 1 "
        "else 0 end as IsPagtoFuturo, case when bh.dataBanco between :D0 and :D1 and bh.dataPagamento > :D1 then " +
        pagoComCoef +
        " else 0 end as qtdHorasPagtoFut from pt_bh_movimentacoes bh left join pessoas pe on pe.id = bh.idPessoa";
    std::vector<std::string> conds;
    if (comGrupo)
    {
        // Takes the membership in force on the booking day. The condition added next then drops
        // the movements whose day has no membership in the wanted group.
        base += " left join pt_grupos_batimentos_pessoas gb on gb.idPessoa = bh.idPessoa and ( ( gb.dataFim is null "
                "and bh.dataBanco >= gb.dataInicio ) or ( bh.dataBanco between gb.dataInicio and gb.dataFim ) )";
        conds.push_back(!Trim(fGruposBatimentoIn).empty()
                            ? "gb.idGrupoBatimento in( " + Trim(fGruposBatimentoIn) + " )"
                            : "gb.idGrupoBatimento = " + std::to_string(fIdGrupoBatimento));
    }
    if (const std::string w = whereExtrato("bh"); !w.empty())
        conds.push_back(w);
    for (size_t i = 0; i < conds.size(); ++i)
        base += (i == 0 ? " where " : " and ") + conds[i];

    // Per person (per group and person with a group, plus the bank with one chosen).
    const std::string chave = std::string(comGrupo ? "sint.idgrupobatimento, " : "") + "sint.idPessoa" +
                              (ExistsFiltroBH() ? ", sint.idBancoHoras" : "");
    // A transfer date wins over the admission date as the person's arrival.
    const std::string entrada = "coalesce( ps.dataTransferenciaEntrada, ps.dataAdmissao )";
    // The opening balance is cut at the later of the arrival and the period's start: for a period
    // from 1 March, an arrival on 10 February gives 1 March and one on 10 March gives 10 March.
    // The explicit null test is needed because PostgreSQL's `greatest` skips nulls and would
    // return `:D0`. With a null cut no date compares as earlier, so the opening balance is 0.
    const std::string desde =
        "case when " + entrada + " is null then null else greatest( cast( :D0 as date ), " + entrada + " ) end";
    const std::string doBanco = ExistsFiltroBH() ? " and sub.idBancoHoras = sint.idBancoHoras" : "";
    // `base` isn't limited to the period, so a person with older movements alone still gets a row,
    // with zeros for the period and an opening balance. That balance comes from a separate
    // correlated read of the table, tied to the same person and, with a bank chosen, the same
    // bank.
    const std::string meio =
        "select " + chave +
        ", sum( sint.qtdHorasCred ) qtdHorasCred, sum( sint.qtdHorasDeb ) qtdHorasDeb, "
        "sum( sint.qtdHorasPagto ) qtdHorasPagto, max( sint.IsPagtoFuturo ) isPagtoFuturo, "
        "sum( sint.qtdHorasPagtoFut ) qtdHorasPagtoFut, ( select coalesce( sum( case when sub.dataBanco < " +
        desde + " then " + minutos("sub.qtdHoras") +
        " else 0 end ), 0 ) - coalesce( sum( case when sub.dataPagamento < " + desde + " then " +
        minutos("( coalesce( sub.qtdhoraspagas, 0 ) / case when sub.coeficientesaida = 0 then 1 else "
                "sub.coeficientesaida end ) * sub.coeficiente") +
        " else 0 end ), 0 ) from pt_bh_movimentacoes sub left join pessoas ps on ps.id = sub.idPessoa where "
        "sub.idPessoa = sint.idPessoa and sub.dataCompensacao is null" +
        doBanco + " ) qtdSaldoInicial from ( " + base + " ) sint group by " + chave;

    // Debits are already negative and are therefore added: 360 + 120 + (-60) - 180 = 240 minutes.
    // Payments after the period stay out of this sum and show in their own columns.
    const std::string saldos =
        "mov.qtdSaldoInicial, " + texto("mov.qtdSaldoInicial") + " txtSaldoInicial, mov.qtdHorasCred, " +
        texto("mov.qtdHorasCred") + " txtHorasCred, mov.qtdHorasDeb, " + texto("mov.qtdHorasDeb") +
        " txtHorasDeb, mov.qtdHorasPagto, " + texto("mov.qtdHorasPagto") +
        " txtHorasPagto, ( mov.qtdSaldoInicial + mov.qtdHorasCred + mov.qtdHorasDeb - mov.qtdHorasPagto ) as "
        "qtdSaldoFinal, " +
        texto("( mov.qtdSaldoInicial + mov.qtdHorasCred + mov.qtdHorasDeb - mov.qtdHorasPagto )") + " txtSaldoFinal";
    // The test adds absolute values so that opposite amounts don't cancel out: a credit of 60 and
    // a debit of -60 total 120 and keep the person listed, where a plain sum would give 0.
    std::string sql = "select " +
                      (pResumido ? "mov.idPessoa, " + saldos
                                 : camposPessoa() + ", " + (ExistsFiltroBH() ? "mov.idBancoHoras, " : "") + saldos +
                                       ", mov.isPagtoFuturo, mov.qtdHorasPagtoFut, " + texto("mov.qtdHorasPagtoFut") +
                                       " txtHorasPagtoFut") +
                      " from pessoas pe join ( " + meio + " ) mov on mov.idPessoa = pe.id" + joinsExtras("pe") +
                      " where ( abs( mov.qtdSaldoInicial ) + abs( mov.qtdHorasCred ) + abs( mov.qtdHorasDeb ) ) > 0";
    if (const std::string w = whereExtratoBH(); !w.empty())
        sql += " and " + w;
    sql += " order by " + (pResumido ? std::string("mov.idPessoa") : ordemPessoas());
    auto q = abrir(sql);
    q->setReadOnly(true);
    return q;
}

// The person column sets: select, group and order columns. ipTodos stands for every set but the event.
namespace
{
// The event set has to be requested by name because its columns are sums. Including it under
// `ipTodos` would force a group by on every plain person list.
bool tem(const TSetInformacoesPessoa& conjunto, TInformacoesPessoa info)
{
    return conjunto.count(info) > 0 || (info != ipEvento && conjunto.count(ipTodos) > 0);
}

// Skips empty parts, so a column set that wasn't requested leaves no stray comma. The select,
// group and order lists rely on this.
std::string juntar(const std::vector<std::string>& partes)
{
    std::string r;
    for (const auto& p : partes)
        if (!p.empty())
            r += (r.empty() ? "" : ", ") + p;
    return r;
}

const char* const CAMPOS_HIERARQUIA =
    "pe.codHierarquia, hi.nome as nomeHierarquia, hi.tipoInscricao as tipoInscricao, hi.numInscricao as "
    "numInscricao, hi.end_logradouro as end_rua_hierarq, hi.end_numero as end_numero_hierarq, hi.end_bairro as "
    "end_bairro_hierar, hi.end_cidade as end_cidade_hierarq, hi.end_uf as end_uf_hierarq, hi.end_cep as "
    "end_cep_hierarq";
// The same columns as `CAMPOS_HIERARQUIA` without their aliases. A column added there must be
// added here too, or the grouped statements fail.
const char* const GRUPO_HIERARQUIA = "pe.codHierarquia, hi.nome, hi.tipoInscricao, hi.numInscricao, "
                                     "hi.end_logradouro, hi.end_numero, hi.end_bairro, hi.end_cidade, hi.end_uf, "
                                     "hi.end_cep";
// Has no aliases, so the same text serves both the select list and the group by.
const char* const CARGA_HORARIA = "ch.ch_mensal, ch.ch_semanal, ch.ch_dsr";

// A movement's hours with the sign of another quantity.
std::string comSinal(const std::string& sinal, const std::string& valor)
{
    // `valor` has to be a magnitude: with a sign source of -600 and a value of 350 the result is
    // -350. A sign source of zero counts as positive.
    return "case when " + sinal + " < 0 then -1 else 1 end * ( " + valor + " )";
}
} // namespace

// Needs the joins of `joinsExtras`, or equal ones, for `dp`, `hi` and `ch`. Asking for `ipEvento`
// also brings in sums over `mov`, so the statement must then be grouped by `groupByPessoas` with
// the same set.
std::string TConsultaBancoHoras::camposPessoa(const TSetInformacoesPessoa& c) const
{
    const std::string n = std::to_string(fTamanhoDepartamento);
    return juntar(
        {tem(c, ipColaborador) ? "pe.id idPessoa, pe.codigo, pe.nome, pe.remuneracao, pe.tipoSalario" : "",
         tem(c, ipDepartamento) ? "substr( pe.codDepartamento, 1, " + n + ") departamento, dp.nome as nomeDepartamento"
                                : "",
         tem(c, ipHierarquia) ? CAMPOS_HIERARQUIA : "", tem(c, ipCargaHoraria) ? CARGA_HORARIA : "",
         tem(c, ipEvento)
             ? "mov.eventoEntrada evento, mov.descEvento, sum( mov.qtdHoras ) qtdHoras, " +
                   texto("sum( mov.qtdHoras )") + " txtHoras, sum( mov.qtdHorasCompensadas ) qtdHorasCompensadas, " +
                   texto("sum( mov.qtdHorasCompensadas )") +
                   " txtHorasCompensadas, sum( mov.qtdSaldoSaida ) qtdSaldoSaida, " +
                   texto("sum( mov.qtdSaldoSaida )") + " txtSaldoSaida, sum( mov.valorNominal ) valorNominal"
             : ""});
}

std::string TConsultaBancoHoras::camposPessoa() const
{
    return camposPessoa({ipTodos});
}

// Must name every plain column that `camposPessoa` selects for the same set, with the aliases and
// the event sums left out.
std::string TConsultaBancoHoras::groupByPessoas(const TSetInformacoesPessoa& c) const
{
    return juntar({tem(c, ipColaborador) ? "pe.id, pe.codigo, pe.nome, pe.remuneracao, pe.tipoSalario" : "",
                   tem(c, ipDepartamento)
                       ? "substr(pe.codDepartamento, 1, " + std::to_string(fTamanhoDepartamento) + "), dp.nome"
                       : "",
                   tem(c, ipHierarquia) ? GRUPO_HIERARQUIA : "", tem(c, ipCargaHoraria) ? CARGA_HORARIA : "",
                   tem(c, ipEvento) ? "mov.eventoEntrada, mov.descEvento" : ""});
}

// From the widest level to the narrowest: hierarchy, department, person, event. The department
// counts just when departments are being grouped, and any ordering other than by id or code falls
// back to the name.
std::string TConsultaBancoHoras::ordemPessoas(const TSetInformacoesPessoa& c) const
{
    const char* pessoa = fTipoOrdenacao == TTipoOrdenacao::toPorId       ? "pe.id"
                         : fTipoOrdenacao == TTipoOrdenacao::toPorCodigo ? "pe.codigo"
                                                                         : "pe.nome";
    return juntar({tem(c, ipHierarquia) ? "pe.codHierarquia" : "",
                   tem(c, ipDepartamento) && fAgruparDepartamentos
                       ? "substr(pe.codDepartamento, 1, " + std::to_string(fTamanhoDepartamento) + ")"
                       : "",
                   tem(c, ipColaborador) ? pessoa : "", tem(c, ipEvento) ? "mov.eventoEntrada" : ""});
}

std::string TConsultaBancoHoras::ordemPessoas() const
{
    return ordemPessoas({ipTodos});
}

// The department is looked up by its cut code, so with a size of 2 a person in '0102' shows the
// name of '01'. The left joins keep people who lack a department, hierarchy or workload.
std::string TConsultaBancoHoras::joinsExtras(const std::string& a) const
{
    return " left join departamentos dp on dp.codigo = substr( " + a + ".codDepartamento, 1, " +
           std::to_string(fTamanhoDepartamento) + ") left join hierarquias hi on hi.codigo = " + a +
           ".codHierarquia left join cargaHoraria ch on ch.id = " + a + ".idCargaHoraria";
}

bool TConsultaBancoHoras::temGrupo() const
{
    return !Trim(fGruposBatimentoIn).empty() || fIdGrupoBatimento > 0;
}

// Outer builders point into these members, so a statement's text must be taken before this is
// called.
void TConsultaBancoHoras::resetBuilders()
{
    fBuilderMovIn.reset();
    fBuilderMov.reset();
    fBuilderPessoas.reset();
    fBuilder.reset();
    fBuilderGpBat.reset();
    fBuilderMovSaldoBH.reset();
    fBuilderCompensacoes.reset();
}

// Matches the marker's name whatever its case. `DR` is the fallback, so a marker with a new name
// needs its own branch here or it receives the reference date.
Variant TConsultaBancoHoras::valorParametro(const std::string& nome) const
{
    const std::string n = UpperCase(nome);
    return Variant(n == "D0" ? fDataInicio : n == "D1" ? fDataFim : n == "DV" ? fDataValidade : fDataReferencia);
}

// The statements' dates are markers bound here by position, as a builder's parameters are; the builder opens on
// the object's connection.
void TConsultaBancoHoras::vincular(TQueryBuilder& b) const
{
    b.setConexaoInterna(&fConexao);
    // A marker used several times counts once per use: a text with `:D1`, `:D0`, `:D1` has
    // positions 0, 1 and 2. The statement must be finished by now, since a condition added later
    // could shift the positions.
    const TSqlComParametros p = ParseSQLParams(b.getInstruction());
    for (size_t i = 0; i < p.nomes.size(); ++i)
        b.setParameter(static_cast<int>(i), valorParametro(p.nomes[i]), TFieldType::ftDateTime);
}

// One line per person and day, further split by type, manual flag, payment reference and
// compensating date. With a bank chosen it reads the per-bank view; otherwise it reads the one
// spanning banks and reports bank 1. The text is assembled by hand, and the builders just supply
// pieces of it.
std::unique_ptr<TExADOQuery> TConsultaBancoHoras::getQueryExtratoAnalitico()
{
    resetBuilders();
    const bool banco = ExistsFiltroBH();
    // Goes into both the select list and the group by of the inner query, so the two change
    // together.
    const std::string bancoId = banco ? "mov.idBancoHoras, " : "";
    // Per person and day: the last row of the day gives the balances.
    const std::string interno =
        "select mov.idPessoa, " + bancoId +
        "mov.dataBanco, mov.dataPagtoRef, mov.dataCompensando, mov.tipoMovimentacao, mov.txtTipoMovimentacao, "
        "mov.inclusaoManual, max( mov.id ) id, min( mov.dataValidade ) dataValidade, max( mov.dataPagamento ) "
        "dataPagamento, max( mov.isPagamento ) isPagamento, max( mov.tipoCompensando ) tipoCompensando, max( "
        "mov.txtTipoCompensando ) txtTipoCompensando, sum( mov.qtdHoras ) qtdHoras, sum( mov.qtdHorasCompensadas ) "
        "qtdHorasCompensadas, sum( mov.qtdHorasCompensando ) qtdHorasCompensando, sum( mov.qtdHorasPagasBH ) "
        "qtdHorasPagasBH, sum( mov.qtdHorasPagasBHRef ) qtdHorasPagasBHRef, ( array_agg( mov.qtdSaldoAnterior order "
        "by mov.dataBanco desc, mov.id desc, mov.qtdSaldoAnterior desc ) )[1] qtdSaldoAnterior, ( array_agg( "
        "mov.qtdSaldoAtual order by mov.dataBanco desc, mov.dataPagamento desc nulls last, mov.id desc, "
        "mov.qtdSaldoAtual desc ) )[1] qtdSaldoAtual from " +
        std::string(banco ? "extrato_bh_compensacoes_v" : "extrato_multi_v") +
        " mov where mov.dataBanco between :D0 and :D1 and mov.dataFiltro <= :D1 group by mov.idPessoa, " + bancoId +
        "mov.dataBanco, mov.dataPagtoRef, mov.dataCompensando, mov.tipoMovimentacao, mov.txtTipoMovimentacao, "
        "mov.inclusaoManual";
    // In the per-bank view a row can have no bank, and its opening balance is then asked of the
    // database package. The other view's column is used as it is.
    const std::string anterior =
        banco ? "case when mov.idBancoHoras is null then pck_kv9_ponto.getSaldoAnteriorBH( pe.id, :D0 ) else "
                "mov.qtdSaldoAnterior end"
              : std::string("mov.qtdSaldoAnterior");
    const std::string futuro = "mov.dataPagtoRef > :D1";
    // When the reference payment falls after the period, the hours come from the `Ref` column
    // instead, and `pagasFut` repeats them as a future payment so that a reader can tell the two
    // apart.
    const std::string pagas = "case when " + futuro + " then mov.qtdHorasPagasBHRef else mov.qtdHorasPagasBH end";
    const std::string pagasFut = "case when " + futuro + " then mov.qtdHorasPagasBHRef else 0 end";
    TQueryBuilder b("pessoas", "pe");
    b.setFields(camposPessoa() + ", " + (banco ? "mov.idBancoHoras, " : "1 as idBancoHoras, ") +
                "mov.id, mov.dataBanco, mov.dataValidade, case when mov.qtdHoras < 0 then 'D' else 'C' end "
                "tipoMovimentacao, case when mov.qtdHoras < 0 then 'Débito' else 'Crédito' end txtTipoMovimentacao, "
                "mov.inclusaoManual, mov.isPagamento, mov.qtdHoras, " +
                texto("mov.qtdHoras") + " txtHoras, " + pagas + " qtdHorasPagas, " + texto(pagas) + " txtHorasPagas, " +
                pagasFut + " qtdHorasPagtoFut, " + texto(pagasFut) + " txtHorasPagtoFut, case when " + futuro +
                " then 1 else 0 end isPagtoFuturo, mov.dataCompensando, mov.tipoCompensando, mov.txtTipoCompensando, "
                "mov.qtdHorasCompensando, " +
                texto("mov.qtdHorasCompensando") + " txtHorasCompensando, mov.qtdHorasCompensadas, " +
                texto("mov.qtdHorasCompensadas") + " txtHorasCompensadas, case when " + futuro +
                " then mov.dataPagtoRef else mov.dataPagamento end dataPagamento, " + anterior + " qtdSaldoAnterior, " +
                texto(anterior) + " txtSaldoAnterior, mov.qtdSaldoAtual, " + texto("mov.qtdSaldoAtual") +
                " txtSaldoAtual");
    std::string sql =
        "select " + b.GetFields() + " from ( " + interno + " ) mov join pessoas pe on pe.id = mov.idPessoa";
    if (temGrupo())
        sql += " left join pt_grupos_batimentos_pessoas gb on gb.idPessoa = pe.id and gb.dataInicio <= mov.dataBanco "
               "and ( gb.dataFim is null or gb.dataFim >= mov.dataBanco )";
    sql += joinsExtras("pe");
    // A scratch builder, used just to turn the movement filters into text. Both flags are false
    // because the inner query already limits the dates and `whereExtrato` handles the bank.
    TQueryBuilder filtros("pessoas", "pe");
    setWhereMovimentacao(filtros, false, false);
    std::string w = Trim(filtros.getWhere());
    w += (w.empty() ? "" : " and ") + condicoesPessoas(b, false, false);
    if (const std::string e = whereExtrato("mov"); !e.empty())
        w += " and " + e;
    // Drops lines with neither hours nor payment. With a bank chosen, a line whose opening balance
    // isn't zero stays, so a person with no movement in the period still shows the balance carried
    // in.
    w += " and ( mov.qtdHoras <> 0 or mov.qtdHorasPagasBH <> 0" +
         (banco ? " or ( " + anterior + " ) <> 0" : std::string()) + " )";
    // Null payment dates come first, so a day's unpaid lines precede its paid ones; the remaining
    // columns keep the order stable for a reader following the running balance.
    sql += " where " + w + " order by " + ordemPessoas() + ", mov.dataBanco, " +
           (banco ? "mov.idBancoHoras" : "idBancoHoras") +
           ", dataPagamento nulls first, mov.isPagamento, mov.id, mov.dataCompensando, mov.inclusaoManual";
    auto q = abrir(sql);
    resetBuilders();
    return q;
}

// Lists the rows of the view spanning banks without grouping them, unlike the daily extract.
// Besides the period, just the person filters of `whereExtratoBH` apply, with departments compared
// by their cut code.
std::unique_ptr<TExADOQuery> TConsultaBancoHoras::getQueryExtratoAnaliticoMulti()
{
    std::string w = whereExtratoBH(true);
    const std::string sql =
        "select " + camposPessoa() +
        ", 1 as idBancoHoras, bh.id, bh.dataBanco, bh.dataValidade, bh.tipoMovimentacao, bh.txtTipoMovimentacao, "
        "bh.dataPagamento, bh.dataPagtoRef, bh.inclusaoManual, bh.isPagamento, bh.qtdHoras, " +
        texto("bh.qtdHoras") + " txtHoras, bh.qtdHorasPagasBH, " + texto("bh.qtdHorasPagasBH") +
        " txtHorasPagasBH, bh.qtdHorasPagasFolha, bh.dataCompensando, bh.tipoCompensando, bh.txtTipoCompensando, "
        "bh.qtdHorasCompensando, " +
        texto("bh.qtdHorasCompensando") + " txtHorasCompensando, bh.qtdHorasCompensadas, bh.qtdSaldoAnterior, " +
        texto("bh.qtdSaldoAnterior") + " txtSaldoAnterior, bh.qtdSaldoAtual, " + texto("bh.qtdSaldoAtual") +
        " txtSaldoAtual from pessoas pe join extrato_multi_v bh on bh.idPessoa = pe.id" + joinsExtras("pe") +
        " where bh.dataBanco between :D0 and :D1 and bh.dataFiltro <= :D1 and ( pe.inativo = '0' OR bh.qtdHoras IS "
        "NOT NULL ) and abs( bh.qtdSaldoAnterior ) + abs( bh.qtdHoras ) + abs( bh.qtdSaldoAtual ) > 0" +
        (w.empty() ? std::string() : " and " + w) + " order by " + ordemPessoas() +
        ", bh.dataBanco, bh.id, bh.dataPagamento nulls first, bh.isPagamento, bh.dataCompensando";
    return abrir(sql);
}

// Payroll's open hours, built from the inside out: later compensations, then single movements,
// then sums per bank, person and day, then names and values. The returned builder points to the
// inner ones held by this object, so its text must be read before `resetBuilders` or another call
// replaces them.
std::unique_ptr<TQueryBuilder> TConsultaBancoHoras::getQueryPagtoFolha(bool pMovimentacaoIndividual)
{
    const std::string eventos = std::string(fHabilitarColEvento ? "mov.eventoEntrada, " : "") +
                                (fHabilitarEventoPagto ? "mov.eventoSaida, " : "");
    // Minutes of each movement compensated by movements dated after the period, which payroll adds back.
    fBuilderCompensacoes = std::make_unique<TQueryBuilder>("pt_bh_compensacoes", "comp");
    fBuilderCompensacoes->addLeftJoin("pt_bh_movimentacoes", "compensando", "compensando.id = comp.idCompensando");
    fBuilderCompensacoes->setFields("comp.idCompensado id, sum( " + minutos("comp.qtdHoras") + " ) qtdHoras");
    // Just compensations made by movements dated after the period count here; as of the period's
    // end those hours were still open.
    fBuilderCompensacoes->addWhere("(" + minutos("comp.qtdHoras") + " <> 0) and compensando.dataBanco > :D1");
    fBuilderCompensacoes->setGroupBy("comp.idCompensado");

    // Hours already used up by compensation, less the part used after the period. With
    // `qtdHorasCompensando` 0, `qtdHorasCompensadas` 200 and 50 of it later, the result is 150, so
    // a movement of 600 keeps 450. When one movement type is chosen, compensation counts as 0 and
    // the full hours remain.
    const std::string compensadas =
        Trim(fTipoMovimentacao).empty()
            ? std::string("( mov.qtdHorasCompensando + mov.qtdHorasCompensadas - coalesce( descompensados.qtdHoras, 0 "
                          ") )")
            : std::string("0");
    fBuilderMovIn = std::make_unique<TQueryBuilder>("extrato_bh_compensacoes_ev_v", "mov");
    fBuilderMovIn->addLeftJoin(fBuilderCompensacoes.get(), "descompensados", "descompensados.id = mov.id");
    // Zero coefficients become 1 at this level so that the levels above can divide without testing
    // again. The paid columns are made absolute because those levels subtract magnitudes and
    // restore the sign afterwards.
    fBuilderMovIn->setFields(
        "mov.id, mov.idBancoHoras, mov.idPessoa, mov.dataBanco, mov.dataValidade, mov.tipoMovimentacao, "
        "mov.tipoDia, mov.dataPagamento, " +
        eventos +
        "case when mov.coeficienteEntrada = 0 then 1 else mov.coeficienteEntrada end coeficienteEntrada, case when "
        "mov.coeficienteSaida = 0 then 1 else mov.coeficienteSaida end coeficienteSaida, mov.qtdHoras, " +
        comSinal("mov.qtdHoras", "abs( mov.qtdHoras ) - abs( " + compensadas + " )") + " qtdHorasSaida, " +
        compensadas +
        " qtdHorasCompensadas, case when mov.dataValidade <= :DR then 1 else 0 end isVencido, abs( "
        "mov.qtdHorasPagasBH ) qtdHorasPagasBH, abs( mov.qtdHorasPagasFolha ) qtdHorasPagasFolha");
    setWhereMovimentacao(*fBuilderMovIn, true, true);
    // With one type chosen, a movement stays while it has no payment date or its payment differs
    // from its hours. Otherwise it stays while something is left after compensation and payment:
    // 600 - 150 - 450 = 0 is dropped.
    const std::string tipo = UpperCase(Trim(fTipoMovimentacao));
    fBuilderMovIn->addWhere(
        addAnd(*fBuilderMovIn) +
        (tipo == "D" || tipo == "C"
             ? std::string("( mov.dataPagamento is null or ( coalesce( abs( mov.qtdHoras ), 0 ) - coalesce( abs( "
                           "mov.qtdHorasPagasBH ), 0 ) <> 0 ) )")
             : "( abs( mov.qtdHoras ) - abs( " + compensadas + " ) - abs( mov.qtdHorasPagasBH ) ) <> 0"));

    // Per bank, person and day (and movement).
    const std::string grupo = "mov.idBancoHoras, mov.idPessoa, mov.dataBanco" +
                              std::string(fHabilitarColEvento ? ", mov.eventoEntrada" : "") +
                              (fHabilitarEventoPagto ? ", mov.eventoSaida" : "") +
                              (pMovimentacaoIndividual ? ", mov.id" : "");
    fBuilderMov = std::make_unique<TQueryBuilder>(fBuilderMovIn.get(), "mov");
    // `qtdSaldoSaida` turns the remaining minutes from the entry to the exit coefficient,
    // truncating each movement before the sum. With 100 minutes left, entry 1.5 and exit 2, 100 /
    // 1.5 * 2 = 133.33 becomes 133, and a debit becomes -133. Without individual movements, `max(
    // mov.id )` still gives each line an id.
    fBuilderMov->setFields(
        grupo + (pMovimentacaoIndividual ? "" : ", max( mov.id ) as id") +
        ", max( mov.dataValidade ) dataValidade, max( mov.tipoMovimentacao ) tipoMovimentacao, max( "
        "mov.coeficienteEntrada ) coeficienteEntrada, max( mov.coeficienteSaida ) coeficienteSaida, max( "
        "mov.isVencido ) isVencido, sum( mov.qtdHoras ) qtdHoras, sum( mov.qtdHorasSaida ) qtdHorasSaida, sum( "
        "mov.qtdHorasCompensadas ) qtdHorasCompensadas, sum( mov.qtdHorasPagasBH ) qtdHorasPagasBH, sum( "
        "mov.qtdHorasPagasFolha ) qtdHorasPagasFolha, sum( " +
        comSinal("mov.qtdHoras", "trunc( ( ( abs( mov.qtdHoras ) - abs( mov.qtdHorasCompensadas ) - abs( "
                                 "mov.qtdHorasPagasBH ) ) / mov.coeficienteEntrada ) * mov.coeficienteSaida )") +
        " ) qtdSaldoSaida");
    fBuilderMov->setGroupBy(grupo);

    // Worked out from the day's sums, so credits and debits grouped together are netted first. A
    // sum of -600 with 150 compensated and 100 paid gives -350.
    const std::string saldoEntrada =
        comSinal("mov.qtdHoras", "abs( mov.qtdHoras ) - abs( mov.qtdHorasCompensadas ) - abs( mov.qtdHorasPagasBH )");
    auto b = std::make_unique<TQueryBuilder>(fBuilderMov.get(), "mov");
    b->setFields("mov.*, " +
                 std::string(fHabilitarColEvento
                                 ? "ev.nome nomeEvento, ( mov.eventoEntrada || ' ' || ev.nome ) descEvento, "
                                 : "") +
                 saldoEntrada +
                 " qtdSaldoEntrada, pck_kv9_ponto.getvalornominalbh( mov.idpessoa, mov.qtdSaldoSaida "
                 ") valornominal");
    // An event code missing from `fp_eventos` keeps its line, with a null name and, since
    // concatenating a null gives null, a null description.
    if (fHabilitarColEvento)
        b->addLeftJoin("fp_eventos", "ev", "ev.codigo = mov.eventoEntrada");
    // Repeats the whole expression because a where clause can't see the alias `qtdSaldoEntrada` of
    // its own select.
    if (fFiltrarSaldoZero)
        b->addWhere("( (" + saldoEntrada + ") <> 0 )");
    // Done last, after the optional join and condition, because the parameters are bound by
    // position.
    vincular(*b);
    return b;
}

// One line per day or per movement, with the person's data around the payroll subquery. The
// subquery's text is embedded with its markers, and `abrir` binds them by name for the whole
// statement.
std::unique_ptr<TExADOQuery> TConsultaBancoHoras::getQueryPagtoFolhaAnalitico(bool pMovimentacaoIndividual)
{
    resetBuilders();
    const std::unique_ptr<TQueryBuilder> pagto = getQueryPagtoFolha(pMovimentacaoIndividual);
    // These columns exist in the subquery just when the same switches added them there, so both
    // places must test the same flags.
    const std::string eventos =
        std::string(fHabilitarColEvento ? "mov.eventoEntrada, mov.nomeEvento, mov.descEvento, " : "") +
        (fHabilitarEventoPagto ? "mov.eventoSaida, " : "");
    std::string sql =
        "select " + camposPessoa() + ", mov.id, mov.dataBanco, mov.dataValidade, " + eventos + "mov.qtdHoras, " +
        texto("mov.qtdHoras") +
        " txtHoras, mov.qtdHorasPagasBH, mov.qtdHorasPagasFolha, case when mov.qtdHoras < 0 then 'Déb' else 'Créd' "
        "end txtTipoMovimentacao, mov.coeficienteEntrada, mov.coeficienteSaida, mov.isVencido, "
        "mov.qtdHorasCompensadas, " +
        texto("mov.qtdHorasCompensadas") + " txtHorasCompensadas, mov.qtdSaldoEntrada, " +
        texto("mov.qtdSaldoEntrada") + " txtSaldoEntrada, mov.qtdSaldoSaida, " + texto("mov.qtdSaldoSaida") +
        " txtSaldoSaida, mov.valorNominal from ( " + pagto->getInstruction() +
        " ) mov join pessoas pe on pe.id = mov.idPessoa";
    if (temGrupo())
        sql += " left join pt_grupos_batimentos_pessoas gb on gb.idPessoa = pe.id and gb.dataInicio <= mov.dataBanco "
               "and ( gb.dataFim is null or gb.dataFim >= mov.dataBanco )";
    // Payroll lines are for active people alone, unlike the extracts. Lines with no exit balance
    // are dropped, since they leave nothing to pay.
    sql += joinsExtras("pe") + " where " + condicoesPessoas(*pagto, true, false) +
           " and ( coalesce( mov.qtdSaldoSaida, 0 ) <> 0 )";
    if (!fDataValidade.isZero())
        sql += " and mov.dataValidade <= :DV";
    sql += " order by " + ordemPessoas() + ", mov.dataBanco" + (fHabilitarColEvento ? ", mov.eventoEntrada" : "") +
           (fHabilitarEventoPagto ? ", mov.eventoSaida" : "");
    auto q = abrir(sql);
    resetBuilders();
    return q;
}

// The same open hours added up over the period per person and, when enabled, per event.
std::unique_ptr<TExADOQuery> TConsultaBancoHoras::getQueryPagtoFolhaSintetico()
{
    resetBuilders();
    const std::unique_ptr<TQueryBuilder> pagto = getQueryPagtoFolha(false);
    // The comma between the two columns appears just when both are enabled. This text is used in
    // the select list and in the group by, so it carries no aliases.
    const std::string eventos = std::string(fHabilitarColEvento ? "mov.eventoEntrada, mov.descEvento" : "") +
                                (fHabilitarColEvento && fHabilitarEventoPagto ? ", " : "") +
                                (fHabilitarEventoPagto ? "mov.eventoSaida" : "");
    const std::string grupo = groupByPessoas({ipTodos}) + (eventos.empty() ? "" : ", " + eventos);
    std::string soma =
        "select " + camposPessoa() + (eventos.empty() ? "" : ", " + eventos) +
        ", sum( mov.qtdHoras ) qtdHoras, sum( mov.qtdHorasPagasBH ) qtdHorasPagasBH, sum( mov.qtdHorasPagasFolha ) "
        "qtdHorasPagasFolha, sum( mov.qtdHorasCompensadas ) qtdHorasCompensadas, sum( mov.qtdSaldoEntrada ) "
        "qtdSaldoEntrada, sum( mov.qtdSaldoSaida ) qtdSaldoSaida, case when sum( mov.qtdHoras ) < 0 then 'Déb' else "
        "'Créd' end txtTipoMovimentacao, max( mov.coeficienteEntrada ) coeficienteEntrada, max( "
        "mov.coeficienteSaida ) coeficienteSaida, max( mov.isVencido ) isVencido from ( " +
        pagto->getInstruction() + " ) mov join pessoas pe on pe.id = mov.idPessoa";
    // The movements carry no punch group of their own: a group filter reads the membership of the day.
    if (temGrupo())
        soma += " left join pt_grupos_batimentos_pessoas gb on gb.idPessoa = pe.id and gb.dataInicio <= mov.dataBanco "
                "and ( gb.dataFim is null or gb.dataFim >= mov.dataBanco )";
    soma += joinsExtras("pe") + " where " + condicoesPessoas(*pagto, true, false) + " group by " + grupo;
    // The outer level exists to work on the finished sums. The nominal value is asked once for a
    // person's total, not added up from daily values, and days of 60 and -60 cancel out and remove
    // the line.
    const std::string sql = "select mov.*, " + texto("mov.qtdHoras") + " txtHoras, " + texto("mov.qtdSaldoSaida") +
                            " txtSaldoSaida, pck_kv9_ponto.getValorNominalBH( mov.idPessoa, mov.qtdSaldoSaida ) "
                            "valorNominal from ( " +
                            soma + " ) mov where ( coalesce( mov.qtdSaldoSaida, 0 ) <> 0 ) order by " +
                            std::string(fTipoOrdenacao == TTipoOrdenacao::toPorId       ? "mov.idPessoa"
                                        : fTipoOrdenacao == TTipoOrdenacao::toPorCodigo ? "mov.codigo"
                                                                                        : "mov.nome");
    auto q = abrir(sql);
    resetBuilders();
    return q;
}

// Sums the open hours per event within the requested person columns. The event columns come from
// the payroll query, so `fHabilitarColEvento` must be on or the statement names columns that don't
// exist.
std::unique_ptr<TQueryBuilder> TConsultaBancoHoras::GetBuilderSaldoPorFaixa(const TSetInformacoesPessoa& tipo,
                                                                            bool isResumo)
{
    fBuilderMovSaldoBH = getQueryPagtoFolha(false);
    TSetInformacoesPessoa conjunto = tipo;
    // The event is taken out so that its columns are added once, after the person's, and put back
    // below because grouping and ordering need it either way.
    conjunto.erase(ipEvento);
    // The summary leaves out the formatted hour texts, because its caller sums the minutes again
    // and formats the totals itself.
    const std::string evento =
        isResumo ? std::string("mov.eventoEntrada evento, mov.descEvento, sum( mov.qtdHoras ) qtdHoras, sum( "
                               "mov.qtdHorasCompensadas ) qtdHorasCompensadas, sum( mov.qtdSaldoSaida ) qtdSaldoSaida, "
                               "sum( mov.valorNominal ) valorNominal")
                 : camposPessoa({ipEvento});
    const std::string pessoas = camposPessoa(conjunto);
    fBuilderPessoas = std::make_unique<TQueryBuilder>(fBuilderMovSaldoBH.get(), "mov");
    fBuilderPessoas->addLeftJoin("pessoas", "pe", "pe.id = mov.idPessoa");
    joinGrupo(*fBuilderPessoas);
    fBuilderPessoas->addLeftJoin("departamentos", "dp",
                                 "dp.codigo = substr( pe.codDepartamento, 1, " + std::to_string(fTamanhoDepartamento) +
                                     ")");
    fBuilderPessoas->addLeftJoin("hierarquias", "hi", "hi.codigo = pe.codHierarquia");
    fBuilderPessoas->addLeftJoin("cargaHoraria", "ch", "ch.id = pe.idCargaHoraria");
    fBuilderPessoas->setFields((pessoas.empty() ? "" : pessoas + ", ") + evento);
    setWheresPessoas(*fBuilderPessoas, false);
    conjunto.insert(ipEvento);
    fBuilderPessoas->setGroupBy(groupByPessoas(conjunto));
    fBuilderPessoas->setOrderBy(ordemPessoas(conjunto));

    // The extra level lets the filter use `qtdSaldoSaida`, which is a sum inside and can't be
    // tested in that query's own where clause. For a summary, the caller filters instead.
    auto b = std::make_unique<TQueryBuilder>(fBuilderPessoas.get(), "mov");
    b->setFields("mov.*");
    if (!isResumo && fFiltrarSaldoZero)
        b->addWhere("( (mov.qtdSaldoSaida) <> 0 )");
    vincular(*b);
    return b;
}

std::unique_ptr<TExADOQuery> TConsultaBancoHoras::GetQueryPrincipalSaldoPorFaixa(const TSetInformacoesPessoa& tipo)
{
    resetBuilders();
    // `b` relies on builders held by the object, so the query is opened from its text before they
    // are released.
    const std::unique_ptr<TQueryBuilder> b = GetBuilderSaldoPorFaixa(tipo, false);
    auto q = abrir(b->getInstruction());
    resetBuilders();
    return q;
}

std::unique_ptr<TExADOQuery> TConsultaBancoHoras::GetQueryResumoSaldoPorFaixa(const TSetInformacoesPessoa& tipo)
{
    // The detail is built per person, hierarchy and department whatever `tipo` says; `tipo` just
    // decides which of those columns the second grouping keeps.
    const std::unique_ptr<TQueryBuilder> b =
        GetBuilderSaldoPorFaixa({ipColaborador, ipHierarquia, ipDepartamento}, true);
    // Reads the set directly, not through `tem`, so `ipTodos` doesn't imply either level here.
    const bool departamento = tipo.count(ipDepartamento) > 0, hierarquia = tipo.count(ipHierarquia) > 0;
    const std::string prefixo = "substr(mov.departamento, 1, " + std::to_string(fTamanhoDepartamento) + ")";
    const std::string hierarquiaCampos =
        "mov.codHierarquia, mov.nomeHierarquia, mov.tipoInscricao, mov.numInscricao, mov.end_rua_hierarq, "
        "mov.end_numero_hierarq, mov.end_bairro_hierar, mov.end_cidade_hierarq, mov.end_uf_hierarq, "
        "mov.end_cep_hierarq";
    const std::string grupo = juntar({departamento ? prefixo + ", mov.nomeDepartamento" : "",
                                      hierarquia ? hierarquiaCampos : "", "mov.evento, mov.descEvento"});
    const std::string campos =
        juntar({departamento ? prefixo + " departamento, mov.nomeDepartamento" : "", hierarquia ? hierarquiaCampos : "",
                "mov.evento, mov.descEvento, sum( mov.valorNominal ) valorNominal, sum( mov.qtdHoras ) qtdHoras, " +
                    texto("sum( mov.qtdHoras )") + " txtHoras, sum( mov.qtdHorasCompensadas ) qtdHorasCompensadas, " +
                    texto("sum( mov.qtdHorasCompensadas )") +
                    " txtHorasCompensadas, sum( mov.qtdSaldoSaida ) qtdSaldoSaida, " +
                    texto("sum( mov.qtdSaldoSaida )") + " txtSaldoSaida"});
    std::string sql = "select " + campos + " from ( " + b->getInstruction() + " ) mov";
    // Removes the detail lines before they are summed. The exit balance is unaffected, but the
    // hours on such lines are lost to the other totals: a person with 300 minutes compensated and
    // a zero exit balance adds nothing to `qtdHorasCompensadas`.
    if (fFiltrarSaldoZero)
        sql += " where ( (mov.qtdSaldoSaida) <> 0 )";
    // Orders by hierarchy, then by department when departments are grouped, then by event;
    // `juntar` omits the levels not in use.
    sql += " group by " + grupo + " order by " +
           juntar({hierarquia ? "mov.codHierarquia" : "", departamento && fAgruparDepartamentos ? prefixo : "",
                   "mov.evento"});
    return abrir(sql);
}
