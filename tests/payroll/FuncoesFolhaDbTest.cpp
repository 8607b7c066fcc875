/*
 * Checks the search for a person's movements, such as leaves and dismissals, that fall in a
 * period. The fixture creates three small tables for three people; the tests ask for one person's
 * list with its dismissal flag, then run the underlying query for everybody and format a row as
 * text. A list with nothing in it comes back as a null pointer, so callers test it before use.
 */
#include "ADOQuery.h"
#include "FuncoesFolha.h"
#include "PgTeste.h"

#include <gtest/gtest.h>

namespace
{
class MovimentacoesDb : public PgTeste
{
protected:
    void SetUp() override
    {
        PgTeste::SetUp();
        // A fatal failure in the base SetUp does not stop this method by itself; without the
        // return it would go on to connect and create tables.
        if (HasFatalFailure())
            return;
        c = conectar();
        c->Execute("create table tabela_situacoes (codigo char(2) primary key);"
                   "create table tabela_movimentacoes (codigo char(3) primary key, descricaoResumida varchar(40),"
                   " caracteristica char(1), codSituacao char(2));"
                   "create table pessoas_movimentacoes (idPessoa int, codMovimentacao char(3),"
                   " dataInicial timestamp(0), dataFinal timestamp(0));"
                   "insert into tabela_situacoes values ('00'), ('10');"
                   "insert into tabela_movimentacoes values ('A01', 'Auxílio doença', 'A', '10'),"
                   " ('R01', 'Rescisão', 'R', '10'), ('T01', 'Término de contrato', 'T', '10'),"
                   " ('N01', 'Normal', 'N', '00');"
                   // Person 1: a leave inside the period, a dismissal with an end date, a normal row (left out).
                   "insert into pessoas_movimentacoes values (1, 'A01', '2024-03-05', '2024-03-10'),"
                   " (1, 'T01', '2024-03-01', '2024-03-20'), (1, 'N01', '2024-03-01', null),"
                   // Person 2: a dismissal without end date; person 3: a leave outside the period.
                   " (2, 'R01', '2024-03-15', null), (3, 'A01', '2024-01-02', '2024-01-05')");
    }
    // Owned by the fixture, so it lives for the whole test, including the queries opened on it.
    std::unique_ptr<TADOConnection> c;
};

TEST_F(MovimentacoesDb, movementsOfAPeriodWithTheDismissalFlag)
{
    const TDateTime inicio = EncodeDate(2024, 3, 1), fim = EncodeDate(2024, 3, 31);
    TRecMovimentacoes r1 = movimentacoesColaboradorPeriodo(*c, 1, "", inicio, fim);
    EXPECT_FALSE(r1.demitido); // a dismissal with an end date
    ASSERT_TRUE(r1.movimentacoes);
    // The leave and the dismissal; the normal row, whose situation is '00', is not counted.
    ASSERT_EQ(r1.movimentacoes->Count(), 2);
    // The object holds the one-letter characteristic, not the three-letter movement code: "R" for
    // R01 below.
    EXPECT_EQ(r1.movimentacoes->Objects(0)->getCodigo().size(), 1u);

    TRecMovimentacoes r2 = movimentacoesColaboradorPeriodo(*c, 2, "", inicio, fim);
    EXPECT_TRUE(r2.demitido);
    ASSERT_TRUE(r2.movimentacoes);
    // Without an end date the text has a single "Em:" date; with one it reads "De: ... a ...", as
    // for A01 below.
    EXPECT_EQ(r2.movimentacoes->Strings(0), "R01 - Rescisão Em: 15/03/2024");
    EXPECT_EQ(r2.movimentacoes->Objects(0)->getCodigo(), "R");

    // A characteristic asked for leaves dismissals out.
    TRecMovimentacoes r2b = movimentacoesColaboradorPeriodo(*c, 2, "A", inicio, fim);
    EXPECT_FALSE(r2b.demitido);
    // The dismissal is the person's only movement, so filtering it out leaves no list at all.
    EXPECT_FALSE(r2b.movimentacoes);

    EXPECT_FALSE(movimentacoesColaboradorPeriodo(*c, 3, "", inicio, fim).movimentacoes);

    // Person 0 means everybody: two rows of person 1 and one of person 2, while person 3's leave
    // in January is outside the period.
    auto todos = getConsultaMovColaboradorPeriodo(*c, 0, "", true, true, inicio, fim);
    EXPECT_EQ(todos->RecordCount(), 3);
    todos->First();
    EXPECT_EQ(todos->FieldByName("idpessoa").AsInteger(), 1);
    bool achou = false;
    for (; !todos->Eof(); todos->Next())
        if (todos->FieldByName("codigo").AsString() == "A01")
        {
            EXPECT_EQ(getDescMovimentacoes(*todos), "A01 - Auxílio doença De: 05/03/2024 a 10/03/2024");
            achou = true;
        }
    // Without this, the loop would pass even if no A01 row came back and no description was
    // compared.
    EXPECT_TRUE(achou);
    // With both switches off not even person 1's two movements are returned.
    EXPECT_EQ(getConsultaMovColaboradorPeriodo(*c, 1, "", false, false, inicio, fim)->RecordCount(), 0);
}
} // namespace
