/*
 * Each read runs as its own query on one borrowed connection, which must outlive this object.
 * Table reads and formula-supplied statements run in a read-only, time-limited transaction that is
 * rolled back; the other queries open directly.
 */
#pragma once
#include "FormulaContexto.h"

class TADOConnection;

// The formula language's reach into PostgreSQL, on a connection the caller holds for the request.
class TFormulaContextoBanco : public IFormulaContexto, public IFolhaContexto
{
  public:
    // `limiteMs` bounds each statement that a stored formula supplies.
    explicit TFormulaContextoBanco(TADOConnection& conexao, int limiteMs = 5000) : fConexao(conexao), fLimiteMs(limiteMs) {}

    std::unique_ptr<IConsultaFormula> abrirTabela(const std::string& tabela) override;
    std::unique_ptr<IConsultaFormula> abrirConsulta(const std::string& sql) override;
    std::vector<TFormulaArmazenada> carregarFormulas(const std::vector<std::string>& tiposRetorno,
                                                     const std::string& finalidade) override;
    std::optional<TFormulaArmazenada> carregarFormula(const std::string& codigo) override;
    TDateTime dataHoraServidor() override;

    // Takes the newest row at or before the competence: with rows for 1/2023 and 5/2024, asking
    // for 3/2024 answers the 2023 wage.
    std::optional<Currency> salarioMinimo(int ano, int mes) override;
    std::unique_ptr<TDataSet> sindicatos() override;
    std::unique_ptr<TDataSet> gruposPagamento() override;
    std::unique_ptr<TDataSet> eventosGruposPagamento() override;
    std::unique_ptr<TDataSet> eventosFixos() override;
    // Answers zero without a query when the event list is empty.
    Currency valorFicha(const TFiltroValorFicha& filtro) override;

  private:
    TADOConnection& fConexao;
    int fLimiteMs;
};
