/*
 * Builds the tables that drive the formula scanner. From state 0, each character code picks the
 * next state in SCANNER_TABLE, and -1 means there is none. TOKEN_STATE then gives the token id of
 * the state reached, or SCANNER_ERROR its message. State numbers index all three arrays, so they
 * must change together.
 */
#include "FormulaConstants.h"

namespace
{
struct Transicoes
{
    TScannerTable t{};
    constexpr Transicoes()
    {
        // The zeros left by t{} would send every unlisted character back to state 0.
        for (auto& linha : t)
            linha.fill(-1);
    }
    constexpr void faixa(int de, int ate, int origem, int destino)
    {
        // An int counter can pass 255, so the loop ends where an 8-bit one would wrap.
        for (int c = de; c <= ate; ++c)
            t[origem][c] = static_cast<signed char>(destino);
    }
    constexpr void letra(char c, int origem, int destino) { faixa(c, c, origem, destino); }
    constexpr void digitos(int origem, int destino) { faixa('0', '9', origem, destino); }
    constexpr void letras(int origem, int destino)
    {
        faixa('A', 'Z', origem, destino);
        faixa('a', 'z', origem, destino);
    }
};

constexpr TScannerTable montarTabela()
{
    Transicoes m;
    m.letra('\t', 0, 1);
    m.letra(' ', 0, 1);
    m.letra('\n', 0, 2);
    m.letra('\r', 0, 2);
    m.letra('"', 0, 3);
    m.letra('\'', 0, 4);
    m.letra('(', 0, 5);
    m.letra(')', 0, 6);
    for (char c : {'*', '+', '-', '^'})
        m.letra(c, 0, 7);
    m.letra(',', 0, 8);
    m.letra('.', 0, 9);
    m.letra('/', 0, 10);
    m.digitos(0, 11);
    m.letra(':', 0, 12);
    m.letra('<', 0, 13);
    m.letra('=', 0, 14);
    m.letra('>', 0, 15);
    m.letras(0, 16);
    m.letra('{', 0, 17);

    m.letra('\t', 1, 1);
    m.letra(' ', 1, 1);
    m.letra('\n', 2, 2);
    m.letra('\r', 2, 2);

    // Text literals: printable codes of both halves of the 8-bit range, never their own quote or a line end.
    m.letra('\t', 3, 3);
    m.faixa(32, 33, 3, 3);
    m.faixa(35, 126, 3, 3);
    m.faixa(161, 255, 3, 3);
    m.letra('"', 3, 18);
    m.letra('\t', 4, 4);
    m.faixa(32, 38, 4, 4);
    m.faixa(40, 126, 4, 4);
    m.faixa(161, 255, 4, 4);
    m.letra('\'', 4, 18);

    // One '/' is an operator and a second starts a comment. State 19 has no exit on a line end, so
    // the break still yields its own token.
    m.letra('/', 10, 19);
    m.digitos(11, 11);
    m.letra('.', 11, 20);
    m.letra('=', 12, 21);
    m.letra('=', 13, 14);
    m.letra('>', 13, 14);
    m.letra('=', 15, 14);
    m.letras(16, 16);
    m.digitos(16, 16);
    m.letra('_', 16, 16);
    // {5/12/2024} passes 17, 22, 24, 26, 28, 27, 29, 30, 31, 32 and 33. Day and month take one or
    // two digits, the year exactly four; their ranges are not checked here.
    m.digitos(17, 22);
    m.letra('\t', 19, 19);
    m.faixa(32, 126, 19, 19);
    m.faixa(161, 255, 19, 19);
    m.digitos(20, 23);
    m.letra('/', 22, 24);
    m.digitos(22, 25);
    m.digitos(23, 23);
    m.digitos(24, 26);
    m.letra('/', 25, 24);
    m.letra('/', 26, 27);
    m.digitos(26, 28);
    m.digitos(27, 29);
    m.letra('/', 28, 27);
    m.digitos(29, 30);
    m.digitos(30, 31);
    m.digitos(31, 32);
    m.letra('}', 32, 33);
    return m.t;
}

constexpr std::string_view ERRO_DATA = "Erro identificando date";
constexpr std::string_view ERRO_TEXTO = "Erro identificando string";
} // namespace

const TScannerTable SCANNER_TABLE = montarTabela();

const std::array<int, SCANNER_STATES> TOKEN_STATE = {-1, 0,  12, -1, -1, 2,  3,  9,  4,  6,  9,  8,  -1, 11, 11, 11, 7,
                                                     -1, 13, 0,  -1, 5,  -1, 8,  -1, -1, -1, -1, -1, -1, -1, -1, -1, 10};

// A message stands exactly where TOKEN_STATE holds -1.
const std::array<std::string_view, SCANNER_STATES> SCANNER_ERROR = {
    "Caractere não esperado",
    "",
    "",
    ERRO_TEXTO,
    ERRO_TEXTO,
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "Erro identificando \":=\"",
    "",
    "",
    "",
    "",
    ERRO_DATA,
    "",
    "",
    "Erro identificando num",
    "",
    ERRO_DATA,
    "",
    ERRO_DATA,
    ERRO_DATA,
    ERRO_DATA,
    ERRO_DATA,
    ERRO_DATA,
    ERRO_DATA,
    ERRO_DATA,
    ERRO_DATA,
    ERRO_DATA,
    "",
};

// Only token 7, the identifier, has entries, 0 up to 9; the other ids give an empty range.
const std::array<int, 24> SPECIAL_CASES_INDEXES = {0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9,
                                                   9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
const std::array<std::string_view, 9> SPECIAL_CASES_KEYS = {"E",  "FALSO",    "FIMPERCORRA", "FIMSE",     "OU",
                                                            "PERCORRA", "SE", "SENAO",       "VERDADEIRO"};
// Parallel to the keys: SE, at position 6, becomes token 16.
const std::array<int, 9> SPECIAL_CASES_VALUES = {14, 22, 20, 18, 15, 19, 16, 17, 21};
