#pragma once
// Pictures made in memory for the tests: a PNG with a transparent corner, a GIF with a transparent index, JPEG and BMP
// through the layer itself, and headers that declare huge sizes.
#include "Imagem.h"

#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace imagens_teste
{

// A picture whose pixel (x, y) is painted by `pintar` with its three bytes (red, green, blue).
template <typename F>
inline TImagemRGB pintada(int largura, int altura, F pintar)
{
    TImagemRGB r;
    r.largura = largura;
    r.altura = altura;
    r.pixels.resize(static_cast<size_t>(largura) * static_cast<size_t>(altura) * 3);
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x)
            pintar(x, y, r.linha(y) + x * 3);
    return r;
}

// A gradient, so stretching and coding have something to keep.
inline TImagemRGB gradiente(int largura, int altura)
{
    return pintada(largura, altura, [&](int x, int y, uint8_t* p) {
        p[0] = static_cast<uint8_t>(x * 255 / std::max(1, largura - 1));
        p[1] = static_cast<uint8_t>(y * 255 / std::max(1, altura - 1));
        p[2] = 128;
    });
}

// RGBA, the top-left quarter fully transparent black.
inline std::string png(int largura, int altura)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(largura) * static_cast<size_t>(altura) * 4, 0);
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x)
        {
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(largura) + x) * 4;
            const bool transparente = x < largura / 2 && y < altura / 2;
            p[0] = 200;
            p[1] = 20;
            p[2] = 20;
            p[3] = transparente ? 0 : 255;
            if (transparente)
                p[0] = p[1] = p[2] = 0;
        }
    png_image imagem{};
    imagem.version = PNG_IMAGE_VERSION;
    imagem.width = static_cast<png_uint_32>(largura);
    imagem.height = static_cast<png_uint_32>(altura);
    imagem.format = PNG_FORMAT_RGBA;
    png_alloc_size_t tamanho = 0;
    png_image_write_to_memory(&imagem, nullptr, &tamanho, 0, rgba.data(), 0, nullptr);
    std::string saida(tamanho, '\0');
    png_image_write_to_memory(&imagem, saida.data(), &tamanho, 0, rgba.data(), 0, nullptr);
    saida.resize(tamanho);
    return saida;
}

inline int escreverGif(GifFileType* gif, const GifByteType* dados, int n)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(dados), static_cast<size_t>(n));
    return n;
}

// Two colours (0 green, 1 blue) and index 2 transparent, in the left column; two frames, the second all blue.
inline std::string gif(int largura, int altura)
{
    std::string saida;
    int erro = 0;
    GifFileType* g = EGifOpen(&saida, escreverGif, &erro);
    GifColorType cores[4] = {{0, 200, 0}, {0, 0, 200}, {0, 0, 0}, {0, 0, 0}};
    ColorMapObject* mapa = GifMakeMapObject(4, cores);
    EGifSetGifVersion(g, true);
    EGifPutScreenDesc(g, largura, altura, 2, 0, mapa);
    const GifByteType controle[4] = {1, 0, 0, 2};
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, controle);
    EGifPutImageDesc(g, 0, 0, largura, altura, false, nullptr);
    std::vector<GifPixelType> linha(static_cast<size_t>(largura));
    for (int y = 0; y < altura; ++y)
    {
        for (int x = 0; x < largura; ++x)
            linha[static_cast<size_t>(x)] = x == 0 ? 2 : (y < altura / 2 ? 0 : 1);
        EGifPutLine(g, linha.data(), largura);
    }
    EGifPutImageDesc(g, 0, 0, largura, altura, false, nullptr);
    for (int y = 0; y < altura; ++y)
    {
        std::fill(linha.begin(), linha.end(), 1);
        EGifPutLine(g, linha.data(), largura);
    }
    EGifCloseFile(g, &erro);
    GifFreeMapObject(mapa);
    return saida;
}

// A BMP whose header declares that size and holds no pixels.
inline std::string cabecalhoBmp(int32_t largura, int32_t altura)
{
    TImagemRGB pequena = gradiente(2, 2);
    std::string b = gravarBMP24(pequena);
    for (int i = 0; i < 4; ++i)
    {
        b[18 + i] = static_cast<char>((static_cast<uint32_t>(largura) >> (8 * i)) & 0xFF);
        b[22 + i] = static_cast<char>((static_cast<uint32_t>(altura) >> (8 * i)) & 0xFF);
    }
    return b;
}

// A PNG signature and a valid IHDR chunk of that size, nothing after it.
inline std::string cabecalhoPng(uint32_t largura, uint32_t altura)
{
    std::string b("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr("IHDR", 4);
    for (uint32_t v : {largura, altura})
        for (int i = 3; i >= 0; --i)
            ihdr += static_cast<char>((v >> (8 * i)) & 0xFF);
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    b += std::string("\x00\x00\x00\x0d", 4) + ihdr;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), static_cast<uInt>(ihdr.size()));
    for (int i = 3; i >= 0; --i)
        b += static_cast<char>((crc >> (8 * i)) & 0xFF);
    return b;
}

} // namespace imagens_teste
