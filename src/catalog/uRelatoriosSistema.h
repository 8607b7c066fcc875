#pragma once
// The report templates that ship with the program (reports/*.json, compiled in), stored by `db init` and
// `db upgrade` in `relatorios` as system reports of module "FP" inside a system folder of `grupos_relatorios`.
#include <ostream>
#include <string>
#include <vector>

class TADOConnection;

struct TModeloEmbutido
{
    const char* arquivo; // relative to reports/, e.g. "RptContraCheque.json"
    const char* texto;
};

const std::vector<TModeloEmbutido>& modelosRelatorioEmbutidos();

// Inserts each shipped template missing from `relatorios` and refreshes a shipped row whose text changed; rows of
// the installation's own (not system rows, or system rows of another file) are never touched. A template shipped for
// the first time becomes the portal's template for its document where the settings name none. Runs on the caller's
// transaction, with the schema on the search path. Answers how many rows it wrote.
int instalarRelatoriosSistema(TADOConnection& conexao, const std::vector<TModeloEmbutido>& modelos,
                              std::ostream& saida);

// Points the portal settings that name no template for a document at the shipped template of these documents
// ("RptReciboFerias"; all the documents the program ships a template for when `documentos` is empty). A setting
// already chosen stays.
void preencherModelosPortal(TADOConnection& conexao, const std::vector<std::string>& documentos = {});
