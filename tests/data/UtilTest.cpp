#include "Util.h"

#include "ContextoTeste.h"
#include "Formatacao.h"
#include "uExceptions.h"

#include <gtest/gtest.h>
#include <limits>

TEST(Util, InlineChoiceFillingAndCutting)
{
    EXPECT_EQ(se(true, 1, 2), 1);
    EXPECT_EQ(se(false, Currency(1), Currency(2)), Currency(2));
    EXPECT_EQ(se(false, std::string("a"), std::string("b")), "b");

    EXPECT_EQ(StrZero(7, 3), "007");
    EXPECT_EQ(StrZero(1234, 2), "1234");
    EXPECT_EQ(StrZero(0, 2), "00");
    EXPECT_EQ(StrZero(-7, 3), "-07");

    EXPECT_EQ(PadR(" ab ", 4, "*"), "ab**");
    EXPECT_EQ(PadL("ab", 4, "0"), "00ab");
    EXPECT_EQ(PadL("abcdef", 3, "0"), "abc");
    EXPECT_EQ(PadR("abcdef", 3, "0"), "abc");
    EXPECT_EQ(PadL("ção", 5, "é"), "ééção");
    EXPECT_EQ(PadR("ab", 4, ""), "ab  ");
    EXPECT_EQ(PadR("ab", -1, "*"), "");

    EXPECT_EQ(Replicate("ab", 3), "ababab");
    EXPECT_EQ(Replicate("ab", -1), "");

    EXPECT_TRUE(Contido("b", "abc"));
    EXPECT_FALSE(Contido("", "abc"));
    EXPECT_FALSE(Contido("B", "abc"));
    const std::vector<std::string> lista = {"Ana", "Bia"};
    EXPECT_TRUE(Contido("Bia", lista));
    EXPECT_FALSE(Contido("bia", lista));

    EXPECT_EQ(StrTran("a-b-c", "-", ""), "a b c");
    EXPECT_EQ(StrTran("a--b", "--", ""), "a  b");
    EXPECT_EQ(StrTran("aXbx", "x", "y"), "aXby");
    EXPECT_EQ(CharCount("ação à vista", U'a'), 2);
    EXPECT_EQ(CharCount("ação à vista", U'à'), 1);
}

TEST(Util, AccentsAndSymbols)
{
    EXPECT_EQ(RetiraAcentos("Ação é Ótima, nº 5ª Ñandú ý"), "Acao e Otima, no 5a Nandu ý");
    EXPECT_EQ(RetiraSimbolos("R$ 1.234,56", ""), "R 123456");
    EXPECT_EQ(RetiraSimbolos("a/b(c)", "-"), "a-b-c-");
    EXPECT_EQ(RetiraSimbolos("./()+-,[]¦!\"´`^~?\\<>$%*&:=_{};@'", ""), "");
    EXPECT_EQ(RetiraSimbolos("São #1 |x|", ""), "São #1 |x|");
    EXPECT_EQ(strPadraoSefip("José  da   Silva-Ltda.    (ME)"), "Jose da SilvaLtda ME");
    EXPECT_EQ(strPadraoSefip(""), "");
}

TEST(Util, PrimeiraLetraMaiscula)
{
    EXPECT_EQ(PrimeiraLetraMaiscula("JOSÉ DA SILVA"), "José Da Silva");
    EXPECT_EQ(PrimeiraLetraMaiscula("ana ângela"), "Ana ângela");
    EXPECT_EQ(PrimeiraLetraMaiscula("  CONCEIÇÃO  "), "Conceição");
    EXPECT_EQ(PrimeiraLetraMaiscula("ÁGUA"), "Água");
    EXPECT_EQ(PrimeiraLetraMaiscula(""), "");
    EXPECT_EQ(PrimeiraLetraMaiscula("a"), "A");
}

TEST(Util, PhonesAndFileSizes)
{
    EXPECT_EQ(formatTelefone("11", "912345678"), "(11) 91234-5678");
    EXPECT_EQ(formatTelefone("11", "12345678"), "(11) 1234-5678");
    EXPECT_EQ(formatTelefone("11", "1234567890"), "(11) 1234567890");
    EXPECT_EQ(formatTelefone("", "12345678"), "");
    EXPECT_EQ(formatTelefone("11", ""), "");

    EXPECT_EQ(formatoComTamanhoArquivo(0), "0 Bytes");
    EXPECT_EQ(formatoComTamanhoArquivo(1023), "1023 Bytes");
    EXPECT_EQ(formatoComTamanhoArquivo(1536), "1,50 KB");
    EXPECT_EQ(formatoComTamanhoArquivo(1048576), "1,00 MB");
    EXPECT_EQ(formatoComTamanhoArquivo(5 * 1048576 + 524288), "5,50 MB");
}

