#pragma once
// Brazilian formatting of dates, times, numbers and money, fixed for the whole process: dates "dd/mm/yyyy", times
// "hh:nn", "," as decimal separator, "." between thousands, money "R$1.234,50" and "(R$ 1,00)". These functions never
// consult the process locale, so every thread and every machine formats alike.
#include "Currency.h"
#include "DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

struct TFormatSettings
{
    std::string_view ShortDateFormat = "dd/MM/yyyy";
    // The connecting words are quoted: unquoted, the "d" of "de" would print the day.
    std::string_view LongDateFormat = "dddd, dd 'de' mmmm 'de' yyyy";
    std::string_view ShortTimeFormat = "hh:nn";
    std::string_view LongTimeFormat = "hh:nn";
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    std::string_view CurrencyString = "R$";
    int CurrencyFormat = 0; // symbol before the number, no blank
    int NegCurrFormat = 14; // parentheses, symbol, blank, number
    int CurrencyDecimals = 2;
    std::string_view TimeAMString = "AM";
    std::string_view TimePMString = "PM";
    int TwoDigitYearCenturyWindow = 50;
};

// The portal's one set of format settings.
inline constexpr TFormatSettings FormatSettings{};

// Names of months (index 1..12) and weekdays (index 1 = Sunday .. 7 = Saturday), in lower case as the Brazilian
// regional settings give them.
extern const char* const NomesMesesLongos[13];
extern const char* const NomesMesesCurtos[13];
extern const char* const NomesDiasLongos[8];
extern const char* const NomesDiasCurtos[8];

// Dates and times. Format strings take the desktop suite's specifiers without regard to case: d dd ddd dddd ddddd
// dddddd, m mm mmm mmmm (minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm, a/p,
// "/" and ":" for the separators, and literal text between quotes.
std::string FormatDateTime(std::string_view formato, TDateTime dt);
std::string DateToStr(TDateTime dt);     // "31/12/2024"
std::string TimeToStr(TDateTime dt);     // "14:05"
std::string DateTimeToStr(TDateTime dt); // "31/12/2024 14:05"; the time only when there is one

// Numbers with the desktop suite's masks: "0" a digit always shown, "#" a digit shown when significant, "." the
// decimal point, "," anywhere in the integer part turns thousands grouping on, up to three sections
// "positive;negative;zero", literal text between quotes. Rounds half away from zero.
std::string FormatFloat(std::string_view formato, double valor);
std::string FormatCurr(std::string_view formato, Currency valor);

enum class TFloatFormat
{
    ffGeneral,
    ffFixed,
    ffNumber,
    ffCurrency
};
std::string FloatToStrF(double valor, TFloatFormat formato, int precisao, int digitos);
std::string CurrToStrF(Currency valor, TFloatFormat formato, int digitos);
std::string FloatToStr(double valor);  // up to 15 significant digits: "1234,5", "0,1", "1E20"
std::string CurrToStr(Currency valor); // "1234,5"
std::string IntToStr(int64_t valor);

// Reading texts typed in the Brazilian formats. The plain forms raise EConvertError with a message in Portuguese;
// the Try forms answer false; the Def forms give the default.
int64_t StrToInt(std::string_view texto);
bool TryStrToInt(std::string_view texto, int64_t& valor);
int64_t StrToIntDef(std::string_view texto, int64_t padrao);
double StrToFloat(std::string_view texto);
bool TryStrToFloat(std::string_view texto, double& valor);
double StrToFloatDef(std::string_view texto, double padrao);
Currency StrToCurr(std::string_view texto);
bool TryStrToCurr(std::string_view texto, Currency& valor);
Currency StrToCurrDef(std::string_view texto, Currency padrao);
// Dates as day/month/year ("31/12/2024", "1/2/24", or "31/12" for this year); times as "hh:nn[:ss[.zzz]]".
TDateTime StrToDate(std::string_view texto);
bool TryStrToDate(std::string_view texto, TDateTime& valor);
TDateTime StrToDateDef(std::string_view texto, TDateTime padrao);
TDateTime StrToTime(std::string_view texto);
bool TryStrToTime(std::string_view texto, TDateTime& valor);
TDateTime StrToDateTime(std::string_view texto);
bool TryStrToDateTime(std::string_view texto, TDateTime& valor);

// Codes shown through an edit mask "layout;save literals;blank": in the layout "0", "9", "#", "L", "l", "A", "a",
// "C" and "c" are positions, "\" makes the next character literal, "<", ">" and "!" are ignored and anything else is
// literal. With "0" as second section the code holds no literals and fills the positions from the left; positions
// left over show the blank character. A mask without positions leaves the code as it is.
std::string FormatMaskText(std::string_view mascara, std::string_view valor);
