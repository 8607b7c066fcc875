/*
 * Tests the catalogue of database objects kept by TDatabase and the operations TEstruturaAbstract
 * adds on top of it. A module has to be opened before a table can be added; tables, triggers and
 * procedures are then also listed under the current module, which setPosicaoModulo can change. The
 * catalogue takes over each object passed to it by unique_ptr, and the tests compare the plain
 * pointers it hands back with later lookups.
 */
#include <gtest/gtest.h>

#include "Database.h"
#include "Mensagem.h"
#include "QueryBuilder.h"
#include "uEstruturaAbstract.h"
#include "uTabelasHistoricas.h"

namespace
{
// A new table has logging on, and addTabela refuses a logged table whose trigger has no name, so
// most tests build their tables here.
std::unique_ptr<TTabela> tabelaComLog(const std::string& nome)
{
    auto tabela = std::make_unique<TTabela>(nome, "");
    tabela->setTriggerLog("tr_" + nome);
    return tabela;
}

class ESocialTeste : public ITriggerESocial
{
public:
    std::string GetNomeTrigger() const override { return "tr_pessoas1_0_ARIU"; }
};

// Registered below by its address as the check that tells whether the integration is on.
bool integracaoLigada()
{
    return true;
}
} // namespace

TEST(Database, TablesAreFoundByTheirLowerCaseName)
{
    TDatabase db;
    db.addModulo("RH");
    TTabela* pessoas = db.addTabela(tabelaComLog("Pessoas"));
    // Both sides are folded to lower case: a table registered as Pessoas answers to any spelling.
    EXPECT_EQ(db.getTabela("PESSOAS"), pessoas);
    EXPECT_EQ(db.getTabela("pessoas"), pessoas);
    EXPECT_EQ(db.getTabela("cargos"), nullptr);
}

TEST(Database, DuplicateTableAndTableWithoutLogTriggerAreRefused)
{
    TDatabase db;
    db.addModulo("RH");
    db.addTabela(tabelaComLog("pessoas"));
    EXPECT_EQ(mensagemDe([&] { db.addTabela(tabelaComLog("pessoas")); }),
              "Tabela \"pessoas\" já registrada no catálogo.");

    EXPECT_EQ(mensagemDe([&] { db.addTabela(std::make_unique<TTabela>("cargos", "")); }),
              "Tabela cargos possui trigger de log sem nome definido.");
    // The refused table left no entry behind, so the same name can be registered below.
    EXPECT_EQ(db.getTabela("cargos"), nullptr);

    auto semLog = std::make_unique<TTabela>("cargos", "");
    // With logging off, the missing trigger name no longer matters.
    semLog->enableLog(false);
    const TTabela* cargos = db.addTabela(std::move(semLog));
    ASSERT_NE(cargos, nullptr);
    EXPECT_EQ(db.getTabela("cargos"), cargos);
}

TEST(Database, ViewsAreFoundByExactLowerCaseNameFirstRegisteredWins)
{
    TDatabase db;
    db.addModulo("RH");
    TTabela* pessoas = db.addTabela(tabelaComLog("pessoas"));
    TView* primeira = db.addView(std::make_unique<TView>("funcionarios", "1", pessoas, "p"));
    // Unlike a table, a repeated view raises nothing; the lookup goes on returning the first one.
    db.addView(std::make_unique<TView>("funcionarios", "2", pessoas, "p"));
    db.addView(std::make_unique<TView>("Diretores", "", pessoas, "p"));
    EXPECT_EQ(db.getView("FUNCIONARIOS"), primeira);
    // Only the name asked for is lowered, not the registered one. A view registered with a capital
    // letter is therefore found by neither spelling, and views have to be registered in lower
    // case.
    EXPECT_EQ(db.getView("Diretores"), nullptr);
    EXPECT_EQ(db.getView("diretores"), nullptr);
}

TEST(Database, ModuleSectionsRecordWhatEachModuleRegistered)
{
    TDatabase db;
    // No module is open yet, so there is no section to list the table under.
    EXPECT_THROW(db.addTabela(tabelaComLog("antes")), EDBStructureException);
    db.addModulo("FP");
    db.addModulo("RH");
    // The module added last is the current one, so this table goes to RH, not to FP.
    db.addTabela(tabelaComLog("pessoas"));
    db.setPosicaoModulo("FP");
    db.addTabela(tabelaComLog("fp_eventos"));
    // The lower-case name still leaves FP current: fp_processos lands beside fp_eventos.
    db.setPosicaoModulo("fp");
    db.addTabela(tabelaComLog("fp_processos"));
    db.addTrigger(std::make_unique<TTrigger>("tr_qdm_pessoas_FIUD", "pessoas", evCompound, TAcao{acInsert}));
    db.AddTriggerESocial(std::make_unique<ESocialTeste>());
    db.addStoredProcedure(std::make_unique<TStoredProcedure>("p_teste", true));
    db.addJob(std::make_unique<TJob>("job_teste", "PLSQL_BLOCK", "sysdate", true));
    db.addType("t_lista", "table of number");

    const auto& modulos = db.getModulos();
    ASSERT_EQ(modulos.size(), 2u);
    EXPECT_EQ(modulos[0].NomeModulo, "FP");
    EXPECT_EQ(modulos[0].tabelas, (std::vector<std::string>{"fp_eventos", "fp_processos"}));
    // Plain and eSocial triggers share one list, in the order they were added; the eSocial one is
    // listed by what GetNomeTrigger returns.
    EXPECT_EQ(modulos[0].triggers, (std::vector<std::string>{"tr_qdm_pessoas_FIUD", "tr_pessoas1_0_ARIU"}));
    EXPECT_EQ(modulos[0].procedures, (std::vector<std::string>{"p_teste"}));
    EXPECT_EQ(modulos[1].tabelas, (std::vector<std::string>{"pessoas"}));
    EXPECT_EQ(db.getJobs().size(), 1u);
    EXPECT_EQ(db.getTypes().at(0).definition, "table of number");
}

