#pragma once
// The one reading of a date typed into a date field of the portal, so that every field accepts and refuses the same
// texts. The rule:
// - the text, without the blanks around it, is day/month/year separated by "/" with two digits of day, two of month
//   and four of year: "05/03/2026". Any other shape is not a date: "5/3/2026", "05/03/26", "1/1/26", "05-03-2026",
//   letters. No zero is supplied and no century guessed, so what is saved is always what was typed, and a short year
//   never turns into a date a hundred years away;
// - the day must exist in its month and year: "31/02/2026", "29/02/2025", "00/01/2026", "01/13/2026" and "99/99/9999"
//   are not dates (they are never rolled over into the next month);
// - the year is 1900 or later: day 0 of TDateTime (30/12/1899) stands for "no date" in the data;
// - a blank text, or the field's mask left unfilled ("__/__/____", "  /  /    "), is blank: the caller decides
//   whether a blank field is allowed.
// The mask's placeholders ("_") are not part of what was typed: a half-filled mask is read, and quoted in a message,
// without them.
#include "DateTime.h"

#include <string>
#include <string_view>

enum class TEstadoDataDigitada
{
    Vazia,
    Valida,
    Invalida,
};

struct TDataDigitada
{
    TEstadoDataDigitada estado = TEstadoDataDigitada::Vazia;
    TDateTime data;    // the date when estado is Valida
    std::string texto; // what was typed, trimmed and without the mask's placeholders, to quote in a message

    bool valida() const { return estado == TEstadoDataDigitada::Valida; }
};

TDataDigitada lerDataDigitada(std::string_view texto);
