#pragma once
// Assembles select statements from parts that the caller sets one at a time: a catalogue table or view (or a nested
// builder) with an alias, the field list, conditions, left joins, grouping, ordering, unions, a row limit and typed
// parameters. The builder checks only that tables and views are declared in the catalogue; every other part is the
// caller's text, placed as written. Values that the builder itself writes into the text are quoted literals.
#include <memory>
#include <string>
#include <vector>

#include "DbTypes.h"
#include "Tabela.h"
#include "Variant.h"
#include "uCompetenciaHistorico.h"

class TADOConnection;
class TExADOQuery;
class TDataSource;
class TQueryBuilder;

// How union members are joined: "union" drops repeated rows, "union all" keeps them.
enum TTipoUnion
{
    tuUnion,
    tuUnionAll,
};

enum TInClause
{
    icIn,
    icNotIn,
};

struct TExTable
{
    std::string alias;
    TAbstractTable* table = nullptr;
    TQueryBuilder* builder = nullptr;
};

struct TExJoin
{
    TExTable join;
    std::string condition;
};
using TExJoins = std::vector<TExJoin>;

struct TExParam
{
    TFieldType datatype = TFieldType::ftUnknown;
    Variant value;
};
using TExParameters = std::vector<TExParam>;

class TAbstractQueryBuilder
{
public:
    virtual ~TAbstractQueryBuilder() = default;
    virtual void setFields(const std::string& fields) = 0;
    virtual void clearExtras() = 0;
    virtual void addExtraWhere(const std::string& where) = 0;
    virtual const std::string& getExtraWhere() const = 0;
    virtual void addExtraOrderBy(const std::string& order) = 0;
    virtual void setParameter(int index, const Variant& value, TFieldType datatype) = 0;
    virtual int getParametersCount() const = 0;
    virtual void setRestricao(bool restricao) = 0;
    virtual void setLimit(int limit) = 0;
    virtual void setExtraLimit(int limit) = 0;
    virtual std::string getInstruction() = 0;
    virtual std::string getAlias(const std::string& tableName) const = 0;
};

class TQueryBuilder : public TAbstractQueryBuilder
{
public:
    // A builder on a catalogue table or view; a name the catalogue does not declare is refused.
    TQueryBuilder(const std::string& table, const std::string& alias = "", bool comRestricao = false);
    // A builder whose source is the nested builder's statement; the nested builder stays its creator's.
    TQueryBuilder(TQueryBuilder* builder, const std::string& alias = "", bool comRestricao = false);
    // A union builder.
    TQueryBuilder(bool comRestricao, TTipoUnion tipoUnion);
    ~TQueryBuilder() override;
    TQueryBuilder(const TQueryBuilder&) = delete;
    TQueryBuilder& operator=(const TQueryBuilder&) = delete;

    void setFields(const std::string& texto) override { fields = texto; }
    void addFields(const std::string& texto) { fields += "," + texto; }
    const std::string& GetFields() const { return fields; }

    // Callers write their own connectors ("and ...", "or ...") inside the texts.
    void addWhere(const std::string& texto) { where += " " + texto; }
    // Values are written as quoted literals, at most 999 to a list; none given is an invalid argument.
    void addWhere(const std::string& campo, TInClause inClause, const std::vector<std::string>* valores);
    bool hasWhere() const;
    void addExtraWhere(const std::string& texto) override { extraWhere += " " + texto; }
    const std::string& getExtraWhere() const override { return extraWhere; }
    void addRestrictWhere(const std::string& texto, bool concat);
    void addRestrictWhere(const std::string& campo, TInClause inClause, const std::vector<std::string>* valores);
    void setRestricao(bool restricao) override;
    bool getRestricao() const { return comRestricao; }
    void addHaving(const std::string& condicao) { havingCondition += " " + condicao; }
    void addHaving(const std::string& campo, TInClause inClause, const std::vector<std::string>* valores);
    void setGroupBy(const std::string& texto) { group = texto; }
    void setOrderBy(const std::string& texto) { order = texto; }
    void addExtraOrderBy(const std::string& texto) override;
    void clearExtras() override;
    void setLimit(int value) override { limit = value; }
    void setExtraLimit(int value) override { extraLimit = value; }

    void addLeftJoin(const std::string& table, const std::string& alias, const std::string& condition);
    // The nested builder is not owned; this builder becomes its owner for history mode.
    void addLeftJoin(TQueryBuilder* builder, const std::string& alias, const std::string& condition);

    // The union owns its members.
    void addUnion(std::unique_ptr<TQueryBuilder> builder);
    TQueryBuilder* GetUnion(int unionPos) const;
    void freeUnionBuilder() { fBuilders.clear(); }

