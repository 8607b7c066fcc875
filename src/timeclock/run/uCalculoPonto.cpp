/*
 * Runs the time-clock calculation: under a processing lock and inside one transaction it loads the
 * datasets, takes the people one by one and writes back their mirror days and status rows. The
 * control flags choose a person's stages, the order being programmed days, punches, day loop,
 * events, meals and status. The stages share the `pessoas` and `espelho` cursors and the current
 * person, group and period fields, so the order of calls and the cursor restores matter. The day
 * loop carries a week counter from row to row, and days under monthly control may get a second
 * pass once the first has gone through the person's rows.
 */
#include "uCalculoPonto.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "Texto.h"
#include "Transacao.h"
#include "Variant.h"
#include "funcoesBanco.h"
#include "uConstantesPonto.h"
#include "uContextoPortal.h"
#include "uFuncoesPonto.h"

#include <algorithm>
#include <cmath>

namespace
{
// A bit position in the irregularity mask, not a mask value: the day loop shifts 1 by it, which
// gives 2048.
constexpr int IRREG_NAO_PROCESSADO = 11;
constexpr int IRREG_DESCANSO_24H = 30;

// The database server's date and time. A thread outside any request (the collective run) has no pooled connection
// to ask, so it asks the run's own, which reads the same server clock.
TDateTime dataHoraServidor(TADOConnection& conexao)
{
    if (contextoPortal().emRequisicao())
        return getDataHoraServidor();
    TADOQuery q(&conexao);
    // In PostgreSQL localtimestamp is the start time of the current transaction, so repeated calls
    // inside one open transaction give the same instant.
    q.setSQL("select localtimestamp");
    q.Open();
    return q.Fields(0).AsDateTime();
}

int64_t minutos(TDateTime t)
{
    // Rounding to whole minutes absorbs the error of a time kept as a fraction of a day: 0.3333333
    // times 1440 is 479.99995, which becomes 480. Callers compare these minutes with zero instead
    // of comparing the raw fractions.
    return std::llround(HHMM(t).value() * MinsPerDay);
}

// The last exit of a mirror row: the latest real exit, else the latest programmed one.
TDateTime ultimaSaidaLinha(TDataSet& linha)
{
    // The real columns are searched from the fourth pair down to the first before the programmed
    // ones are looked at. An exit sits at the odd index of its pair, so pair 3 reads column 7. An
    // exit at 00:00 counts as absent here, and a row with no usable exit gives zero.
    for (const auto* colunas : {&ESP_REALIZADO, &ESP_PROGRAMADO})
        for (int par = 3; par >= 0; --par)
        {
            TField& f = linha.FieldByName(std::string((*colunas)[static_cast<size_t>(2 * par + 1)]));
            if (!f.IsNull() && minutos(f.AsDateTime()) > 0)
                return f.AsDateTime();
        }
    return TDateTime();
}

// The programmed entry of the first complete programmed pair, else 0.
TDateTime entradaProgramada(TDataSet& linha)
{
    // A pair with only one of its ends filled is passed over. An entry programmed at midnight also
    // comes back as zero, so a caller that must tell it from no entry has to look at the columns
    // itself.
    for (size_t par = 0; par < 4; ++par)
    {
        TField& e = linha.FieldByName(std::string(ESP_PROGRAMADO[2 * par]));
        TField& s = linha.FieldByName(std::string(ESP_PROGRAMADO[2 * par + 1]));
        if (!e.IsNull() && !s.IsNull())
            return e.AsDateTime();
    }
    return TDateTime();
}

bool diaDescanso(TDataSet& linha)
{
    if (!entradaProgramada(linha).isZero())
        return false;
    // A zero from entradaProgramada may be a real entry at 00:00, so the pairs are tested again by
    // their nulls. Without this, a shift starting at midnight would pass for a day off.
    for (size_t par = 0; par < 4; ++par)
        if (!linha.FieldByName(std::string(ESP_PROGRAMADO[2 * par])).IsNull() &&
            !linha.FieldByName(std::string(ESP_PROGRAMADO[2 * par + 1])).IsNull())
            return false;
    // A day with nothing programmed is still no rest day when hours were worked on it; null hours
    // count as none.
    TField& trab = linha.FieldByName("qtdHorasTrab");
    return trab.IsNull() || minutos(trab.AsDateTime()) <= 0;
}
} // namespace

