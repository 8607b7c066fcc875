#include <gtest/gtest.h>

#include "Mensagem.h"
#include "QueryBuilder.h"
#include "View.h"
#include "support/CatalogoTeste.h"

namespace
{
class ViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instalarCatalogoTeste();
        pessoas = dbStruct->fEstrutura->getTabela("pessoas");
        cargos = dbStruct->fEstrutura->getTabela("cargos");
        contatos = dbStruct->fEstrutura->getTabela("contatos");
    }
    TTabela* pessoas = nullptr;
    TTabela* cargos = nullptr;
    TTabela* contatos = nullptr;
};
} // namespace

TEST_F(ViewTest, AllColumnsOfTheBaseTableInDeclarationOrderWithItsIdentity)
{
    TView view("v_pessoas", "", pessoas, "p");
    view.addFields(pessoas, {});
    ASSERT_EQ(view.getFields().size(), 1u);
    const TFieldExp& grupo = view.getFields()[0];
    EXPECT_EQ(grupo.table.alias, "p");
    ASSERT_EQ(grupo.fields.size(), pessoas->getCampos().size());
    for (size_t i = 0; i < grupo.fields.size(); ++i)
        EXPECT_EQ(grupo.fields[i], pessoas->getCampos()[i]);
    EXPECT_TRUE(view.hasIncrementalField());
    EXPECT_EQ(view.getIncrementalField(), pessoas->getCampo("id"));
}

TEST_F(ViewTest, JoinedTablesGiveTheirAliasAndOthersAreRefused)
{
    TView view("v_pessoas", "", pessoas, "p");
    view.addLeftJoin(cargos, "c", "c.id = p.idCargo");
    view.addFields(cargos, {"NOME"});
    EXPECT_EQ(view.getFields()[0].table.alias, "c");
    EXPECT_FALSE(view.hasIncrementalField());
    EXPECT_EQ(mensagemDe([&] { view.addFields(contatos, {}); }),
              "A tabela dos campos da view (v_pessoas) deve constar nas junções.");
    EXPECT_EQ(mensagemDe([&] { view.addFields(cargos, {"salario"}); }),
              "Campo \"salario\" inexistente na tabela \"cargos\". Definição da view \"v_pessoas\".");
}

TEST_F(ViewTest, BuilderViewAcceptsAnyTableAndSkipsBuilderJoins)
{
    TQueryBuilder fonte("pessoas", "p", true);
    TQueryBuilder junta("cargos", "c", true);
    TView view("v_builder", "", &fonte, "x");
    EXPECT_FALSE(fonte.getRestricao());
    view.addLeftJoin(&junta, "c", "c.id = x.idCargo");
    EXPECT_EQ(view.getJoins()[0].builderInstruction, "select * from cargos c");
    EXPECT_FALSE(junta.getRestricao());
    view.addFields(cargos, {"id"});
    EXPECT_EQ(view.getFields()[0].table.alias, "");
    EXPECT_EQ(view.getTable(), nullptr);
}

TEST_F(ViewTest, MissingPartsAreRefusedWithTheViewName)
{
    EXPECT_EQ(mensagemDe([] { TView("v", "", static_cast<TTabela*>(nullptr), "p"); }),
              "A tabela base da view (v) não foi informada.");
    TView view("v", "", pessoas, "p");
    EXPECT_EQ(mensagemDe([&] { view.addLeftJoin(static_cast<TAbstractTable*>(nullptr), "c", ""); }),
              "A tabela para junção da view (v) deve ser informada.");
    EXPECT_EQ(mensagemDe([&] { view.addUnion(nullptr, "u"); }), "A tabela para união da view (v) deve ser informada.");
    EXPECT_EQ(mensagemDe([&] { view.addFields(nullptr, {}); }), "A tabela dos campos da view (v) deve ser informada.");
    EXPECT_EQ(mensagemDe([&] { view.addFields(std::unique_ptr<TFieldExpression>()); }),
              "A expressão de campo deve ser informada para a view (v).");
}

TEST_F(ViewTest, WhereTextsAreJoinedWithBlanks)
{
    TView view("v", "", pessoas, "p");
    view.addWhere("tipoPessoa='F'");
    view.addWhere("and id > 0");
    EXPECT_EQ(view.getWhere(), " tipoPessoa='F' and id > 0");
}

TEST_F(ViewTest, FieldLookupTakesTheLastGroupAndExpressionsByTheirText)
{
    TView view("v", "", pessoas, "p");
    view.addLeftJoin(cargos, "c", "c.id = p.idCargo");
    view.addFields(pessoas, {"id", "nome"});
    view.addFields(cargos, {"id"});
    view.addFields(std::make_unique<TFieldExpression>("upper(p.nome)", "nome_maiusculo", "", tcVarchar, 100, 0));
    view.addFields(std::make_unique<TFieldExpression>("p.Tipo || 'X'", "", "", tcVarchar, 2, 0));
    EXPECT_EQ(view.getField("ID"), cargos->getCampo("id"));
    EXPECT_EQ(view.getField("nome"), pessoas->getCampo("nome"));
    EXPECT_NE(view.getField("UPPER(p.nome)"), nullptr);
    EXPECT_EQ(view.getField("nome_maiusculo"), nullptr);
    // The request is lower-cased, so an expression with capitals is never found.
    EXPECT_EQ(view.getField("p.Tipo || 'X'"), nullptr);
}
