/*
 * Compiles report expressions, evaluates them over fixed field and parameter values, and compares
 * the printed result or the error message. Both tables of cases go through avaliar, which compiles
 * a text, fills a Fonte with one value for each field the compiler registered, and formats the
 * result as a report would show it. The last test reads function declarations on their own, the
 * kind of text that argument checks quote in their errors.
 */
#include "ExpressaoRelatorio.h"

#include "Mensagem.h"
#include "support/DadosRelatorioTeste.h"

#include <gtest/gtest.h>

namespace
{
// Values are found by slot, so campos must hold them in the order in which the compiler registered
// the fields; a slot beyond the end throws. Any parameter other than ppAno yields "março".
struct Fonte : TFonteValores
{
    std::vector<Variant> campos;
    Variant campo(int slot) const override { return campos.at(static_cast<size_t>(slot)); }
    Variant parametro(const std::string& nome) const override
    {
        if (nome == "ppAno")
            return Variant(int64_t{2024});
        return Variant(std::string("março"));
    }
};

std::string avaliar(const std::string& texto)
{
    // The table is empty before compiling and holds the fields the text uses afterwards, so the
    // values can only be filled in after that call.
    TTabelaCampos tabela;
    const auto e = TExpressao::compilar(texto, "DBPipeline1", funcoesTeste(), tabela);
    Fonte f;
    // One value is added for each reference, keeping index and slot equal. Names match without
    // regard to case, so DBPipeline1.NOME gets "Ana", and any field not listed is null.
    for (const auto& ref : tabela.referencias())
    {
        if (SameText(ref.campo, "salario"))
            f.campos.emplace_back(Currency::fromDecimalText("1234.5"));
        else if (SameText(ref.campo, "nome"))
            f.campos.emplace_back(std::string("Ana"));
        else
            f.campos.emplace_back(Variant::Null());
    }
    return textoValorRelatorio(e->avaliar(f));
}
} // namespace

TEST(ExpressaoRelatorio, Evaluates)
{
    // "0.1 + 0.2 = 0.3" would be false in plain binary floating point. The divisions by zero sit
    // where they must not be evaluated: right of an "or" already true, and in the branch "if" does
    // not take. A null acts as 0 beside a number and as empty text beside a string.
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"0.1 + 0.2 = 0.3", "True"},
        {"7 / 2", "3,5"},
        {"-salario + 1", "-1233,5"},
        {"salario * 2", "2469"},
        {"'Nome: ' + nome", "Nome: Ana"},
        {"DBPipeline1.NOME + \"!\"", "Ana!"},
        {"'it''s'", "it's"},
        {"nome = 'Ana' and salario > 1000", "True"},
        {"not (nome <> 'Ana') or 1 / 0 = 1", "True"},
        {"if(salario >= 2000, 'alto', 'baixo')", "baixo"},
        {"if(false, 1 / 0, 'preguiçoso')", "preguiçoso"},
        {"param:ppAno + 1", "2025"},
        {"'Competência ' + param:ppMes", "Competência março"},
        {"Maiusculas(nome)", "ANA"},
        {"maiusculas('ção')", "ÇÃO"},
        {"Dobro(21)", "42"},
        {"DBPipeline2.vazio + 1", "1"},
        {"DBPipeline2.vazio + 'x'", "x"},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(avaliar(texto), esperado) << texto;
}

TEST(ExpressaoRelatorio, ErrorsAtCompileAndRunTime)
{
    // Most of these fail while compiling. The last two compile and fail only on evaluation:
    // salario - salario is zero once the field has its value, and nome turns out to be text.
    // Nesting is limited for parentheses and for repeated minus signs alike.
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"1 +", "expressão incompleta"},
        {"(1", "falta \")\""},
        {"'aberto", "texto sem aspas de fechamento"},
        {"1 ; 2", "caractere inesperado ';'"},
        {"1 2", "\"2\" inesperado"},
        {"if(1, 2)", "if() espera 3 argumentos"},
        {"param:", "nome de parâmetro ausente depois de \"param:\""},
        {"Dobro('x')", "argumento 1 de Dobro é de tipo incompatível com a declaração \"function Dobro(n: Integer): "
                       "Integer;\""},
        {"Dobro(1.5)", "argumento 1 de Dobro é de tipo incompatível com a declaração \"function Dobro(n: Integer): "
                       "Integer;\""},
        {std::string(200, '(') + "1" + std::string(200, ')'), "expressão aninhada demais"},
        {std::string(200, '-') + "1", "expressão aninhada demais"},
        {[] {
             // A flat chain of 301 ones has no nesting in its text, yet it is refused by a limit
             // on length with its own message.
             std::string cadeia;
             for (int i = 0; i < 300; ++i)
                 cadeia += "1 + ";
             return cadeia + "1";
         }(),
         "expressão longa demais"},
        {"1 / (salario - salario)", "Divisão por zero em expressão do relatório"},
        {"nome * 2", "Operação \"*\" com valor não numérico em expressão do relatório"},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(mensagemDe([&] { avaliar(texto); }), esperado) << texto;
}

TEST(ExpressaoRelatorio, DeclarationTexts)
{
    const auto a =
        lerDeclaracaoFuncao("function minuteToTimeString( horas : Currency; brancoSeZero : Boolean ) : String;");
    EXPECT_EQ(a.nome, "minuteToTimeString");
    // Types are listed in the order of the arguments, with Currency read as tvMoeda and Boolean as
    // tvLogico. Blanks around names and colons do not matter, nor does the case of a type, as
    // "boolean" shows further down.
    EXPECT_EQ(a.argumentos, (std::vector{TTipoValorRelatorio::tvMoeda, TTipoValorRelatorio::tvLogico}));
    EXPECT_EQ(a.resultado, TTipoValorRelatorio::tvTexto);
    const auto b = lerDeclaracaoFuncao("function BaseKV9: String;");
    EXPECT_EQ(b.nome, "BaseKV9");
    // A function without parentheses is valid and takes no arguments.
    EXPECT_TRUE(b.argumentos.empty());
    const auto c = lerDeclaracaoFuncao("function isEmPeriodoCalamidade( data: TDateTime ): boolean;");
    EXPECT_EQ(c.argumentos, (std::vector{TTipoValorRelatorio::tvData}));
    EXPECT_EQ(c.resultado, TTipoValorRelatorio::tvLogico);
    const auto d = lerDeclaracaoFuncao("function F(a, b: Integer; c: String): String;");
    // "a, b: Integer" declares two arguments sharing one type, so with c there are three.
    EXPECT_EQ(d.argumentos.size(), 3u);
    EXPECT_THROW(lerDeclaracaoFuncao("procedure P;"), EModeloRelatorio);
}
