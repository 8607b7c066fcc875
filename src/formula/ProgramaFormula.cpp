/*
 * Compiles a formula's token list into a flat list of steps over numbered registers, and runs that
 * list. TCompilador walks the tokens once, gives each literal and each computed value a register,
 * and picks typed steps where it can foresee the operands' kinds. Those kinds are only
 * expectations: a typed step checks its registers at run time and falls back on the generic rules
 * when they differ. executar keeps its place outside the try block, so that a failing divisor can
 * resume after its operand. Steps name items by index, so the evaluator must still hold the
 * compiled list.
 */
#include "ProgramaFormula.h"

#include <cmath>

#include "AritmeticaMonetaria.h"

namespace
{
// The compiler gives up on a token list: the evaluator walks it instead.
struct TNaoCompila
{
};

// How the rules of `somar`, `subtrair`, `multiplicar` and `comparar` see a number: an empty value and a flag count
// as the integers 0 and -1 or 0.
enum class TNumero : std::uint8_t
{
    inteiro,
    decimal,
    real,
    outro,
};

// Dates, texts and nulls are `outro`, which keeps them out of the arithmetic below and sends them
// to the formula rules.
constexpr TNumero numero(TVarType tipo)
{
    switch (tipo)
    {
    case TVarType::varEmpty:
    case TVarType::varBoolean:
    case TVarType::varInt64: return TNumero::inteiro;
    case TVarType::varCurrency: return TNumero::decimal;
    case TVarType::varDouble: return TNumero::real;
    default: return TNumero::outro;
    }
}

using TRegistro = TRegistroFormula;

// Meant for the class `inteiro` only. A money or real register would also give 0 here, so callers
// sort those out first.
[[gnu::always_inline]] inline int64_t inteiro(const TRegistro& v)
{
    return v.tipo == TVarType::varInt64 ? v.inteiro : v.tipo == TVarType::varBoolean && v.logico ? -1 : 0;
}

// A number of the classes above as a real, an empty value as 0.
[[gnu::always_inline]] inline double real(const TRegistro& v)
{
    // A text, date or null would fall into the last case and count as 0, so callers must check the
    // class beforehand.
    switch (v.tipo)
    {
    case TVarType::varDouble: return v.real;
    case TVarType::varCurrency: return Currency::fromRaw(v.decimal).toDouble();
    default: return static_cast<double>(inteiro(v));
    }
}

// Each setter writes the type together with the field that belongs to it. The text kept beside the
// register is left alone, since it counts only while the type is varString.
inline void definir(TRegistro& r, Currency v)
{
    r.tipo = TVarType::varCurrency;
    r.decimal = v.raw();
}
inline void definir(TRegistro& r, int64_t v)
{
    r.tipo = TVarType::varInt64;
    r.inteiro = v;
}
inline void definir(TRegistro& r, double v)
{
    r.tipo = TVarType::varDouble;
    r.real = v;
}
inline void definir(TRegistro& r, bool v)
{
    r.tipo = TVarType::varBoolean;
    r.logico = v;
}

// Sums, differences and products of integers, money and reals, worked out here by the rules of `somar`, `subtrair`
// and `multiplicar` without the call and the classification. False leaves the pair to those functions: any other
// pair, and a result beyond its range (for their error).
template <TPasso passo> [[gnu::always_inline]] inline bool calcularNumeros(const TRegistro& a, const TRegistro& b, TRegistro& r)
{
    // `r` is written only after both operands are read, so it may be one of them. On false it is
    // untouched, and the caller can hand the same registers to the general rule.
    const TNumero na = numero(a.tipo), nb = numero(b.tipo);
    if (na == TNumero::outro || nb == TNumero::outro)
        return false;
    if (na == TNumero::real || nb == TNumero::real)
    {
        const double u = real(a), v = real(b);
        const double w = passo == TPasso::soma ? u + v : passo == TPasso::subtracao ? u - v : u * v;
        if (!std::isfinite(w))
            return false;
        definir(r, w);
        return true;
    }
    int64_t x = 0, y = 0, z = 0;
    if (na == TNumero::decimal || nb == TNumero::decimal)
    {
        // An integer meets money as money.
        if (na == TNumero::decimal)
            x = a.decimal;
        else if (__builtin_mul_overflow(inteiro(a), Currency::kEscala, &x))
            return false;
        if (nb == TNumero::decimal)
            y = b.decimal;
        else if (__builtin_mul_overflow(inteiro(b), Currency::kEscala, &y))
            return false;
        // Two raw amounts on the same scale can be added as they are. Their plain product would
        // carry the scale twice, so it goes through produtoMonetario.
        if constexpr (passo == TPasso::produto)
            z = produtoMonetario(x, y);
        else if (passo == TPasso::soma ? __builtin_add_overflow(x, y, &z) : __builtin_sub_overflow(x, y, &z))
            return false;
        definir(r, Currency::fromRaw(z));
        return true;
    }
    // Flags and empty values end here as integers: true + true is -1 + -1 = -2.
    x = inteiro(a);
    y = inteiro(b);
    if (passo == TPasso::soma        ? __builtin_add_overflow(x, y, &z)
        : passo == TPasso::subtracao ? __builtin_sub_overflow(x, y, &z)
                                     : __builtin_mul_overflow(x, y, &z))
        return false;
    definir(r, z);
    return true;
}

// The comparisons of integers, money and reals by the rules of `comparar`; false leaves the pair to it.
bool compararNumeros(char operador, const TRegistro& a, const TRegistro& b, bool& r)
{
    // Narrower than `numero`: flags and empty values count as integers in the arithmetic, but in a
    // comparison they are left to `comparar`.
    const auto numerico = [](TVarType t) {
        return t == TVarType::varInt64 || t == TVarType::varCurrency || t == TVarType::varDouble;
    };
    if (!numerico(a.tipo) || !numerico(b.tipo))
        return false;
    // The default case stands for '}', greater or equal. The test after this lambda sends any
    // unknown operator back before it could be taken for that one.
    const auto relacao = [operador](auto x, auto y) {
        switch (operador)
        {
        case '=': return x == y;
        case '#': return x != y;
        case '<': return x < y;
        case '{': return x <= y;
        case '>': return x > y;
        default: return x >= y;
        }
    };
    if (operador != '=' && operador != '#' && operador != '<' && operador != '{' && operador != '>' && operador != '}')
        return false;
    if (a.tipo == TVarType::varDouble || b.tipo == TVarType::varDouble)
        r = relacao(real(a), real(b));
    else
    {
        // Integers and money on one scale, which holds any integer as well as any amount.
        const auto escala = [](const TRegistro& v) -> __int128 {
            return v.tipo == TVarType::varCurrency ? v.decimal : static_cast<__int128>(v.inteiro) * Currency::kEscala;
        };
        r = relacao(escala(a), escala(b));
    }
    return true;
}

// A register as a value of the formula rules, for the steps that leave the numbers to them.
TValor valor(const TRegistro& g, const std::string& texto)
{
    TValor v;
    switch (g.tipo)
    {
    case TVarType::varEmpty: break;
    case TVarType::varNull:
        v = Variant::NullTag{};
        break;
    case TVarType::varBoolean:
        v = g.logico;
        break;
    case TVarType::varInt64:
        v = g.inteiro;
        break;
    case TVarType::varDouble:
        v = g.real;
        break;
    case TVarType::varCurrency:
        v = Currency::fromRaw(g.decimal);
        break;
    // A date keeps its days in the same field as a real, so only the type tells the two apart.
    case TVarType::varDate:
        v = TDateTime(g.real);
        break;
    case TVarType::varString:
        v = texto;
        break;
    }
    return v;
}

// Serves where a Variant is needed: the arguments of functions, and assigned values other than
// integers, money and reals.
Variant variant(const TRegistro& g, const std::string& texto)
{
    switch (g.tipo)
    {
    case TVarType::varEmpty: break;
    case TVarType::varNull: return Variant::Null();
    case TVarType::varBoolean: return g.logico;
    case TVarType::varInt64: return g.inteiro;
    case TVarType::varDouble: return g.real;
    case TVarType::varCurrency: return Currency::fromRaw(g.decimal);
    case TVarType::varDate: return TDateTime(g.real);
    case TVarType::varString: return texto;
    }
    return Variant();
}

// Only the field of the new type is written. A text from an earlier value may stay beside a
// number; it is read only while the type is varString.
void guardar(TRegistro& g, std::string& texto, const TValor& v)
{
    g.tipo = v.tipo();
    switch (g.tipo)
    {
    case TVarType::varEmpty:
    case TVarType::varNull: break;
    case TVarType::varBoolean:
        g.logico = v.asBool();
        break;
    case TVarType::varInt64:
        g.inteiro = v.asInteger();
        break;
    case TVarType::varDouble:
    case TVarType::varDate:
        g.real = v.asDouble();
        break;
    case TVarType::varCurrency:
        g.decimal = v.asCurrency().raw();
        break;
    case TVarType::varString:
        texto = v.asString();
        break;
    }
}

// A value read into a register: numbers inline, the rest through the formula value.
inline void guardar(TRegistro& g, std::string& texto, const Variant& v)
{
    if (const Currency* c = v.valorSe<Currency>())
        definir(g, *c);
    else if (const int64_t* i = v.valorSe<int64_t>())
        definir(g, *i);
    else if (const double* d = v.valorSe<double>())
        definir(g, *d);
    else
    {
        TValor t;
        t = v;
        guardar(g, texto, t);
    }
}

using TRegra = void (*)(const TValor&, const TValor&, TValor&);

// The generic rule over registers, through formula values; `r` may be either operand.
[[gnu::noinline]] void calcularValores(TRegra regra, const TRegistro& a, const std::string& textoA, const TRegistro& b,
                                       const std::string& textoB, TRegistro& r, std::string& textoR)
{
    // The result is built apart and stored last. If the rule throws, the destination keeps what it
    // held.
    TValor resultado;
    regra(valor(a, textoA), valor(b, textoB), resultado);
    guardar(r, textoR, resultado);
}

// `regra` must be the formula rule for the same operation as `passo`. The two are given
// separately, and the rule runs only for pairs that calcularNumeros refuses, so a mismatch would
// show up only with those.
template <TPasso passo, TRegra regra>
[[gnu::always_inline]] inline void calcular(TRegistro* r, std::string* textos, const TInstrucao& in)
{
    if (!calcularNumeros<passo>(r[in.a], r[in.b], r[in.destino])) [[unlikely]]
        calcularValores(regra, r[in.a], textos[in.a], r[in.b], textos[in.b], r[in.destino], textos[in.destino]);
}

// The generic step, out of line for the typed steps whose registers hold other types than expected.
template <TPasso passo, TRegra regra> [[gnu::noinline]] void calcularGenerico(TRegistro* r, std::string* textos,
                                                                           const TInstrucao& in)
{
    calcular<passo, regra>(r, textos, in);
}

// The default covers trReal. trDesconhecido would land there too, but the typed steps are
// generated only for the four known kinds.
constexpr TVarType tipoDe(TTipoRegistro tipo)
{
    switch (tipo)
    {
    case trInteiro: return TVarType::varInt64;
    case trLogico: return TVarType::varBoolean;
    case trDecimal: return TVarType::varCurrency;
    default: return TVarType::varDouble;
    }
}

// The step of a typed family for its operands' kinds.
constexpr TPasso tipado(TPasso base, TTipoRegistro a, TTipoRegistro b)
{
    // The offset in the family is 4 * a + b: kinds numbered 2 and 1 give 9, and 1 and 2 give 6.
    // Pairs stay apart only while the known kinds are numbered from 0 to 3, and the families need
    // room for 16 numbers each.
    return static_cast<TPasso>(static_cast<int>(base) + 4 * a + b);
}

// The kind of a sum, difference or product by the rules of calcularNumeros: a flag counts as an integer, money
// beats integers and a real beats both.
constexpr TTipoRegistro tipoDoCalculo(TTipoRegistro a, TTipoRegistro b)
{
    // One unknown operand makes the result unknown, and so everything computed from it. Two flags
    // give an integer, as true * true is -1 * -1 = 1.
    if (a == trDesconhecido || b == trDesconhecido)
        return trDesconhecido;
    if (a == trReal || b == trReal)
        return trReal;
    if (a == trDecimal || b == trDecimal)
        return trDecimal;
    return trInteiro;
}

// Both registers of the kinds given, as copies whose type the compiler sees as a constant; false otherwise.
template <TTipoRegistro ta, TTipoRegistro tb>
[[gnu::always_inline]] inline bool comoTipos(const TRegistro& a, const TRegistro& b, TRegistro& x, TRegistro& y)
{
    // This check cannot be left out, because a kind is only foreseen: a variable may hold a value
    // of another type, and a division by 0 leaves an integer where a real was expected.
    if (a.tipo != tipoDe(ta) || b.tipo != tipoDe(tb)) [[unlikely]]
        return false;
    x = a;
    y = b;
    x.tipo = tipoDe(ta);
    y.tipo = tipoDe(tb);
    return true;
}

// calcularNumeros for registers of the kinds given: false when they hold others, or for the same results.
template <TPasso passo, TTipoRegistro ta, TTipoRegistro tb>
[[gnu::always_inline]] inline bool calcularTipado(const TRegistro& a, const TRegistro& b, TRegistro& r)
{
    // The operands are copied before `r` is written, so `r` may be one of them, as it is in
    // dobrarParcelas.
    TRegistro x, y;
    return comoTipos<ta, tb>(a, b, x, y) && calcularNumeros<passo>(x, y, r);
}

template <TPasso passo, TRegra regra, TTipoRegistro ta, TTipoRegistro tb>
[[gnu::always_inline]] inline void calcularTipado(TRegistro* r, std::string* textos, const TInstrucao& in)
{
    // False has two causes, another type in a register or a result out of range. Either way the
    // registers are unchanged, and the generic step starts again from them.
    if (!calcularTipado<passo, ta, tb>(r[in.a], r[in.b], r[in.destino])) [[unlikely]]
        calcularGenerico<passo, regra>(r, textos, in);
}

// A variable's value of the kind given, read into a register.
template <TTipoRegistro tipo> [[gnu::always_inline]] inline bool lerTipado(const Variant& valor, TRegistro& r)
{
    using T = std::conditional_t<tipo == trInteiro, int64_t,
                                 std::conditional_t<tipo == trLogico, bool,
                                                    std::conditional_t<tipo == trDecimal, Currency, double>>>;
    // No conversion is tried: an integer held by a variable declared as decimal gives false, and
    // the caller takes the generic step.
    const T* v = valor.valorSe<T>();
    if (!v) [[unlikely]]
        return false;
    definir(r, *v);
    return true;
}

// The six comparisons as masks of the outcomes (less, equal, greater: bits 0 to 2) that make them true, bit 3
// turning the answer around; 0 for no comparison of numbers.
constexpr std::uint32_t mascaraDaRelacao(char operador)
{
    switch (operador)
    {
    case '=': return 2;
    // This is the mask of '=' turned around, not "less or greater", which would be 5. With a NaN
    // none of the three outcomes holds, the outcome is 0, and '#' must still be true, as != is.
    case '#': return 2 | 8;
    case '<': return 1;
    case '{': return 3;
    case '>': return 4;
    case '}': return 6;
    default: return 0;
    }
}

// compararNumeros for registers of the kinds given (integers, money and reals); false when they hold others.
template <TTipoRegistro ta, TTipoRegistro tb>
[[gnu::always_inline]] inline bool compararTipado(std::uint32_t mascara, const TRegistro& a, const TRegistro& b,
                                                  TRegistro& r)
{
    TRegistro x, y;
    if (!comoTipos<ta, tb>(a, b, x, y))
        return false;
    const auto desfecho = [](auto u, auto v) {
        return static_cast<std::uint32_t>(u < v) | static_cast<std::uint32_t>(u == v) << 1 |
               static_cast<std::uint32_t>(u > v) << 2;
    };
    std::uint32_t d = 0;
    if constexpr (ta == trReal || tb == trReal)
        d = desfecho(real(x), real(y));
    else
    {
        const auto escala = [](const TRegistro& v) -> __int128 {
            return v.tipo == TVarType::varCurrency ? v.decimal : static_cast<__int128>(v.inteiro) * Currency::kEscala;
        };
        d = desfecho(escala(x), escala(y));
    }
    // 2 '{' 5 has outcome 1 and mask 3; 1 & 3 is not 0, so it is true. 5 '#' 5 has outcome 2 and
    // mask 10; 2 & 10 is not 0, and bit 3 turns that into false. An outcome never has bit 3 set,
    // so that bit does not disturb the first test.
    definir(r, ((d & mascara) != 0) != ((mascara & 8) != 0));
    return true;
}

// The division of registers of the kinds given; false when they hold others.
template <TTipoRegistro ta, TTipoRegistro tb>
[[gnu::always_inline]] inline bool dividirTipado(const TRegistro& a, const TRegistro& b, TRegistro& r)
{
    TRegistro x, y;
    if (!comoTipos<ta, tb>(a, b, x, y))
        return false;
    const double d = real(y);
    // 7 / 2 gives the real 3.5, while 7 / 0 gives an integer 0, the same value that a failing
    // operand leaves. Typed steps that expected a real then take their generic form.
    if (d != 0)
        definir(r, real(x) / d);
    else
        definir(r, int64_t{0});
    return true;
}

// The truth of a register, by the formula value's rule.
[[gnu::always_inline]] inline bool verdade(const TRegistro& g, const std::string& texto)
{
    // Used by E and OU, which accept any register this way. The step for SE does not come through
    // here and demands a flag.
    switch (g.tipo)
    {
    case TVarType::varBoolean: return g.logico;
    case TVarType::varInt64: return g.inteiro != 0;
    case TVarType::varDouble: return g.real != 0;
    case TVarType::varCurrency: return g.decimal != 0;
    default: return valor(g, texto).asBool();
    }
}

// A register as a real, by the formula value's rule (a date's days; no empty value).
[[gnu::always_inline]] inline double comoReal(const TRegistro& g, const std::string& texto)
{
    // A true flag gives -1. An empty register takes the last case, which is why `dividir` tests
    // for an empty divisor before calling this.
    switch (g.tipo)
    {
    case TVarType::varBoolean:
    case TVarType::varInt64:
    case TVarType::varCurrency:
    case TVarType::varDouble: return real(g);
    case TVarType::varDate: return g.real;
    default: return valor(g, texto).asDouble();
    }
}

// The switch in executar has no default, so a typed step without an entry here would be passed
// over and leave its destination unset. This list must cover the pairs for which `calcular` and
// `divisor` emit typed comparisons and divisions.
#define QX_TIPOS_NUMERICOS(CASO)                                                                              \
    CASO(trInteiro, trInteiro) CASO(trInteiro, trDecimal) CASO(trInteiro, trReal) CASO(trDecimal, trInteiro)        \
        CASO(trDecimal, trDecimal) CASO(trDecimal, trReal) CASO(trReal, trInteiro) CASO(trReal, trDecimal)           \
            CASO(trReal, trReal)
// The nine numeric pairs and the seven with a flag on one or both sides, 16 in all. Sums,
// differences and products need the long list because a flag counts as a number there.
#define QX_TIPOS(CASO)                                                                                               \
    QX_TIPOS_NUMERICOS(CASO)                                                                                         \
    CASO(trLogico, trInteiro) CASO(trLogico, trLogico) CASO(trLogico, trDecimal) CASO(trLogico, trReal)              \
        CASO(trInteiro, trLogico) CASO(trDecimal, trLogico) CASO(trReal, trLogico)

// The generic steps that their typed forms fall back on.
[[gnu::noinline]] void produtoDaVariavel(const Variant& valor, TRegistro* r, std::string* textos, const TInstrucao& in)
{
    const Currency* decimal = valor.valorSe<Currency>();
    if (decimal && r[in.b].tipo == TVarType::varCurrency)
        definir(r[in.destino], Currency::fromRaw(produtoMonetario(decimal->raw(), r[in.b].decimal)));
    else
    {
        // The generic product works on registers, so the value goes into the one that a separate
        // read of the variable would have filled. No other step reads that register.
        guardar(r[in.a], textos[in.a], valor);
        calcular<TPasso::produto, multiplicar>(r, textos, in);
    }
}

[[gnu::noinline]] void relacao(TRegistro* r, std::string* textos, const TInstrucao& in)
{
    bool verdadeira = false;
    // Pairs with a flag, an empty value, a null, a date or a text are rebuilt as formula values
    // for `comparar`.
    if (!compararNumeros(in.operador, r[in.a], r[in.b], verdadeira))
        verdadeira = comparar(in.operador, valor(r[in.a], textos[in.a]), valor(r[in.b], textos[in.b]));
    definir(r[in.destino], verdadeira);
}

[[gnu::noinline]] void dividir(TRegistro* r, std::string* textos, const TInstrucao& in)
{
    const TRegistro& operando = r[in.b];
    // An empty divisor counts as 0. When the divisor is 0 the dividend is not converted at all, so
    // its type does not matter then.
    const double d = operando.tipo == TVarType::varEmpty ? 0.0 : comoReal(operando, textos[in.b]);
    if (d != 0)
        definir(r[in.destino], comoReal(r[in.a], textos[in.a]) / d);
    else
        definir(r[in.destino], int64_t{0});
}

// A run of sums and differences, folded from the right. Typed, each term runs the step the compiler chose for the
// kinds of the term and of the running value, which falls back on the generic rules when they hold others.
template <bool tipada, class P>
[[gnu::always_inline]] inline void dobrarParcelas(TRegistro* r, std::string* textos, const TInstrucao& in,
                                                  const P* parcela)
{
    // The running value stays out of memory while the terms are numbers.
    TRegistro soma = r[in.a];
    // The running value is a copy, but its text has to lie in the destination's slot, where the
    // generic rule below looks for it.
    if (soma.tipo == TVarType::varString)
        textos[in.destino] = textos[in.a];
    // The terms are stored from right to left. For 10 - 3 + 2, `soma` starts as 2, the first term
    // makes it 3 + 2 = 5 and the second 10 - 5 = 5.
    for (const P* ultima = parcela + in.c; parcela != ultima; ++parcela)
    {
        const TRegistro& esquerda = r[parcela->registro];
        if constexpr (tipada)
        {
            bool feito = false;
            switch (parcela->passo)
            {
// One sum and one difference for each pair of kinds. `feito` stays false when the registers hold
// other kinds or the result is out of range, and the term then goes on to the untyped test below.
#define QX_PARCELA(A, B)                                                                                             \
    case static_cast<std::uint8_t>(tipado(TPasso::somaTipada, A, B)):                                                \
        feito = calcularTipado<TPasso::soma, A, B>(esquerda, soma, soma);                                            \
        break;                                                                                                       \
    case static_cast<std::uint8_t>(tipado(TPasso::subtracaoTipada, A, B)):                                           \
        feito = calcularTipado<TPasso::subtracao, A, B>(esquerda, soma, soma);                                       \
        break;
                QX_TIPOS(QX_PARCELA)
#undef QX_PARCELA
            default: break;
            }
            if (feito) [[likely]]
                continue;
        }
        if (parcela->subtrai ? calcularNumeros<TPasso::subtracao>(esquerda, soma, soma)
                             : calcularNumeros<TPasso::soma>(esquerda, soma, soma)) [[likely]]
            continue;
        // The generic rule takes registers, so the running value is written back, combined in
        // place and read again. It may have any type from here on, and later terms check it
        // afresh.
        r[in.destino] = soma;
        calcularValores(parcela->subtrai ? TRegra{subtrair} : TRegra{somar}, esquerda, textos[parcela->registro],
                        r[in.destino], textos[in.destino], r[in.destino], textos[in.destino]);
        soma = r[in.destino];
    }
    r[in.destino] = soma;
}
} // namespace

