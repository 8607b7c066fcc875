/*
 * Loads report templates from JSON and checks the resulting model, the exact message for each kind
 * of fault, and the comparison of a model with the data it will be bound to. Shipped fixtures
 * cover the valid cases. Faulty ones are small texts wrapped by comBandas and passed to
 * erroAoCarregar, which returns the loader's message. Fault messages are compared whole, so
 * rewording one in the loader means changing it here as well.
 */
#include "ModeloRelatorio.h"

#include "Mensagem.h"
#include "support/DadosRelatorioTeste.h"

#include <gtest/gtest.h>

namespace
{
// Takes the bands as a comma-separated list without the brackets. What is given in extra lands
// before "pipelines", so it must end with its own comma. Only DBPipeline1 is declared, with nome
// and salario, so a case using another field or pipeline gets it as undeclared unless that is the
// fault under test or an earlier check stops the load.
std::string comBandas(const std::string& bandas, const std::string& extra = "")
{
    return R"({"format":"quorinax-report","version":1,)" + extra +
           R"("pipelines":[{"name":"DBPipeline1","fields":["nome","salario"]}],"bands":[)" + bandas + "]}";
}

// Uses the same test functions as the valid fixtures, so Maiusculas and Dobro are known and any
// other function name is a fault.
std::string erroAoCarregar(const std::string& json)
{
    return mensagemDe([&] { carregarModeloRelatorio(json, funcoesTeste()); });
}
} // namespace

TEST(ModeloRelatorio, FixturesLoadWithTheirParts)
{
    const auto m = carregarModeloRelatorio(lerArquivoTeste("modelos/relacao_salarios.json"), funcoesTeste());
    EXPECT_EQ(m->bandas.size(), 7u);
    EXPECT_EQ(m->parametros.size(), 2u);
    // Bands are indexed from 0 in the model, so this is the third one, while the fault messages
    // below count from 1.
    EXPECT_EQ(m->bandas[2].parametroNovaPagina, "ppQuebraPagina");
    EXPECT_DOUBLE_EQ(m->margens[3], 6.35);
    const auto r = carregarModeloRelatorio(lerArquivoTeste("modelos/recibo_eventos.json"), funcoesTeste());
    // Stops the test if there is no sub-report, since the next line indexes it. The sub-report
    // keeps its pipeline as a number, not as the name written in the JSON.
    ASSERT_EQ(r->bandas[1].subRelatorios.size(), 1u);
    EXPECT_EQ(r->bandas[1].subRelatorios[0].pipeline, 1);
    // A PNG file starts with a byte that is not text, followed by the letters "PNG". Skipping that
    // first byte shows that the model holds the decoded image and not its text form.
    EXPECT_EQ(r->bandas[0].elementos[0].imagem.substr(1, 3), "PNG");
}

// Each fault is reported with the band and element where it sits, in Portuguese.
TEST(ModeloRelatorio, FaultsNameTheBandAndElement)
{
    // This fragment is left open after "field":, so that a case adds the field name and the
    // closing brace.
    const std::string campo = R"({"type":"field","x_mm":0,"y_mm":0,"width_mm":10,"height_mm":5,"field":)";
    // Each case should carry a single fault, since loading stops with one message and a second
    // fault could hide the first. Faults of the whole template, such as two detail bands or an
    // unknown page size, carry no band number. Expressions with a call use the R"j( delimiter
    // because the )" after their arguments would end a plain raw string.
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"{}", "Modelo de relatório em formato não suportado"},
        {"isto não é json", "Modelo de relatório em formato não suportado"},
        {R"({"format":"quorinax-report","version":2,"bands":[]})", "Modelo de relatório em formato não suportado"},
        {comBandas(R"({"kind":"detalhe"})"),
         "Modelo de relatório inválido (banda 1): tipo de banda desconhecido \"detalhe\""},
        {comBandas(R"({"kind":"title"},{"kind":"detail","elements":[)" + campo + R"("cpf"}]})"),
         "Modelo de relatório inválido: campo \"cpf\" não declarado em DBPipeline1"},
        {comBandas(R"({"kind":"detail","elements":[{"type":"text"},{"type":"label","name":"rotulo"}]})"),
         "Modelo de relatório inválido (banda 1 (detail), elemento 2 \"rotulo\"): tipo de elemento desconhecido "
         "\"label\""},
        {comBandas(R"({"kind":"detail","elements":[{"type":"expression","expression":"nome +"}]})"),
         "Modelo de relatório inválido (banda 1 (detail), elemento 1): expressão \"nome +\": expressão incompleta"},
        {comBandas(R"j({"kind":"detail","elements":[{"type":"expression","expression":"Maiusculas(1)"}]})j"),
         "Modelo de relatório inválido (banda 1 (detail), elemento 1): expressão \"Maiusculas(1)\": argumento 1 de "
         "Maiusculas é de tipo incompatível com a declaração \"function Maiusculas(const texto: String): String;\""},
        {comBandas(R"j({"kind":"detail","elements":[{"type":"expression","expression":"Dobro(1, 2)"}]})j"),
         "Modelo de relatório inválido (banda 1 (detail), elemento 1): expressão \"Dobro(1, 2)\": a função Dobro "
         "espera 1 argumento(s) e recebeu 2"},
        {comBandas(R"j({"kind":"detail","elements":[{"type":"expression","expression":"Sumir(nome)"}]})j"),
         "Modelo de relatório inválido (banda 1 (detail), elemento 1): expressão \"Sumir(nome)\": função desconhecida "
         "\"Sumir\""},
        {comBandas(R"({"kind":"summary","elements":[{"type":"expression","expression":"param:ppFalta"}]})"),
         "Modelo de relatório inválido (banda 1 (summary), elemento 1): parâmetro não declarado \"ppFalta\""},
        {comBandas(R"({"kind":"groupHeader","break":"nome"})"),
         "Modelo de relatório inválido (banda 1 (groupHeader)): banda de grupo sem banda detail"},
        {comBandas(R"({"kind":"detail"},{"kind":"groupFooter","break":"nome"})"),
         "Modelo de relatório inválido (banda 2 (groupFooter)): groupFooter sem groupHeader de mesma quebra"},
        {comBandas(R"({"kind":"detail","elements":[{"type":"sum","expression":"salario"}]})"),
         "Modelo de relatório inválido (banda 1 (detail), elemento 1): sum e count só cabem em groupFooter ou summary"},
        {comBandas(R"({"kind":"detail"},{"kind":"detail"})"),
         "Modelo de relatório inválido: o modelo tem mais de uma banda detail"},
        {comBandas(R"({"kind":"detail","subreports":[{"pipeline":"DBPipeline1"}]})"),
         "Modelo de relatório inválido (banda 1 (detail)): o sub-relatório deve ler outro pipeline que não o da banda "
         "mestre"},
        {comBandas(R"({"kind":"detail","subreports":[{"pipeline":"DBPipeline2","bands":[{"kind":"pageFooter"}]}]})"),
         "Modelo de relatório inválido (banda 1 (detail), sub-relatório DBPipeline2 banda 1 (pageFooter)): um "
         "sub-relatório aceita só bandas title, detail e summary"},
        {comBandas(R"({"kind":"detail"},{"kind":"summary","subreports":[{"pipeline":"DBPipeline2"}]})"),
         "Modelo de relatório inválido (banda 2 (summary)): sub-relatórios só cabem na banda detail principal e nas "
         "bandas de grupo"},
        {comBandas(R"({"kind":"detail","pipeline":"DBPipeline16"})"),
         "Modelo de relatório inválido (banda 1 (detail)): pipeline desconhecido \"DBPipeline16\""},
        {comBandas(R"({"kind":"detail","height_mm":-3})"),
         "Modelo de relatório inválido (banda 1 (detail)): \"height_mm\" fora dos limites"},
        {comBandas("", R"("page":{"size":"Letter"},)"),
         "Modelo de relatório inválido: tamanho de página não suportado \"Letter\""},
    };
    // The JSON is printed on failure, as the expected text alone may not tell which case broke.
    for (const auto& [json, esperado] : casos)
        EXPECT_EQ(erroAoCarregar(json), esperado) << json;
}

