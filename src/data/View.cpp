#include "View.h"

#include "QueryBuilder.h"
#include "Texto.h"
#include "uExceptions.h"

std::string TView::mensagem(const std::string& modelo) const
{
    return StringReplace(modelo, "%s", name);
}

TView::TView(std::string name, std::string description, TTabela* tableFrom, std::string alias)
    : name(std::move(name)), description(std::move(description))
{
    if (!tableFrom)
        throw EDBStructureException(mensagem("A tabela base da view (%s) não foi informada."));
    this->tableFrom = {tableFrom, std::move(alias)};
}

TView::TView(std::string name, std::string description, TAbstractQueryBuilder* builder, std::string alias)
    : name(std::move(name)), description(std::move(description))
{
    if (!builder)
        throw EDBStructureException(mensagem("O builder da view (%s) não foi informado."));
    builder->setRestricao(false);
    this->builder = builder;
    aliasBuilder = std::move(alias);
}

void TView::addLeftJoin(TAbstractTable* table, const std::string& alias, const std::string& condition)
{
    if (!table)
        throw EDBStructureException(mensagem("A tabela para junção da view (%s) deve ser informada."));
    joins.push_back({{table, alias}, condition, ""});
}

void TView::addLeftJoin(TAbstractQueryBuilder* joinBuilder, const std::string& alias, const std::string& condition)
{
    if (!joinBuilder)
        throw EDBStructureException(mensagem("O builder para junção da view (%s) deve ser informado."));
    joinBuilder->setRestricao(false);
    joins.push_back({{nullptr, alias}, condition, joinBuilder->getInstruction()});
}

void TView::addUnion(TAbstractTable* table, const std::string& alias)
{
    if (!table)
        throw EDBStructureException(mensagem("A tabela para união da view (%s) deve ser informada."));
    unions.push_back({{table, alias}});
}

void TView::addFields(TTabela* table, const std::vector<std::string>& lista)
{
    if (!table)
        throw EDBStructureException(mensagem("A tabela dos campos da view (%s) deve ser informada."));

    TFieldExp grupo;
    const bool daBase = tableFrom.table && tableFrom.table->getNome() == table->getNome();
    if (daBase)
        grupo.table = tableFrom;
    else
    {
        bool achou = false;
        for (const auto& j : joins)
            if (j.join.table && j.join.table->getNome() == table->getNome())
            {
                grupo.table = j.join;
                achou = true;
                break;
            }
        // A view on a query builder has its joins inside the builder, so any table may give it columns.
        if (!achou && tableFrom.table)
            throw EDBStructureException(mensagem("A tabela dos campos da view (%s) deve constar nas junções."));
        if (!achou)
            grupo.table = {table, ""};
    }

    bool temAuto = false;
    if (lista.empty())
        grupo.fields.assign(table->getCampos().begin(), table->getCampos().end());
    else
        for (const auto& nomeCampo : lista)
        {
            TCampo* campo = table->getCampo(nomeCampo);
            if (!campo)
                throw EDBStructureException("Campo \"" + nomeCampo + "\" inexistente na tabela \"" + table->getNome() +
                                            "\". Definição da view \"" + name + "\".");
            temAuto = temAuto || campo->isAutoIncremento();
            grupo.fields.push_back(campo);
        }
    fields.push_back(std::move(grupo));

    if (daBase && (lista.empty() || temAuto))
        incrementalField = getTable()->getIncrementalField();
}

void TView::addFields(std::unique_ptr<TFieldExpression> field)
{
    if (!field)
        throw EDBStructureException(mensagem("A expressão de campo deve ser informada para a view (%s)."));
    fields.push_back({{nullptr, ""}, {field.get()}});
    fExpressoes.push_back(std::move(field));
}

IField* TView::getField(const std::string& fieldName) const
{
    const std::string procurado = LowerCase(fieldName);
    IField* achado = nullptr;
    for (const auto& grupo : fields)
        for (IField* campo : grupo.fields)
            if (campo->getNome(true) == procurado)
            {
                achado = campo;
                break;
            }
    return achado;
}
