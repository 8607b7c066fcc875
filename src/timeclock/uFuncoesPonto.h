#pragma once
// Functions the whole time clock shares. Hour quantities travel in three forms, and each function says which:
// a fraction of a day (TDateTime, 1.0 = 24 h), centesimal hours (8.5 = 8 h 30 min) and whole minutes.
#include "Currency.h"
#include "DateTime.h"
#include "uConstantesPonto.h"

#include <string>
#include <vector>

class TADOConnection;
class TDataSet;

// Fraction of a day to centesimal hours (negative stays negative).
double timeToCentesimal(TDateTime horas);
// Centesimal hours to a fraction of a day whose magnitude is rounded to the minute, 30 seconds going up.
TDateTime centesimalToTime(double horas);
// Cut to the whole minute; without the date only the time of day (below 24 h) is kept. A negative value is cut on
// its magnitude, so it stays negative.
TDateTime HHMM(TDateTime horas, bool incluirData = true);
// Centesimal hours whose fraction of an hour is brought to a whole number of minutes (1.333 gives 1 + 20/60).
double ajustarMinutosToFloat(double valor);
// Centesimal hours to whole minutes; the minutes of the fraction round half to even and 60 of them carry into the
// hour. The database package's function of the same name gives the same result.
int centesimalToMinute(Currency valor);
// Minutes to "HH:MM" (at least two hour digits, the minute cut down); "-" only when something is left to show.
std::string minutesToStrTime(Currency valor, bool brancoSeZero);
// A duration of any length to "HH:MM", the seconds dropped (1 day 12:30:50 gives "36:30").
std::string getTextMais24Horas(TDateTime totalHoras);

// Whether the code's bit is set in the 32-bit set `valor`. A list of valid codes holds bit values as decimal text
// ("256" for code 8); a code whose bit is not listed counts as not set.
bool irregular(int irregularidade, int valor, const std::vector<std::string>* codigosValidos = nullptr);

// The text of one mirror day: movement, holiday or day-off schedule, justifications and irregularities, joined by
// the separator. `justificativas` may be null; when given, its cursor is left after the last row used. The schedule
// is read on `conexao` when the mirror data set does not carry it.
std::string getDescricaoIrregularidades(TADOConnection& conexao, TDataSet& queryEspelho, TDataSet* justificativas,
                                        const std::vector<std::string>* CodValidosIrreg, char separador);

// The day type of the mirror day on which `consulta` stands: a holiday first, then Saturday and Sunday, then a
// day-off schedule.
TTipoDia getTipoDia(TADOConnection& conexao, TDataSet& consulta);
