// The month and year checks of the résumé's courses and jobs on a fixed "today" (15/06/2026), their texts, and the
// salary as the desired-positions step reads it.
#include "uPeriodoCurriculo.h"
#include "wCadastroCandidatoPretensoesCargos.h"

#include <gtest/gtest.h>

namespace
{

const TDateTime kHoje = EncodeDate(2026, 6, 15);

const char* nomeCaixa(TCaixaPeriodo c)
{
    switch (c)
    {
    case TCaixaPeriodo::entradaMes:
        return "entradaMes";
    case TCaixaPeriodo::entradaAno:
        return "entradaAno";
    case TCaixaPeriodo::saidaMes:
        return "saidaMes";
    case TCaixaPeriodo::saidaAno:
        return "saidaAno";
    }
    return "?";
}

TEST(PeriodoCurriculo, TheChecksInTheirOrderTheFirstFailureWinning)
{
    struct Caso
    {
        TPeriodoDigitado p;
        std::string mensagem, caixa;
    };
    const Caso casos[] = {
        {{"", "2020", "", ""}, "Mês de entrada não foi informado", "entradaMes"},
        {{"", "", "", ""}, "Mês de entrada não foi informado", "entradaMes"},
        {{"13", "2010", "", ""}, "Mês de entrada inválido", "entradaMes"},
        {{"13", "2999", "", ""}, "Mês de entrada inválido", "entradaMes"},
        {{"ab", "2010", "", ""}, "Mês de entrada inválido", "entradaMes"},
        {{"00", "2010", "", ""}, "Mês de entrada inválido", "entradaMes"},
        {{"-1", "2010", "", ""}, "Mês de entrada inválido", "entradaMes"},
        {{"07", "2026", "", ""}, "O mês de entrada não pode ser maior que a data atual", "entradaMes"},
        {{"5", "", "", ""}, "Ano de entrada não foi informado", "entradaAno"},
        {{"5", "999", "", ""}, "Ano de entrada inválido", "entradaAno"},
        {{"5", "20x0", "", ""}, "Ano de entrada inválido", "entradaAno"},
        {{"5", "1800", "", ""}, "Ano de entrada inválido", "entradaAno"},
        {{"5", "1899", "", ""}, "Ano de entrada inválido", "entradaAno"},
        {{"5", "2027", "", ""}, "O ano de entrada não pode ser maior que a data atual", "entradaAno"},
        {{"5", "2020", "13", "2021"}, "Mês de saída inválido", "saidaMes"},
        {{"5", "2020", "1.", "2021"}, "Mês de saída inválido", "saidaMes"},
        {{"5", "2020", "0", "2021"}, "Mês de saída inválido", "saidaMes"},
        {{"5", "2020", "07", "2026"}, "O mês de saída não pode ser maior que a data atual", "saidaMes"},
        {{"5", "2020", "07", ""}, "Ano de saída deve ser informado", "saidaAno"},
        {{"5", "2020", "", "2021"}, "Mês de saída deve ser informado", "saidaMes"},
        {{"5", "2020", "3", "999"}, "Ano de saída inválido", "saidaAno"},
        {{"5", "2020", "3", "two"}, "Ano de saída inválido", "saidaAno"},
        {{"5", "2020", "3", "2019"}, "O ano de saída não pode ser menor que o ano de entrada", "saidaAno"},
        {{"5", "2020", "3", "2027"}, "O ano de saída não pode ser maior que a data atual", "saidaAno"},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.p.entradaMes + "/" + c.p.entradaAno + " - " + c.p.saidaMes + "/" + c.p.saidaAno);
        const auto f = validarPeriodo(c.p, kHoje);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->mensagem, c.mensagem);
        EXPECT_EQ(nomeCaixa(f->caixa), c.caixa);
    }
    // The first year of the date scale, the current month of the current year, a course in progress, an exit in a
    // later year.
    for (const TPeriodoDigitado& p :
         {TPeriodoDigitado{"01", "1900", "12", "1900"}, TPeriodoDigitado{"6", "2026", "", ""},
          TPeriodoDigitado{"07", "2025", "", ""}, TPeriodoDigitado{"5", "2011", "2", "2012"},
          TPeriodoDigitado{" 6 ", " 2026 ", "6", "2026"}})
        EXPECT_FALSE(validarPeriodo(p, kHoje).has_value()) << p.entradaMes << "/" << p.entradaAno;
    // The exit month before the entry month in the same year.
    const auto f = ordemMeses({"05", "2011", "02", "2011"});
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->mensagem, "O mês de saída não pode ser menor que o mês de entrada");
    EXPECT_EQ(nomeCaixa(f->caixa), std::string("saidaMes"));
    EXPECT_FALSE(ordemMeses({"05", "2011", "02", "2012"}).has_value());
    EXPECT_FALSE(ordemMeses({"05", "2011", "", ""}).has_value());
}

