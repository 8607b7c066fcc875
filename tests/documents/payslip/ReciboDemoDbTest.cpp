// The demo company's payroll as the payslip pages read it: the current month calculated and released while open, the
// earlier months closed with their history twins, coherent totals for every receipt, and a payslip and a simple
// receipt built from them.
#include "ADOConnection.h"
#include "ADOQuery.h"
#include "CatalogoTeste.h"
#include "EsquemaLido.h"
#include "PgTeste.h"
#include "ReportBuilder.h"
#include "SaidaComando.h"
#include "uConsultaReciboPagamento.h"
#include "uEstruturaRH.h"
#include "uReciboPagamentoSimples.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
class ReciboDemoLidoDb : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }
    static void SetUpTestSuite()
    {
        CatalogoTeste::instalar();
        static_cast<TEstruturaRH&>(*dbStruct).montarCamposExtras(std::vector<TCampoCustom>{});
    }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }

    void SetUp() override
    {
        PgTeste::SetUp();
        if (!HasFatalFailure())
            c = conectar();
    }
    std::string valor(const std::string& sql) { return c->executar(sql).valor(0, 0); }
    // The payslip of a person in a process, built as the portal prints it.
    std::unique_ptr<TConsultaReciboPagamento> imprimir(int processo, int pessoa)
    {
        auto recibo = std::make_unique<TConsultaReciboPagamento>(*c);
        recibo->fPorColaborador = true;
        recibo->setIdPessoa(pessoa);
        recibo->setProcIds({processo});
        recibo->setProcesso("fol");
        mensagem = std::make_unique<TADOQuery>(c.get());
        mensagem->setSQL("select * from custom_textos where modulo = 'contracheque'");
        mensagem->Open();
        recibo->setMensagem(mensagem.get());
        recibo->fContextoConstantes = TContextoConstantes{};
        recibo->fContextoConstantesDado = true;
        recibo->processarDados();
        return recibo;
    }

    std::unique_ptr<TADOConnection> c;
    std::unique_ptr<TADOQuery> mensagem;
};

TEST_F(ReciboDemoLidoDb, theCurrentMonthIsReleasedOpenAndEveryReceiptAddsUp)
{
    EXPECT_EQ(valor("select count(*) from fp_processos where processo = 'fol' and calculado = '1' and "
                    "liberadoPortal = '1' and fechado = '0'"),
              "1");
    EXPECT_EQ(valor("select count(*) from fp_processos where processo = 'cfo' and liberadoPortal = '1'"), "1");
    // PROV is the sum of the earnings, DESC of the deductions, TLIQ their difference, for every receipt.
    EXPECT_EQ(valor("select count(*) from (select c.idPessoa, c.idProcesso, "
                    "sum(case when e.tipo = 'V' then c.valor else 0 end) v, "
                    "sum(case when e.tipo = 'D' then c.valor else 0 end) d, "
                    "sum(case when c.evento = 'PROV' then c.valor else 0 end) prov, "
                    "sum(case when c.evento = 'DESC' then c.valor else 0 end) des, "
                    "sum(case when c.evento = 'TLIQ' then c.valor else 0 end) liq "
                    "from fp_calculado c join fp_eventos e on e.codigo = c.evento group by c.idPessoa, c.idProcesso) t "
                    "where t.v <> t.prov or t.d <> t.des or t.liq <> t.prov - t.des"),
              "0");
    EXPECT_GT(std::stoi(valor("select count(*) from fp_calculado where evento = 'TLIQ'")), 100);
    for (const char* base : {"PSNO", "FGNO", "IRBN", "DSNO"})
        EXPECT_GT(std::stoi(valor(std::string("select count(*) from fp_calculado where evento = '") + base + "'")), 0)
            << base;
    EXPECT_EQ(valor("select count(*) from (select distinct idPessoa, idProcesso from fp_calculado where evento = "
                    "'TLIQ') t where not exists (select 1 from pessoas_info_processos i where i.idPessoa = t.idPessoa "
                    "and i.idProcesso = t.idProcesso)"),
              "0");
    // Every closed process has the history twins of its month; the open one has none.
    EXPECT_EQ(valor("select count(*) from fp_processos pr join competencias m on m.id = pr.idCompetencia where "
                    "pr.fechado = '1' and not exists (select 1 from hist_pessoas h where h.hist_ano = m.ano and "
                    "h.hist_mes = m.mes and h.hist_processo = pr.processo)"),
              "0");
    EXPECT_EQ(valor("select count(*) from hist_cargos h join competencias m on h.hist_ano = m.ano and h.hist_mes = "
                    "m.mes join fp_processos pr on pr.idCompetencia = m.id and pr.fechado = '0'"),
              "0");
    EXPECT_EQ(valor("select count(*) from portal_configuracao pc join relatorios r on r.id = pc.idModeloReciboPag "
                    "join relatorios s on s.id = pc.idModeloReciboDir where r.nome = 'RptContraCheque' and s.nome = "
                    "'RptReciboPagamentoSimples' and pc.idModeloReciboAut = pc.idModeloReciboDir and "
                    "pc.idModeloReciboEst = pc.idModeloReciboDir"),
              "1");
    EXPECT_NE(valor("select valor from custom_textos where modulo = 'contracheque'").find("<colaborador.nome>"),
              std::string::npos);
}

