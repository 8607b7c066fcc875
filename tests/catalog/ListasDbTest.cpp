/*
 * Runs the lists and checks that read tables against a real database. The suite puts its own
 * TEstruturaRH in the global dbStruct and gives the former one back at the end. Before each test
 * the pool is started and a few empty tables are created; the test fills them through banco, while
 * the functions under test receive no connection and find their own. Changes made between two
 * calls must be seen by the second, so several tests update a setting and ask again.
 */
#include "../data/support/PoolTeste.h"
#include "Formatacao.h"
#include "Tabela.h"
#include "funcoes.h"
#include "support/EntradasLista.h"
#include "uCamposObrigatorios.h"
#include "uEstruturaRH.h"
#include "uHorarioTrabalho.h"
#include "uListas.h"
#include "uRegimeEmpresa.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
using Entradas = std::vector<TEntradaLista>;
using Textos = std::vector<std::string>;

// The lists that read tables, on the pool of a throwaway schema holding those tables, with the process's catalogue
// describing them.
class ListasDb : public PoolTeste
{
protected:
    static void SetUpTestSuite()
    {
        // The former catalogue is parked, not destroyed, because other suites in the same process
        // may use it after this one.
        anterior = std::move(dbStruct);
        dbStruct = std::make_unique<TEstruturaRH>();
        // Registered just when the catalogue has no such table, so the name is not added twice.
        if (!dbStruct->fEstrutura->getTabela("epi_itens"))
        {
            auto epi = std::make_unique<TTabela>("epi_itens", "Itens de EPI");
            epi->setTriggerLog("epi_itens");
            // Ownership passes to the catalogue; epi is null from here on.
            dbStruct->fEstrutura->addTabela(std::move(epi));
        }
    }
    // Moving the old catalogue back also destroys the one this suite built.
    static void TearDownTestSuite() { dbStruct = std::move(anterior); }

    void SetUp() override
    {
        PoolTeste::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the lines below would go on with a pool that may not be ready.
        if (HasFatalFailure())
            return;
        pool->iniciarPool();
        banco = conectar();
        // The tables start empty and each test inserts the rows it needs. The schedule table is
        // created by the one test that reads it.
        banco->Execute("create table tabela_paises (id int primary key, nome varchar(60), cod_esocial varchar(3));"
                       "create table tipo_logradouro (codigo varchar(5), descricao varchar(40));"
                       "create table epi_itens (id int primary key, unidade varchar(10));"
                       "create table configuracoes (id int primary key, regimeEmpresa char(1));"
                       "create table hierarquias (codigo varchar(4) primary key, codNaturezaJuridica varchar(4));"
                       "create table camposobrigatorios (id int primary key, rotina varchar(60), campo varchar(60));");
    }

    std::unique_ptr<TADOConnection> banco;
    // Static because the suite-level set-up and tear-down are static and run outside the life of
    // any fixture object.
    static std::unique_ptr<TEstruturaAbstract> anterior;
};
std::unique_ptr<TEstruturaAbstract> ListasDb::anterior;
} // namespace

TEST_F(ListasDb, NationalitiesByESocialCodeTrimmed)
{
    // The padding in 'Brasil ' and ' Argentina' must be gone from both name and text. The item's
    // code is the row id, 27, while the eSocial code 105 appears in the text alone.
    banco->Execute("insert into tabela_paises values (27, 'Brasil ', '105'), (3, ' Argentina', '063'),"
                   " (61, 'Estados Unidos', '249')");
    EXPECT_EQ(preencher(putNacionalidades), (Entradas{
                                                {"3", "Argentina", "063 - Argentina"},
                                                {"27", "Brasil", "105 - Brasil"},
                                                {"61", "Estados Unidos", "249 - Estados Unidos"},
                                            }));
}

