/*
 * Values cross here in both directions between PostgreSQL's text format and Variant, and no state
 * is kept between calls. For results, TipoDoCampo picks a field type from the column's oid, and
 * LerValorPg parses the text according to that type with the small readers above it. For
 * parameters, EscreverValorPg produces the text and OidDoParametro the type sent with it, both
 * choosing by the Variant's own type. Text the number and date readers cannot take ends in
 * valorInvalido, which raises EConvertError.
 */
#include "PgValores.h"

#include "DataIso.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace
{

// The text is read up to its terminating zero, not by a length, so the readers below need
// zero-terminated input even though they also take n.
[[noreturn]] void valorInvalido(const char* texto, const char* tipo)
{
    throw EConvertError(std::string("Valor \"") + texto + "\" inválido para o tipo " + tipo);
}

// The whole text must be a number: "12a" stops the parse at the third character, so p differs from
// t + n and it is refused. Empty text and values beyond 64 bits fail through ec.
int64_t lerInteiro(const char* t, int n)
{
    int64_t v = 0;
    const auto [p, ec] = std::from_chars(t, t + n, v);
    if (ec != std::errc() || p != t + n)
        valorInvalido(t, "inteiro");
    return v;
}

double lerDouble(const char* t, int n)
{
    double v = 0;
    const auto [p, ec] = std::from_chars(t, t + n, v);
    if (ec != std::errc() || p != t + n)
    {
        if (std::string_view(t, static_cast<size_t>(n)) == "Infinity")
            return HUGE_VAL;
        if (std::string_view(t, static_cast<size_t>(n)) == "-Infinity")
            return -HUGE_VAL;
        valorInvalido(t, "double");
    }
    return v;
}

TDateTime lerTimestamp(const char* t, int n, bool soHora)
{
    const std::string_view texto(t, static_cast<size_t>(n));
    if (soHora)
    {
        size_t pos = 0;
        double hora = 0;
        if (!LerHoraIso(texto, pos, hora))
            valorInvalido(t, "hora");
        return TDateTime(hora);
    }
    const TDataIsoLida lida = LerDataIso(texto);
    if (lida.lidos == 0)
        valorInvalido(t, "data");
    // A blank right after the part read announces a time. If no time was read, the text is refused
    // instead of passing as a bare date.
    if (!lida.comHora && lida.lidos < texto.size() && texto[lida.lidos] == ' ')
        valorInvalido(t, "hora");
    return lida.valor;
}

// Decodes the hex form of bytea; text without its two-character prefix is returned as it came. For
// \x4142, n is 6, so (6 - 2) / 2 gives 2 bytes, the first being 4 * 16 + 1 = 65, "A".
std::string lerBytea(const char* t, int n)
{
    if (n < 2 || t[0] != '\\' || t[1] != 'x')
        return std::string(t, static_cast<size_t>(n));
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return 0;
    };
    std::string r;
    r.resize(static_cast<size_t>(n - 2) / 2);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<char>(nibble(t[2 + 2 * i]) * 16 + nibble(t[3 + 2 * i]));
    return r;
}

} // namespace

// The flag bcd matters for Numeric alone. A type not listed is read as a string, so its text
// reaches the caller unchanged.
TFieldType TipoDoCampo(TPgOid oid, bool bcd)
{
    switch (oid)
    {
    case PgOid::Int2:
    case PgOid::Int4:
    case PgOid::Oid:
        return TFieldType::ftInteger;
    case PgOid::Int8:
        return TFieldType::ftLargeint;
    case PgOid::Bool:
        return TFieldType::ftBoolean;
    case PgOid::Float4:
    case PgOid::Float8:
        return TFieldType::ftFloat;
    case PgOid::Numeric:
        return bcd ? TFieldType::ftBCD : TFieldType::ftFloat;
    case PgOid::Date:
        return TFieldType::ftDate;
    case PgOid::Time:
    case PgOid::TimeTz:
        return TFieldType::ftTime;
    case PgOid::Timestamp:
    case PgOid::TimestampTz:
        return TFieldType::ftDateTime;
    case PgOid::Bytea:
        return TFieldType::ftBlob;
    case PgOid::Text:
        return TFieldType::ftMemo;
    default:
        return TFieldType::ftString;
    }
}

