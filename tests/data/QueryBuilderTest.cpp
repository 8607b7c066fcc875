/*
 * Compares the SQL text that TQueryBuilder puts together, blank by blank, without opening a
 * connection. A builder gathers fields, joins, conditions, limits and union members through its
 * methods, and getInstruction turns them into one statement. The spacing in the expected texts,
 * such as the two blanks after "having", is thus fixed by the tests too. The catalogue has to be
 * installed before a builder is made on a table, because the constructor already looks the name up
 * in it. Other tests cover alias and field look-ups, parameters and the rewriting of date
 * functions.
 */
#include "QueryBuilder.h"

#include "Mensagem.h"
#include "support/CatalogoTeste.h"
#include "uExceptions.h"

#include <gtest/gtest.h>

namespace
{
class QueryBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override { instalarCatalogoTeste(); }
};

// The values k1, k2 and so on carry their position, so the expected text shows exactly where a
// list was split.
std::vector<std::string> chaves(int quantidade)
{
    std::vector<std::string> valores;
    for (int i = 1; i <= quantidade; ++i)
        valores.push_back("k" + std::to_string(i));
    return valores;
}

// Writes a list the way the builder does, with a blank before the first value and " ,'" before the
// later ones: lista(1, 3) gives " 'k1' ,'k2' ,'k3'", including the leading blank.
std::string lista(int de, int ate)
{
    std::string texto;
    for (int i = de; i <= ate; ++i)
        texto += (i > de ? " ,'k" : " 'k") + std::to_string(i) + "'";
    return texto;
}
} // namespace

TEST_F(QueryBuilderTest, TableWithoutAliasAndOneCondition)
{
    TQueryBuilder builder("competencias", "", true);
    builder.addWhere("id=" + std::to_string(5));
    EXPECT_EQ(builder.getInstruction(), "select * from competencias where ( id=5)");
}

TEST_F(QueryBuilderTest, JoinGroupAndOrder)
{
    TQueryBuilder builder("fp_processos", "p", true);
    builder.setFields("c.Id, c.ano, c.mes");
    builder.addLeftJoin("competencias", "c", "c.id=p.idCompetencia");
    builder.addWhere("p.fechado='0'");
    // The second text brings its own "and"; addWhere puts only a blank between the two.
    builder.addWhere("and p.idGrupoPagamento = " + std::to_string(3));
    builder.setGroupBy("c.Id, c.ano, c.mes");
    builder.setOrderBy("c.ano, c.mes");
    // Fields, group by and order by are lowered, so c.Id becomes c.id, while the join and where
    // texts keep the case they were written in.
    EXPECT_EQ(builder.getInstruction(),
              "select c.id, c.ano, c.mes from fp_processos p left join competencias c on c.id=p.idCompetencia where "
              "( p.fechado='0' and p.idGrupoPagamento = 3) group by c.id, c.ano, c.mes order by c.ano, c.mes");
}

TEST_F(QueryBuilderTest, UnknownTableOrViewIsRefusedAndAddsNoJoin)
{
    EXPECT_EQ(mensagemDe([] { TQueryBuilder("Nada", "n"); }), "Tabela/view \"Nada\" inexistente.");
    TQueryBuilder builder("pessoas", "p");
    // The name is checked before the join is stored, so a refused call leaves the builder as it
    // was.
    EXPECT_EQ(mensagemDe([&] { builder.addLeftJoin("x", "x", "x.id = p.id"); }), "Tabela/view \"x\" inexistente.");
    EXPECT_TRUE(builder.getJoins().empty());
    // The look-up ignores case, and the name is written in lower case.
    EXPECT_EQ(TQueryBuilder("FUNCIONARIOS", "f").getInstruction(), "select * from funcionarios f");
}