// A job starts no earlier than the month of the candidate's 14th birthday (born 20/03/1995: 03/2009).
TEST(PeriodoCurriculo, AJobStartsFromTheMonthOfTheMinimumWorkingAge)
{
    const TDateTime nascimento = EncodeDate(1995, 3, 20);
    const std::string cedo = "A experiência não pode começar antes dos 14 anos do candidato (03/2009)";
    const std::pair<TPeriodoDigitado, std::string> casos[] = {
        {{"01", "1990", "", ""}, cedo}, {{"12", "2008", "", ""}, cedo},  {{"02", "2009", "05", "2010"}, cedo},
        {{"03", "2009", "", ""}, ""},   {{" 4 ", " 2009 ", "", ""}, ""}, {{"1", "2020", "", ""}, ""},
        {{"x", "1990", "", ""}, ""},    {{"5", "", "", ""}, ""},
    };
    for (const auto& [p, mensagem] : casos)
    {
        SCOPED_TRACE(p.entradaMes + "/" + p.entradaAno);
        const auto f = entradaAntesDaIdadeMinima(p, nascimento);
        EXPECT_EQ(f ? f->mensagem : "", mensagem);
        if (f)
        {
            EXPECT_EQ(nomeCaixa(f->caixa), std::string("entradaAno"));
        }
    }
    // Born on 29 February: the 14th birthday falls in February of a common year.
    EXPECT_FALSE(entradaAntesDaIdadeMinima({"02", "2018", "", ""}, EncodeDate(2004, 2, 29)).has_value());
    EXPECT_TRUE(entradaAntesDaIdadeMinima({"01", "2018", "", ""}, EncodeDate(2004, 2, 29)).has_value());
}

TEST(PeriodoCurriculo, TheDurationTextInEachOfItsForms)
{
    struct Caso
    {
        TPeriodoDigitado p;
        std::string texto;
    };
    const Caso casos[] = {
        {{"3", "2020", "4", "2020"}, "01 Mês"},
        {{"3", "2026", "5", "2026"}, "02 Meses"},
        {{"3", "2020", "3", "2021"}, "01 Ano"},
        {{"3", "2018", "3", "2021"}, "03 Anos"},
        {{"3", "2020", "4", "2021"}, "01 Ano e 01 Mês"},
        {{"3", "2020", "5", "2021"}, "01 Ano e 02 Meses"},
        {{"3", "2019", "4", "2021"}, "02 Anos e 01 Mês"},
        {{"1", "2019", "6", "2021"}, "02 Anos e 05 Meses"},
        {{"7", "2021", "7", "2021"}, ""},
        // Without an exit, up to today (15/06/2026).
        {{"1", "2026", "", ""}, "05 Meses"},
        {{"6", "2024", "0", "0"}, "02 Anos"},
        {{"", "2026", "", ""}, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(textoTempo(c.p.entradaMes, c.p.entradaAno, c.p.saidaMes, c.p.saidaAno, kHoje), c.texto)
            << c.p.entradaMes << "/" << c.p.entradaAno << " - " << c.p.saidaMes << "/" << c.p.saidaAno;
    EXPECT_EQ(textoMesAno("00", "2010"), "0/2010");
    EXPECT_EQ(textoMesAno("03", "2020"), "3/2020");
    EXPECT_EQ(textoSaida("", ""), "");
    EXPECT_EQ(textoSaida("0", "0"), "");
    EXPECT_EQ(textoSaida("12", "2021"), "12/2021");
}

TEST(PretensaoSalarial, TypedWithDotsAndCommaEmptyOrUnreadable)
{
    std::optional<Currency> v;
    ASSERT_TRUE(lerPretensaoSalarial("2.500,00", v));
    EXPECT_EQ(v, Currency(2500));
    ASSERT_TRUE(lerPretensaoSalarial(" 1.500,50 ", v));
    EXPECT_EQ(v, Currency::fromRaw(15'005'000));
    ASSERT_TRUE(lerPretensaoSalarial("", v));
    EXPECT_FALSE(v.has_value());
    for (const char* t : {"abc", "12,3,4", "-100", "1e5", "R$ 10"})
        EXPECT_FALSE(lerPretensaoSalarial(t, v)) << t;
}

} // namespace
