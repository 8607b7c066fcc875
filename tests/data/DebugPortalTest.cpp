/*
 * Tests the portal's debug log, from the text of one line to the file it ends up in. The object
 * behind getDebug() is shared by the whole process: configurar gives it the enabled categories, as
 * letters, and a folder, and log then appends to DEBUG.log only for those categories.
 * configurarPeloArquivo takes the same settings from a connection file. Because that state
 * outlives a test, the fixture switches everything off at the end.
 */
#include "uExceptions.h"
#include "wDebugPortal.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace
{

// Read in binary so that the carriage returns stay in the text and can be checked.
std::string lerArquivo(const std::filesystem::path& caminho)
{
    std::ifstream arquivo(caminho, std::ios::binary);
    std::stringstream conteudo;
    conteudo << arquivo.rdbuf();
    return conteudo.str();
}

class DebugPortal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time apart; the folder is
        // emptied first in case an earlier process had the same id.
        pasta = std::filesystem::temp_directory_path() / ("debugportal-" + std::to_string(getpid()));
        std::filesystem::remove_all(pasta);
        std::filesystem::create_directories(pasta);
    }
    void TearDown() override
    {
        // No letters means no category, so later calls to log do not aim at the folder removed
        // next.
        getDebug().configurar("", pasta);
        std::filesystem::remove_all(pasta);
    }
    std::filesystem::path pasta;
};

} // namespace

TEST(DebugPortalLinha, ExactShape)
{
    // The digits after the point are the second argument padded to nine places, not the fraction
    // of the date. Here 42 seconds and 117 milliseconds make 42 * 1000 + 117 = 42117, written as
    // 000042117.
    EXPECT_EQ(montarLinhaDebug(EncodeDateTime(2026, 12, 13, 10, 15, 42, 117), 42117, dpConexao, "obter: livre=3"),
              "[13/12/2026 10:15:42.000042117] [Pool conexão] obter: livre=3");
    EXPECT_EQ(montarLinhaDebug(EncodeDateTime(2024, 1, 2, 3, 4, 5), 0, dpPortal, ""),
              "[02/01/2024 03:04:05.000000000] [Quorinax] ");
    EXPECT_EQ(montarLinhaDebug(EncodeDateTime(2024, 1, 2, 23, 59, 59, 999), 59999, dpEspelhoPonto, "x"),
              "[02/01/2024 23:59:59.000059999] [Espelho] x");
    EXPECT_EQ(TDebugPortal::getPrefixo(dpQDM), "[Workflow] ");
    EXPECT_EQ(TDebugPortal::getPrefixo(dpJustificativa), "[Justificativa] ");
}

TEST_F(DebugPortal, CategoryFilterIsCaseSensitive)
{
    struct Caso
    {
        const char* letras;
        std::vector<TDebugPortalTipo> ligadas;
    };
    // P stands for dpPortal, C for dpConexao, W for dpQDM, J for dpJustificativa and E for
    // dpEspelhoPonto. Other characters are passed over, so " J,e " enables only dpJustificativa:
    // the small e does not count.
    const Caso casos[] = {
        {"CP", {dpPortal, dpConexao}},
        {"c", {}},
        {"", {}},
        {"PCWJE", {dpPortal, dpConexao, dpQDM, dpJustificativa, dpEspelhoPonto}},
        {" J,e ", {dpJustificativa}},
    };
    for (const auto& c : casos)
    {
        getDebug().configurar(c.letras, pasta);
        for (auto tipo : {dpPortal, dpConexao, dpQDM, dpJustificativa, dpEspelhoPonto})
        {
            const bool esperado = std::find(c.ligadas.begin(), c.ligadas.end(), tipo) != c.ligadas.end();
            EXPECT_EQ(getDebug().auditando(tipo), esperado) << c.letras << " " << tipo;
        }
    }
}

