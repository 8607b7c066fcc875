/*
 * Checks the token the parser has just shifted against the evaluator's registries, and ends the
 * parse with an error at that token's position when a name is unknown or a date is not real.
 */
#include "Semantico.h"

#include "AnalysisError.h"
#include "Evaluate.h"
#include "Texto.h"

namespace
{
std::string entreAspas(const std::string& s) { return "\"" + s + "\""; }
} // namespace

void TSemantico::executeAction(int action, const TToken& token)
{
    const std::string& nome = token.getLexeme();
    switch (action)
    {
    case 1:
        // Makes the name known to later runs of action 3; a second assignment to it finds it there
        // and declares nothing.
        if (!fEval.existsVariable(nome))
            fEval.declararVariavelDaFormula(nome);
        break;
    case 2:
        if (!fEval.existsFunction(nome))
            throw ESemanticError("Função " + entreAspas(nome) + " desconhecida.", token.getPosition());
        break;
    case 3:
        if (!fEval.existsVariable(nome))
            throw ESemanticError("Variável " + entreAspas(nome) + " não declarada.", token.getPosition());
        break;
    case 4:
        if (!convertDate(nome))
            throw ESemanticError("Data inválida " + nome + ".", token.getPosition());
        break;
    case 5:
    case 6:
        if (!fEval.existsObject(nome))
            throw ESemanticError("Objeto " + entreAspas(nome) + " não declarado.", token.getPosition());
        // Comes after the existence test, so an unknown name is reported as undeclared.
        if (action == 6 && !fEval.supportRelation(nome))
            throw ESemanticError("O objeto " + entreAspas(nome) + " não suporta laço.", token.getPosition());
        break;
    }
}
