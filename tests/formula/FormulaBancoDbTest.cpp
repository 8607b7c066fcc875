#include <gtest/gtest.h>

#include "FormulaBanco.h"
#include "FormulaLista.h"
#include "GeralEvaluate.h"
#include "PgTeste.h"
#include "Semantico.h"

namespace
{
class FormulaBanco : public PgTeste
{
  protected:
    void SetUp() override
    {
        PgTeste::SetUp();
        if (HasFatalFailure())
            return;
        c = conectar();
        c->Execute("create table formulas (codigo char(4) primary key, nome varchar(60), finalidade char(2) default 'CF',"
                   " tipoRetorno char(1), formula text);"
                   "create table valores (chave varchar(10), valor varchar(20));"
                   "insert into valores values ('a', 'Ana'), ('b', null);"
                   "insert into formulas (codigo, finalidade, tipoRetorno, formula) values"
                   " ('HE50', 'PT', 'V', 'resultado := 1.5'), ('DATA', 'PT', 'D', 'resultado := {01/02/2024}'),"
                   " ('CONS', 'PT', 'V', 'resultado := textoParanumero(dadoconsulta(\"select chave, ''2,5'' as v"
                   " from valores\", \"chave\", \"v\", \"a\"))'), ('OUTR', 'CF', 'V', 'resultado := 9')");
    }

    std::string consultar(IFormulaContexto& contexto, const std::string& sql, const std::string& chave)
    {
        return contexto.abrirConsulta(sql)->procurar("chave", chave, "valor").value_or("<nenhum>");
    }

    int64_t linhas()
    {
        TPgResult r = c->executar("select count(*) from valores");
        return std::stoll(r.valor(0, 0));
    }

    std::unique_ptr<TADOConnection> c;
};

TEST_F(FormulaBanco, aStoredQueryReadsButNeverWritesNorHangs)
{
    TFormulaContextoBanco banco(*c, 300);
    EXPECT_EQ(consultar(banco, "select * from valores", "a"), "Ana");
    EXPECT_EQ(consultar(banco, "select * from valores", "b"), "");
    EXPECT_EQ(consultar(banco, "select * from valores", "z"), "<nenhum>");
    EXPECT_ANY_THROW(banco.abrirConsulta("insert into valores values ('c', 'x') returning chave, valor"));
    EXPECT_ANY_THROW(banco.abrirConsulta("with x as (delete from valores returning *) select * from x"));
    EXPECT_ANY_THROW(banco.abrirConsulta("select pg_sleep(5)"));
    EXPECT_EQ(linhas(), 2);

    // The caller's own transaction stays writable after a formula read inside it.
    c->BeginTrans();
    EXPECT_EQ(consultar(banco, "select * from valores", "a"), "Ana");
    EXPECT_ANY_THROW(banco.abrirConsulta("update valores set valor = 'x' returning chave, valor"));
    c->Execute("insert into valores values ('c', 'Caio')");
    c->CommitTrans();
    EXPECT_EQ(linhas(), 3);
    c->Execute("insert into valores values ('d', 'Davi')");
    EXPECT_EQ(linhas(), 4);
}

TEST_F(FormulaBanco, theFormulaListReadsItsKindWithTheCodesAsValues)
{
    TFormulaContextoBanco banco(*c);
    TFormulaLista lista(formulaClass<TPontoEvaluate>(&banco), "'V','D'", "PT", banco);
    ASSERT_NE(lista.getFormula("HE50"), nullptr);
    EXPECT_EQ(lista.getFormula("he50")->evaluate().asString(), "1,5");
    EXPECT_EQ(lista.getFormula("DATA")->evaluate().asDateTime(), EncodeDate(2024, 2, 1));
    ASSERT_NE(lista.getFormula("CONS"), nullptr);
    EXPECT_EQ(lista.getFormula("CONS")->evaluate().asString(), "2,5");
    EXPECT_EQ(lista.getFormula("OUTR"), nullptr);

    TFormulaLista injecao(formulaClass<TGeralEvaluate>(&banco), "'V') or ('1'='1", "", banco);
    EXPECT_EQ(injecao.getFormula("HE50"), nullptr);

    c->Execute("update formulas set formula = 'resultado := 2' where codigo = 'HE50'");
    lista.recarregar();
    EXPECT_EQ(lista.getFormula("HE50")->evaluate().asString(), "2");
}

TEST_F(FormulaBanco, theServerClockFeedsTheTimeVariables)
{
    TFormulaContextoBanco banco(*c);
    TDateTime agora = banco.dataHoraServidor();
    EXPECT_LT(std::abs(agora - Now()), 1.0);
}
} // namespace
