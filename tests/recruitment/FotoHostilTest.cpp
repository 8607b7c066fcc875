// Hostile pictures sent as a candidate's photo: each is refused or converted within the photo's budget of work,
// counted by the converter, and of memory, measured as the peak resident size of a child process that converts it.
#include "../platform/image/support/ImagensTeste.h"
#include "../platform/image/support/JpegHostil.h"
#include "uProcessaImagem.h"

#include <functional>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace imagens_teste;

namespace
{

// ---- Hostile pictures, made here ----

// A small progressive JPEG whose frame header declares `largura` × `altura`: the decoder must hold the coefficients
// of the whole declared picture before the first scan ends.
std::string jpegDeclaradoEnorme(uint16_t largura, uint16_t altura)
{
    std::string j = jpegProgressivo(16, 16, false);
    const size_t sof = j.find("\xFF\xC2");
    j[sof + 5] = static_cast<char>(altura >> 8);
    j[sof + 6] = static_cast<char>(altura & 0xFF);
    j[sof + 7] = static_cast<char>(largura >> 8);
    j[sof + 8] = static_cast<char>(largura & 0xFF);
    return j;
}

std::string blocoPng(const std::string& tipo, const std::string& dados)
{
    std::string r;
    for (int i = 3; i >= 0; --i)
        r += static_cast<char>((dados.size() >> (8 * i)) & 0xFF);
    const std::string corpo = tipo + dados;
    r += corpo;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(corpo.data()), static_cast<uInt>(corpo.size()));
    for (int i = 3; i >= 0; --i)
        r += static_cast<char>((crc >> (8 * i)) & 0xFF);
    return r;
}

// A black 1-bit greyscale PNG: a few kilobytes that decode to three bytes a pixel.
std::string pngBomba(uint32_t largura, uint32_t altura)
{
    std::string ihdr;
    for (uint32_t v : {largura, altura})
        for (int i = 3; i >= 0; --i)
            ihdr += static_cast<char>((v >> (8 * i)) & 0xFF);
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);
    const std::string linhas(static_cast<size_t>(altura) * (1 + (largura + 7) / 8), '\0');
    uLongf tamanho = compressBound(static_cast<uLong>(linhas.size()));
    std::string compactado(tamanho, '\0');
    compress2(reinterpret_cast<Bytef*>(compactado.data()), &tamanho, reinterpret_cast<const Bytef*>(linhas.data()),
              static_cast<uLong>(linhas.size()), 9);
    compactado.resize(tamanho);
    return std::string("\x89PNG\r\n\x1a\n", 8) + blocoPng("IHDR", ihdr) + blocoPng("IDAT", compactado) +
           blocoPng("IEND", "");
}

