#pragma once
// What each document hands its template (pipelines with their fields, links, typed parameters), so a template can be
// checked before it is stored. Each document registers its own at start-up.
#include "ModeloRelatorio.h"

#include <string>
#include <vector>

void registrarVinculoRelatorio(const std::string& documento, TDescricaoVinculo vinculo);
const TDescricaoVinculo* vinculoRelatorio(const std::string& documento);
// The documents that registered their binding, by name.
std::vector<std::string> documentosVinculados();

// The template's faults against the document's binding, one Portuguese message each (a template that does not load
// gives its loading error alone); empty when it fits.
std::vector<std::string> verificarModeloRelatorio(const std::string& texto, const std::string& documento);
