/*
 * Turns display lists into PDFs and judges them from outside, through the poppler command-line
 * tools. The fixture lays out the receipt template, writes its PDF to a temporary file, and its
 * tests look for text, fonts and page size in what the tools print. The clipping test instead
 * builds a display list by hand, has its page drawn as a grey image and looks for ink inside and
 * outside each box. Temporary names carry the process id, so test processes running at once do not
 * overwrite each other's files.
 */
#include "PdfRelatorio.h"

#include "SaidaComando.h"
#include "support/DadosRelatorioTeste.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace
{
// The PDF of the receipt fixture, written where the poppler tools can read it.
struct PdfRecibo : ::testing::Test
{
    void SetUp() override
    {
        auto pessoas = pessoasTeste();
        auto eventos = eventosTeste();
        const auto m = carregarModeloRelatorio(lerArquivoTeste("modelos/recibo_eventos.json"), funcoesTeste());
        TParams params;
        params.CreateParam("ppMensagem", TFieldType::ftString, TParamDirection::pdInput).setValue("Mensagem ção");
        const auto lista =
            montarRelatorio(*m, {{pessoas.get(), eventos.get()}, {"id"}, &params, TDateTime()}, TMedidorPango());
        pdf = gerarPdf(lista);
        caminho = std::filesystem::temp_directory_path() / ("qx_recibo_" + std::to_string(getpid()) + ".pdf");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a tool opens it.
        std::ofstream(caminho, std::ios::binary) << pdf;
    }
    void TearDown() override { std::filesystem::remove(caminho); }

    // Runs a poppler tool on the fixture's PDF and returns its output. The second argument lands
    // after the file name, where pdftotext expects its output file; "-" there sends the text to
    // standard output.
    std::string rodar(const std::string& programa, const std::string& depois = "")
    {
        return saidaComando(programa + " '" + caminho.string() + "' " + depois);
    }

    std::string pdf;
    std::filesystem::path caminho;
};
} // namespace

TEST_F(PdfRecibo, TextReadsBackWithAccents)
{
    ASSERT_TRUE(pdf.starts_with("%PDF-"));
    const std::string texto = rodar("pdftotext -layout -enc UTF-8", "-");
    // The memo's third line is sought in two pieces because it wraps. 3.234,56 is the sum of Ana's
    // two events, 3000 + 234.56.
    for (const char* linha :
         {"Recibo de pagamento", "1 - Ana Souza", "primeira linha", "segunda linha",
          "terceira linha, longa o bastante para não caber na largura do memo", "e seguir na linha de baixo", "Salário",
          "3.000,00", "Horas extras", "3.234,56", "2 - Bruno Lima", "Mensagem ção"})
        EXPECT_NE(texto.find(linha), std::string::npos) << linha << "\n" << texto;
}

TEST_F(PdfRecibo, FontsAreEmbeddedSubsets)
{
    std::istringstream linhas(rodar("pdffonts"));
    std::string linha;
    int fontes = 0;
    bool sans = false, mono = false;
    std::getline(linhas, linha);
    std::getline(linhas, linha); // header and rule
    while (std::getline(linhas, linha))
    {
        if (linha.empty())
            continue;
        ++fontes;
        std::istringstream campos(linha);
        std::string nome;
        campos >> nome;
        // A subset's name carries six capitals and "+"; the "emb" and "sub" columns both answer yes.
        EXPECT_EQ(nome.find('+'), 6u) << linha;
        EXPECT_NE(linha.find("yes yes"), std::string::npos) << linha;
        sans = sans || nome.find("LiberationSans") != std::string::npos;
        mono = mono || nome.find("DejaVuSansMono") != std::string::npos;
    }
    EXPECT_GE(fontes, 1);
    EXPECT_TRUE(sans);
    EXPECT_TRUE(mono);
}

TEST_F(PdfRecibo, PageIsA4)
{
    const std::string info = rodar("pdfinfo");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    // 210 x 297 mm at 72 points per 25.4 mm gives 595.276 x 841.89.
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595.276 x 841.89 pts \\(A4\\)"))) << info;
}

namespace
{
// A page drawn by poppler at 72 dpi, in grey: whether any pixel of a rectangle (in millimetres) holds ink.
struct PaginaDesenhada
{
    std::vector<unsigned char> cinza; // one byte per pixel, 0 black, 255 white
    int largura = 0, altura = 0;

