/*
 * Works out how many twelfths of vacation a person has earned in each acquisition period, and the
 * absences that reduce them. `getInicioAquisicao` reads the vacation history, picks the start of
 * the current period and moves it past leaves that cancel it; on the way it sets the balance
 * fields and `dataAdmissao`. `Processar` then chooses the absence counter, and `calcularAvos`
 * walks from `inicio` to `fim` in monthly steps, filling `fPeriodosAquisitivos`. Getters such as
 * `getAvos` and `getSaldo` answer from that list and those fields, so one of the `processar`
 * overloads has to run first.
 */
#include "CalculoAvosFerias.h"

#include "ADOQuery.h"
#include "Formatacao.h"

#include <algorithm>

namespace
{
// The last day is included: a period from 10 March 2023 ends on 9 March 2024.
TDateTime fimDoPeriodo(TDateTime inicio)
{
    return IncMonth(inicio, 12) - 1;
}

bool mesmoMes(TDateTime a, TDateTime b)
{
    return YearOf(a) == YearOf(b) && MonthOf(a) == MonthOf(b);
}

std::string dataTexto(TDateTime d)
{
    return FormatDateTime("dd/mm/yyyy", d);
}

// Null becomes date 0, which the code below treats as no date.
TDateTime dataCampo(TField& campo)
{
    return campo.IsNull() ? TDateTime() : DateOf(campo.AsDateTime());
}
} // namespace

// Repairs the day of the month after a step through a shorter month, which matters for starts
// after the 28th. From 31 January the steps reach 28 February and then 28 March, which becomes 31
// March because March is no longer than January. From 30 April a step on 28 March becomes 30
// March, as March is longer than April.
TDateTime CorrigeDataAquisicao(TDateTime referencia, TDateTime dataPasso)
{
    const int d = DayOf(referencia);
    if (d <= 28 || DayOf(dataPasso) >= d)
        return dataPasso;
    const int ano = YearOf(dataPasso), mes = MonthOf(dataPasso);
    const int diasMes = DaysInAMonth(ano, mes);
    if (diasMes <= DaysInAMonth(YearOf(referencia), MonthOf(referencia)))
        return EncodeDate(ano, mes, diasMes);
    // The day exists here, because this month is longer than the reference's own month.
    return EncodeDate(ano, mes, d);
}

// One vacation record together with the person's admission date. A person without records still
// gives one row, with `temFerias` false.
struct TAvosFerias::TLinhaHistorico
{
    std::string tipoFerias;
    bool temFerias = false;
    TDateTime dataInicioAquisicao, dataFimAquisicao, dataInicioGozo, dataAdmissao;
    Currency saldo;
    bool abonoPecuniario = false;
    std::optional<Currency> diasAbonoPecuniario;
};

TAvosFerias::TAvosFerias(TADOConnection& conexao, bool ignoreCompetenciaAtual, int mes, int ano, int idFeriasAtual,
                         std::function<TDateTime()> hoje)
    : fConexao(conexao), fIgnoreCompetenciaAtual(ignoreCompetenciaAtual), fIdFeriasAtual(idFeriasAtual), fMes(mes),
      fAno(ano)
{
    TADOQuery parametros(&fConexao);
    parametros.setSQL("select computarSuspFerMP936, apuracaoFaltasPonto from fp_parametros_gerais");
    parametros.Open();
    fComputarPeriodoSuspenso = parametros.FieldByName("computarSuspFerMP936").AsString() == "1";
    fFaltasPonto = parametros.FieldByName("apuracaoFaltasPonto").AsString() == "1";
    // With the time clock in use the counter stays empty for now, because its kind depends on the
    // person; `Processar` decides it.
    if (!fFaltasPonto)
        faltas = std::make_unique<TFaltas>(fConexao);

    const TCompetenciaCalculo competencia = competenciaCalculo(fMes, fAno);
    fMes = competencia.mes;
    fAno = competencia.ano;
    if (!competencia.definida())
    {
        // Without a competence the balances are read as stored, and the part-time rule looks at this month.
        const TDateTime agora = hoje ? hoje() : Date();
        fMes = MonthOf(agora);
        fAno = YearOf(agora);
        fHistoricoComCorte = false;
    }
    // `movimentacoes` passes this date on, and movements that start to count after it are skipped.
    fFimCompetenciaFolha = competencia.definida() ? competencia.fimFolha : ultimoDiaMes(fMes, fAno);
}

