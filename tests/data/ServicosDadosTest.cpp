// The shared services' rules that need no database: password rules, "in" conditions, JSON of a data set, competence
// texts, the lock's refusal text, module names and the database classification before any pool start.
#include "ApiUtil.h"
#include "funcoesBanco.h"
#include "uCompetencia.h"
#include "uExceptionProcessoPonto.h"
#include "uInicializacao.h"

#include <gtest/gtest.h>

namespace
{
// One case: the three minimums, the password, and the expected result and message, which is empty
// for an accepted password.
struct CasoSenha
{
    int tamanhoMin, qtdMinNumero, qtdMinCaracEsp;
    const char* senha;
    bool valida;
    const char* mensagem;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoSenha. A failing case then prints as 8/0/0 "abc" instead of raw bytes.
void PrintTo(const CasoSenha& caso, std::ostream* os)
{
    *os << caso.tamanhoMin << "/" << caso.qtdMinNumero << "/" << caso.qtdMinCaracEsp << " \"" << caso.senha << "\"";
}

class SenhaPortal : public ::testing::TestWithParam<CasoSenha>
{
};
} // namespace

TEST_P(SenhaPortal, RegrasDaConfiguracao)
{
    const CasoSenha& caso = GetParam();
    // Filled beforehand so that the accepted cases prove the function empties the message rather
    // than leaving the old text.
    std::string mensagem = "restos de outra chamada";
    EXPECT_EQ(validarSenhaPortal(caso.senha, caso.tamanhoMin, caso.qtdMinNumero, caso.qtdMinCaracEsp, mensagem),
              caso.valida);
    EXPECT_EQ(mensagem, caso.mensagem);
}

// Length is checked first, then digits and special characters together. With minimums 0/2/1,
// "abc12" has its two digits but no special character, and the message still names both minimums.
// With 0/0/2, "a-b.c!" fails because only "!" is in the accepted set; "-" and "." do not count.
INSTANTIATE_TEST_SUITE_P(
    Casos, SenhaPortal,
    ::testing::Values(CasoSenha{0, 0, 0, "", true, ""},
                      CasoSenha{8, 0, 0, "abc", false, "A senha deve conter um mínimo de 8 caracter(es)"},
                      CasoSenha{8, 0, 0, "abcdefgh", true, ""},
                      // The combined message also when only the special count is short.
                      CasoSenha{0, 2, 1, "abc1", false,
                                "A senha deve conter um mínimo de 2 número(s) e 1 caracter(es) do tipo ()!@#$%^&*"},
                      CasoSenha{0, 2, 1, "abc12", false,
                                "A senha deve conter um mínimo de 2 número(s) e 1 caracter(es) do tipo ()!@#$%^&*"},
                      CasoSenha{0, 2, 1, "a1(2", true, ""}, CasoSenha{0, 2, 0, "ab12", true, ""},
                      CasoSenha{0, 2, 0, "ab1", false, "A senha deve conter um mínimo de 2 número(s)"},
                      CasoSenha{0, 0, 2, "a-b.c!", false,
                                "A senha deve conter um mínimo de 2 caracter(es) do tipo ()!@#$%^&*"},
                      CasoSenha{0, 0, 2, "a)b^", true, ""},
                      // Length first: the counts are not looked at.
                      CasoSenha{4, 1, 1, "ab1", false, "A senha deve conter um mínimo de 4 caracter(es)"},
                      // Characters, not bytes.
                      CasoSenha{4, 0, 0, "çãõé", true, ""}));

TEST(InWhere, ChunksOf999QuotedValues)
{
    EXPECT_EQ(getInWhere("campo", icIn, {"7"}), "( campo in ( '7' ) )");
    EXPECT_EQ(getInWhere("p.id", icIn, {"a", "b", "c"}), "( p.id in ( 'a', 'b', 'c' ) )");
    EXPECT_EQ(getInWhere("p.id", icNotIn, {"a", "b", "c"}), "( p.id not in ( 'a', 'b', 'c' ) )");
    // The quote is doubled so that the value stays inside its SQL literal.
    EXPECT_EQ(getInWhere("nome", icIn, {"O'Neil"}), "( nome in ( 'O''Neil' ) )");
    // SQL has no empty "in ()" list, so an empty list becomes a constant: "in" nothing matches no
    // row and "not in" nothing matches every row.
    EXPECT_EQ(getInWhere("x", icIn, {}), "( 1=0 )");
    EXPECT_EQ(getInWhere("x", icNotIn, {}), "( 1=1 )");

    std::vector<std::string> mil;
    // One value more than a chunk holds, which forces a second chunk with '1000' alone.
    for (int i = 1; i <= 1000; ++i)
        mil.push_back(std::to_string(i));
    const std::string in = getInWhere("id", icIn, mil);
    // The outer parentheses keep the "or" between chunks together when the condition is joined to
    // others with "and".
    EXPECT_NE(in.find(", '999' ) or id in ( '1000' ) )"), std::string::npos) << in.substr(in.size() - 60);
    EXPECT_EQ(in.rfind("( id in ( '1', '2', ", 0), 0u);
    // Negated chunks must be joined with "and". With "or", id 5 would pass through the second
    // chunk, since it is not '1000', although the first one excludes it.
    const std::string notIn = getInWhere("id", icNotIn, mil);
    EXPECT_NE(notIn.find(", '999' ) and id not in ( '1000' ) )"), std::string::npos);
}

TEST(InWhere, AddAndOnlyAfterACondition)
{
    TQueryBuilder builder(true, tuUnion);
    // The connector is empty while the builder has no condition, so callers can put it before any
    // condition without checking whether it is the first.
    EXPECT_EQ(addAnd(builder), "");
    builder.addWhere("a = 1");
    EXPECT_EQ(addAnd(builder), "and ");
}

TEST(DataSetJson, RecordsInFieldOrderWithTypedMembers)
{
    TDataSet ds;
    ds.addFieldDef("nome", TFieldType::ftString, 40);
    ds.addFieldDef("id", TFieldType::ftInteger);
    ds.addFieldDef("ativo", TFieldType::ftBoolean);
    ds.CreateDataSet();
    // Without records the result is empty text, not "[]", and a null data set gives the same; a
    // caller that needs valid JSON must handle this.
    EXPECT_EQ(DataSetToJsonString(&ds), "");
    EXPECT_EQ(DataSetToJsonString(nullptr), "");

    ds.Append();
    ds.FieldByName("nome").setAsString("Ana");
    ds.FieldByName("id").setAsInteger(3);
    ds.FieldByName("ativo").setAsBoolean(true);
    ds.Post();
    // Members follow the order of addFieldDef. Integers and booleans are written bare, strings are
    // quoted and escaped.
    EXPECT_EQ(DataSetToJsonString(&ds), R"([{"nome":"Ana","id":3,"ativo":true}])");

    ds.Append();
    ds.FieldByName("nome").setAsString("Bia \"B\"");
    ds.FieldByName("id").setAsInteger(4);
    ds.FieldByName("ativo").setAsBoolean(false);
    // While a record is being edited only that record is written.
    EXPECT_EQ(DataSetToJsonString(&ds), R"([{"nome":"Bia \"B\"","id":4,"ativo":false}])");
    ds.Post();
    EXPECT_EQ(DataSetToJsonString(&ds),
              R"([{"nome":"Ana","id":3,"ativo":true},{"nome":"Bia \"B\"","id":4,"ativo":false}])");
    // The data set stands at its end after the conversion, so a caller that wants a record
    // afterwards must position it again.
    EXPECT_TRUE(ds.Eof());
}

