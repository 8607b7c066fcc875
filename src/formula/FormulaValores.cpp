/*
 * Holds the arithmetic and comparison rules for formula values, written once as templates that
 * serve both Variant and TValor. Each operand is put into a class, and the pair of classes decides
 * whether the work is done on texts, doubles, decimals or 64-bit integers. The public overloads
 * only enter these templates with an operator. Further down, values are converted between the two
 * forms and matched with the type codes of variables.
 */
#include "FormulaValores.h"

#include <cmath>

#include "Evaluate.h"

namespace
{
// The classes the rules distinguish. Booleans and empty values have none of their own and follow
// the integer rules.
enum class Classe
{
    nulo,
    inteiro,
    decimal,
    real,
    data,
    texto
};

template <class V> Classe classe(const V& v)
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
template <class V> int64_t inteiro(const V& v) { return v.isEmpty() ? 0 : v.asInteger(); }
// Meant for decimals and the integer class only: operar has dealt with nulls, texts, reals and
// dates before it comes here, and any such value would be cut to an integer.
template <class V> Currency decimal(const V& v)
{
    return v.tipo() == TVarType::varCurrency ? v.asCurrency() : Currency::fromInt(inteiro(v));
}
template <class V> double real(const V& v) { return v.isEmpty() ? 0.0 : v.asDouble(); }
// Integers and decimals compare exactly on one scale, which holds any integer as well as any amount.
template <class V> __int128 decimosMilesimos(const V& v)
{
    // The cast comes before the multiplication so that the product is formed in 128 bits; a large
    // 64-bit integer would overflow otherwise. The integer 2 becomes 20000 ten-thousandths, the
    // same as the decimal 2.0000.
    return v.tipo() == TVarType::varCurrency ? v.asCurrency().raw()
                                             : static_cast<__int128>(inteiro(v)) * Currency::kEscala;
}

enum class Op
{
    soma,
    subtracao,
    produto
};

// This general form serves Currency; integers and doubles take the range-checked specializations
// below.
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

// Integers beyond 64 bits and reals beyond the double's range are refused, not wrapped or made infinite.
template <> int64_t aplicar(Op op, int64_t a, int64_t b)
{
    int64_t r = 0;
    // The builtins report overflow as true and leave a wrapped number in r, so r counts only after
    // the test. 9223372036854775807 + 1 ends in the error.
    bool estourou = op == Op::soma        ? __builtin_add_overflow(a, b, &r)
                    : op == Op::subtracao ? __builtin_sub_overflow(a, b, &r)
                                          : __builtin_mul_overflow(a, b, &r);
    if (estourou)
        throw ERangeError("Valor fora do limite");
    return r;
}

template <> double aplicar(Op op, double a, double b)
{
    double r = op == Op::soma ? a + b : op == Op::subtracao ? a - b : a * b;
    // Also refuses a NaN, such as infinity minus infinity.
    if (!std::isfinite(r))
        throw ERangeError("Valor fora do limite");
    return r;
}

// The one set of rules for the walking interpreter's Variants and the compiled program's registers; the result is
// stored only once both operands were read, so `r` may be either of them.
template <class V> void operar(Op op, const V& a, const V& b, V& r)
{
    // Money with money or with an integer, the most frequent pair, straight to the rule it ends in below.
    const TVarType ta = a.tipo(), tb = b.tipo();
    if ((ta == TVarType::varCurrency && (tb == TVarType::varCurrency || tb == TVarType::varInt64)) ||
        (ta == TVarType::varInt64 && tb == TVarType::varCurrency))
    {
        r = aplicar(op, decimal(a), decimal(b));
        return;
    }
    // The order of the tests is the rule: null wins over everything, two texts join only under
    // "+", and any other pair with a text or a real is calculated in double. Under "+", "2" and
    // "3" give "23"; under a product they are read as numbers and give 6.
    Classe ca = classe(a), cb = classe(b);
    if (ca == Classe::nulo || cb == Classe::nulo)
        r = Variant::NullTag{};
    else if (ca == Classe::texto && cb == Classe::texto && op == Op::soma)
        r = a.asString() + b.asString();
    else if (ca == Classe::texto || cb == Classe::texto || ca == Classe::real || cb == Classe::real)
        r = aplicar(op, real(a), real(b));
    else if (ca == Classe::data || cb == Classe::data)
    {
        // Dates are calculated as days with the time as fraction: day 100.25 plus 1 is day 101.25,
        // still a date at the same time, while day 110.5 minus day 100 is the plain number 10.5.
        double d = aplicar(op, real(a), real(b));
        // A date moved by a number is a date; the distance between two dates is a number of days.
        bool ambasDatas = ca == Classe::data && cb == Classe::data;
        if (op == Op::produto || (ambasDatas && op == Op::subtracao))
            r = d;
        else
            r = dataNoCalendario(d);
    }
    else if (ca == Classe::decimal || cb == Classe::decimal)
        r = aplicar(op, decimal(a), decimal(b));
    else
        r = aplicar(op, inteiro(a), inteiro(b));
}

template <class V> Variant operarVariant(Op op, const V& a, const V& b)
{
    Variant r;
    operar(op, a, b, r);
    return r;
}

// '#' is unequal, '{' less or equal and '}' greater or equal. Everything is derived from == and <,
// the two operators a type needs to be compared here; an unknown operator gives false.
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

TDateTime dataNoCalendario(double valor)
{
    // Both limits lie one day outside the calendar and are themselves excluded, so every time of
    // day on 31/12/9999 passes.
    static const double antes = EncodeDate(1, 1, 1).value() - 1;
    static const double depois = EncodeDate(9999, 12, 31).value() + 1;
    // Written as a negated range because a NaN fails both comparisons and is refused this way too.
    if (!(valor > antes && valor < depois))
        throw ERangeError("Data fora do limite");
    return TDateTime(valor);
}

Variant somar(const Variant& a, const Variant& b) { return operarVariant(Op::soma, a, b); }
Variant subtrair(const Variant& a, const Variant& b) { return operarVariant(Op::subtracao, a, b); }
Variant multiplicar(const Variant& a, const Variant& b) { return operarVariant(Op::produto, a, b); }
void somar(const TValor& a, const TValor& b, TValor& r) { operar(Op::soma, a, b, r); }
void subtrair(const TValor& a, const TValor& b, TValor& r) { operar(Op::subtracao, a, b, r); }
void multiplicar(const TValor& a, const TValor& b, TValor& r) { operar(Op::produto, a, b, r); }

namespace
{
template <class V> bool compararValores(char op, const V& a, const V& b)
{
    Classe ca = classe(a), cb = classe(b);
    if (ca == Classe::nulo || cb == Classe::nulo)
    {
        // Null equals only null and has no order.
        bool iguais = ca == cb;
        // Null with null is true for '=', '{' and '}', which include equality; null against 5 is
        // true only for '#'.
        return op == '#' ? !iguais : op == '<' || op == '>' ? false : iguais;
    }
    // Texts compare character by character, so "10" comes before "9"; against the number 9 the
    // same "10" is read as a number and is greater.
    if (ca == Classe::texto && cb == Classe::texto)
        return relacao(op, a.asString(), b.asString());
    // Kept apart from the integers because there true counts as -1 and would come before false; as
    // booleans, false comes first.
    if (a.tipo() == TVarType::varBoolean && b.tipo() == TVarType::varBoolean)
        return relacao(op, a.asBool(), b.asBool());
    // A double cannot tell 9007199254740993 from 9007199254740992, so exact kinds are not compared
    // through it.
    if ((ca == Classe::inteiro || ca == Classe::decimal) && (cb == Classe::inteiro || cb == Classe::decimal))
        return relacao(op, decimosMilesimos(a), decimosMilesimos(b));
    return relacao(op, real(a), real(b));
}
} // namespace

bool comparar(char op, const Variant& a, const Variant& b) { return compararValores(op, a, b); }
bool comparar(char op, const TValor& a, const TValor& b) { return compararValores(op, a, b); }

// Each dereference relies on tipo() having just named the kind held. The typed value then picks
// the matching assignment, not the Variant one, which would lead back here.
TValor& TValor::atribuirOutro(const Variant& v)
{
    switch (v.tipo())
    {
    case TVarType::varEmpty: return definir(TVarType::varEmpty, {});
    case TVarType::varNull: return *this = Variant::NullTag{};
    case TVarType::varBoolean: return *this = *v.valorSe<bool>();
    case TVarType::varInt64: return *this = *v.valorSe<int64_t>();
    case TVarType::varDouble: return *this = *v.valorSe<double>();
    case TVarType::varCurrency: return *this = *v.valorSe<Currency>();
    case TVarType::varDate: return *this = *v.valorSe<TDateTime>();
    case TVarType::varString: return *this = *v.valorSe<std::string>();
    }
    return *this;
}

// The conversions of TValor without a direct answer pass through here, so this reads the raw
// fields and must not call them. The type tells which union member was stored last; a date shares
// the real one.
Variant TValor::variant() const
{
    switch (fTipo)
    {
    case TVarType::varEmpty: break;
    case TVarType::varNull: return Variant::Null();
    case TVarType::varBoolean: return fNumero.logico;
    case TVarType::varInt64: return fNumero.inteiro;
    case TVarType::varDouble: return fNumero.real;
    case TVarType::varCurrency: return Currency::fromRaw(fNumero.decimal);
    case TVarType::varDate: return TDateTime(fNumero.real);
    case TVarType::varString: return fTexto;
    }
    return Variant();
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

// Looks at the type alone and converts nothing: the text "12" does not fit a numeric variable.
// Numeric codes accept any numeric kind, so an integer variable takes a decimal, but a logical one
// takes only booleans. Null and empty fit no code.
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
    // A real starts as a decimal zero too, which varIsCompatibleType accepts for any numeric code.
    case tfDecimal: return Currency();
    case tfData: return TDateTime(0);
    case tfLogico: return false;
    case tfTexto: return std::string();
    default: return int64_t{0};
    }
}
