/*
 * Takes the bytes through reading, stretching, JPEG and bitmap in turn, and swallows only
 * EImagemInvalida.
 */
#include "ImagemFuzz.h"

#include "Imagem.h"

void exercitarImagem(std::string_view bytes)
{
    try
    {
        const TImagemRGB imagem = lerImagem(bytes, 1'000'000, 8, 8);
        const std::string jpeg = gravarJPEG(esticarImagem(imagem, 9, 11), 100);
        gravarBMP24(lerJPEG(jpeg, 1'000'000));
    }
    catch (const EImagemInvalida&)
    {
    }
}
