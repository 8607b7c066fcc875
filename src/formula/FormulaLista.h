#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Evaluate.h"
#include "FormulaContexto.h"

// Makes the evaluator of a list's kind over a scanner, its registrations made before the tokens are read.
using TFormulaClass = std::function<std::unique_ptr<TEvaluate>(TLexico& tokens, std::uint16_t expectedResultType)>;

template <class T> TFormulaClass formulaClass(IFormulaContexto* contexto)
{
    return [contexto](TLexico& tokens, std::uint16_t tipo) -> std::unique_ptr<TEvaluate> {
        return criarEvaluate<T>(tokens, tipo, contexto);
    };
}

// The evaluator kind of a stored formula's purpose (`finalidade`).
TFormulaClass formulaClassPorFinalidade(const std::string& finalidade, IFormulaContexto* contexto);

// The expected result type of a stored formula by its `tipoRetorno`: "V" decimal, "B" boolean, "T" text, any
// other a date.
std::uint16_t tipoPorRetorno(const std::string& tipoRetorno);

// The stored formulas of one kind, each parsed on first request and then kept with its evaluator.
class TFormulaLista
{
  public:
    // `tipoRetorno` lists quoted codes separated by commas ("'V'" or "'V','D'"); `finalidade` may be empty. The
    // codes travel to the database as parameters.
    TFormulaLista(TFormulaClass formulaClass, const std::string& tipoRetorno, const std::string& finalidade,
                  IFormulaContexto& contexto);

    // The parsed evaluator of that code (letter case ignored), or none when there is no such formula or it fails
    // to load; a code that failed is not tried again. The list keeps ownership.
    TEvaluate* getFormula(const std::string& codFormula);

    // The list of the one formula of that code, whose evaluator kind follows the formula's purpose: "IN"
    // accounting integration, "CC" employee, "CF" payroll, "PT" time clock, any other general.
    TFormulaLista(const std::string& codigoFormula, IFormulaContexto& contexto);

    // Reads the formulas again; a code whose text changed (or that is gone) is parsed anew on its next request,
    // the others keep their evaluators.
    void recarregar();

  private:
    struct TInstancia
    {
        std::string texto;
        std::unique_ptr<TEvaluate> evaluate;
    };

    TFormulaClass fFormulaClass;
    std::vector<std::string> fTiposRetorno;
    std::string fFinalidade;
    std::string fCodigoFormula; // the list of one formula: read again by its code
    IFormulaContexto& fContexto;
    std::vector<TFormulaArmazenada> fFormulas;
    std::map<std::string, TInstancia> fInstancias; // by upper-case code
};
