/*
 * Prepares the records that decide how much vacation a person earns: leave movements that can
 * cancel an acquisition period, and absences counted per month. Leave rows become processed
 * movements in `processar` and are tested step by step in `analise`; `buscarInicioSemPerda`
 * repeats that test over monthly steps to find a start that no leave cancels. `calcular` stores
 * the person and the window first, since the overridable `abrirConsulta` reads them, and then
 * merges the rows with the absences added by the caller. The competence and part-time helpers
 * serve the same calculations.
 */
#include "CalculoAdicionais.h"

#include "ADOQuery.h"
#include "uCompetenciaFolha.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// The time of day is dropped so that later subtractions give whole days. A null stays apart from a
// real date, which is how an open movement is recognised.
std::optional<TDateTime> dataOuNada(TField& campo)
{
    if (campo.IsNull())
        return std::nullopt;
    return DateOf(campo.AsDateTime());
}

// Dates subtract to a fractional number of days; the cut is towards zero, so 14.9 becomes 14.
int diasInteiros(double dias)
{
    return static_cast<int>(std::trunc(dias));
}
} // namespace

// ---- TMovimentacoesColaborador
// ---------------------------------------------------------------------------------------

TMovimentacoesColaborador::TMovimentacoesColaborador(TADOConnection* conexao, int idPessoa, TDateTime inicio,
                                                     TDateTime fim, TDateTime fimCompetencia)
    : fConexao(conexao), idPessoa(idPessoa), inicial(inicio), final(fim), fFimCompetencia(fimCompetencia)
{
}

// Two ranges overlap when one begins by the end of the other and ends on or after its beginning,
// hence `:p2` is the window's end and `:p3` its start. An override must keep the three parameters,
// because `processar` binds them all.
std::string TMovimentacoesColaborador::getCondicaoBuilder() const
{
    return "pm.idPessoa = :p1 and pm.dataInicial <= :p2 and ( pm.datafinal is null or pm.datafinal >= :p3 )";
}

// A condition on `tm` also drops movements without a row in tabela_movimentacoes, which the left
// join alone would keep.
std::string TMovimentacaoPerdeFerias::getCondicaoBuilder() const
{
    return TMovimentacoesColaborador::getCondicaoBuilder() + " and tm.perdeFerias='1'";
}

void TMovimentacoesColaborador::processar()
{
    TADOQuery q(fConexao);
    // Rows are ordered by start because the overload below keeps the end and the suspension flag
    // of the last row it handles, and `analise` adds up days in list order.
    q.setSQL("select pm.dataInicial, pm.dataFinal, tm.perdeFerias, tm.perdeFeriasPrazo, tm.perdeFeriasTipoPrazo,"
             " tm.perdeFeriasTipoContagem, tm.diasRemuneracao, tm.caracSusp, tm.caracSusp_prazo,"
             " tm.caracSusp_tipoPrazo, tm.descricaoresumida,"
             " pck_kv9_util.getDiasAfastMesmoMotivo(pm.idPessoa, pm.idMovimentacaoOrigem, pm.dataInicial::date,"
             " upper('T')) diasMesmoMotivo"
             " from pessoas_movimentacoes pm left join tabela_movimentacoes tm on tm.codigo=pm.codMovimentacao"
             " where " +
             getCondicaoBuilder() + " order by pm.dataInicial");
    q.ParamByName("p1").setValue(Variant(int64_t{idPessoa}));
    q.ParamByName("p2").setValue(Variant(final));
    q.ParamByName("p3").setValue(Variant(inicial));
    q.Open();
    std::vector<TLinhaMovimentacao> linhas;
    for (q.First(); !q.Eof(); q.Next())
    {
        TLinhaMovimentacao l;
        l.dataInicial = DateOf(q.FieldByName("dataInicial").AsDateTime());
        l.dataFinal = dataOuNada(q.FieldByName("dataFinal"));
        // Null must stay distinct from 0: null counts the leave from its first day, while 0 counts
        // it from the day before.
        if (!q.FieldByName("diasRemuneracao").IsNull())
            l.diasRemuneracao = static_cast<int>(q.FieldByName("diasRemuneracao").AsInteger());
        l.diasMesmoMotivo = static_cast<int>(q.FieldByName("diasMesmoMotivo").AsInteger());
        l.perdeFerias = q.FieldByName("perdeFerias").AsString();
        l.perdeFeriasPrazo = static_cast<int>(q.FieldByName("perdeFeriasPrazo").AsInteger());
        l.perdeFeriasTipoPrazo = q.FieldByName("perdeFeriasTipoPrazo").AsString();
        l.perdeFeriasTipoContagem = q.FieldByName("perdeFeriasTipoContagem").AsString();
        l.caracSusp = q.FieldByName("caracSusp").AsString();
        l.caracSuspPrazo = static_cast<int>(q.FieldByName("caracSusp_prazo").AsInteger());
        l.caracSuspTipoPrazo = q.FieldByName("caracSusp_tipoPrazo").AsString();
        l.descricaoResumida = q.FieldByName("descricaoresumida").AsString();
        linhas.push_back(std::move(l));
    }
    processar(linhas);
}

