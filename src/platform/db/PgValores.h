#pragma once
// Values between PostgreSQL's text format and the system's types. Dates, timestamps and time columns all read as
// TDateTime (time columns are stored as timestamps counted from 30/12/1899, so durations over 24 hours survive).
#include "DbTypes.h"

#include <string>

using TPgOid = unsigned int;

namespace PgOid
{
constexpr TPgOid Bool = 16, Bytea = 17, Char = 18, Name = 19, Int8 = 20, Int2 = 21, Int4 = 23, Text = 25, Oid = 26,
                 Float4 = 700, Float8 = 701, Unknown = 705, Bpchar = 1042, Varchar = 1043, Date = 1082, Time = 1083,
                 Timestamp = 1114, TimestampTz = 1184, TimeTz = 1266, Numeric = 1700;
}

// The field type of a result column. Numeric columns are fixed-point money values when BCD is on, else doubles.
TFieldType TipoDoCampo(TPgOid oid, bool bcd);
// The declared size of a text column (its character limit), 0 when it has none.
int TamanhoDoCampo(TPgOid oid, int typmod);

// Converts one value of a result into a Variant of the field's type; raises EConvertError on text the type does not
// accept.
Variant LerValorPg(const char* texto, int tamanho, TPgOid oid, TFieldType tipo);

// Writes a value as the text a parameter carries. Answers false for NULL: null, empty and empty text (an empty text is
// stored as NULL, as the suite's data expects). `bytea` writes text as a bytea literal.
bool EscreverValorPg(const Variant& v, std::string& saida, bool bytea = false);
// The parameter type a value is sent with: timestamps and integers are typed so that ": x is null" resolves; the rest
// is left to the server, which types it from the column it meets.
TPgOid OidDoParametro(const Variant& v);

// "2024-03-01 08:30:00": whole seconds, as the date columns keep them.
std::string TimestampPg(TDateTime dt);
