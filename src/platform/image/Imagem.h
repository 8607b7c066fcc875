#pragma once
// Pictures in memory as 24-bit RGB pixels, read from GIF (its first frame), PNG, JPEG and BMP by their content, and
// written as JPEG or as a 24-bit Windows bitmap. Transparent pixels lie on white. A picture whose header declares
// more pixels than the caller allows is refused before any pixel is decoded, and anything that is not a readable
// picture raises EImagemInvalida: no input makes the readers crash or allocate without bound.
#include "uExceptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class EImagemInvalida : public EBaseException
{
public:
    using EBaseException::EBaseException;
};

// A picture over the allowed number of pixels.
class EImagemGrande : public EImagemInvalida
{
public:
    using EImagemInvalida::EImagemInvalida;
};

enum class TFormatoImagem
{
    desconhecido,
    gif,
    png,
    jpeg,
    bmp
};

// Rows top to bottom, three bytes (red, green, blue) per pixel.
struct TImagemRGB
{
    int largura = 0;
    int altura = 0;
    std::vector<uint8_t> pixels;

    uint8_t* linha(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(largura) * 3; }
    const uint8_t* linha(int y) const
    {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(largura) * 3;
    }
};

// The format by the first bytes.
TFormatoImagem formatoImagem(std::string_view bytes);

// Decodes a picture of any of the four formats. `maxPixels` bounds the declared size (EImagemGrande over it). A JPEG
// may be decoded at a reduced scale, never below `minLargura` × `minAltura` (0: full size).
TImagemRGB lerImagem(std::string_view bytes, uint64_t maxPixels, int minLargura = 0, int minAltura = 0);

// The picture drawn stretched onto `largura` × `altura` pixels (the proportions are not kept), each target pixel the
// average of the source pixels it covers.
TImagemRGB esticarImagem(const TImagemRGB& origem, int largura, int altura);

// JPEG of the quality given (1 to 100), and its decoding back.
std::string gravarJPEG(const TImagemRGB& imagem, int qualidade);
TImagemRGB lerJPEG(std::string_view bytes, uint64_t maxPixels, int minLargura = 0, int minAltura = 0);

// A Windows bitmap, 24 bits per pixel: the 14-byte file header, the 40-byte information header, bottom-up rows
// padded to four bytes, blue-green-red.
std::string gravarBMP24(const TImagemRGB& imagem);
