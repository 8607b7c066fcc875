// The driver on a real database: a template stored in relatorios prints by id, and the report functions that read
// the database bind their values.
#include "../../data/support/PoolTeste.h"
#include "DataSetTeste.h"
#include "Mensagem.h"
#include "ReportBuilder.h"
#include "SaidaComando.h"
#include "Texto.h"
#include "uEstruturaAbstract.h"
#include "uGeradorSchema.h"
#include "uRBFuncoes.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// Only the two tables these tests touch: relatorios for stored templates and pessoas for the
// admission date lookup. Built in code, so the schema generator can create them in the test
// database.
std::unique_ptr<TEstruturaAbstract> catalogoImpressao()
{
    auto estrutura = std::make_unique<TEstruturaAbstract>();
    TDatabase& db = *estrutura->fEstrutura;
    db.addModulo("RH");
    // The fields are taken by value because unique_ptr elements have to be moved out of the vector
    // into the table.
    auto tabela = [&](const std::string& nome, std::vector<std::unique_ptr<TCampo>> campos) {
        auto t = std::make_unique<TTabela>(nome, "Tabela " + nome);
        t->enableLog(false);
        for (auto& c : campos)
            t->addCampo(std::move(c));
        db.addTabela(std::move(t));
    };
    std::vector<std::unique_ptr<TCampo>> relatorios, pessoas;
    relatorios.push_back(std::make_unique<TCampo>("id", "id", tcAutoInt, 0, tcNull, ""));
    relatorios.push_back(std::make_unique<TCampo>("nome", "nome", tcVarchar, 100, tcNotNull, ""));
    relatorios.push_back(std::make_unique<TCampo>("relatorio", "relatorio", tcBlob, 0, tcNull, ""));
    tabela("relatorios", std::move(relatorios));
    pessoas.push_back(std::make_unique<TCampo>("id", "id", tcAutoInt, 0, tcNull, ""));
    pessoas.push_back(std::make_unique<TCampo>("codigo", "codigo", tcVarchar, 10, tcNull, ""));
    pessoas.push_back(std::make_unique<TCampo>("dataadmissao", "dataadmissao", tcDate, 0, tcNull, ""));
    tabela("pessoas", std::move(pessoas));
    return estrutura;
}

// Creates the small catalogue in the test database for each test and keeps one connection open for
// inserting rows and checking results.
class ImpressaoDb : public PoolTeste
{
protected:
    void SetUp() override
    {
        PoolTeste::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // code below would run with no database ready.
        if (HasFatalFailure())
            return;
        dbStruct = catalogoImpressao();
        c = conectar();
        // An empty TEstadoSchema stands for a database with nothing in it, so the generator
        // returns the commands that create everything. rfind with position 0 tests for a prefix;
        // commands described as packages are skipped.
        for (const TComandoSchema& comando : gerarComandosSchema(*dbStruct->fEstrutura, TEstadoSchema{}))
            if (comando.descricao.rfind("pacote ", 0) != 0)
                c->Execute(comando.sql);
    }
    void TearDown() override
    {
        // Let go first, so this connection is no longer held while the base fixture tears down.
        c.reset();
        PoolTeste::TearDown();
    }

    std::string pdfTexto(const std::string& pdf) { return textoPdf(pdf, pasta / "leitura.pdf", ""); }

    std::unique_ptr<TADOConnection> c;
};

// The detail line mixes a data set field with a function that queries the database for each
// record. The id argument is 0, so the person is found by the matricula field.
const char* const kModelo = R"j({"format":"quorinax-report","version":1,
  "parameters":[{"name":"ppTitulo","type":"string"}],
  "bands":[{"kind":"title","height_mm":6,"elements":[
    {"type":"expression","x_mm":0,"y_mm":0,"width_mm":150,"height_mm":5,"expression":"param:ppTitulo"}]},
   {"kind":"detail","height_mm":5,"elements":[
    {"type":"expression","x_mm":0,"y_mm":0,"width_mm":150,"height_mm":5,
     "expression":"nome + ' admitido em ' + GetDataAdmissaoColaborador(0, matricula)"}]}]})j";
} // namespace