TEST_F(ReciboDemoLidoDb, aClosedMonthsPayslipAndADirectorsReceiptPrintFromTheDemo)
{
    // The latest closed month's payroll of an employee, read from the history twins.
    const TPgResult r = c->executar(
        "select pr.id, c.idPessoa, m.mes, m.ano from fp_processos pr join competencias m on m.id = pr.idCompetencia "
        "join fp_calculado c on c.idProcesso = pr.id and c.evento = '0001' where pr.processo = 'fol' and pr.fechado = "
        "'1' order by m.ano desc, m.mes desc, c.idPessoa limit 1");
    ASSERT_EQ(r.linhas(), 1);
    const auto recibo = imprimir(std::stoi(r.valor(0, 0)), std::stoi(r.valor(0, 1)));
    TDataSet& cab = recibo->getQueryContraCheque();
    ASSERT_FALSE(cab.IsEmpty());
    cab.Last();
    const std::string liquido =
        valor("select valor from fp_calculado where evento = 'TLIQ' and idProcesso = " + std::string(r.valor(0, 0)) +
              " and idPessoa = " + r.valor(0, 1));
    EXPECT_DOUBLE_EQ(cab.FieldByName("valor_liquido").AsFloat(), std::stod(liquido));
    EXPECT_GT(cab.FieldByName("base_fgts").AsFloat(), 0);
    EXPECT_EQ(cab.FieldByName("mensagem").AsString().find("<colaborador.nome>"), std::string::npos)
        << "the placeholder is replaced";
    EXPECT_NE(cab.FieldByName("mensagem").AsString().find(cab.FieldByName("NomeColaborador").AsString()),
              std::string::npos)
        << cab.FieldByName("mensagem").AsString();

    // The director's pro-labore of the current month.
    const TPgResult d = c->executar(
        "select pr.id, p.id from fp_processos pr join fp_calculado c on c.idProcesso = pr.id and c.evento = '0050' "
        "join pessoas p on p.id = c.idPessoa where pr.processo = 'fol' and pr.fechado = '0' limit 1");
    ASSERT_EQ(d.linhas(), 1);
    TReciboPagamentoSimples simples(*c, TReciboPagamentoSimples::TVariante::vColaborador);
    simples.setContextoConstantes(TContextoConstantes{});
    simples.gerarDados("D", {std::stoi(d.valor(0, 1))}, std::stoi(d.valor(0, 0)));
    ASSERT_FALSE(simples.getImpressao().IsEmpty());
    simples.getImpressao().First();
    EXPECT_EQ(simples.getImpressao().FieldByName("eventoV").AsString(), "0050");
    EXPECT_EQ(simples.getImpressao().FieldByName("eventoD").AsString(), "0900");
}

