#pragma once
// The tables that keep one copy of their rows per competence and payroll process in a hist_ twin: the source table
// (as declared, mixed case possible), its module and its twin. The order is fixed; readers that need one
// representative history table take the first entry.
#include <array>
#include <string>

struct TTabelaHistorica
{
    std::string tabelaOriginal;
    std::string modulo;
    std::string tabelaHistorica;
};

extern const std::array<TTabelaHistorica, 40> TABELAS_HISTORICAS;
