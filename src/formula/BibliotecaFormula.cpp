// The general function library that every evaluator offers.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Evaluate.h"
#include "Formatacao.h"
#include "FormulaValores.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uExceptions.h"

namespace
{
// Whole numbers and dates that functions take from their arguments: a value that does not fit raises ERangeError
// (the call adds the function's name) instead of wrapping around.
int64_t inteiroDoReal(double d)
{
    // 2^63 is exact as a double; from it on, and for NaN and the infinities, there is no int64.
    if (!(d >= -0x1p63 && d < 0x1p63))
        throw ERangeError("Valor fora do limite");
    // Both callers pass a value already made whole, by nearbyint or by trunc, so this cast drops
    // no fraction.
    return static_cast<int64_t>(d);
}

// Rounds a double or a date to the nearest whole number before the range check. Under the default
// rounding mode ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int64_t inteiroDe(const Variant& v)
{
    if (v.tipo() == TVarType::varDouble || v.tipo() == TVarType::varDate)
        return inteiroDoReal(std::nearbyint(v.asDouble()));
    return v.asInteger();
}

// Second narrowing, for the calendar and text routines that take an int. 3,000,000,000 passes
// inteiroDe but is refused here, where a plain cast would wrap.
int paraInt(int64_t n)
{
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw ERangeError("Valor fora do limite");
    return static_cast<int>(n);
}

// Common entry for the date arguments below; dataVazia is the exception, since it tests the raw
// value.
TDateTime dataDe(const Variant& v) { return dataNoCalendario(v.asDateTime().value()); }

// Whole years from birth n to reference r (exchanged when r is earlier), never below zero.
int64_t idadeEntre(TDateTime nascimento, TDateTime referencia)
{
    if (referencia < nascimento)
        std::swap(referencia, nascimento);
    TDataDecodificada n = DecodeDate(nascimento), r = DecodeDate(referencia);
    // The difference in years counts one too many until the birthday is reached: from 20/08/1990
    // to 19/08/2020 it is 30, lowered to 29. A birth on 29 February completes its year on 1 March
    // when the reference year has no such day.
    int64_t anos = r.ano - n.ano;
    if (r.mes < n.mes || (r.mes == n.mes && r.dia < n.dia))
        --anos;
    return anos < 0 ? 0 : anos;
}

// Milliseconds between two dates, rounded to the millisecond so that the binary fraction of a day never loses one.
int64_t milissegundosEntre(TDateTime a, TDateTime b)
{
    // The result has no sign, so the order of the dates doesn't matter. Eight hours is a third of
    // a day, which has no exact binary form; cutting instead of rounding could give 28,799,999
    // instead of 28,800,000.
    return static_cast<int64_t>(std::llround(std::fabs(a - b) * MSecsPerDay));
}

// Indexed from zero, so nomeMes subtracts 1 from the month number.
const char* const NOMES_MESES[12] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                                     "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

Currency comoDecimal(const Variant& v) { return v.isNullOrEmpty() ? Currency() : v.asCurrency(); }
} // namespace

