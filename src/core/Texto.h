#pragma once
// Text primitives over UTF-8 std::string with the meaning the system's code gives them: positions and lengths count
// characters (not bytes) and are 1-based, case folding knows the accented Latin letters of Portuguese.
//
// Bytes that are not valid UTF-8 never make these functions fail: each such byte counts as one character, read as
// the Latin-1 character of the same code, and the byte-preserving functions (Trim, case folding, StringReplace) copy
// it unchanged.
#include <string>
#include <string_view>

// Characters: decoding and encoding.
std::u32string Utf8ParaU32(std::string_view s);
std::string U32ParaUtf8(std::u32string_view s);
std::string CharParaUtf8(char32_t c);
// The character that starts at byte `i` (i < s.size()) and its length in bytes. A byte that does not start a
// well-formed sequence is a character of length 1 with its own (Latin-1) code, which tells it from a real character:
// a length of 1 with a code of 0x80 or more.
std::size_t LerCaractereUtf8(std::string_view s, std::size_t i, char32_t& c);

// The Windows ANSI code page (1252) that the suite uses for its 8-bit texts; a character it lacks becomes "?".
std::string Utf8ParaAnsi(std::string_view s);
std::string AnsiParaUtf8(std::string_view s);

// Counting and cutting by character.
int Length(std::string_view s);
// Up to `count` characters from the `index`-th (1-based; an index below 1 counts as 1).
std::string Copy(std::string_view s, int index, int count);
// 1-based character position of the first `sub` at or after character `offset`; 0 when there is none or `sub` is
// empty.
int Pos(std::string_view sub, std::string_view s, int offset = 1);

// Removes leading and/or trailing blanks and control characters (codes up to 32).
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Case folding: UpperCase/LowerCase touch "a".."z"/"A".."Z" only; the Ansi forms fold the accented Latin letters too
// ("ção" <-> "ÇÃO"). Both keep the byte length of the text.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
char32_t AnsiUpperChar(char32_t c);
char32_t AnsiLowerChar(char32_t c);

// Comparisons. SameText/CompareText ignore the case of "a".."z" only; the Ansi forms ignore accented case too.
bool SameText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
// Dictionary order as a person expects it: the letters decide first, regardless of accent and case ("a" < "B" < "c",
// "ação" < "acordo"); between otherwise equal words the unaccented one comes first, then lower case before upper
// case. Only equal texts compare equal. Negative, zero or positive.
int AnsiCompareStr(std::string_view a, std::string_view b);
// The same order, ignoring case entirely.
int AnsiCompareText(std::string_view a, std::string_view b);

enum TReplaceFlag : unsigned
{
    rfReplaceAll = 1,
    rfIgnoreCase = 2,
};
using TReplaceFlags = unsigned;
// Replaces the first (or, with rfReplaceAll, every) occurrence of `oldPattern`; rfIgnoreCase matches accented
// letters of either case. An empty pattern replaces nothing.
std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags = 0);

// The text between apostrophes, inner apostrophes doubled: O'Neil -> 'O''Neil'.
std::string QuotedStr(std::string_view s);
