#pragma once
#include <memory>
#include <vector>

#include "Lexico.h"
#include "Token.h"

class TSemantico;

// The table-driven LR parser of formulas. It builds no tree: its products are acceptance, the declarations that the
// semantic actions make in the evaluator, and the errors (ELexicalError, ESyntaticError, ESemanticError and
// ENestingError).
class TSintatico
{
  public:
    void parse(TLexico& scanner, TSemantico& semanticAnalyser);

  private:
    bool step();
    void contarAninhamento(const TToken& token);

    std::vector<int> fStack;
    int fAninhamento = 0; // open parentheses and blocks at the current token
    std::unique_ptr<TToken> fCurrentToken;
    std::unique_ptr<TToken> fPreviousToken;
    TLexico* fScanner = nullptr;
    TSemantico* fSemanticAnalyser = nullptr;
};