// Follows TEvaluate::interpret over the tokens, emitting a step wherever the walk computes. A walk's `result` is a
// register number here: a literal's register, the register of the step that computed it, or the shared 0.
class TEvaluate::TCompilador
{
public:
    TCompilador(const std::vector<TTokenItem>& itens, const TEvaluate& eval, TPrograma& programa)
        : fItens(itens), fEval(eval), fProg(programa)
    {
        // Register 0 is the value of a walk that has read no operand yet, so a leading "-" before
        // 5 becomes 0 - 5. Destinations come from `registro`, so no step overwrites this register
        // or a literal, and the program can run again without reloading them.
        fZero = constante(int64_t{0});
    }

    void programa()
    {
        const size_t n = fItens.size();
        // Each turn compiles one statement. The walk stops at a line end without consuming it, so
        // it is skipped here.
        while (fCurr < n)
        {
            interpret(teNone);
            if (fCurr < n && fItens[fCurr].id == tkFimLinha)
                ++fCurr;
        }
        // The item at which the walk stopped, which executar returns when the run is over.
        fProg.fFim = fCurr;
        // Nested operands start after the operand that holds them: marked later, they win.
        fProg.fTentativas.assign(fProg.fPassos.size(), TPrograma::SEM_TENTATIVA);
        // For a / b the steps are 0 read a, 1 tentar, 2 read b and 3 divide, with the jump going
        // to 4. Steps 2 and 3 are marked with 1; the read of a stays outside, so this division
        // does not turn its failure into 0.
        for (std::uint32_t t = 0; t < fProg.fPassos.size(); ++t)
            if (fProg.fPassos[t].passo == TPasso::tentar)
                for (std::uint32_t pc = t + 1; pc < fProg.fPassos[t].salto; ++pc)
                    fProg.fTentativas[pc] = t;
    }

private:
    // The three lists grow together, so one number finds a register's value, its text and its
    // expected kind. Growth may move the elements, so hold numbers and not references across this
    // call.
    std::uint32_t registro(TTipoRegistro tipo = trDesconhecido)
    {
        fProg.fRegistros.push_back({});
        fProg.fTextos.emplace_back();
        fTipos.push_back(tipo);
        return static_cast<std::uint32_t>(fProg.fRegistros.size() - 1);
    }

