#include "MotorRelatorio.h"

#include "Mensagem.h"
#include "PdfRelatorio.h"
#include "support/DadosRelatorioTeste.h"

#include <gtest/gtest.h>

namespace
{
const TDateTime kImpressao = EncodeDateTime(2024, 3, 15, 14, 5, 0);

std::string imprimir(const std::string& modelo, const TDadosRelatorio& dados)
{
    const auto m = carregarModeloRelatorio(lerArquivoTeste("modelos/" + modelo), funcoesTeste());
    return montarRelatorio(*m, dados, TMedidorPango()).dump();
}

struct RelacaoSalarios : ::testing::Test
{
    std::string imprimirCom(bool quebraPagina)
    {
        params.CreateParam("ppCompetencia", TFieldType::ftString, TParamDirection::pdInput).setValue("03/2024");
        params.CreateParam("ppQuebraPagina", TFieldType::ftBoolean, TParamDirection::pdInput)
            .setValue(Variant(quebraPagina));
        return imprimir("relacao_salarios.json", {{dados.get()}, {}, &params, kImpressao});
    }
    std::unique_ptr<TDataSet> dados = salariosTeste();
    TParams params;
};
} // namespace

// Groups break on the department; the Boolean parameter puts each on its own page, and the page header then reads
// "Página 2 de 3". Sums per group and over the report, the number mask and the CPF edit mask are in the dump.
TEST_F(RelacaoSalarios, GroupsWithPageBreakByParameter)
{
    const std::string dump = imprimirCom(true);
    compararGolden("relacao_salarios_quebra", dump);
    EXPECT_NE(dump.find("\"Página 2 de 3\""), std::string::npos);
    EXPECT_NE(dump.find("\"1.234,50\""), std::string::npos);
    EXPECT_NE(dump.find("\"123.456.789-09\""), std::string::npos);
    EXPECT_NE(dump.find("\"3.734,50\""), std::string::npos) << "total of the first department";
    EXPECT_NE(dump.find("\"1.007.834,74\""), std::string::npos) << "total of the report";
}

TEST_F(RelacaoSalarios, GroupsWithoutPageBreakStayOnOnePage)
{
    const std::string dump = imprimirCom(false);
    compararGolden("relacao_salarios_continua", dump);
    EXPECT_NE(dump.find("\"Página 1 de 1\""), std::string::npos);
    EXPECT_EQ(dump.find("page 2 "), std::string::npos);
}

// A master with details and one without: the second still prints, without the event lines; the memo's lone CRs
// break its lines and stretch the band; the summary prints only when its condition holds.
TEST(ReciboEventos, MasterDetailMemoAndPrintIf)
{
    auto pessoas = pessoasTeste();
    auto eventos = eventosTeste();
    TParams params;
    params.CreateParam("ppMensagem", TFieldType::ftString, TParamDirection::pdInput)
        .setValue("Mensagem do RH:  texto de largura fixa");
    TDadosRelatorio dados{{pessoas.get(), eventos.get()}, {"id"}, &params, kImpressao};
    compararGolden("recibo_eventos", imprimir("recibo_eventos.json", dados));

    dados.parametros = nullptr;
    const std::string semMensagem = imprimir("recibo_eventos.json", dados);
    EXPECT_EQ(semMensagem.find("Mensagem do RH"), std::string::npos) << "stored value '' keeps the summary out";
}

TEST(ReciboEventos, UnlinkedSecondPipelineListsEveryRowUnderEachMaster)
{
    auto pessoas = pessoasTeste();
    auto eventos = eventosTeste();
    const std::string dump = imprimir("recibo_eventos.json", {{pessoas.get(), eventos.get()}, {}, nullptr, kImpressao});
    size_t n = 0;
    for (size_t p = dump.find("\"Outra pessoa\""); p != std::string::npos; p = dump.find("\"Outra pessoa\"", p + 1))
        ++n;
    EXPECT_EQ(n, 2u);
}