    void setParameter(int index, const Variant& value, TFieldType datatype) override;
    const TExParameters& getParameters() const { return parameters; }
    int getParametersCount() const override { return static_cast<int>(parameters.size()); }

    void SetHabilitarBCD(bool habilitar) { fHabilitarBCD = habilitar; }
    bool getHabilitarBCD() const { return fHabilitarBCD; }
    bool isReadOnly() const { return fReadOnly; }
    void setReadOnly(bool value) { fReadOnly = value; }
    bool fildsToLower() const { return fFieldsToLower; }
    void setFildsToLower(bool value) { fFieldsToLower = value; }

    // A connection of the caller's, on which the queries are created; it stays the caller's.
    void setConexaoInterna(TADOConnection* conexao);
    TADOConnection* getConexaoInterna() const { return fConexaoInterna; }
    // The data layer hands over the pooled connection it took for this builder, with whatever keeps it reserved.
    void guardarConexao(TADOConnection* conexao, std::shared_ptr<void> reserva);

    void setModoHistorico(bool value) { modoHistorico = value; }
    bool getModoHistorico() const { return modoHistorico; }
    // The builder keeps a reference only.
    void setCompetencia(ICompetencia* competencia) { competenciaHistorica = competencia; }
    void setProcessoHistorico(const std::string& processo, bool paramIsField);
    // An empty list changes nothing.
    void setProcessosHistoricos(std::vector<std::string> processos);
    const std::vector<std::string>& getProcessosHistoricos() const { return ProcessosHistoricos; }

    const TExTable& getTable() const { return table; }
    const TExJoins& getJoins() const { return joins; }
    const std::string& getOrder() const { return order; }
    const std::string& getWhere() const { return where; }

    std::string getAlias(const std::string& tableName) const override;
    // "alias.column" picks the table by alias; a bare column is the source's.
    IField* getField(const std::string& fieldName) const;

    // Assembles the statement anew from the current parts, refreshing the history state.
    std::string getInstruction() override;

    // A dataset holding the statement, on the builder's connection: the one set with setConexaoInterna, or a pooled
    // one that the first query takes and keeps for the builder's later queries (guardarConexao). The query belongs
    // to the caller. The data layer defines these two, so the builder itself compiles and runs without a database.
    std::unique_ptr<TExADOQuery> CreateQuery(bool abrirDataSet);
    std::unique_ptr<TExADOQuery> CreateQuery(TDataSource* datasource, const std::vector<TFieldType>& tipos,
                                             bool abrirDataSet);

private:
    template <typename Adicionar>
    void addLista(Adicionar adicionar, const std::string& campo, TInClause inClause,
                  const std::vector<std::string>* valores);
    void calcularEstadoHistorico();
    bool lerHistorico() const { return modoHistorico && !lCompetenciaAtual; }
    std::string condicaoHistorica(const std::string& prefixo) const;
    void escreverFonte(std::string& s, const TExTable& fonte, std::string& twin);
    std::string textoUnion();

    TQueryBuilder* owner = nullptr;
    bool lCompetenciaAtual = true;
    int anoHistorico = 0;
    int mesHistorico = 0;
    std::string fields = "*";
    std::string where;
    std::string group;
    std::string order;
    std::string restrictWhere;
    std::string extraWhere;
    std::string extraOrder;
    std::string havingCondition;
    TExTable table;
    bool fReadOnly = false;
    TExJoins joins;
    int limit = 0;
    int extraLimit = 0;
    TExParameters parameters;
    // The value bound at a position of the statement: this builder's, or, where it set none, that of the builder it is
    // nested on (whose statement, and so its positions, it carries).
    const TExParam* parametroDaPosicao(size_t pos) const;
    bool modoHistorico = false;
    std::string cTabelaHist;
    std::string cLeftJoinHist;
    std::string cAliasTable;
    std::string cAliasLJ;
    ICompetencia* competenciaHistorica = nullptr;
    std::vector<std::string> ProcessosHistoricos;
    std::vector<std::unique_ptr<TQueryBuilder>> fBuilders;
    bool fUnion = false;
    bool fUnionAll = false;
    bool comRestricao = false;
    bool fHabilitarBCD = true;
    bool fProcHistoricoIsField = false;
    TADOConnection* fConexaoInterna = nullptr;
    std::shared_ptr<void> fReservaConexao;
    bool fFieldsToLower = true;
};

// The hist_ twin of a table or view name, or empty when it has none.
std::string getTabelaHistorica(const std::string& nome);

// Rewrites month(, year( and day( into extract(... from ; a first occurrence inside a name such as last_day( stops
// that function's rewrite.
std::string standardize(const std::string& instrucao);
