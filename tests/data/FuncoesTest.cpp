#include "funcoes.h"

#include "Constantes.h"
#include "Formatacao.h"
#include "uExceptions.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{

class ListaDeItens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lista.Add("");
        adicionar("12", "Doze");
        adicionar("S", "Sim");
        adicionar(" 7 ", "Sete");
        adicionar("12", "Doze de novo");
    }
    void adicionar(const std::string& codigo, const std::string& nome)
    {
        lista.AddObject(nome, std::make_unique<TItem>(codigo, nome));
    }
    TStrings lista;
};

class ItemQueConta : public TItemBase
{
public:
    explicit ItemQueConta(int& vivos) : fVivos(vivos) { ++fVivos; }
    ~ItemQueConta() override { --fVivos; }
    std::string getCodigo() const override { return {}; }
    std::string getNome() const override { return {}; }

private:
    int& fVivos;
};

} // namespace

TEST_F(ListaDeItens, LookupsByIndex)
{
    EXPECT_EQ(getCodigo(0, &lista), "");
    EXPECT_EQ(getCodigo(1, &lista), "12");
    EXPECT_EQ(getDescricao(2, &lista), "Sim");
    EXPECT_EQ(getCodigo(lista.Count(), &lista), "");
    EXPECT_EQ(getCodigo(-1, &lista), "");
    EXPECT_EQ(getDescricao(0, nullptr), "");
}

TEST_F(ListaDeItens, LookupsByCodeTrimAndByDescriptionDoNot)
{
    EXPECT_EQ(getIndice(" 12 ", &lista), 1);
    EXPECT_EQ(getIndice("7", &lista), 3);
    EXPECT_EQ(getIndice("X", &lista), -1);
    EXPECT_EQ(getDescricao("12", &lista), "Doze");
    EXPECT_EQ(getDescricao(" S", &lista), "Sim");
    EXPECT_EQ(getDescricao("x", nullptr), "");
    EXPECT_EQ(getCodigo("Sim", &lista), "S");
    EXPECT_EQ(getCodigo("Sim ", &lista), "");
    EXPECT_EQ(getCodigo("sim", &lista), "");
}

TEST(ListaDeItensLiberacao, FreeListItemsFreesEveryItemAndEmptiesTheList)
{
    int vivos = 0;
    {
        TStrings lista;
        lista.AddObject("a", std::make_unique<ItemQueConta>(vivos));
        lista.Add("sem item");
        lista.AddObject("b", std::make_unique<ItemQueConta>(vivos));
        EXPECT_EQ(vivos, 2);
        freeListItems(&lista);
        EXPECT_EQ(vivos, 0);
        EXPECT_EQ(lista.Count(), 0);
        lista.AddObject("c", std::make_unique<ItemQueConta>(vivos));
    }
    EXPECT_EQ(vivos, 0); // dropping the list frees its items too
    freeListItems(nullptr);
}

TEST(Funcoes, NamesAndLabels)
{
    EXPECT_EQ(nomeMes(3), "Março");
    EXPECT_EQ(nomeMes(1), "Janeiro");
    EXPECT_EQ(nomeMes(0), "");
    EXPECT_EQ(nomeMes(13), "");
    EXPECT_EQ(DiaDaSemana(EncodeDate(2024, 12, 30)), "Segunda-Feira");
    EXPECT_EQ(DiaDaSemana(EncodeDate(2024, 12, 31)), "Terça-Feira");
    EXPECT_EQ(DiaDaSemana(EncodeDate(2024, 12, 28)), "Sábado");
    EXPECT_EQ(DiaDaSemana(EncodeDate(2024, 12, 29)), "Domingo");
    EXPECT_EQ(DiaDaSemana(TDateTime(0)), "");
    EXPECT_EQ(DiaDaSemana(TDateTime(1e12)), "");
    EXPECT_EQ(SabadoDomingo(EncodeDate(2024, 12, 28)), "Sábado");
    EXPECT_EQ(SabadoDomingo(EncodeDate(2024, 12, 29)), "Domingo");
    EXPECT_EQ(SabadoDomingo(EncodeDate(2024, 12, 27)), "");

    EXPECT_EQ(getTipoContratoColaborador("F"), "Funcionário");
    EXPECT_EQ(getTipoContratoColaborador("Sxyz"), "Estatutário");
    EXPECT_EQ(getNomeTipoPessoa("S"), "Servidor");
    EXPECT_EQ(getNomeTipoPessoa("E"), "Estagiário");
    EXPECT_EQ(getNomeTipoPessoa("R"), "Terceiro");
    for (const char* vazio : {" F", "", "  ", "X", "f"})
    {
        EXPECT_EQ(getNomeTipoPessoa(vazio), "") << vazio;
        EXPECT_EQ(getTipoContratoColaborador(vazio), "") << vazio;
    }
    EXPECT_EQ(getDescricaoFormaCalculoIndividual("T"), "Soma das notas de cada pergunta multiplicadas pelo seu peso");
    EXPECT_EQ(getDescricaoFormaCalculoIndividual(""), "");
}

