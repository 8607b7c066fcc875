#pragma once
// Functions the whole time clock shares. Hour quantities travel in three forms, and each function says which:
// a fraction of a day (TDateTime, 1.0 = 24 h), centesimal hours (8.5 = 8 h 30 min) and whole minutes.
#include "Currency.h"
#include "DateTime.h"
#include "uConstantesPonto.h"

#include <memory>
#include <string>
#include <vector>

class TADOConnection;
class TDataSet;
class TCompetenciaFolha;
class TExADOQuery;
class TQueryBuilder;
class Variant;

// Fraction of a day to centesimal hours (negative stays negative).
double timeToCentesimal(TDateTime horas);
// Centesimal hours to a fraction of a day whose magnitude is rounded to the minute, 30 seconds going up.
TDateTime centesimalToTime(double horas);
// Cut to the whole minute; without the date only the time of day (below 24 h) is kept. A negative value is cut on
// its magnitude, so it stays negative. Defined once, with the work schedules (uHorarioTrabalho.h); declared here
// with the default the time clock's callers use.
TDateTime HHMM(TDateTime horas, bool incluirData = true);
// Centesimal hours whose fraction of an hour is brought to a whole number of minutes (1.333 gives 1 + 20/60).
double ajustarMinutosToFloat(double valor);
// Centesimal hours to whole minutes; the minutes of the fraction round half to even and 60 of them carry into the
// hour. The database package's function of the same name gives the same result.
int centesimalToMinute(Currency valor);
// Minutes to "HH:MM" (at least two hour digits, the minute cut down); "-" only when something is left to show.
// The general one of funcoes.h, in the argument order the time clock's callers use.
std::string minutesToStrTime(Currency valor, bool brancoSeZero);
// A duration of any length to "HH:MM", the seconds dropped (1 day 12:30:50 gives "36:30").
std::string getTextMais24Horas(TDateTime totalHoras);

// The text of one mirror day: movement, holiday or day-off schedule, justifications and irregularities, joined by
// the separator. `justificativas` may be null; when given, its cursor is left after the last row used. The schedule
// is read on `conexao` when the mirror data set does not carry it.
std::string getDescricaoIrregularidades(TADOConnection& conexao, TDataSet& queryEspelho, TDataSet* justificativas,
                                        const std::vector<std::string>* CodValidosIrreg, char separador);

// The day type of the mirror day on which `consulta` stands: a holiday first, then Saturday and Sunday, then a
// day-off schedule.
TTipoDia getTipoDia(TADOConnection& conexao, TDataSet& consulta);

// The statements below run on the caller's connection, inside whatever transaction it holds; the queries they
// return are open and belong to the caller.

// People whose period overlapping the range is closed or blocked, or who are blocked in it (everybody when idPessoa
// is 0).
std::unique_ptr<TExADOQuery> getColaboradoresBloqueados(TADOConnection& conexao, TDateTime dataInicial,
                                                        TDateTime dataFinal, int idPessoa);
// The person's processed period at the date (`idPeriodoPessoa`, `idPeriodo`).
std::unique_ptr<TExADOQuery> GetPeriodoProcessado(TADOConnection& conexao, TDateTime dataReferencia, int idPessoa);
// Marks the person's processed period at the date, and its group's period, for re-critique. Only the first period
// found counts; a date outside every processed period changes nothing.
void SetProcessoComCritica(TADOConnection& conexao, TDateTime dataReferencia, int idPessoa);
// A new payroll competence set to the id (0: the first with an open payroll process). While the session has no
// payroll competence it stands as the session's, until it is freed.
std::unique_ptr<TCompetenciaFolha> getCompetenciaFolha(int idCompetencia);
// The name of the person's punch group at the date ("ID: 3 - name" with mostrarID); empty when there is none.
std::string GetNomeGrupoBatimento(TADOConnection& conexao, int idPessoa, TDateTime dataReferencia, bool mostrarID);

// Whether the portal offers any justification type, and one whose action is the flexible allowance "AF".
void checkPermissoesJustificativas(TADOConnection& conexao, bool& permitirJustificar,
                                   bool& temJustificativaAbonoFlexivel);
// A justification of a mirror day covering `qtdHorasAbonoFalta`; without a user when idUsuario is below 0.
void InsertPtJustificativas(TADOConnection& conexao, int idPessoa, int idJustificativa, int idUsuario,
                            TDateTime dataPonto, TDateTime dataCadastro, TDateTime qtdHorasAbonoFalta);
// A one-day absence appended to the open `pt_ausencias` query, the period marked for re-critique and, with a
// justification, that justification over the person's daily workload `ch_diaria` (no user: the portal has none).
void lancarJustificativaIndividual(TADOConnection& conexao, TDataSet& qryAusenciasPeriodo, int idPessoa,
                                   TDateTime dataLancamento, TDateTime ch_diaria, const Variant& idHorario,
                                   const Variant& idJustificativa);

// The edit masks and display formats of a mirror data set's hour columns and its day column.
void maskCamposEspelhoPonto(TDataSet& dataSet);

// The join of hour banks with the people's union spans: one row per bank and union span that overlap, every span
// of every person (the current one open-ended). A union change recorded with type "S" keeps the union left in
// `valorAnterior`. The builders are returned together because the outer one reads the others; `whereBH`, when not
// blank, is the outer builder's first condition and comes from code only.
struct TBuildersBancosHoras
{
    std::unique_ptr<TQueryBuilder> builderAlteracoesIn; // the last union change of each person and day
    std::unique_ptr<TQueryBuilder> builderUnion;        // holds builderAlteracoes and builderPessoas
    TQueryBuilder* builderAlteracoes = nullptr;         // the spans of the unions that were left
    TQueryBuilder* builderPessoas = nullptr;            // the current union's span
    std::unique_ptr<TQueryBuilder> resultado;
    TBuildersBancosHoras();
    ~TBuildersBancosHoras();
    TBuildersBancosHoras(TBuildersBancosHoras&&) noexcept;
};
TBuildersBancosHoras getBuilderBancosHoras(TADOConnection& conexao, const std::string& whereBH);
// The open banks that apply to people (one person when pIdPessoa is above 0) somewhere in the date range.
std::unique_ptr<TExADOQuery> getQueryBHAbertos(TADOConnection& conexao, int pIdPessoa, TDateTime pDataInicio,
                                               TDateTime pDataFim);
// Whether an open bank of the person's union on that day applies to the day.
bool temBancoHorasAberto(TADOConnection& conexao, int idPessoa, TDateTime data);
