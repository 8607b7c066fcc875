/*
 * Keeps set-aside punches in one slot per day, found by the day number minus that of the first
 * day. Within a day they are taken out last in, first out, and fTotalCount follows every push and
 * pop so that Clear can return at once when nothing is kept.
 */
#include "uControleIgnorados.h"

#include "uExceptions.h"

#include <cmath>

namespace
{
int numeroDia(TDateTime data)
{
    return static_cast<int>(std::floor(data.value()));
}
} // namespace

TControleIgnorado::TControleIgnorado(TDateTime dataInicio, TDateTime dataFim)
    : fInicio(numeroDia(dataInicio)), fFim(numeroDia(dataFim))
{
    // A range that ends before it starts leaves no slots; pushes are then dropped and lookups find
    // no day.
    if (fFim >= fInicio)
        fIgnorados.resize(static_cast<size_t>(fFim - fInicio + 1));
}

void TControleIgnorado::pushIgnorado(TDateTime marcacao, bool infoUsuario)
{
    if (fIgnorados.empty())
        return;
    const int n = numeroDia(marcacao);
    if (n < fInicio)
        return;
    // For a range of ten days, a punch two days after the end lands in slot 9, the last one.
    TIgnorados& d = fIgnorados[static_cast<size_t>(std::min(n, fFim) - fInicio)];
    if (d.count >= 6)
        return;
    d.batimento[static_cast<size_t>(d.count++)] = {marcacao, infoUsuario};
    ++fTotalCount;
}

const TIgnorados* TControleIgnorado::dia(TDateTime data) const
{
    const int n = numeroDia(data);
    if (n < fInicio || n > fFim || fIgnorados.empty())
        return nullptr;
    return &fIgnorados[static_cast<size_t>(n - fInicio)];
}

std::optional<TMarcacao> TControleIgnorado::popIgnorado(TDateTime data)
{
    auto* d = const_cast<TIgnorados*>(dia(data));
    if (!d)
        return std::nullopt;
    if (d->count == 0)
        throw EBaseException("Não há batimentos ignorados no dia especificado");
    --fTotalCount;
    return d->batimento[static_cast<size_t>(--d->count)];
}

bool TControleIgnorado::hasIgnorado(TDateTime data) const
{
    const TIgnorados* d = dia(data);
    return d && d->count > 0;
}

void TControleIgnorado::Clear()
{
    if (fTotalCount <= 0)
        return;
    for (auto& d : fIgnorados)
        d.count = 0;
    fTotalCount = 0;
}