    // Millimetres are truncated to pixels and the end is exclusive: 10 to 30 mm covers columns 28
    // to 84. The rectangle is clamped to the image, so an empty image never shows ink.
    bool temTinta(double x0, double y0, double x1, double y1) const
    {
        const auto px = [](double mm) { return static_cast<int>(mm * 72.0 / 25.4); };
        for (int y = std::max(0, px(y0)); y < std::min(altura, px(y1)); ++y)
            for (int x = std::max(0, px(x0)); x < std::min(largura, px(x1)); ++x)
                if (cinza[static_cast<size_t>(y * largura + x)] < 128)
                    return true;
        return false;
    }
};

// With -singlefile, pdftoppm adds no page number, so the image is found at the base name plus
// ".pgm".
PaginaDesenhada desenhar(const std::string& pdf)
{
    const auto base = std::filesystem::temp_directory_path() / ("qx_recorte_" + std::to_string(getpid()));
    const auto arquivo = base.string() + ".pdf";
    std::ofstream(arquivo, std::ios::binary) << pdf;
    // A plain PGM: a header of four numbers, then the bytes.
    saidaComando("pdftoppm -r 72 -gray -singlefile '" + arquivo + "' '" + base.string() + "'");
    PaginaDesenhada p;
    std::ifstream pgm(base.string() + ".pgm", std::ios::binary);
    std::string magia;
    int maximo = 0;
    pgm >> magia >> p.largura >> p.altura >> maximo;
    // One whitespace byte separates the header from the pixels; left unread, it would shift every
    // pixel by one.
    pgm.get();
    p.cinza.resize(static_cast<size_t>(std::max(0, p.largura * p.altura)));
    pgm.read(reinterpret_cast<char*>(p.cinza.data()), static_cast<std::streamsize>(p.cinza.size()));
    std::filesystem::remove(arquivo);
    std::filesystem::remove(base.string() + ".pgm");
    // Checked after the files are removed, so a failed drawing leaves none behind. ASSERT_EQ
    // cannot be used in a function that returns a value.
    EXPECT_EQ(magia, "P5");
    return p;
}

TItemExibicao texto(double x, double y, double largura, const std::string& t, TAlinhamento a)
{
    TItemExibicao it;
    it.x = x;
    it.y = y;
    it.largura = largura;
    it.altura = 10;
    it.texto = t;
    it.tamanho = 20;
    it.alinhamento = a;
    return it;
}
} // namespace

// A text wider than its box is cut at the box's edges, whatever its alignment; a text that fits, and one without a
// width, are drawn whole.
TEST(PdfRecorte, OnlyWhatOverflowsItsBoxIsCut)
{
    // At about 6 mm a letter this runs to some 140 mm, wider than each non-zero box it is put in
    // below.
    const std::string largo(24, 'M');
    TListaExibicao lista;
    lista.paginas.emplace_back();
    auto& itens = lista.paginas.back().itens;
    itens.push_back(texto(10, 20, 20, largo, TAlinhamento::taEsquerda));
    itens.push_back(texto(170, 50, 20, largo, TAlinhamento::taDireita));
    itens.push_back(texto(80, 80, 50, largo, TAlinhamento::taCentro));
    itens.push_back(texto(10, 110, 100, "MMMM", TAlinhamento::taDireita));
    itens.push_back(texto(10, 140, 0, largo, TAlinhamento::taEsquerda));
    const auto p = desenhar(gerarPdf(lista));
    // Without a real image the EXPECT_FALSE checks below would pass on nothing; an A4 page is
    // about 595 pixels wide here.
    ASSERT_GT(p.largura, 500);

    EXPECT_TRUE(p.temTinta(10, 20, 30, 30));
    // The probes for stray ink start 1 mm outside the box, clear of pixel rounding at its edge,
    // and reach 2 mm above and below it. Rows are 30 mm apart, so no probe touches a neighbour's
    // text.
    EXPECT_FALSE(p.temTinta(31, 18, 210, 32)) << "left-aligned text past its box";
    EXPECT_TRUE(p.temTinta(170, 50, 190, 60));
    EXPECT_FALSE(p.temTinta(0, 48, 169, 62)) << "right-aligned text before its box";
    EXPECT_TRUE(p.temTinta(80, 80, 130, 90));
    EXPECT_FALSE(p.temTinta(0, 78, 79, 92)) << "centred text before its box";
    EXPECT_FALSE(p.temTinta(131, 78, 210, 92)) << "centred text past its box";
    // "MMMM" at 20 points is about 24 mm wide: right-aligned in a box of 100 it starts near 86 mm.
    EXPECT_TRUE(p.temTinta(80, 110, 110, 120));
    EXPECT_FALSE(p.temTinta(10, 110, 75, 120));
    EXPECT_TRUE(p.temTinta(150, 140, 200, 150)) << "a text with no width is never cut";
}