TEST(ReciboEventos, ManyMastersFlowOverPagesAndKeepEachReceiptTogether)
{
    std::vector<std::vector<Variant>> linhas, eventos;
    for (int i = 1; i <= 40; ++i)
    {
        linhas.push_back({int64_t{i}, "Pessoa " + std::to_string(i), ""});
        for (int k = 0; k < 3; ++k)
            eventos.push_back({int64_t{i}, "Evento " + std::to_string(k), Currency(k)});
    }
    using T = TFieldType;
    auto p = dataSetTeste({{"id", T::ftInteger}, {"nome", T::ftString}, {"observacao", T::ftString}}, linhas);
    auto e = dataSetTeste({{"id", T::ftInteger}, {"descricao", T::ftString}, {"valor", T::ftCurrency}}, eventos);
    const auto m = carregarModeloRelatorio(lerArquivoTeste("modelos/recibo_eventos.json"), funcoesTeste());
    const auto lista = montarRelatorio(*m, {{p.get(), e.get()}, {"id"}, nullptr, kImpressao}, TMedidorPango());
    ASSERT_GT(lista.paginas.size(), 1u);
    const double limite = lista.alturaPagina - 6.35;
    for (const auto& pagina : lista.paginas)
    {
        // Each page starts with the page header and then a master line, never an event cut from its master.
        ASSERT_GE(pagina.itens.size(), 4u);
        EXPECT_NE(pagina.itens[3].texto.find(" - Pessoa "), std::string::npos) << pagina.itens[3].texto;
        for (const auto& it : pagina.itens)
            EXPECT_LE(it.y + it.altura, limite + 1e-6);
    }
}

// The data and the template disagreeing: the engine's parameter error and the system's missing-field message,
// exactly; nothing is laid out.
TEST(MotorRelatorio, ParameterAndFieldErrors)
{
    auto pessoas = pessoasTeste();
    auto eventos = eventosTeste();
    TParams params;
    params.CreateParam("ppNaoDeclarado", TFieldType::ftString, TParamDirection::pdInput).setValue("x");
    EXPECT_EQ(mensagemDe([&] {
                  imprimir("recibo_eventos.json", {{pessoas.get()}, {}, &params, kImpressao});
              }),
              "TppParameterList.GetItemForName: No parameter named, ppNaoDeclarado, exists");

    using T = TFieldType;
    auto semValor = dataSetTeste({{"id", T::ftInteger}, {"descricao", T::ftString}}, {});
    EXPECT_EQ(mensagemDe([&] {
                  imprimir("recibo_eventos.json", {{pessoas.get(), semValor.get()}, {"id"}, nullptr, kImpressao});
              }),
              "O campo valor informado não existe na consulta criada para o relatório.");
    auto semLigacao =
        dataSetTeste({{"codigo", T::ftInteger}, {"descricao", T::ftString}, {"valor", T::ftCurrency}}, {});
    EXPECT_EQ(mensagemDe([&] {
                  imprimir("recibo_eventos.json", {{pessoas.get(), semLigacao.get()}, {"id"}, nullptr, kImpressao});
              }),
              "O campo id informado não existe na consulta criada para o relatório.");
}

TEST(MotorRelatorio, LinkRule)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(camposVinculo("a;b"), (V{"a"}));
    EXPECT_EQ(camposVinculo("a;b;"), (V{"a", "b"}));
    EXPECT_EQ(camposVinculo("codHierarquia;nome;PESSOA_ID;"), (V{"codHierarquia", "nome", "PESSOA_ID"}));
    EXPECT_EQ(camposVinculo(";"), (V{""}));
    EXPECT_EQ(camposVinculo("idPessoa"), (V{"idPessoa"}));
}

// Links on two fields, matched without regard to the case of the field names.
TEST(MotorRelatorio, DetailsJoinOnEveryLinkField)
{
    using T = TFieldType;
    auto mestre =
        dataSetTeste({{"ID", T::ftInteger}, {"Ano", T::ftInteger}, {"nome", T::ftString}, {"observacao", T::ftString}},
                     {{int64_t{1}, int64_t{2023}, "A", ""}, {int64_t{1}, int64_t{2024}, "B", ""}});
    auto detalhe = dataSetTeste(
        {{"id", T::ftInteger}, {"ano", T::ftInteger}, {"descricao", T::ftString}, {"valor", T::ftCurrency}},
        {{int64_t{1}, int64_t{2024}, "só de 2024", Currency(5)}});
    const std::string dump =
        imprimir("recibo_eventos.json", {{mestre.get(), detalhe.get()}, {"id;ano;"}, nullptr, kImpressao});
    const auto b = dump.find("\"1 - B\"");
    const auto evento = dump.find("\"só de 2024\"");
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(evento, std::string::npos);
    EXPECT_GT(evento, b);
}

