/*
 * Exercises the functions that report templates may call. Most cases go through chamar, which
 * compiles an expression against the portal's registry and returns the text a report would print,
 * so declaration checks, evaluation and formatting are covered together. The period and time clock
 * tests call the functions directly with typed values. No user session or database is set up here,
 * so functions that depend on them are expected to give their empty results.
 */
#include "Formatacao.h"
#include "Mensagem.h"
#include "funcoes.h"
#include "uRBFuncoes.h"

#include <gtest/gtest.h>

namespace
{
// A call as a template makes it: compiled against the registry (so argument counts and literal types are checked)
// and evaluated.
std::string chamar(const std::string& expressao)
{
    // Compiling needs a source of values even for expressions made only of literals; this one
    // answers null to everything.
    struct SemDados : TFonteValores
    {
        Variant campo(int) const override { return Variant::Null(); }
        Variant parametro(const std::string&) const override { return Variant::Null(); }
    } fonte;
    // Left empty, so no data set field is declared to the compiler and the expressions use
    // literals only.
    TTabelaCampos campos;
    return textoValorRelatorio(
        TExpressao::compilar(expressao, "DBPipeline1", funcoesRelatorioPortal(), campos)->avaliar(fonte));
}
} // namespace

TEST(RBFuncoes, TwentyTwoNamesWithTheirDeclarations)
{
    const auto& r = funcoesRelatorioPortal();
    // The count catches a function added without being listed below; the loop catches one that was
    // removed or renamed.
    EXPECT_EQ(r.nomes().size(), 22u);
    for (const char* nome : {"FormatarDepartamento",
                             "FormatarHierarquia",
                             "FormatarEquipe",
                             "FormatarEndereco",
                             "FormatarInscricao",
                             "formatarTelefone",
                             "DescTipoColaborador",
                             "BaseKV9",
                             "VersaoKV9",
                             "GetMesExtenso",
                             "MesExtenso",
                             "GetSplitStringIndex",
                             "GetDescCategoriaESocial",
                             "isEmPeriodoCalamidade",
                             "minutesToTimeString",
                             "TipoLogradouro",
                             "GetDescDeficiencias",
                             "GetDescReferenciaEvento",
                             "GetIrregularidades",
                             "FormatarValor",
                             "GetUsuarioLogado",
                             "GetDataAdmissaoColaborador"})
        EXPECT_NE(r.procurar(nome), nullptr) << nome;
    EXPECT_EQ(r.procurar("minutesToTimeString")->declaracao,
              "function minuteToTimeString( horas : Currency; brancoSeZero : Boolean ) : String;");
    // Both names share one declaration text, so a lookup by either shows the same signature.
    EXPECT_EQ(r.procurar("FormatarEquipe")->declaracao, r.procurar("FormatarHierarquia")->declaracao);
    EXPECT_EQ(r.procurar("FormatarEndereco")->assinatura.argumentos.size(), 6u);
    // The number of arguments is checked before anything is evaluated, and the message gives
    // expected and received counts.
    EXPECT_EQ(mensagemDe([] { chamar("GetMesExtenso(1, 2)"); }),
              "a função GetMesExtenso espera 1 argumento(s) e recebeu 2");
    // A text literal is refused where the declaration asks for an Integer; it is not converted.
    EXPECT_EQ(mensagemDe([] { chamar("MesExtenso('março')"); }),
              "argumento 1 de MesExtenso é de tipo incompatível com a declaração \"function MesExtenso( AMes: Integer "
              "): String;\"");
}