// Replaces the list with one processed movement per row whose counted start is not after the end
// of the competence. `fDataFinalMovimentacao` and `fCaracterizaSuspensao` are overwritten on the
// way, so they end up describing the last row that was not skipped.
void TMovimentacoesColaborador::processar(const std::vector<TLinhaMovimentacao>& linhas)
{
    movimentosColaborador.clear();
    for (const TLinhaMovimentacao& l : linhas)
    {
        TMovimentoColaborador m;
        // A leave from 1 March with 15 paid days starts to count on 1 March + 15 - 1 = 15 March.
        // If 10 days were already used for the same reason, 5 remain and it counts from 5 March;
        // if none remain, from the day before the leave.
        m.inicio =
            l.diasRemuneracao ? l.dataInicial + std::max(0, *l.diasRemuneracao - l.diasMesmoMotivo) - 1 : l.dataInicial;
        if (m.inicio > fFimCompetencia)
            continue;
        m.fim = l.dataFinal.value_or(semDataFinal);
        // Taken before the cuts below, so it keeps the stored end even when `m.fim` is shortened.
        fDataFinalMovimentacao = m.fim;
        // With a process end set, an open movement becomes a closed one and `aberto()` is false
        // from here on. Without it the end stays at -1, which is not later than the competence, so
        // the second test leaves it open.
        if (m.aberto() && fDataFinalProcesso.value() > 0)
            m.fim = fDataFinalProcesso;
        else if (m.fim > fFimCompetencia)
            m.fim = fFimCompetencia;
        // An open movement has no end to compare with; its start stays.
        if (!m.aberto() && m.inicio > m.fim)
            m.inicio = m.fim;
        m.perdeFeriasPrazo = l.perdeFeriasPrazo;
        m.perdeFerias = l.perdeFerias == "1";
        m.caracSusp = l.caracSusp == "1";
        m.caracSuspPrazo = l.caracSuspPrazo;
        m.caracSuspTipoPrazo = l.caracSuspTipoPrazo == "M" ? tpMes : tpDia;
        fCaracterizaSuspensao = m.caracSusp;
        if (m.perdeFerias)
        {
            // An open movement is measured up to the end of the window. A leave from 15 March with
            // a term of 6 months must last until 14 September or later; with a term of 30 days,
            // until 13 April or later. Both results are stored and `analise` picks the one for the
            // type's unit.
            const TDateTime e = m.aberto() ? final : m.fim;
            m.perdeFeriasCasoTpPrazoMeses = IncMonth(m.inicio, m.perdeFeriasPrazo) - 1 <= e;
            m.perdeFeriasCasoTpPrazoDias = m.inicio + m.perdeFeriasPrazo - 1 <= e;
            mensagemPerdaPeriodoAquisitivo = l.descricaoResumida + " superior a " + std::to_string(m.perdeFeriasPrazo) +
                                             (l.perdeFeriasTipoPrazo == "D" ? " dia(s) " : " mes(es) ");
            m.perdeFeriasTipoPrazo = l.perdeFeriasTipoPrazo == "D" ? tpDia : tpMes;
            m.perdeFeriasTipoContagem = l.perdeFeriasTipoContagem == "P" ? tcPeriodoAquisitivo : tcConsecutivo;
        }
        movimentosColaborador.push_back(m);
    }
}