TEST(Util, ValidarCPF)
{
    EXPECT_TRUE(validarCPF("52998224725"));
    EXPECT_TRUE(validarCPF("52998224725 "));
    EXPECT_TRUE(validarCPF("11111111111"));
    EXPECT_FALSE(validarCPF("52998224724"));
    EXPECT_FALSE(validarCPF("123"));
    EXPECT_FALSE(validarCPF(""));
    EXPECT_FALSE(validarCPF("00000000000"));
    EXPECT_FALSE(validarCPF("5299822472a"));
    EXPECT_THROW(validarCPF("529982247ab"), EConvertError);
    EXPECT_FALSE(validarCPF("529.982.247-25"));
    EXPECT_THROW(validarCPF("529.982.247"), EConvertError);
}

TEST(Util, ValorExtenso)
{
    struct Caso
    {
        double valor;
        bool monetario;
        const char* esperado;
    };
    const Caso casos[] = {
        {1234.56, true, "Um mil, duzentos e trinta e quatro Reais e cinquenta e seis centavos"},
        {1, true, "Um Real"},
        {2000000, true, "Dois milhões de Reais"},
        {0.01, true, "um centavo"},
        {101, true, "Cento e um Reais"},
        {0, true, "Zero"},
        {0, false, "Zero"},
        {100, false, "cem"},
        {115, false, "cento e quinze"},
        {2.5, false, "dois"},
        {1234, true, "Um mil e duzentos e trinta e quatro Reais"},
        {1000000, true, "Um milhão de Reais"},
        {1001000, true, "Um milhão, um mil Reais"},
        {3000000000, true, "Três bilhões de Reais"},
        {1000000000, false, "um bilhão"},
        {999999999999.99, true,
         "Novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, novecentos e noventa e nove mil, "
         "novecentos e noventa e nove Reais e noventa e nove centavos"},
        {0.5, true, "cinquenta centavos"},
        {1.01, true, "Um Real e um centavo"},
        {0.999, true, "Um Real"},
        {-101, true, "Cento e um Reais"},
        {17.1, true, "Dezessete Reais e dez centavos"},
        {20, false, "vinte"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValorExtenso(c.valor, c.monetario), c.esperado) << c.valor;

    EXPECT_THROW(ValorExtenso(1e12, true), EArgumentoInvalido);
    EXPECT_THROW(ValorExtenso(-1e15, false), EArgumentoInvalido);
    EXPECT_THROW(ValorExtenso(std::numeric_limits<double>::quiet_NaN(), true), EArgumentoInvalido);
    EXPECT_THROW(ValorExtenso(std::numeric_limits<double>::infinity(), true), EArgumentoInvalido);
}

TEST(Util, RuralActivityCodes)
{
    EXPECT_EQ(getCodigosAtividadeRural(false), "604,744");
    EXPECT_EQ(getCodigosAtividadeRural(true), "'604','744'");
    EXPECT_TRUE(isFPASAtividadeRural("604"));
    EXPECT_TRUE(isFPASAtividadeRural("744"));
    EXPECT_FALSE(isFPASAtividadeRural("515"));
    EXPECT_FALSE(isFPASAtividadeRural(""));
}

TEST(Util, NoticesGoToThePortalContext)
{
    {
        ContextoTeste contexto;
        TInstalacaoContextoPortal instalacao(contexto);
        msgAlerta("Cuidado");
        EXPECT_FALSE(msgErro("Falhou", "Gravação"));
        const auto avisos = contexto.retirarAvisos();
        ASSERT_EQ(avisos.size(), 2u);
        EXPECT_EQ(avisos[0].tipo, TAviso::avAlerta);
        EXPECT_EQ(avisos[0].titulo, "Atenção");
        EXPECT_EQ(avisos[0].texto, "Cuidado");
        EXPECT_EQ(avisos[1].tipo, TAviso::avErro);
        EXPECT_EQ(avisos[1].titulo, "Gravação");
        EXPECT_EQ(avisos[1].texto, "Falhou");
    }

    // Without a portal (a command) the notice is written to the error output, not kept for anyone.
    testing::internal::CaptureStderr();
    msgAlerta("Cuidado");
    EXPECT_FALSE(msgErro("Falhou"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Atenção: Cuidado\nErro: Falhou\n");
}

TEST(Util, MonthBoundariesAndWorkingDays)
{
    const TDateTime meioDia = EncodeDateTime(2024, 2, 15, 10, 30, 0);
    EXPECT_EQ(UltimoDiaDoMes(meioDia), EncodeDate(2024, 2, 29));
    EXPECT_EQ(PrimeiroDiaDoMes(meioDia), EncodeDateTime(2024, 2, 1, 10, 30, 0));
    EXPECT_EQ(UltimoDiaDoMes(EncodeDate(2023, 12, 31)), EncodeDate(2023, 12, 31));

    const TDateTime sexta = EncodeDate(2024, 12, 27);
    const TDateTime sabado = sexta + 1, domingo = sexta + 2, segunda = sexta + 3;
    EXPECT_EQ(ProximoDiaUtil(sabado), segunda);
    EXPECT_EQ(ProximoDiaUtil(domingo), segunda);
    EXPECT_EQ(ProximoDiaUtil(sexta), sexta);
    EXPECT_EQ(PrevioDiaUtil(sabado), sexta);
    EXPECT_EQ(PrevioDiaUtil(domingo), sexta);
    EXPECT_EQ(PrevioDiaUtil(segunda), segunda);
    EXPECT_EQ(ProximoDiaUtil(sabado + 0.5), segunda + 0.5);
}

TEST(Util, IdadeAcross29February)
{
    struct Caso
    {
        TDateTime nascimento;
        TDateTime base;
        int anos;
    };
    const Caso casos[] = {
        {EncodeDate(2000, 2, 29), EncodeDate(2001, 2, 28), 0},  {EncodeDate(2000, 2, 29), EncodeDate(2001, 3, 1), 1},
        {EncodeDate(2000, 2, 29), EncodeDate(2004, 2, 29), 4},  {EncodeDate(2000, 2, 29), EncodeDate(2004, 2, 28), 3},
        {EncodeDate(1990, 6, 15), EncodeDate(2024, 6, 15), 34}, {EncodeDate(1990, 6, 15), EncodeDate(2024, 6, 14), 33},
        {EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), 0},
    };
    for (const auto& c : casos)
    {
        EXPECT_EQ(Idade(c.nascimento, c.base), c.anos) << DateToStr(c.nascimento) << " " << DateToStr(c.base);
        EXPECT_EQ(Idade(c.base, c.nascimento), c.anos);
    }
    EXPECT_EQ(Idade(Date()), 0);
}

TEST(Util, DateDifferencesAndRelativeDescriptions)
{
    const TDateTime base = EncodeDateTime(2024, 12, 31, 12, 0, 0);
    EXPECT_EQ(getDiffDates(base, base + 1.75, tdDias), 1);
    EXPECT_EQ(getDiffDates(base + 1.75, base, tdHoras), 42);
    EXPECT_EQ(getDiffDates(base, base + 365, tdAno), 0);
    EXPECT_EQ(getDiffDates(base, base + 366, tdAno), 1);
    EXPECT_EQ(getDiffDates(base, base + 61, tdMes), 2);
    EXPECT_EQ(getDiffDates(base, base + 13, tdSemanas), 1);
    EXPECT_EQ(getDiffDates(base, base + 90.0 / SecsPerDay, tdMinutos), 1);
    EXPECT_EQ(getDiffDates(base, base + 90.0 / SecsPerDay, tdSegundos), 90);

    struct Caso
    {
        double dias;
        bool futuro;
        const char* esperado;
    };
    const Caso casos[] = {
        {59.0 / SecsPerDay, false, "agora"},
        {60.0 / SecsPerDay, false, "1 minutos"},
        {59.0 / MinsPerDay, false, "59 minutos"},
        {1.0 / HoursPerDay, false, "1 hora"},
        {5.0 / HoursPerDay, false, "5 horas"},
        {1, false, "ontem"},
        {1, true, "amanhã"},
        {3, false, "3 dias"},
        {7, false, "1 semana"},
        {27, false, "3 semanas"},
        {100, false, "22/09"},
        {200, false, "14/06/2024"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(getDescDateTime(base, base - c.dias, c.futuro), c.esperado) << c.dias;
}