void TCalculoPonto::setUltimoDiaProcessado(TDateTime dia)
{
    // The last day can't pass the server's day. With a range ending on the 31st and the server on
    // the 20th, asking for the 25th gives the 20th and asking for the 15th gives the 15th; both
    // make the run partial. The date kept for a partial run is the server's date and time, not the
    // last day worked out. fDataServidor must therefore be set before this is called.
    fUltimoDia = std::min(DateOf(dia), DateOf(fDataServidor));
    fCalculoParcial = DateOf(fDataFim) > std::min(fUltimoDia, DateOf(fDataFim));
    fDataCalculoParcial = fCalculoParcial ? fDataServidor : TDateTime();
}

TCalculoPonto::TCalculoPonto(TADOConnection& conexao, int idPeriodo, TDateTime dataInicio, TDateTime dataFim)
    : TCalculoJustificativas(conexao, idPeriodo, dataInicio, dataFim)
{
    fDataServidor = dataHoraServidor(fConexao);
    setUltimoDiaProcessado(DateOf(fDataServidor));
    fIDPeriodo = idPeriodo;
    // The periods are those of the given period's competence: a run for a month other than the session's current
    // one recalculates that month.
    if (idPeriodo > 0)
    {
        const TPgResult r =
            fConexao.executar("select idCompetencia from pt_periodos where id = " + std::to_string(idPeriodo));
        if (r.linhas() > 0 && !r.nulo(0, 0))
            fIdCompetenciaPonto = std::stoi(r.valor(0, 0));
    }
    fForcarPeriodoAtual = true;
    // Each stage posts the day it worked on; the run writes a person's days once, after the last stage.
    setGravacaoAdiada(true);
}

TCalculoPonto::~TCalculoPonto() = default;

std::string TCalculoPonto::getNomeTravaProcesso() const
{
    // An individual run has a lock name of its own, such as processamento_ponto_12_345 for person
    // 345 in period 12, while a collective run uses the name without the person. The result
    // follows fIDPeriodo, which changes while people are processed.
    const std::string coletiva = "processamento_ponto_" + std::to_string(fIDPeriodo);
    return fIndividual ? coletiva + "_" + std::to_string(fIdPessoa) : coletiva;
}

bool TCalculoPonto::pDiariaOk(int /*dia*/) const
{
    // The day isn't consulted: the answer is for the person's table as a whole.
    return !programacao.vazia();
}

void TCalculoPonto::carregarConsultas()
{
    // The base load comes first because the status dataset may be replaced below. When the run
    // keeps its given period, the one already in place is used and only switched to deferred
    // updates.
    TCalculoJustificativas::carregarConsultas();
    if (fForcarPeriodoAtual)
    {
        // Each person is kept in the period of their own group, so the status rows of every period of the
        // competence are needed, not only those of the period the run was given.
        statusColab = novaConsulta("select p.* from pt_periodos_pessoas p where p.idPeriodo in ( select id from "
                                   "pt_periodos where idCompetencia = " +
                                   std::to_string(idCompetenciaPonto()) + " )" +
                                   (fIdPessoa > 0 ? " and p.idPessoa = " + std::to_string(fIdPessoa) : ""));
        statusColab->Open();
    }
    // The people's status rows are written together when the run ends, not one statement a person.
    statusColab->setAtualizacoesAdiadas(true);
    horariosTrab = novaConsulta("select * from horariotrabalho order by id");
    horariosTrab->Open();
    // Created but not opened here: InicioPeriodo, FimPeriodo and, in an individual run,
    // idPessoaProc need values first. The window goes from two days before the first date to one
    // day before the second.
    fUltimaSaidaPeriodoAnterior =
        novaConsulta("select idPessoa, max( coalesce( real_saida4, real_saida3, real_horarioSaida ) ) ultimo "
                     "from pt_espelhoponto where dataPonto between cast( :InicioPeriodo as date ) - 2 and "
                     "cast( :FimPeriodo as date ) - 1" +
                     std::string(fIndividual ? " and idPessoa = :idPessoaProc" : "") +
                     " group by idPessoa order by idPessoa" + (fIndividual ? " limit 1" : ""));
}