TEST_F(DebugPortal, WritesEnabledCategoriesOnlyAndAppends)
{
    getDebug().configurar("CP", pasta);
    EXPECT_EQ(getDebug().getArquivo(), pasta / "DEBUG.log");
    getDebug().log(dpQDM, "não vai");
    // A category that is off does not even create the file.
    EXPECT_FALSE(std::filesystem::exists(pasta / "DEBUG.log"));

    getDebug().log(dpConexao, "conectando ação");
    getDebug().log(dpPortal, "página");
    getDebug().log(dpEspelhoPonto, "não vai");
    const std::string conteudo = lerArquivo(pasta / "DEBUG.log");
    // The number counts milliseconds within the minute, at most 59999, so nine digits begin with
    // four zeros. The whole content has to match, which also rules out the two refused lines.
    const std::regex forma(R"(\[\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\.0000\d{5}\] \[Pool conexão\] conectando ação\r\n)"
                           R"(\[\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\.0000\d{5}\] \[Quorinax\] página\r\n)");
    EXPECT_TRUE(std::regex_match(conteudo, forma)) << conteudo;

    // A small c enables nothing, and setting the log up again must not empty the existing file.
    getDebug().configurar("c", pasta);
    getDebug().log(dpConexao, "não vai");
    EXPECT_EQ(lerArquivo(pasta / "DEBUG.log"), conteudo);
}

TEST_F(DebugPortal, LinesOfManyThreadsNeverInterleave)
{
    getDebug().configurar("J", pasta);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // Each thread repeats one letter of its own, so a line mixed from two threads fails
            // the pattern below.
            for (int i = 0; i < 50; ++i)
                getDebug().log(dpJustificativa, std::string(100, static_cast<char>('a' + t)));
        });
    for (auto& t : threads)
        t.join();
    std::istringstream linhas(lerArquivo(pasta / "DEBUG.log"));
    // The 19 characters are the date and time up to the seconds. getline removes the line feed but
    // leaves the carriage return, hence the \r at the end.
    const std::regex forma(R"(\[.{19}\.\d{9}\] \[Justificativa\] (a{100}|b{100}|c{100}|d{100})\r)");
    int n = 0;
    for (std::string linha; std::getline(linhas, linha); ++n)
        EXPECT_TRUE(std::regex_match(linha, forma)) << linha;
    // 4 threads of 50 lines each: none lost, none split.
    EXPECT_EQ(n, 200);
}

TEST_F(DebugPortal, UnwritableFileRaises)
{
    // The folder does not exist, so the file cannot be created; the error comes from log, not from
    // configurar.
    getDebug().configurar("P", pasta / "nao-existe");
    EXPECT_THROW(getDebug().log(dpPortal, "x"), EBaseException);
    // Once the folder is writable again, the next line is written as any other.
    getDebug().configurar("P", pasta);
    EXPECT_NO_THROW(getDebug().log(dpPortal, "x"));
    const std::string conteudo = lerArquivo(pasta / "DEBUG.log");
    // Exactly one line: the one that failed is not kept and written later.
    EXPECT_TRUE(std::regex_match(conteudo, std::regex(R"(\[.{19}\.\d{9}\] \[Quorinax\] x\r\n)"))) << conteudo;
}

TEST_F(DebugPortal, ReadsTheDebugKeyOfTheConnectionFilesFirstSection)
{
    const auto arquivo = pasta / "WebConfig.ini";
    {
        std::ofstream ini(arquivo);
        // Only the first section counts: CW comes from there, and the PJE of the second must have
        // no effect.
        ini << "[ QUORINAX ]\r\nservidor=db\r\ndebug=CW\r\n[outra]\r\ndebug=PJE\r\n";
    }
    getDebug().configurarPeloArquivo(arquivo);
    EXPECT_EQ(getDebug().getArquivo(), pasta / "DEBUG.log");
    EXPECT_TRUE(getDebug().auditando(dpConexao));
    EXPECT_TRUE(getDebug().auditando(dpQDM));
    EXPECT_FALSE(getDebug().auditando(dpPortal));
    EXPECT_FALSE(getDebug().auditando(dpJustificativa));

    {
        std::ofstream ini(arquivo);
        // The first section has no debug key, and the P of the second is not used in its place.
        ini << "[quorinax]\nservidor=db\n[outra]\ndebug=P\n";
    }
    getDebug().configurarPeloArquivo(arquivo);
    EXPECT_FALSE(getDebug().auditando(dpPortal));

    // Switched on beforehand, to show that a missing file turns the categories off instead of
    // keeping the earlier ones.
    getDebug().configurar("P", pasta);
    getDebug().configurarPeloArquivo(pasta / "nao-existe.ini");
    EXPECT_FALSE(getDebug().auditando(dpPortal));
}
