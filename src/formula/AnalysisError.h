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