void TCalculoPonto::fecharConsultas()
{
    TCalculoJustificativas::fecharConsultas();
    horariosTrab.reset();
    statusColab.reset();
    fSemanaInicial.reset();
    fUltimaSaidaPeriodoAnterior.reset();
}

void TCalculoPonto::setParteColetiva(int parte, int partes, TDateTime dataServidor, std::function<bool()> confirmar)
{
    // A non-empty `confirmar` is what marks the run as a part: with an empty one, processar would
    // take the lock itself. This call also puts the last day back to the server's, so an earlier
    // last day has to be set after it.
    setParte(parte, partes);
    fDataServidor = dataServidor;
    setUltimoDiaProcessado(DateOf(dataServidor));
    fConfirmarParte = std::move(confirmar);
}

void TCalculoPonto::processar()
{
    // A part of a collective run works under the lock its caller holds for the whole run.
    const bool parte = static_cast<bool>(fConfirmarParte);
    // This stays outside the try block: when the lock is refused the exception leaves at once, and
    // the catch below can't release a lock that someone else holds.
    if (!parte)
        iniciarProcessamentoPonto(fIndividual, fIDPeriodo, fIdPessoa);
    // The name is taken now because processarPessoas rewrites fIDPeriodo for each person's group.
    // Built again at the end, it could name another lock and leave this one held.
    const std::string trava = getNomeTravaProcesso();
    try
    {
        {
            // Assigning the punches to people and deleting the old pre-marked ones happen while the datasets load, so
            // the transaction opens first: a failing run takes them back too.
            TTransacao transacao(fConexao);
            carregarConsultas();
            excluirPontoProgramado();
            processarPessoas();
            // Days are posted with deferred writing, so what is still waiting after the last
            // person goes out here, inside the transaction. The status rows follow for the same
            // reason.
            gravarEspelho();
            statusColab->gravarPendentes();
            // The part asks only after its own writes have gone through. A negative answer becomes
            // an exception, so this part's work is undone along with that of the part that failed.
            if (parte && !fConfirmarParte())
                throw EBaseException("O processamento de outra parte dos colaboradores falhou");
            transacao.confirmar();
        }
        if (!errosSobre.empty())
        {
            addErro("O horário definido para sobreaviso está em choque com o horário normal", std::move(errosSobre));
            errosSobre.clear();
        }
    }
    catch (const std::exception& e)
    {
        addErro(std::string("Ocorreu a seguinte falha no processamento do ponto:\r") + e.what());
        // By this point unwinding has already ended the transaction block, so the lock is released
        // after the run's work is undone. A part leaves the lock to its caller.
        if (!parte)
            finalizarProcessamento(trava);
        abandonarConsultas();
        throw;
    }
    if (!parte)
        finalizarProcessamento(trava);
    fecharConsultas();
}

