#pragma once
// What each document hands its template (pipelines with their fields, links, typed parameters), so a template can be
// checked before it is stored. Each document registers its own at start-up.
#include "ModeloRelatorio.h"

#include <string>
#include <vector>

// How the portal finds a document's template: the portal_configuracao columns that hold the template's id, and
// whether the document tells its layouts apart by the template's nomeArquivo (the layouts of one setting then read
// different data, so a copy must carry the name of the layout it follows).
struct TModeloConfigurado
{
    std::vector<std::string> colunas;
    bool porNomeArquivo = false;
};

void registrarVinculoRelatorio(const std::string& documento, TDescricaoVinculo vinculo,
                               TModeloConfigurado configuracao = {});
const TDescricaoVinculo* vinculoRelatorio(const std::string& documento);
// The settings that choose the document's template; null for a document that registered no binding.
const TModeloConfigurado* configuracaoModeloRelatorio(const std::string& documento);
// The documents that registered their binding, by name.
std::vector<std::string> documentosVinculados();
// The document's name with the settings that choose its template, as the administrator picks it
// ("RptContraCheque — idModeloReciboPag"); the name alone when it registered none.
std::string descricaoDocumentoRelatorio(const std::string& documento);
// The nomeArquivo a template of the document is stored with: the document's name as it registered it, when its
// layouts are told apart by it; empty otherwise.
std::string nomeArquivoModeloRelatorio(const std::string& documento);

// The template's faults against the document's binding, one Portuguese message each (a template that does not load
// gives its loading error alone); empty when it fits.
std::vector<std::string> verificarModeloRelatorio(const std::string& texto, const std::string& documento);