// Each addFunction call gives the name, result type, argument count, argument types and body. The
// clock is read once, here, so all formulas run by this evaluator see the same date and time
// however long it lives.
void TEvaluate::registrarBiblioteca()
{
    const TDateTime agora = dataHoraServidor();
    const TDateTime hoje = Date();
    const TDateTime horaAtual = TimeOf(agora);
    addVariable("dataatual", tfData, hoje);
    addVariable("horaatual", tfData, horaAtual);
    addVariable("horaatualtexto", tfTexto, TimeToStr(horaAtual));

    // Stands in the argument-count position. Functions registered with it either loop over p or
    // check p.size() themselves, and a new one has to do the same.
    const std::int16_t qualquer = -1;
    addFunction("maximo", tfDecimal, qualquer, {tfDecimal}, [](const TParamList& p) {
        // Keeps the position of the best argument so far, not a converted copy, and returns that
        // argument as it came. The comparison is strict, so the first of equal values stays: 4, 9,
        // 9 returns the second argument. minimo mirrors this.
        size_t maior = 0;
        for (size_t i = 1; i < p.size(); ++i)
            if (comparar('>', p[i], p[maior]))
                maior = i;
        return p.at(maior);
    });
    addFunction("minimo", tfDecimal, qualquer, {tfDecimal}, [](const TParamList& p) {
        size_t menor = 0;
        for (size_t i = 1; i < p.size(); ++i)
            if (comparar('<', p[i], p[menor]))
                menor = i;
        return p.at(menor);
    });
    addFunction("media", tfDecimal, qualquer, {tfDecimal}, [](const TParamList& p) {
        __int128 soma = 0; // the mean of amounts near the top of the range is one, though their sum is not
        for (const auto& v : p)
            soma += comoDecimal(v).raw();
        // Divides once, after everything is added, so rounding errors don't build up. A null or
        // empty argument still counts in the divisor.
        return Variant(RoundValueQuociente(soma, static_cast<int64_t>(p.size())));
    });
    addFunction("modulo", tfDecimal, 2, {tfDecimal, tfDecimal}, [](const TParamList& p) {
        // Both operands are rounded to whole numbers first: 7.6 and 3 become 8 % 3, which is 2,
        // and a divisor of 0.4 becomes 0 and is refused. The result takes the sign of the
        // dividend, so -7 and 3 give -1.
        int64_t divisor = inteiroDe(p.at(1));
        if (divisor == 0)
            throw ESemanticError("Divisão por zero na função \"modulo\"");
        const int64_t dividendo = inteiroDe(p.at(0));
        // The lowest int64 over -1 has no quotient, but every whole number over -1 leaves 0.
        return Variant(divisor == -1 ? int64_t{0} : dividendo % divisor);
    });
    // Cuts toward zero, unlike inteiroDe, which rounds: 2.9 gives 2 and -2.9 gives -2.
    addFunction("inteiro", tfDecimal, 1, {tfDecimal},
                [](const TParamList& p) { return Variant(inteiroDoReal(std::trunc(p.at(0).asDouble()))); });
    addFunction("arredondar", tfDecimal, 1, {tfDecimal},
                [](const TParamList& p) { return Variant(RoundValueQuociente(comoDecimal(p.at(0)).raw(), 1)); });
    addFunction("ultimoDiaMes", tfData, qualquer, {tfInteiro, tfInteiro}, [](const TParamList& p) {
        try
        {
            // Thrown only to reach the handler below, which turns a wrong count, an out-of-range
            // number and an impossible month into the same message. The arguments are month, then
            // year: 2 and 2024 give 29/02/2024.
            if (p.size() != 2)
                throw EConvertError("contagem");
            const int mes = paraInt(inteiroDe(p.at(0)));
            const int ano = paraInt(inteiroDe(p.at(1)));
            return Variant(EncodeDate(ano, mes, DaysInAMonth(ano, mes)));
        }
        catch (const std::exception&)
        {
            throw ESemanticError("Parâmetros errados passado para a função \"ultimoDiaMes\"");
        }
    });
    addFunction("dia", tfInteiro, 1, {tfData},
                [](const TParamList& p) { return Variant(int64_t{DayOf(dataDe(p.at(0)))}); });
    addFunction("mes", tfInteiro, 1, {tfData},
                [](const TParamList& p) { return Variant(int64_t{MonthOf(dataDe(p.at(0)))}); });
    addFunction("ano", tfInteiro, 1, {tfData},
                [](const TParamList& p) { return Variant(int64_t{YearOf(dataDe(p.at(0)))}); });
    addFunction("somadia", tfData, 2, {tfData, tfInteiro}, [](const TParamList& p) {
        // The sum goes through dataNoCalendario again because a valid start date plus a large
        // shift may no longer be a valid date.
        return Variant(dataNoCalendario(dataDe(p.at(0)).value() + static_cast<double>(inteiroDe(p.at(1)))));
    });
    addFunction("somames", tfData, 2, {tfData, tfInteiro}, [](const TParamList& p) {
        return Variant(IncMonth(dataDe(p.at(0)), paraInt(inteiroDe(p.at(1)))));
    });
    addFunction("somaano", tfData, 2, {tfData, tfInteiro}, [](const TParamList& p) {
        // Held as int64 so that the product by 12 can't overflow before paraInt checks it:
        // 200,000,000 years fits an int, but its 2,400,000,000 months do not and are refused.
        const int64_t anos = paraInt(inteiroDe(p.at(1)));
        return Variant(IncMonth(dataDe(p.at(0)), paraInt(12 * anos)));
    });
    addFunction("diasemana", tfInteiro, 1, {tfData},
                [](const TParamList& p) { return Variant(int64_t{DayOfTheWeek(dataDe(p.at(0)))}); });
    addFunction("dataVazia", tfLogico, 1, {tfData}, [](const TParamList& p) {
        // The null test comes first, so asDouble is not called on a null or empty value. Day
        // number 0 also counts as an empty date.
        return Variant(p.at(0).isNullOrEmpty() || p.at(0).asDouble() == 0);
    });
    addFunction("formatardata", tfTexto, 2, {tfData, tfTexto}, [](const TParamList& p) {
        if (p.size() != 2)
            throw ESemanticError("Número de parâmetros inválido passado para função \"formatarData\"");
        return Variant(FormatDateTime(p.at(1).asString(), dataDe(p.at(0))));
    });
    // Captures hoje by value because the local is gone by the time a formula runs; the age
    // therefore refers to the same day as dataatual.
    addFunction("idade", tfInteiro, 1, {tfData},
                [hoje](const TParamList& p) { return Variant(idadeEntre(dataDe(p.at(0)), hoje)); });
    addFunction("idadedatabase", tfInteiro, 2, {tfData, tfData}, [](const TParamList& p) {
        return Variant(idadeEntre(dataDe(p.at(0)), dataDe(p.at(1))));
    });
    addFunction("dataParaTexto", tfTexto, 1, {tfData},
                [](const TParamList& p) { return Variant(DateToStr(dataDe(p.at(0)))); });
    // Declared with two arguments, yet one is read as dataParaTexto.
    addFunction("dataHoraParaTexto", tfTexto, 2, {tfData, tfTexto}, [](const TParamList& p) {
        if (p.size() == 1)
            return Variant(DateToStr(dataDe(p.at(0))));
        return Variant(FormatDateTime(p.at(1).asString(), dataDe(p.at(0))));
    });
    addFunction("textoParaData", tfData, 1, {tfTexto},
                [](const TParamList& p) { return Variant(StrToDate(p.at(0).asString())); });
    addFunction("textoParaHora", tfData, 1, {tfTexto},
                [](const TParamList& p) { return Variant(StrToTime(p.at(0).asString())); });
    addFunction("retiraSimbolos", tfTexto, 1, {tfTexto},
                [](const TParamList& p) { return Variant(RetiraSimbolos(p.at(0).asString(), "")); });
    addFunction("numeroParaTexto", tfTexto, 1, {tfReal},
                [](const TParamList& p) { return Variant(FloatToStr(p.at(0).asDouble())); });
    addFunction("textoParanumero", tfReal, 1, {tfTexto}, [](const TParamList& p) {
        double valor = 0;
        // Text that isn't a number gives 0 instead of an error, so a formula can't tell it from a
        // real zero.
        if (!TryStrToFloat(p.at(0).asString(), valor))
            valor = 0;
        return Variant(valor);
    });
    addFunction("nomeMes", tfTexto, 1, {tfReal}, [](const TParamList& p) {
        int64_t mes = inteiroDe(p.at(0));
        // A month outside 1 to 12 gives empty text, not an error; the test also guards the array
        // index.
        return Variant(std::string(mes >= 1 && mes <= 12 ? NOMES_MESES[mes - 1] : ""));
    });
    addFunction("subTexto", tfTexto, qualquer, {tfTexto, tfInteiro, tfInteiro}, [](const TParamList& p) {
        if (p.size() != 2 && p.size() != 3)
            throw ESemanticError("Número de parâmetros inválido passado para função \"subString\"");
        const std::string texto = p.at(0).asString();
        const int inicio = paraInt(inteiroDe(p.at(1)));
        // Without a third argument the length of the whole text is requested, enough to reach the
        // end from any starting point.
        const int quantos = p.size() == 3 ? paraInt(inteiroDe(p.at(2))) : Length(texto);
        return Variant(Copy(texto, inicio, quantos));
    });
    addFunction("tamanho", tfInteiro, 1, {tfTexto},
                [](const TParamList& p) { return Variant(int64_t{Length(p.at(0).asString())}); });
    // Tests whether the first argument occurs inside the second, so "an" with "banana" is true and
    // the reverse is false.
    addFunction("contido", tfLogico, 2, {tfTexto, tfTexto},
                [](const TParamList& p) { return Variant(Pos(p.at(0).asString(), p.at(1).asString()) > 0); });
    addFunction("diasEntre", tfInteiro, 2, {tfData, tfData}, [](const TParamList& p) {
        // Integer division counts complete 24-hour periods, not changes of calendar day: 36 hours
        // gives 1.
        return Variant(milissegundosEntre(dataDe(p.at(0)), dataDe(p.at(1))) / 86'400'000);
    });
    addFunction("mesesEntre", tfInteiro, 2, {tfData, tfData}, [](const TParamList& p) {
        double ms = static_cast<double>(milissegundosEntre(dataDe(p.at(0)), dataDe(p.at(1))));
        // Counts average months of 30.4375 days (365.25 / 12), not calendar months: 1 to 28
        // February plus one day, 28 days in all, gives 0, while 31 days gives 1.
        return Variant(static_cast<int64_t>(ms / (30.4375 * 86'400'000)));
    });
    addFunction("caractere", tfTexto, qualquer, {tfInteiro}, [](const TParamList& p) {
        std::string texto;
        for (const auto& v : p)
        {
            int64_t codigo = -1;
            try
            {
                codigo = inteiroDe(v);
            }
            catch (const std::exception&)
            {
                // A value that can't be converted becomes -1, so it meets the same refusal as a
                // code outside Unicode or in the surrogate range, which UTF-8 can't encode. One
                // bad code fails the whole call.
                codigo = -1;
            }
            if (codigo < 0 || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF))
                throw ESemanticError("Parâmetros errados passado para a função \"caractere\"");
            texto += CharParaUtf8(static_cast<char32_t>(codigo));
        }
        return Variant(texto);
    });
    // Joins its arguments into a single alert, each ended by a carriage return, and returns empty
    // text so the call adds nothing to a text expression. Capturing this ties the function to this
    // evaluator object, which must still exist when the formula runs.
    addFunction("alerta", tfTexto, qualquer, {tfTexto}, [this](const TParamList& p) {
        std::string texto;
        for (const auto& v : p)
            texto += v.asString() + "\r";
        fAlertas.push_back(texto);
        return Variant(std::string());
    });
    addFunction("semEspaco", tfTexto, 1, {tfTexto}, [](const TParamList& p) { return Variant(Trim(p.at(0).asString())); });
    addFunction("substituir", tfTexto, 3, {tfTexto, tfTexto, tfTexto}, [](const TParamList& p) {
        return Variant(StringReplace(p.at(0).asString(), p.at(1).asString(), p.at(2).asString(), rfReplaceAll));
    });
}
