#pragma once
// Fills the tags of an e-mail template text with values of the current record of a data set and a few system values.
// A tag is the text between a "<" and the next ">": "<tabela.coluna>" names a column of the record (the data set names
// it with the table's alias in front, cut to 30 characters), "<nome>" a system value (dataAtual, horaAtual,
// anoCompetencia, mesCompetenciaNumero, mesCompetenciaExtenso). Anything else between angle brackets (markup, say)
// stays as it is.
#include "DataSet.h"
#include "DateTime.h"
#include "TStrings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A value map for one tag: `tag` is the data-set field name, `valores` maps a stored code to the text shown.
struct TTagsValores
{
    std::string tag;
    const TStrings* valores = nullptr;
};

class TTagsModeloEmail
{
public:
    // `relogio` gives the moment of dataAtual and horaAtual: the database server's clock (the local clock when none
    // is given).
    explicit TTagsModeloEmail(std::function<TDateTime()> relogio = {});

    // The lists stay the caller's; the resolver only reads them. Codes are table names in lower case; descriptions
    // the alias (listaAlias) or the text that replaces blank values of that table's tags (listaTratarNull).
    void setListaAlias(const TStrings* lista) { listaAlias = lista; }
    void setListaTratarNull(const TStrings* lista) { listaTratarNull = lista; }
    void setTagsValores(const std::vector<TTagsValores>& valores) { tagsValores = valores; }

    // The text with its tags resolved against the current record, twice, so that tags inside substituted values are
    // replaced too.
    std::string getTexto(const std::string& textoTag, TDataSet& dataset);

    // The tags of a text in order of first appearance, each once.
    static std::vector<std::string> putTags(const std::string& texto);

private:
    std::string resolver(const std::string& texto, TDataSet& dataset);
    bool getValorCampo(TDataSet& dataset, const std::string& alias, const std::string& nullDefault, std::string& Valor,
                       const std::string& campo);
    std::optional<std::string> valorSistema(const std::string& nome);

    const TStrings* listaAlias = nullptr;
    const TStrings* listaTratarNull = nullptr;
    std::vector<TTagsValores> tagsValores;
    std::function<TDateTime()> fRelogio;
};
