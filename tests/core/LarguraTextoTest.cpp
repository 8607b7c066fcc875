#include "LarguraTexto.h"

#include "Texto.h"

#include <gtest/gtest.h>

TEST(LarguraTexto, AjustarLarguraCutsAndFillsByCharactersNeverSplittingALetter)
{
    using P = TPreenchimento;
    using E = TExcessoLargura;
    struct Caso
    {
        std::string texto;
        int largura;
        P preencher;
        E excesso;
        char32_t enchimento;
        std::string esperado;
    };
    const Caso casos[] = {
        // Cuts: the fourth character of "Período" is the two-byte "í"; "€" takes three bytes and "😀" four.
        {"Período", 4, P::Nenhum, E::Cortar, U' ', "Perí"},
        {"Férias", 2, P::Nenhum, E::Cortar, U' ', "Fé"},
        {"€uro", 1, P::Nenhum, E::Cortar, U' ', "€"},
        {"😀ok", 1, P::Nenhum, E::Cortar, U' ', "😀"},
        {"Ação", 4, P::Nenhum, E::Cortar, U' ', "Ação"},
        {"Ação", 10, P::Nenhum, E::Cortar, U' ', "Ação"},
        {"Ação", 0, P::Nenhum, E::Cortar, U' ', ""},
        {"Ação", -3, P::Nenhum, E::Cortar, U' ', ""},
        {"", 3, P::Nenhum, E::Cortar, U' ', ""},
        // Fills count characters too: "São" is three characters in four bytes.
        {"São", 6, P::ADireita, E::Cortar, U' ', "São   "},
        {"São", 6, P::AEsquerda, E::Cortar, U' ', "   São"},
        {"12", 5, P::AEsquerda, E::Cortar, U'0', "00012"},
        {"ab", 4, P::ADireita, E::Cortar, U'·', "ab··"},
        {"", 2, P::ADireita, E::Cortar, U' ', "  "},
        // Filled and cut in one call, or kept whole when a longer text must not lose characters.
        {"Conceição", 6, P::ADireita, E::Cortar, U' ', "Concei"},
        {"Conceição", 8, P::ADireita, E::Cortar, U' ', "Conceiçã"},
        {"1.234,56", 5, P::AEsquerda, E::Manter, U' ', "1.234,56"},
        {"R$ 5", 6, P::AEsquerda, E::Manter, U' ', "  R$ 5"},
        // A byte that is no UTF-8 counts as one character and is kept as it is.
        {"S\xE3o!", 3, P::Nenhum, E::Cortar, U' ', "S\xE3o"},
    };
    for (const Caso& c : casos)
    {
        const std::string r = AjustarLargura(c.texto, c.largura, c.preencher, c.excesso, c.enchimento);
        EXPECT_EQ(r, c.esperado) << c.texto << " / " << c.largura;
        if (c.preencher != P::Nenhum && c.excesso == E::Cortar)
        {
            EXPECT_EQ(Length(r), c.largura) << c.texto;
        }
        // A cut of well-formed text never leaves half a letter: the result reads back as the same characters.
        if (U32ParaUtf8(Utf8ParaU32(c.texto)) == c.texto)
        {
            EXPECT_EQ(U32ParaUtf8(Utf8ParaU32(r)), r) << c.texto;
        }
    }
}
