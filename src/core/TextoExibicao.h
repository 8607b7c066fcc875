#pragma once
// Text as it is shown to a person, over UTF-8 std::string: changes of case work on whole characters, never on bytes.
#include <string>
#include <string_view>

// Upper case of a text shown to a person: every letter by character, whatever its accent or alphabet ("próximo" ->
// "PRÓXIMO", "ação" -> "AÇÃO"); other characters, and bytes that are not UTF-8, stay as they are. UpperCase is for
// names and codes, which are plain ASCII.
std::string Maiusculas(std::string_view s);
