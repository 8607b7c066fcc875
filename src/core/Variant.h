#pragma once
// An untyped value, for the places that carry whatever a field, a parameter or a formula holds: empty (never set),
// null (the database's NULL), a flag, an integer, a floating-point number, money, a date or a text.
#include <cstdint>
#include <string>
#include <variant>

#include "Currency.h"
#include "DateTime.h"

enum class TVarType
{
    varEmpty,
    varNull,
    varBoolean,
    varInt64,
    varDouble,
    varCurrency,
    varDate,
    varString
};

class Variant
{
public:
    struct NullTag
    {
        friend bool operator==(NullTag, NullTag) { return true; }
    };

    Variant() = default;
    Variant(NullTag) : fValor(NullTag{}) {}
    Variant(bool v) : fValor(v) {}
    Variant(int v) : fValor(static_cast<int64_t>(v)) {}
    Variant(int64_t v) : fValor(v) {}
    Variant(double v) : fValor(v) {}
    Variant(Currency v) : fValor(v) {}
    Variant(TDateTime v) : fValor(v) {}
    Variant(std::string v) : fValor(std::move(v)) {}
    Variant(const char* v) : fValor(std::string(v)) {}

    static Variant Null() { return Variant(NullTag{}); }

    TVarType tipo() const { return static_cast<TVarType>(fValor.index()); }
    bool isEmpty() const { return tipo() == TVarType::varEmpty; }
    bool isNull() const { return tipo() == TVarType::varNull; }
    // Empty or null: nothing to read.
    bool isNullOrEmpty() const { return isEmpty() || isNull(); }
    bool isNumeric() const;

    // Conversions follow the desktop suite's rules: null and empty read as "" in text; reading null or empty as a
    // number, a date or a flag raises EConvertError, and so does a text that is not a number or a date in the
    // Brazilian formats.
    std::string asString() const;
    int64_t asInteger() const;
    double asDouble() const;
    Currency asCurrency() const;
    TDateTime asDateTime() const;
    bool asBool() const;

    friend bool operator==(const Variant& a, const Variant& b);

    // The value as held when it is of type T, else nullptr: for callers that dispatch on tipo() themselves and
    // need no conversion.
    template <class T> const T* valorSe() const { return std::get_if<T>(&fValor); }

private:
    std::variant<std::monostate, NullTag, bool, int64_t, double, Currency, TDateTime, std::string> fValor;
};