// startNewPage puts a band at the top of a fresh page, unless the page holds nothing yet; a band taller than the page
// still prints, alone on its page, instead of looping over empty pages.
TEST(MotorRelatorio, StartNewPageAndOversizedBands)
{
    const std::string json = R"j({"format":"quorinax-report","version":1,"bands":[
      {"kind":"title","height_mm":5,"startNewPage":true,"elements":[{"type":"text","text":"Título"}]},
      {"kind":"detail","height_mm":400,"elements":[{"type":"field","field":"nome"}]},
      {"kind":"summary","height_mm":5,"startNewPage":true,"elements":[{"type":"text","text":"Resumo"}]}]})j";
    auto pessoas = pessoasTeste();
    const auto m = carregarModeloRelatorio(json, funcoesTeste());
    const auto lista = montarRelatorio(*m, {{pessoas.get()}, {}, nullptr, kImpressao}, TMedidorPango());
    ASSERT_EQ(lista.paginas.size(), 4u);
    // The title opens the report (nothing to break from); each oversized row takes a page of its own.
    EXPECT_EQ(lista.paginas[0].itens.at(0).texto, "Título");
    EXPECT_EQ(lista.paginas[1].itens.at(0).texto, "Ana Souza");
    EXPECT_EQ(lista.paginas[2].itens.at(0).texto, "Bruno Lima");
    EXPECT_EQ(lista.paginas[3].itens.at(0).texto, "Resumo");
}

// Receipts whose master rows are their lines: each group's footer draws the details linked to the group's rows (its
// totals), and a sub-report title that starts a page does so only for the groups that have such details.
TEST(MotorRelatorio, GroupFooterDrawsTheDetailsOfItsGroup)
{
    const std::string json = R"j({"format":"quorinax-report","version":1,"bands":[
      {"kind":"groupHeader","break":"id","elements":[{"type":"expression","expression":"'Recibo ' + id"}],
       "height_mm":5},
      {"kind":"detail","height_mm":5,"elements":[{"type":"field","field":"descricao"}]},
      {"kind":"groupFooter","break":"id","height_mm":5,"elements":[{"type":"text","text":"Totais"}],
       "subreports":[
         {"pipeline":"DBPipeline2","bands":[{"kind":"detail","height_mm":5,"elements":[
           {"type":"field","field":"liquido","mask":"###,###,##0.00"}]}]},
         {"pipeline":"DBPipeline3","bands":[
           {"kind":"title","height_mm":5,"startNewPage":true,"elements":[{"type":"text","text":"Médias"}]},
           {"kind":"detail","height_mm":5,"elements":[{"type":"field","field":"media"}]}]}]}]})j";
    using T = TFieldType;
    auto linhas = dataSetTeste({{"id", T::ftInteger}, {"descricao", T::ftString}},
                               {{int64_t{1}, "Férias"}, {int64_t{1}, "IRRF"}, {int64_t{2}, "Férias"}});
    auto totais = dataSetTeste({{"id", T::ftInteger}, {"liquido", T::ftCurrency}},
                               {{int64_t{2}, Currency(200)}, {int64_t{1}, Currency(100)}});
    auto medias = dataSetTeste({{"id", T::ftInteger}, {"media", T::ftString}}, {{int64_t{1}, "HE50"}});
    const auto m = carregarModeloRelatorio(json, funcoesTeste());
    const auto lista = montarRelatorio(
        *m, {{linhas.get(), totais.get(), medias.get()}, {"id", "id"}, nullptr, kImpressao}, TMedidorPango());
    std::vector<std::vector<std::string>> paginas;
    for (const auto& p : lista.paginas)
    {
        paginas.emplace_back();
        for (const auto& it : p.itens)
            paginas.back().push_back(it.texto);
    }
    const std::vector<std::vector<std::string>> esperado = {
        {"Recibo 1", "Férias", "IRRF", "Totais", "100,00"},
        {"Médias", "HE50", "Recibo 2", "Férias", "Totais", "200,00"}};
    EXPECT_EQ(paginas, esperado);
}

