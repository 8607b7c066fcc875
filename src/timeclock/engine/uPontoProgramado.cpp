/*
 * Lays the planned days of a period into the mirror. processar loads the queries, walks the people
 * and, for each one not locked, lancarPontoProgramado works out the person's dates and schedule
 * assignments and has lancarDia fill one mirror row per day. The methods share the open datasets,
 * their cursors and the field pointers taken in carregarConsultas, so that must run first, and
 * setPessoaProc before the work on a person. New rows are written person by person; what is still
 * unwritten goes out in fecharConsultas, or is dropped by abandonarConsultas when the run fails.
 */
#include "uPontoProgramado.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "Texto.h"
#include "Variant.h"
#include "uCompetenciaPonto.h"
#include "uConstantesPonto.h"
#include "uExceptions.h"
#include "uFeriadosPeriodo.h"
#include "uHorarioTrabalho.h"

#include <cmath>
#include <optional>

namespace
{
// Times are compared to the millisecond: the stored values come back as fractions of a day with floating crumbs.
int64_t ms(TDateTime t)
{
    return std::llround(t.value() * MSecsPerDay);
}

// The time of day in milliseconds, from 0 to 86399999. The second modulo brings negative values
// into that range: -3600000 becomes 82800000, which is 23:00.
int64_t msDoDia(TDateTime t)
{
    constexpr int64_t dia = 86400000;
    return ((ms(t) % dia) + dia) % dia;
}

// A null field equals no value, so the caller goes on to write it.
bool mesmoValor(const TField& campo, TDateTime valor)
{
    return !campo.IsNull() && ms(campo.AsDateTime()) == ms(valor);
}

// Leaves a field that is already null without an assignment.
void limpar(TField* campo)
{
    if (!campo->IsNull())
        campo->Clear();
}

// The key by which two messages count as the same: upper or lower case and outer spaces make no
// difference.
std::string comparavel(const std::string& texto)
{
    return AnsiLowerCase(Trim(texto));
}
} // namespace

// Gives the times of a schedule their dates. The date moves on when a time is lower than the one
// before and stays there for the later slots: 22:00, 02:00, 03:00 and 07:00 on the 10th become
// 22:00 on the 10th and the other three on the 11th. With 07:00 as both entry and exit, the exit
// falls on the next day. Slots without a time, and all slots of a day off, keep the default value.
std::array<TDateTime, 8> programarSlots(TDateTime dia, const std::array<THorarioSlot, 8>& horario, bool folga)
{
    std::array<TDateTime, 8> r{};
    TDateTime data = DateOf(dia);
    for (size_t i = 0; i < 8; ++i)
    {
        if (folga || !horario[i].informado)
            continue;
        const int64_t atual = msDoDia(horario[i].hora);
        const int64_t anterior = i == 0 || !horario[i - 1].informado ? 0 : msDoDia(horario[i - 1].hora);
        const bool cruza = i > 0 && atual < anterior;
        // An exit at the very time of its entry closes a 24-hour stretch.
        const bool jornada24h = !cruza && i % 2 == 1 && atual == anterior;
        if (cruza || jornada24h)
            data = data + 1;
        r[i] = TDateTime(data.value() + static_cast<double>(atual) / MSecsPerDay);
    }
    return r;
}

TPontoProgramado::TPontoProgramado(TADOConnection& conexao, TDateTime dataInicio, TDateTime dataFim)
    : TProcessoMovimentacoes(conexao)
{
    setPeriodo(dataInicio, dataFim);
    feriados = std::make_unique<TFeriadosPeriodo>(dataInicio, dataFim, &fConexao);
}

TPontoProgramado::~TPontoProgramado() = default;

// An id set beforehand wins over the current one. With neither, the exception ends
// carregarConsultas before it loads the people.
int TPontoProgramado::idCompetenciaPonto()
{
    if (fIdCompetenciaPonto > 0)
        return fIdCompetenciaPonto;
    TCompetenciaPonto* competencia = getCompetenciaPonto();
    if (!competencia)
        throw EBaseException("Competência do ponto não definida.");
    return competencia->getId();
}

