#include "LarguraTexto.h"

#include "Texto.h"

std::string AjustarLargura(std::string_view texto, int largura, TPreenchimento preencher, TExcessoLargura excesso,
                           char32_t enchimento)
{
    const int n = Length(texto);
    if (n >= largura)
        return excesso == TExcessoLargura::Cortar ? Copy(texto, 1, largura) : std::string(texto);
    if (preencher == TPreenchimento::Nenhum)
        return std::string(texto);
    std::string cheio;
    const std::string um = CharParaUtf8(enchimento);
    for (int i = n; i < largura; ++i)
        cheio += um;
    return preencher == TPreenchimento::AEsquerda ? cheio + std::string(texto) : std::string(texto) + cheio;
}
