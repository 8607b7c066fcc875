#include "ContextoTeste.h"
#include "DataSet.h"
#include "Texto.h"
#include "funcoes.h"
#include "uEncrypt.h"
#include "uTagsModeloEmail.h"

#include <gtest/gtest.h>

namespace
{

class TagsModeloEmail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ds.addFieldDef("pnome", TFieldType::ftString, 100);
        ds.addFieldDef("psexo", TFieldType::ftString, 1);
        ds.addFieldDef("pentrada", TFieldType::ftDateTime);
        ds.addFieldDef("padmissao", TFieldType::ftDateTime);
        ds.addFieldDef("pportal_senha", TFieldType::ftString, 50);
        ds.addFieldDef("papelido", TFieldType::ftString, 50);
        ds.addFieldDef("umaliasmuitocompridoparaocampo", TFieldType::ftString, 10);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName("pnome").setAsString("Ana Souza");
        ds.FieldByName("psexo").setAsString("M");
        ds.FieldByName("pentrada").setAsDateTime(EncodeTime(8, 30, 0, 0));
        ds.FieldByName("padmissao").setAsDateTime(EncodeDate(2020, 3, 15));
        ds.FieldByName("pportal_senha")
            .setAsString(AnsiParaUtf8(Criptografar(Utf8ParaAnsi("Senha@123"), getChaveCripto())));
        ds.FieldByName("papelido").setAsString("<pessoas.nome>");
        ds.FieldByName("umaliasmuitocompridoparaocampo").setAsString("cortado");
        ds.Post();

        alias.AddObject("pessoas", std::make_unique<TItem>("pessoas", "p"));
        alias.AddObject("longa", std::make_unique<TItem>("longa", "umaliasmuitocomprido"));
        nulos.AddObject("pessoas", std::make_unique<TItem>("pessoas", "(não informado)"));
        sexo.AddObject("Masculino", std::make_unique<TItem>("M", "Masculino"));
        sexo.AddObject("Feminino", std::make_unique<TItem>("F", "Feminino"));

        tags.setListaAlias(&alias);
        tags.setListaTratarNull(&nulos);
        tags.setTagsValores({{"PSEXO", &sexo}});
    }

    TDataSet ds;
    TStrings alias, nulos, sexo;
    TTagsModeloEmail tags{[] { return EncodeDateTime(2026, 3, 5, 9, 7, 42); }};
};

} // namespace

TEST_F(TagsModeloEmail, ResolveCamposValoresDoSistemaEMapas)
{
    // The competence tags show the requesting session's payroll competence.
    struct Fevereiro : ICompetencia
    {
        int getAno() const override { return 2026; }
        int getMes() const override { return 2; }
        bool isCompetenciaAtual(TADOConnection*) override { return true; }
        bool hasDadosHistoricos(const std::vector<std::string>*, TADOConnection*) override { return false; }
    } fevereiro;
    ContextoTeste contexto;
    contexto.folha = &fevereiro;
    TInstalacaoContextoPortal instalacao(contexto);
    struct Caso
    {
        std::string texto, esperado;
    };
    const Caso casos[] = {
        {"Olá, <pessoas.nome>!", "Olá, Ana Souza!"},
        {"Hoje: <dataAtual> às <HORAATUAL>", "Hoje: 05/03/2026 às 09:07"},
        {"<anoCompetencia>/<mesCompetenciaNumero> <mesCompetenciaExtenso>", "2026/02 Fevereiro"},
        {"Sexo: <pessoas.sexo>", "Sexo: Masculino"},
        {"Entrada <pessoas.entrada>, admissão <pessoas.admissao>", "Entrada 08:30, admissão 15/03/2020"},
        {"Sua senha: <pessoas.portal_senha>", "Sua senha: Senha@123"},
        {"<pessoas.nome> e <pessoas.nome>", "Ana Souza e Ana Souza"},
        {"  <pessoas.nome>\r\n", "Ana Souza"},
        {"  sem tags\r\n", "  sem tags\r\n"},
        {"<b>negrito</b> <pessoas.nome>", "<b>negrito</b> Ana Souza"},
        {"<outra.coisa> fica", "<outra.coisa> fica"},
        {"a < b <pessoas.nome>", "a < b Ana Souza"},
        {"Apelido: <pessoas.apelido>", "Apelido: Ana Souza"},
        {"<longa.paraocampoextra>", "cortado"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(tags.getTexto(c.texto, ds), c.esperado) << c.texto;
}

TEST_F(TagsModeloEmail, ValorEmBrancoOuForaDoMapaViraOPadraoDaTabela)
{
    ds.Edit();
    ds.FieldByName("psexo").setAsString("X");
    ds.FieldByName("pnome").setAsString("   ");
    ds.Post();
    EXPECT_EQ(tags.getTexto("Sexo: <pessoas.sexo>; nome: <pessoas.nome>", ds),
              "Sexo: (não informado); nome: (não informado)");
    EXPECT_EQ(TTagsModeloEmail::putTags("<a> > <b <c> <a> x>"), (std::vector<std::string>{"a", "c"}));
}
