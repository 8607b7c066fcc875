#include "FormulaValores.h"

#include <cmath>

#include "Evaluate.h"

namespace
{
enum class Classe
{
    nulo,
    inteiro,
    decimal,
    real,
    data,
    texto
};

Classe classe(const Variant& v)
{
    switch (v.tipo())
    {
    case TVarType::varNull: return Classe::nulo;
    case TVarType::varEmpty:
    case TVarType::varBoolean:
    case TVarType::varInt64: return Classe::inteiro;
    case TVarType::varCurrency: return Classe::decimal;
    case TVarType::varDouble: return Classe::real;
    case TVarType::varDate: return Classe::data;
    case TVarType::varString: return Classe::texto;
    }
    return Classe::nulo;
}

// An empty value counts as 0, as an unassigned variant does in arithmetic.
int64_t inteiro(const Variant& v) { return v.isEmpty() ? 0 : v.asInteger(); }
Currency decimal(const Variant& v) { return v.tipo() == TVarType::varCurrency ? v.asCurrency() : Currency::fromInt(inteiro(v)); }
double real(const Variant& v) { return v.isEmpty() ? 0.0 : v.asDouble(); }

enum class Op
{
    soma,
    subtracao,
    produto
};

template <class T> T aplicar(Op op, T a, T b)
{
    switch (op)
    {
    case Op::soma: return a + b;
    case Op::subtracao: return a - b;
    case Op::produto: return a * b;
    }
    return a;
}

Variant operar(Op op, const Variant& a, const Variant& b)
{
    Classe ca = classe(a), cb = classe(b);
    if (ca == Classe::nulo || cb == Classe::nulo)
        return Variant::Null();
    if (ca == Classe::texto && cb == Classe::texto && op == Op::soma)
        return a.asString() + b.asString();
    if (ca == Classe::texto || cb == Classe::texto || ca == Classe::real || cb == Classe::real)
        return aplicar(op, real(a), real(b));
    if (ca == Classe::data || cb == Classe::data)
    {
        double r = aplicar(op, real(a), real(b));
        // A date moved by a number is a date; the distance between two dates is a number of days.
        bool ambasDatas = ca == Classe::data && cb == Classe::data;
        if (op == Op::produto || (ambasDatas && op == Op::subtracao))
            return r;
        return TDateTime(r);
    }
    if (ca == Classe::decimal || cb == Classe::decimal)
        return aplicar(op, decimal(a), decimal(b));
    return aplicar(op, inteiro(a), inteiro(b));
}

template <class T> bool relacao(char op, const T& a, const T& b)
{
    switch (op)
    {
    case '=': return a == b;
    case '#': return !(a == b);
    case '<': return a < b;
    case '{': return a < b || a == b;
    case '>': return b < a;
    case '}': return b < a || a == b;
    }
    return false;
}
} // namespace

Variant somar(const Variant& a, const Variant& b) { return operar(Op::soma, a, b); }
Variant subtrair(const Variant& a, const Variant& b) { return operar(Op::subtracao, a, b); }
Variant multiplicar(const Variant& a, const Variant& b) { return operar(Op::produto, a, b); }

bool comparar(char op, const Variant& a, const Variant& b)
{
    Classe ca = classe(a), cb = classe(b);
    if (ca == Classe::nulo || cb == Classe::nulo)
    {
        // Null equals only null and has no order.
        bool iguais = ca == cb;
        return op == '#' ? !iguais : op == '<' || op == '>' ? false : iguais;
    }
    if (ca == Classe::texto && cb == Classe::texto)
        return relacao(op, a.asString(), b.asString());
    if (a.tipo() == TVarType::varBoolean && b.tipo() == TVarType::varBoolean)
        return relacao(op, a.asBool(), b.asBool());
    if ((ca == Classe::inteiro || ca == Classe::decimal) && (cb == Classe::inteiro || cb == Classe::decimal))
        return relacao(op, decimal(a), decimal(b));
    return relacao(op, real(a), real(b));
}

std::uint16_t tipoDoValor(const Variant& v)
{
    switch (v.tipo())
    {
    case TVarType::varEmpty: return 0;
    case TVarType::varNull: return 1;
    case TVarType::varBoolean: return tfLogico;
    case TVarType::varInt64: return tfInteiro;
    case TVarType::varDouble: return tfReal;
    case TVarType::varCurrency: return tfDecimal;
    case TVarType::varDate: return tfData;
    case TVarType::varString: return tfTexto;
    }
    return 0;
}

bool ehNumerico(const Variant& v)
{
    switch (v.tipo())
    {
    case TVarType::varBoolean:
    case TVarType::varInt64:
    case TVarType::varDouble:
    case TVarType::varCurrency: return true;
    default: return false;
    }
}

bool varIsCompatibleType(std::uint16_t tipo, const Variant& v)
{
    switch (tipo)
    {
    case tfData: return v.tipo() == TVarType::varDate;
    case tfTextoOle:
    case tfTexto:
    case tfTextoUnicode: return v.tipo() == TVarType::varString;
    case tfLogico: return v.tipo() == TVarType::varBoolean;
    default: return ehNumerico(v);
    }
}

Variant valueByType(std::uint16_t tipo)
{
    switch (tipo)
    {
    case tfReal:
    case tfDecimal: return Currency();
    case tfData: return TDateTime(0);
    case tfLogico: return false;
    case tfTexto: return std::string();
    default: return int64_t{0};
    }
}
