/*
 * Runs the SQL that TQueryBuilder produces on PostgreSQL and compares the first column of the
 * result, so a statement that is refused or picks the wrong rows fails even if its text looks
 * right. SetUp installs the table catalogue the builder works with and creates small tables with
 * known rows. Each expected list can be worked out by hand from those rows.
 */
#include <gtest/gtest.h>

#include "PgTeste.h"
#include "QueryBuilder.h"
#include "support/CatalogoTeste.h"

namespace
{
// The builder's statements must run on PostgreSQL as they come out of it.
class QueryBuilderDb : public PgTeste
{
protected:
    void SetUp() override
    {
        PgTeste::SetUp();
        if (HasFatalFailure())
            return;
        instalarCatalogoTeste();
        c = conectar();
        // The rows carry the cases the tests need: a name with an apostrophe, a closed process (3)
        // beside open ones, a process of another group (4), and two people sharing idCargo 1 with
        // one alone in idCargo 2.
        c->Execute("create table competencias (id int primary key, ano int, mes int);"
                   "create table cargos (id int primary key, nome varchar(60));"
                   "create table fp_eventos (id int primary key, descricao varchar(60));"
                   "create table pessoas (id int primary key, nome varchar(100), tipoPessoa char(1), idCargo int,"
                   " dataAdmissao timestamp(0));"
                   "create table fp_processos (id int primary key, idCompetencia int, fechado char(1),"
                   " idGrupoPagamento int, dataPagamento timestamp(0));"
                   "insert into competencias values (1, 2024, 1), (2, 2024, 2), (3, 2024, 3);"
                   "insert into cargos values (1, 'Analista'), (2, 'Gerente');"
                   "insert into fp_eventos values (10, 'Salário');"
                   "insert into pessoas values (1, 'Ana', 'F', 1, '2020-03-15'), (2, 'O''Neil', 'F', 2, '2021-07-01'),"
                   " (3, 'Bia', 'E', 1, '2022-12-31');"
                   "insert into fp_processos values (1, 2, '0', 3, '2024-02-29'), (2, 3, '0', 3, '2024-03-28'),"
                   " (3, 1, '1', 3, '2024-01-30'), (4, 3, '0', 4, '2024-03-29');");
    }

    std::vector<std::string> coluna(TQueryBuilder& builder)
    {
        // Only column 0 is read, and a null becomes "<null>" so that it cannot pass for an empty
        // string.
        const TPgResult r = c->executar(builder.getInstruction());
        std::vector<std::string> valores;
        for (int i = 0; i < r.linhas(); ++i)
            valores.push_back(r.nulo(i, 0) ? "<null>" : r.valor(i, 0));
        return valores;
    }

    std::unique_ptr<TADOConnection> c;
};

using Linhas = std::vector<std::string>;
} // namespace

TEST_F(QueryBuilderDb, JoinGroupOrderAndTheEarliestOpenCompetence)
{
    TQueryBuilder builder("fp_processos", "p");
    builder.setFields("c.Id, c.ano, c.mes");
    builder.addLeftJoin("competencias", "c", "c.id=p.idCompetencia");
    builder.addWhere("p.fechado='0'");
    builder.addWhere("and p.idGrupoPagamento = 3");
    builder.setGroupBy("c.Id, c.ano, c.mes");
    builder.setOrderBy("c.ano, c.mes");
    // Processes 1 and 2 meet both conditions and point to competences 2 and 3. Process 3 is closed
    // and process 4 belongs to group 4.
    EXPECT_EQ(coluna(builder), (Linhas{"2", "3"}));
}

TEST_F(QueryBuilderDb, LimitHavingAndDateFunctions)
{
    TQueryBuilder builder("fp_processos", "pr");
    builder.setFields("month(pr.dataPagamento), count(*)");
    builder.addWhere("Year(pr.dataPagamento) = 2024 and day(pr.dataPagamento) > 1");
    builder.setGroupBy("month(pr.dataPagamento)");
    builder.addHaving("count(*) >= 1");
    builder.setOrderBy("1 desc");
    builder.setLimit(10);
    builder.setExtraLimit(2);
    // The payment months are 2, 3, 1 and 3, so the groups in descending order are 3, 2, 1. The
    // extra limit of 2 is used instead of 10 and cuts off the 1.
    EXPECT_EQ(coluna(builder), (Linhas{"3", "2"}));
}

TEST_F(QueryBuilderDb, ValueListsOfAThousandAndQuotedValues)
{
    std::vector<std::string> valores;
    for (int i = 1; i <= 1000; ++i)
        valores.push_back(std::to_string(i));
    // This makes 1001 values, more than the builder puts into one list. As this value is no
    // number, the id has to be compared as text.
    valores.push_back("O'Neil");
    TQueryBuilder builder("pessoas", "p");
    builder.setFields("p.id");
    builder.addWhere("p.id::text", icIn, &valores);
    builder.setOrderBy("p.id");
    EXPECT_EQ(coluna(builder), (Linhas{"1", "2", "3"}));

    // With its quotes doubled the first value is plain data that matches nobody, which leaves only
    // person 2.
    const std::vector<std::string> hostis = {"x') or ('1'='1", "O'Neil"};
    TQueryBuilder nomes("pessoas", "p");
    nomes.setFields("p.id");
    nomes.addWhere("p.nome", icIn, &hostis);
    EXPECT_EQ(coluna(nomes), (Linhas{"2"}));
}

TEST_F(QueryBuilderDb, UnionsAndNestedBuilders)
{
    TQueryBuilder uniao(false, tuUnionAll);
    auto cargos = std::make_unique<TQueryBuilder>("cargos", "c");
    cargos->setFields("c.nome");
    uniao.addUnion(std::move(cargos));
    auto eventos = std::make_unique<TQueryBuilder>("fp_eventos", "e");
    eventos->setFields("e.descricao");
    uniao.addUnion(std::move(eventos));
    // The members name their columns differently, so the union is ordered by column position.
    uniao.setOrderBy("1");
    EXPECT_EQ(coluna(uniao), (Linhas{"Analista", "Gerente", "Salário"}));

    TQueryBuilder interno("pessoas", "pi");
    interno.setFields("pi.idCargo, count(*) qtd");
    interno.setGroupBy("pi.idCargo");
    TQueryBuilder externo(&interno, "x");
    externo.setFields("c.nome");
    externo.addLeftJoin("cargos", "c", "c.id = x.idCargo");
    externo.addWhere("x.qtd > 1");
    // The inner statement gives idCargo 1 with qtd 2 and idCargo 2 with qtd 1, so only Analista
    // passes x.qtd > 1.
    EXPECT_EQ(coluna(externo), (Linhas{"Analista"}));

    TQueryBuilder semAlias(&interno);
    semAlias.setFields("count(*)");
    // The inner statement has two groups, hence a single row with the count 2.
    EXPECT_EQ(coluna(semAlias), (Linhas{"2"}));
}
