/*
 * Runs the report builder without a database, on a template file and data sets held in memory. The
 * Driver fixture prints to a string or to a file, and the PDF is read back as text so that the
 * tests compare what a reader would see. An installed test context collects the alerts meant for
 * the page. The cases cover the links between master and detail, parameter types, limits, errors
 * and the rules for writing the file.
 */
#include "ReportBuilder.h"

#include "ContextoTeste.h"
#include "DataSetTeste.h"
#include "Mensagem.h"
#include "SaidaComando.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Fields named a and b are integers, being the link keys, and every other field is a string. The
// values in linhas must follow the order of campos.
std::unique_ptr<TDataSet> dataSet(const std::vector<std::string>& campos,
                                  const std::vector<std::vector<Variant>>& linhas)
{
    std::vector<std::pair<std::string, TFieldType>> tipos;
    for (const auto& c : campos)
        tipos.emplace_back(c, c == "a" || c == "b" ? TFieldType::ftInteger : TFieldType::ftString);
    return dataSetTeste(tipos, linhas);
}

// A print of the link fixture through the builder, into memory, read back as text with pdftotext.
struct Driver : ::testing::Test
{
    void SetUp() override
    {
        // Process id and test name keep the folders of tests running in parallel apart.
        pasta = fs::temp_directory_path() / ("qx_driver_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(pasta);
    }
    void TearDown() override { fs::remove_all(pasta); }

    std::string modelo() const { return std::string(QX_TESTS_DIR) + "/modelos/ligacao.json"; }

    // A non-null stream receives the PDF and arquivo is left alone; with a null stream the PDF is
    // written to arquivo. The builder is new on each call, so no state passes from one print to
    // the next.
    bool imprimir(const std::vector<TDataSet*>& ds, const TParams* params, const std::string& link, std::string* stream,
                  const std::string& arquivo, const std::string& caminhoModelo)
    {
        TBrevantoReportBuilder builder;
        return builder.ImprimeRelatorio(stream, ds, params, TLocalRelatorio::lArquivo, 0, caminhoModelo, link, "", "",
                                        "", "", "", "", "", "", 1, arquivo, false);
    }

    std::string texto(const std::string& pdf) { return textoPdf(pdf, pasta / "leitura.pdf", "-layout"); }

    std::string imprimirTexto(const std::vector<TDataSet*>& ds, const TParams* params, const std::string& link)
    {
        std::string pdf;
        // EXPECT does not stop the test, so a failed print also shows up in the text comparison
        // that follows.
        EXPECT_TRUE(imprimir(ds, params, link, &pdf, "", modelo()));
        return texto(pdf);
    }

    // The search resumes one character after each hit, so overlapping occurrences count too: 'aa'
    // is found twice in 'aaa'.
    static int ocorrencias(const std::string& s, const std::string& trecho)
    {
        int n = 0;
        for (auto p = s.find(trecho); p != std::string::npos; p = s.find(trecho, p + 1))
            ++n;
        return n;
    }

    ContextoTeste contexto;
    // Declared after contexto because it refers to it; it is therefore also destroyed first.
    TInstalacaoContextoPortal instalacao{contexto};
    fs::path pasta;
    // Both masters have a = 1 and differ only in b, so a link on a alone cannot tell them apart.
    std::unique_ptr<TDataSet> mestres =
        dataSet({"a", "b", "nome"}, {{int64_t{1}, int64_t{1}, "Mestre 11"}, {int64_t{1}, int64_t{2}, "Mestre 12"}});
    std::unique_ptr<TDataSet> detalhes =
        dataSet({"a", "b", "descricao"}, {{int64_t{1}, int64_t{1}, "det-11"}, {int64_t{1}, int64_t{2}, "det-12"}});
};
} // namespace