// The pointers taken at the end lead into formacao and espelho, so both must be open by then, and
// they are no longer valid once fecharConsultas releases the datasets.
void TPontoProgramado::carregarConsultas()
{
    const int idCompetencia = idCompetenciaPonto();
    carregarPessoas(true, true);
    carregarPeriodos(idCompetencia);
    TProcessoMovimentacoes::carregarConsultas();

    const std::string filtroPessoa = fIdPessoa > 0 ? " and p.idPessoa = " + std::to_string(fIdPessoa) : "";
    statusColab = novaConsulta("select p.* from pt_periodos_pessoas p where " +
                               (fIDPeriodo >= 1 ? "p.idPeriodo = " + std::to_string(fIDPeriodo)
                                                : "p.idPeriodo in ( select id from pt_periodos where "
                                                  "idCompetencia = " +
                                                      std::to_string(idCompetencia) + " )") +
                               filtroPessoa);
    statusColab->Open();

    // Rows of one person and date: the highest id is taken last, so it is the one in force.
    escalas = novaConsulta("select pe.codEscala, e.tipoEscala, e.usaTabelaFeriado, pe.idPessoa, pe.dataInicio "
                           "from pt_pessoas_escalas pe left join pt_escalas e on e.codigo = pe.codEscala "
                           "where e.status = 'A' and pe.dataInicio <= :P0" +
                           (fIdPessoa > 0 ? " and pe.idPessoa = " + std::to_string(fIdPessoa) : "") +
                           " order by pe.idPessoa, pe.dataInicio, pe.id");
    // Assignments that began long before the period are read too, because the latest of them
    // covers its first days.
    escalas->ParamByName("P0").setValue(Variant(fDataFim));
    escalas->Open();

    // Every schedule at least once, so that any schedule can be located by id.
    formacao = novaConsulta("select ef.codEscala, ef.ordem, h.id, h.entrada1, h.entrada2, h.entrada3, "
                            "h.entrada4, h.saida1, h.saida2, h.saida3, h.saida4, h.ch_diaria, h.intervalo1, "
                            "h.intervalo2, h.intervalo3, h.duracaoIntervalo, h.horarioFolga "
                            "from horarioTrabalho h left join pt_escalas_formacao ef on h.id = ef.idHorario "
                            "order by ef.codEscala, ef.ordem, ef.id");
    // The left join also brings schedules that belong to no formation; their codEscala is null and
    // montarEscalaPeriodo passes over them.
    formacao->Open();

    // Every absence that touches the period, also one that spans it whole.
    folgaProgramada = novaConsulta("select * from pt_ausencias where " +
                                   (fIdPessoa > 0 ? "idPessoa = " + std::to_string(fIdPessoa) + " and " : "") +
                                   "( dataInicio <= :P1 and dataFim >= :P0 ) order by idPessoa, id");
    folgaProgramada->ParamByName("P0").setValue(Variant(fDataInicio));
    folgaProgramada->ParamByName("P1").setValue(Variant(fDataFim));
    folgaProgramada->Open();

    forId = &formacao->FieldByName("id");
    forCargaHoraria = &formacao->FieldByName("ch_diaria");
    forIntervalo1 = &formacao->FieldByName("intervalo1");
    forIntervalo2 = &formacao->FieldByName("intervalo2");
    forIntervalo3 = &formacao->FieldByName("intervalo3");
    forDurInterv = &formacao->FieldByName("duracaoIntervalo");
    forHorarioFolga = &formacao->FieldByName("horarioFolga");
    // One index means the same slot in the schedule, planned, punched and user mark arrays;
    // lancarSlots depends on this alignment.
    for (size_t i = 0; i < 8; ++i)
    {
        forHorario[i] = &formacao->FieldByName(HORARIO_ESCALA[i]);
        espProgramado[i] = &espelho->FieldByName(std::string(ESP_PROGRAMADO[i]));
        espRealizado[i] = &espelho->FieldByName(std::string(ESP_REALIZADO[i]));
        espRealizadoUsr[i] = &espelho->FieldByName(std::string(ESP_REALIZADO_USR[i]));
    }
    for (size_t i = 0; i < 6; ++i)
    {
        espIgnorado[i] = &espelho->FieldByName(std::string(ESP_IGNORADO[i]));
        espIgnoradoUsr[i] = &espelho->FieldByName(std::string(ESP_IGNORADO_USR[i]));
    }
    espBHCredito = &espelho->FieldByName("bh_qtdCredito");
    espBHCreditoReal = &espelho->FieldByName("bh_qtdCreditoReal");
    espBHDebito = &espelho->FieldByName("bh_qtdDebito");
    espIrregular = &espelho->FieldByName("irregularidade");
    espCargaHoraria = &espelho->FieldByName("cargaHoraria");
    espEscala = &espelho->FieldByName("prog_codEscala");
    espFeriado = &espelho->FieldByName("idFeriado");
    espTrabalhadas = &espelho->FieldByName("qtdhorastrab");
    espSobreaviso = &espelho->FieldByName("qtdHorasSobreaviso");
    espFaltas = &espelho->FieldByName("qtdhorasfalta");
    espExtras = &espelho->FieldByName("qtdhorasextras");
    espExtrasNoturnas = &espelho->FieldByName("qtdHorasExtrasNoturnas");
    espNoturnas = &espelho->FieldByName("qtdhorasadicnoturno");
}