// Grants the twelfth first and takes it back on a loss. The caller recognises a loss by comparing
// `atual` with the value it passed in, and has to restart its period from the new date.
void TMovimentacaoPerdeFerias::analise(TDateTime& atual, TDateTime anterior, int& avos, TDateTime iniPer,
                                       TDateTime fimPer)
{
    ++avos;
    int dias = 0;
    const auto perder = [&](TDateTime novoAtual) {
        perdeuPeriodoAquisitivo = true;
        // Integer division keeps complete years: 7 twelfths become 0, and 14 become 12.
        avos = (avos / 12) * 12;
        atual = novoAtual;
    };
    for (const TMovimentoColaborador& m : movimentosColaborador)
    {
        // A consecutive leave cancels the period at a step whose end it covers, provided it lasts
        // the whole term. The loop then goes on with the moved `atual`, so a later leave is tested
        // against the new date. For a leave still open, -1 + 1 gives date 0, on which the callers'
        // outer loops stop.
        if (m.perdeFeriasTipoContagem == tcConsecutivo)
        {
            const bool duracao =
                m.perdeFeriasTipoPrazo == tpMes ? m.perdeFeriasCasoTpPrazoMeses : m.perdeFeriasCasoTpPrazoDias;
            // A leave that begins on the 15th day of the step or later leaves the step's twelfth earned.
            if (m.inicio <= atual && (atual <= m.fim || m.aberto()) && duracao && m.inicio - anterior + 1 < 15)
                perder(m.fim + 1);
        }
        else if (atual <= fimPer && (m.fim >= iniPer || m.aberto()))
        {
            const TDateTime fimContado = m.aberto() ? fimPer : std::min(m.fim, fimPer);
            // The leave is cut to the acquisition period and both end days count: 20 January to 10
            // February adds 22 days. The sum covers the whole period, not just the part up to
            // `atual`.
            dias += diasInteiros(fimContado - std::max(m.inicio, iniPer)) + 1;
            // Months become days at 30.5 each, so 6 months allow 183 days and the 184th loses the
            // period.
            const int limite =
                m.perdeFeriasTipoPrazo == tpDia ? m.perdeFeriasPrazo : diasInteiros(m.perdeFeriasPrazo * 30.5);
            if (dias > limite)
            {
                // The next period starts after the part counted, at the latest on the day after
                // `fimPer`. Remaining movements wait for the next call, which brings the new
                // period's bounds.
                perder(fimContado + 1);
                break;
            }
        }
    }
}

TDateTime ultimoDiaMes(int mes, int ano)
{
    return EncodeDate(ano, mes, DaysInAMonth(ano, mes));
}

// Month and year are completed separately, while `fimFolha` follows the payroll even when another
// month is asked for. With a payroll in May 2024, a call with month 3 and year 0 gives March 2024
// and a `fimFolha` of 31 May 2024.
TCompetenciaCalculo competenciaCalculo(int mes, int ano)
{
    TCompetenciaCalculo r{mes, ano, {}};
    const TCompetenciaFolha* folha = getCompetenciaFolha();
    const bool definida = folha && folha->isDefined();
    if (definida && r.mes == 0)
        r.mes = folha->getMes();
    if (definida && r.ano == 0)
        r.ano = folha->getAno();
    r.fimFolha = definida       ? ultimoDiaMes(folha->getMes(), folha->getAno())
                 : r.definida() ? ultimoDiaMes(r.mes, r.ano)
                                : EncodeDate(9999, 12, 31);
    return r;
}

// The bands must stay in ascending order, as the first limit not below the hours wins: 22 hours
// give 16 days, 22.5 give 18 and 26 give 0.
int diasGozoTempoParcial(double horas)
{
    const std::pair<double, int> faixas[] = {{5, 8}, {10, 10}, {15, 12}, {20, 14}, {22, 16}, {25, 18}};
    for (const auto& [limite, dias] : faixas)
        if (horas <= limite)
            return dias;
    return 0;
}