TEST_F(QueryBuilderTest, WhereExtraAndRestrictionTextsAreEachParenthesised)
{
    TQueryBuilder builder("pessoas", "p", true);
    builder.addExtraWhere("p.nome like :nome");
    // Restriction texts are joined with "and" by the builder itself, so they are given without
    // one. They form a second bracket group behind the other conditions.
    builder.addRestrictWhere("p.id in (1,2)", false);
    builder.addRestrictWhere("p.idCargo = 3", false);
    EXPECT_EQ(builder.getInstruction(),
              "select * from pessoas p where ( p.nome like :nome) and (p.id in (1,2) and p.idCargo = 3)");
    // hasWhere goes by the text given to addWhere: neither the extra condition and the
    // restrictions above nor a blank text count.
    EXPECT_FALSE(builder.hasWhere());
    builder.addWhere(" ");
    EXPECT_FALSE(builder.hasWhere());
    // The two calls work on different parts: this one leaves the restrictions out and clearExtras
    // drops the extra condition, so no "where" remains.
    builder.setRestricao(false);
    builder.clearExtras();
    EXPECT_EQ(builder.getInstruction(), "select * from pessoas p");
}

// A condition of blanks adds no condition: "where (  )" and a bare "having" are refused by every database.
TEST_F(QueryBuilderTest, BlankConditionsAddNoCondition)
{
    struct Caso
    {
        const char* nome;
        // Each case applies its calls to a builder of its own, so nothing carries over between
        // cases.
        std::function<void(TQueryBuilder&)> montar;
        std::string esperado;
    };
    const Caso casos[] = {
        {"where vazio", [](TQueryBuilder& b) { b.addWhere(""); }, "select * from pessoas p"},
        {"where de brancos", [](TQueryBuilder& b) { b.addWhere(" \t "); }, "select * from pessoas p"},
        {"dois where brancos",
         [](TQueryBuilder& b) {
             b.addWhere(" ");
             b.addWhere(" ");
         },
         "select * from pessoas p"},
        {"extra branco", [](TQueryBuilder& b) { b.addExtraWhere("  "); }, "select * from pessoas p"},
        {"restrição branca", [](TQueryBuilder& b) { b.addRestrictWhere(" ", false); }, "select * from pessoas p"},
        {"where branco e extra",
         [](TQueryBuilder& b) {
             b.addWhere(" ");
             b.addExtraWhere("p.id = 1");
         },
         "select * from pessoas p where ( p.id = 1)"},
        {"where e restrição branca",
         [](TQueryBuilder& b) {
             b.addWhere("p.id = 1");
             b.addRestrictWhere(" ", false);
         },
         "select * from pessoas p where ( p.id = 1)"},
        {"restrição depois de brancos",
         [](TQueryBuilder& b) {
             // Two blank texts stand before the real restriction. They must leave neither empty
             // brackets nor a leading "and".
             b.addWhere(" ");
             b.addExtraWhere(" ");
             b.addRestrictWhere("p.id = 2", false);
         },
         "select * from pessoas p where (p.id = 2)"},
        {"having branco",
         [](TQueryBuilder& b) {
             // The group by is needed for the case to prove something: without one the having
             // clause is left out anyway.
             b.setFields("p.idCargo");
             b.setGroupBy("p.idCargo");
             b.addHaving("   ");
         },
         "select p.idcargo from pessoas p group by p.idcargo"},
    };
    for (const Caso& caso : casos)
    {
        TQueryBuilder builder("pessoas", "p", true);
        caso.montar(builder);
        EXPECT_EQ(builder.getInstruction(), caso.esperado) << caso.nome;
    }
}

