#pragma once
// What a data set that keeps its writes for later needs of a column's values: the value the column will answer for a
// value written to it, and the array literals in which kept values travel together in one statement.
#include "DataSet.h"

#include <optional>
#include <string>

// The value a column answers for a value written to it, when that can be told without asking the database: whole
// seconds for timestamps (what the parameter carries), fixed-width text padded with blanks, empty text as null.
// Nothing for what only the database can tell (numbers with a scale, binary data, text past its limit, text that is
// not plain ASCII, whose width in characters depends on the encoding).
std::optional<Variant> respostaDaColuna(const Variant& v, const TFieldDef& d);
// The array type a column's values travel in when kept values are written together; empty for a type that is not
// kept.
std::string tipoDoArray(TPgOid oid);
// Adds one element to an array literal being built ("{" first, "}" added by the caller).
void adicionarElemento(std::string& literal, const Variant& v);