// `tiposContrato` goes into the SQL text as it is, so it has to be a ready list of quoted codes
// such as 'P'. `mes` and `ano` must form a real month, because its first and last days are built
// from them.
int diasContratoTempoParcial(TADOConnection& conexao, int idPessoa, int mes, int ano, const std::string& tiposContrato,
                             const std::string& tipoPessoa)
{
    TADOQuery q(&conexao);
    q.setSQL("select p.id, c.ch_semanal from pessoas_contratos_trabalho pc"
             " left join pessoas p on p.id = pc.idPessoa left join cargahoraria c on c.id = p.idCargaHoraria"
             " where pc.idPessoa = :P0 and pc.tipo in (" +
             tiposContrato +
             ") and pc.dataInicial <= :P1"
             " and ( pc.dataFinal is null or pc.dataFinal >= :P2 ) and p.tipoPessoa = :tipoPessoa");
    q.ParamByName("P0").setValue(Variant(int64_t{idPessoa}));
    q.ParamByName("P1").setValue(Variant(EncodeDate(ano, mes, 1)));
    q.ParamByName("P2").setValue(Variant(ultimoDiaMes(mes, ano)));
    q.ParamByName("tipoPessoa").setValue(tipoPessoa);
    q.Open();
    return q.IsEmpty() ? 0 : diasGozoTempoParcial(q.FieldByName("ch_semanal").AsFloat());
}

// Walks the steps of the candidate period and restarts after a loss. With a candidate of 1 March
// and a consecutive leave counted from 10 April to 20 October under a 6-month term, the step from
// 1 April to 1 May finds the loss, and the start becomes 21 October. A candidate of 0 is returned
// unchanged.
TDateTime buscarInicioSemPerda(TDateTime candidato, TDateTime dataLimite, TDateTime fimPeriodo,
                               const TBuscaPerdas& busca)
{
    TDateTime e = fimPeriodo.value() == 0 ? IncMonth(candidato, 12) - 1 : fimPeriodo;
    TDateTime n = candidato;
    bool mudou = true;
    bool esgotou = false;
    while (mudou && n.value() > 0 && !esgotou)
    {
        mudou = false;
        // Read again after each move of the start, since the earlier set covered the window of the
        // earlier start.
        auto mov = busca.movimentos(n, dataLimite.value() > 0 ? std::min(dataLimite, e) : e);
        TDateTime anterior = n;
        // Required by `analise`; the search result does not depend on it.
        int avos = 0;
        for (int x = 0; x <= 12;)
        {
            TDateTime d = busca.passo(n, x);
            // `analise` changes `d` on a loss, and this copy shows whether it did.
            const TDateTime passo = d;
            // The flag stays set within one set of movements, so `aoPerder` is told of the first
            // loss found in each set read.
            const bool perdido = mov->perdeuPeriodoAquisitivo;
            mov->analise(d, anterior, avos, n, e);
            if (!perdido && mov->perdeuPeriodoAquisitivo && busca.aoPerder)
                busca.aoPerder(*mov, anterior, e);
            // Tested before a moved date is accepted, so a start beyond the limit is not taken and
            // the last one found is returned.
            if (busca.limiteBusca.value() > 0 && d > busca.limiteBusca)
            {
                esgotou = true;
                break;
            }
            if (d != passo)
            {
                // A loss opens a full new year at the moved date, walked again from step 0;
                // `mudou` then makes the outer loop check it with fresh movements.
                n = d;
                e = IncMonth(n, 12) - 1;
                x = 0;
                mudou = true;
            }
            else
                ++x;
            anterior = d;
        }
    }
    return n;
}

// ---- TFaltas --------------------------------------------------------------------------------------------------------

int faltasDaLinha(const std::string& referencia, double faltas, double chDsr)
{
    if (referencia == "D")
        return static_cast<int>(std::trunc(faltas));
    if (referencia == "H" && chDsr > 0)
        return static_cast<int>(std::trunc(faltas / chDsr));
    return 0;
}

TFaltas::TFaltas(TADOConnection& conexao) : fConexao(conexao) {}

// `calcular` builds its keys with the same format, and `faltasDoMes` finds them by text, so the
// formats must change together. March 2024 gives "202403".
std::string TFaltas::chaveMes(TDateTime data)
{
    char chave[16];
    std::snprintf(chave, sizeof chave, "%04d%02d", YearOf(data), MonthOf(data));
    return chave;
}

int TFaltas::faltasDoMes(const std::string& chave) const
{
    const auto it = faltasPorCompetencias.find(chave);
    return it == faltasPorCompetencias.end() ? 0 : it->second;
}