TEST_F(QueryBuilderTest, ValueListsOfOneAndOfAThousandValues)
{
    TQueryBuilder builder("pessoas", "p");
    const std::vector<std::string> um = {"a"};
    builder.addWhere("p.tipoPessoa", icIn, &um);
    // The condition made from a list brings its own brackets, so an "or" between the parts of a
    // split list cannot mix with conditions beside it.
    EXPECT_EQ(builder.getWhere(), " ( p.tipoPessoa in ( 'a' ))");

    // A list holds at most 999 values, so 1000 become 999 plus 1. The parts of "in" are joined
    // with "or".
    const auto mil = chaves(1000);
    TQueryBuilder dentro("pessoas", "p");
    dentro.addWhere("x", icIn, &mil);
    EXPECT_EQ(dentro.getWhere(), " ( x in (" + lista(1, 999) + " ) or x in ( 'k1000' ))");

    TQueryBuilder fora("pessoas", "p");
    // The parts of "not in" need "and", since a value must be missing from all of them. With "or",
    // k1 would pass because it is not in the second part.
    fora.addWhere("x", icNotIn, &mil);
    EXPECT_EQ(fora.getWhere(), " ( x not in (" + lista(1, 999) + " ) and x not in ( 'k1000' ))");

    // 999 values still fit into one list, which fixes the exact point of the split.
    const auto novecentos = chaves(999);
    TQueryBuilder exato("pessoas", "p");
    exato.addWhere("x", icIn, &novecentos);
    EXPECT_EQ(exato.getWhere(), " ( x in (" + lista(1, 999) + " ))");
}

TEST_F(QueryBuilderTest, ValueListsQuoteTheirValuesAndRefuseNoList)
{
    TQueryBuilder builder("pessoas", "p");
    // The second value holds a quote, a bracket and a comment sign. Its quote is doubled, so the
    // whole text stays inside one literal.
    const std::vector<std::string> hostis = {"O'Neil", "x') or 1=1 --"};
    builder.addWhere("p.nome", icIn, &hostis);
    EXPECT_EQ(builder.getInstruction(),
              "select * from pessoas p where ( ( p.nome in ( 'O''Neil' ,'x'') or 1=1 --' )))");

    // An empty list adds no condition, so the statement is not narrowed at all. A caller for whom
    // an empty list means "no rows" has to deal with that before the call.
    const std::vector<std::string> vazia;
    TQueryBuilder semValores("pessoas", "p");
    semValores.addWhere("p.id", icIn, &vazia);
    EXPECT_EQ(semValores.getWhere(), "");
    try
    {
        // A null pointer is an error, unlike an empty list, and the refused call leaves the where
        // text untouched.
        semValores.addWhere("p.id", icIn, nullptr);
        FAIL();
    }
    catch (const EArgumentoInvalido& e)
    {
        EXPECT_STREQ(e.what(), "A lista de valores deve ser informada");
    }
    EXPECT_EQ(semValores.getWhere(), "");
}

TEST_F(QueryBuilderTest, ValueListsInRestrictionAndHaving)
{
    TQueryBuilder builder("pessoas", "p");
    const std::vector<std::string> valores = {"1", "2"};
    builder.addRestrictWhere("p.idCargo", icNotIn, &valores);
    builder.setFields("p.idCargo, count(*)");
    builder.setGroupBy("p.idCargo");
    builder.addHaving("p.idCargo", icIn, &valores);
    // The restriction has one bracket pair from its group and one from the list. p.idCargo is
    // lowered in the fields, the group by and the having, but not in the restriction.
    EXPECT_EQ(builder.getInstruction(),
              "select p.idcargo, count(*) from pessoas p where (( p.idCargo not in ( '1' ,'2' ))) group by p.idcargo "
              "having  ( p.idcargo in ( '1' ,'2' ))");
}

TEST_F(QueryBuilderTest, HavingOnlyWithGroupByAndLowerCasing)
{
    TQueryBuilder builder("pessoas", "p");
    builder.setFields("p.Nome, 'S' Flag");
    // There is no group by yet, so the having text is stored but left out of the first statement;
    // it appears once setGroupBy has been called.
    builder.addHaving("count(*) > 1");
    builder.setOrderBy("p.Nome");
    builder.addExtraOrderBy("p.ID desc");
    builder.addWhere("p.Nome = 'Ana'");
    EXPECT_EQ(builder.getInstruction(),
              "select p.nome, 'S' flag from pessoas p where ( p.Nome = 'Ana') order by p.nome,p.id desc");

    builder.setGroupBy("p.Nome");
    // This brings back the written case in the fields and the group by. The order by is still
    // lowered, as p.id shows.
    builder.setFildsToLower(false);
    // With an empty main order the extra one stands alone, without a leading comma.
    builder.setOrderBy("");
    EXPECT_EQ(builder.getInstruction(), "select p.Nome, 'S' Flag from pessoas p where ( p.Nome = 'Ana') group by "
                                        "p.Nome having  count(*) > 1 order by p.id desc");
}

