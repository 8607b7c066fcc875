#pragma once
// The one reader of dates written the ISO way, as databases, services and APIs send them: "yyyy-mm-dd", then,
// after a blank or a "T", a time "hh:mm" with optional ":ss" and fraction ".fff". Each caller decides what may
// follow (a zone, nothing at all) from how far the reading went.
#include "DateTime.h"

#include <cstddef>
#include <string_view>

struct TDataIsoLida
{
    TDateTime valor;          // the date and time read; 0 when nothing was
    std::size_t lidos = 0;    // characters read; 0 when the text does not start with a valid date
    bool comHora = false;     // a time followed the date
    bool comSegundos = false; // the time had its seconds
};

TDataIsoLida LerDataIso(std::string_view texto);

// A time "hh:mm[:ss[.fff]]" from `pos` on, as a fraction of a day ("24:00:00", the end of a day, is 1); `pos` ends
// after it. False, with `pos` where it was, when the text there is no valid time.
bool LerHoraIso(std::string_view texto, std::size_t& pos, double& fracaoDia, bool* comSegundos = nullptr);

// A time zone "Z", "+hh", "+hhmm" or "+hh:mm" (or "-") from `pos` on, as services write one after a time; `pos` ends
// after it. False, with `pos` where it was, when the text there is no zone. The offset is not applied: callers take
// the time as written.
bool LerZonaIso(std::string_view texto, std::size_t& pos);
