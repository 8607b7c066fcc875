/*
 * Builds the table catalogue in memory and checks its shape: column counts, keys, indexes, history
 * and load copies, log triggers and the columns a user adds. The first suite builds one
 * TEstruturaRH before its tests run and reaches the tables by name through tab, so its tests must
 * leave the catalogue unchanged. The last test adds columns, and therefore works on a catalogue of
 * its own. Tables are sometimes compared by pointer, which shows that two routes lead to the same
 * object.
 */
#include <gtest/gtest.h>

#include "Texto.h"
#include "uEstruturaRH.h"

namespace
{

// One catalogue for the whole suite: building it is the expensive part, and the tests only read it.
class EstruturaRHTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        estrutura = new TEstruturaRH();
        // Counted straight after construction, so the test on the core compares the size the
        // constructor left.
        pessoasAposNucleo = static_cast<int>(estrutura->fEstrutura->getTabela("pessoas")->getCampos().size());
    }
    static void TearDownTestSuite()
    {
        delete estrutura;
        estrutura = nullptr;
    }
    // The catalogue keeps ownership of the table. Callers that use the result directly rely on the
    // name being registered.
    static TTabela* tab(const char* nome) { return estrutura->fEstrutura->getTabela(nome); }

    static TEstruturaRH* estrutura;
    static int pessoasAposNucleo;
};
TEstruturaRH* EstruturaRHTest::estrutura = nullptr;
int EstruturaRHTest::pessoasAposNucleo = 0;

TEST_F(EstruturaRHTest, ColumnCountsOfTheCoreTables)
{
    EXPECT_EQ(pessoasAposNucleo, 276);
    // A floor, not an exact count: further columns in this table do not fail the test.
    EXPECT_GE(tab("hierarquias")->getCampos().size(), 130u);
    EXPECT_EQ(tab("horariotrabalho")->getCampos().size(), 32u);
    EXPECT_EQ(tab("tabela_feriados")->getCampos().size(), 9u);
    const auto& campos = tab("pessoas")->getCampos();
    // Positions count from zero, so 274 and 275 are the last two of the 276 columns. A column
    // added after them, or moved, shows up here.
    EXPECT_EQ(campos[274]->getNome(false), "idLotacao");
    EXPECT_EQ(campos[275]->getNome(false), "idEstabelecimento");
}

TEST_F(EstruturaRHTest, PessoasKeysIndexesAndTitles)
{
    TTabela* p = tab("pessoas");
    // ASSERT stops the test here, because the next lines index the first key column.
    ASSERT_EQ(p->getPrimaryKey().size(), 1u);
    EXPECT_EQ(p->getPrimaryKey()[0]->getNome(false), "ID");
    EXPECT_TRUE(p->getPrimaryKey()[0]->isAutoIncremento());
    EXPECT_GE(p->getForeignKeys().size(), 33u);
    EXPECT_EQ(p->getDeleteIndexes().size(), 1u);
    // Three of the core's own, then the recruitment step's index on the candidate.
    ASSERT_EQ(p->getIndexes().size(), 4u);
    EXPECT_TRUE(p->getIndexes()[0].Unico);
    EXPECT_FALSE(p->getIndexes()[1].Unico);
    EXPECT_EQ(p->getIndexes()[3].nome, "IdCandidatopessoas");
    int comTitulo = 0;
    for (const TCampo* c : p->getCampos())
        comTitulo += c->getTitulo().empty() ? 0 : 1;
    // Just two columns of the whole table carry a title; the loop above adds 1 for each title that
    // is not empty.
    EXPECT_EQ(comTitulo, 2);
    EXPECT_EQ(p->getCampo("tipoPessoa")->getTitulo(), "Tipo de colaborador");
    EXPECT_EQ(tab("beneficiarios")->getCampo("eSocial_status")->getNome(false), "eSocial_status");
}

TEST_F(EstruturaRHTest, DeclarationsThatDepartFromTheCommonSteps)
{
    // Counts the identifier columns first and names the expected one afterwards, so a second
    // identifier fails as well as a wrong one.
    int identificadores = 0;
    for (const TCampo* c : tab("horariotrabalho")->getCampos())
        identificadores += c->IsIdentificador() ? 1 : 0;
    EXPECT_EQ(identificadores, 1);
    EXPECT_TRUE(tab("horariotrabalho")->getCampo("horario")->IsIdentificador());

    const TCampos& pk = tab("departamentos_lotacoes")->getPrimaryKey();
    ASSERT_EQ(pk.size(), 2u);
    // Lowered before comparing: the order of the key matters here, the spelling of the column does
    // not.
    EXPECT_EQ(LowerCase(pk[0]->getNome(false)), "codhierarquia");

    // The lawsuit table is registered before the companies, and receives its key to them afterwards.
    bool chaveHierarquia = false;
    // The key may stand anywhere among the foreign keys, so all are scanned, and the target is
    // matched by table pointer, not by name.
    for (const auto& fk : tab("tabela_processos_judiciais")->getForeignKeys())
        chaveHierarquia = chaveHierarquia || fk.Referencia.Tabela == tab("hierarquias");
    EXPECT_TRUE(chaveHierarquia);

    EXPECT_EQ(tab("pt_pessoas_escalas_inc")->getCampos().size(), 5u);
    // The suffix is joined without a space, directly after the description of the source table.
    EXPECT_EQ(tab("esocial_protocolo_e")->getDescricao(), tab("esocial_protocolo")->getDescricao() + "(Exclusão)");
    EXPECT_TRUE(tab("esocial_protocolo_tmp")->getTabelaTemporaria());
    // Both sides must be the same object: the member and the registered name differ, the table
    // does not.
    EXPECT_EQ(tab("lotacoes_processos"), estrutura->lotacoes_tributarias_processos);
}