// "a;b" links only a (text after the last ";" is ignored), so each master lists both details; "a;b;" links both.
TEST_F(Driver, LinkRuleOfTheFieldLinks)
{
    // The number is how often det-12 prints. Linked by a and b it appears only under Mestre 12,
    // once; linked by a alone it appears under both masters. 'a' and an empty text contain no
    // semicolon, so nothing is linked and each master again lists every detail.
    const std::vector<std::pair<std::string, int>> casos = {{"a;b", 2}, {"a;b;", 1}, {"a", 2}, {"", 2}};
    for (const auto& [link, porDetalhe] : casos)
    {
        const std::string t = imprimirTexto({mestres.get(), detalhes.get()}, nullptr, link);
        EXPECT_EQ(ocorrencias(t, "det-12"), porDetalhe) << "\"" << link << "\"\n" << t;
        // 'Mestre 1' is the start of both names, so 2 means each master printed once.
        EXPECT_EQ(ocorrencias(t, "Mestre 1"), 2) << link;
    }
}

// A float parameter arrives as text: "+ 1" appends instead of adding.
TEST_F(Driver, FloatParameterArrivesAsText)
{
    TParams params;
    // The value becomes the text 1234,5 and the template's 1 is appended, giving 1234,51; a sum
    // would give 1235,5.
    params.CreateParam("ppValor", TFieldType::ftFloat, TParamDirection::pdInput).setValue(Variant(1234.5));
    EXPECT_NE(imprimirTexto({mestres.get(), detalhes.get()}, &params, "a;b;").find("Valor: 1234,51"),
              std::string::npos);
    TParams inteiro;
    // An integer keeps its type, so the same expression adds: 41 + 1 = 42.
    inteiro.CreateParam("ppValor", TFieldType::ftInteger, TParamDirection::pdInput).setValue(Variant(int64_t{41}));
    EXPECT_NE(imprimirTexto({mestres.get(), detalhes.get()}, &inteiro, "a;b;").find("Valor: 42"), std::string::npos);
}

TEST_F(Driver, SixteenthDataSetIsIgnored)
{
    // Index 0 is the master, 1 to 14 repeat the details and 15 is a data set with a field of its
    // own. The output must equal a print with only the first two.
    std::vector<TDataSet*> ds(16, detalhes.get());
    ds[0] = mestres.get();
    auto estranho = dataSet({"x"}, {{"nada"}});
    ds[15] = estranho.get();
    EXPECT_EQ(imprimirTexto(ds, nullptr, "a;b;"), imprimirTexto({mestres.get(), detalhes.get()}, nullptr, "a;b;"));
}

TEST_F(Driver, ErrorsOfTheReportReachTheCaller)
{
    TParams params;
    // A parameter the template does not declare is an error, not something to skip.
    params.CreateParam("ppOutro", TFieldType::ftString, TParamDirection::pdInput).setValue("x");
    std::string pdf;
    EXPECT_EQ(mensagemDe([&] {
                  imprimir({mestres.get(), detalhes.get()}, &params, "a;b;", &pdf, "", modelo());
              }),
              "TppParameterList.GetItemForName: No parameter named, ppOutro, exists");
    // There are no records here, yet the missing field is still reported, so an empty query does
    // not hide a mismatch with the template.
    auto semDescricao = dataSet({"a", "b"}, {});
    EXPECT_EQ(mensagemDe([&] {
                  imprimir({mestres.get(), semDescricao.get()}, nullptr, "a;b;", &pdf, "", modelo());
              }),
              "O campo descricao informado não existe na consulta criada para o relatório.");
    // The file exists, so this is the format error and not the alert for a missing template.
    const fs::path xml = pasta / "antigo.rtm";
    std::ofstream(xml) << "<ppReport/>";
    EXPECT_EQ(mensagemDe([&] { imprimir({mestres.get()}, nullptr, "", &pdf, "", xml.string()); }),
              "Modelo de relatório em formato não suportado");
    EXPECT_TRUE(mestres->FindField("nome")) << "the caller's data sets stay as they were";
}