// Writes the kept new rows before the pending edits. With no mirror open it does nothing, so
// fecharConsultas can also run when loading failed early.
void TPontoProgramado::gravarEspelho()
{
    if (!espelho)
        return;
    espelho->gravarInsercoes();
    espelho->gravarPendentes();
}

// Both kinds of unwritten change must be dropped first, because fecharConsultas writes whatever is
// left. Rows already written for earlier people are not taken back here.
void TPontoProgramado::abandonarConsultas()
{
    if (espelho)
    {
        espelho->descartarInsercoes();
        espelho->descartarPendentes();
    }
    fecharConsultas();
}

// The write comes first, while the mirror still exists; after the resets there would be nothing to
// write from.
void TPontoProgramado::fecharConsultas()
{
    gravarEspelho();
    escalas.reset();
    formacao.reset();
    espelho.reset();
    folgaProgramada.reset();
    statusColab.reset();
    TProcessoMovimentacoes::fecharConsultas();
}

// Emptying the list lets the next person get an error text that the previous one already had.
void TPontoProgramado::setPessoaProc(int idPessoa)
{
    TProcessoMovimentacoes::setPessoaProc(idPessoa);
    fAdvErrColab.clear();
}

void TPontoProgramado::processar()
{
    try
    {
        carregarConsultas();
        if (fExcluirProgramado)
            excluirPontoProgramado();
        const int total = pessoas->RecordCount();
        int feitos = 0;
        // The cursor of pessoas stands for the current person in the methods called below, so
        // nothing inside the loop may move it.
        for (pessoas->First(); !pessoas->Eof(); pessoas->Next())
        {
            setPessoaProc(static_cast<int>(pessoas->FieldByName("id").AsInteger()));
            // A person locked in the period, or a locked period, is left as it stands.
            if (pessoas->FieldByName("bloqueado").AsString() != "1" &&
                pessoas->FieldByName("periodoBloqueado").AsString() != "1")
                lancarPontoProgramado();
            // Locked people are counted as well, so the progress reaches the total.
            if (fOnProgress)
                fOnProgress(++feitos, total);
        }
    }
    catch (...)
    {
        abandonarConsultas();
        throw;
    }
    fecharConsultas();
}

