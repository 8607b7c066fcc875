/*
 * Checks what putTabelasControladas lists from the process-wide dbStruct, by putting a small
 * catalogue there for one test at a time and comparing the entries, down to the case of having no
 * catalogue.
 */
#include "Tabela.h"
#include "support/EntradasLista.h"
#include "uEstruturaAbstract.h"
#include "uListas.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// A catalogue of a few tables made the process's catalogue for the test, the previous one put back afterwards.
class TabelasControladas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        anterior = std::move(dbStruct);
        dbStruct = std::make_unique<TEstruturaAbstract>();
        dbStruct->fEstrutura->addModulo("RH");
    }
    // Moving back also destroys the test's catalogue, and works when the test has already reset
    // dbStruct.
    void TearDown() override { dbStruct = std::move(anterior); }

    static void declarar(const char* nome, const char* descricao)
    {
        auto tabela = std::make_unique<TTabela>(nome, descricao);
        tabela->setTriggerLog(nome);
        dbStruct->fEstrutura->addTabela(std::move(tabela));
    }

    std::unique_ptr<TEstruturaAbstract> anterior;
};
} // namespace

TEST_F(TabelasControladas, TheDeclaredTablesInTheListsOrderWithTheirDescriptions)
{
    declarar("cargos", "Tabela cargos");
    declarar("pessoas_cursos", "Cursos do colaborador");
    declarar("modulos", "Tab. módulos sistema");
    declarar("pessoas", "Cadastro de pessoas");

    // The order is neither that of declaration nor alphabetical by description, and modulos,
    // though declared with a log trigger like the rest, is left out.
    EXPECT_EQ(preencher(putTabelasControladas),
              (std::vector<TEntradaLista>{
                  {"pessoas", "Cadastro de pessoas", "Cadastro de pessoas"},
                  {"cargos", "Tabela cargos", "Tabela cargos"},
                  {"pessoas_cursos", "Cursos do colaborador", "Cursos do colaborador"},
              }));
}

TEST_F(TabelasControladas, NoCatalogueYieldsNothing)
{
    dbStruct.reset();
    EXPECT_TRUE(preencher(putTabelasControladas).empty());
}
