#pragma once
// Pictures in memory as 24-bit RGB pixels, read from GIF (its first frame), PNG, JPEG and BMP by their content, and
// written as JPEG or as a 24-bit Windows bitmap. Transparent pixels lie on white. A picture whose header declares
// more pixels, or needs more memory, than its budget allows is refused before any pixel buffer is allocated; the work
// of decoding is counted and stopped once past the budget; anything that is not a readable picture raises
// EImagemInvalida: no input makes the readers crash, allocate without bound or work without end.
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

// What decoding may spend: the pixels a header may declare, the bytes a decoder may hold at once (its own tables and
// buffers and the pixels it returns) and the work, in source pixels passed through a decoder (a progressive JPEG's
// whole picture counted again at each of its scans), summed over every picture decoded with the same budget, as the
// pictures of one request are.
class TOrcamentoImagem
{
public:
    static constexpr uint64_t kSemLimite = UINT64_MAX;

    explicit TOrcamentoImagem(uint64_t maxPixels, uint64_t maxMemoria = kSemLimite, uint64_t maxTrabalho = kSemLimite)
        : fMaxPixels(maxPixels), fMaxMemoria(maxMemoria), fMaxTrabalho(maxTrabalho)
    {
    }

    uint64_t maxPixels() const { return fMaxPixels; }
    uint64_t maxMemoria() const { return fMaxMemoria; }
    uint64_t trabalho() const { return fTrabalho; }

    // Counts `pixels` of work; false, and nothing counted, once they would pass the budget.
    bool trabalhar(uint64_t pixels)
    {
        if (pixels > fMaxTrabalho - fTrabalho)
            return false;
        fTrabalho += pixels;
        return true;
    }

private:
    uint64_t fMaxPixels, fMaxMemoria, fMaxTrabalho;
    uint64_t fTrabalho = 0;
};

// A progressive JPEG with more scans than this is refused: well-made files hold a few dozen at most.
inline constexpr int kMaxVarredurasJpeg = 500;

// The format by the first bytes.
TFormatoImagem formatoImagem(std::string_view bytes);

// Decodes a picture of any of the four formats within the budget (EImagemGrande over its pixels, memory or work). A
// JPEG may be decoded at a reduced scale, never below `minLargura` × `minAltura` (0: full size).
TImagemRGB lerImagem(std::string_view bytes, TOrcamentoImagem& orcamento, int minLargura = 0, int minAltura = 0);
// The same, bounded only by the declared size.
TImagemRGB lerImagem(std::string_view bytes, uint64_t maxPixels, int minLargura = 0, int minAltura = 0);

// The picture drawn stretched onto `largura` × `altura` pixels (the proportions are not kept), each target pixel the
// average of the source pixels it covers.
TImagemRGB esticarImagem(const TImagemRGB& origem, int largura, int altura);

// JPEG of the quality given (1 to 100), and its decoding back.
std::string gravarJPEG(const TImagemRGB& imagem, int qualidade);
TImagemRGB lerJPEG(std::string_view bytes, TOrcamentoImagem& orcamento, int minLargura = 0, int minAltura = 0);
TImagemRGB lerJPEG(std::string_view bytes, uint64_t maxPixels, int minLargura = 0, int minAltura = 0);

// A Windows bitmap, 24 bits per pixel: the 14-byte file header, the 40-byte information header, bottom-up rows
// padded to four bytes, blue-green-red.
std::string gravarBMP24(const TImagemRGB& imagem);
