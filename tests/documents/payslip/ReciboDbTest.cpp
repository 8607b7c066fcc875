#include "DataSetTeste.h"
#include "Formatacao.h"
#include "support/ReciboCatalogoDb.h"
#include "uConsultaReciboPagamento.h"

#include <gtest/gtest.h>

namespace
{
class ReciboLidoDb : public ReciboCatalogoDb
{
protected:
    void SetUp() override
    {
        ReciboCatalogoDb::SetUp();
        if (HasFatalFailure())
            return;
        c->Execute("delete from fp_parametros_gerais");
        inserir("fp_parametros_gerais", {{"base_ir_deduzida", "'0'"}});
        competencia(8101, 2023, 4);
        competencia(8102, 2023, 5);
        processo(9101, 8101, "fol", {{"calculado", "'1'"}, {"datapagamento", "'2023-04-30'"}});
        processo(9102, 8102, "fol", {{"calculado", "'1'"}, {"datapagamento", "'2023-05-01'"}});
        inserir("hierarquias", {{"codigo", "'01'"}, {"nome", "'Quorinax Ltda'"}});
        pessoa(9401, "Ana");
    }
    void pessoa(int id, const char* nome)
    {
        inserir("pessoas", {{"id", std::to_string(id)},
                            {"nome", q(nome)},
                            {"codigo", q(std::to_string(id))},
                            {"tipopessoa", "'F'"},
                            {"codhierarquia", "'01'"}});
    }
    void evento(const std::string& codigo, const char* tipo, const char* subTipo = "")
    {
        if (contar("select 1 from fp_eventos where codigo = " + q(codigo)) == 0)
            inserir("fp_eventos", {{"codigo", q(codigo)},
                                   {"nome", q("Evento " + codigo)},
                                   {"tipo", q(tipo)},
                                   {"subtipo", *subTipo ? q(subTipo) : "null"},
                                   {"imprimerecibopag", "'1'"}});
    }
    void calculado(int pessoa, int processo, const std::string& ev, const char* tipo, double valor,
                   double referencia = 0, const char* origem = "fol")
    {
        evento(ev, tipo);
        inserir("fp_calculado", {{"idpessoa", std::to_string(pessoa)},
                                 {"idprocesso", std::to_string(processo)},
                                 {"evento", q(ev)},
                                 {"origem", q(origem)},
                                 {"referencia", std::to_string(referencia)},
                                 {"valor", std::to_string(valor)}});
    }
    // The usual totals of a payslip.
    void totais(int pessoa, int processo, double prov, double desc)
    {
        calculado(pessoa, processo, "PROV", "B", prov);
        calculado(pessoa, processo, "DESC", "B", desc);
        calculado(pessoa, processo, "TLIQ", "B", prov - desc);
    }
    std::unique_ptr<TConsultaReciboPagamento> recibo(TModeloContraCheque modelo, std::vector<int> processos,
                                                     int idPessoa = 9401)
    {
        auto r = std::make_unique<TConsultaReciboPagamento>(*c);
        r->setModeloContraCheque(modelo);
        r->fPorColaborador = true;
        r->setIdPessoa(idPessoa);
        r->setProcIds(processos);
        r->setProcesso("fol");
        r->setDescricaoCompetencia("Abril/2023");
        TContextoConstantes k;
        k.agora = EncodeDate(2023, 5, 10);
        r->fContextoConstantes = k;
        r->fContextoConstantesDado = true;
        return r;
    }
    // Lines as "header id:name" joined by "|".
    static std::string linhas(TDataSet& v)
    {
        std::string s;
        for (v.First(); !v.Eof(); v.Next())
            s += (s.empty() ? "" : "|") + v.FieldByName("id").AsString() + ":" + v.FieldByName("nome").AsString();
        return s;
    }
};

TEST_F(ReciboLidoDb, linesComeAsEarningsInformativeDeductionsAndTheTwentiethStartsAPage)
{
    for (int i = 1; i <= 10; ++i)
        calculado(9401, 9101, "V" + std::to_string(100 + i), "V", 10);
    for (int i = 1; i <= 5; ++i)
        calculado(9401, 9101, "I" + std::to_string(100 + i), "I", 1);
    for (int i = 1; i <= 5; ++i)
        calculado(9401, 9101, "D" + std::to_string(100 + i), "D", 2);
    totais(9401, 9101, 100, 10);
    calculado(9401, 9101, "FGNO", "B", 8, 100);
    calculado(9401, 9101, "PSNO", "B", 100);

    auto r = recibo(mcHorizontal, {9101});
    r->processarDados();
    TDataSet& cab = r->getQueryContraCheque();
    ASSERT_EQ(cab.RecordCount(), 2);
    cab.First();
    EXPECT_EQ(cab.FieldByName("id").AsInteger(), 1);
    EXPECT_TRUE(cab.FieldByName("tot_vencimento").IsNull()) << "totals only on the last page";
    EXPECT_EQ(cab.FieldByName("NomeColaborador").AsString(), "Ana");
    EXPECT_EQ(cab.FieldByName("nomehierarquia").AsString(), "Quorinax Ltda");
    cab.Next();
    EXPECT_EQ(cab.FieldByName("id").AsInteger(), 2);
    EXPECT_DOUBLE_EQ(cab.FieldByName("tot_vencimento").AsFloat(), 100);
    EXPECT_DOUBLE_EQ(cab.FieldByName("tot_desconto").AsFloat(), 10);
    EXPECT_DOUBLE_EQ(cab.FieldByName("valor_liquido").AsFloat(), 90);
    EXPECT_DOUBLE_EQ(cab.FieldByName("base_fgts").AsFloat(), 100);
    EXPECT_DOUBLE_EQ(cab.FieldByName("fgts_mes").AsFloat(), 8);
    EXPECT_DOUBLE_EQ(cab.FieldByName("sal_cont_inss").AsFloat(), 100);
    EXPECT_EQ(cab.FieldByName("datapagamento").AsDateTime(), EncodeDate(2023, 4, 30)) << "from the process row";

    TDataSet& v = r->getQueryVerbas();
    ASSERT_EQ(v.RecordCount(), 20);
    std::string tipos;
    for (v.First(); !v.Eof(); v.Next())
        tipos += v.FieldByName("tipo").AsString();
    EXPECT_EQ(tipos, "VVVVVVVVVVIIIIIDDDDD");
    v.Last();
    EXPECT_EQ(v.FieldByName("id").AsInteger(), 2) << "the twentieth line on the second page";
    v.Prior();
    EXPECT_EQ(v.FieldByName("id").AsInteger(), 1);

    // With nineteen printable lines the bases that follow never open a page.
    c->Execute("delete from fp_calculado where evento = 'D105'");
    auto s = recibo(mcHorizontal, {9101});
    s->processarDados();
    EXPECT_EQ(s->getQueryContraCheque().RecordCount(), 1);
    EXPECT_EQ(s->getParametros().Count(), 4);
}

TEST_F(ReciboLidoDb, incomeTaxBaseByPaymentDateWithTheDeductedBase)
{
    c->Execute("update fp_parametros_gerais set base_ir_deduzida = '1'");
    pessoa(9402, "Bia");
    for (int processo : {9101, 9102})
        for (int p : {9401, 9402})
        {
            totais(p, processo, 1000, 100);
            calculado(p, processo, "IRLN", "B", 900);
            calculado(p, processo, "IRLF", "B", 50);
            calculado(p, processo, "IRL3", "B", -40);
            calculado(p, processo, "IRBN", "B", 1000);
            calculado(p, processo, "DSNO", "B", 150);
            calculado(p, processo, "DLNO", "B", 30);
            calculado(p, processo, "IRBF", "B", -5);
        }
    const std::pair<int, double> casos[] = {{9101, 950}, {9102, 820}};
    for (const auto& [processo, base] : casos)
    {
        auto r = recibo(mcHorizontal, {processo});
        r->processarDados();
        TDataSet& cab = r->getQueryContraCheque();
        ASSERT_EQ(cab.RecordCount(), 1) << processo;
        EXPECT_DOUBLE_EQ(cab.FieldByName("base_irrf").AsFloat(), base) << processo;
    }
}

TEST_F(ReciboLidoDb, twoCopiesVerticalHeadingsAndTheBackPage)
{
    calculado(9401, 9101, "V001", "V", 500);
    calculado(9401, 9101, "I001", "I", 1);
    calculado(9401, 9101, "D001", "D", 50);
    totais(9401, 9101, 500, 50);

    auto r = recibo(mcHorizontal, {9101});
    r->fDuasCopias = true;
    r->processarDados();
    TDataSet& cab = r->getQueryContraCheque();
    ASSERT_EQ(cab.RecordCount(), 2);
    std::string copias;
    for (cab.First(); !cab.Eof(); cab.Next())
        copias += cab.FieldByName("indCopia").AsString() + "/" +
                  FormatFloat("0", cab.FieldByName("valor_liquido").AsFloat()) + " ";
    EXPECT_EQ(copias, "1/450 2/450 ");
    EXPECT_EQ(linhas(r->getQueryVerbas()),
              "1:Evento V001|1:Evento I001|1:Evento D001|2:Evento V001|2:Evento I001|2:Evento D001");
    EXPECT_EQ(r->getQueryResumoComplementar(), nullptr);

    auto v = recibo(mcVertical, {9101});
    v->fDuasCopias = true; // the vertical layout prints one copy
    v->processarDados();
    EXPECT_EQ(linhas(v->getQueryVerbas()),
              "1:VANTAGEM|1:Evento V001|1:INFORMATIVO|1:Evento I001|1:DESCONTO|1:Evento D001");
    ASSERT_EQ(v->getQueryClienteVerso().RecordCount(), 1);
    EXPECT_EQ(v->getQueryClienteVerso().FieldByName("NomeColaborador").AsString(), "Ana");
}

TEST_F(ReciboLidoDb, complementaryProcessesJoinTheMonthlyOneWithTheirSummary)
{
    processo(9103, 8101, "cfo", {{"calculado", "'1'"}});
    processo(9104, 8101, "cfo", {{"calculado", "'1'"}});
    processo(9105, 8102, "cfo", {{"calculado", "'1'"}});
    calculado(9401, 9101, "V001", "V", 500);
    totais(9401, 9101, 500, 0);
    calculado(9401, 9103, "V002", "V", 70);
    calculado(9401, 9103, "X001", "I", 7, 0, "ext");
    totais(9401, 9103, 70, 0);
    inserir("fp_calculado_competencia", {{"idprocesso", "9103"},
                                         {"idpessoa", "9401"},
                                         {"evento", "'V002'"},
                                         {"ano", "2023"},
                                         {"mes", "2"},
                                         {"valor", "30"},
                                         {"referencia", "0"}});
    inserir("fp_calculado_competencia", {{"idprocesso", "9103"},
                                         {"idpessoa", "9401"},
                                         {"evento", "'V002'"},
                                         {"ano", "2023"},
                                         {"mes", "3"},
                                         {"valor", "40"},
                                         {"referencia", "2"},
                                         {"complemento", "'d'"}});

    auto r = recibo(mcComplementar, {9101});
    EXPECT_EQ(r->getProcIds(), (std::vector<int>{9101, 9103, 9104}));
    r->setProcesso("cfo");
    r->processarDados();
    TDataSet& cab = r->getQueryContraCheque();
    ASSERT_EQ(cab.RecordCount(), 2);
    cab.Last();
    EXPECT_EQ(cab.FieldByName("numRecibo").AsString(), "02");
    EXPECT_DOUBLE_EQ(cab.FieldByName("totalResumoVantagens").AsFloat(), 570);
    EXPECT_EQ(linhas(r->getQueryVerbas()), "1:Evento V001|2:Evento V002|2:     Mar/2023  -  (2d)|2:     Fev/2023");
    TDataSet* resumo = r->getQueryResumoComplementar();
    ASSERT_NE(resumo, nullptr);
    std::string s;
    for (resumo->First(); !resumo->Eof(); resumo->Next())
        s += resumo->FieldByName("id").AsString() + ":" + resumo->FieldByName("nomeVantagem").AsString() + "=" +
             resumo->FieldByName("valorVantagem").AsString() + "/" + resumo->FieldByName("nomeDesconto").AsString() +
             "=" + resumo->FieldByName("valorDesconto").AsString() + ";";
    EXPECT_EQ(s, "1:(+) Total recibo 01=500/(-) Total recibo 01=0;2:(+) Total recibo 02=70/(-) Total recibo 02=0;"
                 "99:=0/Evento X001=7;");
}

TEST_F(ReciboLidoDb, messageWithVariablesLoanReasonAndMovements)
{
    calculado(9401, 9101, "V001", "V", 500);
    totais(9401, 9101, 500, 0);
    c->Execute("update pessoas set apelido = null where id = 9401");
    auto mensagem =
        dataSetTeste({{"valor", TFieldType::ftString}},
                     {{Variant(std::string("Olá <COLABORADOR.NOME>,[<colaborador.apelido>] <dataAtual>"))}});
    auto r = recibo(mcHorizontal, {9101});
    r->setMensagem(mensagem.get());
    r->processarDados();
    EXPECT_EQ(r->getQueryContraCheque().FieldByName("mensagem").AsString(),
              "Olá Ana,[" + std::string(21, ' ') + "] 10/05/2023");
    EXPECT_EQ(r->getParametros().ParamByName("ppInformacoes").Value().asString(),
              "Olá <COLABORADOR.NOME>,[<colaborador.apelido>] 10/05/2023");
}

TEST(TextoMovimentacao, openAndClosedMovements)
{
    EXPECT_EQ(textoMovimentacao(" Férias ", EncodeDate(2024, 3, 1), TDateTime()), "Férias desde 01/03/2024");
    EXPECT_EQ(textoMovimentacao("Licença", EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 1)),
              "Licença de 01/03/2024 até 01/03/2024, 1 dia");
    EXPECT_EQ(textoMovimentacao("Licença", EncodeDate(2024, 2, 28), EncodeDate(2024, 3, 1)),
              "Licença de 28/02/2024 até 01/03/2024, 3 dias");
}

TEST(ModeloContraCheque, byTemplateFileName)
{
    EXPECT_EQ(modeloContraChequePorArquivo("RptContraCheque"), mcHorizontal);
    EXPECT_EQ(modeloContraChequePorArquivo("RptContraChequeVertical"), mcVertical);
    EXPECT_EQ(modeloContraChequePorArquivo("RptContraChequeEspelho"), mcEspelho);
    EXPECT_EQ(modeloContraChequePorArquivo("RptContraChequeComplementar"), mcComplementar);
    EXPECT_EQ(modeloContraChequePorArquivo("RptContraChequeRateado"), mcRateado);
    EXPECT_EQ(modeloContraChequePorArquivo("MeuRecibo"), mcHorizontal);
    for (const auto& [tipo, ordem] :
         std::initializer_list<std::pair<const char*, int>>{{"V", 1}, {"D", 2}, {"I", 3}, {"B", 0}, {"", 0}})
        EXPECT_EQ(TConsultaReciboPagamento::getIdOrdemVerba(tipo), ordem) << tipo;
}
} // namespace