TEST_F(ListasDb, StreetKindsByDescriptionWithOrWithoutTheCode)
{
    banco->Execute("insert into tipo_logradouro values ('R', 'Rua'), ('AV', 'Avenida'), ('AL', 'Alameda')");

    TStrings lista;
    putTiposLogradouros(lista, false);
    EXPECT_EQ(entradas(lista), (Entradas{
                                   {"AL", "Alameda", "Alameda"},
                                   {"AV", "Avenida", "Avenida"},
                                   {"R", "Rua", "Rua"},
                               }));
    // The lists append, so without this the second call would add its items after the first three.
    lista.Clear();
    putTiposLogradouros(lista, true);
    // With the flag the code enters the description as well as the text; the item's code stays the
    // bare AL.
    EXPECT_EQ(entradas(lista).front(), (TEntradaLista{"AL", "AL - Alameda", "AL - Alameda"}));
}

TEST_F(ListasDb, EquipmentUnitsOnceEachInOrder)
{
    // UN is stored twice and listed once. The null unit becomes one blank item, placed after the
    // others.
    banco->Execute("insert into epi_itens values (1, 'UN'), (2, 'PAR'), (3, 'UN'), (4, null), (5, 'CX')");
    EXPECT_EQ(preencher(putTipoUnidade), (Entradas{
                                             {"CX", "CX", "CX"},
                                             {"PAR", "PAR", "PAR"},
                                             {"UN", "UN", "UN"},
                                             {"", "", ""},
                                         }));
}

TEST_F(ListasDb, MissingTableRaisesAndAddsNothing)
{
    banco->Execute("drop table tabela_paises");
    TStrings lista;
    // Two items go in first, so the count after the exception shows that they survive and that no
    // partial list was added.
    putSimNao(lista);
    EXPECT_ANY_THROW(putNacionalidades(lista));
    EXPECT_EQ(lista.Count(), 2);
}

TEST_F(ListasDb, PersonKindsFollowTheCompanyRegime)
{
    banco->Execute("insert into configuracoes values (1, 'E')");
    TStrings lista;
    putTipoPessoa(lista);
    // Without the public regime there is no S for Servidores and no P for Pensionistas.
    EXPECT_EQ(codigos(lista), (Textos{"T", "F", "E", "D", "A"}));

    // The same process asks again after the update, so the regime must be read afresh and not kept
    // from the first call.
    banco->Execute("update configuracoes set regimeEmpresa = 'P'");
    lista.Clear();
    putTipoPessoa(lista);
    EXPECT_EQ(textos(lista),
              (Textos{"Todos", "Funcionários", "Servidores", "Estagiários", "Aposentados", "Pensionistas"}));
    EXPECT_EQ(codigos(lista), (Textos{"T", "F", "S", "E", "T", "P"}));
    EXPECT_EQ(getDescricao(std::string_view("T"), &lista), "Todos");
}

TEST_F(ListasDb, CompanyRegimeFromTheSettingAndTheLegalNatures)
{
    // An empty settings table: private.
    EXPECT_FALSE(getRegimeEmpresa().isPublicaOuMista());
    EXPECT_EQ(getRegimeEmpresa().getDescPublica(), "");

    banco->Execute("insert into hierarquias values ('0001', '2054'), ('0002', '2062')");
    banco->Execute("insert into configuracoes values (1, null)");
    // The setting is null in this row, so the mixed result comes from the legal natures of the two
    // companies.
    EXPECT_TRUE(getRegimeEmpresa().isMista());
    EXPECT_EQ(getRegimeEmpresa().getDescPublica(), " - Regime empresa mista");

    banco->Execute("update configuracoes set regimeEmpresa = 'P'; update hierarquias set codNaturezaJuridica = '2038'");
    EXPECT_TRUE(getRegimeEmpresa().isPublica());
    EXPECT_EQ(getRegimeEmpresa().getDescPublica(), " - Regime empresa pública");

    // The setting changes and the companies go away together, which brings the answer back to
    // private.
    banco->Execute("update configuracoes set regimeEmpresa = 'E'; delete from hierarquias");
    EXPECT_FALSE(getRegimeEmpresa().isPublicaOuMista());

    banco->Execute("drop table configuracoes");
    // Unlike the nationality list, a settings table that does not exist raises nothing here: the
    // answer falls back to private.
    EXPECT_FALSE(getRegimeEmpresa().isPublicaOuMista());
}

