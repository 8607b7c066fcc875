/*
 * Checks how instalarRelatoriosSistema brings a list of embedded templates into the report tables.
 * The tests call it repeatedly on one connection and compare its return value, the number of
 * templates inserted or altered, with the rows it leaves. The state carries over from call to call
 * within a test, so the order of the steps matters: a later 0 or 1 makes sense only after the
 * earlier installs. The second test adds the portal's settings table, which the first does
 * without.
 */
#include "PgTeste.h"
#include "uRelatoriosSistema.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
class RelatoriosSistemaDb : public PgTeste
{
protected:
    void SetUp() override
    {
        PgTeste::SetUp();
        // A fatal failure in the base's SetUp returns only from that function, so it has to be
        // looked for here before a connection is opened.
        if (HasFatalFailure())
            return;
        c = conectar();
        // Creates just the tables and columns these tests need, without the catalogue.
        c->Execute("create table grupos_relatorios (id serial primary key, nome varchar(100) not null, sistema "
                   "char(1) not null default '0', idGrupoPai integer);"
                   "create table relatorios (id serial primary key, nomeArquivo varchar(100), sistema char(1) not "
                   "null default '0', mostraExplorador char(1) not null default '1', nome varchar(100) not null, "
                   "idGrupo integer, dataAlteracao timestamp, tamanho integer, relatorio bytea, modulo char(3))");
    }

    // Has no guard for null or for an empty result, so a query passed here should yield one row
    // with a value.
    std::string um(const std::string& sql) { return c->executar(sql).valor(0, 0); }

    int instalar(const std::vector<TModeloEmbutido>& modelos)
    {
        std::ostringstream saida;
        return instalarRelatoriosSistema(*c, modelos, saida);
    }

    std::unique_ptr<TADOConnection> c;
};
} // namespace

// Shipped templates are inserted once as system reports, refreshed when their text changes, and the installation's
// own rows are never touched.
TEST_F(RelatoriosSistemaDb, StoresRefreshesAndLeavesTheInstallationsRows)
{
    // The installation's own report carries the same file name as a shipped template. Only sistema
    // '0' sets it apart, so a match by name alone would overwrite it.
    c->Execute("insert into relatorios (nome, nomeArquivo, sistema, relatorio) values ('Meu contracheque', "
               "'RptContraCheque.json', '0', convert_to('próprio', 'UTF8'))");
    EXPECT_EQ(instalar({{"RptContraCheque.json", "{\"versão\":1}"}, {"RptFerias.json", "{}"}}), 2);
    EXPECT_EQ(um("select nome || '|' || idGrupoPai from grupos_relatorios where sistema = '1'"), "Portal|0");
    // The name is stored without ".json". The size counts bytes, not characters: the text has 12
    // characters, but "ã" takes two bytes in UTF-8, hence 13.
    EXPECT_EQ(um("select nome || '|' || modulo || '|' || sistema || '|' || convert_from(relatorio, 'UTF8') || '|' || "
                 "tamanho from relatorios where sistema = '1' and nomeArquivo = 'RptContraCheque'"),
              "RptContraCheque|FP|1|{\"versão\":1}|13");
    EXPECT_EQ(um("select count(*) from relatorios r join grupos_relatorios g on g.id = r.idGrupo where g.sistema = "
                 "'1'"),
              "2");

    EXPECT_EQ(instalar({{"RptContraCheque.json", "{\"versão\":1}"}, {"RptFerias.json", "{}"}}), 0) << "unchanged";
    // Kept to prove that the refresh updates the row; deleting and inserting again would give a
    // new id.
    const std::string id = um("select id from relatorios where nomeArquivo = 'RptFerias'");
    EXPECT_EQ(instalar({{"RptContraCheque.json", "{\"versão\":1}"}, {"RptFerias.json", "{\"novo\":true}"}}), 1);
    EXPECT_EQ(um("select id || convert_from(relatorio, 'UTF8') from relatorios where nomeArquivo = "
                 "'RptFerias'"),
              id + "{\"novo\":true}")
        << "refreshed in place, so settings that name its id keep working";
    EXPECT_EQ(um("select convert_from(relatorio, 'UTF8') from relatorios where sistema = '0'"), "próprio");
    EXPECT_EQ(um("select count(*) from grupos_relatorios"), "1");
    EXPECT_EQ(instalar({}), 0);

    // A row an earlier install stored under the file's own name takes the template's name, in place.
    c->Execute("update relatorios set nomeArquivo = 'RptFerias.json' where id = " + id);
    // The texts are the same as before, so the 1 comes from the corrected name alone.
    EXPECT_EQ(instalar({{"RptContraCheque.json", "{\"versão\":1}"}, {"RptFerias.json", "{\"novo\":true}"}}), 1);
    EXPECT_EQ(um("select id || nomeArquivo from relatorios where sistema = '1' and nome = 'RptFerias'"),
              id + "RptFerias");
}

// A template shipped for the first time becomes the portal's template for its document where the settings name
// none; a setting already chosen, or cleared afterwards by the installation, stays as it is.
TEST_F(RelatoriosSistemaDb, FirstShippedTemplateFillsAnEmptyPortalSetting)
{
    // One setting is empty and the other already holds 99, so a single install shows both
    // outcomes.
    c->Execute("create table portal_configuracao (id integer, idModeloReciboFerias integer, "
               "idModeloReciboFeriasPartidas integer);"
               "insert into portal_configuracao values (1, null, 99)");
    const std::vector<TModeloEmbutido> modelos = {{"RptReciboFerias.json", "{}"},
                                                  {"RptReciboFeriasPartidas.json", "{}"}};
    // Filling the setting is not counted: the 2 stands for the two templates.
    EXPECT_EQ(instalar(modelos), 2);
    EXPECT_EQ(um("select idModeloReciboFerias || '|' || idModeloReciboFeriasPartidas from portal_configuracao"),
              um("select id from relatorios where nomeArquivo = 'RptReciboFerias'") + "|99");

    c->Execute("update portal_configuracao set idModeloReciboFerias = null");
    // The templates are already stored, so this run inserts none and leaves the cleared setting
    // empty.
    EXPECT_EQ(instalar(modelos), 0);
    // The coalesce turns the expected null into 0, which um can read.
    EXPECT_EQ(um("select coalesce(idModeloReciboFerias, 0) from portal_configuracao"), "0");
}