void TCalculoPonto::processarPessoas()
{
    const int total = pessoas->RecordCount();
    int feitos = 0;
    bool primeiro = true;
    int grupoAnterior = 0;
    for (pessoas->First(); !pessoas->Eof(); pessoas->Next())
    {
        const int rec = pessoas->RecNo();
        const int idPessoa = static_cast<int>(pessoas->FieldByName("id").AsInteger());
        // Each way out of the loop body goes through here, because the stages move the `pessoas`
        // cursor and Next() must start from this person's row. People who are skipped get an entry
        // and count as progress too. The entry holds list sizes: if the first person adds two
        // errors and the second none, both end at 2, so the second has no lines.
        const auto proximo = [&] {
            pessoas->setRecNo(rec);
            fTrechos.push_back({idPessoa, fErros.size(), fAdvertencias.size()});
            if (fOnProgress)
                fOnProgress(++feitos, total);
        };
        const int idGrupo = static_cast<int>(pessoas->FieldByName("idGrupoBatimento").AsInteger());
        if (pessoas->FieldByName("bloqueado").AsString() == "1")
        {
            // Set by hand because setPessoaProc, which comes further down, hasn't run yet for this
            // person; otherwise the previous one would still be current when the warning is added.
            idPessoaProc = idPessoa;
            addAdvertencia("O espelho de ponto do colaborador está bloqueado");
            proximo();
            continue;
        }
        TField& inicioGB = pessoas->FieldByName("dataInicioGB");
        TField& fimGB = pessoas->FieldByName("dataFimGB");
        // Group membership that doesn't touch the range is skipped without a warning: for a run
        // over March, one that starts in April or ended in February. A null date leaves that side
        // open.
        if ((!inicioGB.IsNull() && DateOf(inicioGB.AsDateTime()) > DateOf(fDataFim)) ||
            (!fimGB.IsNull() && DateOf(fimGB.AsDateTime()) < DateOf(fDataInicio)))
        {
            proximo();
            continue;
        }
        // Group settings are read again only when the group differs from that of the last person
        // who got this far, so people arriving together by group cost one read. lerConfigGrupo
        // reads the row `grupoBatimento` stands on, hence the Locate first.
        if (primeiro || idGrupo != grupoAnterior)
        {
            primeiro = false;
            grupoAnterior = idGrupo;
            if (grupoBatimento->Locate("id", Variant(int64_t{idGrupo})))
            {
                fIdGrupoAtual = idGrupo;
                definirLimitesCarencias();
                lerConfigGrupo();
            }
        }
        if (fForcarPeriodoAtual)
        {
            // From here on fIDPeriodo is the period of this person's group, and the status update
            // uses it. A person whose group has no period is left out with a warning, not
            // calculated against the previous person's period.
            if (periodos->Locate("idGrupoBatimento", Variant(int64_t{idGrupo})))
                fIDPeriodo = static_cast<int>(periodos->FieldByName("id").AsInteger());
            else
            {
                idPessoaProc = idPessoa;
                addAdvertencia("Período para o grupo de batimento do colaborador não localizado: " +
                               Trim(std::to_string(idGrupo)));
                proximo();
                continue;
            }
        }
        // Cleared so that the previous person's inter-shift rest doesn't carry over.
        horasInterjornada = TDateTime();
        setPessoaProc(idPessoa);
        pessoas->setRecNo(rec);
        if (controles.processarPonto)
        {
            // The order is fixed: the programmed days must exist before punches are fitted to
            // them, and the hours need the fitted punches. The cursor goes back to the person's
            // row after each stage, since a stage may leave it elsewhere.
            lancarPontoProgramado();
            pessoas->setRecNo(rec);
            ajustarBatimentos();
            pessoas->setRecNo(rec);
            calcularPonto();
            pessoas->setRecNo(rec);
            gravarEspelho();
            analisarEspelho();
        }
        if (controles.calcularEventos)
            gravarEventos();
        if (controles.controlaRefeicao)
            processarRefeicoes();
        pessoas->setRecNo(rec);
        atualizarStatusProcessado(idPessoa, idGrupo);
        proximo();
    }
}

void TCalculoPonto::analisarEspelho()
{
    // Of the parts of a collective run, one analyses: the statistics are the table's, and two would wait on each
    // other.
    const int64_t inseridas = espelho->linhasInseridasJuntas();
    if (inseridas < fProximaAnalise || fParte != 0)
        return;
    // The next threshold is set before the table is checked, so the catalogue is asked only at
    // these steps: a first check at 520 rows puts the next at 2080.
    fProximaAnalise = inseridas * 4;
    // A table that the planner already knows as large enough needs nothing.
    const TPgResult r = fConexao.executar("select reltuples from pg_class where oid = 'pt_espelhoponto'::regclass");
    // A table never analysed reports -1 or 0 rows, depending on the server version, so it falls
    // through to the analyze. Unlike vacuum, analyze may run inside the open transaction.
    if (r.linhas() > 0 && !r.nulo(0, 0) && std::stod(r.valor(0, 0)) >= static_cast<double>(inseridas))
        return;
    fConexao.executar("analyze pt_espelhoponto");
}