// A missing template: the alert, no file, and false so the page neither logs the issue nor opens a viewer.
TEST_F(Driver, MissingTemplateAlertsAndWritesNothing)
{
    const fs::path pdf = pasta / "saida.pdf";
    EXPECT_FALSE(imprimir({mestres.get()}, nullptr, "", nullptr, pdf.string(), (pasta / "nao-existe.json").string()));
    // Taking the alerts empties the list, so they are read once and then checked.
    const auto avisos = contexto.retirarAvisos();
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].tipo, TAviso::avErro);
    EXPECT_EQ(avisos[0].titulo, "Erro");
    EXPECT_EQ(avisos[0].texto, "Relatório não localizado");
    EXPECT_FALSE(fs::exists(pdf));
}

// Without a stream the PDF goes to the file, created owner-only and never over an existing one; with a stream the
// file is not touched.
TEST_F(Driver, FileOrStream)
{
    // Neither folder exists yet, so the print has to create both levels.
    const fs::path pdf = pasta / "usuario" / "7" / "saida.pdf";
    ASSERT_TRUE(imprimir({mestres.get(), detalhes.get()}, nullptr, "a;b;", nullptr, pdf.string(), modelo()));
    // The struct keyword is required because stat also names the function called below.
    struct stat st
    {
    };
    ASSERT_EQ(stat(pdf.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The same path a second time must fail, and the first file stays.
    EXPECT_EQ(mensagemDe([&] {
                  imprimir({mestres.get(), detalhes.get()}, nullptr, "a;b;", nullptr, pdf.string(), modelo());
              }),
              "Não foi possível gravar o arquivo do relatório.");

    const fs::path outro = pasta / "outro.pdf";
    // Earlier content of the stream is replaced, not appended to, so the result starts with the
    // PDF signature.
    std::string stream = "lixo anterior";
    ASSERT_TRUE(imprimir({mestres.get(), detalhes.get()}, nullptr, "a;b;", &stream, outro.string(), modelo()));
    EXPECT_TRUE(stream.starts_with("%PDF-"));
    EXPECT_FALSE(fs::exists(outro));
}

TEST_F(Driver, TypesOfParameters)
{
    // Float, BCD and autoincrement fields become strings, which is why a float parameter reaches
    // the template as text.
    const std::vector<std::pair<TFieldType, TppDataType>> casos = {
        {TFieldType::ftUnknown, TppDataType::dtNotKnown},  {TFieldType::ftInteger, TppDataType::dtInteger},
        {TFieldType::ftBoolean, TppDataType::dtBoolean},   {TFieldType::ftCurrency, TppDataType::dtCurrency},
        {TFieldType::ftDate, TppDataType::dtDate},         {TFieldType::ftTime, TppDataType::dtTime},
        {TFieldType::ftDateTime, TppDataType::dtDateTime}, {TFieldType::ftBlob, TppDataType::dtBLOB},
        {TFieldType::ftMemo, TppDataType::dtMemo},         {TFieldType::ftLargeint, TppDataType::dtLargeInt},
        {TFieldType::ftString, TppDataType::dtString},     {TFieldType::ftFloat, TppDataType::dtString},
        {TFieldType::ftBCD, TppDataType::dtString},        {TFieldType::ftAutoInc, TppDataType::dtString},
    };
    for (const auto& [campo, relatorio] : casos)
        EXPECT_EQ(TipoConvertido(campo), relatorio) << static_cast<int>(campo);
}

// These calls must raise a message the user can read instead of returning as if the work had been
// done.
TEST_F(Driver, DesktopOperationsRefuseClearly)
{
    TBrevantoReportBuilder builder;
    EXPECT_EQ(mensagemDe([&] { builder.ImprimeRelatorioSalvo(1); }),
              "A impressão de relatórios salvos não está disponível no portal.");
    EXPECT_EQ(mensagemDe([&] { builder.imprimeRelatorioSemTela(1); }),
              "A visualização de relatórios em tela não está disponível no portal.");
    EXPECT_EQ(mensagemDe([&] {
                  builder.SalvaRelatorio({}, nullptr, TLocalRelatorio::lDatabase, "x", TLocalRelatorio::lArquivo, "y",
                                         false, "");
              }),
              "O arquivamento de relatórios não está disponível no portal.");
}
