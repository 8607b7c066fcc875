#pragma once
#include <string>

#include "uExceptions.h"

// The error of every stage of the formula language. Callers tell the stage by the class and show the message with
// the 1-based character position it refers to (-1 when it has none).
class EAnalysisError : public EBaseException
{
  public:
    explicit EAnalysisError(const std::string& message, int position = -1)
        : EBaseException(message), fPosition(position)
    {
    }
    std::string getMessage() const { return what(); }
    int getPosition() const { return fPosition; }

  private:
    int fPosition;
};

class ELexicalError : public EAnalysisError
{
  public:
    using EAnalysisError::EAnalysisError;
};

class ESyntaticError : public EAnalysisError
{
  public:
    using EAnalysisError::EAnalysisError;
};

class ESemanticError : public EAnalysisError
{
  public:
    using EAnalysisError::EAnalysisError;
};

// How deep parentheses, calls and SE/PERCORRA blocks may nest. Real formulas stay within a dozen levels; the bound
// keeps the evaluator's recursion far inside the smallest stack a thread gets (glibc gives at least 2 MiB), so a
// stored formula can never exhaust it.
constexpr int ANINHAMENTO_MAXIMO = 200;

// A formula nested deeper than the language allows.
class ENestingError : public EAnalysisError
{
  public:
    explicit ENestingError(int position = -1)
        : EAnalysisError("A fórmula ultrapassa o limite de " + std::to_string(ANINHAMENTO_MAXIMO) +
                             " níveis de parênteses, funções ou blocos SE/PERCORRA aninhados.",
                         position)
    {
    }
};

// A number or a date outside what an operation or a function can take, raised instead of a wrapped value. A
// function's call adds the function's name to the message.
class ERangeError : public ESemanticError
{
  public:
    using ESemanticError::ESemanticError;
};