TEST_F(ImpressaoDb, StoredTemplatePrintsById)
{
    c->Execute("insert into pessoas (codigo, dataadmissao) values ('000123', '2019-02-01')");
    // The column is a blob, so the quoted JSON is turned into UTF-8 bytes by convert_to.
    c->Execute("insert into relatorios (nome, relatorio) values ('Lista de admissões', convert_to(" +
               QuotedStr(kModelo) + ", 'UTF8'))");
    // The highest id is the row just inserted, as nothing else writes to this table during the
    // test.
    const int id = std::stoi(c->executar("select max(id) from relatorios").valor(0, 0));
    // The field names must be the ones the template's expression uses. Ana's number exists in
    // pessoas; Bruno's does not.
    auto ds = dataSetTeste({{"nome", TFieldType::ftString}, {"matricula", TFieldType::ftString}},
                           {{"Ana", "000123"}, {"Bruno", "999"}});
    TParams params;
    // The accents show that text keeps its characters on the way from parameter to PDF.
    params.CreateParam("ppTitulo", TFieldType::ftString, TParamDirection::pdInput).setValue("Admissões à vista");

    TBrevantoReportBuilder builder;
    std::string pdf;
    ASSERT_TRUE(builder.ImprimeRelatorio(&pdf, {ds.get()}, &params, TLocalRelatorio::lDatabase, id, "", "", "", "", "",
                                         "", "", "", "", "", 1, "", false));
    const std::string texto = pdfTexto(pdf);
    EXPECT_NE(texto.find("Admissões à vista"), std::string::npos) << texto;
    // Stored as 2019-02-01 and printed day first.
    EXPECT_NE(texto.find("Ana admitido em 01/02/2019"), std::string::npos) << texto;

    // An id without a row is not an exception: the call returns false and leaves a single alert
    // for the page.
    EXPECT_FALSE(builder.ImprimeRelatorio(&pdf, {ds.get()}, nullptr, TLocalRelatorio::lDatabase, id + 1000, "", "", "",
                                          "", "", "", "", "", "", "", 1, "", false));
    const auto avisos = contexto.retirarAvisos();
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].texto, "Relatório não localizado");

    // Here the row exists but its content is not a JSON template, which raises an error instead of
    // an alert.
    c->Execute("insert into relatorios (nome, relatorio) values ('Antigo', convert_to('TPF0 ppReport', 'UTF8'))");
    const int antigo = std::stoi(c->executar("select max(id) from relatorios").valor(0, 0));
    EXPECT_EQ(mensagemDe([&] {
                  builder.ImprimeRelatorio(&pdf, {ds.get()}, nullptr, TLocalRelatorio::lDatabase, antigo, "", "", "",
                                           "", "", "", "", "", "", "", 1, "", false);
              }),
              "Modelo de relatório em formato não suportado");
}

// The registration number reaches the database as a bound value: quotes and statements in it are only text.
TEST_F(ImpressaoDb, HostileRegistrationNumberStaysAValue)
{
    c->Execute("insert into pessoas (codigo, dataadmissao) values ('000123', '2019-02-01'), ('7', null)");
    const auto* f = funcoesRelatorioPortal().procurar("GetDataAdmissaoColaborador");
    ASSERT_NE(f, nullptr);
    // Arguments are person id and registration number. With id 0 the number decides; '7' exists
    // but has a null date, so it prints blank like an unknown one. Id 999 matches nobody, and the
    // valid number beside it is not used as a fallback.
    const std::vector<std::pair<std::vector<Variant>, std::string>> casos = {
        {{int64_t{0}, "000123"}, "01/02/2019"},
        {{int64_t{0}, "x' or '1'='1"}, "          "},
        {{int64_t{0}, "'; delete from pessoas; --"}, "          "},
        {{int64_t{0}, "7"}, "          "},
        {{int64_t{999}, "000123"}, "          "},
    };
    for (const auto& [args, esperado] : casos)
        EXPECT_EQ(f->funcao(args).asString(), esperado) << args[1].asString();
    // The lowest id belongs to 000123, the first row inserted.
    const int id = std::stoi(c->executar("select min(id) from pessoas").valor(0, 0));
    // With an id that exists the number is ignored, so any text may stand there.
    EXPECT_EQ(f->funcao({Variant(int64_t{id}), Variant("ignorada")}).asString(), "01/02/2019");
    // Both rows are still there, so the delete inside the argument was never run.
    EXPECT_EQ(std::string(c->executar("select count(*) from pessoas").valor(0, 0)), "2");
}
