#pragma once
// Statements are written with ":name" markers, as the system's SQL always was; libpq wants "$1".."$n". The markers are
// found by one pass that knows where a colon is not a marker: inside quoted text or identifiers, comments,
// dollar-quoted bodies, "::" casts and ":=" assignments.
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
