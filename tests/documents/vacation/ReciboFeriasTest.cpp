#include "uConsultaReciboFerias.h"
#include "uImpressaoFerias.h"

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

namespace
{
// Rows of a split receipt: vacation, type and the second month's event name (empty: none).
std::unique_ptr<TDataSet> reciboPartido(const std::vector<std::tuple<int, const char*, const char*>>& linhas)
{
    auto ds = std::make_unique<TDataSet>();
    ds->addFieldDef("idFerias", TFieldType::ftInteger);
    ds->addFieldDef("tipo", TFieldType::ftString, 1);
    ds->addFieldDef("nomeEventoSegundoMes", TFieldType::ftString, 100);
    ds->addFieldDef("eventoSegundoMes", TFieldType::ftString, 4);
    ds->addFieldDef("valorSegundoMes", TFieldType::ftCurrency);
    ds->addFieldDef("referenciaSegundoMes", TFieldType::ftCurrency);
    ds->addFieldDef("complsegundomes", TFieldType::ftString, 10);
    ds->CreateDataSet();
    int n = 0;
    for (const auto& [id, tipo, nome] : linhas)
    {
        ds->Append();
        ds->FieldByName("idFerias").setAsInteger(id);
        ds->FieldByName("tipo").setAsString(tipo);
        if (*nome)
        {
            ds->FieldByName("nomeEventoSegundoMes").setAsString(nome);
            ds->FieldByName("eventoSegundoMes").setAsString(nome);
            ds->FieldByName("valorSegundoMes").setAsCurrency(Currency(++n));
        }
        ds->Post();
    }
    return ds;
}

std::vector<std::string> segundosMeses(TDataSet& ds)
{
    std::vector<std::string> r;
    for (ds.First(); !ds.Eof(); ds.Next())
        r.push_back(ds.FieldByName("nomeEventoSegundoMes").AsString() + "|" +
                    ds.FieldByName("valorSegundoMes").AsString());
    return r;
}
} // namespace

TEST(ReciboFeriasValores, secondMonthsMoveUpWithinEachVacationAndType)
{
    const struct
    {
        std::vector<std::tuple<int, const char*, const char*>> linhas;
        std::vector<std::string> esperado;
    } casos[] = {
        // Second months on rows 1 and 3 move to rows 1 and 2.
        {{{1, "V", "A"}, {1, "V", ""}, {1, "V", "B"}}, {"A|1", "B|2", "|"}},
        // An empty first row: each filled one moves up by the empty rows before it.
        {{{1, "V", ""}, {1, "V", "A"}, {1, "V", ""}, {1, "V", "B"}}, {"A|1", "B|2", "|", "|"}},
        // Runs end at another type or vacation: nothing crosses them.
        {{{1, "V", ""}, {1, "D", "A"}, {2, "D", ""}, {2, "D", "B"}}, {"|", "A|1", "B|2", "|"}},
    };
    for (const auto& c : casos)
    {
        auto ds = reciboPartido(c.linhas);
        classificarEventosSegundoMes(*ds);
        EXPECT_EQ(segundosMeses(*ds), c.esperado);
    }
}
