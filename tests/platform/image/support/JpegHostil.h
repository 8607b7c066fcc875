#pragma once
// Progressive JPEGs made in memory, for the photo converter's hostile cases and the load bench that sends one: a
// progressive picture with the scans given, and one whose first scan is sent again many times.
#include "ImagensTeste.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <string>

namespace imagens_teste
{

inline std::string jpegProgressivo(int largura, int altura, bool planaSemDetalhe,
                                   const jpeg_scan_info* roteiro = nullptr, int varreduras = 0)
{
    TImagemRGB imagem = gradiente(largura, altura);
    if (planaSemDetalhe)
        std::fill(imagem.pixels.begin(), imagem.pixels.end(), 128);
    jpeg_compress_struct info{};
    jpeg_error_mgr erro{};
    info.err = jpeg_std_error(&erro);
    jpeg_create_compress(&info);
    unsigned char* saida = nullptr;
    unsigned long tamanho = 0;
    jpeg_mem_dest(&info, &saida, &tamanho);
    info.image_width = static_cast<JDIMENSION>(largura);
    info.image_height = static_cast<JDIMENSION>(altura);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    if (roteiro)
    {
        info.scan_info = roteiro;
        info.num_scans = varreduras;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW linha = imagem.linha(static_cast<int>(info.next_scanline));
        jpeg_write_scanlines(&info, &linha, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string r(reinterpret_cast<const char*>(saida), tamanho);
    std::free(saida);
    return r;
}

// Where the segment that starts at `inicio` (a marker) ends: at the next marker that is neither a stuffed byte nor
// a restart.
inline size_t fimDoSegmento(const std::string& j, size_t inicio)
{
    for (size_t i = inicio + 2; i + 1 < j.size(); ++i)
        if (static_cast<uint8_t>(j[i]) == 0xFF)
        {
            const auto m = static_cast<uint8_t>(j[i + 1]);
            if (m != 0x00 && !(m >= 0xD0 && m <= 0xD7))
                return i;
        }
    return j.size();
}

// A valid progressive JPEG whose first scan, the DC of all three components at full precision, is sent again
// `repeticoes` times: each repetition is legal, rewrites the same coefficients, and costs a pass over the picture.
inline std::string jpegVarreduraRepetida(int lado, int repeticoes)
{
    static const jpeg_scan_info roteiro[] = {
        {3, {0, 1, 2, 0}, 0, 0, 0, 0},
        {1, {0, 0, 0, 0}, 1, 63, 0, 0},
        {1, {1, 0, 0, 0}, 1, 63, 0, 0},
        {1, {2, 0, 0, 0}, 1, 63, 0, 0},
    };
    const std::string j = jpegProgressivo(lado, lado, true, roteiro, 4);
    const size_t sos = j.find("\xFF\xDA");
    const size_t fim = fimDoSegmento(j, sos);
    const std::string varredura = j.substr(sos, fim - sos);
    std::string r = j.substr(0, fim);
    for (int i = 0; i < repeticoes; ++i)
        r += varredura;
    return r + j.substr(fim);
}

} // namespace imagens_teste