void TCalculoPonto::atualizarStatusProcessado(int idPessoa, int idGrupoBatimento)
{
    if ((!periodos || !periodos->Active()) && fIDPeriodo <= 0)
        carregarPeriodos(idCompetenciaPonto());
    int idPeriodo = fIDPeriodo;
    // The period of the run or of the person's group comes first; without one it is looked up by
    // group, and 0 stands for none found.
    if (idPeriodo <= 0)
        idPeriodo = periodos->Locate("idGrupoBatimento", Variant(int64_t{idGrupoBatimento}))
                        ? static_cast<int>(periodos->FieldByName("id").AsInteger())
                        : 0;
    // Read from the current row of `pessoas`, which is why the caller restores the cursor just
    // before this call.
    TField& idEspelho = pessoas->FieldByName("idEspelho");
    // The person's row joins the status of their group's own period; a run that keeps the period it was given finds
    // the row of that period by person, or it would add a second one.
    if ((!idEspelho.IsNull() && statusColab->Locate("id", idEspelho.Value())) ||
        statusColab->Locate("idPessoa;idPeriodo", {Variant(int64_t{idPessoaProc}), Variant(int64_t{idPeriodo})}))
        statusColab->Edit();
    else
    {
        statusColab->Append();
        statusColab->FieldByName("idPessoa").setValue(Variant(int64_t{idPessoaProc}));
        statusColab->FieldByName("idPeriodo").setValue(Variant(int64_t{idPeriodo}));
    }
    const bool critica = !fAdvErrColab.empty();
    // The cursor ends where a scan for the person's first row would leave it: past that row, or at the end.
    const bool temLinhas = espelho->Locate("idPessoa", Variant(int64_t{idPessoa}));
    if (temLinhas)
        espelho->Next();
    else
        espelho->Last();
    // A person with no mirror rows is marked as not processed, even though the run went through
    // them.
    if (temLinhas)
    {
        statusColab->FieldByName("processado").setAsString("1");
        statusColab->FieldByName("processadoCritica").setAsString(critica ? "1" : "0");
    }
    else
        statusColab->FieldByName("processado").setAsString("0");
    if (critica)
        marcarPeriodoCritica(idPeriodo);
    else
        statusColab->FieldByName("processadoCritica").setAsString("0");
    // Cleared on a complete run, or the mark of an earlier partial one would remain.
    TField& parcial = statusColab->FieldByName("processadoParcial");
    if (fCalculoParcial)
        parcial.setAsDateTime(fDataCalculoParcial);
    else
        parcial.Clear();
    // Only queued here: processar sends the status rows with gravarPendentes before it commits.
    statusColab->Post();
}

// ---- The day loop -------------------------------------------------------------------------------------------------

void TCalculoPonto::loadSemanaInicial()
{
    // In a run over many people the week before is loaded once and shared by them; with a single
    // person set it is loaded afresh on each call.
    if (fSemanaInicial && fSemanaInicial->Active() && fIdPessoa <= 0)
        return;
    // From the first Monday after the day a week before the range start (none when the range starts on a Monday),
    // computed by the database whatever the session's settings, to the day before the range start.
    fSemanaInicial =
        novaConsulta("select * from pt_espelhoPonto where dataPonto between "
                     "cast( :P0 as date ) - 7 + ( 8 - extract( isodow from cast( :P0 as date ) - 7 )::int ) and "
                     "cast( :P1 as date ) - 1" +
                     (fIdPessoa > 0 ? " and idPessoa = " + std::to_string(fIdPessoa) : filtroParte("idPessoa")) +
                     " order by idPessoa, dataPonto");
    // Both parameters are the range start. For a Wednesday the 15th, seven days back is Wednesday
    // the 8th, weekday 3, plus 5 gives Monday the 13th, so the 13th and 14th are read. For a
    // Monday the 13th the sum gives the 13th itself, the window would end on the 12th, and no row
    // matches.
    fSemanaInicial->ParamByName("P0").setValue(Variant(fDataInicio));
    fSemanaInicial->ParamByName("P1").setValue(Variant(fDataInicio));
    fSemanaInicial->Open();
}

