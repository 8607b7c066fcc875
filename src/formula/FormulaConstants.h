#pragma once
#include <array>
#include <string_view>

// The scanner's state machine: 34 states over character codes 0 to 255.
constexpr int SCANNER_STATES = 34;
using TScannerTable = std::array<std::array<signed char, 256>, SCANNER_STATES>;
extern const TScannerTable SCANNER_TABLE;
// Token id that each state accepts; -1 for none, 0 for blanks and comments.
extern const std::array<int, SCANNER_STATES> TOKEN_STATE;
extern const std::array<std::string_view, SCANNER_STATES> SCANNER_ERROR;

// Keywords are identifiers looked up in a sorted table; the entries of token id t are
// SPECIAL_CASES_INDEXES[t] up to SPECIAL_CASES_INDEXES[t + 1].
extern const std::array<int, 24> SPECIAL_CASES_INDEXES;
extern const std::array<std::string_view, 9> SPECIAL_CASES_KEYS;
extern const std::array<int, 9> SPECIAL_CASES_VALUES;