// A GIF whose logical screen is `largura` × `altura` and whose only frame is one pixel: some 35 bytes.
std::string gifBomba(int largura, int altura, int larguraQuadro = 1, int alturaQuadro = 1, int linhasEscritas = 1)
{
    std::string saida;
    int erro = 0;
    GifFileType* g = EGifOpen(&saida, escreverGif, &erro);
    GifColorType cores[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* mapa = GifMakeMapObject(2, cores);
    EGifPutScreenDesc(g, largura, altura, 1, 0, mapa);
    EGifPutImageDesc(g, 0, 0, larguraQuadro, alturaQuadro, false, nullptr);
    std::vector<GifPixelType> linha(static_cast<size_t>(larguraQuadro), 0);
    for (int y = 0; y < linhasEscritas; ++y)
        EGifPutLine(g, linha.data(), larguraQuadro);
    // The file is cut where the frame's rows stop: closing would fail on a frame left unfinished.
    const std::string r = saida;
    EGifCloseFile(g, &erro);
    GifFreeMapObject(mapa);
    return linhasEscritas == alturaQuadro ? saida : r;
}

// A 1-bit BMP: its rows are all in the file (an eighth of a byte a pixel) and decode to three bytes a pixel.
std::string bmp1Bit(int32_t largura, int32_t altura)
{
    const uint32_t bytesLinha = ((static_cast<uint32_t>(largura) + 31) / 32) * 4;
    std::string b(14 + 40 + 8, '\0');
    const auto por32 = [&b](size_t pos, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    por32(10, 14 + 40 + 8);
    por32(14, 40);
    por32(18, static_cast<uint32_t>(largura));
    por32(22, static_cast<uint32_t>(altura));
    b[26] = 1;
    b[28] = 1;
    por32(46, 2);
    b[58] = b[59] = b[60] = static_cast<char>(0xFF);
    b.append(static_cast<size_t>(bytesLinha) * static_cast<size_t>(altura), '\0');
    return b;
}

// ---- The conversion in a child process, whose peak memory is its own ----

enum class TDesfecho
{
    convertida,
    grande,
    invalida,
    outra
};

struct TMedida
{
    TDesfecho desfecho = TDesfecho::outra;
    uint64_t trabalho = 0;
    long memoriaKiB = 0; // the child's peak beyond an idle child's
};

long picoFilhoKiB(const std::function<void(int)>& trabalhoDoFilho, TMedida* medida)
{
    int canal[2];
    if (pipe(canal) != 0)
        return -1;
    const pid_t filho = fork();
    if (filho == 0)
    {
        close(canal[0]);
        trabalhoDoFilho(canal[1]);
        _exit(0);
    }
    close(canal[1]);
    if (medida)
    {
        TMedida lida;
        if (read(canal[0], &lida, sizeof lida) == static_cast<ssize_t>(sizeof lida))
            *medida = lida;
    }
    close(canal[0]);
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    return uso.ru_maxrss;
}

TMedida converterMedindo(const std::string& bytes)
{
    const long ocioso = picoFilhoKiB([](int) {}, nullptr);
    TMedida medida;
    const long pico = picoFilhoKiB(
        [&bytes](int canal) {
            TMedida m;
            TOrcamentoImagem orcamento(kMaxPixelsFoto, kMemoriaFoto, kTrabalhoFoto);
            try
            {
                converterFoto(bytes, orcamento);
                m.desfecho = TDesfecho::convertida;
            }
            catch (const EImagemGrande&)
            {
                m.desfecho = TDesfecho::grande;
            }
            catch (const EImagemInvalida&)
            {
                m.desfecho = TDesfecho::invalida;
            }
            catch (const std::exception&)
            {
                m.desfecho = TDesfecho::outra;
            }
            m.trabalho = orcamento.trabalho();
            (void)!write(canal, &m, sizeof m);
        },
        &medida);
    medida.memoriaKiB = pico - ocioso;
    return medida;
}

const char* nome(TDesfecho d)
{
    switch (d)
    {
    case TDesfecho::convertida:
        return "convertida";
    case TDesfecho::grande:
        return "grande";
    case TDesfecho::invalida:
        return "invalida";
    case TDesfecho::outra:
        return "outra";
    }
    return "?";
}

// What the decoder may hold beside the budget's bytes: its code's own heap, the re-encoded photo and the allocator's
// rounding.
constexpr long kFolgaKiB = 12 * 1024;
constexpr long kMemoriaMaximaKiB = static_cast<long>(kMemoriaFoto / 1024) + kFolgaKiB;

TEST(FotoHostil, EachHostilePictureIsRefusedOrConvertedWithinTheBudgetOfWorkAndMemory)
{
    const std::string progressiva = jpegProgressivo(1600, 1200, false);
    struct TCaso
    {
        const char* nome;
        std::string bytes;
        TDesfecho esperado;
    };
    const std::vector<TCaso> casos = {
        // Well-made pictures stay accepted.
        {"JPEG progressivo comum", progressiva, TDesfecho::convertida},
        {"JPEG grande", gravarJPEG(gradiente(4000, 3000), 85), TDesfecho::convertida},
        {"PNG comum", png(1200, 900), TDesfecho::convertida},
        // A legal scan sent again and again: refused past the scan limit, or once its passes spend the budget.
        {"varredura repetida 600 vezes", jpegVarreduraRepetida(512, 600), TDesfecho::invalida},
        {"varredura repetida, imagem grande", jpegVarreduraRepetida(2048, 60), TDesfecho::grande},
        // Sizes declared beyond the memory allowed, refused before the decoder's buffers exist.
        {"JPEG progressivo declarando 7000 × 7000", jpegDeclaradoEnorme(7000, 7000), TDesfecho::grande},
        {"bomba PNG 6000 × 6000", pngBomba(6000, 6000), TDesfecho::grande},
        {"bomba GIF, tela 7000 × 7000", gifBomba(7000, 7000), TDesfecho::grande},
        {"BMP de 1 bit 11000 × 4000", bmp1Bit(11000, 4000), TDesfecho::grande},
        // Truncated files end early, their work short of the budget.
        {"JPEG progressivo cortado", progressiva.substr(0, progressiva.size() / 2), TDesfecho::invalida},
        {"GIF com quadro enorme cortado", gifBomba(200, 200, 60000, 800, 2), TDesfecho::invalida},
        {"PNG comum cortado", png(1200, 900).substr(0, 4000), TDesfecho::invalida},
    };
    for (const TCaso& c : casos)
    {
        const TMedida m = converterMedindo(c.bytes);
        EXPECT_STREQ(nome(m.desfecho), nome(c.esperado)) << c.nome;
        EXPECT_LE(m.trabalho, kTrabalhoFoto) << c.nome;
        EXPECT_LE(m.memoriaKiB, kMemoriaMaximaKiB) << c.nome;
    }
}

} // namespace
