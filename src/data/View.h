#pragma once
// A view of the database held as data: where its rows come from (a base table or a query builder), its joins,
// unions, condition and grouping texts, and the columns it offers. The query builder writes a view's name into its
// statements and finds the view's columns through getField; nothing turns the definition itself into SQL.
#include <memory>
#include <string>
#include <vector>

#include "Tabela.h"

class TAbstractQueryBuilder;

struct TTableAlias
{
    TAbstractTable* table = nullptr;
    std::string alias;
};

struct TJoin
{
    TTableAlias join;
    std::string condition;
    // The select text of a join on a query builder, as it stood when the join was added.
    std::string builderInstruction;
};
using TJoins = std::vector<TJoin>;

struct TUnion
{
    TTableAlias union_;
};
using TUnions = std::vector<TUnion>;

using TFields = std::vector<IField*>;

struct TFieldExp
{
    TTableAlias table;
    TFields fields;
};
using TFieldsExp = std::vector<TFieldExp>;

class TView : public TAbstractTable
{
public:
    TView(std::string name, std::string description, TTabela* tableFrom, std::string alias);
    // The view reads the builder's rows; the builder belongs to the catalogue.
    TView(std::string name, std::string description, TAbstractQueryBuilder* builder, std::string alias);

    const std::string& getNome() const override { return name; }
    const std::string& getDescricao() const override { return description; }
    // The match of the last field group that has one; computed columns are found by their expression.
    IField* getField(const std::string& fieldName) const override;
    TTabela* getTable() const { return static_cast<TTabela*>(tableFrom.table); }

    void addLeftJoin(TAbstractTable* table, const std::string& alias, const std::string& condition);
    void addLeftJoin(TAbstractQueryBuilder* builder, const std::string& alias, const std::string& condition);
    void addUnion(TAbstractTable* table, const std::string& alias);
    void addWhere(const std::string& texto) { where += " " + texto; }
    void setGroupBy(const std::string& texto) { group = texto; }
    // An empty list takes every column of the table.
    void addFields(TTabela* table, const std::vector<std::string>& fields);
    void addFields(std::unique_ptr<TFieldExpression> field);

    const std::string& getWhere() const { return where; }
    const std::string& getGroupBy() const { return group; }
    const TJoins& getJoins() const { return joins; }
    const TUnions& getUnions() const { return unions; }
    const TFieldsExp& getFields() const { return fields; }
    TAbstractQueryBuilder* getBuilder() const { return builder; }
    const std::string& getAliasBuilder() const { return aliasBuilder; }

private:
    std::string mensagem(const std::string& modelo) const;

    std::string name;
    std::string description;
    std::string where;
    std::string group;
    TTableAlias tableFrom;
    TJoins joins;
    TUnions unions;
    TFieldsExp fields;
    TAbstractQueryBuilder* builder = nullptr;
    std::string aliasBuilder;
    std::vector<std::unique_ptr<TFieldExpression>> fExpressoes;
};