TEST(DataSetJson, OtherTypesAsTheirText)
{
    TDataSet ds;
    ds.addFieldDef("grande", TFieldType::ftLargeint);
    ds.addFieldDef("valor", TFieldType::ftCurrency);
    ds.addFieldDef("data", TFieldType::ftDateTime);
    ds.CreateDataSet();
    ds.Append();
    // Too large for 32 bits, which shows that the whole 64-bit value reaches the text.
    ds.FieldByName("grande").setAsInteger(5000000000);
    ds.FieldByName("valor").setAsCurrency(Currency::fromDouble(1234.5));
    ds.FieldByName("data").setAsDateTime(EncodeDate(2024, 3, 1));
    ds.Post();
    // Types other than string, integer and boolean go out as quoted display text: a decimal comma
    // without trailing zeros, and day/month/year with no time at midnight.
    EXPECT_EQ(DataSetToJsonString(&ds), R"([{"grande":"5000000000","valor":"1234,5","data":"01/03/2024"}])");
}

TEST(Competencia, TextosEDatasDoMes)
{
    TCompetencia c;
    c.setMesAno(12, 2023);
    EXPECT_EQ(c.getAnoMes(), "202312");
    EXPECT_EQ(c.getAnoMesAnterior(), "202311");
    c.setMesAno(1, 2024);
    EXPECT_EQ(c.getAnoMes(), "202401");
    // The month before January falls in the previous year: 01/2024 gives 202312.
    EXPECT_EQ(c.getAnoMesAnterior(), "202312");
    c.setMesAno(3, 2024);
    EXPECT_EQ(c.getDescricao(), "Março/2024");
    EXPECT_EQ(c.getDataInicial(), EncodeDate(2024, 3, 1));
    // The end is the last millisecond of the last day, so a range test that includes it covers
    // times during the 31st.
    EXPECT_EQ(c.getDataFinal(), EncodeDateTime(2024, 3, 31, 23, 59, 59, 999));
    // Being defined depends on the id, not on the month and year already set above.
    EXPECT_FALSE(c.isDefined());
    c.setId(5);
    EXPECT_TRUE(c.isDefined());
    // 0 and 13 are the nearest values outside 1 to 12; both give a text instead of failing on the
    // month name.
    c.setMes(0);
    EXPECT_EQ(c.getDescricao(), "indefinida");
    c.setMes(13);
    EXPECT_EQ(c.getDescricao(), "indefinida");
}

