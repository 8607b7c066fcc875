// The simple payment receipt of self-employed workers, directors and interns: the lines of each kind share the rows of
// the person's block, the net goes to the row after the last kind's last line, and the persons dataset has one row
// per person.
#include "ADOQuery.h"
#include "support/ReciboCatalogoDb.h"
#include "uEstruturaRH.h"
#include "uReciboPagamentoSimples.h"

#include <gtest/gtest.h>

namespace
{
class ReciboSimplesLidoDb : public ReciboCatalogoDb
{
protected:
    // The person views by kind come with the views built after the user-defined columns.
    static void SetUpTestSuite()
    {
        ReciboCatalogoDb::SetUpTestSuite();
        static_cast<TEstruturaRH&>(*dbStruct).montarCamposExtras(std::vector<TCampoCustom>{});
    }
    void SetUp() override
    {
        ReciboCatalogoDb::SetUp();
        if (HasFatalFailure())
            return;
        competencia(8201, 2024, 2);
        processo(9201, 8201, "fol", {{"calculado", "'1'"}});
        inserir("hierarquias", {{"codigo", "'01'"}, {"nome", "'Quorinax Ltda'"}});
        inserir("departamentos", {{"codigo", "'0101'"}, {"nome", "'Diretoria'"}});
        pessoa(9501, "DORA DIRETORA", "D", "'0101'");
        pessoa(9502, "DANIEL DIRETOR", "D", "'0101'");
        pessoa(9503, "ALICE AUTONOMA", "A", "null");
        evento("TLIQ", "B", "Líquido a receber");
    }
    void pessoa(int id, const char* nome, const char* tipo, const char* departamento)
    {
        inserir("pessoas", {{"id", std::to_string(id)},
                            {"nome", q(nome)},
                            {"codigo", q(std::to_string(id))},
                            {"tipopessoa", q(tipo)},
                            {"codhierarquia", "'01'"},
                            {"coddepartamento", departamento}});
    }
    void evento(const std::string& codigo, const char* tipo, const std::string& nome = "", const char* imprime = "1")
    {
        if (contar("select 1 from fp_eventos where codigo = " + q(codigo)) == 0)
            inserir("fp_eventos", {{"codigo", q(codigo)},
                                   {"nome", q(nome.empty() ? "Evento " + codigo : nome)},
                                   {"tipo", q(tipo)},
                                   {"imprimerecibopag", q(imprime)}});
    }
    void calculado(int pessoa, const std::string& ev, const char* tipo, double valor, const char* imprime = "1")
    {
        evento(ev, tipo, "", imprime);
        inserir("fp_calculado", {{"idpessoa", std::to_string(pessoa)},
                                 {"idprocesso", "9201"},
                                 {"evento", q(ev)},
                                 {"origem", "'fol'"},
                                 {"valor", std::to_string(valor)}});
    }
    // The rows of the lines dataset as "V|I|D|net" columns, one text per row: "V1 I1 D1 -".
    static std::vector<std::string> linhas(TDataSet& ds)
    {
        std::vector<std::string> r;
        for (ds.First(); !ds.Eof(); ds.Next())
        {
            std::string s;
            for (const char* k : {"eventoV", "eventoI", "eventoD"})
            {
                const TField* f = ds.FindField(k);
                s += (f && !f->IsNull() ? f->AsString() : "-") + " ";
            }
            s += ds.FieldByName("valorLiquido").IsNull() ? "-" : ds.FieldByName("valorLiquido").AsString();
            r.push_back(s);
        }
        return r;
    }
};

TEST_F(ReciboSimplesLidoDb, kindsShareTheBlockRowsAndTheNetGoesAfterTheLastKindsLastLine)
{
    struct Caso
    {
        std::vector<std::pair<std::string, const char*>> eventos;
        std::vector<std::string> esperado;
    };
    const Caso casos[] = {
        // Three earnings, one informative line, two deductions: the net on row 3, after the last deduction.
        {{{"V001", "V"}, {"V002", "V"}, {"V003", "V"}, {"I001", "I"}, {"D001", "D"}, {"D002", "D"}},
         {"V001 I001 D001 -", "V002 - D002 -", "V003 - - 90"}},
        // One earning, three deductions: the deductions fill the block, so the net goes to its last row.
        {{{"V001", "V"}, {"D001", "D"}, {"D002", "D"}, {"D003", "D"}}, {"V001 - D001 -", "- - D002 -", "- - D003 90"}},
        // No printable line: one row with the net alone.
        {{}, {"- - - 90"}},
    };
    for (const Caso& caso : casos)
    {
        c->Execute("delete from fp_calculado");
        calculado(9501, "TLIQ", "B", 90);
        for (const auto& [ev, tipo] : caso.eventos)
            calculado(9501, ev, tipo, 10);
        // Left off: an event that is not printed on receipts, and a base.
        calculado(9501, "X001", "V", 5, "0");
        calculado(9501, "PROV", "B", 100);
        TReciboPagamentoSimples r(*c, TReciboPagamentoSimples::TVariante::vColaborador);
        r.gerarDados("D", {9501}, 9201);
        EXPECT_EQ(linhas(r.getImpressao()), caso.esperado) << caso.esperado.front();
        ASSERT_EQ(r.getPessoas().RecordCount(), 1);
        EXPECT_EQ(r.getPessoas().FieldByName("nome").AsString(), "DORA DIRETORA");
        EXPECT_EQ(r.getPessoas().FieldByName("departamento").AsString(), "0101");
        r.getImpressao().Last();
        EXPECT_EQ(r.getImpressao().FieldByName("HIER_NOME").AsString(), "Quorinax Ltda");
        EXPECT_EQ(r.getImpressao().FieldByName("nomeLiquido").AsString(), "Líquido a receber");
    }
}

TEST_F(ReciboSimplesLidoDb, theTeamVariantPrintsEarningsAndDeductionsOfEachMemberInItsOwnBlock)
{
    for (int p : {9501, 9502})
    {
        calculado(p, "TLIQ", "B", p == 9501 ? 80 : 70);
        calculado(p, "V001", "V", 100);
        calculado(p, "I001", "I", 1);
        calculado(p, "D001", "D", 20);
    }
    // Alice is of another kind: the directors' view leaves her out even when her id is asked for.
    calculado(9503, "TLIQ", "B", 50);
    TDataSet mensagem;
    mensagem.addFieldDef("valor", TFieldType::ftMemo);
    mensagem.CreateDataSet();
    mensagem.Append();
    mensagem.FieldByName("valor").setAsString("  Você recebeu <ValorLiquido>.  ");
    mensagem.Post();
    TReciboPagamentoSimples r(*c, TReciboPagamentoSimples::TVariante::vGestor);
    r.setMensagem(&mensagem);
    r.setContextoConstantes(TContextoConstantes{});
    r.gerarDados("D", {9501, 9502, 9503}, 9201);
    r.getImpressao().First();
    EXPECT_EQ(r.getImpressao().FieldByName("mensagem").AsString(), "Você recebeu R$ 70,00.\r");
    EXPECT_EQ(linhas(r.getImpressao()), (std::vector<std::string>{"V001 - D001 70", "V001 - D001 80"}))
        << "ordered by hierarchy and name, informative lines left off, the net after the last deduction";
    EXPECT_EQ(r.getImpressao().FindField("eventoI"), nullptr);
    ASSERT_NE(r.getImpressao().FindField("observacaoServico"), nullptr);
    TDataSet& pessoas = r.getPessoas();
    ASSERT_EQ(pessoas.RecordCount(), 2);
    EXPECT_EQ(pessoas.FieldByName("nome").AsString(), "DANIEL DIRETOR");
    EXPECT_EQ(pessoas.FieldByName("PESSOA_ID").AsInteger(), 9502);

    // A person without a department still gets a receipt.
    TReciboPagamentoSimples a(*c, TReciboPagamentoSimples::TVariante::vGestor);
    a.gerarDados("A", {9503}, 9201);
    ASSERT_EQ(a.getPessoas().RecordCount(), 1);
    EXPECT_TRUE(a.getPessoas().FieldByName("departamento").IsNull());
}

TEST(ReciboSimples, parametersOfTheCompetenceAndKind)
{
    for (const char* tipo : {"A", "D", "E"})
    {
        TParams p;
        TReciboPagamentoSimples::setParametrosReciboPagamento(p, 2, 2024, tipo);
        ASSERT_EQ(p.Count(), 7);
        EXPECT_EQ(p.ParamByName("descPeriodo").Value().asString(), "01/02/2024 à 29/02/2024");
        EXPECT_EQ(p.ParamByName("competeciaFolha").Value().asString(), "Fevereiro/2024");
        EXPECT_EQ(p.ParamByName("ppMascaraHierarquia").Value().asString(), "00\\.999\\.999;0; ");
        EXPECT_FALSE(p.ParamByName("imprimirDuasVias").Value().asBool());
        EXPECT_TRUE(p.ParamByName("ppImprimeGrupoHierarquia").Value().asBool());
        EXPECT_EQ(p.ParamByName("mostrarInformacoesBancarias").Value().asBool(), std::string(tipo) != "D") << tipo;
    }
}

} // namespace