// The lowered clauses keep the case of what is quoted: a literal is data, and a double-quoted identifier names the
// column exactly as written.
TEST_F(QueryBuilderTest, QuotedTextKeepsItsCaseWhenTheClausesAreLowered)
{
    struct Caso
    {
        std::string texto;
        std::string esperado;
    };
    // A doubled quote does not end the quoted text: in 'X''' the first two of the three closing
    // quotes are one character of the literal and the third ends it, so the Y after it is lowered.
    // Each kind of quote is plain text inside the other. A quote that is never closed, as in 'Sem
    // Fim, keeps the case of everything up to the end.
    const Caso casos[] = {
        {"p.Nome, 'S' Flag", "p.nome, 'S' flag"},
        {"'It''s A' Txt, p.ID", "'It''s A' txt, p.id"},
        {"'''' Aspa, 'X''' Y", "'''' aspa, 'X''' y"},
        {"'' Vazio, 'Ab' Ab", "'' vazio, 'Ab' ab"},
        {"\"Coluna X\", P.Nome", "\"Coluna X\", p.nome"},
        {"'Diz \"Oi\"' A, \"Q\"\"Z\" B", "'Diz \"Oi\"' a, \"Q\"\"Z\" b"},
        {"\"It's\" A, 'B' C", "\"It's\" a, 'B' c"},
        {"P.Nome || 'Sem Fim", "p.nome || 'Sem Fim"},
    };
    for (const Caso& caso : casos)
    {
        TQueryBuilder builder("pessoas", "p");
        // The same text goes through five clauses to show that they are lowered alike; the
        // statement need not make sense as SQL. The main and the extra order are joined with a
        // comma and no blank.
        builder.setFields(caso.texto);
        builder.setGroupBy(caso.texto);
        builder.addHaving(caso.texto);
        builder.setOrderBy(caso.texto);
        builder.addExtraOrderBy(caso.texto);
        const std::string& e = caso.esperado;
        EXPECT_EQ(builder.getInstruction(),
                  "select " + e + " from pessoas p group by " + e + " having  " + e + " order by " + e + "," + e)
            << caso.texto;
    }
}

TEST_F(QueryBuilderTest, RowLimitsTakeTheExtraLimitFirst)
{
    struct Caso
    {
        int limite;
        int extra;
        std::string esperado;
    };
    // An extra limit above zero is used, otherwise the normal limit if that is above zero. Zero
    // and negative numbers mean no limit, and then the statement is not wrapped in the outer
    // select either: -1 with 5 gives 5, -3 with -2 gives none.
    const Caso casos[] = {
        {10, 5, "select * from (select * from cargos) q limit 5"},
        {10, 0, "select * from (select * from cargos) q limit 10"},
        {-1, 5, "select * from (select * from cargos) q limit 5"},
        {0, 0, "select * from cargos"},
        {-3, -2, "select * from cargos"},
    };
    for (const auto& caso : casos)
    {
        TQueryBuilder builder("cargos");
        builder.setLimit(caso.limite);
        builder.setExtraLimit(caso.extra);
        EXPECT_EQ(builder.getInstruction(), caso.esperado) << caso.limite << "/" << caso.extra;
    }
    TQueryBuilder builder("cargos");
    builder.setExtraLimit(5);
    // clearExtras drops the extra limit as well as the extra conditions.
    builder.clearExtras();
    EXPECT_EQ(builder.getInstruction(), "select * from cargos");
}

