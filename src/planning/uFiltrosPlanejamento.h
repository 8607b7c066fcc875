#pragma once
// The organisational filters the planning models share: filter texts as the pages give them turned into list
// conditions of the query builder, and the hierarchy code's display mask.
#include <string>
#include <vector>

class TQueryBuilder;

inline constexpr const char* MASCARA_HIERARQUIA = "00\\.999\\.999;0; ";

// A filter text as the callers give it ("01,02" or "'01','02'") as the values of a list condition.
std::vector<std::string> valoresLista(const std::string& texto);
// The ids of a filter text that are numbers, written back as decimals; anything else is dropped ("-1" for none).
std::string listaIds(const std::string& texto);
// "and campo in (...)" with the values quoted by the builder; nothing for an empty list.
void condicaoLista(TQueryBuilder& b, const std::string& campo, const std::vector<std::string>& valores);
