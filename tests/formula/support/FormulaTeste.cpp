/*
 * Supplies the formula tests with rows held in memory, an evaluator with fixed names, and
 * shortcuts to compile and evaluate a text. The rows share one cursor, fAtual, which localizar and
 * proximo move and valor reads; a cursor equal to the row count means no current row.
 */
#include "FormulaTeste.h"

#include "FormulaValores.h"
#include "Texto.h"

Variant TDadosMemoria::valor(const std::string& campo) const
{
    if (fAtual >= fLinhas.size())
        throw EBaseException("sem linha corrente");
    auto it = fLinhas[fAtual].find(LowerCase(campo));
    if (it == fLinhas[fAtual].end())
        throw EBaseException("Campo " + campo + " não encontrado");
    return it->second;
}

bool TDadosMemoria::localizar(const std::string& campo, const Variant& valor)
{
    // Searches from the first row each time and leaves the cursor on the match, or past the end if
    // there is none. Each row visited must have the column, since at() throws otherwise.
    for (fAtual = 0; fAtual < fLinhas.size(); ++fAtual)
        if (comparar('=', fLinhas[fAtual].at(LowerCase(campo)), valor))
            return true;
    return false;
}

bool TDadosMemoria::proximo()
{
    // The guard keeps the cursor at the row count however often this is called after the end.
    if (fAtual < fLinhas.size())
        ++fAtual;
    return fAtual < fLinhas.size();
}

void TEvaluateTeste::loadDefs()
{
    TEvaluate::loadDefs();
    addVariable("a", tfDecimal, Currency(10));
    addVariable("b", tfDecimal, Currency(3));
    addVariable("c", tfDecimal, Currency(2));
    addVariable("d", tfDecimal, Currency(4));
    // p.at(0) needs an argument; the grammar refuses "f()".
    addFunction("f", tfDecimal, -1, {tfDecimal}, [](const TParamList& p) { return p.at(0); });
    TObjectSupport& obj = addObject("obj");
    obj.table = {"obj",
                 {{"id", TTipoCampoFormula::inteiro},
                  {"n", TTipoCampoFormula::decimal},
                  {"t", TTipoCampoFormula::texto},
                  {"dt", TTipoCampoFormula::data},
                  {"foto", TTipoCampoFormula::blob}}};
    TObjectSupport& itens = addObject("Itens");
    itens.table = {"itens", {{"idobj", TTipoCampoFormula::inteiro}, {"v", TTipoCampoFormula::decimal}}};
    // Without this flag PERCORRA is refused, as it is for obj.
    itens.supportRelation = true;
}

std::unique_ptr<TEvaluateTeste> prepararTeste(const std::string& texto, std::uint16_t tipo)
{
    return compilarFormula<TEvaluateTeste>(texto, tipo);
}

Variant avaliarTeste(const std::string& texto, std::uint16_t tipo) { return prepararTeste(texto, tipo)->evaluate(); }

std::string repetir(const std::string& texto, int vezes)
{
    std::string r;
    r.reserve(texto.size() * static_cast<size_t>(vezes));
    for (int i = 0; i < vezes; ++i)
        r += texto;
    return r;
}