TEST(Database, EachContainerKeepsItsOwnModuleSections)
{
    // A catalogue built beside the one in use (db init builds one while the portal's lives) must neither see nor
    // disturb the other's sections.
    TDatabase emUso;
    emUso.addModulo("RH");
    emUso.addTabela(tabelaComLog("pessoas"));
    {
        TDatabase outro;
        outro.addModulo("FP");
        outro.addTabela(tabelaComLog("fp_eventos"));
        ASSERT_EQ(outro.getModulos().size(), 1u);
        EXPECT_EQ(outro.getModulos()[0].tabelas, std::vector<std::string>{"fp_eventos"});
    }
    // Checked after the other catalogue is destroyed, so damage done by its destructor would show
    // as well.
    ASSERT_EQ(emUso.getModulos().size(), 1u);
    EXPECT_EQ(emUso.getModulos()[0].NomeModulo, "RH");
    EXPECT_EQ(emUso.getModulos()[0].tabelas, std::vector<std::string>{"pessoas"});
}

TEST(Database, PackageGettersWithoutAndWithTheWorkflowIntegration)
{
    {
        TDatabase db;
        EXPECT_EQ(db.Packages().size(), 5u);
        EXPECT_EQ(db.Packages().count("qdm"), 0u);
        // The map holds functions, not packages: the second pair of parentheses calls the getter
        // to obtain the object.
        EXPECT_EQ(db.Packages().at("ponto")()->GetName(), "pck_kv9_ponto");
    }
    // The check must be registered before the catalogue is built, since the constructor consults
    // it.
    registrarIntegrarQDM(&integracaoLigada);
    TDatabase db;
    // Removed at once, because it is shared by the whole process. The catalogue above still has
    // six packages, so it does not ask again.
    registrarIntegrarQDM(nullptr);
    EXPECT_EQ(db.Packages().size(), 6u);
    EXPECT_EQ(db.Packages().at("qdm")()->GetName(), "pck_kv9_qdm");
}

TEST(EstruturaAbstract, CloneTableCopiesColumnsAndMakesTheIdentityTheKey)
{
    TEstruturaAbstract estrutura;
    estrutura.fEstrutura->addModulo("RH");
    auto origem = tabelaComLog("pessoas");
    origem->addCampo(std::make_unique<TCampo>("id", "Código", tcAutoInt));
    // Title, hint, check name and the index below are given so that the test can tell which of
    // them the copy leaves out.
    origem->addCampo(std::make_unique<TCampo>("uf", "UF", "Estado", tcChar, 2, 0, tcNull, "", nullptr, "chk_uf"));
    origem->addIndex({"uf"}, "pessoas_uf");
    estrutura.fEstrutura->addTabela(std::move(origem));

    TTabela copia("carga_pessoas", "");
    estrutura.ClonarTabela("PESSOAS", &copia);
    ASSERT_EQ(copia.getCampos().size(), 2u);
    // These compare pointers: the identity and key must refer to the copy's own columns, not to
    // those of the source table.
    EXPECT_EQ(copia.getIncrementalField(), copia.getCampo("id"));
    EXPECT_EQ(copia.getPrimaryKey(), TCampos{copia.getCampo("id")});
    EXPECT_EQ(copia.getCampo("uf")->getTitulo(), "");
    EXPECT_EQ(copia.getCampo("uf")->getNameCheck(), "");
    EXPECT_TRUE(copia.getIndexes().empty());
    EXPECT_EQ(mensagemDe([&] { estrutura.ClonarTabela("nada", &copia); }),
              "Tabela \"nada\" inexistente para clonagem na tabela \"carga_pessoas\".");
}

TEST(EstruturaAbstract, AddBuilderHandsBackTheSameBuilder)
{
    auto estrutura = std::make_unique<TEstruturaAbstract>();
    estrutura->fEstrutura->addModulo("RH");
    estrutura->fEstrutura->addTabela(tabelaComLog("pessoas"));
    // dbStruct is global and takes ownership here; the reset at the end keeps this catalogue from
    // reaching later tests.
    dbStruct = std::move(estrutura);
    auto builder = std::make_unique<TQueryBuilder>("pessoas", "p");
    TQueryBuilder* esperado = builder.get();
    EXPECT_EQ(dbStruct->addBuilder(std::move(builder)), esperado);
    dbStruct.reset();
}

TEST(TabelasHistoricas, FortyEntriesStartingWithCargos)
{
    EXPECT_EQ(TABELAS_HISTORICAS.size(), 40u);
    EXPECT_EQ(TABELAS_HISTORICAS.front().tabelaHistorica, "hist_cargos");
    // Entries 29 and 33, counted from zero, differ only in the case of one letter. Both must stay,
    // so the list cannot be merged by a comparison that ignores case.
    EXPECT_EQ(TABELAS_HISTORICAS[29].tabelaOriginal, "fp_pessoas_composicaosalario");
    EXPECT_EQ(TABELAS_HISTORICAS[33].tabelaOriginal, "fp_pessoas_composicaoSalario");
    EXPECT_EQ(TABELAS_HISTORICAS.back().tabelaHistorica, "hist_lotacoes_tributarias");
}