    // A literal is loaded once, at compilation, and emits no step. That is what lets a product
    // with a literal follow its variable's read directly.
    std::uint32_t constante(const Variant& valor)
    {
        std::uint32_t r = registro(tipoDaConstante(valor));
        guardar(fProg.fRegistros[r], fProg.fTextos[r], valor);
        return r;
    }

    // The index lets the caller fill in `salto` once the target is known.
    size_t emitir(TInstrucao instrucao)
    {
        fProg.fPassos.push_back(instrucao);
        return fProg.fPassos.size() - 1;
    }

    // Where the next step goes, as a jump's target: no step before it may be merged with a later one.
    std::uint32_t aqui()
    {
        fAlvo = fProg.fPassos.size();
        return static_cast<std::uint32_t>(fAlvo);
    }

    int posicao(size_t i) const { return i < fItens.size() ? fItens[i].pos : -1; }

    static TTipoRegistro tipoDaConstante(const Variant& valor)
    {
        if (valor.valorSe<int64_t>())
            return trInteiro;
        if (valor.valorSe<bool>())
            return trLogico;
        if (valor.valorSe<Currency>())
            return trDecimal;
        if (valor.valorSe<double>())
            return trReal;
        return trDesconhecido;
    }

    // The kind a read of the identifier at item i is expected to give: its variable's declared type, when the
    // variable is there already and not one of the formula's own (whose type each evaluation sets anew).
    TTipoRegistro tipoDaVariavel(size_t i) const
    {
        const PVariable v = fItens[i].variavel ? fItens[i].variavel : fEval.getVariable(fItens[i].lexeme);
        if (!v || v->daFormula)
            return trDesconhecido;
        switch (v->varType)
        {
        case tfInteiro: return trInteiro;
        case tfLogico: return trLogico;
        case tfDecimal: return trDecimal;
        case tfReal: return trReal;
        default: return trDesconhecido;
        }
    }