void TCalculoPonto::tratarDescanso24Horas(TDataSet& linha)
{
    // One row counts as one day; the caller resets the counter when it reaches seven.
    ++nSemana;
    if (!bPossuiFolga && horariosTrab)
    {
        TField& horario = linha.FieldByName("prog_idHorario");
        if (!horario.IsNull() && horariosTrab->Locate("id", horario.Value()) &&
            Trim(horariosTrab->FieldByName("horarioFolga").AsString()) == "1")
            bPossuiFolga = true;
    }
    const TDateTime data = DateOf(linha.FieldByName("dataPonto").AsDateTime());
    const bool descanso = diaDescanso(linha);
    // Monday opens the week: its exit replaces whatever was stored before, and the day is judged
    // only by whether it is a day off.
    if (DayOfTheWeek(data) == 1)
    {
        fUltimaSaidaSemana = ultimaSaidaLinha(linha);
        b24HorasOk = descanso;
        return;
    }
    b24HorasOk = descanso;
    // A day off leaves the stored exit alone, so the next worked day still sees the exit of the
    // last worked one.
    if (descanso)
        return;
    TDateTime inicio = entradaProgramada(linha);
    // With no programmed entry, or one at 00:00, the first real entry after midnight stands in.
    if (minutos(inicio) <= 0)
    {
        inicio = TDateTime();
        for (size_t par = 0; par < 4 && inicio.isZero(); ++par)
        {
            TField& e = linha.FieldByName(std::string(ESP_REALIZADO[2 * par]));
            if (!e.IsNull())
                inicio = e.AsDateTime();
        }
    }
    const TDateTime descansoTomado(HHMM(inicio).value() - HHMM(fUltimaSaidaSemana).value());
    b24HorasOk = minutos(descansoTomado) > 0 && igualOuSuperaLimite(TValorLimite(TDateTime(1.0)), descansoTomado);
    fUltimaSaidaSemana = ultimaSaidaLinha(linha);
}

int TCalculoPonto::diaProgramacao() const
{
    // A zero-based day offset: with a period starting on the 21st, the row of the 25th gives 4.
    // Dropping the times and rounding keep a fraction of a day from shifting it.
    return static_cast<int>(std::llround(DateOf(espDataPonto->AsDateTime()) - DateOf(fInicioPeriodoColaborador)));
}

