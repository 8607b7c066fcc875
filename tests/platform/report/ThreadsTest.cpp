#include "PdfRelatorio.h"
#include "support/DadosRelatorioTeste.h"

#include <gtest/gtest.h>
#include <thread>

// Prints share the parsed template and nothing else: sixteen threads printing at once lay out what one thread lays
// out alone, and each writes its PDF. Run under ThreadSanitizer with the thread-check build of the README.
TEST(RelatorioThreads, SixteenPrintsAtOnceGiveTheSameDisplayList)
{
    const auto modelo = carregarModeloRelatorio(lerArquivoTeste("modelos/relacao_salarios.json"), funcoesTeste());
    auto imprimir = [&](std::string& dump, std::string& pdf) {
        auto dados = salariosTeste();
        TParams params;
        params.CreateParam("ppCompetencia", TFieldType::ftString, TParamDirection::pdInput).setValue("03/2024");
        params.CreateParam("ppQuebraPagina", TFieldType::ftBoolean, TParamDirection::pdInput).setValue(Variant(true));
        const auto lista =
            montarRelatorio(*modelo, {{dados.get()}, {}, &params, EncodeDate(2024, 3, 15)}, TMedidorPango());
        dump = lista.dump();
        pdf = gerarPdf(lista);
    };
    std::string esperado, pdfEsperado;
    imprimir(esperado, pdfEsperado);

    constexpr int kThreads = 16;
    std::vector<std::string> dumps(kThreads), pdfs(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { imprimir(dumps[static_cast<size_t>(i)], pdfs[static_cast<size_t>(i)]); });
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
    {
        EXPECT_EQ(dumps[static_cast<size_t>(i)], esperado) << "thread " << i;
        EXPECT_TRUE(pdfs[static_cast<size_t>(i)].starts_with("%PDF-")) << "thread " << i;
    }
}