TEST(Funcoes, MaskedCodes)
{
    EXPECT_EQ(RetornaHierarquiaFormatada("01002003"), "01.002.003");
    EXPECT_EQ(RetornaHierarquiaFormatada("01002"), "01.002");
    EXPECT_EQ(RetornaHierarquiaFormatada(" 01 "), "01");
    EXPECT_EQ(RetornaHierarquiaFormatada(""), "  "); // blanks of the first division
    EXPECT_EQ(FormatMaskText("00\\.999\\.999;0; ", "01002"), "01.002.   ");
    EXPECT_EQ(FormatMaskText("00\\.99;0;*", "0"), "0*.**");
    EXPECT_EQ(FormatMaskText("00\\.99;1;_", "01.23"), "01.23");
    EXPECT_EQ(FormatMaskText("", "abc"), "abc");
    EXPECT_EQ(RetornaMascaraFormatada("9\\.99;0; ", "123"), "1.23");
}

TEST(Funcoes, DepartmentMaskDefaultAndConfigured)
{
    EXPECT_EQ(MASCARA_DEPARTAMENTO_PADRAO, "999\\.999\\.999\\.9999;0; ");
    EXPECT_EQ(montarMascaraDepartamento("9.99"), "9\\.99;0; ");
    EXPECT_EQ(montarMascaraDepartamento("99.99.999"), "99\\.99\\.999;0; ");

    setMascaraDepartamento("");
    EXPECT_EQ(RetornaDepartamentoFormatado("001002"), "001002"); // not loaded yet: the code as stored

    setMascaraDepartamento(std::string(MASCARA_DEPARTAMENTO_PADRAO));
    EXPECT_EQ(RetornaDepartamentoFormatado("001002"), "001.002");
    EXPECT_EQ(RetornaDepartamentoFormatado("0010020030004"), "001.002.003.0004");

    setMascaraDepartamento(montarMascaraDepartamento("99.99.999"));
    EXPECT_EQ(MASK_DEPARTAMENTO(), "99\\.99\\.999;0; ");
    EXPECT_EQ(RetornaDepartamentoFormatado(" 0102003 "), "01.02.003");
    EXPECT_EQ(RetornaDepartamentoFormatado("0102"), "01.02");
    setMascaraDepartamento("");
}

TEST(Funcoes, SalaryMasks)
{
    EXPECT_EQ(MASK_REMUNERACAO_SEM_MOEDA, "###,###,##0.00##");
    EXPECT_EQ(MASK_REMUNERACAO, "R$ ###,###,##0.00##");
}

