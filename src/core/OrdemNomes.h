#pragma once
// How names are put in order for a reader of Brazilian Portuguese: letters first, accents and case only between names
// that are otherwise equal, so "Fábio" comes before "Felipe" and "Álvaro" before "Alves". The rule is ICU's collation
// for pt-BR, which the database applies through the collation ordemNome names: a list sorted here and one sorted by a
// statement agree.
#include <string>
#include <string_view>

// A column or expression as an ORDER BY term under that collation: `p.nome collate "pt-BR-x-icu"`.
std::string ordemNome(std::string_view expressao);

// Below, at or above zero as a comes before, with or after b.
int CompararNomes(std::string_view a, std::string_view b);
