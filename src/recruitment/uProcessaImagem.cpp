#include "uProcessaImagem.h"

std::string ConvertToJPG(const TImagemRGB& Imagem, int Largura, int Altura)
{
    if (Largura > 0 && Altura > 0)
        return gravarJPEG(esticarImagem(Imagem, Largura, Altura), 100);
    return gravarJPEG(Imagem, 100);
}

std::string converterFoto(std::string_view bytes)
{
    // A large JPEG is reduced while it is decoded, never below the photo's size.
    const TImagemRGB imagem = lerImagem(bytes, kMaxPixelsFoto, kLarguraFoto, kAlturaFoto);
    const std::string jpeg = ConvertToJPG(imagem, kLarguraFoto, kAlturaFoto);
    return gravarBMP24(lerJPEG(jpeg, kMaxPixelsFoto));
}
