// The candidate photo's conversion of a 4000 x 3000 JPEG (a phone's picture), against its goal of 100 ms on one core:
// the whole path the personal-data step runs (decode, reduced by the decoder while decoding; stretch to 89 x 112;
// JPEG of quality 100; decode; 24-bit bitmap), and the full-size decode alone beside it for scale.
#include "uProcessaImagem.h"

#include <benchmark/benchmark.h>

namespace
{

std::string fotoGrande()
{
    TImagemRGB imagem;
    imagem.largura = 4000;
    imagem.altura = 3000;
    imagem.pixels.resize(4000ull * 3000 * 3);
    for (int y = 0; y < imagem.altura; ++y)
        for (int x = 0; x < imagem.largura; ++x)
        {
            uint8_t* p = imagem.linha(y) + x * 3;
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
        }
    return gravarJPEG(imagem, 90);
}

const std::string& jpeg()
{
    static const std::string bytes = fotoGrande();
    return bytes;
}

void BM_ConverterFoto4000x3000(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(converterFoto(jpeg()));
}
BENCHMARK(BM_ConverterFoto4000x3000)->Unit(benchmark::kMillisecond);

void BM_DecodificarJpeg4000x3000Inteiro(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(lerJPEG(jpeg(), kMaxPixelsFoto));
}
BENCHMARK(BM_DecodificarJpeg4000x3000Inteiro)->Unit(benchmark::kMillisecond);

} // namespace
