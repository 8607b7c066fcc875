#pragma once
#include <memory>
#include <vector>

#include "Lexico.h"
#include "Token.h"

class TSemantico;

// The table-driven LR parser of formulas. It builds no tree: its products are acceptance, the declarations that the
// semantic actions make in the evaluator, and the errors (ELexicalError, ESyntaticError, ESemanticError).
class TSintatico
{
  public:
    void parse(TLexico& scanner, TSemantico& semanticAnalyser);

  private:
    bool step();

    std::vector<int> fStack;
    std::unique_ptr<TToken> fCurrentToken;
    std::unique_ptr<TToken> fPreviousToken;
    TLexico* fScanner = nullptr;
    TSemantico* fSemanticAnalyser = nullptr;
};