    static bool ehNumero(TTipoRegistro tipo) { return tipo == trInteiro || tipo == trDecimal || tipo == trReal; }

    std::uint32_t calcular(TPasso passo, std::uint32_t a, std::uint32_t b, char operador = 0)
    {
        const std::uint32_t destino = registro();
        TInstrucao in{.passo = passo, .operador = operador, .destino = destino, .a = a, .b = b};
        // For a variable or a field, `a` is the index of an item and not a register, so it must
        // not be looked up in fTipos.
        const bool registros = passo != TPasso::variavel && passo != TPasso::campo;
        const TTipoRegistro ta = registros ? fTipos[a] : trDesconhecido, tb = registros ? fTipos[b] : trDesconhecido;
        switch (passo)
        {
        case TPasso::variavel: fTipos[destino] = tipoDaVariavel(a); break;
        case TPasso::soma:
        case TPasso::subtracao:
        case TPasso::produto:
            fTipos[destino] = tipoDoCalculo(ta, tb);
            if (fTipos[destino] != trDesconhecido)
                in.passo = tipado(passo == TPasso::soma        ? TPasso::somaTipada
                                  : passo == TPasso::subtracao ? TPasso::subtracaoTipada
                                                               : TPasso::produtoTipado,
                                  ta, tb);
            break;
        case TPasso::relacao:
            fTipos[destino] = trLogico;
            // A flag on either side stays with the generic step, since the typed comparisons exist
            // only for pairs of numbers. The operator is kept in the step as well, because the
            // fallback needs it.
            if (ehNumero(ta) && ehNumero(tb) && mascaraDaRelacao(operador) != 0)
            {
                in.passo = tipado(TPasso::relacaoTipada, ta, tb);
                in.c = mascaraDaRelacao(operador);
            }
            break;
        case TPasso::e:
        case TPasso::ou: fTipos[destino] = trLogico; break;
        default: break;
        }
        // A variable times what follows it, usually a literal (`salario * 0.08`): the read and the product run as
        // one step, in the same place of the order. Only when the read is the last step and no jump lands after it.
        if (passo == TPasso::produto && !fProg.fPassos.empty() && fProg.fPassos.size() - 1 >= fAlvo &&
            fProg.fPassos.back().passo == TPasso::variavel && fProg.fPassos.back().destino == a)
        {
            // With the read at step 5, a last target of 5 is fine, as the jump lands on the joined
            // step. A target of 6 rules the merge out, as that jump would have meant the product
            // alone. `c` carries the item to read, and `a` stays for the generic product.
            const std::uint32_t item = fProg.fPassos.back().a;
            fProg.fPassos.back() = {.passo = fTipos[destino] == trDesconhecido
                                                 ? TPasso::produtoDaVariavel
                                                 : tipado(TPasso::produtoDaVariavelTipado, ta, tb),
                                    .destino = destino,
                                    .a = a,
                                    .b = b,
                                    .c = item};
            return destino;
        }
        emitir(in);
        return destino;
    }

