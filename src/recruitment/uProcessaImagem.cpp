#include "uProcessaImagem.h"

#include <algorithm>
#include <cstring>

namespace
{

// The largest part of the picture, around its centre, that has the proportions of Largura × Altura: a face keeps its
// shape when the part is scaled to that size.
TImagemRGB recortarCentro(const TImagemRGB& origem, int Largura, int Altura)
{
    const int64_t w = origem.largura, h = origem.altura;
    int64_t corteL = w, corteA = h;
    if (w * Altura > h * Largura)
        corteL = std::max<int64_t>(1, (h * Largura + Altura / 2) / Altura);
    else
        corteA = std::max<int64_t>(1, (w * Altura + Largura / 2) / Largura);
    if (corteL == w && corteA == h)
        return origem;
    TImagemRGB r;
    r.largura = static_cast<int>(corteL);
    r.altura = static_cast<int>(corteA);
    r.pixels.resize(static_cast<size_t>(corteL * corteA * 3));
    const int x0 = static_cast<int>((w - corteL) / 2), y0 = static_cast<int>((h - corteA) / 2);
    for (int y = 0; y < r.altura; ++y)
        std::memcpy(r.linha(y), origem.linha(y0 + y) + static_cast<size_t>(x0) * 3, static_cast<size_t>(corteL) * 3);
    return r;
}

} // namespace

std::string ConvertToJPG(const TImagemRGB& Imagem, int Largura, int Altura)
{
    if (Largura > 0 && Altura > 0 && Imagem.largura > 0 && Imagem.altura > 0)
        return gravarJPEG(esticarImagem(recortarCentro(Imagem, Largura, Altura), Largura, Altura), 100);
    return gravarJPEG(Imagem, 100);
}

std::string converterFoto(std::string_view bytes, TOrcamentoImagem& orcamento)
{
    // A large JPEG is reduced while it is decoded, never below the photo's size.
    const TImagemRGB imagem = lerImagem(bytes, orcamento, kLarguraFoto, kAlturaFoto);
    const std::string jpeg = ConvertToJPG(imagem, kLarguraFoto, kAlturaFoto);
    return gravarBMP24(lerJPEG(jpeg, orcamento));
}

std::string converterFoto(std::string_view bytes)
{
    TOrcamentoImagem orcamento(kMaxPixelsFoto, kMemoriaFoto, kTrabalhoFoto);
    return converterFoto(bytes, orcamento);
}