int TamanhoDoCampo(TPgOid oid, int typmod)
{
    // For these two types PostgreSQL stores the limit plus 4 in typmod: varchar(10) arrives as 14
    // and answers 10. A column with no limit carries -1 and falls through to 0.
    if ((oid == PgOid::Varchar || oid == PgOid::Bpchar) && typmod >= 4)
        return typmod - 4;
    return 0;
}

// The field type decides how the text is parsed; the oid only settles how money and blob fields
// read it. NULL has no text form and is not recognised here.
Variant LerValorPg(const char* t, int n, TPgOid oid, TFieldType tipo)
{
    switch (tipo)
    {
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftAutoInc:
        return Variant(lerInteiro(t, n));
    case TFieldType::ftBoolean:
        // The server writes "t" or "f". Anything that starts with neither "t" nor "1", empty text
        // included, reads as false without an error.
        return Variant(n > 0 && (t[0] == 't' || t[0] == '1'));
    case TFieldType::ftFloat:
        return Variant(lerDouble(t, n));
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        // Numeric text goes to Currency digit by digit, without passing through a double, which
        // cannot hold a value such as 0.1 exactly.
        if (oid == PgOid::Numeric)
            return Variant(Currency::fromDecimalText(std::string(t, static_cast<size_t>(n))));
        return Variant(Currency::fromDouble(lerDouble(t, n)));
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
        return Variant(lerTimestamp(t, n, false));
    case TFieldType::ftTime:
        return Variant(lerTimestamp(t, n, true));
    case TFieldType::ftBlob:
        return Variant(oid == PgOid::Bytea ? lerBytea(t, n) : std::string(t, size_t(n)));
    default:
        return Variant(std::string(t, static_cast<size_t>(n)));
    }
}

std::string TimestampPg(TDateTime dt)
{
    int a, m, d, h, mi, s, ms;
    DecodeDate(dt, a, m, d);
    DecodeTime(dt, h, mi, s, ms);
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", a, m, d, h, mi, s);
    return b;
}

// When the answer is false, saida keeps what it held before, so the caller must test the answer
// before using the text.
bool EscreverValorPg(const Variant& v, std::string& saida, bool bytea)
{
    switch (v.tipo())
    {
    case TVarType::varEmpty:
    case TVarType::varNull:
        return false;
    case TVarType::varBoolean:
        saida = v.asBool() ? "1" : "0";
        return true;
    case TVarType::varInt64:
        saida = std::to_string(v.asInteger());
        return true;
    case TVarType::varDouble: {
        char b[32];
        // to_chars gives the shortest text that reads back as the same double, whatever the
        // locale. It writes no terminating zero, hence the length taken from r.ptr.
        const auto r = std::to_chars(b, b + sizeof b, v.asDouble());
        saida.assign(b, r.ptr);
        return true;
    }
    case TVarType::varCurrency:
        saida = v.asCurrency().toDecimalText();
        return true;
    case TVarType::varDate:
        saida = TimestampPg(v.asDateTime());
        return true;
    case TVarType::varString: {
        std::string s = v.asString();
        if (s.empty())
            return false;
        if (bytea)
        {
            static const char* hex = "0123456789abcdef";
            saida = "\\x";
            saida.reserve(2 + 2 * s.size());
            for (unsigned char c : s)
            {
                // High half first, as lerBytea reads it: byte 65 becomes "4" then "1".
                saida += hex[c >> 4];
                saida += hex[c & 15];
            }
        }
        else
            saida = std::move(s);
        return true;
    }
    }
    return false;
}

TPgOid OidDoParametro(const Variant& v)
{
    switch (v.tipo())
    {
    case TVarType::varInt64: {
        const int64_t i = v.asInteger();
        // 2147483647 still goes as Int4, 2147483648 as Int8.
        return i >= INT32_MIN && i <= INT32_MAX ? PgOid::Int4 : PgOid::Int8;
    }
    case TVarType::varDate:
        return PgOid::Timestamp;
    default:
        // Zero is how libpq is told to let the server infer the type.
        return 0;
    }
}
