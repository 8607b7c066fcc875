#pragma once
// Fitting a text to a width counted in characters, so that no letter is ever split in two: a longer text keeps its
// first `largura` characters (or stays whole with TExcessoLargura::Manter); a shorter one is filled up to `largura`
// with `enchimento` on the side `preencher` names (TPreenchimento::Nenhum adds nothing). Every cut, column and padding
// of a text a person reads goes through here.
#include <string>
#include <string_view>

enum class TPreenchimento
{
    Nenhum,
    ADireita,  // the text aligned left, filled on its right
    AEsquerda, // the text aligned right, filled on its left
};
enum class TExcessoLargura
{
    Cortar,
    Manter,
};
std::string AjustarLargura(std::string_view texto, int largura, TPreenchimento preencher = TPreenchimento::Nenhum,
                           TExcessoLargura excesso = TExcessoLargura::Cortar, char32_t enchimento = U' ');