TEST(Funcoes, ValidaDataOfTypedText)
{
    struct Caso
    {
        const char* valor;
        bool empty;
        bool esperado;
    };
    const Caso casos[] = {
        {"  /  /    ", true, true},   {"  /  /    ", false, false}, {"", true, true},
        {"", false, false},           {"31/02/2020", false, false}, {"01/01/1899", false, false},
        {"31/12/1898", false, false}, {"02/01/1899", false, true},  {"1/1/2020", false, false},
        {"29/02/2024", false, true},  {"29/02/2023", false, false}, {"31/12/2024", true, true},
        {"aa/bb/cccc", false, false}, {"99/99/9999", false, false}, {" 01/01/1899 ", false, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaData(c.valor, c.empty), c.esperado) << "'" << c.valor << "' " << c.empty;
}

TEST(Funcoes, ValidaDataOfValuesAndDataIsEmpty)
{
    EXPECT_TRUE(ValidaData(EncodeDate(2024, 2, 29)));
    EXPECT_TRUE(ValidaData(TDateTime(0)));
    EXPECT_FALSE(ValidaData(TDateTime(1e9)));
    EXPECT_FALSE(ValidaData(TDateTime(-1e9)));
    EXPECT_FALSE(ValidaData(TDateTime(std::numeric_limits<double>::quiet_NaN())));

    EXPECT_TRUE(DataIsEmpty(TDateTime(0)));
    EXPECT_TRUE(DataIsEmpty(TDateTime(0.75)));
    EXPECT_TRUE(DataIsEmpty(TDateTime(-3)));
    EXPECT_FALSE(DataIsEmpty(TDateTime(1)));
}

TEST(Funcoes, PersonNamesAndFileNames)
{
    EXPECT_EQ(getNomesSeparados("Maria  Clara"), (std::vector<std::string>{"Maria", "", "Clara"}));
    EXPECT_TRUE(getNomesSeparados("   ").empty());
    EXPECT_EQ(getPrimeiroNome(" Ana de Souza"), "Ana");
    EXPECT_EQ(getPrimeiroNome(""), "");
    EXPECT_EQ(getSegundoNome("Ana de Souza"), "Souza");
    EXPECT_EQ(getSegundoNome("Ana Lee"), "");
    EXPECT_EQ(getSegundoNome("Maria  Clara"), "Clara");
    EXPECT_EQ(getSegundoNome("Ana"), "");
    EXPECT_EQ(getSegundoNome("José da Conceição"), "Conceição");
    EXPECT_EQ(getSegundoNome("Zé dos Reis"), "Reis");

    EXPECT_EQ(NomeArquivo("C:\\docs\\recibo.pdf "), "recibo.pdf");
    EXPECT_EQ(NomeArquivo("C:recibo.pdf"), "recibo.pdf");
    EXPECT_EQ(NomeArquivo("/tmp/recibo.pdf"), "recibo.pdf");
    EXPECT_EQ(NomeArquivo("recibo.pdf"), "recibo.pdf");
}

TEST(Funcoes, ValidarEmail)
{
    struct Caso
    {
        const char* email;
        bool valido;
    };
    const Caso casos[] = {
        {"ana.souza@empresa.com", true},
        {"ana@empresa.com.br", true},
        {"a-b+c@x-y.io", true},
        {"\"ana souza\"@empresa.com", true},
        {"\"a\\\"b\"@empresa.com", true},
        {"josé@empresa.com", true},
        {"ana@empresa", false},
        {"ana..souza@empresa.com", false},
        {".ana@empresa.com", false},
        {"ana@empresa-.com", false},
        {"ana@1empresa.com", false},
        {"ana@empresa.com.", false},
        {"", false},
        {"ana", false},
        {"ana@", false},
        {"ana@@empresa.com", false},
        {"ana souza@empresa.com", false},
        {"ana@empresa.com.1", false},
        {"ana@empre--sa.com", true},
        {"ana@empresa.çom", false},
        {"\"日本\"@empresa.com", false},
        {"\"\\日\"@empresa.com", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(validarEmail(c.email), c.valido) << c.email;
}

TEST(Funcoes, RoundValueHalvesAwayFromZero)
{
    struct Caso
    {
        int64_t bruto;
        int decimais;
        int64_t esperado;
    };
    const Caso casos[] = {
        {23450, 2, 23500},
        {-23450, 2, -23500},
        {23440, 2, 23400},
        {12345000, 0, 12350000},
        {-12345000, 0, -12350000},
        {5000, 0, 10000},
        {4999, 0, 0},
        {-5000, 0, -10000},
        {23450, -2, 23500},
        {12345, 4, 12345},
        {12345, 3, 12350},
        {12345, 5, 12345},
        {0, 2, 0},
        {14999, 1, 15000},
        {-14999, 1, -15000},
        {INT64_MAX, 6, INT64_MAX},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RoundValue(Currency::fromRaw(c.bruto), c.decimais).raw(), c.esperado) << c.bruto << " " << c.decimais;
    EXPECT_THROW(RoundValue(Currency::fromRaw(INT64_MAX), 0), EBaseException);
}

TEST(Funcoes, MoneyListsAndSearch)
{
    EXPECT_EQ(formatMoeda(Currency::fromRaw(12345000)), "R$ 1.234,50");
    EXPECT_EQ(formatMoeda(Currency(0)), "R$ 0,00");

    EXPECT_EQ(ListToQuotedList("a;b", ';'), "'a','b'");
    EXPECT_EQ(ListToQuotedList("", ';'), "''");
    EXPECT_EQ(ListToQuotedList("a;", ';'), "'a',''");
    EXPECT_EQ(ListToQuotedList("O'Neil,x", ','), "'O''Neil','x'");

    EXPECT_EQ(nextPos("lo", "hello hello", 5), 10);
    EXPECT_EQ(nextPos("lo", "hello", 5), 0);
    EXPECT_EQ(nextPos("lo", "hello", 4), 4);
    EXPECT_EQ(nextPos("lo", "hello", 0), 4);
    EXPECT_EQ(nextPos("", "hello", 1), 0);
    EXPECT_EQ(nextPos("h", "", 1), 0);
    EXPECT_EQ(nextPos("h", "hello", 99), 0);
}
