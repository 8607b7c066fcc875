#include "Util.h"

#include "ContextoTeste.h"
#include "Formatacao.h"
#include "uExceptions.h"

#include <gtest/gtest.h>
#include <limits>

TEST(Util, SeChoosesOneOfTheTwo)
{
    EXPECT_EQ(se(true, 1, 2), 1);
    EXPECT_EQ(se(false, 1, 2), 2);
    EXPECT_EQ(se(true, Currency(1), Currency(2)), Currency(1));
    EXPECT_EQ(se(false, Currency(1), Currency(2)), Currency(2));
    EXPECT_EQ(se(true, std::string("a"), std::string("b")), "a");
    EXPECT_EQ(se(false, std::string("a"), std::string("b")), "b");
}

TEST(Util, StrZero)
{
    struct Caso
    {
        int64_t valor;
        int tamanho;
        const char* esperado;
    };
    const Caso casos[] = {
        {7, 3, "007"},
        {1234, 2, "1234"},
        {0, 2, "00"},
        {-7, 3, "-07"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(StrZero(c.valor, c.tamanho), c.esperado) << c.valor << "/" << c.tamanho;
}

TEST(Util, PadLAndPadR)
{
    struct Caso
    {
        bool esquerda;
        const char* texto;
        int tamanho;
        const char* preenchimento;
        const char* esperado;
    };
    const Caso casos[] = {
        {false, " ab ", 4, "*", "ab**"},  {true, "ab", 4, "0", "00ab"},   {true, "abcdef", 3, "0", "abc"},
        {false, "abcdef", 3, "0", "abc"}, {true, "ção", 5, "é", "ééção"}, {false, "ab", 4, "", "ab  "},
        {false, "ab", -1, "*", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.esquerda ? PadL(c.texto, c.tamanho, c.preenchimento) : PadR(c.texto, c.tamanho, c.preenchimento),
                  c.esperado)
            << (c.esquerda ? "PadL " : "PadR ") << c.texto << "/" << c.tamanho;
}

TEST(Util, Replicate)
{
    EXPECT_EQ(Replicate("ab", 3), "ababab");
    EXPECT_EQ(Replicate("ab", 0), "");
    EXPECT_EQ(Replicate("ab", -1), "");
}

TEST(Util, Contido)
{
    struct Caso
    {
        const char* parte;
        const char* texto;
        bool esperado;
    };
    const Caso casos[] = {{"b", "abc", true}, {"", "abc", false}, {"B", "abc", false}};
    for (const auto& c : casos)
        EXPECT_EQ(Contido(c.parte, c.texto), c.esperado) << c.parte << " em " << c.texto;

    const std::vector<std::string> lista = {"Ana", "Bia"};
    const std::pair<const char*, bool> naLista[] = {{"Bia", true}, {"bia", false}, {"Bi", false}, {"", false}};
    for (const auto& [nome, esperado] : naLista)
        EXPECT_EQ(Contido(nome, lista), esperado) << nome;
}

TEST(Util, StrTran)
{
    struct Caso
    {
        const char* texto;
        const char* de;
        const char* para;
        const char* esperado;
    };
    const Caso casos[] = {
        {"a-b-c", "-", "", "a b c"},
        {"a--b", "--", "", "a  b"},
        {"aXbx", "x", "y", "aXby"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(StrTran(c.texto, c.de, c.para), c.esperado) << c.texto;
}

TEST(Util, CharCount)
{
    EXPECT_EQ(CharCount("ação à vista", U'a'), 2);
    EXPECT_EQ(CharCount("ação à vista", U'à'), 1);
    EXPECT_EQ(CharCount("ação à vista", U'z'), 0);
    EXPECT_EQ(CharCount("", U'a'), 0);
}

TEST(Util, RetiraAcentos)
{
    const std::pair<const char*, const char*> casos[] = {
        {"Ação é Ótima, nº 5ª Ñandú ý", "Acao e Otima, no 5a Nandu ý"},
        {"sem acento", "sem acento"},
        {"", ""},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(RetiraAcentos(texto), esperado) << texto;
}

TEST(Util, RetiraSimbolos)
{
    struct Caso
    {
        const char* texto;
        const char* troca;
        const char* esperado;
    };
    const Caso casos[] = {
        {"R$ 1.234,56", "", "R 123456"},
        {"a/b(c)", "-", "a-b-c-"},
        {"./()+-,[]¦!\"´`^~?\\<>$%*&:=_{};@'", "", ""},
        {"São #1 |x|", "", "São #1 |x|"},
        // Without a byte outside ASCII.
        {"a./()+-,[]!\"`^~?\\<>$%*&:=_{};@'b", "x", "axxxxxxxxxxxxxxxxxxxxxxxxxxxxxxb"},
        {"Sao #1 |x| ~ lnk_menu", "", "Sao #1 |x|  lnkmenu"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RetiraSimbolos(c.texto, c.troca), c.esperado) << c.texto;
}

TEST(Util, StrPadraoSefip)
{
    const std::pair<const char*, const char*> casos[] = {
        {"José  da   Silva-Ltda.    (ME)", "Jose da SilvaLtda ME"},
        {"", ""},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(strPadraoSefip(texto), esperado) << texto;
}

TEST(Util, PrimeiraLetraMaiscula)
{
    const std::pair<const char*, const char*> casos[] = {
        {"JOSÉ DA SILVA", "José Da Silva"},
        {"ana ângela", "Ana ângela"},
        {"  CONCEIÇÃO  ", "Conceição"},
        {"ÁGUA", "Água"},
        {"", ""},
        {"a", "A"},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(PrimeiraLetraMaiscula(texto), esperado) << texto;
}

TEST(Util, FormatTelefone)
{
    struct Caso
    {
        const char* ddd;
        const char* numero;
        const char* esperado;
    };
    const Caso casos[] = {
        {"11", "912345678", "(11) 91234-5678"},
        {"11", "12345678", "(11) 1234-5678"},
        {"11", "1234567890", "(11) 1234567890"},
        {"", "12345678", ""},
        {"11", "", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(formatTelefone(c.ddd, c.numero), c.esperado) << c.ddd << " " << c.numero;
}

TEST(Util, FormatoComTamanhoArquivo)
{
    const std::pair<int64_t, const char*> casos[] = {
        {0, "0 Bytes"},
        {1023, "1023 Bytes"},
        {1536, "1,50 KB"},
        {1048576, "1,00 MB"},
        {5 * 1048576 + 524288, "5,50 MB"},
    };
    for (const auto& [tamanho, esperado] : casos)
        EXPECT_EQ(formatoComTamanhoArquivo(tamanho), esperado) << tamanho;
}

TEST(Util, ValidarCPF)
{
    const std::pair<const char*, bool> casos[] = {
        {"52998224725", true},  {"52998224725 ", true}, {"11111111111", true},
        {"52998224724", false}, {"123", false},         {"", false},
        {"00000000000", false}, {"5299822472a", false}, {"529.982.247-25", false},
    };
    for (const auto& [cpf, valido] : casos)
        EXPECT_EQ(validarCPF(cpf), valido) << cpf;

    // A non-digit among the first ten characters is not a CPF typed wrong but a text that is no number.
    for (const char* texto : {"529982247ab", "529.982.247"})
        EXPECT_THROW(validarCPF(texto), EConvertError) << texto;
}

TEST(Util, ValidarPIS)
{
    // Weights 3 2 9 8 7 6 5 4 3 2 over the first ten digits; a remainder below 2 gives the check digit 0.
    const std::pair<const char*, bool> casos[] = {
        {"12345678919", true},  {"12345678918", false}, {"12034500000", true},    {"12034500001", false},
        {"17000000005", true},  {"1700000000", false},  {"170000000055", false},  {"", false},
        {"00000000000", false}, {"1700000000a", false}, {"170.0000.00-5", false},
    };
    for (const auto& [pis, valido] : casos)
        EXPECT_EQ(validarPIS(pis), valido) << pis;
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

    const std::pair<double, bool> recusados[] = {
        {1e12, true},
        {-1e15, false},
        {std::numeric_limits<double>::quiet_NaN(), true},
        {std::numeric_limits<double>::infinity(), true},
    };
    for (const auto& [valor, monetario] : recusados)
        EXPECT_THROW(ValorExtenso(valor, monetario), EArgumentoInvalido) << valor;
}

TEST(Util, RuralActivityCodes)
{
    EXPECT_EQ(getCodigosAtividadeRural(false), "604,744");
    EXPECT_EQ(getCodigosAtividadeRural(true), "'604','744'");
    const std::pair<const char*, bool> casos[] = {{"604", true}, {"744", true}, {"515", false}, {"", false}};
    for (const auto& [codigo, rural] : casos)
        EXPECT_EQ(isFPASAtividadeRural(codigo), rural) << codigo;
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

TEST(Util, MonthBoundaries)
{
    struct Caso
    {
        TDateTime data;
        TDateTime primeiro;
        TDateTime ultimo;
    };
    const Caso casos[] = {
        // The first day keeps the time of day; the last is at midnight.
        {EncodeDateTime(2024, 2, 15, 10, 30, 0), EncodeDateTime(2024, 2, 1, 10, 30, 0), EncodeDate(2024, 2, 29)},
        {EncodeDate(2023, 2, 1), EncodeDate(2023, 2, 1), EncodeDate(2023, 2, 28)},
        {EncodeDate(2023, 12, 31), EncodeDate(2023, 12, 1), EncodeDate(2023, 12, 31)},
    };
    for (const auto& c : casos)
    {
        EXPECT_EQ(PrimeiroDiaDoMes(c.data), c.primeiro) << DateTimeToStr(c.data);
        EXPECT_EQ(UltimoDiaDoMes(c.data), c.ultimo) << DateTimeToStr(c.data);
    }
}

TEST(Util, NextAndPreviousWorkingDays)
{
    const TDateTime sexta = EncodeDate(2024, 12, 27);
    const TDateTime sabado = sexta + 1, domingo = sexta + 2, segunda = sexta + 3;
    struct Caso
    {
        TDateTime data;
        TDateTime proximo;
        TDateTime previo;
    };
    const Caso casos[] = {
        {sexta, sexta, sexta},
        {sabado, segunda, sexta},
        {domingo, segunda, sexta},
        {segunda, segunda, segunda},
        {sabado + 0.5, segunda + 0.5, sexta + 0.5}, // the time of day stays
    };
    for (const auto& c : casos)
    {
        EXPECT_EQ(ProximoDiaUtil(c.data), c.proximo) << DateTimeToStr(c.data);
        EXPECT_EQ(PrevioDiaUtil(c.data), c.previo) << DateTimeToStr(c.data);
    }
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

TEST(Util, GetDiffDates)
{
    const TDateTime base = EncodeDateTime(2024, 12, 31, 12, 0, 0);
    struct Caso
    {
        TDateTime outra;
        TTipoIntervaloData intervalo;
        double esperado;
    };
    const Caso casos[] = {
        {base + 1.75, tdDias, 1},
        {base + 1.75, tdHoras, 42},
        {base + 365, tdAno, 0},
        {base + 366, tdAno, 1},
        {base + 61, tdMes, 2},
        {base + 13, tdSemanas, 1},
        {base + 90.0 / SecsPerDay, tdMinutos, 1},
        {base + 90.0 / SecsPerDay, tdSegundos, 90},
    };
    for (const auto& c : casos)
    {
        EXPECT_EQ(getDiffDates(base, c.outra, c.intervalo), c.esperado) << DateTimeToStr(c.outra) << " " << c.intervalo;
        EXPECT_EQ(getDiffDates(c.outra, base, c.intervalo), c.esperado) << DateTimeToStr(c.outra) << " " << c.intervalo;
    }
}

TEST(Util, GetDescDateTime)
{
    const TDateTime base = EncodeDateTime(2024, 12, 31, 12, 0, 0);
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
