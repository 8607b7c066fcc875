/*
 * Sorts a payroll event into income-tax groups by comparing its `irrf` code with fixed lists; no
 * code stands in two lists, and `incideIRRF` joins the five tests.
 */
#include "uVerbaEvento.h"

#include <algorithm>
#include <initializer_list>

namespace
{
bool codigoEm(const std::string& codigo, std::initializer_list<const char*> lista)
{
    // The whole text must match, so an empty code or "011" belongs to no group.
    return std::any_of(lista.begin(), lista.end(), [&](const char* c) { return codigo == c; });
}
} // namespace

bool TEvento::incideIRMensal() const
{
    return codigoEm(irrf, {"11", "31", "41", "46", "51", "61", "63"});
}
bool TEvento::incideIRDecimo() const
{
    return codigoEm(irrf, {"12", "42", "47", "52", "62", "64"});
}
bool TEvento::incideIRFerias() const
{
    return codigoEm(irrf, {"13", "43", "53"});
}
bool TEvento::incideIRPLR() const
{
    return codigoEm(irrf, {"14", "34", "54"});
}
bool TEvento::incideIRRRA() const
{
    return codigoEm(irrf, {"15", "35", "44", "55"});
}

bool TEvento::incideIRRF() const
{
    return incideIRMensal() || incideIRDecimo() || incideIRFerias() || incideIRPLR() || incideIRRRA();
}