    std::uint32_t interpret(TEntrance mode)
    {
        // Bounds the recursion of the compiler. Each walk that ends normally leaves through `fim`,
        // which takes its level off again; after a throw the compiler is discarded, so the count
        // no longer matters.
        if (fProfundidade >= 2 * ANINHAMENTO_MAXIMO + 4)
            throw TNaoCompila();
        ++fProfundidade;
        // All nested walks share one stack of pending left operands. Each folds only what lies
        // above its own base, so a parenthesis or an argument never uses up operands of the walk
        // around it.
        const size_t base = fEsquerdas.size();
        std::uint32_t result = fZero;
        const size_t n = fItens.size();
        while (fCurr < n)
        {
            const TTokenItem& item = fItens[fCurr];
            switch (item.id)
            {
            case -1: result = chamada(); break;
            case tkAbreParenteses:
                ++fCurr;
                // The inner walk stops at the ")" without consuming it, hence the second
                // increment. The whole parenthesis then counts as one operand.
                result = interpret(teMethod);
                ++fCurr;
                break;
            case tkFechaParenteses:
            case tkVirgula:
                if (mode == teMethod)
                    return fim(base, result);
                ++fCurr;
                break;
            case tkAtribuicao:
            {
                // n stands for a ":=" with nothing before it; executar then finds no item and uses
                // an empty name. The steps of the value are emitted before the assignment, which
                // reads their finished register.
                const size_t alvo = fCurr > 0 ? fCurr - 1 : n;
                ++fCurr;
                std::uint32_t valor = interpret(mode);
                emitir({.passo = TPasso::atribuicao,
                        .a = static_cast<std::uint32_t>(alvo),
                        .b = valor,
                        .pos = fCurr > 0 ? posicao(fCurr - 1) : -1});
                break;
            }
            case tkPonto:
                result = calcular(TPasso::campo, static_cast<std::uint32_t>(fCurr), 0);
                ++fCurr;
                break;
            case tkIdentificador:
                // An identifier before ":=" is a target. A read here would ask for the value of a
                // variable that may not exist yet.
                if (fCurr + 1 >= n || fItens[fCurr + 1].id != tkAtribuicao)
                    result = calcular(TPasso::variavel, static_cast<std::uint32_t>(fCurr), 0);
                ++fCurr;
                break;
            case tkNumero:
            case tkData:
            case tkTexto:
            case tkVerdadeiro:
            case tkFalso:
                result = constante(item.value);
                ++fCurr;
                break;
            case tkOperadorAritmetico:
            {
                char op = item.lexeme[0];
                ++fCurr;
                // A product takes one operand and is computed at once, while a sum waits on the
                // stack for `fim`. In 2 * 3 + 4 the 6 goes on the stack and ends as 6 + 4 = 10; in
                // 2 + 3 * 4 the 2 waits until 12 is ready.
                if (op == '*')
                    result = calcular(TPasso::produto, result, interpret(teOperation));
                else if (op == '+' || op == '-')
                {
                    fEsquerdas.emplace_back(result, op);
                    result = fZero;
                }
                else
                    result = divisor(op, result);
                break;
            }
            case tkOperadorRelacional:
            {
                char op = item.lexeme[0];
                ++fCurr;
                result = calcular(TPasso::relacao, result, interpret(teOperation), op);
                break;
            }
            // The line end is not consumed. The test below leaves the loop, and the statement
            // loops step over it.
            case tkFimLinha: break;
            case tkE:
            case tkOu:
                // E and OU wait on the same stack as sums and have no rank between them: a E b OU
                // c folds as a E (b OU c).
                fEsquerdas.emplace_back(result, item.id == tkE ? 'E' : 'O');
                result = fZero;
                ++fCurr;
                break;
            case tkSe: se(); break;
            case tkPercorra: percorra(); break;
            default: ++fCurr; break;
            }
            // One turn of the loop reads a literal, a variable, a call or a whole parenthesis,
            // which is the single operand that teOperation asks for.
            if (mode == teOperation || (fCurr < n && fItens[fCurr].id == tkFimLinha))
                break;
        }
        return fim(base, result);
    }

