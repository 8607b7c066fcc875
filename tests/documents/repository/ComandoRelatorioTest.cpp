// `quorinax report validar`: a template checked against what a document hands it, one line per mismatch.
#include "uComandoRelatorio.h"
#include "uVinculosRelatorio.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// The default image of modelo(), so a case fails on its image only when it passes kPngRuim
// instead.
constexpr const char* kPngBom =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAAAAABX3VL4AAAADElEQVR4nGNg+A+EAAYAAf+T0eSJAAAAAElFTkSuQmCC";
// A PNG signature and header, then nothing a decoder can read.
constexpr const char* kPngRuim = "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAAAAABX3VL4AAAAAAAA";

// Splices its arguments into the JSON unescaped, so an expression holding a double quote or a
// backslash would break the template. parametros is either empty, giving an empty array, or
// complete parameter objects.
std::string modelo(const std::string& expressao, const std::string& parametros, const std::string& png = kPngBom)
{
    return R"({"format":"quorinax-report","version":1,"parameters":[)" + parametros +
           R"(],"bands":[{"kind":"detail","height_mm":5,"elements":[
             {"type":"expression","x_mm":0,"y_mm":0,"width_mm":50,"height_mm":5,"expression":")" +
           expressao + R"("},
             {"type":"image","x_mm":60,"y_mm":0,"width_mm":5,"height_mm":5,"png_base64":")" +
           png + R"("}]}]})";
}

class ComandoRelatorio : public ::testing::Test
{
protected:
    // The document is registered once for the suite. validarRelatorio gets only a name and finds
    // the fields, the parameter and the two ids through that registration.
    static void SetUpTestSuite()
    {
        TDescricaoVinculo v;
        v.pipelines.push_back({"DBPipeline1", {"nome", "matricula"}, {}});
        v.parametros.emplace_back("ppTitulo", TTipoValorRelatorio::tvTexto);
        registrarVinculoRelatorio("TESTE_VALIDAR", v, {{"idModeloReciboPag", "idModeloReciboDir"}});
    }
    void SetUp() override
    {
        // The process id keeps two runs at the same time from deleting each other's folder in
        // TearDown.
        pasta = fs::temp_directory_path() / ("qx_validar_" + std::to_string(::getpid()));
        fs::create_directories(pasta);
    }
    void TearDown() override { fs::remove_all(pasta); }

    // Returns the exit code and leaves the output of this call alone in saida and erro, since both
    // are emptied first. The document is named in small letters although it is registered in
    // capitals, so each call also relies on a lookup that ignores case.
    int validar(const std::string& texto)
    {
        const fs::path arquivo = pasta / "modelo.json";
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on disk before it is read back.
        std::ofstream(arquivo, std::ios::binary) << texto;
        saida.str("");
        erro.str("");
        return validarRelatorio(arquivo, "teste_validar", saida, erro);
    }
    static std::vector<std::string> linhas(const std::string& s)
    {
        std::vector<std::string> v;
        std::istringstream in(s);
        for (std::string l; std::getline(in, l);)
            v.push_back(l);
        return v;
    }

    fs::path pasta;
    std::ostringstream saida, erro;
};
} // namespace

TEST_F(ComandoRelatorio, ValidarPrintsOneLinePerMismatchAndFails)
{
    const std::string bom = R"({"name":"ppTitulo","type":"string"})";
    EXPECT_EQ(validar(modelo("nome + param:ppTitulo", bom)), 0) << saida.str();
    EXPECT_EQ(linhas(saida.str()),
              (std::vector<std::string>{
                  "O modelo serve ao documento TESTE_VALIDAR — idModeloReciboPag, idModeloReciboDir."}));

    // An empty esperadas means exactly one line whose wording is left open. The first case expects
    // two lines from one run, so checking has to go on after the first mismatch.
    struct Caso
    {
        const char* nome;
        std::string texto;
        std::vector<std::string> esperadas;
    } casos[] = {
        {"campo ausente e parâmetro não declarado",
         modelo("cargo", ""),
         {"O campo cargo não existe em DBPipeline1.",
          "O parâmetro ppTitulo fornecido pelo documento não é declarado no modelo."}},
        {"imagem ruim",
         modelo("nome", bom, kPngRuim),
         {"Imagem inválida no modelo: 1 imagem não é um PNG válido de até 4000 pixels de lado."}},
        {"função desconhecida", modelo("FuncaoQueNaoExiste(nome)", bom), {}},
        {"não é JSON", "isto não é um modelo", {}},
    };
    for (const Caso& k : casos)
    {
        SCOPED_TRACE(k.nome);
        EXPECT_EQ(validar(k.texto), 1);
        const auto obtidas = linhas(saida.str());
        if (k.esperadas.empty())
            EXPECT_EQ(obtidas.size(), 1u) << saida.str(); // the load error alone
        else
            EXPECT_EQ(obtidas, k.esperadas);
    }

    // These calls go round validar(), so the streams keep earlier text: erro is only searched, and
    // saida is emptied before its lines are compared.
    EXPECT_EQ(validarRelatorio(pasta / "nao_existe.json", "teste_validar", saida, erro), 1);
    EXPECT_NE(erro.str().find("Não foi possível ler o arquivo"), std::string::npos);
    std::ofstream(pasta / "m.json") << modelo("nome", bom);
    saida.str("");
    EXPECT_EQ(validarRelatorio(pasta / "m.json", "OUTRO_DOCUMENTO", saida, erro), 1);
    EXPECT_EQ(linhas(saida.str()),
              (std::vector<std::string>{"Não há descrição dos dados do documento OUTRO_DOCUMENTO."}));
}
