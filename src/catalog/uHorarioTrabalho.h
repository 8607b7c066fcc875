#pragma once
// A work schedule laid on a day: the programmed start and end of the working day and the four punch pairs as dates
// and times, as the time clock compares punches with them.
#include "DateTime.h"

#include <array>
#include <cstdint>

class TDataSet;

struct THorarioTrabalho
{
    int32_t id = 0;
    TDateTime entrada;
    TDateTime saida;
    TDateTime ch_diaria;
    // Entry and exit of the pairs 1 to 4, in that order; 0 where a pair is not used.
    std::array<TDateTime, 8> items{};
};

// The schedule's punch-pair columns, in the order of THorarioTrabalho::items.
inline constexpr const char* HORARIO_ESCALA[] = {"entrada1", "saida1", "entrada2", "saida2",
                                                 "entrada3", "saida3", "entrada4", "saida4"};

// The time of day of `horas` cut to whole minutes; with `incluirData` its whole days are kept. A negative value gives
// the negated result of its magnitude.
TDateTime HHMM(TDateTime horas, bool incluirData);

// Lays the schedule `idHorarioDia` of table horariotrabalho on the day `data`. `horarios` is an open data set over
// that table (its current row moves to the schedule); without one, the table is read. An id the table does not hold
// leaves `horario` as it was.
void putHorarioTrabalho(int idHorarioDia, TDateTime data, THorarioTrabalho& horario, TDataSet* horarios);
