#include "PdfRelatorio.h"

#include "SaidaComando.h"
#include "support/DadosRelatorioTeste.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <unistd.h>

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
        std::ofstream(caminho, std::ios::binary) << pdf;
    }
    void TearDown() override { std::filesystem::remove(caminho); }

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
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595.276 x 841.89 pts \\(A4\\)"))) << info;
}
