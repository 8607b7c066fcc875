#pragma once
// Splits a text at every occurrence of a delimiter (department masks, URLs, lists of e-mail addresses, qualified
// field names).
#include <string>
#include <string_view>
#include <vector>

enum TStringToken
{
    stCaseSensitive,
    stCaseInsensitive,
};

class TStringTokenizer
{
public:
    // With stCaseInsensitive the delimiter matches in either case (accented letters too); tokens keep the case of
    // `str`. An empty delimiter gives the whole text as one token. `includeDelimiter` adds the delimiter's own text
    // between the tokens; `includeEmptyStr` keeps the empty tokens between adjacent delimiters and at the ends.
    TStringTokenizer(std::string_view str, std::string_view delimiter, TStringToken stCase = stCaseSensitive,
                     bool includeDelimiter = false, bool includeEmptyStr = false);

    const std::vector<std::string>& getTokens() const { return fTokens; }

private:
    std::vector<std::string> fTokens;
};
