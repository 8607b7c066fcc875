/*
 * Drives one text twice: through the scanner alone, then through compilation and, if that
 * succeeds, one evaluation. The evaluator declares a few names so that random text can get past
 * the semantic checks.
 */
#include "FormulaFuzz.h"

#include "Semantico.h"

namespace
{
class TEvaluateFuzz : public TEvaluate
{
  public:
    using TEvaluate::TEvaluate;

  protected:
    void loadDefs() override
    {
        TEvaluate::loadDefs();
        addVariable("a", tfDecimal, Currency(10));
        addVariable("t", tfTexto, std::string("texto"));
        TObjectSupport& obj = addObject("obj");
        obj.table = {"obj", {{"n", TTipoCampoFormula::decimal}, {"t", TTipoCampoFormula::texto}}};
        addObject("itens").supportRelation = true;
    }
};
} // namespace

void exercitarFormula(const std::string& texto)
{
    try
    {
        // Scanning alone also reaches tokens beyond the point where the parser would give up.
        TLexico scanner(texto);
        while (scanner.nextToken())
        {
        }
    }
    catch (const EAnalysisError&)
    {
    }
    try
    {
        auto eval = compilarFormula<TEvaluateFuzz>(texto, tfNaoTipado);
        eval->evaluate();
    }
    catch (const EBaseException&)
    {
        // Errors of the language and of value conversion are the expected outcomes of random text.
    }
}