TEST_F(QueryBuilderTest, UnionsNeedTwoMembers)
{
    // A union builder starts without a table or members. The missing members are noticed only in
    // getInstruction, and after a refusal members can still be added.
    TQueryBuilder vazia(false, tuUnion);
    EXPECT_EQ(mensagemDe([&] { vazia.getInstruction(); }), "Não pode ser feito union de menos de dois builders");
    vazia.addUnion(std::make_unique<TQueryBuilder>("cargos"));
    EXPECT_EQ(mensagemDe([&] { vazia.getInstruction(); }), "Não pode ser feito union de menos de dois builders");

    for (bool unionAll : {false, true})
    {
        TQueryBuilder uniao(false, unionAll ? tuUnionAll : tuUnion);
        auto primeiro = std::make_unique<TQueryBuilder>("cargos", "c");
        primeiro->setFields("c.id, c.nome");
        // The member is moved in, so the union owns it from here on and primeiro is empty.
        uniao.addUnion(std::move(primeiro));
        auto segundo = std::make_unique<TQueryBuilder>("fp_eventos", "e");
        segundo->setFields("e.id, e.descricao");
        uniao.addUnion(std::move(segundo));
        uniao.setOrderBy("2");
        // Each member stands in brackets, so the order by applies to the whole union and not to
        // its last member.
        EXPECT_EQ(uniao.getInstruction(), std::string("(select c.id, c.nome from cargos c)") +
                                              (unionAll ? " union all " : " union ") +
                                              "(select e.id, e.descricao from fp_eventos e) order by 2");
        // Positions count from zero: 1 is the second member. Positions outside the list, negative
        // ones included, give null instead of an exception.
        EXPECT_NE(uniao.GetUnion(1), nullptr);
        EXPECT_EQ(uniao.GetUnion(2), nullptr);
        EXPECT_EQ(uniao.GetUnion(-1), nullptr);
    }
}

TEST_F(QueryBuilderTest, NestedBuildersAsSourceAndAsJoin)
{
    TQueryBuilder interno("fp_processos", "pr");
    interno.setFields("pr.idCompetencia, max(pr.dataPagamento) ultimo");
    interno.setGroupBy("pr.idCompetencia");

    TQueryBuilder externo(&interno, "x");
    externo.addLeftJoin("competencias", "c", "c.id = x.idcompetencia");
    EXPECT_EQ(externo.getInstruction(),
              "select * from (select pr.idcompetencia, max(pr.datapagamento) ultimo from fp_processos pr group by "
              "pr.idcompetencia) x left join competencias c on c.id = x.idcompetencia");
    // A builder on a nested source reports the table of the inner builder as its own.
    EXPECT_EQ(externo.getTable().table, interno.getTable().table);

    // Without an alias the builder writes "sq", so the nested select still has a name.
    TQueryBuilder semAlias(&interno);
    EXPECT_EQ(semAlias.getInstruction(),
              "select * from (select pr.idcompetencia, max(pr.datapagamento) ultimo from fp_processos pr group by "
              "pr.idcompetencia) sq");

    TQueryBuilder comJoin("competencias", "c");
    comJoin.addLeftJoin(&interno, "u", "u.idCompetencia = c.id");
    // The inner field is lowered to idcompetencia while the "on" text keeps idCompetencia.
    // PostgreSQL folds unquoted names to lower case, so both name the same column.
    EXPECT_EQ(comJoin.getInstruction(),
              "select * from competencias c left join (select pr.idcompetencia, max(pr.datapagamento) ultimo from "
              "fp_processos pr group by pr.idcompetencia) u on u.idCompetencia = c.id");
}

