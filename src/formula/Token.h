#pragma once
#include <string>

// Token kinds; the numbers are also the terminal symbols of the parse table and the item kinds of the evaluator.
enum TTokenId : int
{
    tkIgnorado = 0,
    tkFim = 1,
    tkAbreParenteses = 2,
    tkFechaParenteses = 3,
    tkVirgula = 4,
    tkAtribuicao = 5,
    tkPonto = 6,
    tkIdentificador = 7,
    tkNumero = 8,
    tkOperadorAritmetico = 9,
    tkData = 10,
    tkOperadorRelacional = 11,
    tkFimLinha = 12,
    tkTexto = 13,
    tkE = 14,
    tkOu = 15,
    tkSe = 16,
    tkSenao = 17,
    tkFimSe = 18,
    tkPercorra = 19,
    tkFimPercorra = 20,
    tkVerdadeiro = 21,
    tkFalso = 22,
};

class TToken
{
  public:
    TToken(int id, std::string lexeme, int position) : fId(id), fLexeme(std::move(lexeme)), fPosition(position) {}
    int getId() const { return fId; }
    const std::string& getLexeme() const { return fLexeme; }
    // 1-based character index of the token's first character in the formula text.
    int getPosition() const { return fPosition; }

  private:
    int fId;
    std::string fLexeme;
    int fPosition;
};