// Pairs of expression and printed text, chosen around the edges: empty input, codes outside the
// list, blanks and indexes out of range.
TEST(RBFuncoes, Results)
{
    // Split indexes start at zero and each character of the separator text separates: 'a,b;c' with
    // ',;' gives b at index 1. GetMesExtenso returns text it does not know unchanged, while
    // MesExtenso gives an empty text for 13. Category codes are matched without trimming, but ' fa
    // ' is trimmed and accepted in lower case, and deficiencies come out in a fixed order whatever
    // the input order. Irregularities are bits, so 2 + 256 gives two labels parted by a carriage
    // return. A missing admission date prints as ten spaces, the width of a formatted date.
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"FormatarDepartamento('123456')", "123.456"},
        {"FormatarDepartamento('')", ""},
        {"FormatarHierarquia('01002')", "01.002"},
        {"FormatarEquipe('01002003')", "01.002.003"},
        {"FormatarEndereco('Rua A', '', '', '', '', '')", "Rua A, S/N"},
        {"FormatarEndereco('Rua A', '  ', ' ', '', '', '')", "Rua A, S/N"},
        {"FormatarEndereco('Rua B', '12', 'Centro', '01310100', 'São Paulo', 'SP')",
         "Rua B, N° 12, Centro, CEP: 01.310-100, São Paulo-SP"},
        {"FormatarInscricao('1', '12345678000199')", "CNPJ: 12.345.678/0001-99"},
        {"FormatarInscricao('2', '123456789012')", "CEI: 12345678901-2"},
        {"FormatarInscricao('3', '12345678909')", "CPF: 123.456.789-09"},
        {"FormatarInscricao('4', '12345678901234')", "CAEPF: 123.456.789/012-34"},
        {"FormatarInscricao('', '999')", "999"},
        {"formatarTelefone('912345678', '11')", "(11) 91234-5678"},
        {"formatarTelefone('1234567890', '')", "1234-5678"},
        {"formatarTelefone('12345678', '')", "1234-5678"},
        {"DescTipoColaborador('F')", "Funcionário"},
        {"DescTipoColaborador('Estagiário')", "Estagiário"},
        {"DescTipoColaborador('')", ""},
        {"VersaoKV9()", "19.2.1"},
        {"GetMesExtenso('3')", "Março"},
        {"GetMesExtenso('03')", "03"},
        {"GetMesExtenso('13')", "13"},
        {"MesExtenso(12)", "Dezembro"},
        {"MesExtenso(13)", ""},
        {"GetSplitStringIndex('a;b;c', 2, ';')", "c"},
        {"GetSplitStringIndex('a;b;c', 3, ';')", ""},
        {"GetSplitStringIndex('a;b;c', -1, ';')", ""},
        {"GetSplitStringIndex('a;;c', 1, '')", ""},
        {"GetSplitStringIndex('a,b;c', 1, ',;')", "b"},
        {"GetSplitStringIndex('   ', 0, ';')", ""},
        {"GetDescCategoriaESocial('103')", "Empregado - Aprendiz"},
        {"GetDescCategoriaESocial('305')", "Servidor Público indicado para conselho ou órgão deliberativo, na "
                                           "condição de representante do governo, órgão ou entidade da administração "
                                           "pública"},
        {"GetDescCategoriaESocial('761')", "Contribuinte individual - Associado eleito para direção de Cooperativa, "
                                           "associação ou entidade de classe de qualquer natureza ou finalidade, bem "
                                           "como o síndico ou administrador"},
        {"GetDescCategoriaESocial(' 305')", ""},
        {"GetDescCategoriaESocial('304')", ""},
        {"minutesToTimeString(90, false)", "01:30"},
        {"minutesToTimeString(-605, false)", "-10:05"},
        {"minutesToTimeString(0, true)", ""},
        {"minutesToTimeString(0, false)", "00:00"},
        {"GetDescDeficiencias(' fa ')", "Física,Auditiva"},
        {"GetDescDeficiencias('RMIAVF')", "Física,Visual,Auditiva,Intelectual,Mental,Reabilitado"},
        {"GetDescReferenciaEvento(' h ')", "Hora"},
        {"GetDescReferenciaEvento('X')", ""},
        {"GetIrregularidades(0)", ""},
        {"GetIrregularidades(2 + 256)", "Sem marcação de entrada\rFalta"},
        {"GetIrregularidades(512 + 1024)", "Atraso\rHora extra"},
        {"FormatarValor('12345678909', '000\\.000\\.000\\-00;0;_')", "123.456.789-09"},
        {"GetUsuarioLogado()", ""},
        {"GetDataAdmissaoColaborador(0, '')", "          "},
    };
    // The expression is the failure message, as a single loop would not otherwise show which case
    // broke.
    for (const auto& [expressao, esperado] : casos)
        EXPECT_EQ(chamar(expressao), esperado) << expressao;
}

TEST(RBFuncoes, PandemicPeriods)
{
    // Each pair of neighbouring dates pins one end of a period. Both end days are included, and
    // 23:00 on 31/08/2020 still counts, so a time of day must not push the last day out.
    const std::vector<std::pair<TDateTime, bool>> casos = {
        {EncodeDate(2020, 3, 21), false},
        {EncodeDate(2020, 3, 22), true},
        {EncodeDateTime(2020, 8, 31, 23, 0, 0), true},
        {EncodeDate(2020, 9, 1), false},
        {EncodeDate(2021, 4, 27), false},
        {EncodeDate(2021, 4, 28), true},
        {EncodeDate(2021, 8, 26), true},
        {EncodeDate(2021, 8, 27), false},
    };
    // Fetched from the registry and called without compiling, so a date value can be passed as it
    // is.
    const auto* f = funcoesRelatorioPortal().procurar("isEmPeriodoCalamidade");
    ASSERT_NE(f, nullptr);
    for (const auto& [data, esperado] : casos)
        EXPECT_EQ(f->funcao({Variant(data)}).asBool(), esperado) << DateToStr(data);
}

TEST(RBFuncoes, TimeClockHelpers)
{
    // The first argument is a bit position: 512 is 2 to the power 9, while 511 has only bits 0 to
    // 8 set.
    EXPECT_TRUE(irregular(9, 512));
    EXPECT_FALSE(irregular(9, 511));
    // In -1 every bit is set, yet position 70 lies beyond a 64-bit value and must give false;
    // shifting by that much would be undefined behaviour.
    EXPECT_FALSE(irregular(70, -1));
    // The fraction of a minute is dropped and 6000 / 60 gives 100 hours; hours do not wrap at 24.
    EXPECT_EQ(minutesToStrTime(false, Currency::fromDecimalText("6000.75")), "100:00");
    // Less than one minute is left as zero, and the minus sign must not survive it.
    EXPECT_EQ(minutesToStrTime(true, Currency::fromDecimalText("-0.5")), "00:00");
}