TEST_F(ListasDb, ScheduleReadFromTheTableWhenNoQueryIsGiven)
{
    // 1899-12-30 is day zero of a TDateTime, so these timestamps carry a time and no day. The
    // third and fourth pairs are not inserted and stay null.
    banco->Execute("create table horariotrabalho (id int primary key, ch_diaria timestamp(0), entrada timestamp(0),"
                   " saida timestamp(0), entrada1 timestamp(0), saida1 timestamp(0), entrada2 timestamp(0),"
                   " saida2 timestamp(0), entrada3 timestamp(0), saida3 timestamp(0), entrada4 timestamp(0),"
                   " saida4 timestamp(0));"
                   "insert into horariotrabalho (id, ch_diaria, entrada, saida, entrada1, saida1, entrada2, saida2)"
                   " values (5, '1899-12-30 08:00', '1899-12-30 22:00', '1899-12-30 06:00', '1899-12-30 22:00',"
                   " '1899-12-30 02:00', '1899-12-30 03:00', '1899-12-30 06:00')");

    THorarioTrabalho h;
    // The null pointer stands for the query and makes the function read the row from the table
    // itself.
    putHorarioTrabalho(5, EncodeDate(2024, 3, 15), h, nullptr);
    EXPECT_EQ(h.id, 5);
    // The same night shift as in the dataset test: 06:00 comes before 22:00 and moves to the 16th.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", h.saida), "16/03/2024 06:00");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", h.items[2]), "16/03/2024 03:00");
    EXPECT_TRUE(h.items[4].isZero());
}

TEST_F(ListasDb, MandatoryFieldsReportTheCatalogueDescription)
{
    // The last row belongs to another routine and must not add a message of its own.
    banco->Execute("insert into camposobrigatorios values (1, 'cadPessoa', 'nome'), (2, 'cadPessoa', 'cpf'),"
                   " (3, 'cadPessoa', 'dataNascimento'), (4, 'cadPessoa', 'email'), (5, 'outra', 'nome')");
    TDataSet ds;
    ds.addFieldDef("nome", TFieldType::ftString, 70);
    ds.addFieldDef("cpf", TFieldType::ftString, 11);
    ds.addFieldDef("dataNascimento", TFieldType::ftDateTime);
    ds.addFieldDef("email", TFieldType::ftString, 60);
    ds.CreateDataSet();
    ds.Append();
    // Spaces alone count as no value. The cpf and the birth date are never set and stay null, so
    // with the filled email three of the four fields are reported.
    ds.FieldByName("nome").setAsString("   ");
    ds.FieldByName("email").setAsString("ana@exemplo.com.br");
    ds.Post();

    TStrings erros;
    putValidarCamposObrigatorios(erros, "cadPessoa", ds, "pessoas", "", "");
    EXPECT_EQ(textos(erros), (Textos{"Nome colaborador não informado", "CPF colaborador não informado",
                                     "Dt nascimento colaborador não informado"}));

    erros.Clear();
    // The last argument lists fields to skip, separated by semicolons. NOME matches nome whatever
    // its case, and the closing semicolon does no harm.
    putValidarCamposObrigatorios(erros, "cadPessoa", ds, "pessoas", "", "NOME;cpf;");
    EXPECT_EQ(textos(erros), (Textos{"Dt nascimento colaborador não informado"}));

    erros.Clear();
    // The argument before it works the other way round: when given, just the fields named there
    // are checked.
    putValidarCamposObrigatorios(erros, "cadPessoa", ds, "pessoas", "cpf", "");
    EXPECT_EQ(textos(erros), (Textos{"CPF colaborador não informado"}));

    // A table the catalogue does not know: the field is named as it is.
    erros.Clear();
    // For pessoas the same field was reported with its catalogue description, CPF colaborador.
    putValidarCamposObrigatorios(erros, "cadPessoa", ds, "sem_tabela", "cpf", "");
    EXPECT_EQ(textos(erros), (Textos{"cpf não informado"}));

    // A configured field the record lacks is an error of the configuration, not a missing value.
    banco->Execute("insert into camposobrigatorios values (6, 'cadPessoa', 'rg')");
    // The filter rg leaves the new row as the one field to check, so the exception can be traced
    // to it.
    EXPECT_ANY_THROW(putValidarCamposObrigatorios(erros, "cadPessoa", ds, "pessoas", "rg", ""));
}