    // TEvaluate::dobrar, and the end of the call.
    std::uint32_t fim(size_t base, std::uint32_t direita)
    {
        for (; fEsquerdas.size() > base; fEsquerdas.pop_back())
        {
            // A run of sums and differences folds in one step.
            size_t inicio = fEsquerdas.size();
            while (inicio > base && (fEsquerdas[inicio - 1].second == '+' || fEsquerdas[inicio - 1].second == '-'))
                --inicio;
            // For a - b + c - d the stack holds a, b and c with their operators and `direita` is
            // d, so three terms go into one step. A lone operator goes through `calcular`, which
            // can give it a typed step of its own.
            if (fEsquerdas.size() - inicio >= 2)
            {
                const std::uint32_t destino = registro();
                // `b` is the size of the list before the terms are added, so it points at the
                // first of them.
                const size_t dobra = emitir({.passo = TPasso::dobra,
                                             .destino = destino,
                                             .a = direita,
                                             .b = static_cast<std::uint32_t>(fProg.fParcelas.size()),
                                             .c = static_cast<std::uint32_t>(fEsquerdas.size() - inicio)});
                // Each term's kind and the running value's, known from the right while every term's is.
                TTipoRegistro soma = fTipos[direita];
                for (size_t i = fEsquerdas.size(); i > inicio; --i)
                {
                    const auto [termo, op] = fEsquerdas[i - 1];
                    TPrograma::TParcela parcela{termo, op == '-'};
                    if (tipoDoCalculo(fTipos[termo], soma) != trDesconhecido)
                    {
                        parcela.passo = static_cast<std::uint8_t>(
                            tipado(op == '-' ? TPasso::subtracaoTipada : TPasso::somaTipada, fTipos[termo], soma));
                        // One foreseen term is enough for the typed form, as each term falls back
                        // by itself. Once the running kind is unknown, it stays unknown for the
                        // terms further left.
                        fProg.fPassos[dobra].passo = TPasso::dobraTipada;
                    }
                    soma = tipoDoCalculo(fTipos[termo], soma);
                    fProg.fParcelas.push_back(parcela);
                }
                fTipos[destino] = soma;
                // One entry of the run is kept for the loop's own pop_back to remove.
                fEsquerdas.resize(inicio + 1);
                direita = destino;
                continue;
            }
            const auto [esquerda, op] = fEsquerdas.back();
            TPasso passo = op == '+' ? TPasso::soma : op == '-' ? TPasso::subtracao : op == 'E' ? TPasso::e : TPasso::ou;
            direita = calcular(passo, esquerda, direita);
        }
        --fProfundidade;
        return direita;
    }

    // A division or a power: the operand and the operation run under the step that turns their failure into 0.
    std::uint32_t divisor(char op, std::uint32_t base)
    {
        const size_t inicio = fCurr;
        // The register is made before the operand is compiled, because the `tentar` step and the
        // division must name the same one: success and failure both leave their result there.
        const std::uint32_t destino = registro();
        const size_t tentar = emitir({.passo = TPasso::tentar, .destino = destino});
        const std::uint32_t operando = interpret(teOperation);
        // A quotient is a real unless the divisor is 0 or fails (the integer 0): the steps after it expect a real.
        TPasso passo = op == '/' ? TPasso::divisao : TPasso::potencia;
        if (op == '/')
            fTipos[destino] = trReal;
        if (passo == TPasso::divisao && ehNumero(fTipos[base]) && ehNumero(fTipos[operando]))
            passo = tipado(TPasso::divisaoTipada, fTipos[base], fTipos[operando]);
        emitir({.passo = passo, .destino = destino, .a = base, .b = operando});
        fProg.fPassos[tentar].salto = aqui();
        // After a failure the walk goes on past the operand as the tokens delimit it.
        size_t abre = inicio < fItens.size() && fItens[inicio].id == -1 ? inicio + 1 : inicio;
        size_t depois = std::min(inicio + 1, fItens.size());
        if (abre < fItens.size() && fItens[abre].id == tkAbreParenteses)
            depois = fItens[abre].fim < 0 ? fItens.size() : static_cast<size_t>(fItens[abre].fim) + 1;
        // For 10 / (2 + 3) with "(" as item 2 and its `fim` at 6, `depois` is 7, and the compiled
        // operand must end there too. If the two differ, success and failure would go on from
        // different tokens, so the list is not compiled.
        if (depois != fCurr)
            throw TNaoCompila();
        return destino;
    }

    std::uint32_t chamada()
    {
        const std::uint32_t nome = static_cast<std::uint32_t>(fCurr);
        fCurr += 2;
        // The arguments are gathered here first because nested calls add their own to fArgumentos
        // meanwhile. In f(1, g(2)) the block of g is stored before that of f, and each stays in
        // one piece, as the start and count in the step require.
        std::vector<std::uint32_t> argumentos;
        while (fCurr < fItens.size() && fItens[fCurr].id != tkFechaParenteses)
        {
            const size_t antes = fCurr;
            argumentos.push_back(interpret(teMethod));
            if (fCurr < fItens.size() && fItens[fCurr].id == tkVirgula)
                ++fCurr;
            // A line end inside the parentheses stops the walk there for good (a list the parser refuses).
            if (fCurr == antes)
                throw TNaoCompila();
        }
        ++fCurr;
        const std::uint32_t destino = registro();
        emitir({.passo = TPasso::chamada,
                .destino = destino,
                .a = nome,
                .b = static_cast<std::uint32_t>(fProg.fArgumentos.size()),
                .c = static_cast<std::uint32_t>(argumentos.size()),
                .pos = posicao(fCurr)});
        fProg.fArgumentos.insert(fProg.fArgumentos.end(), argumentos.begin(), argumentos.end());
        return destino;
    }

    // Stops at the closing item without consuming it, or at the end of the list. A caller with
    // only one possible end passes it twice.
    void comandosAte(int fimA, int fimB)
    {
        while (fCurr < fItens.size() && fItens[fCurr].id != fimA && fItens[fCurr].id != fimB)
        {
            if (fItens[fCurr].id == tkFimLinha)
                ++fCurr;
            else
                interpret(teNone);
        }
    }

