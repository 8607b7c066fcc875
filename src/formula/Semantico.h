#pragma once
#include "Token.h"

class TEvaluate;

// The six checks that the grammar runs while parsing, against the registries of the evaluator that will run the
// formula: assignments declare their target; functions, variables and objects must exist; dates must be real.
class TSemantico
{
  public:
    explicit TSemantico(TEvaluate& eval) : fEval(eval) {}
    void executeAction(int action, const TToken& token);

  private:
    TEvaluate& fEval;
};

#include "Evaluate.h"
#include "Sintatico.h"

template <class T, class... Args>
std::unique_ptr<T> compilarFormula(const std::string& texto, std::uint16_t expectedResultType, Args&&... args)
{
    TLexico scanner(texto + "\r");
    auto eval = criarEvaluate<T>(scanner, expectedResultType, std::forward<Args>(args)...);
    TSemantico semantico(*eval);
    TSintatico().parse(scanner, semantico);
    return eval;
}