// Removes the mirror rows dated within a person's stay in a punch group whose controlaPonto is
// 'N'. Rows of the same person outside the dates of that stay remain.
void TPontoProgramado::excluirPontoProgramado()
{
    // One statement: run as such, a text run again (the same person recalculated) is planned once.
    fConexao.executar("delete from pt_espelhoPonto where id in(    select esp.id from ( " +
                      getConsultaGruposBatimentos(true, idCompetenciaPonto()) +
                      " ) gb left join pt_espelhoPonto esp on esp.idPessoa = gb.idPessoa "
                      "and esp.dataPonto between gb.dataInicio and gb.dataFim "
                      "left join pt_grupos_batimentos pb on pb.id = gb.idGrupoBatimento "
                      "where esp.id is not null and pb.controlaPonto = 'N'  )");
}

// On true the cursor is left on the absence found, and lancarDia reads the schedule id from that
// row. Both end dates count as part of the absence, and where several cover the day, the one with
// the lowest id is taken.
bool TPontoProgramado::isFolgaProgramada(TDateTime dia)
{
    const TDateTime d = DateOf(dia);
    TField& pessoa = folgaProgramada->FieldByName("idPessoa");
    TField& inicio = folgaProgramada->FieldByName("dataInicio");
    TField& fim = folgaProgramada->FieldByName("dataFim");
    // The absences come by person: the person's are together, from the first one on.
    if (!folgaProgramada->Locate("idPessoa", Variant(int64_t{idPessoaProc})))
        return false;
    for (; !folgaProgramada->Eof() && pessoa.AsInteger() == idPessoaProc; folgaProgramada->Next())
        if (inicio.AsDateTime() <= d && fim.AsDateTime() >= d)
            return true;
    return false;
}

// Marks a result that was already processed as in need of another look, and does so just when
// isCalculoPonto holds. The person's row is edited if it was processed and has no mark yet; the
// period is passed to marcarPeriodoCritica even when the person's row needed no change.
void TPontoProgramado::alterarStatusColaborador(int idPessoa, int idPeriodo)
{
    if (!isCalculoPonto())
        return;
    TField& idEspelho = pessoas->FieldByName("idEspelho");
    if (!pessoas->FieldByName("idLog").IsNull())
    {
        // The issued mirror no longer matches what the run is about to write.
        TExADOQuery q(&fConexao);
        q.setSQL("delete from log_emissao_comprovantes where idPessoa = :P0 and rotina = 'ESPPTO' and chave = :P1");
        q.ParamByName("P0").setValue(Variant(int64_t{idPessoa}));
        q.ParamByName("P1").setValue(Variant(idEspelho.AsString()));
        q.ExecSQL();
    }
    if (pessoas->FieldByName("bloqueado").AsString() != "0" ||
        pessoas->FieldByName("periodoBloqueado").AsString() != "0")
        return;
    if (idEspelho.IsNull() || !statusColab->Locate("id", idEspelho.Value()))
        return;
    if (statusColab->FieldByName("processado").AsString() != "0" &&
        statusColab->FieldByName("processadoCritica").AsString() != "1")
    {
        statusColab->Edit();
        statusColab->FieldByName("processadoCritica").setAsString("1");
        statusColab->Post();
    }
    marcarPeriodoCritica(idPeriodo);
}

// With more than one part, the period's id is collected in fPeriodosCritica and its row is left
// alone; otherwise the row is edited here. For the next person of the same period the mark already
// reads "1" and nothing is written again.
void TPontoProgramado::marcarPeriodoCritica(int idPeriodo)
{
    if (!periodos->Locate("id", Variant(int64_t{idPeriodo})) ||
        periodos->FieldByName("processadoCritica").AsString() == "1")
        return;
    if (fPartes > 1)
    {
        fPeriodosCritica.insert(idPeriodo);
        return;
    }
    periodos->Edit();
    periodos->FieldByName("processadoCritica").setAsString("1");
    periodos->Post();
}

// With no current person the result is just the separator between two empty texts.
std::string TPontoProgramado::cabecalhoPessoa() const
{
    std::string codigo, nome;
    if (pessoas && pessoas->Active() && !pessoas->IsEmpty())
    {
        codigo = pessoas->FieldByName("codigo").AsString();
        nome = pessoas->FieldByName("nome").AsString();
    }
    return Trim(codigo) + " - " + Trim(nome);
}

