/*
 * Holds the schema container together with the query builders its views depend on, and lets a
 * table take over another's columns.
 */
#include "uEstruturaAbstract.h"

#include "QueryBuilder.h"
#include "uExceptions.h"

std::unique_ptr<TEstruturaAbstract> dbStruct;

TEstruturaAbstract::TEstruturaAbstract() : fEstrutura(std::make_unique<TDatabase>()) {}

// The views refer to the builders, so the container goes first.
TEstruturaAbstract::~TEstruturaAbstract()
{
    // Members are destroyed in reverse order of declaration, which would free the builders first.
    fEstrutura.reset();
    fBuilders.clear();
}

TQueryBuilder* TEstruturaAbstract::addBuilder(std::unique_ptr<TQueryBuilder> builder)
{
    fBuilders.push_back(std::move(builder));
    // Growing the vector moves the owning pointers, not the builders, so pointers returned earlier
    // stay valid.
    return fBuilders.back().get();
}

void TEstruturaAbstract::ClonarTabela(const std::string& tabNome, TTabela* tabela)
{
    const TTabela* origem = fEstrutura->getTabela(tabNome);
    if (!origem)
        throw EDBStructureException("Tabela \"" + tabNome + "\" inexistente para clonagem na tabela \"" +
                                    tabela->getNome() + "\".");
    tabela->addCampos(origem->getCampos());
}
