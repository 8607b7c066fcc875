/*
 * Converts a held value to text, number, money, date or flag, and compares two values of possibly
 * different types. Each conversion switches on tipo(), returns a value already of the wanted type
 * as it is, and otherwise goes through a helper or another conversion. Pairs with no meaning end
 * in falhaConversao, which throws EConvertError. tipo() is the index of the alternative held, so
 * the order of TVarType must match that of the std::variant, or std::get would be asked for the
 * wrong type.
 */
#include "Variant.h"

#include <cmath>

#include "Formatacao.h"
#include "uExceptions.h"

namespace
{

const char* nomeTipo(TVarType t)
{
    switch (t)
    {
    case TVarType::varEmpty: return "Empty";
    case TVarType::varNull: return "Null";
    case TVarType::varBoolean: return "Boolean";
    case TVarType::varInt64: return "Int64";
    case TVarType::varDouble: return "Double";
    case TVarType::varCurrency: return "Currency";
    case TVarType::varDate: return "Date";
    case TVarType::varString: return "String";
    }
    return "?";
}

// Being [[noreturn]], it lets the default branches of the conversions end without a return value.
[[noreturn]] void falhaConversao(TVarType de, const char* para)
{
    throw EConvertError(std::string("Não é possível converter um valor do tipo (") + nomeTipo(de) + ") no tipo (" +
                        para + ")");
}

// Rounds half to even, as the conversions always did; a value beyond the 64-bit range (or not a number) has no
// integer, and a cast of it would be undefined.
int64_t arredondarInteiro(double valor)
{
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(valor);
    // The negated form also catches NaN, for which both comparisons are false. The upper bound is
    // strict because 2^63 is one more than the largest int64_t, while -2^63 itself fits.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw EConvertError("O valor está fora do limite de um número inteiro.");
    return static_cast<int64_t>(r);
}

} // namespace

bool Variant::isNumeric() const
{
    const auto t = tipo();
    return t == TVarType::varInt64 || t == TVarType::varDouble || t == TVarType::varCurrency;
}

std::string Variant::asString() const
{
    switch (tipo())
    {
    case TVarType::varEmpty:
    case TVarType::varNull: return {};
    case TVarType::varBoolean: return std::get<bool>(fValor) ? "True" : "False";
    case TVarType::varInt64: return std::to_string(std::get<int64_t>(fValor));
    case TVarType::varDouble: return FloatToStr(std::get<double>(fValor));
    case TVarType::varCurrency: return CurrToStr(std::get<Currency>(fValor));
    case TVarType::varDate: return DateTimeToStr(std::get<TDateTime>(fValor));
    case TVarType::varString: return std::get<std::string>(fValor);
    }
    return {};
}

int64_t Variant::asInteger() const
{
    switch (tipo())
    {
    // True is -1 here and in asDouble; asBool takes any non-zero number as true, so the flag
    // survives the round trip.
    case TVarType::varBoolean: return std::get<bool>(fValor) ? -1 : 0;
    case TVarType::varInt64: return std::get<int64_t>(fValor);
    case TVarType::varDouble: return arredondarInteiro(std::get<double>(fValor));
    case TVarType::varCurrency: return arredondarInteiro(std::get<Currency>(fValor).toDouble());
    case TVarType::varDate: return arredondarInteiro(std::get<TDateTime>(fValor).value());
    case TVarType::varString: return StrToInt(std::get<std::string>(fValor));
    default: falhaConversao(tipo(), "Int64");
    }
}

double Variant::asDouble() const
{
    switch (tipo())
    {
    case TVarType::varBoolean: return std::get<bool>(fValor) ? -1 : 0;
    case TVarType::varInt64: return static_cast<double>(std::get<int64_t>(fValor));
    case TVarType::varDouble: return std::get<double>(fValor);
    case TVarType::varCurrency: return std::get<Currency>(fValor).toDouble();
    case TVarType::varDate: return std::get<TDateTime>(fValor).value();
    case TVarType::varString: return StrToFloat(std::get<std::string>(fValor));
    default: falhaConversao(tipo(), "Double");
    }
}

// Integers and texts convert directly, since a double cannot hold every integer beyond 2^53. A
// flag goes through asDouble, so true becomes -1.
Currency Variant::asCurrency() const
{
    switch (tipo())
    {
    case TVarType::varCurrency: return std::get<Currency>(fValor);
    case TVarType::varInt64: return Currency::fromInt(std::get<int64_t>(fValor));
    case TVarType::varString: return StrToCurr(std::get<std::string>(fValor));
    case TVarType::varBoolean:
    case TVarType::varDouble:
    case TVarType::varDate: return Currency::fromDouble(asDouble());
    default: falhaConversao(tipo(), "Currency");
    }
}

// Numbers are taken as the date's own numeric value; a flag is refused along with null and empty.
TDateTime Variant::asDateTime() const
{
    switch (tipo())
    {
    case TVarType::varDate: return std::get<TDateTime>(fValor);
    case TVarType::varString: return StrToDateTime(std::get<std::string>(fValor));
    case TVarType::varInt64:
    case TVarType::varDouble:
    case TVarType::varCurrency: return TDateTime(asDouble());
    default: falhaConversao(tipo(), "Date");
    }
}

bool Variant::asBool() const
{
    switch (tipo())
    {
    case TVarType::varBoolean: return std::get<bool>(fValor);
    case TVarType::varInt64: return std::get<int64_t>(fValor) != 0;
    case TVarType::varDouble: return std::get<double>(fValor) != 0;
    case TVarType::varCurrency: return std::get<Currency>(fValor).raw() != 0;
    case TVarType::varString:
    {
        // Only these six spellings are read as words; any other text must be an integer, so "1" is
        // true and "0" is false.
        const auto& s = std::get<std::string>(fValor);
        if (s == "True" || s == "true" || s == "TRUE")
            return true;
        if (s == "False" || s == "false" || s == "FALSE")
            return false;
        return StrToInt(s) != 0;
    }
    default: falhaConversao(tipo(), "Boolean");
    }
}

bool operator==(const Variant& a, const Variant& b)
{
    // Two nulls are equal here, and so are two empties, unlike NULL in SQL.
    if (a.tipo() == b.tipo())
        return a.fValor == b.fValor;
    // Must come before the conversions below: asString would make null equal to an empty text, and
    // asDouble would throw. Null and empty also differ from each other.
    if (a.isNullOrEmpty() || b.isNullOrEmpty())
        return false;
    // Against a text the comparison is by spelling, not by value: the integer 5 equals "5" but not
    // "05".
    if (a.tipo() == TVarType::varString || b.tipo() == TVarType::varString)
        return a.asString() == b.asString();
    // Flags, numbers, money and dates meet as doubles, so true equals the integer -1, not 1.
    return a.asDouble() == b.asDouble();
}