// Keeps each text once per person: an invalid formation met on 30 days gives one error. The check
// for duplicates comes before the header, so a repeated text never adds a header line. The list it
// searches is emptied by setPessoaProc.
void TPontoProgramado::addErro(const std::string& texto, std::vector<std::string> detalhe)
{
    const std::string chave = comparavel(texto);
    for (const auto& ja : fAdvErrColab)
        if (comparavel(ja) == chave)
            return;
    if (fLastColabErr == 0 || fLastColabErr != idPessoaProc)
    {
        fLastColabErr = idPessoaProc;
        fErros.push_back({cabecalhoPessoa(), {}});
    }
    fErros.push_back({texto, std::move(detalhe)});
    fAdvErrColab.push_back(texto);
}

// Unlike addErro, it searches the warnings themselves from the person's header on, so the same
// text under an earlier person does not hold this one back.
void TPontoProgramado::addAdvertencia(const std::string& texto, std::vector<std::string> detalhe)
{
    if (fLastColabAdv == 0 || fLastColabAdv != idPessoaProc)
    {
        fLastColabAdv = idPessoaProc;
        fPosCabecalhoAdv = fAdvertencias.size();
        fAdvertencias.push_back({cabecalhoPessoa(), {}});
    }
    const std::string chave = comparavel(texto);
    for (size_t i = fPosCabecalhoAdv; i < fAdvertencias.size(); ++i)
        if (comparavel(fAdvertencias[i].texto) == chave)
            return;
    fAdvertencias.push_back({texto, std::move(detalhe)});
}

// Turns the person's assignments into stretches that follow one another. For March, with
// assignments from 10 January, 20 February and 15 March, the second replaces the first and runs to
// 14 March, and the third runs from the 15th to the person's last day. The second keeps 20
// February as its start, since lancarDia counts the cycle from there.
std::vector<TEscalaPeriodo> TPontoProgramado::montarEscalaPeriodo(int idPessoa)
{
    std::vector<TEscalaPeriodo> lista;
    if (!escalas->Locate("idPessoa", Variant(int64_t{idPessoa})))
        return lista;
    // Stores record numbers, in the query's order, so that lancarDia can jump straight to a day's
    // schedule. It runs when a stretch is closed, so an assignment that was replaced leaves no
    // rows behind.
    const auto coletarFormacao = [&](TEscalaPeriodo& e) {
        TField& codigo = formacao->FieldByName("codEscala");
        for (formacao->First(); !formacao->Eof(); formacao->Next())
            if (!codigo.IsNull() && Trim(codigo.AsString()) == e.codigo)
                e.formacao.push_back(formacao->RecNo());
    };
    TField& pessoa = escalas->FieldByName("idPessoa");
    TField& inicio = escalas->FieldByName("dataInicio");
    std::optional<TEscalaPeriodo> atual;
    for (; !escalas->Eof() && pessoa.AsInteger() == idPessoa; escalas->Next())
    {
        const TDateTime comeco = DateOf(inicio.AsDateTime());
        if (comeco > fFimPeriodoColaborador)
            continue;
        if (comeco > fDataInicio && atual)
        {
            // Of two assignments that start on the same day within the period, the first gets an
            // end before its start; the loop in lancarPontoProgramado steps over it and the one
            // with the higher id applies.
            atual->dataFim = comeco - 1;
            coletarFormacao(*atual);
            lista.push_back(std::move(*atual));
        }
        if (comeco > fDataInicio || !atual)
            atual.emplace();
        // Of the assignments that start before the period, the latest is the one in force.
        atual->dataInicio = comeco;
        atual->codigo = Trim(escalas->FieldByName("codEscala").AsString());
        atual->folgaFeriado = escalas->FieldByName("usaTabelaFeriado").AsString() == "S";
        atual->semanal = escalas->FieldByName("tipoEscala").AsString() == "S";
    }
    if (atual)
    {
        atual->dataFim = fFimPeriodoColaborador;
        coletarFormacao(*atual);
        lista.push_back(std::move(*atual));
    }
    return lista;
}