TEST_F(QueryBuilderTest, DateFunctionsAreRewrittenToExtract)
{
    TQueryBuilder builder("fp_processos", "pr");
    builder.setFields("year( pr.dataPagamento ), Month(pr.dataPagamento), month(pr.dataPagamento)");
    builder.addWhere("DAY(pr.dataPagamento) = 1");
    // The text between the brackets is kept as it is, blanks included, which is why "from" is
    // followed by two blanks in the year expression.
    EXPECT_EQ(builder.getInstruction(),
              "select extract(year from  pr.datapagamento ), extract(month from pr.datapagamento), extract(month "
              "from pr.datapagamento) from fp_processos pr where ( extract(day from pr.dataPagamento) = 1)");

    // A name is rewritten only when it stands alone directly before its bracket, in upper or lower
    // case. last_day, birthday and pck.day are other functions, "YEAR (" with a blank stays as it
    // is, and quoted text is data. An "It''s" must not end the literal early, or the month(2)
    // behind it would be changed.
    const std::pair<std::string, std::string> casos[] = {
        {"select last_day(x), day(x) from t", "select last_day(x), extract(day from x) from t"},
        {"select day(x), last_day(x) from t", "select extract(day from x), last_day(x) from t"},
        {"select birthday(x), pck.day(x), Day(x) from t", "select birthday(x), pck.day(x), extract(day from x) from t"},
        {"select year( x ) from t", "select extract(year from  x ) from t"},
        {"select month(a), month(b) from t", "select extract(month from a), extract(month from b) from t"},
        {"select 'day(1)', day(x), \"Year(\" from t where n = 'It''s month(2)'",
         "select 'day(1)', extract(day from x), \"Year(\" from t where n = 'It''s month(2)'"},
        {"select 'month(' || year(x) from t", "select 'month(' || extract(year from x) from t"},
        {"select MONTH(x), YEAR (y), mOnTh(z) from t",
         "select extract(month from x), YEAR (y), extract(month from z) from t"},
    };
    for (const auto& [sql, esperado] : casos)
    {
        EXPECT_EQ(standardize(sql), esperado) << sql;
        // A second pass must change nothing, so text that was already rewritten can go through
        // standardize again.
        EXPECT_EQ(standardize(esperado), esperado) << "segunda vez: " << sql;
    }
}

TEST_F(QueryBuilderTest, AliasAndFieldLookups)
{
    TQueryBuilder builder("pessoas", "p");
    builder.addLeftJoin("cargos", "c", "c.id = p.idCargo");
    // Table names are matched without regard to case, and a table the builder does not use gives
    // an empty alias.
    EXPECT_EQ(builder.getAlias("CARGOS"), "c");
    EXPECT_EQ(builder.getAlias("pessoas"), "p");
    EXPECT_EQ(builder.getAlias("competencias"), "");

    const TTabela* cargos = dbStruct->fEstrutura->getTabela("cargos");
    const TTabela* pessoas = dbStruct->fEstrutura->getTabela("pessoas");
    // The comparison is by address: getField returns the catalogue's own field objects, not
    // copies.
    EXPECT_EQ(builder.getField("c.nome"), cargos->getCampo("nome"));
    EXPECT_EQ(builder.getField("p.nome"), pessoas->getCampo("nome"));
    // Both tables have a field nome. Without an alias the one of the main table is found, and
    // again case does not matter.
    EXPECT_EQ(builder.getField("NOME"), pessoas->getCampo("nome"));
    // An unknown alias and an unknown field both give null, so callers must check the result.
    EXPECT_EQ(builder.getField("x.nome"), nullptr);
    EXPECT_EQ(builder.getField("c.salario"), nullptr);
}

TEST_F(QueryBuilderTest, ParametersGrowWithUnknownGaps)
{
    TQueryBuilder builder("pessoas", "p");
    // Setting position 2 in an empty list makes it three long. Positions 0 and 1 are filled with
    // an unknown type and an empty value.
    builder.setParameter(2, Variant(7), TFieldType::ftInteger);
    ASSERT_EQ(builder.getParametersCount(), 3);
    EXPECT_EQ(builder.getParameters()[0].datatype, TFieldType::ftUnknown);
    EXPECT_TRUE(builder.getParameters()[0].value.isEmpty());
    EXPECT_EQ(builder.getParameters()[2].value.asInteger(), 7);
    // Filling a gap replaces the entry in place, so the count stays at 3.
    builder.setParameter(0, Variant("x"), TFieldType::ftString);
    EXPECT_EQ(builder.getParametersCount(), 3);
    EXPECT_EQ(builder.getParameters()[0].value.asString(), "x");
}