TAvosFerias::~TAvosFerias() = default;

// Returns the newest acquisition period first, and within it the newest vacation, an order that
// `getInicioAquisicao` and `getQtdPeriodosGozados` rely on. The left join keeps a person without
// vacations, so the result is empty only for an unknown person. The vacation `fIdFeriasAtual` is
// left out so that it does not affect its own calculation.
std::vector<TAvosFerias::TLinhaHistorico> TAvosFerias::lerHistorico(int idPessoa)
{
    // With a competence, the balance is the one at the cut-off: a collective or partial vacation gets back the days
    // of balance records taken after it.
    const std::string saldo =
        fHistoricoComCorte
            ? "fe.saldo + case when fe.tipoFerias in ('C','P') then coalesce((select sum(s.numDiasGozo) from ferias s"
              " where s.idPessoa = fe.idPessoa and s.tipoFerias = 'S' and s.dataInicioAquisicao = "
              "fe.dataInicioAquisicao"
              " and s.dataInicioGozo > :corte), 0) else 0 end"
            : "fe.saldo";
    TADOQuery q(&fConexao);
    q.setSQL("select g.tipoFerias, g.dataInicioAquisicao, g.dataFimAquisicao, g.dataInicioGozo, g.saldo,"
             " g.abonoPecuniario, f.dataAdmissao, g.numDiasGozo, g.diasAbonoPecuniario"
             " from pessoas f left join (select fe.idPessoa, fe.tipoFerias, fe.dataInicioAquisicao,"
             " fe.dataFimAquisicao, fe.dataInicioGozo, fe.numDiasGozo, fe.abonoPecuniario, fe.diasAbonoPecuniario, " +
             saldo + " saldo from ferias fe where fe.id <> :idFeriasAtual" +
             (fHistoricoComCorte ? " and fe.dataInicioGozo <= :corte2" : "") +
             ") g on g.idPessoa = f.id where f.id = :idPessoa"
             " order by g.dataInicioAquisicao desc, g.dataInicioGozo desc");
    q.ParamByName("idFeriasAtual").setValue(Variant(int64_t{fIdFeriasAtual}));
    q.ParamByName("idPessoa").setValue(Variant(int64_t{idPessoa}));
    // The two cut-off parameters exist in the SQL only in this case, so text and binding must
    // follow the same flag.
    if (fHistoricoComCorte)
    {
        // For May 2024 the cut-off is 31 May, or 30 April when the current competence is to be
        // ignored.
        const TDateTime corte = fIgnoreCompetenciaAtual ? EncodeDate(fAno, fMes, 1) - 1 : ultimoDiaMes(fMes, fAno);
        q.ParamByName("corte").setValue(Variant(corte));
        q.ParamByName("corte2").setValue(Variant(corte));
    }
    q.Open();
    std::vector<TLinhaHistorico> linhas;
    for (q.First(); !q.Eof(); q.Next())
    {
        TLinhaHistorico l;
        l.temFerias = !q.FieldByName("dataFimAquisicao").IsNull();
        l.tipoFerias = q.FieldByName("tipoFerias").AsString();
        l.dataInicioAquisicao = dataCampo(q.FieldByName("dataInicioAquisicao"));
        l.dataFimAquisicao = dataCampo(q.FieldByName("dataFimAquisicao"));
        l.dataInicioGozo = dataCampo(q.FieldByName("dataInicioGozo"));
        l.dataAdmissao = dataCampo(q.FieldByName("dataAdmissao"));
        l.saldo = q.FieldByName("saldo").AsCurrency();
        l.abonoPecuniario = q.FieldByName("abonoPecuniario").AsString() == "1";
        if (!q.FieldByName("diasAbonoPecuniario").IsNull())
            l.diasAbonoPecuniario = q.FieldByName("diasAbonoPecuniario").AsCurrency();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

std::unique_ptr<TMovimentacaoPerdeFerias> TAvosFerias::movimentacoes(int idPessoa, TDateTime de, TDateTime ate) const
{
    auto m = std::make_unique<TMovimentacaoPerdeFerias>(&fConexao, idPessoa, de, ate, fFimCompetenciaFolha);
    // Has to come before `processar`: it closes open leaves at the end of the calculation month,
    // so they can be measured like the others.
    m->setDataFimProcesso(ultimoDiaMes(fMes, fAno));
    m->processar();
    return m;
}

// Besides returning the start, it resets and refills the balance, bonus and first-period fields,
// so a call for another person replaces what the getters report. `fim` is set only when the latest
// record still has a balance.
TDateTime TAvosFerias::getInicioAquisicao(int idPessoa, TDateTime dataLimite)
{
    saldo = Currency();
    fAbonoPecuniario = false;
    fAbonoIntegral = false;
    fDiasAbonados = Currency();
    fimPrimeiroPeriodoAquisitivo = TDateTime();
    fDataSaldo = TDateTime();
    const std::vector<TLinhaHistorico> historico = lerHistorico(idPessoa);
    if (historico.empty())
    {
        dataAdmissao = TDateTime();
        // With candidate 0 the search returns 0 at once, and `calcularAvos` then takes no step.
        return buscarPeriodosPerdidos(idPessoa, TDateTime(), dataLimite, fimPrimeiroPeriodoAquisitivo);
    }
    // Four cases follow for a person with records: a balance keeps the recorded period, a
    // collective vacation in the first year starts a new one, a collective one whose period passes
    // the limit keeps its period, and otherwise the next period begins the day after the last.
    const TLinhaHistorico& ultima = historico.front();
    const TDateTime fimPrimeiroAno = fimDoPeriodo(ultima.dataAdmissao);
    const bool coletiva = ultima.tipoFerias == "C";
    TDateTime candidato;
    if (!ultima.temFerias)
        candidato = ultima.dataAdmissao;
    else if (ultima.saldo > Currency())
    {
        // The latest period is not fully taken yet: it is still the current one.
        candidato = ultima.dataInicioAquisicao;
        fim = ultima.dataFimAquisicao;
        fDataSaldo = ultima.dataInicioAquisicao;
        fAbonoPecuniario = ultima.abonoPecuniario;
        if (ultima.diasAbonoPecuniario)
        {
            fDiasAbonados = *ultima.diasAbonoPecuniario;
            fAbonoIntegral = true;
        }
        saldo = ultima.saldo;
        // The recorded end is kept because this first period can be shorter than a year;
        // `calcularAvos` closes it on that date.
        if (coletiva && ultima.dataInicioGozo < fimPrimeiroAno)
            fimPrimeiroPeriodoAquisitivo = ultima.dataFimAquisicao;
    }
    else if (coletiva && ultima.dataInicioGozo < fimPrimeiroAno)
        candidato = ultima.dataInicioGozo;
    else if (coletiva && dataLimite.value() > 0 && ultima.dataFimAquisicao > dataLimite)
        candidato = ultima.dataInicioAquisicao;
    else
        candidato = ultima.dataFimAquisicao + 1;
    dataAdmissao = ultima.dataAdmissao;
    return buscarPeriodosPerdidos(idPessoa, candidato, dataLimite, fimPrimeiroPeriodoAquisitivo);
}

// Remembers the last search by person and candidate, and a repeated call returns that result
// without reading movements or calling `aoPerder`.
TDateTime TAvosFerias::buscarPeriodosPerdidos(int idPessoa, TDateTime candidato, TDateTime dataLimite,
                                              TDateTime fimPeriodo)
{
    if (fPrimeiroPeriodoAquisitivo.idPessoa == idPessoa &&
        fPrimeiroPeriodoAquisitivo.periodoAquisitivoAnterior == candidato)
        return fPrimeiroPeriodoAquisitivo.periodoAquisitivoAtual;
    TBuscaPerdas busca;
    busca.movimentos = [&](TDateTime de, TDateTime ate) { return movimentacoes(idPessoa, de, ate); };
    // Each step is counted from the period's start rather than from the previous step, so a short
    // month does not shift the following ones.
    busca.passo = [](TDateTime n, int x) { return CorrigeDataAquisicao(n, IncMonth(n, x)); };
    busca.aoPerder = [this](TMovimentacaoPerdeFerias& mov, TDateTime anterior, TDateTime fimPeriodoPerdido) {
        // The first loss found is the one the warning tells.
        if (!perdeuPeriodoAquisitivoFerias)
            mensagemPerdaPeriodoAquisitivo = "O colaborador perdeu o período aquisitivo de " + dataTexto(anterior) +
                                             " a " + dataTexto(fimPeriodoPerdido) + " por " +
                                             mov.mensagemPerdaPeriodoAquisitivo;
        perdeuPeriodoAquisitivoFerias = true;
    };
    busca.limiteBusca = IncMonth(candidato, 180); // fifteen years
    const TDateTime n = buscarInicioSemPerda(candidato, dataLimite, fimPeriodo, busca);
    fPrimeiroPeriodoAquisitivo = {idPessoa, n, candidato};
    return n;
}

// Keeps one entry per month and year, adding to it when a month is posted again; zero or negative
// counts leave no entry.
void TAvosFerias::adicionarFaltasMes(TPeriodoAquisitivo& periodo, TDateTime mes, int qtd)
{
    if (qtd <= 0)
        return;
    const auto m = static_cast<uint16_t>(MonthOf(mes));
    const auto a = static_cast<uint16_t>(YearOf(mes));
    for (TFaltasMesPeriodo& f : periodo.faltasPorMes)
        if (f.mes == m && f.ano == a)
        {
            f.qtdFaltas += qtd;
            return;
        }
    periodo.faltasPorMes.push_back({m, a, qtd});
}

// Returns the suspended days by which the step from `anterior` to `atual` has to be stretched. It
// is 0 when the parameter lets suspended time count as normal time.
int TAvosFerias::diasSuspensos(int idPessoa, TDateTime anterior, TDateTime atual)
{
    if (fComputarPeriodoSuspenso)
        return 0;
    // Reloaded for another person or another limit date: an open suspension counts up to the current limit.
    if (!fSuspensaoCarregada || fSuspensaoPessoa != idPessoa || fSuspensaoLimite != fim)
    {
        TADOQuery q(&fConexao);
        q.setSQL("select pm.dataInicial, coalesce(pm.dataFinal::date, cast(:limite as date)) - pm.dataInicial::date + "
                 "1 diasSuspenso"
                 " from pessoas_movimentacoes pm left join tabela_movimentacoes tm on tm.codigo = pm.codMovimentacao"
                 " where pm.idPessoa = :P0 and tm.codESocial in ('27','37','24','44','45') order by pm.dataInicial");
        q.ParamByName("limite").setValue(Variant(fim));
        q.ParamByName("P0").setValue(Variant(int64_t{idPessoa}));
        q.Open();
        fSuspensoes.clear();
        for (q.First(); !q.Eof(); q.Next())
            fSuspensoes.emplace_back(DateOf(q.FieldByName("dataInicial").AsDateTime()),
                                     static_cast<int>(q.FieldByName("diasSuspenso").AsInteger()));
        fSuspensaoCarregada = true;
        fSuspensaoPessoa = idPessoa;
        fSuspensaoLimite = fim;
    }
    int s = 0;
    for (const auto& [inicial, dias] : fSuspensoes)
    {
        // The limit grows with the days already found. For a step ending on 1 May, a suspension of
        // 30 days from 20 April moves it to 31 May, so another one beginning on 25 May counts too.
        // Leaving at the first later start requires the list in date order.
        if (inicial > atual + s)
            break;
        if (inicial >= anterior)
            s += dias;
    }
    return s;
}

// Walks from `inicio` to `fim`, with `b` as the start and `a` as the end of each step, `i` the
// open period and `total` its absences so far. From 1 January to 31 December, eleven steps end on
// the first of a month and the twelfth is cut to 31 December; it closes the period with 12
// twelfths, and the empty period opened after it is removed at the end.
void TAvosFerias::calcularAvos(int idPessoa, bool limitarDataFim)
{
    TDateTime a = inicio, b = inicio, referencia = inicio;
    int total = 0;
    bool naCompetencia = false;
    movimentacaoPerdeFerias = movimentacoes(idPessoa, inicio, fim);
    fPeriodosAquisitivos.clear();
    TPeriodoAquisitivo primeiro;
    primeiro.dataInicio = a;
    primeiro.dataFim = fimPrimeiroPeriodoAquisitivo.value() > 0 ? fimPrimeiroPeriodoAquisitivo : fimDoPeriodo(a);
    fPeriodosAquisitivos.push_back(primeiro);
    size_t i = 0;
    bool faltasCarregadas = false;
    // Starts at -1 so that the period with index 0 also counts as pending.
    long primeiroMesLancado = -1;
    TFaltas& contador = getFaltas();
    const auto naCompetenciaAtual = [this](TDateTime d) { return MonthOf(d) == fMes && YearOf(d) == fAno; };

    while (a < fim && a.value() > 0)
    {
        a = CorrigeDataAquisicao(referencia, IncMonth(a, 1));
        // Step end, period end and, unless limited, the final date all move by the suspended days,
        // so the stretched step still earns one twelfth. The new day becomes the reference for
        // later steps.
        if (const int s = diasSuspensos(idPessoa, b, a); s > 0)
        {
            a = a + s;
            referencia = a;
            fPeriodosAquisitivos[i].diasSuspenso += s;
            fPeriodosAquisitivos[i].dataFim = fPeriodosAquisitivos[i].dataFim + s;
            if (!limitarDataFim)
                fim = fim + s;
        }
        a = std::min(a, fim);

        // Fetched again at each step, because adding a period below can move the vector's elements
        // and leave an old pointer invalid.
        TPeriodoAquisitivo* periodo = &fPeriodosAquisitivos[i];
        const TDateTime fimJanela = std::min(periodo->dataFim, fim);
        // The counter is run again only when the period or its end has changed, since each run
        // queries the database.
        if (!faltasCarregadas || contador.getInicio() != periodo->dataInicio || contador.getFim() != fimJanela)
        {
            contador.calcular(idPessoa, periodo->dataInicio, fimJanela);
            faltasCarregadas = true;
        }
        // The month in which a period starts is posted on its first step; a later month enters as
        // `f2` when a step reaches it. A step that stays within one month has no new month to add,
        // so `f2` is 0.
        const bool primeiroMesPendente = primeiroMesLancado != static_cast<long>(i);
        const int f1 = primeiroMesPendente ? contador.faltasDoMes(TFaltas::chaveMes(b)) : 0;
        const int f2 = mesmoMes(a, b) ? 0 : contador.faltasDoMes(TFaltas::chaveMes(a));
        if (primeiroMesPendente)
        {
            primeiroMesLancado = static_cast<long>(i);
            total += f1;
            adicionarFaltasMes(*periodo, periodo->dataInicio, f1);
        }

        // Both end days count, so a last step from 10 to 24 March has 15 days and earns a twelfth,
        // while one ending on 23 March has 14 and does not.
        if (a - b + 1 >= 15)
        {
            // Cuts the step where a shorter first period ends: with an end of 19 December, the
            // step from 10 December to 10 January stops at 20 December. The 15-day test is already
            // passed, so the cut step keeps its twelfth.
            if (fimPrimeiroPeriodoAquisitivo.value() > 0 && b < fimPrimeiroPeriodoAquisitivo &&
                fimPrimeiroPeriodoAquisitivo < a)
                a = fimPrimeiroPeriodoAquisitivo + 1;
            // Starts from 0 at each step, so `analise` returns 1 for an earned twelfth and 0 after
            // a loss.
            int m = 0;
            const TDateTime passo = a;
            movimentacaoPerdeFerias->analise(a, b, m, periodo->dataInicio, periodo->dataFim);
            if (a != passo)
            {
                // The period was lost: it starts again after the leave.
                periodo->dataInicio = a;
                periodo->dataFim = fimDoPeriodo(a);
                periodo->avos = std::max(0, periodo->avos - 12);
                // Absences gathered before the loss are dropped; the count starts again with the
                // month of the new start.
                total = contador.faltasDoMes(TFaltas::chaveMes(a));
            }
            else if (a > periodo->dataFim || periodo->avos + m >= 12)
            {
                if (m > 0)
                    periodo->avos = std::max(0, periodo->avos + m);
                const bool doPonto = fFaltasSaoPonto;
                if ((!mesmoMes(a, b) && DayOf(a) == 1) || a > periodo->dataFim)
                {
                    if (doPonto)
                    {
                        total += f2;
                        periodo->faltas = total;
                        adicionarFaltasMes(*periodo, a, f2);
                        total = 0;
                    }
                    else
                    {
                        // The month's payroll absences belong to the next period.
                        periodo->faltas = total;
                        total = f2;
                    }
                }
                else
                {
                    total += f2;
                    periodo->faltas = total;
                    total = 0;
                    adicionarFaltasMes(*periodo, a, f2);
                }
                // Suspended days have pushed `dataFim` forward, so a full period is followed by
                // the day after it instead of the step's date.
                const TDateTime proximo = periodo->diasSuspenso > 0 && periodo->avos == 12 ? periodo->dataFim + 1 : a;
                if (proximo != a)
                    a = proximo;
                TPeriodoAquisitivo novo;
                novo.dataInicio = proximo;
                novo.dataFim = fimDoPeriodo(proximo);
                if (!doPonto)
                    adicionarFaltasMes(novo, proximo, f2);
                fPeriodosAquisitivos.push_back(novo);
                ++i;
            }
            else
            {
                periodo->avos += m;
                total += f2;
                adicionarFaltasMes(*periodo, a, f2);
            }
            if (naCompetenciaAtual(a))
                naCompetencia = true;
        }
        else if (((naCompetenciaAtual(a) && !naCompetencia) || fOrigemCalculo == ocTermoRescisao) && !mesmoMes(a, b))
        {
            // A final fraction under 15 days earns no twelfth, but its month's absences count.
            total += f2;
            adicionarFaltasMes(*periodo, a, f2);
        }
        b = a;
    }

    // There is at least one period here, as the first was added before the loop. A last period
    // without twelfths is removed, which can leave the list empty; one with fewer than twelve ends
    // at `fim` and receives the absences still held in `total`.
    TPeriodoAquisitivo& ultimo = fPeriodosAquisitivos.back();
    if (ultimo.avos < 1)
        fPeriodosAquisitivos.pop_back();
    else if (ultimo.avos < 12)
    {
        ultimo.dataFim = fim;
        ultimo.faltas = total;
    }
    calculaDiasGozoTempoParcial(idPessoa);
}

void TAvosFerias::calculaDiasGozoTempoParcial(int idPessoa)
{
    diasGozoTempoParcial = diasContratoTempoParcial(fConexao, idPessoa, fMes, fAno, "'P'", "F");
}

bool TAvosFerias::controlaPonto(int idPessoa)
{
    TADOQuery q(&fConexao);
    q.setSQL("select p.id from pessoas p left join PT_GRUPOS_BATIMENTOS b on b.id = p.IDGRUPOBATIMENTO"
             " where p.id = :id AND p.TIPOPESSOA = 'F' AND p.IDGRUPOBATIMENTO IS NOT NULL AND b.CONTROLAPONTO = 'S'");
    q.ParamByName("id").setValue(Variant(int64_t{idPessoa}));
    q.Open();
    return !q.IsEmpty();
}

// Creates the counter on first use from the general parameter. `Processar` normally has it ready
// by then, chosen for the person.
TFaltas& TAvosFerias::getFaltas()
{
    if (!faltas)
    {
        faltas = fFaltasPonto ? std::make_unique<TFaltasPonto>(fConexao) : std::make_unique<TFaltas>(fConexao);
        fFaltasSaoPonto = fFaltasPonto;
    }
    return *faltas;
}

void TAvosFerias::Processar(int idPessoa, TDateTime inicioJanela, TDateTime fimJanela, bool sugerirPeriodoAquisitivo,
                            bool limitarDataFim)
{
    // Time-clock absences need both the general parameter and a person whose clock group is
    // controlled; otherwise the payroll counts. A counter of the right kind is kept with its added
    // absences, while a change of kind starts an empty one.
    const bool ponto = fFaltasPonto && controlaPonto(idPessoa);
    if (!faltas || fFaltasSaoPonto != ponto)
    {
        faltas = ponto ? std::make_unique<TFaltasPonto>(fConexao) : std::make_unique<TFaltas>(fConexao);
        fFaltasSaoPonto = ponto;
    }
    if (!sugerirPeriodoAquisitivo)
    {
        inicio = inicioJanela;
        fim = fimJanela;
        calcularAvos(idPessoa, limitarDataFim);
        return;
    }
    const TDateTime limite = fimJanela;
    // Above 32 absences `getDias` grants no days, so the first period counts as lost.
    const auto muitasFaltas = [this] { return !fPeriodosAquisitivos.empty() && fPeriodosAquisitivos[0].faltas > 32; };
    // A period lost through absences moves the window a year ahead and calculates again. After a
    // loss by leave the start has already been moved by the search, so that case alone adds the
    // warning and ends the loop.
    do
    {
        inicio = inicioJanela;
        fim = fimJanela;
        calcularAvos(idPessoa, limitarDataFim);
        if (perdeuPeriodoAquisitivoFerias || muitasFaltas())
        {
            std::string aviso = mensagemPerdaPeriodoAquisitivo;
            if (!perdeuPeriodoAquisitivoFerias)
            {
                const TPeriodoAquisitivo& p = fPeriodosAquisitivos[0];
                aviso = "O colaborador perdeu o período aquisitivo de " + dataTexto(p.dataInicio) + " a " +
                        dataTexto(p.dataFim) + " por motivo de falta (" + std::to_string(p.faltas) + " faltas)";
            }
            inicioJanela = IncMonth(inicioJanela, 12);
            // With a fixed final date the start alone advances, and the loop stops once it passes
            // that date, keeping the last result.
            fimJanela = limitarDataFim ? limite : IncMonth(fimJanela, 12);
            if (inicioJanela > fimJanela)
                break;
            // The set allows one warning per person, even when several periods are lost.
            if (fPessoasPerderamPerAq.insert(idPessoa).second)
                fAdvertencias.push_back(aviso);
        }
    } while (muitasFaltas());
}

void TAvosFerias::processar(int idPessoa, bool sugerirPeriodoAquisitivo)
{
    // Cleared before the search, because the search sets it when it finds a loss.
    perdeuPeriodoAquisitivoFerias = false;
    const TDateTime s = getInicioAquisicao(idPessoa, TDateTime());
    // `saldo` and `fim` are results of the call above, so the order matters: with a balance the
    // recorded period end is used, otherwise a full year.
    Processar(idPessoa, s, saldo != Currency() ? fim : fimDoPeriodo(s), sugerirPeriodoAquisitivo, false);
}

void TAvosFerias::processar(int idPessoa, TDateTime afastamento, bool lFeriasColetivas, bool sugerirPeriodoAquisitivo,
                            bool limitarDataFim)
{
    const TDateTime s = getInicioAquisicao(idPessoa, limitarDataFim ? afastamento : TDateTime());
    // A collective vacation counts up to the day before it begins; in the other cases the given
    // date itself is the last day.
    Processar(idPessoa, s, lFeriasColetivas ? afastamento - 1 : afastamento, sugerirPeriodoAquisitivo, limitarDataFim);
}

// Index 0 adds up all periods, while a higher index adds the periods from the first up to that
// one: index 1 covers two.
int TAvosFerias::getAvos(int index) const
{
    int avos = 0;
    const size_t ate =
        index == 0 ? fPeriodosAquisitivos.size() : std::min(fPeriodosAquisitivos.size(), size_t(index) + 1);
    for (size_t i = 0; i < ate; ++i)
    {
        const TPeriodoAquisitivo& p = fPeriodosAquisitivos[i];
        // The period of the open record is already counted in its balance.
        if (fDataSaldo.value() != 0 && saldo > Currency() && p.dataInicio == fDataSaldo)
            continue;
        avos += p.avos;
    }
    return avos;
}

// The limits are inclusive: 5 absences give 30 days, 6 give 24, 32 give 12 and 33 give none.
int TAvosFerias::getDias(int numFaltas)
{
    if (numFaltas <= 5)
        return 30;
    if (numFaltas <= 14)
        return 24;
    if (numFaltas <= 23)
        return 18;
    if (numFaltas <= 32)
        return 12;
    return 0;
}

// Proportional form of the table above: 8 twelfths with 10 absences give 2.0 * 8 = 16 days, and 12
// twelfths with up to 5 absences give the full 30.
Currency TAvosFerias::getDias(int numFaltas, int avosFerias)
{
    const char* porAvo = numFaltas <= 5 ? "2.5" : numFaltas <= 14 ? "2.0" : numFaltas <= 23 ? "1.5" : "1.0";
    return Currency::fromDecimalText(porAvo) * avosFerias;
}

// The balance belongs to the one period whose record is still open; a start other than
// `fDataSaldo` gets zero.
Currency TAvosFerias::getSaldo(TDateTime dtInicioAquisicao) const
{
    return dtInicioAquisicao == fDataSaldo ? saldo : Currency();
}

Currency TAvosFerias::getQtdDiasAbonados(TDateTime dtInicioAquisicao) const
{
    return dtInicioAquisicao == fDataSaldo ? fDiasAbonados : Currency();
}

bool TAvosFerias::recebeuAbono(TDateTime dtInicioAquisicao) const
{
    return fAbonoPecuniario && dtInicioAquisicao == fDataSaldo;
}

int TAvosFerias::getFaltasJust() const
{
    return faltas ? faltas->getFaltasJustificadas() : 0;
}

// Reports the first period's absences. With no period left it falls back to the counter's total,
// from which justified days are already taken off.
int TAvosFerias::getTotalFaltas() const
{
    if (!fPeriodosAquisitivos.empty())
        return fPeriodosAquisitivos[0].faltas;
    return faltas ? faltas->getTotalFaltas() : 0;
}

bool TAvosFerias::hasMenosUmAnoAdmissao(int idPessoa, TDateTime dataInicioGozo)
{
    // Called for `dataAdmissao`, which it sets; it also replaces the balance fields of an earlier
    // calculation.
    getInicioAquisicao(idPessoa, TDateTime());
    // For an admission on 10 March 2023 the first year ends on 9 March 2024, so a vacation from 8
    // March gives true and one from 9 March gives false.
    return dataInicioGozo < fimDoPeriodo(dataAdmissao);
}

// Counts the records of the latest acquisition period that still show a balance. The newest-first
// order lets it stop at the first record of another period, and a person without vacations gives
// 0.
int TAvosFerias::getQtdPeriodosGozados(int idPessoa)
{
    const std::vector<TLinhaHistorico> historico = lerHistorico(idPessoa);
    int n = 0;
    for (const TLinhaHistorico& l : historico)
    {
        if (!l.temFerias || l.dataInicioAquisicao != historico.front().dataInicioAquisicao)
            break;
        if (l.saldo > Currency())
            ++n;
    }
    return n;
}

void TAvosFerias::limparVerbasFaltasAdicionais()
{
    // Without a counter there are no added absences to clear, so none is created.
    if (faltas)
        faltas->criaConsultaAdicional();
}