void TPontoProgramado::excluirPeriodoSemEscala(int idPessoa)
{
    // Through the mirror dataset, so that the later stages do not find the deleted rows. Each deletion moves the
    // rows after it one place up.
    int excluidas = 0;
    // The numbers were taken before any deletion. For rows 5, 6 and 7, all within the dates, the
    // cursor goes to 5, then 6 - 1 = 5, then 7 - 2 = 5.
    for (const int rec : espelho->recNosDaPessoa(idPessoa))
    {
        espelho->setRecNo(rec - excluidas);
        const TDateTime dia = espDataPonto->AsDateTime();
        if (dia >= fInicioPeriodoColaborador && dia <= fFimPeriodoColaborador)
        {
            espelho->Delete();
            ++excluidas;
        }
    }
    espelho->Last();
}

// Narrows the period to the person's own dates before laying the days. In a period from the 1st to
// the 31st, an admission on the 5th and a stay in the group from the 10th to the 20th leave the
// 10th to the 20th.
void TPontoProgramado::lancarPontoProgramado()
{
    const int idPessoa = static_cast<int>(pessoas->FieldByName("id").AsInteger());
    alterarStatusColaborador(idPessoa, static_cast<int>(pessoas->FieldByName("idPeriodo").AsInteger()));

    // Town and state are chosen separately, so one may come from the first column and the other
    // from the second.
    const auto primeiroPreenchido = [&](const char* a, const char* b) {
        const std::string v = Trim(pessoas->FieldByName(a).AsString());
        return v.empty() ? Trim(pessoas->FieldByName(b).AsString()) : v;
    };
    const std::string municipio = primeiroPreenchido("codMunic_DP", "codMunic_HI");
    const std::string uf = primeiroPreenchido("uf_DP", "uf_HI");
    TField& sindicato = pessoas->FieldByName("idSindicato");
    const int idSindicato = sindicato.IsNull() ? -1 : static_cast<int>(sindicato.AsInteger());

    TDateTime inicio = fDataInicio;
    TField& transferencia = pessoas->FieldByName("dataTransferenciaEntrada");
    TField& admissao = pessoas->FieldByName("dataAdmissao");
    // A transfer date replaces the admission date whenever it is given, even if it is the earlier
    // of the two.
    TField& entrada = !transferencia.IsNull() ? transferencia : admissao;
    if (!entrada.IsNull() && DateOf(entrada.AsDateTime()) > inicio)
        inicio = DateOf(entrada.AsDateTime());
    TField& inicioGB = pessoas->FieldByName("dataInicioGB");
    if (!inicioGB.IsNull() && DateOf(inicioGB.AsDateTime()) > inicio)
        inicio = DateOf(inicioGB.AsDateTime());
    TDateTime fim = fDataFim;
    TField& fimGB = pessoas->FieldByName("dataFimGB");
    if (!fimGB.IsNull() && DateOf(fimGB.AsDateTime()) < fim)
        fim = DateOf(fimGB.AsDateTime());
    // montarEscalaPeriodo reads the person's last day from these fields, so they must be set
    // before the call.
    fInicioPeriodoColaborador = inicio;
    fFimPeriodoColaborador = fim;

    const std::vector<TEscalaPeriodo> periodosEscala = montarEscalaPeriodo(idPessoa);
    if (periodosEscala.empty() || inicio > fim)
    {
        excluirPeriodoSemEscala(idPessoa);
        startProgramado(false);
        addAdvertencia("O colaborador não possui escala de trabalho neste período");
        return;
    }
    // The days before the first assignment are not touched.
    if (fInicioPeriodoColaborador < periodosEscala.front().dataInicio)
        fInicioPeriodoColaborador = periodosEscala.front().dataInicio;
    startProgramado(true);
    bool indefinida = false;
    size_t cursor = 0;
    // The loop header does not advance the day, because a move to the next assignment has to test
    // the same day again.
    for (TDateTime dia = fInicioPeriodoColaborador; dia <= fFimPeriodoColaborador;)
    {
        if (dia > periodosEscala[cursor].dataFim)
        {
            if (++cursor == periodosEscala.size())
                break;
            continue;
        }
        if (!lancarDia(dia, periodosEscala[cursor], uf, municipio, idSindicato))
            indefinida = true;
        dia = dia + 1;
    }
    // A day without a usable formation does not stop the others from being laid; it is reported
    // once, after the loop.
    if (indefinida)
        startProgramado(false);
    // The person's new days go to the table together, before any stage edits them.
    espelho->gravarInsercoes();
}

