#pragma once
#include "FormulaContexto.h"

class TADOConnection;

// The formula language's reach into PostgreSQL, on a connection the caller holds for the request.
class TFormulaContextoBanco : public IFormulaContexto
{
  public:
    // `limiteMs` bounds each statement that a stored formula supplies.
    explicit TFormulaContextoBanco(TADOConnection& conexao, int limiteMs = 5000) : fConexao(conexao), fLimiteMs(limiteMs) {}

    std::unique_ptr<IConsultaFormula> abrirTabela(const std::string& tabela) override;
    std::unique_ptr<IConsultaFormula> abrirConsulta(const std::string& sql) override;
    std::vector<TFormulaArmazenada> carregarFormulas(const std::vector<std::string>& tiposRetorno,
                                                     const std::string& finalidade) override;
    TDateTime dataHoraServidor() override;

  private:
    TADOConnection& fConexao;
    int fLimiteMs;
};