// The printed income-tax base in the two modes of the parameters: the net base, the payroll's own, when they ask for it
// (the demo's setting), the taxable income "IRBN" as it stands when they do not. Before May 2023 the net mode prints
// the net base event "IRLN".
TEST_F(ReciboDemoLidoDb, thePrintedIncomeTaxBaseIsThePayrollsInBothModes)
{
    const auto baseImpressa = [&](const std::string& nome, int ano, int mes) {
        const TPgResult r =
            c->executar("select pr.id, p.id from fp_processos pr join competencias m on m.id = pr.idCompetencia "
                        "cross join pessoas p where pr.processo = 'fol' and p.tipoPessoa = 'F' and p.nome = '" +
                        nome + "' and m.ano = " + std::to_string(ano) + " and m.mes = " + std::to_string(mes));
        EXPECT_EQ(r.linhas(), 1) << nome;
        if (r.linhas() != 1)
            return std::string();
        const auto recibo = imprimir(std::stoi(r.valor(0, 0)), std::stoi(r.valor(0, 1)));
        TDataSet& cab = recibo->getQueryContraCheque();
        cab.Last();
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.2f", cab.FieldByName("base_irrf").AsFloat());
        return std::string(texto);
    };
    const struct
    {
        const char* nome;
        int ano, mes;
        const char *liquida, *bruta;
    } casos[] = {
        // 7308.86 less the dependant 189.59 and the contribution 842.05.
        {"Larissa Machado Fernandes", 2024, 2, "6277.22", "7308.86"},
        // 2669.33 less the simplified discount 564.80; the dependant is not deducted.
        {"Leonardo Carvalho Teixeira", 2024, 2, "2104.53", "2669.33"},
        // Paid on 06/03/2023: 2850.00 less 189.59 and 245.32, printed from the net base event.
        {"Leonardo Carvalho Teixeira", 2023, 2, "2415.09", "2850.00"},
    };
    ASSERT_EQ(valor("select base_ir_deduzida from fp_parametros_gerais"), "1");
    for (const auto& k : casos)
        EXPECT_EQ(baseImpressa(k.nome, k.ano, k.mes), k.liquida) << k.nome << " " << k.mes << "/" << k.ano;
    c->BeginTrans();
    c->Execute("update fp_parametros_gerais set base_ir_deduzida = '0'");
    for (const auto& k : casos)
        EXPECT_EQ(baseImpressa(k.nome, k.ano, k.mes), k.bruta) << k.nome << " " << k.mes << "/" << k.ano;
    c->RollbackTrans();
}

// The pensioner is paid a pension on a pension's receipt, an employee a salary on a salary's, as the shipped template
// prints them.
TEST_F(ReciboDemoLidoDb, aPensionerReadsAPensionsReceipt)
{
    const auto texto = [&](const char* tipo) {
        const TPgResult r = c->executar(
            std::string("select pr.id, min(p.id) from fp_processos pr join competencias m on m.id = pr.idCompetencia "
                        "join fp_calculado k on k.idProcesso = pr.id join pessoas p on p.id = k.idPessoa where "
                        "pr.processo = 'fol' and m.ano = 2024 and m.mes = 2 and p.tipoPessoa = '") +
            tipo + "' group by pr.id");
        EXPECT_EQ(r.linhas(), 1) << tipo;
        if (r.linhas() != 1)
            return std::string();
        const auto recibo = imprimir(std::stoi(r.valor(0, 0)), std::stoi(r.valor(0, 1)));
        std::string pdf;
        TBrevantoReportBuilder builder;
        EXPECT_TRUE(builder.ImprimeRelatorio(&pdf, {&recibo->getQueryContraCheque(), &recibo->getQueryVerbas()},
                                             &recibo->getParametros(), TLocalRelatorio::lArquivo, 0,
                                             std::string(QX_TESTS_DIR) + "/../../../reports/RptContraCheque.json", "id",
                                             "id", "", "", "", "", "", "", "", 1, "", false));
        const auto arquivo =
            std::filesystem::temp_directory_path() / ("qx_recibo_demo_" + std::to_string(getpid()) + ".pdf");
        const std::string lido = textoPdf(pdf, arquivo, "-layout");
        std::filesystem::remove(arquivo);
        return lido;
    };
    const std::string pensao = texto("P");
    for (const char* trecho : {"Recibo de Pagamento de Pensão", "0080", "Pensão", "4.200,00"})
        EXPECT_NE(pensao.find(trecho), std::string::npos) << trecho << "\n" << pensao;
    for (const char* trecho : {"Pagamento de Salário", "Salário base"})
        EXPECT_EQ(pensao.find(trecho), std::string::npos) << trecho << "\n" << pensao;
    const std::string salario = texto("F");
    for (const char* trecho : {"Recibo de Pagamento de Salário", "Salário base"})
        EXPECT_NE(salario.find(trecho), std::string::npos) << trecho << "\n" << salario;
}

} // namespace
