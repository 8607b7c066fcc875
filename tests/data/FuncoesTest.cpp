#include "funcoes.h"

#include "Constantes.h"
#include "Formatacao.h"
#include "uExceptions.h"

#include <cstdint>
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

TEST(Funcoes, NomeMes)
{
    const std::pair<int, const char*> casos[] = {{1, "Janeiro"}, {3, "Março"}, {12, "Dezembro"}, {0, ""}, {13, ""}};
    for (const auto& [mes, nome] : casos)
        EXPECT_EQ(nomeMes(mes), nome) << mes;
}

TEST(Funcoes, DiaDaSemanaAndSabadoDomingo)
{
    struct Caso
    {
        TDateTime data;
        const char* dia;
        const char* fimDeSemana;
    };
    const Caso casos[] = {
        {EncodeDate(2024, 12, 27), "Sexta-Feira", ""},    {EncodeDate(2024, 12, 28), "Sábado", "Sábado"},
        {EncodeDate(2024, 12, 29), "Domingo", "Domingo"}, {EncodeDate(2024, 12, 30), "Segunda-Feira", ""},
        {EncodeDate(2024, 12, 31), "Terça-Feira", ""},
    };
    for (const auto& c : casos)
    {
        EXPECT_EQ(DiaDaSemana(c.data), c.dia) << DateToStr(c.data);
        EXPECT_EQ(SabadoDomingo(c.data), c.fimDeSemana) << DateToStr(c.data);
    }
    for (const TDateTime semDia : {TDateTime(0), TDateTime(1e12)})
        EXPECT_EQ(DiaDaSemana(semDia), "") << semDia.value();
}

TEST(Funcoes, KindsOfPersonAndContract)
{
    struct Caso
    {
        const char* tipo;
        const char* pessoa;
        const char* contrato;
    };
    const Caso casos[] = {
        {"F", "Funcionário", "Funcionário"},
        {"S", "Servidor", "Estatutário"},
        {"Sxyz", "Servidor", "Estatutário"},
        {"E", "Estagiário", "Estagiário"},
        {"R", "Terceiro", "Terceiro"},
        {" F", "", ""},
        {"", "", ""},
        {"  ", "", ""},
        {"X", "", ""},
        {"f", "", ""},
    };
    for (const auto& c : casos)
    {
        EXPECT_EQ(getNomeTipoPessoa(c.tipo), c.pessoa) << "'" << c.tipo << "'";
        EXPECT_EQ(getTipoContratoColaborador(c.tipo), c.contrato) << "'" << c.tipo << "'";
    }
}

TEST(Funcoes, GetDescricaoFormaCalculoIndividual)
{
    EXPECT_EQ(getDescricaoFormaCalculoIndividual("T"), "Soma das notas de cada pergunta multiplicadas pelo seu peso");
    EXPECT_EQ(getDescricaoFormaCalculoIndividual(""), "");
}

TEST(Funcoes, RetornaHierarquiaFormatada)
{
    const std::pair<const char*, const char*> casos[] = {
        {"01002003", "01.002.003"}, {"01002", "01.002"}, {" 01 ", "01"}, {"", "  "}, // blanks of the first division
    };
    for (const auto& [codigo, esperado] : casos)
        EXPECT_EQ(RetornaHierarquiaFormatada(codigo), esperado) << "'" << codigo << "'";
}

