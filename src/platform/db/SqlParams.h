#pragma once
// Statements are written with ":name" markers, as the system's SQL always was; libpq wants "$1".."$n". The markers are
// found by one pass that knows where a colon is not a marker: inside quoted text or identifiers, comments,
// dollar-quoted bodies, "::" casts and ":=" assignments.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TSqlComParametros
{
    // The statement with every marker replaced by "$k".
    std::string sql;
    // The marker names in order of appearance, one entry per occurrence.
    std::vector<std::string> nomes;
    // For each occurrence, the 0-based number k-1 of the "$k" it became. A name written twice becomes the same "$k",
    // so the server infers one type for both (": x is null or col = :x" needs that).
    std::vector<int> posicoes;
    // How many distinct "$k" the statement holds.
    int quantidade = 0;
};

TSqlComParametros ParseSQLParams(std::string_view sql);

// The same parse, shared: the program writes its statements once and runs them many times, so the parse of a text
// seen lately is kept, keyed by the whole text, and answered again instead of parsing the text anew. The kept parses
// are bounded in bytes; one kept is never changed.
std::shared_ptr<const TSqlComParametros> ParseSQLParamsGuardado(const std::string& sql);
