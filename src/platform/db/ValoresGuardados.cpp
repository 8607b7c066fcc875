/*
 * Predicts what a column will answer by making the same trip the value would: EscreverValorPg
 * turns it into parameter text, the column's rules are applied to that text, and LerValorPg reads
 * it back. The other two functions supply the array type and the elements for sending many such
 * values at once.
 */
#include "ValoresGuardados.h"

#include "PgValores.h"

#include <cstdint>

// Null and nothing differ: a value written as NULL answers a null Variant for a column of any
// type, while nullopt means the answer cannot be told here.
std::optional<Variant> respostaDaColuna(const Variant& v, const TFieldDef& d)
{
    std::string texto;
    if (!EscreverValorPg(v, texto))
        return Variant::Null();
    switch (d.oid)
    {
    case PgOid::Int4:
    case PgOid::Int8:
        if (v.tipo() != TVarType::varInt64 ||
            (d.oid == PgOid::Int4 && (v.asInteger() < INT32_MIN || v.asInteger() > INT32_MAX)))
            return std::nullopt;
        break;
    case PgOid::Timestamp:
        if (v.tipo() != TVarType::varDate)
            return std::nullopt;
        break;
    case PgOid::Text:
    case PgOid::Varchar:
    case PgOid::Bpchar: {
        if (v.tipo() != TVarType::varString)
            return std::nullopt;
        // With ASCII alone, bytes and characters count the same, so size() can be compared with
        // the limit below.
        for (unsigned char c : texto)
            if (c >= 0x80)
                return std::nullopt;
        if (d.oid != PgOid::Text && d.typmod >= 4)
        {
            const auto limite = static_cast<size_t>(d.typmod - 4);
            if (texto.size() > limite)
                return std::nullopt;
            // For char(5), typmod is 9 and limite 5, so "abc" gains two blanks; varchar(5) keeps
            // "abc".
            if (d.oid == PgOid::Bpchar)
                texto.resize(limite, ' ');
        }
        break;
    }
    default:
        return std::nullopt;
    }
    return LerValorPg(texto.c_str(), static_cast<int>(texto.size()), d.oid, d.tipo);
}

std::string tipoDoArray(TPgOid oid)
{
    switch (oid)
    {
    case PgOid::Int4:
        return "integer[]";
    case PgOid::Int8:
        return "bigint[]";
    case PgOid::Timestamp:
        return "timestamp[]";
    case PgOid::Text:
    case PgOid::Varchar:
    case PgOid::Bpchar:
        return "text[]";
    default:
        return "";
    }
}

// A length over 1 means an element already follows the opening brace, so a comma is due. Values
// are quoted so that commas, braces and the word NULL inside a text stay text; only the unquoted
// NULL is a null.
void adicionarElemento(std::string& literal, const Variant& v)
{
    literal += literal.size() > 1 ? "," : "";
    std::string texto;
    if (!EscreverValorPg(v, texto))
    {
        literal += "NULL";
        return;
    }
    literal += '"';
    for (char c : texto)
    {
        if (c == '"' || c == '\\')
            literal += '\\';
        literal += c;
    }
    literal += '"';
}