// Fills the mirror row of one day, creating it if needed. The schedule comes from the first of
// these that applies: a programmed absence, a schedule marked "U" or "M" in the row, a holiday
// that the assignment observes, the formation. The answer is false just when the formation has no
// row for the day; a day dropped because its schedule was not found still answers true.
bool TPontoProgramado::lancarDia(TDateTime dia, const TEscalaPeriodo& escala, const std::string& uf,
                                 const std::string& municipio, int idSindicato)
{
    const std::vector<Variant> chave{Variant(int64_t{idPessoaProc}), Variant(dia)};
    const bool existente = espelho->Locate("idPessoa;dataPonto", chave);
    if (existente)
    {
        // Only one row per person and day: the ones after the first go.
        for (;;)
        {
            // Each pass goes back to the first row of the day, since the deletion before it moved
            // the cursor. The loop ends when the row after it belongs to another person or day.
            espelho->Locate("idPessoa;dataPonto", chave);
            const int primeiro = espelho->RecNo();
            espelho->Next();
            if (espelho->Eof() || espelho->RecNo() == primeiro || espIdPessoa->AsInteger() != idPessoaProc ||
                DateOf(espDataPonto->AsDateTime()) != dia)
                break;
            espelho->Delete();
        }
        espelho->Locate("idPessoa;dataPonto", chave);
        espelho->Edit();
    }
    else
    {
        espelho->Append();
        espIdPessoa->setAsInteger(idPessoaProc);
        espDataPonto->setAsDateTime(dia);
    }

    TFeriado* feriado = nullptr;
    const bool ehFeriado = feriados->isFeriado(dia, uf, municipio, idSindicato, feriado);
    if (ehFeriado)
        espFeriado->setAsInteger(feriado->idFeriado);
    else
        limpar(espFeriado);
    const bool folgaFeriado = ehFeriado && escala.folgaFeriado;

    processarMovimentacoes();

    bool valido = false;
    bool indefinida = false;
    if (isFolgaProgramada(dia))
    {
        // Reads the absence on which isFolgaProgramada stopped. The "F" written below records that
        // the schedule came from an absence.
        const Variant idHorario = folgaProgramada->FieldByName("idHorario").Value();
        valido = formacao->Locate("id", idHorario);
        espHorario->setValue(idHorario);
        espHorario_usr->setAsString("F");
    }
    else
    {
        // An "F" from an earlier run is removed when the day has no absence any more, so that the
        // day takes its schedule from the rules below.
        if (espHorario_usr->AsString() == "F")
            espHorario_usr->Clear();
        const std::string marca = espHorario_usr->AsString();
        if (marca == "U" || marca == "M")
            valido = !espHorario->IsNull() && formacao->Locate("id", espHorario->Value());
        else if (folgaFeriado)
        {
            // A holiday off uses the schedule with id 0; if that schedule does not exist, the day
            // counts as not valid and its row is dropped.
            espHorario->setAsInteger(0);
            valido = formacao->Locate("id", Variant(int64_t{0}));
        }
        else
        {
            const auto n = static_cast<int64_t>(escala.formacao.size());
            int64_t indice = 0;
            // A weekly formation is indexed by weekday. Any other repeats every n days from the
            // assignment's start: with 6 rows, the day 9 days after the start gives 9 % 6 = 3, the
            // fourth row. Adding n keeps a day before the start in range, so -1 gives 5. An empty
            // formation, or a weekly one too short for the weekday, ends in the error below.
            if (escala.semanal)
                indice = DayOfTheWeek(dia) - 1;
            else if (n > 0)
                indice = ((std::llround(dia - escala.dataInicio) % n) + n) % n;
            if (indice < n)
            {
                // Leaves formacao on the day's schedule, just as the Locate calls above do; the
                // rest of the method reads the schedule's fields from that row.
                formacao->setRecNo(escala.formacao[static_cast<size_t>(indice)]);
                valido = true;
            }
            else
            {
                addErro("Formação indefinida ou inválida para a escala \"" + escala.codigo + "\"");
                indefinida = true;
            }
        }
    }

    if (!valido)
    {
        // The edit is cancelled before the deletion. A new row is gone with the cancel alone, so
        // just a stored one has to be deleted.
        espelho->Cancel();
        if (existente)
            espelho->Delete();
        return !indefinida;
    }

    if (espHorario->IsNull() || espHorario->AsInteger() != forId->AsInteger())
        espHorario->setAsInteger(forId->AsInteger());
    if (Trim(espEscala->AsString()) != escala.codigo)
        espEscala->setAsString(escala.codigo);
    // Two empty values count as equal; an empty one against a filled one counts as a change, and
    // the field is written.
    const bool cargaIgual = espCargaHoraria->IsNull() ? forCargaHoraria->IsNull()
                                                      : mesmoValor(*forCargaHoraria, espCargaHoraria->AsDateTime());
    if (!cargaIgual)
    {
        espCargaHoraria->setValue(forCargaHoraria->Value());
        if (forCargaHoraria->IsNull() && forHorarioFolga->AsString() == "0")
            addErro("Carga horária não informada para o horário código " + forId->AsString());
    }
    lancarSlots(dia, forHorarioFolga->AsString() == "1");
    // A row created in this call has no earlier results to clear.
    if (existente && fPodeApagarEspelho)
        limparCalculado();
    espelho->Post();
    // The break fields are read from the current row of formacao, so its cursor must not have
    // moved since the schedule was chosen.
    setDiaProgramado(forIntervalo1, forIntervalo2, forIntervalo3, forDurInterv);
    return true;
}

