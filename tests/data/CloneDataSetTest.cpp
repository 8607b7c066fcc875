/*
 * Checks how TDataSetCommons::CloneDataSet copies fields and rows between datasets, and the part
 * its three callbacks play: the first adds fields to the destination, the second picks the rows,
 * the third fills in each copied row.
 */
#include "uApiCommonsDataSet.h"

#include <gtest/gtest.h>

namespace
{
// Gives ids 1 to 4 with names n1 to n4; the required id and the size of 20 are there for the copy
// to be checked against.
void preencher(TDataSet& ds)
{
    ds.addFieldDef("id", TFieldType::ftInteger, 0, true);
    ds.addFieldDef("nome", TFieldType::ftString, 20);
    ds.CreateDataSet();
    for (int i = 1; i <= 4; ++i)
    {
        ds.Append();
        ds.Fields(0).setAsInteger(i);
        ds.Fields(1).setAsString("n" + std::to_string(i));
        ds.Post();
    }
}
} // namespace

TEST(CloneDataSet, CopiaEstruturaELinhasComOsEventos)
{
    TDataSet origem, destino;
    preencher(origem);
    // A middle row, so a cursor left at either end by the copy would show.
    origem.setRecNo(3);
    TDataSetCommons::CloneDataSet(
        origem, destino, [](TDataSet& d) { d.addFieldDef("tmpid", TFieldType::ftInteger); },
        [](TDataSet& o, TDataSet&) { return o.FieldByName("id").AsInteger() != 2; },
        [](TDataSet& o, TDataSet& d) { d.FieldByName("tmpid").setAsInteger(o.FieldByName("id").AsInteger() * 10); });
    EXPECT_EQ(origem.RecNo(), 3) << "a origem volta ao registro em que estava";
    EXPECT_EQ(destino.RecNo(), 1);
    ASSERT_EQ(destino.FieldCount(), 3);
    EXPECT_EQ(destino.Fields(1).Size(), 20);
    EXPECT_TRUE(destino.Fields(0).Required());
    std::vector<std::string> linhas;
    // There is no First() here: the loop relies on the clone leaving the destination on record 1.
    for (; !destino.Eof(); destino.Next())
        linhas.push_back(destino.FieldByName("nome").AsString() + "/" + destino.FieldByName("tmpid").AsString());
    // The filter drops id 2, and id 3 becomes 3 * 10 = 30.
    EXPECT_EQ(linhas, (std::vector<std::string>{"n1/10", "n3/30", "n4/40"}));
}

TEST(CloneDataSet, SemDadosEOrigemFechada)
{
    TDataSet origem, destino;
    preencher(origem);
    // The last argument asks for the structure alone: two fields and no rows.
    TDataSetCommons::CloneDataSet(origem, destino, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(destino.FieldCount(), 2);
    EXPECT_TRUE(destino.IsEmpty());

    // A source that was never opened leaves the destination closed as well.
    TDataSet fechada, intocado;
    TDataSetCommons::CloneDataSet(fechada, intocado);
    EXPECT_FALSE(intocado.Active());
}