TEST(ProcessamentoPonto, MensagemNomeiaQuemProcessa)
{
    const TExceptionProcessoPonto e("Ana", "SRV01", EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
    // Minutes are padded to two digits and the seconds are left out: 14:07:00 reads "14:07".
    EXPECT_STREQ(e.what(), "O processamento do ponto está sendo executado por Ana na máquina SRV01 desde "
                           "05/03/2024 14:07. Tente novamente mais tarde.");
}

TEST(Aplicacao, NomesDosModulosEInformacoes)
{
    EXPECT_EQ(getNomeModulo("FP"), "Folha");
    EXPECT_EQ(getNomeModulo("PTE"), "Ponto");
    EXPECT_EQ(getNomeModulo("CS"), "CargoSalario");
    EXPECT_EQ(getNomeModulo("RH"), "RH");
    // An unknown code falls back to "RH", so the result alone does not tell it from the real RH
    // module.
    EXPECT_EQ(getNomeModulo("XYZ"), "RH");
    EXPECT_EQ(getApplicationVersion("qualquer", true), "19.2.1");
    // A file without this information gives empty text, not an error.
    EXPECT_EQ(getApplicationInfo("ApplicationName", "/bin/sh"), "");
    EXPECT_EQ(getApplicationName(""), "Quorinax");
    EXPECT_FALSE(integrarQDM());
    EXPECT_LE(getNomeComputador().size(), 15u);
    // The trailing slash lets a file name be appended directly.
    EXPECT_EQ(getTempDir().back(), '/');
}

TEST(TipoBanco, TesteAntesDeQualquerInicio)
{
    // Holds only while nothing in the same process has started a pool and classified the database.
    EXPECT_EQ(getTipoBancoSchema(), tbTeste);
    EXPECT_EQ(getDescTipoBanco(), "Teste");
}