// Writes the planned times that differ from those in the row and empties the ones the schedule
// does not have, or all of them on a day off. Punched times are emptied for a new calculation if
// fPodeApagarEspelho allows it, except in slots marked "U" or "X".
void TPontoProgramado::lancarSlots(TDateTime dia, bool folga)
{
    std::array<THorarioSlot, 8> horario;
    for (size_t i = 0; i < 8; ++i)
        if (!forHorario[i]->IsNull())
            horario[i] = {true, TimeOf(forHorario[i]->AsDateTime())};
    // The eight slots are dated together, because the date of a slot depends on the ones before
    // it.
    const std::array<TDateTime, 8> programado = programarSlots(dia, horario, folga);
    for (size_t i = 0; i < 8; ++i)
    {
        if (folga || !horario[i].informado)
            limpar(espProgramado[i]);
        else if (!mesmoValor(*espProgramado[i], programado[i]))
            espProgramado[i]->setAsDateTime(programado[i]);
        const std::string marca = espRealizadoUsr[i]->AsString();
        if (marca != "U" && marca != "X" && fPodeApagarEspelho)
        {
            limpar(espRealizado[i]);
            limpar(espRealizadoUsr[i]);
        }
    }
}

// Empties results of an earlier calculation in a row that is used again. An ignored punch marked
// "I" keeps both its time and its mark; the others lose both.
void TPontoProgramado::limparCalculado()
{
    for (TField* f : {espTrabalhadas, espFaltas, espSobreaviso, espExtras, espExtrasNoturnas, espNoturnas, espBHCredito,
                      espBHDebito, espIrregular})
        limpar(f);
    for (size_t i = 0; i < 6; ++i)
        if (espIgnoradoUsr[i]->AsString() != "I")
        {
            limpar(espIgnorado[i]);
            limpar(espIgnoradoUsr[i]);
        }
}