    // With a variable c, the lines SE c, x := 1 and FIMSE give 0 read c, 1 `se` jumping to 4, 2
    // the assignment and 3 `salto` to 4. Both targets are filled in afterwards, once the blocks
    // between them have been emitted.
    void se()
    {
        const TTokenItem& item = fItens[fCurr];
        const size_t fimSe = item.fim < 0 ? fItens.size() : static_cast<size_t>(item.fim);
        const size_t senao = item.senao < 0 ? fimSe : static_cast<size_t>(item.senao);
        ++fCurr;
        const std::uint32_t condicao = interpret(teNone);
        const size_t teste = emitir({.passo = TPasso::se, .a = condicao, .pos = posicao(fCurr)});
        comandosAte(tkSenao, tkFimSe);
        const size_t saida = emitir({.passo = TPasso::salto});
        fProg.fPassos[teste].salto = aqui();
        // Without a SENAO this is the closing item itself, and the second block comes out empty.
        fCurr = senao;
        if (fCurr < fItens.size() && fItens[fCurr].id == tkSenao)
            ++fCurr;
        comandosAte(tkFimSe, tkFimSe);
        ++fCurr;
        // Both ways must go on at the same token.
        if (fCurr != fimSe + 1)
            throw TNaoCompila();
        fProg.fPassos[saida].salto = aqui();
    }

    // `percorrer` jumps past the loop when the object has no first row, so the body may run zero
    // times. `proximo`, after the body, jumps back to its first step while there is another row.
    // Each loop has its own slot, so nested loops keep their objects apart.
    void percorra()
    {
        const TTokenItem& item = fItens[fCurr];
        const size_t fimPercorra = item.fim < 0 ? fItens.size() : static_cast<size_t>(item.fim);
        ++fCurr;
        const std::uint32_t slot = static_cast<std::uint32_t>(fProg.fPercorridos.size());
        fProg.fPercorridos.push_back(nullptr);
        const size_t inicio =
            emitir({.passo = TPasso::percorrer, .a = static_cast<std::uint32_t>(fCurr), .c = slot});
        // Skips the object's name and the line end that the grammar puts after it.
        fCurr += 2;
        const std::uint32_t corpo = aqui();
        comandosAte(tkFimPercorra, tkFimPercorra);
        emitir({.passo = TPasso::proximo, .c = slot, .salto = corpo});
        fProg.fPassos[inicio].salto = aqui();
        fCurr = fimPercorra + 1;
    }

    const std::vector<TTokenItem>& fItens;
    const TEvaluate& fEval;
    TPrograma& fProg;
    std::vector<TTipoRegistro> fTipos; // the kind each register is expected to hold
    size_t fCurr = 0;
    int fProfundidade = 0;
    std::vector<std::pair<std::uint32_t, char>> fEsquerdas;
    std::uint32_t fZero = 0;
    size_t fAlvo = 0; // the last jump target handed out
};

std::unique_ptr<TEvaluate::TPrograma> TEvaluate::TPrograma::compilar(const std::vector<TTokenItem>& itens,
                                                                     const TEvaluate& eval)
{
    auto programa = std::make_unique<TPrograma>();
    try
    {
        // Only the compiler's own signal is caught: the half-built program is dropped and null
        // returned. Any other exception goes on to the caller.
        TCompilador(itens, eval, *programa).programa();
    }
    catch (const TNaoCompila&)
    {
        return nullptr;
    }
    return programa;
}

size_t TEvaluate::TPrograma::executar(TEvaluate& eval)
{
    // The registers belong to the program, so literals loaded at compilation are there on each
    // run. Two runs at the same time would overwrite each other's values.
    executar(eval, fRegistros.data());
    return fFim;
}

