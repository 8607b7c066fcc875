#include "uConsultaReciboFerias.h"

#include <gtest/gtest.h>

TEST(ReciboFeriasValores, hourlySalaryToTheCent)
{
    const struct
    {
        Currency mensal, horas, hora;
    } casos[] = {
        {Currency(3000), Currency(220), Currency::fromDecimalText("13.64")}, // 13.6363...
        {Currency(1000), Currency(200), Currency(5)},
        {Currency::fromDecimalText("0.25"), Currency(10), Currency::fromDecimalText("0.03")}, // 0.025 rounds up
        {Currency(3000), Currency(), Currency()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(salarioHoraFerias(c.mensal, c.horas), c.hora);
}

TEST(ReciboFeriasValores, sortingTakesDescendingFieldsAndKeepsTheFilter)
{
    TDataSet ds;
    ds.addFieldDef("nome", TFieldType::ftString, 10);
    ds.addFieldDef("tipo", TFieldType::ftString, 1);
    ds.addFieldDef("n", TFieldType::ftInteger);
    ds.CreateDataSet();
    const std::tuple<const char*, const char*, int> linhas[] = {
        {"b", "D", 1}, {"a", "D", 2}, {"b", "V", 3}, {"a", "V", 4}, {"a", "I", 5}};
    for (const auto& [nome, tipo, n] : linhas)
    {
        ds.Append();
        ds.FieldByName("nome").setAsString(nome);
        ds.FieldByName("tipo").setAsString(tipo);
        ds.FieldByName("n").setAsInteger(n);
        ds.Post();
    }
    ds.setOnFilterRecord([](TDataSet& d) { return d.FieldByName("tipo").AsString() != "I"; });
    ds.setFiltered(true);
    ordenarDataSet(ds, "nome, tipo DESC");
    std::vector<int64_t> ordem;
    for (ds.First(); !ds.Eof(); ds.Next())
        ordem.push_back(ds.FieldByName("n").AsInteger());
    EXPECT_EQ(ordem, (std::vector<int64_t>{4, 2, 3, 1}));
}