void TCalculoPonto::calcularPonto()
{
    loadSemanaInicial();
    if (participaBH && fBancoHoras)
        fBancoHoras->resetDados();
    // The week state belongs to one person and is cleared before their first row, or the previous
    // person's count would move the week ends.
    nSemana = 0;
    b24HorasOk = false;
    bPossuiFolga = false;
    fUltimaSaidaSemana = TDateTime();
    // The week before comes by person and day: the person's rows are together.
    TField& semPessoa = fSemanaInicial->FieldByName("idPessoa");
    // These rows are only counted, not recalculated. With a range starting on a Wednesday, Monday
    // and Tuesday bring the counter to 2, so it reaches 7 on Sunday; a range starting on a Monday
    // begins at 0.
    if (fSemanaInicial->Locate("idPessoa", Variant(int64_t{idPessoaProc})))
        for (; !fSemanaInicial->Eof() && semPessoa.AsInteger() == idPessoaProc; fSemanaInicial->Next())
            tratarDescanso24Horas(*fSemanaInicial);

    // The person's rows in date order.
    std::vector<std::pair<double, int>> linhas;
    for (const int rec : espelho->recNosDaPessoa(idPessoaProc))
    {
        espelho->setRecNo(rec);
        linhas.emplace_back(DateOf(espDataPonto->AsDateTime()).value(), rec);
    }
    espelho->Last();
    // Pairs sort by date, then by record number, so two rows on one date keep a fixed order.
    std::sort(linhas.begin(), linhas.end());

    const TDateTime hoje = fUltimoDia;
    const TDateTime inicioPessoa = DateOf(fInicioPeriodoColaborador);
    const TDateTime fimPessoa = DateOf(fFimPeriodoColaborador);
    for (const auto& [data, rec] : linhas)
    {
        espelho->setRecNo(rec);
        // Runs before the date checks below, so days outside the person's dates or after the last
        // day still count and the week stays aligned.
        tratarDescanso24Horas(*espelho);
        if (nSemana == 7)
        {
            nSemana = 0;
            if (b24HorasOk)
                b24HorasOk = false;
            else if (!bPossuiFolga)
            {
                uint32_t irr = static_cast<uint32_t>(espIrregular->AsInteger());
                addIrregularidade(irr, IRREG_DESCANSO_24H);
                espelho->Edit();
                // The mask is worked on as unsigned and stored as a signed 32-bit value; bit 30
                // still fits in the positive range.
                espIrregular->setValue(Variant(int64_t{static_cast<int32_t>(irr)}));
                espelho->Post();
            }
        }
        const TDateTime dia(data);
        if (dia < inicioPessoa || dia > fimPessoa)
            continue;
        if (dia > hoje)
        {
            espelho->Edit();
            // Assigned, not added: the row of a day not worked out carries 2048 alone.
            espIrregular->setValue(Variant(int64_t{1} << IRREG_NAO_PROCESSADO));
            espelho->Post();
            continue;
        }
        if (!controles.processarPonto)
            continue;
        espelho->Edit();
        gravarAjustesDia();
        // processarMovimentacao runs first, and the movement field is read only if it returns
        // false. A day that fails both tests gets no hours, but its adjustments are still posted.
        if (processarMovimentacao() || espMovimentacao->IsNull())
        {
            calcularHoras();
            tratarIrregularidade();
            // The two flags split the work: a day not under monthly control does both halves now,
            // as (true, true), and then its events. A monthly day does the first half here, as
            // (true, false), and leaves the second half and the events to the later loop.
            const bool mensal = getLimiteControle() == "M";
            if (participaBH)
                processarBancoHoras(true, !mensal);
            processarJustificativas(true, !mensal);
            if (!mensal && controles.calcularEventos)
                calcularEventos();
        }
        espelho->Post();
    }

    if (!participaBH || !fBancoHoras)
        return;
    if (possuiControleMensal(idPessoaProc))
        for (const auto& [data, rec] : linhas)
        {
            espelho->setRecNo(rec);
            const TDateTime dia(data);
            // The control is read from the current row, so within one person's range only the days
            // under monthly control are taken up again. This loop starts after the first pass has
            // gone through the person's rows.
            if (dia < inicioPessoa || dia > fimPessoa || getLimiteControle() != "M")
                continue;
            espelho->Edit();
            processarBancoHoras(false, true);
            processarJustificativas(false, true);
            if (controles.calcularEventos)
                calcularEventos();
            espelho->Post();
        }
    // The bank's messages are copied before the caller records where this person's lines end, so
    // they fall within this person's stretch of the lists.
    for (const std::string& a : fBancoHoras->getAdvertencias())
        addAdvertencia(a);
    for (const std::string& e : fBancoHoras->getErros())
        addErro(e);
    if (fIndividual)
    {
        // Only an individual run settles compensations here, and only when the person has an open
        // bank. The errors handed back join the list and don't stop the run.
        const auto banco = std::find_if(qrBancoHoras.begin(), qrBancoHoras.end(),
                                        [&](const TBancoHorasAberto& b) { return b.idPessoa == idPessoaProc; });
        if (banco != qrBancoHoras.end())
        {
            std::vector<std::string> erros;
            TBancoHoras::processarCompensacoes(fConexao, tcPorPessoa, idPessoaProc, banco->id, &erros);
            for (const std::string& e : erros)
                addErro(e);
        }
    }
    // These come after the compensations, and the early return above means that only people in the
    // hour bank get here.
    transferirBancoHorasSemOnus();
    transferirBancoHorasSindicato();
}