// The payroll select compares year and month, not days, so a window from 20 January to 10 March
// takes in all of January and March. The `k2.id is not null` test matters because a null inside a
// `not in` list would reject every payroll row.
std::unique_ptr<TDataSet> TFaltas::abrirConsulta()
{
    auto q = std::make_unique<TADOQuery>(&fConexao);
    // The payroll's absence events, and those of the person's normal terminations (whose months the payroll rows
    // leave to them).
    q->setSQL(
        "select * from ("
        "select k.ano, k.mes, e.referencia, sum(c.referencia) faltas, max(h.ch_dsr) ch_dsr, c.idProcesso"
        " from fp_param_grupoeventos g"
        " left join fp_eventos e on e.codigo = g.evento"
        " left join fp_fichaFinanceira_v c on c.evento = e.codigo"
        " left join fp_processos p on p.id = c.idProcesso"
        " left join competencias k on k.id = p.idCompetencia"
        " left join pessoas f on f.id = c.idPessoa"
        " left join cargaHoraria h on h.id = f.idCargaHoraria"
        " where g.grupo = 'FA' and e.referencia in ('H','D') and c.idPessoa = :P0"
        " and (( k.ano > :P1 or ( k.ano = :P2 and k.mes >= :P3 ) ) and ( k.ano < :P4 or ( k.ano = :P5 and k.mes <= :P6 "
        ")))"
        " and (k.mes::text || k.ano::text) not in (select k2.mes::text || k2.ano::text from rescisoes r"
        "  join rescisoes_eventos re on re.idrescisao = r.id"
        "  left join fp_processos p2 on p2.id = r.idProcesso left join competencias k2 on k2.id = p2.idCompetencia"
        "  where re.evento = 'TLIQ' and r.idPessoa = f.id and r.tiporescisao = 'N' and k2.id is not null)"
        " group by k.ano, k.mes, p.id, p.datacalculo, e.codigo, e.referencia, c.idProcesso"
        " union "
        "select k.ano, k.mes, e.referencia, sum(c.referencia) faltas, max(h.ch_dsr) ch_dsr, r.idProcesso"
        " from rescisoes r"
        " left join rescisoes_eventos c on c.idrescisao = r.id"
        " left join fp_eventos e on e.codigo = c.evento"
        " left join fp_param_grupoeventos g on g.evento = c.evento"
        " left join fp_processos p on p.id = r.idProcesso"
        " left join competencias k on k.id = p.idCompetencia"
        " left join pessoas f on f.id = r.idPessoa"
        " left join cargaHoraria h on h.id = f.idCargaHoraria"
        " where g.grupo = 'FA' and e.referencia in ('H','D') and r.idPessoa = :P7 and r.tiporescisao = 'N'"
        " group by k.ano, k.mes, p.id, r.datacalculo, e.codigo, e.referencia, r.idProcesso"
        ") u order by ano, mes");
    // The bounds need the year twice: a later year passes by itself, the same year only with a
    // fitting month. For November 2023 to February 2024, December 2023 passes the start by its
    // month and January 2024 by its year.
    const int64_t anoIni = YearOf(fInicio), mesIni = MonthOf(fInicio), anoFim = YearOf(fFim), mesFim = MonthOf(fFim);
    const std::pair<const char*, int64_t> parametros[] = {{"P0", fIdPessoa}, {"P1", anoIni},   {"P2", anoIni},
                                                          {"P3", mesIni},    {"P4", anoFim},   {"P5", anoFim},
                                                          {"P6", mesFim},    {"P7", fIdPessoa}};
    for (const auto& [nome, valor] : parametros)
        q->ParamByName(nome).setValue(Variant(valor));
    q->Open();
    return q;
}

// Delivers the columns that `calcular` reads. The 'D' makes `faltasDaLinha` take each row as one
// day, and the null idProcesso keeps the termination filter from dropping it. Unlike the payroll
// rows, these are limited to the exact days of the window.
std::unique_ptr<TDataSet> TFaltasPonto::abrirConsulta()
{
    auto q = std::make_unique<TADOQuery>(&fConexao);
    // Each day whose missing hours are the whole day's is one absence.
    q->setSQL("select extract( year from dataPonto )::int ano, extract( month from dataPonto )::int mes,"
              " upper('d') referencia, 1 faltas, null::numeric ch_dsr, null::int idProcesso"
              " from pt_espelhoPonto where idPessoa = :P0 and dataPonto between :P1 and :P2"
              " and qtdHorasFalta = cargaHoraria order by ano, mes");
    q->ParamByName("P0").setValue(Variant(int64_t{fIdPessoa}));
    q->ParamByName("P1").setValue(Variant(fInicio));
    q->ParamByName("P2").setValue(Variant(fFim));
    q->Open();
    return q;
}

