// The picture layer: every format read by its content, transparency on white, a GIF's first frame, sizes refused
// before decoding, stretching, and the bitmap's layout.
#include "support/ImagensTeste.h"

#include <gtest/gtest.h>

using namespace imagens_teste;

namespace
{

// Returns red, green and blue, in that order; the coordinates are not checked.
std::array<int, 3> pixel(const TImagemRGB& i, int x, int y)
{
    const uint8_t* p = i.linha(y) + x * 3;
    return {p[0], p[1], p[2]};
}

// Each byte passes through uint8_t so that a char above 0x7F is not sign-extended, and the last is
// widened before its shift so that it cannot reach an int's sign bit. Bytes 76 75 00 00 (hex) give
// 0x7576 = 30070.
uint32_t le32(const std::string& b, size_t pos)
{
    return static_cast<uint8_t>(b[pos]) | static_cast<uint8_t>(b[pos + 1]) << 8 |
           static_cast<uint8_t>(b[pos + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[pos + 3])) << 24;
}

TEST(Imagem, EachFormatIsReadByItsContentAndTransparencyLiesOnWhite)
{
    // Columns 0 to 4 of rows 0 to 3 are transparent and hold black, so white at (0, 0) can only
    // come from the background.
    const TImagemRGB p = lerImagem(png(10, 8), 1000);
    EXPECT_EQ(p.largura, 10);
    EXPECT_EQ(p.altura, 8);
    EXPECT_EQ(pixel(p, 0, 0), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(pixel(p, 9, 7), (std::array<int, 3>{200, 20, 20}));

    // The GIF's first frame: green over blue, its transparent column white; the all-blue second frame is not read.
    const TImagemRGB g = lerImagem(gif(6, 4), 1000);
    EXPECT_EQ(pixel(g, 0, 0), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(pixel(g, 3, 0), (std::array<int, 3>{0, 200, 0}));
    EXPECT_EQ(pixel(g, 3, 3), (std::array<int, 3>{0, 0, 200}));

    // A row of 31 pixels is 93 bytes, padded to 96 in the bitmap, so equality also shows that the
    // padding is skipped and the blue-first order undone.
    const TImagemRGB original = gradiente(31, 17);
    const TImagemRGB b = lerImagem(gravarBMP24(original), 1000);
    EXPECT_EQ(b.pixels, original.pixels);

    // JPEG loses detail even at quality 100, hence the tolerance. The gradient's red is 30 × 255 /
    // 30 = 255 in the last column and its green 0 in the top row.
    const TImagemRGB j = lerImagem(gravarJPEG(original, 100), 1000);
    // Fatal, because reading column 30 of a narrower picture would leave its row.
    ASSERT_EQ(j.largura, 31);
    EXPECT_NEAR(pixel(j, 30, 16)[0], 255, 8);
    EXPECT_NEAR(pixel(j, 0, 0)[1], 0, 8);
}

// The PNG reader's transforms: 16-bit samples, grey and interlaced rows end as the same 8-bit RGB pixels.
TEST(Imagem, PngSampleDepthsGreyAndInterlacingReadAsTheSamePixels)
{
    const TImagemRGB original = gradiente(13, 9);
    // Encodes the gradient with libpng's row interface, which allows the colour type, depth and
    // interlacing to be chosen, and returns the file's bytes.
    const auto gravar = [&](int tipoCor, int bitsPorAmostra, int entrelacamento) {
        std::string saida;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng takes a plain function, so the lambda captures nothing and reaches `saida`
        // through the io pointer.
        png_set_write_fn(
            png, &saida,
            [](png_structp p, png_bytep dados, size_t n) {
                static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(dados), n);
            },
            nullptr);
        png_set_IHDR(png, info, 13, 9, bitsPorAmostra, tipoCor, entrelacamento, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        const int canais = tipoCor == PNG_COLOR_TYPE_GRAY ? 1 : 3;
        const int bytes = bitsPorAmostra / 8;
        // All rows are allocated up front, so the pointers gathered below stay valid until the
        // picture is written. A 16-bit RGB row takes 13 × 3 × 2 = 78 bytes.
        std::vector<std::vector<uint8_t>> linhas(9, std::vector<uint8_t>(static_cast<size_t>(13 * canais * bytes)));
        std::vector<png_bytep> ponteiros;
        for (int y = 0; y < 9; ++y)
        {
            for (int x = 0; x < 13; ++x)
                for (int c = 0; c < canais; ++c)
                {
                    // Grey takes the green byte, which changes only from row to row.
                    const uint8_t v = canais == 1 ? original.linha(y)[x * 3 + 1] : original.linha(y)[x * 3 + c];
                    // A 16-bit sample repeats the byte in both halves: 0x80 becomes 0x8080, which
                    // reduces to 0x80 again, and the byte order does not matter.
                    for (int b = 0; b < bytes; ++b)
                        linhas[static_cast<size_t>(y)][static_cast<size_t>((x * canais + c) * bytes + b)] = v;
                }
            ponteiros.push_back(linhas[static_cast<size_t>(y)].data());
        }
        // Interlacing goes over the picture in several passes, so libpng is given all the rows at
        // once.
        png_write_image(png, ponteiros.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return saida;
    };
    const TImagemRGB rgb8 = lerImagem(gravar(PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE), 1000);
    EXPECT_EQ(rgb8.pixels, original.pixels);
    EXPECT_EQ(lerImagem(gravar(PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE), 1000).pixels, original.pixels);
    EXPECT_EQ(lerImagem(gravar(PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7), 1000).pixels, original.pixels);
    const TImagemRGB cinza = lerImagem(gravar(PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_ADAM7), 1000);
    // Row 8 is the last: 8 × 255 / 8 = 255.
    EXPECT_EQ(pixel(cinza, 5, 8), (std::array<int, 3>{255, 255, 255}));
    // Index 16 is 5 × 3 + 1, the green byte of column 5; in row 4 it is 4 × 255 / 8 = 127.
    EXPECT_EQ(pixel(cinza, 5, 4),
              (std::array<int, 3>{original.linha(4)[16], original.linha(4)[16], original.linha(4)[16]}));
}

TEST(Imagem, WhatIsNotAReadablePictureIsRefused)
{
    const std::string jpeg = gravarJPEG(gradiente(64, 64), 90);
    const std::vector<std::pair<const char*, std::string>> casos = {
        {"texto", "não sou uma imagem"},
        {"vazio", ""},
        {"JPEG cortado", jpeg.substr(0, jpeg.size() / 2)},
        {"PNG cortado", png(20, 20).substr(0, 60)},
        {"GIF cortado", gif(20, 20).substr(0, 30)},
        {"BMP cortado", gravarBMP24(gradiente(20, 20)).substr(0, 300)},
        {"assinatura só", std::string("\x89PNG\r\n\x1a\n", 8)},
    };
    // The limit is far above the 4096 pixels of the largest picture here, so the refusal comes
    // from the content, not the size.
    for (const auto& [nome, bytes] : casos)
        EXPECT_THROW(lerImagem(bytes, 1'000'000), EImagemInvalida) << nome;
}

TEST(Imagem, AHeaderDeclaringTooManyPixelsIsRefusedBeforeDecoding)
{
    EXPECT_THROW(lerImagem(cabecalhoBmp(100'000, 100'000), 50'000'000), EImagemGrande);
    // A negative height marks a bitmap stored from the top down; its magnitude counts against the
    // limit.
    EXPECT_THROW(lerImagem(cabecalhoBmp(100'000, -100'000), 50'000'000), EImagemGrande);
    EXPECT_THROW(lerImagem(cabecalhoPng(100'000, 100'000), 50'000'000), EImagemGrande);
    // 40 × 40 is 1600 pixels, just over a limit of 1000.
    EXPECT_THROW(lerImagem(gif(40, 40), 1000), EImagemGrande);
    EXPECT_THROW(lerImagem(gravarJPEG(gradiente(40, 40), 80), 1000), EImagemGrande);
}

TEST(Imagem, AJpegIsReducedWhileDecodedNeverBelowTheSizeAsked)
{
    const std::string jpeg = gravarJPEG(gradiente(800, 600), 90);
    // An eighth of 800 × 600 would be 100 × 75, below the 112 rows asked, so the reduction has to
    // stop earlier; a quarter, 200 × 150, is enough.
    const TImagemRGB r = lerJPEG(jpeg, 1'000'000, 89, 112);
    EXPECT_GE(r.largura, 89);
    EXPECT_GE(r.altura, 112);
    EXPECT_LT(r.largura, 800);
    EXPECT_EQ(lerJPEG(jpeg, 1'000'000).largura, 800);
}

TEST(Imagem, StretchingIgnoresProportionsAndAveragesWhatEachPixelCovers)
{
    TImagemRGB xadrez;
    xadrez.largura = 4;
    xadrez.altura = 2;
    // Both rows run black, white, black, white. Reduced to one pixel, four of each average 127.5,
    // rounded to 128.
    xadrez.pixels = {0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255};
    const TImagemRGB r = esticarImagem(xadrez, 1, 1);
    EXPECT_EQ(pixel(r, 0, 0), (std::array<int, 3>{128, 128, 128}));
    // The width halves while the height triples.
    const TImagemRGB alta = esticarImagem(xadrez, 2, 6);
    EXPECT_EQ(alta.largura, 2);
    EXPECT_EQ(alta.altura, 6);
}

TEST(Imagem, TheBitmapIs24BitsBottomUpWithRowsPaddedToFourBytes)
{
    TImagemRGB i = gradiente(89, 112);
    // Three different values in the top-left pixel make both the row order and the channel order
    // visible in the file.
    i.linha(0)[0] = 1;
    i.linha(0)[1] = 2;
    i.linha(0)[2] = 3;
    const std::string b = gravarBMP24(i);
    const uint32_t linha = 268; // 89 × 3 = 267, padded
    ASSERT_EQ(b.size(), 54 + linha * 112);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(le32(b, 2), b.size());
    // The pixels start after a 14-byte file header and a 40-byte information header.
    EXPECT_EQ(le32(b, 10), 54u);
    EXPECT_EQ(le32(b, 14), 40u);
    EXPECT_EQ(le32(b, 18), 89u);
    // A positive height declares the rows as stored from the bottom up.
    EXPECT_EQ(le32(b, 22), 112u);
    EXPECT_EQ(static_cast<uint8_t>(b[28]), 24);
    // The top row is the last one written, blue first.
    const size_t topo = 54 + linha * 111;
    EXPECT_EQ(static_cast<uint8_t>(b[topo]), 3);
    EXPECT_EQ(static_cast<uint8_t>(b[topo + 2]), 1);
}

} // namespace