TEST_F(EstruturaRHTest, HistoryTwinsCopyTheSourceWithTheHistoryKey)
{
    TTabela* hist = tab("hist_pessoas");
    ASSERT_NE(hist, nullptr);
    // Three columns more than the source: with 276 in pessoas the twin has 279.
    EXPECT_EQ(hist->getCampos().size(), tab("pessoas")->getCampos().size() + 3);
    // In pessoas this column numbers itself; the twin receives the number from there and holds it
    // as a plain integer.
    EXPECT_EQ(hist->getCampo("ID")->getTipo(), tcInt);
    const TCampos& pk = hist->getPrimaryKey();
    // Four key columns let the same ID appear in several history rows, with hist_ano leading and
    // ID closing the key.
    ASSERT_EQ(pk.size(), 4u);
    EXPECT_EQ(pk[0]->getNome(false), "hist_ano");
    EXPECT_EQ(pk[3]->getNome(false), "ID");
    EXPECT_FALSE(hist->logEnabled());
    EXPECT_NE(tab("hist_configuracoes"), nullptr);
}

TEST_F(EstruturaRHTest, LoadAndAuxiliaryCopies)
{
    EXPECT_EQ(tab("carga_pessoas")->getCampos().size(), tab("pessoas")->getCampos().size());
    EXPECT_EQ(tab("carga_pessoas")->getCampo("nome")->getNulo(), tab("pessoas")->getCampo("nome")->getNulo());
    // 276 is the size of pessoas, so the copies have 320 and 299 columns. A new column in pessoas
    // means changing these numbers too.
    EXPECT_EQ(tab("pessoas_cadastro_ini_vinc")->getCampos().size(), 276u + 44u);
    EXPECT_EQ(tab("pessoas_cadastro_ini_sv")->getCampos().size(), 276u + 23u);
    EXPECT_EQ(tab("pessoas_dependentes_inc")->getCampos().size(), tab("pessoas_dependentes")->getCampos().size());
}

TEST_F(EstruturaRHTest, EveryTableHasALogTriggerOrItsLogOff)
{
    int comLog = 0;
    for (const auto& t : estrutura->fEstrutura->getTabelas())
    {
        // Reads as an implication: if the log is on, a trigger name must exist. The table name is
        // printed because the loop would not otherwise say which one failed.
        EXPECT_TRUE(!t->logEnabled() || !t->getTriggerLog().empty()) << t->getNome();
        comLog += t->logEnabled();
    }
    // Without this floor the loop would also pass on a catalogue where all logs are off.
    EXPECT_GT(comLog, 100);
}

} // namespace

namespace
{

TEST(CamposExtras, ColunasDoUsuarioNaTabelaENoHistorico)
{
    TEstruturaRH rh;
    // The rows cover a decimal, a text, a table the catalogue does not know, and a table name in
    // another case. The unknown table must not stop the rows after it from being applied.
    rh.montarCamposExtras(std::vector<TCampoCustom>{
        {"vlExtra", "M", "0,5", "Valor extra", "pessoas", 13, 2},
        {"txExtra", "B", "1,5", "Texto extra", "pessoas", 10, 0},
        {"semTabela", "B", "", "Nada", "tabela_que_nao_existe", 10, 0},
        {"outraCaixa", "D", "", "Caixa diferente", "PESSOAS", 0, 0},
    });
    TTabela* pessoas = rh.fEstrutura->getTabela("pessoas");
    TTabela* hist = rh.fEstrutura->getTabela("hist_pessoas");
    const TCampo* vl = pessoas->getCampo("vlExtra");
    ASSERT_NE(vl, nullptr);
    EXPECT_EQ(vl->getTipo(), tcDecimal);
    EXPECT_EQ(vl->getTamanho(), 13);
    EXPECT_EQ(vl->getPrecisao(), 2);
    // The decimal's default changes its comma to a point, 0,5 becoming 0.5, while the text column
    // below keeps 1,5 as typed.
    EXPECT_EQ(vl->getDefault(), "0.5");
    EXPECT_EQ(pessoas->getCampo("txExtra")->getDefault(), "1,5");
    EXPECT_NE(pessoas->getCampoAdicional("vlExtra"), nullptr);
    // The column has to reach the twin as well, or the history could not hold the user's value.
    EXPECT_NE(hist->getCampoAdicional("vlExtra"), nullptr);
    // The history list names the table in lower case: another spelling reaches the table but not its twin.
    EXPECT_NE(pessoas->getCampo("outraCaixa"), nullptr);
    EXPECT_EQ(hist->getCampo("outraCaixa"), nullptr);
    // The load and auxiliary copies were made before the user's columns.
    EXPECT_EQ(rh.fEstrutura->getTabela("carga_pessoas")->getCampo("vlExtra"), nullptr);
    // The person-kind views take every column of pessoas, the user's included.
    ASSERT_NE(rh.funcionarios, nullptr);
    EXPECT_NE(rh.funcionarios->getField("vlExtra"), nullptr);
    // The leading space is part of the expected text.
    EXPECT_EQ(rh.funcionarios->getWhere(), " tipoPessoa='F'");
    EXPECT_TRUE(rh.fEstrutura->getTabela("comparativo_campos_tmp")->getTabelaTemporaria());
}

} // namespace