const std::map<std::string, int>& TFaltas::calcular(int idPessoa, TDateTime inicio, TDateTime fim)
{
    // Set before the queries, because `abrirConsulta` and `calcularJustificadas` take the person
    // and window from these fields.
    fInicio = inicio;
    fFim = fim;
    fIdPessoa = idPessoa;
    faltasPorCompetencias.clear();
    std::map<std::string, int> lidas;
    {
        auto q = abrirConsulta();
        for (q->First(); !q->Eof(); q->Next())
        {
            TField& processo = q->FieldByName("idProcesso");
            if (fIdProcRescisao > 0 && !processo.IsNull() && processo.AsInteger() == fIdProcRescisao)
                continue;
            char chave[16];
            std::snprintf(chave, sizeof chave, "%04d%02d", static_cast<int>(q->FieldByName("ano").AsInteger()),
                          static_cast<int>(q->FieldByName("mes").AsInteger()));
            // Hours are cut to whole days per row, not on the month's sum: two rows of 12 hours at
            // 8 a day add 1 + 1 = 2.
            lidas[chave] += faltasDaLinha(q->FieldByName("referencia").AsString(), q->FieldByName("faltas").AsFloat(),
                                          q->FieldByName("ch_dsr").AsFloat());
        }
    }
    std::map<std::string, int> adicionais;
    for (const TVerbaAdicional& v : consultaAdicional)
    {
        char chave[16];
        std::snprintf(chave, sizeof chave, "%04d%02d", v.ano, v.mes);
        adicionais[chave] += faltasDaLinha(v.referencia, v.faltas, v.ch_dsr);
    }
    // The added absences come second so that they overwrite the month read: 3 read and 1 added
    // leave 1. A month whose added total is 0 does not overwrite anything.
    for (const auto* grupos : {&lidas, &adicionais})
        for (const auto& [chave, faltas] : *grupos)
            if (faltas >= 1)
                faltasPorCompetencias[chave] = faltas;
    faltasJustificadas = calcularJustificadas();
    return faltasPorCompetencias;
}

int TFaltas::calcularJustificadas()
{
    TADOQuery q(&fConexao);
    q.setSQL("select pm.dataInicial, pm.dataFinal from pessoas_movimentacoes pm"
             " left join tabela_movimentacoes tm on tm.codigo=pm.codMovimentacao"
             " where pm.idPessoa = :p and tm.caracteristica = 'J'"
             " and ((pm.dataInicial <= :ini and pm.datafinal > :ini2) or pm.dataInicial between :ini3 and :fim)");
    q.ParamByName("p").setValue(Variant(int64_t{fIdPessoa}));
    for (const char* p : {"ini", "ini2", "ini3"})
        q.ParamByName(p).setValue(Variant(fInicio));
    q.ParamByName("fim").setValue(Variant(fFim));
    q.Open();
    int dias = 0;
    for (q.First(); !q.Eof(); q.Next())
    {
        // A justified absence still open counts up to the end of the window.
        const TDateTime final = dataOuNada(q.FieldByName("dataFinal")).value_or(fFim);
        // The absence is cut to the window and both end days count. With a window from 1 March, an
        // absence from 25 February to 3 March adds 3 days.
        dias +=
            diasInteiros(std::min(final, fFim) - std::max(DateOf(q.FieldByName("dataInicial").AsDateTime()), fInicio)) +
            1;
    }
    return dias;
}

int TFaltas::getTotalFaltas() const
{
    int total = 0;
    for (const auto& [chave, faltas] : faltasPorCompetencias)
        total += faltas;
    // Justified days come off the total, not off a month: 10 absences with 3 justified leave 7,
    // and 2 with 5 leave 0.
    if (total > 0 && faltasJustificadas > 0)
        return std::max(0, total - faltasJustificadas);
    return total;
}

void TFaltas::criaConsultaAdicional()
{
    consultaAdicional.clear();
}

// Takes effect at the next `calcular`, which does not empty this list; the rows count in every run
// until `criaConsultaAdicional` is called.
void TFaltas::addVerbaAdicional(double faltas, double ch_dsr, int mes, int ano, const std::string& referencia)
{
    consultaAdicional.push_back({faltas, ch_dsr, mes, ano, referencia});
}
