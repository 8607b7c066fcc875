#pragma once
// The punches of a run that the fitting set aside (repeated or out of order), kept per day until the day is written
// to the mirror's six ignored columns.
#include "DateTime.h"

#include <array>
#include <optional>
#include <vector>

struct TMarcacao
{
    TDateTime hora;
    bool infoUsuario = false; // informed by a user
};

struct TIgnorados
{
    std::array<TMarcacao, 6> batimento;
    int count = 0;
};

class TControleIgnorado
{
public:
    // One empty day for every day of the range.
    TControleIgnorado(TDateTime dataInicio, TDateTime dataFim);

    // A punch before the first day is dropped, one after the last day goes to the last day, and a day keeps at most
    // six (the mirror has no room for a seventh).
    void pushIgnorado(TDateTime marcacao, bool infoUsuario);
    // The day's most recently pushed punch, taken out; none for a day outside the range. A day in the range without
    // punches raises an error: callers ask `hasIgnorado` first.
    std::optional<TMarcacao> popIgnorado(TDateTime dia);
    bool hasIgnorado(TDateTime dia) const;
    void Clear();
    int getTotalCount() const { return fTotalCount; }

private:
    // The day's entry, or none outside the range.
    const TIgnorados* dia(TDateTime data) const;

    std::vector<TIgnorados> fIgnorados;
    int fInicio = 0;
    int fFim = 0;
    int fTotalCount = 0;
};
