#include "uArquivoConexao.h"
#include "uConnection.h"
#include "uExceptions.h"
#include "uIniFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace
{

TParametrosConexao conexao()
{
    TParametrosConexao p;
    p.database = "rh_novo";
    p.servidor = "db.interno";
    p.porta = "5433";
    p.usuario = "portal";
    p.esquema = "empresa";
    return p;
}

// The connection keys change where they are; every other key, comment and section stays as the administrator wrote
// it, and keys the section lacked are added to it, not to whichever section ends the file.
TEST(ArquivoConexao, AtualizaASecaoDaConexaoEGuardaOResto)
{
    struct Caso
    {
        const char* nome;
        std::string atual;
        std::string esperado;
    };
    const std::string banco = std::string("banco=") + PROVEDOR_CONECTAVEL;
    const Caso casos[] = {
        {"arquivo novo", "",
         "[rh_novo]\nservidor=db.interno\nporta=5433\nusuario=portal\nsenha=XYZ\nschema=empresa\n" + banco +
             "\ndebug=\n"},
        {"seção web e chaves próprias",
         "; portal da matriz\n[rh]\nservidor=antigo\nporta=5432\nusuario=velho\nsenha=abc\nschema=rh\n" + banco +
             "\ndebug=PC\n\n[web]\nurlBase=https://rh.example/\nendereco=0.0.0.0\n",
         "; portal da matriz\n[rh_novo]\nservidor=db.interno\nporta=5433\nusuario=portal\nsenha=XYZ\nschema=empresa\n" +
             banco + "\ndebug=PC\n\n[web]\nurlBase=https://rh.example/\nendereco=0.0.0.0\n"},
        {"chaves que faltam entram na primeira seção", "[rh]\nServidor = antigo\ndebug=C\n\n[web]\nurlBase=x\n",
         "[rh_novo]\nservidor=db.interno\ndebug=C\nporta=5433\nusuario=portal\nsenha=XYZ\nschema=empresa\n" + banco +
             "\n\n[web]\nurlBase=x\n"},
        {"fim de linha do Windows", "[rh]\r\nservidor=a\r\n[web]\r\nurlBase=x",
         "[rh_novo]\r\nservidor=db.interno\r\nporta=5433\r\nusuario=portal\r\nsenha=XYZ\r\nschema=empresa\r\n" + banco +
             "\r\n[web]\r\nurlBase=x"},
        {"sem seção", "; só um comentário",
         "; só um comentário\n[rh_novo]\nservidor=db.interno\nporta=5433\nusuario=portal\nsenha=XYZ\nschema=empresa\n" +
             banco + "\ndebug=\n"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(textoComConexao(c.atual, conexao(), "XYZ"), c.esperado) << c.nome;
}

class ArquivoConexaoEmDisco : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pasta = std::filesystem::temp_directory_path() / ("qx-arquivo-conexao-" + std::to_string(getpid()));
        std::filesystem::create_directories(pasta);
    }
    void TearDown() override { std::filesystem::remove_all(pasta); }

    static std::string ler(const std::filesystem::path& arquivo)
    {
        std::ifstream in(arquivo, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path pasta;
};

TEST_F(ArquivoConexaoEmDisco, GravaPorCimaSemPerderAsOutrasSecoesESoParaODono)
{
    const auto arquivo = pasta / "WebConfig.ini";
    std::ofstream(arquivo) << "[rh]\nservidor=antigo\ndebug=P\n[web]\nurlBase=https://rh.example/\n";
    std::filesystem::permissions(arquivo, std::filesystem::perms::all);
    gravarArquivoConexao(arquivo, conexao());

    const TIniFile ini(arquivo);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"rh_novo", "web"}));
    EXPECT_EQ(ini.ReadString("rh_novo", "servidor", ""), "db.interno");
    EXPECT_EQ(ini.ReadString("rh_novo", "debug", ""), "P");
    EXPECT_EQ(ini.ReadString("web", "urlBase", ""), "https://rh.example/");
    EXPECT_EQ(std::filesystem::status(arquivo).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta), {}), 1) << "nenhum temporário fica na pasta";
}

// A folder that cannot be made (here a file stands in its way, which refuses even the superuser) is reported with
// the file's name and leaves nothing behind.
TEST_F(ArquivoConexaoEmDisco, PastaImpossivelDizPorQue)
{
    std::ofstream(pasta / "arquivo") << "x";
    const auto arquivo = pasta / "arquivo" / "demo-logins.txt";
    try
    {
        gravarArquivoPrivado(arquivo, "segredo");
        FAIL() << "gravou num caminho impossível";
    }
    catch (const EBaseException& e)
    {
        EXPECT_EQ(std::string(e.what()),
                  "Não foi possível gravar " + arquivo.string() + ": a pasta não existe ou não é uma pasta.");
    }
    EXPECT_EQ(ler(pasta / "arquivo"), "x");
}

} // namespace
