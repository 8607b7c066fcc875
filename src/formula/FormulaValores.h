#pragma once
#include <cstdint>
#include <string>

#include "AnalysisError.h"
#include "Variant.h"

// Sets a number into a variable's value: a plain store when it holds a number of that type already (as it does from
// one evaluation to the next), the Variant's own assignment otherwise.
template <class T> inline void definirValor(Variant& destino, T v)
{
    if (const T* atual = destino.valorSe<T>())
        *const_cast<T*>(atual) = v; // destino itself is not const: valorSe only reads
    else
        destino = v;
}

// A formula value with the type beside the number and the text only for a text: what the compiled program hands the
// rules below when its own steps leave a pair to them. Its conversions are the Variant's: the common ones inline,
// the rest through a Variant of the same value.
class TValor
{
public:
    TValor() = default;
    TValor(const TValor& o) { *this = o; }
    TValor& operator=(const TValor& o)
    {
        fTipo = o.fTipo;
        fNumero = o.fNumero;
        if (fTipo == TVarType::varString)
            fTexto = o.fTexto;
        return *this;
    }

    TValor& operator=(Variant::NullTag) { return definir(TVarType::varNull, {}); }
    TValor& operator=(bool v) { return definir(TVarType::varBoolean, {.logico = v}); }
    TValor& operator=(int64_t v) { return definir(TVarType::varInt64, {.inteiro = v}); }
    TValor& operator=(double v) { return definir(TVarType::varDouble, {.real = v}); }
    TValor& operator=(Currency v) { return definir(TVarType::varCurrency, {.decimal = v.raw()}); }
    TValor& operator=(TDateTime v) { return definir(TVarType::varDate, {.real = v.value()}); }
    TValor& operator=(std::string v)
    {
        fTexto = std::move(v);
        return definir(TVarType::varString, {});
    }
    TValor& operator=(const Variant& v)
    {
        if (const Currency* c = v.valorSe<Currency>())
            return *this = *c;
        if (const int64_t* i = v.valorSe<int64_t>())
            return *this = *i;
        return atribuirOutro(v);
    }

    TVarType tipo() const { return fTipo; }
    bool isEmpty() const { return fTipo == TVarType::varEmpty; }

    int64_t asInteger() const
    {
        if (fTipo == TVarType::varInt64)
            return fNumero.inteiro;
        if (fTipo == TVarType::varBoolean)
            return fNumero.logico ? -1 : 0;
        return variant().asInteger();
    }
    double asDouble() const
    {
        switch (fTipo)
        {
        case TVarType::varBoolean: return fNumero.logico ? -1 : 0;
        case TVarType::varInt64: return static_cast<double>(fNumero.inteiro);
        case TVarType::varDouble:
        case TVarType::varDate: return fNumero.real;
        case TVarType::varCurrency: return Currency::fromRaw(fNumero.decimal).toDouble();
        default: return variant().asDouble();
        }
    }
    Currency asCurrency() const
    {
        if (fTipo == TVarType::varCurrency)
            return Currency::fromRaw(fNumero.decimal);
        if (fTipo == TVarType::varInt64)
            return Currency::fromInt(fNumero.inteiro);
        return variant().asCurrency();
    }
    bool asBool() const
    {
        switch (fTipo)
        {
        case TVarType::varBoolean: return fNumero.logico;
        case TVarType::varInt64: return fNumero.inteiro != 0;
        case TVarType::varDouble: return fNumero.real != 0;
        case TVarType::varCurrency: return fNumero.decimal != 0;
        default: return variant().asBool();
        }
    }
    std::string asString() const { return fTipo == TVarType::varString ? fTexto : variant().asString(); }

    Variant variant() const;

private:
    TValor& atribuirOutro(const Variant& v);

    union TNumero
    {
        bool logico;
        int64_t inteiro;
        double real; // also a date's days
        int64_t decimal; // ten-thousandths
    };
    TValor& definir(TVarType tipo, TNumero numero)
    {
        fTipo = tipo;
        fNumero = numero;
        return *this;
    }

    TVarType fTipo = TVarType::varEmpty;
    TNumero fNumero{.inteiro = 0};
    std::string fTexto; // only while fTipo is varString
};

// How formula values combine. Numbers combine with numbers (integers stay integers, decimals stay decimals, a real
// makes the result real; a boolean counts as -1 or 0, as the desktop suite's variants did), "+" joins two texts,
// a date moved by a number stays a date, and a text met by a number is read as a number (a conversion error when
// it is none). A null meets everything as null.
Variant somar(const Variant& a, const Variant& b);
Variant subtrair(const Variant& a, const Variant& b);
Variant multiplicar(const Variant& a, const Variant& b);
// The same into a register of the compiled program, which must be neither operand.
void somar(const TValor& a, const TValor& b, TValor& r);
void subtrair(const TValor& a, const TValor& b, TValor& r);
void multiplicar(const TValor& a, const TValor& b, TValor& r);

// The value as a date of the calendar (01/01/0001 to 31/12/9999, any time of day); ERangeError outside it, so that
// no date beyond what the calendar functions can decode goes on.
TDateTime dataNoCalendario(double valor);

// The six comparisons, by the one-character operator of the token list ("=", "#", "<", "{", ">", "}").
bool comparar(char operador, const Variant& a, const Variant& b);
bool comparar(char operador, const TValor& a, const TValor& b);

// The type code that a variable takes from the first value stored in it.
std::uint16_t tipoDoValor(const Variant& v);
bool varIsCompatibleType(std::uint16_t tipo, const Variant& v);
// Integers, booleans, reals and decimals.
bool ehNumerico(const Variant& v);
// The empty value of a declared type, for calls in check mode.
Variant valueByType(std::uint16_t tipo);
