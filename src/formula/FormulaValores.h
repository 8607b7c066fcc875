#pragma once
#include <cstdint>

#include "AnalysisError.h"
#include "Variant.h"

// How formula values combine. Numbers combine with numbers (integers stay integers, decimals stay decimals, a real
// makes the result real; a boolean counts as -1 or 0, as the desktop suite's variants did), "+" joins two texts,
// a date moved by a number stays a date, and a text met by a number is read as a number (a conversion error when
// it is none). A null meets everything as null.
Variant somar(const Variant& a, const Variant& b);
Variant subtrair(const Variant& a, const Variant& b);
Variant multiplicar(const Variant& a, const Variant& b);

// The value as a date of the calendar (01/01/0001 to 31/12/9999, any time of day); ERangeError outside it, so that
// no date beyond what the calendar functions can decode goes on.
TDateTime dataNoCalendario(double valor);

// The six comparisons, by the one-character operator of the token list ("=", "#", "<", "{", ">", "}").
bool comparar(char operador, const Variant& a, const Variant& b);

// The type code that a variable takes from the first value stored in it.
std::uint16_t tipoDoValor(const Variant& v);
bool varIsCompatibleType(std::uint16_t tipo, const Variant& v);
// Integers, booleans, reals and decimals.
bool ehNumerico(const Variant& v);
// The empty value of a declared type, for calls in check mode.
Variant valueByType(std::uint16_t tipo);
