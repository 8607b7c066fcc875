#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Currency.h"
#include "DateTime.h"

class TDataSet;

// Rows that `dadotabela` and `dadoconsulta` read once and then search in memory.
class IConsultaFormula
{
  public:
    virtual ~IConsultaFormula() = default;
    // The return column, as text, of the first row whose key column equals the value (whole value, compared as
    // text); nothing when no row has it. A NULL reads as the empty text. An unknown column raises.
    virtual std::optional<std::string> procurar(const std::string& campoChave, const std::string& valor,
                                                const std::string& campoRetorno) = 0;
};

// A row of table `formulas`.
struct TFormulaArmazenada
{
    std::string codigo;
    std::string tipoRetorno;
    std::string formula;
    std::string finalidade;
};

// What the formula language needs from the database. The portal's implementation works over the data layer; tests
// give a fake.
class IFormulaContexto
{
  public:
    virtual ~IFormulaContexto() = default;
    // The whole catalogue table, read with the data-access restriction; a table the catalogue does not declare
    // raises.
    virtual std::unique_ptr<IConsultaFormula> abrirTabela(const std::string& tabela) = 0;
    // The SQL text a stored formula supplies, run read-only (a read-only transaction with a statement time limit):
    // a formula may read what it needs but never change data or hold a request.
    virtual std::unique_ptr<IConsultaFormula> abrirConsulta(const std::string& sql) = 0;
    // The rows of `formulas` whose `tipoRetorno` is one of the codes and, when `finalidade` is not empty, of that
    // purpose; ordered by `codigo`.
    virtual std::vector<TFormulaArmazenada> carregarFormulas(const std::vector<std::string>& tiposRetorno,
                                                             const std::string& finalidade) = 0;
    // The row of `formulas` of that code, or none.
    virtual std::optional<TFormulaArmazenada> carregarFormula(const std::string& codigo) = 0;
    // The database server's clock.
    virtual TDateTime dataHoraServidor() = 0;
};

// The calculated payroll values that `valorficha` sums: one person's events over an inclusive range of competences.
struct TFiltroValorFicha
{
    int64_t idPessoa = 0;
    std::vector<std::string> eventos;
    int anoInicial = 0, mesInicial = 0, anoFinal = 0, mesFinal = 0;
    std::optional<int64_t> processoExcluido; // the process being calculated stays out of its own sums
};

// What the employee and payroll evaluators read of the payroll tables.
class IFolhaContexto
{
  public:
    virtual ~IFolhaContexto() = default;
    // The minimum wage in force in the competence, or none when no row is that old.
    virtual std::optional<Currency> salarioMinimo(int ano, int mes) = 0;
    // All unions, ordered by `id`.
    virtual std::unique_ptr<TDataSet> sindicatos() = 0;
    // All payment groups, and all their event keys (`chave`, `evento`, `idGrupoPagamento`) ordered by group.
    virtual std::unique_ptr<TDataSet> gruposPagamento() = 0;
    virtual std::unique_ptr<TDataSet> eventosGruposPagamento() = 0;
    // `idPessoa`, `evento`, `valor` of every fixed event, ordered by person and event.
    virtual std::unique_ptr<TDataSet> eventosFixos() = 0;
    virtual Currency valorFicha(const TFiltroValorFicha& filtro) = 0;
};
