/*
 * Checks payroll helpers: the text for a length of service in days, the test for the pandemic
 * periods, and two builders of data sets. The first two run over tables of inputs and expected
 * results, printing the input when a case fails. The data set tests check columns by name,
 * position, type and size, then post rows to show that the set accepts them.
 */
#include "FuncoesFolha.h"

#include "DataSet.h"

#include <gtest/gtest.h>

namespace
{
TEST(FuncoesFolha, lengthOfServiceInYearsAndMonths)
{
    // The steps follow the accumulated month lengths of a 365-day year: 31 days give 1 month and
    // 31 + 28 = 59 give 2. For 1000, 2 x 365 leaves 270, past the 243 days to the end of August
    // but short of the 273 to September, hence 8 months. Less than one month, negatives included,
    // gives an empty text.
    const std::pair<int, const char*> casos[] = {
        {-5, ""},
        {0, ""},
        {30, ""},
        {31, "00 A 01 M"},
        {58, "00 A 01 M"},
        {59, "00 A 02 M"},
        {364, "00 A 11 M"},
        {365, "01 A 00 M"},
        {1000, "02 A 08 M"},
    };
    for (const auto& [dias, texto] : casos)
        EXPECT_EQ(diasParaAnoMesExtenso(dias), texto) << dias;
}

TEST(FuncoesFolha, pandemicPeriodsIncludeTheirLastDays)
{
    const std::tuple<int, int, int, bool> casos[] = {
        {2020, 3, 21, false}, {2020, 3, 22, true}, {2020, 8, 31, true}, {2020, 9, 1, false},
        {2021, 4, 27, false}, {2021, 4, 28, true}, {2021, 8, 26, true}, {2021, 8, 27, false},
    };
    for (const auto& [a, m, d, dentro] : casos)
        EXPECT_EQ(isEmPeriodoCalamidade(EncodeDate(a, m, d)), dentro) << d << "/" << m << "/" << a;
    // With 18:30 on it, the value is greater than the bare date 31/08/2020, so an upper bound of
    // "<= last day" would wrongly leave it out.
    EXPECT_TRUE(isEmPeriodoCalamidade(EncodeDateTime(2020, 8, 31, 18, 30, 0)));
}

TEST(FuncoesFolha, incomeTaxReturnParameterFields)
{
    TDataSet d;
    CriarCamposParametrosDirf(d);
    d.CreateDataSet();
    ASSERT_EQ(d.FieldCount(), 35);
    EXPECT_EQ(d.Fields(0).FieldName(), "codHierarquia");
    EXPECT_EQ(d.Fields(0).Size(), 15);
    EXPECT_EQ(d.FieldByName("rendimentoAcima").DataType(), TFieldType::ftCurrency);
    EXPECT_EQ(d.FieldByName("dataObito").DataType(), TFieldType::ftDate);
    EXPECT_EQ(d.FieldByName("NomeInventariante").Size(), 60);
    EXPECT_EQ(d.Fields(34).FieldName(), "declaranteFalecido");
    d.Append();
    d.FieldByName("tipoDeclaracao").setAsString("O");
    d.Post();
    EXPECT_EQ(d.RecordCount(), 1);
}

TEST(FuncoesFolha, absenceSummaryCarriesTheVacationKeyOnlyForVacations)
{
    auto ferias = getTabelaTmpResumoFaltas(tfFerias);
    auto outros = getTabelaTmpResumoFaltas(tfOutros);
    EXPECT_TRUE(ferias->Active());
    EXPECT_TRUE(ferias->IsEmpty());
    // The one column of difference is idFerias, looked up by name just below.
    EXPECT_EQ(ferias->FieldCount(), 10 + 26);
    EXPECT_EQ(outros->FieldCount(), 9 + 26);
    EXPECT_NE(ferias->FindField("idFerias"), nullptr);
    EXPECT_EQ(outros->FindField("idFerias"), nullptr);
    EXPECT_EQ(ferias->FieldByName("qtdFaltas13").DataType(), TFieldType::ftCurrency);
    EXPECT_EQ(ferias->FieldByName("mes13").Size(), 10);

    // Rows added in any order are read by person, then by period start.
    const std::tuple<int, int, int> linhas[] = {{2, 2023, 1}, {1, 2024, 3}, {1, 2022, 3}};
    for (const auto& [pessoa, ano, mes] : linhas)
    {
        outros->Append();
        outros->FieldByName("idPessoa").setAsInteger(pessoa);
        outros->FieldByName("dtInicioPeriodo").setAsDateTime(EncodeDate(ano, mes, 1));
        outros->Post();
    }
    std::vector<std::pair<int64_t, int>> ordem;
    for (outros->First(); !outros->Eof(); outros->Next())
        ordem.emplace_back(outros->FieldByName("idPessoa").AsInteger(),
                           YearOf(outros->FieldByName("dtInicioPeriodo").AsDateTime()));
    // The 2022 row was added last and still comes first.
    EXPECT_EQ(ordem, (std::vector<std::pair<int64_t, int>>{{1, 2022}, {1, 2024}, {2, 2023}}));
}
} // namespace
