#include "uCamposObrigatorios.h"

#include "ADOQuery.h"
#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "StringTokenizer.h"
#include "TStrings.h"
#include "Tabela.h"
#include "Texto.h"
#include "uEstruturaAbstract.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
bool faltando(const TField& campo)
{
    if (campo.IsNull())
        return true;
    const bool texto = campo.DataType() == TFieldType::ftString || campo.DataType() == TFieldType::ftMemo;
    return texto && Trim(campo.AsString()).empty();
}

// What the message calls the field: the catalogue's description of the column, else the field's own name.
std::string descricaoCampo(const std::string& tabela, const std::string& campo)
{
    if (dbStruct && dbStruct->fEstrutura)
        if (const TTabela* t = dbStruct->fEstrutura->getTabela(tabela))
            if (const TCampo* c = t->getCampo(campo))
                return c->getDescricao();
    return campo;
}
} // namespace

void putValidarCamposObrigatorios(TStrings& erros, const std::string& rotina, TDataSet& ds, std::string tabela,
                                  const std::string& campoAValidar, const std::string& campos_ignorados)
{
    TQueryBuilder builder("camposobrigatorios", "", true);
    builder.addWhere("rotina = :rotina");
    builder.setParameter(0, Variant(rotina), TFieldType::ftString);
    if (!campoAValidar.empty())
    {
        builder.addWhere("and campo = :campo");
        builder.setParameter(1, Variant(campoAValidar), TFieldType::ftString);
    }
    const std::unique_ptr<TExADOQuery> obrigatorios = builder.CreateQuery(true);

    if (tabela.empty())
        if (const auto* query = dynamic_cast<const TADOQuery*>(&ds); query && query->tabelaAtualizacao())
            tabela = query->tabelaAtualizacao()->tabela;

    const std::vector<std::string> ignorados = TStringTokenizer(campos_ignorados, ";").getTokens();
    for (obrigatorios->First(); !obrigatorios->Eof(); obrigatorios->Next())
    {
        const std::string campo = obrigatorios->FieldByName("campo").AsString();
        if (!faltando(ds.FieldByName(campo)))
            continue;
        const bool ignorado = std::any_of(ignorados.begin(), ignorados.end(),
                                          [&](const std::string& nome) { return SameText(nome, campo); });
        if (!ignorado)
            erros.Add(descricaoCampo(tabela, campo) + " não informado");
    }
}