// A heading marked keepWithNext never ends a page: when it fits but the row after it does not, both go to the next
// page; where both fit, the heading stays where it is.
TEST(MotorRelatorio, AHeadingGoesToTheNextPageWithWhatFollowsIt)
{
    const auto imprimirComAltura = [](double altura) {
        const std::string json = R"j({"format":"quorinax-report","version":1,"bands":[
          {"kind":"detail","height_mm":)j" +
                                 std::to_string(altura) +
                                 R"j(,"elements":[{"type":"field","field":"nome"}],"subreports":[
            {"pipeline":"DBPipeline2","bands":[
              {"kind":"title","height_mm":6,"keepWithNext":true,"elements":[{"type":"text","text":"Eventos"}]},
              {"kind":"detail","height_mm":6,"elements":[{"type":"field","field":"descricao"}]}]}]}]})j";
        using T = TFieldType;
        auto mestre = dataSetTeste({{"id", T::ftInteger}, {"nome", T::ftString}}, {{int64_t{1}, "Ana Souza"}});
        auto eventos = dataSetTeste({{"id", T::ftInteger}, {"descricao", T::ftString}}, {{int64_t{1}, "Salário"}});
        const auto m = carregarModeloRelatorio(json, funcoesTeste());
        const auto lista =
            montarRelatorio(*m, {{mestre.get(), eventos.get()}, {"id"}, nullptr, kImpressao}, TMedidorPango());
        std::vector<std::vector<std::string>> paginas;
        for (const auto& p : lista.paginas)
        {
            paginas.emplace_back();
            for (const auto& it : p.itens)
                paginas.back().push_back(it.texto);
        }
        return paginas;
    };
    // A4 less the margins leaves 284.3 mm: 275 + 6 fits the heading alone, 265 + 12 fits both.
    using P = std::vector<std::vector<std::string>>;
    EXPECT_EQ(imprimirComAltura(275), (P{{"Ana Souza"}, {"Eventos", "Salário"}}));
    EXPECT_EQ(imprimirComAltura(265), (P{{"Ana Souza", "Eventos", "Salário"}}));
}

// The time clock's hours are times counted from day zero: their sum is the month's duration, and the elapsed-hours
// mask prints it past 24 hours; a group without any prints zero hours.
TEST(MotorRelatorio, TimesAddAsDurationsAndPrintAsElapsedHours)
{
    const std::string json = R"j({"format":"quorinax-report","version":1,"bands":[
      {"kind":"groupHeader","break":"id","height_mm":5,"elements":[{"type":"field","field":"id"}]},
      {"kind":"detail","height_mm":5,"elements":[{"type":"field","field":"horas","mask":"hh:nn"}]},
      {"kind":"groupFooter","break":"id","height_mm":5,"elements":[
        {"type":"sum","expression":"horas","mask":"[hh]:nn"}]}]})j";
    using T = TFieldType;
    const auto hora = [](int h, int m) { return Variant(EncodeTime(h, m, 0)); };
    auto dias = dataSetTeste({{"id", T::ftInteger}, {"horas", T::ftDateTime}}, {{int64_t{1}, hora(8, 48)},
                                                                                {int64_t{1}, hora(9, 0)},
                                                                                {int64_t{1}, hora(23, 59)},
                                                                                {int64_t{1}, hora(0, 1)},
                                                                                {int64_t{2}, Variant::Null()}});
    const auto m = carregarModeloRelatorio(json, funcoesTeste());
    const auto lista = montarRelatorio(*m, {{dias.get()}, {}, nullptr, kImpressao}, TMedidorPango());
    std::vector<std::string> textos;
    for (const auto& it : lista.paginas.at(0).itens)
        textos.push_back(it.texto);
    EXPECT_EQ(textos, (std::vector<std::string>{"1", "08:48", "09:00", "23:59", "00:01", "41:48", "2", "", "00:00"}));
}