TEST(ModeloRelatorio, LimitsOnSizeDepthAndElements)
{
    // One blank more than the limit. Text that is not JSON is otherwise reported as an unsupported
    // format, so this message shows that the size is checked before the content is parsed.
    EXPECT_EQ(erroAoCarregar(std::string(kTamanhoMaximoModelo + 1, ' ')),
              "Modelo de relatório inválido: o texto passa de 1 MB");
    // Only 200 characters and properly closed, so nothing but the depth of the brackets can be the
    // reason for refusal.
    EXPECT_EQ(erroAoCarregar(std::string(100, '[') + std::string(100, ']')),
              "Modelo de relatório inválido: aninhamento profundo demais");
    std::string elementos;
    // The "<=" makes one element more than the limit, and the fault is placed on that one: 5001
    // when 5000 are allowed. The numbers are written out in the expected message, so changing the
    // constant means changing that text too.
    for (int i = 0; i <= kElementosMaximosModelo; ++i)
        elementos += std::string(i ? "," : "") + R"({"type":"text"})";
    EXPECT_EQ(erroAoCarregar(comBandas(R"({"kind":"summary","elements":[)" + elementos + "]}")),
              "Modelo de relatório inválido (banda 1 (summary), elemento 5001): o modelo passa de 5000 elementos");
}

// Checking a template against what its caller binds, before it is stored.
TEST(ModeloRelatorio, CheckedAgainstABindingDescription)
{
    const auto m = carregarModeloRelatorio(lerArquivoTeste("modelos/recibo_eventos.json"), funcoesTeste());
    // Each pipeline gives its name, its fields and the fields that link it to the master.
    // DBPipeline1 is the master and needs no link; DBPipeline2 is linked by id. Field names match
    // without regard to case: "ID" is accepted here and "id" is not reported below.
    TDescricaoVinculo certo{
        {{"DBPipeline1", {"ID", "nome", "observacao"}, {}}, {"DBPipeline2", {"id", "descricao", "valor"}, {"id"}}},
        {{"ppMensagem", TTipoValorRelatorio::tvTexto}}};
    EXPECT_TRUE(verificarModeloContraVinculo(*m, certo).empty());

    // Three things differ from the description above: observacao is gone, ppMensagem is an
    // integer, and DBPipeline2 has lost its link.
    TDescricaoVinculo errado{{{"DBPipeline1", {"id", "nome"}, {}}, {"DBPipeline2", {"id", "descricao", "valor"}, {}}},
                             {{"ppMensagem", TTipoValorRelatorio::tvInteiro}}};
    // Problems are collected rather than stopping at the first, and come back in a fixed order,
    // here the field, then the parameter, then the link. The comparison covers that order and
    // would also fail on an extra message.
    EXPECT_EQ(verificarModeloContraVinculo(*m, errado),
              (std::vector<std::string>{"O campo observacao não existe em DBPipeline1.",
                                        "O parâmetro ppMensagem tem tipo diferente do fornecido.",
                                        "O pipeline DBPipeline2 não está ligado ao DBPipeline1 neste relatório."}));
}