TEST(Funcoes, FormatMaskText)
{
    struct Caso
    {
        const char* mascara;
        const char* valor;
        const char* esperado;
    };
    const Caso casos[] = {
        {"00\\.999\\.999;0; ", "01002", "01.002.   "},
        {"00\\.99;0;*", "0", "0*.**"},
        {"00\\.99;1;_", "01.23", "01.23"},
        {"", "abc", "abc"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatMaskText(c.mascara, c.valor), c.esperado) << c.mascara << " " << c.valor;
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

TEST(Funcoes, GetNomesSeparados)
{
    EXPECT_EQ(getNomesSeparados("Maria  Clara"), (std::vector<std::string>{"Maria", "", "Clara"}));
    EXPECT_EQ(getNomesSeparados("Ana"), (std::vector<std::string>{"Ana"}));
    EXPECT_TRUE(getNomesSeparados("   ").empty());
}

TEST(Funcoes, FirstAndSecondNames)
{
    struct Caso
    {
        const char* nome;
        const char* primeiro;
        const char* segundo;
    };
    const Caso casos[] = {
        {" Ana de Souza", "Ana", "Souza"},
        {"Ana de Souza", "Ana", "Souza"},
        {"Ana Lee", "Ana", ""},
        {"Maria  Clara", "Maria", "Clara"},
        {"Ana", "Ana", ""},
        {"José da Conceição", "José", "Conceição"},
        {"Zé dos Reis", "Zé", "Reis"},
        {"", "", ""},
    };
    for (const auto& c : casos)
    {
        EXPECT_EQ(getPrimeiroNome(c.nome), c.primeiro) << c.nome;
        EXPECT_EQ(getSegundoNome(c.nome), c.segundo) << c.nome;
    }
}

TEST(Funcoes, NomeArquivo)
{
    const std::pair<const char*, const char*> casos[] = {
        {"C:\\docs\\recibo.pdf ", "recibo.pdf"},
        {"C:recibo.pdf", "recibo.pdf"},
        {"/tmp/recibo.pdf", "recibo.pdf"},
        {"recibo.pdf", "recibo.pdf"},
    };
    for (const auto& [caminho, nome] : casos)
        EXPECT_EQ(NomeArquivo(caminho), nome) << caminho;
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

TEST(Funcoes, FormatMoeda)
{
    const std::pair<Currency, const char*> casos[] = {
        {Currency::fromRaw(12345000), "R$ 1.234,50"},
        {Currency(0), "R$ 0,00"},
    };
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(formatMoeda(valor), esperado) << valor.raw();
}

TEST(Funcoes, ListToQuotedList)
{
    struct Caso
    {
        const char* lista;
        char separador;
        const char* esperado;
    };
    const Caso casos[] = {
        {"a;b", ';', "'a','b'"},
        {"", ';', "''"},
        {"a;", ';', "'a',''"},
        {"O'Neil,x", ',', "'O''Neil','x'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ListToQuotedList(c.lista, c.separador), c.esperado) << c.lista;
}

TEST(Funcoes, NextPos)
{
    struct Caso
    {
        const char* parte;
        const char* texto;
        unsigned inicio;
        int esperado;
    };
    const Caso casos[] = {
        {"lo", "hello hello", 5, 10}, {"lo", "hello", 5, 0}, {"lo", "hello", 4, 4}, {"lo", "hello", 0, 4},
        {"", "hello", 1, 0},          {"h", "", 1, 0},       {"h", "hello", 99, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nextPos(c.parte, c.texto, c.inicio), c.esperado)
            << c.parte << " em " << c.texto << " de " << c.inicio;
}

// One rule for a day's irregularity set, whether the mirror reads it from its 32-bit column or a report template
// hands it over as a 64-bit number: only the low 32 bits count, code 31 is the sign bit.
TEST(Funcoes, IrregularReadsTheStored32BitSet)
{
    const std::vector<std::string> comCodigo = {"8"};
    const std::vector<std::string> comBit = {"256"};
    const std::vector<std::string> comSinal = {"-2147483648"};
    struct Caso
    {
        int codigo;
        int64_t conjunto;
        const std::vector<std::string>* validos;
        bool esperado;
    };
    const Caso casos[] = {
        {8, 256, nullptr, true},
        {8, 256 | 1024, nullptr, true},
        {9, 256, nullptr, false},
        {11, 2048 | 256, nullptr, true},
        {0, 0, nullptr, false},
        {8, 256, &comCodigo, false}, // the list holds bit values, not codes
        {8, 256, &comBit, true},
        {10, 1024, &comBit, false},
        {31, INT32_MIN, nullptr, true},
        {31, int64_t{1} << 31, nullptr, true}, // the same bit, read as a positive 64-bit number
        {31, INT32_MIN, &comSinal, true},
        {30, INT32_MIN, nullptr, false},
        {32, -1, nullptr, false}, // no code above 31, even with every bit of a 64-bit number set
        {40, int64_t{1} << 40, nullptr, false},
        {8, (int64_t{1} << 40) | 256, nullptr, true},
        {-1, -1, nullptr, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(irregular(c.codigo, c.conjunto, c.validos), c.esperado) << c.codigo << " em " << c.conjunto;
}