// The typed steps' numbers lie between the names of their families.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wswitch"
void TEvaluate::TPrograma::executar(TEvaluate& eval, TRegistroFormula* r)
{
    std::string* textos = fTextos.data();
    const std::uint32_t fim = static_cast<std::uint32_t>(fPassos.size());
    std::uint32_t pc = 0;
    // A failure inside a divisor's operand makes the division 0 and the program goes on past the operand: the
    // innermost such operand around each step is known from the compilation, so no step pays for it.
    for (;;)
        try
        {
            while (pc < fim)
            {
                const TInstrucao& in = fPassos[pc];
                switch (in.passo)
                {
                case TPasso::variavel:
                {
                    TTokenItem& item = eval.fItems[in.a];
                    guardar(r[in.destino], textos[in.destino],
                            (item.variavel ? *item.variavel : eval.variavelDoItem(item)).value);
                    break;
                }
                case TPasso::campo:
                {
                    Variant valor;
                    eval.valorDoCampo(eval.fItems[in.a], valor);
                    guardar(r[in.destino], textos[in.destino], valor);
                    break;
                }
                case TPasso::chamada:
                {
                    const TTokenItem& nome = eval.fItems[in.a];
                    TParamList params;
                    params.reserve(in.c);
                    for (std::uint32_t i = 0; i < in.c; ++i)
                    {
                        const std::uint32_t argumento = fArgumentos[in.b + i];
                        params.push_back(variant(r[argumento], textos[argumento]));
                    }
                    guardar(r[in.destino], textos[in.destino],
                            eval.executarFuncao(*nome.funcao, params, nome.pos, in.pos));
                    break;
                }
                case TPasso::soma:
                    calcular<TPasso::soma, somar>(r, textos, in);
                    break;
                case TPasso::subtracao:
                    calcular<TPasso::subtracao, subtrair>(r, textos, in);
                    break;
                case TPasso::produto:
                    calcular<TPasso::produto, multiplicar>(r, textos, in);
                    break;
                case TPasso::dobra:
                    dobrarParcelas<false>(r, textos, in, fParcelas.data() + in.b);
                    break;
                case TPasso::dobraTipada:
                    dobrarParcelas<true>(r, textos, in, fParcelas.data() + in.b);
                    break;
                case TPasso::produtoDaVariavel:
                {
                    TTokenItem& item = eval.fItems[in.c];
                    const Variant& valor = (item.variavel ? *item.variavel : eval.variavelDoItem(item)).value;
                    produtoDaVariavel(valor, r, textos, in);
                    break;
                }
#define QX_SOMA(A, B)                                                                                                \
    case tipado(TPasso::somaTipada, A, B): calcularTipado<TPasso::soma, somar, A, B>(r, textos, in); break;
#define QX_SUBTRACAO(A, B)                                                                                           \
    case tipado(TPasso::subtracaoTipada, A, B):                                                                      \
        calcularTipado<TPasso::subtracao, subtrair, A, B>(r, textos, in);                                            \
        break;
#define QX_PRODUTO(A, B)                                                                                             \
    case tipado(TPasso::produtoTipado, A, B): calcularTipado<TPasso::produto, multiplicar, A, B>(r, textos, in); break;
// The value is read into a local, so the variable's register is filled only on the way through
// produtoDaVariavel, which starts over from the Variant when the type differs or the product is
// out of range.
#define QX_PRODUTO_DA_VARIAVEL(A, B)                                                                                 \
    case tipado(TPasso::produtoDaVariavelTipado, A, B):                                                              \
    {                                                                                                                \
        TTokenItem& item = eval.fItems[in.c];                                                                        \
        const Variant& valor = (item.variavel ? *item.variavel : eval.variavelDoItem(item)).value;                   \
        TRegistro lido;                                                                                              \
        if (!lerTipado<A>(valor, lido) || !calcularTipado<TPasso::produto, A, B>(lido, r[in.b], r[in.destino]))      \
            produtoDaVariavel(valor, r, textos, in);                                                                 \
        break;                                                                                                       \
    }
// `c` holds the mask chosen at compilation. The fallback does not use it and goes by the operator
// character.
#define QX_RELACAO(A, B)                                                                                             \
    case tipado(TPasso::relacaoTipada, A, B):                                                                        \
        if (!compararTipado<A, B>(in.c, r[in.a], r[in.b], r[in.destino]))                                            \
            relacao(r, textos, in);                                                                                  \
        break;
#define QX_DIVISAO(A, B)                                                                                             \
    case tipado(TPasso::divisaoTipada, A, B):                                                                        \
        if (!dividirTipado<A, B>(r[in.a], r[in.b], r[in.destino]))                                                   \
            dividir(r, textos, in);                                                                                  \
        break;
                    QX_TIPOS(QX_SOMA)
                    QX_TIPOS(QX_SUBTRACAO)
                    QX_TIPOS(QX_PRODUTO)
                    QX_TIPOS(QX_PRODUTO_DA_VARIAVEL)
                    QX_TIPOS_NUMERICOS(QX_RELACAO)
                    QX_TIPOS_NUMERICOS(QX_DIVISAO)
#undef QX_SOMA
#undef QX_SUBTRACAO
#undef QX_PRODUTO
#undef QX_PRODUTO_DA_VARIAVEL
#undef QX_RELACAO
#undef QX_DIVISAO
                case TPasso::relacao:
                    relacao(r, textos, in);
                    break;
                case TPasso::e:
                    // The steps of both operands have already run, so && spares only the truth
                    // test of the second; it does not keep a failing right side from being
                    // computed. The same holds for OU.
                    definir(r[in.destino], verdade(r[in.a], textos[in.a]) && verdade(r[in.b], textos[in.b]));
                    break;
                case TPasso::ou:
                    definir(r[in.destino], verdade(r[in.a], textos[in.a]) || verdade(r[in.b], textos[in.b]));
                    break;
                // Nothing to do when it is reached. The step is there for its destination and its
                // jump, which the handler at the end reads.
                case TPasso::tentar: break;
                case TPasso::divisao:
                    dividir(r, textos, in);
                    break;
                case TPasso::potencia:
                {
                    // 0 to the power -1 is infinite and -8 to the power 0.5 is not a number; both
                    // become the integer 0. The compiler foresees no kind for a power, so the
                    // steps after it test what they get.
                    const double p = std::pow(comoReal(r[in.a], textos[in.a]), comoReal(r[in.b], textos[in.b]));
                    if (std::isfinite(p))
                        definir(r[in.destino], p);
                    else
                        definir(r[in.destino], int64_t{0});
                    break;
                }
                case TPasso::atribuicao:
                {
                    // As TEvaluate::setVariableValue, with the variable kept once found (a name always finds its
                    // first registration, and the walk reads no item's variable before its ":="), and the walk's
                    // position.
                    TTokenItem* alvo = in.a < eval.fItems.size() ? &eval.fItems[in.a] : nullptr;
                    PVariable variavel = alvo ? alvo->variavel : nullptr;
                    if (!variavel)
                    {
                        const std::string nome = alvo ? alvo->lexeme : std::string();
                        // A variable found by name is kept in the item for the next time. One that
                        // is declared just now is not; the step looks it up again when it next
                        // runs.
                        variavel = eval.getVariable(nome);
                        if (!variavel)
                            variavel = eval.declararVariavelDaFormula(nome);
                        else if (alvo)
                            alvo->variavel = variavel;
                    }
                    // A number goes into the variable in place; any other value through a Variant.
                    const TRegistro& valor = r[in.b];
                    switch (valor.tipo)
                    {
                    case TVarType::varDouble:
                        definirValor(variavel->value, valor.real);
                        break;
                    case TVarType::varCurrency:
                        definirValor(variavel->value, Currency::fromRaw(valor.decimal));
                        break;
                    case TVarType::varInt64:
                        definirValor(variavel->value, valor.inteiro);
                        break;
                    default:
                        variavel->value = variant(valor, textos[in.b]);
                        break;
                    }
                    // The check comes after the store and finds the new value in the variable.
                    eval.conferirAtribuicao(*variavel, in.pos);
                    break;
                }
                case TPasso::se:
                {
                    const TRegistro& condicao = r[in.a];
                    // There is no conversion to a flag: an integer 1 is refused here, although E
                    // and OU would accept it.
                    if (condicao.tipo != TVarType::varBoolean)
                        throw ESemanticError("Tipo de dado incorreto", in.pos);
                    if (!condicao.logico)
                    {
                        // `continue` goes around the ++pc at the end of the loop, which would
                        // otherwise step over the jump's target.
                        pc = in.salto;
                        continue;
                    }
                    break;
                }
                case TPasso::salto:
                    pc = in.salto;
                    continue;
                case TPasso::percorrer:
                {
                    const TTokenItem* nome = in.a < eval.fItems.size() ? &eval.fItems[in.a] : nullptr;
                    TObjectSupport& objeto = eval.getObjectSupport(nome ? nome->lexeme : std::string());
                    // Kept for the `proximo` step of the same loop, which carries the slot but no
                    // name. That step is reached only after this one, so the slot is filled by
                    // then.
                    fPercorridos[in.c] = &objeto;
                    if (!eval.primeiroObjeto(objeto))
                    {
                        pc = in.salto;
                        continue;
                    }
                    break;
                }
                case TPasso::proximo:
                    if (eval.proximoObjeto(*fPercorridos[in.c]))
                    {
                        pc = in.salto;
                        continue;
                    }
                    break;
                }
                ++pc;
            }
            return;
        }
        catch (const ENestingError&)
        {
            // This handler must stay ahead of the next one, so that the error reaches the caller
            // even from inside a divisor instead of becoming 0.
            throw;
        }
        catch (const EBaseException&)
        {
            const std::uint32_t tentar = pc < fTentativas.size() ? fTentativas[pc] : SEM_TENTATIVA;
            if (tentar == SEM_TENTATIVA)
                throw;
            // In 10 / f(x) with a failing f, the division's register gets the integer 0 and the
            // run goes on with the step after the division. Outside any divisor the error has
            // already been thrown on above.
            definir(r[fPassos[tentar].destino], int64_t{0});
            pc = fPassos[tentar].salto;
        }
}

#undef QX_TIPOS
#undef QX_TIPOS_NUMERICOS
#pragma GCC diagnostic pop
