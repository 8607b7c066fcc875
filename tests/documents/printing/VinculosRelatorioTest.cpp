/*
 * Checks a template against the data a document declares it will supply. A binding lists pipelines
 * with their fields and link fields, plus the parameters; verification returns messages, and an
 * empty list means the template fits.
 */
#include "uVinculosRelatorio.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
std::string modelo()
{
    std::ifstream f(std::filesystem::path(QX_TESTS_DIR) / "modelos" / "ligacao.json");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
} // namespace

// A document's binding, registered once, checks templates before they are stored.
TEST(VinculosRelatorio, TemplatesAreCheckedAgainstTheDocumentsBinding)
{
    // The second list of DBPipeline2 holds the fields that link it to DBPipeline1.
    registrarVinculoRelatorio("TesteLigacao", {{{"DBPipeline1", {"a", "b", "nome"}, {}},
                                                {"DBPipeline2", {"a", "b", "descricao"}, {"a", "b"}}},
                                               {{"ppValor", TTipoValorRelatorio::tvTexto}}});
    // The document name is matched without regard to case.
    EXPECT_TRUE(verificarModeloRelatorio(modelo(), "testeligacao").empty());
    EXPECT_EQ(verificarModeloRelatorio("{}", "TesteLigacao"),
              (std::vector<std::string>{"Modelo de relatório em formato não suportado"}));
    EXPECT_EQ(verificarModeloRelatorio(modelo(), "Outro"),
              (std::vector<std::string>{"Não há descrição dos dados do documento Outro."}));
    // Without the detail pipeline and the parameter, all mismatches come back together instead of
    // stopping at the first.
    registrarVinculoRelatorio("TesteSemDetalhe", {{{"DBPipeline1", {"a", "b", "nome"}, {}}}, {}});
    EXPECT_EQ(verificarModeloRelatorio(modelo(), "TesteSemDetalhe"),
              (std::vector<std::string>{"O pipeline DBPipeline2 não é fornecido a este relatório.",
                                        "O parâmetro ppValor não é fornecido a este relatório.",
                                        "O pipeline DBPipeline2 não está ligado ao DBPipeline1 neste relatório."}));
}
