#pragma once
#include <memory>
#include <string>
#include <vector>

#include "AnalysisError.h"
#include "Token.h"

// Cuts a formula text into tokens by the longest match of the scanner table. Positions count characters (code
// points of the UTF-8 text), 1-based. Characters above code 255 are taken as they come in text literals and
// comments, like the accented letters of the 8-bit range; anywhere else no token can start with them.
class TLexico
{
  public:
    TLexico() = default;
    explicit TLexico(const std::string& input) { setInput(input); }

    void setInput(const std::string& input);
    void setPosition(int pos) { fPosition = pos; }
    void setEnd(int endPos) { fEndPos = endPos; }
    int getPosition() const { return fPosition; }

    // The next token, or nothing past the end of the text.
    std::unique_ptr<TToken> nextToken();

  private:
    bool hasInput() const { return fEndPos >= fPosition; }
    char32_t nextChar() { return fCaracteres[static_cast<size_t>(fPosition++ - 1)]; }
    static int nextState(char32_t c, int state);
    static int tokenForState(int state);
    static int lookupToken(int base, const std::string& lexeme);

    std::string fInput;
    std::vector<char32_t> fCaracteres;
    std::vector<size_t> fInicioByte; // byte offset of each character, plus one past the end
    int fPosition = 1;
    int fEndPos = 0;
};
