#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Evaluate.h"
#include "Semantico.h"
#include "Sintatico.h"

// Rows in memory for formula objects: each row maps lower-case column names to values; lookups ignore case, as
// the data layer's do.
class TDadosMemoria : public IDadosFormula
{
  public:
    explicit TDadosMemoria(std::vector<std::map<std::string, Variant>> linhas) : fLinhas(std::move(linhas)) {}
    Variant valor(const std::string& campo) const override;
    bool localizar(const std::string& campo, const Variant& valor) override;
    bool proximo() override;
    size_t atual() const { return fAtual; }

  private:
    std::vector<std::map<std::string, Variant>> fLinhas;
    size_t fAtual = 0;
};

// An evaluator with the names the tests use: variables a = 10, b = 3, c = 2, d = 4 (decimals); function f (any
// number of arguments, returns the first); object obj (fields n decimal, t text, dt date, blob) not iterable; object
// itens (field v decimal) iterable under obj's "id".
class TEvaluateTeste : public TEvaluate
{
  public:
    using TEvaluate::TEvaluate;

  protected:
    void loadDefs() override;
};

// Scans, loads and parses; the evaluator is ready to evaluate.
std::unique_ptr<TEvaluateTeste> prepararTeste(const std::string& texto, std::uint16_t tipo = tfNaoTipado);
// Prepares and evaluates once.
Variant avaliarTeste(const std::string& texto, std::uint16_t tipo = tfNaoTipado);
// The text `vezes` times over, for the long and deeply nested formulas of the limit tests.
std::string repetir(const std::string& texto, int vezes);
