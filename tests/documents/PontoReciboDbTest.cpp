// The payslip's time-clock texts and mirror rows read through the time clock registered at start-up, on connections
// of the pool: the rows are committed on a schema of the test's own.
#include "../data/support/PoolTeste.h"
#include "CatalogoTeste.h"
#include "DataSet.h"
#include "LinhaTeste.h"
#include "uConsultaReciboPagamento.h"
#include "uPontoReciboPonto.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Seeds one person's time-clock data for a fixed competence, registers the time clock as the
// payslip's source and reads the data back through TConsultaReciboPagamento. MarcoDe2024 answers
// March 2024 whatever today's date is, so the expected figures do not move. SetUp opens a
// connection, points the payroll context at that competence and inserts the parent rows before the
// rows that carry their ids. The test must register the time clock before it queries, and TearDown
// takes the registration away again.
class MarcoDe2024 : public ICompetencia
{
public:
    int getAno() const override { return 2024; }
    int getMes() const override { return 3; }
    bool isCompetenciaAtual(TADOConnection*) override { return true; }
    bool hasDadosHistoricos(const std::vector<std::string>*, TADOConnection*) override { return false; }
};

// Person 1 with an hour bank, in punch group 1 and its March 2024 period (processed for payroll process 9101): one
// mirror day with a bank credit of 2 h and a debit of 30 min, and the same as bank movements.
class PontoReciboDb : public PoolTeste
{
protected:
    // Runs once for the whole suite, so what it installs is shared by its tests and is undone only
    // after the last one.
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }
    bool comCatalogo() override { return true; }

    void SetUp() override
    {
        PoolTeste::SetUp();
        // A fatal failure in the base SetUp only leaves that function; without this check the
        // inserts would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        c = conectar();
        contexto.folha = &marco;
        inserir("competencias", {{"id", "1"}, {"mes", "3"}, {"ano", "2024"}});
        // recibo() asks for exactly this id and this process code, so the three places must change
        // together.
        inserir("fp_processos", {{"id", "9101"}, {"idcompetencia", "1"}, {"processo", "'fol'"}});
        inserir("pt_grupos_batimentos", {{"id", "1"}, {"controlaponto", "'S'"}, {"controlaacesso", "'N'"}});
        // The period covers the whole of March, and both the mirror day (the 5th) and the bank
        // movements (the 5th and 6th) fall inside it. Nothing lies before it, hence the expected
        // previous balance of 00:00.
        inserir("pt_periodos", {{"id", "10"},
                                {"idgrupobatimento", "1"},
                                {"idcompetencia", "1"},
                                {"idcompetenciafolha", "1"},
                                {"processado", "'1'"},
                                {"datainicio", "'2024-03-01'"},
                                {"datafim", "'2024-03-31'"},
                                {"fechado", "'0'"},
                                {"bloqueado", "'0'"}});
        inserir("pessoas", {{"id", "1"},
                            {"codigo", "'1'"},
                            {"nome", "'Pessoa 1'"},
                            {"tipopessoa", "'F'"},
                            {"bancohoras", "'1'"},
                            {"inativo", "'0'"},
                            {"dataadmissao", "'2020-01-01'"},
                            {"cpf", "'111'"}});
        // Membership starts in 2020 and is given no end, so it spans the whole period.
        inserir("pt_grupos_batimentos_pessoas",
                {{"idpessoa", "1"}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-01'"}});
        inserir("pt_periodos_pessoas", {{"id", "101"}, {"idpessoa", "1"}, {"idperiodo", "10"}, {"bloqueado", "'0'"}});
        // Durations are stored as times of day on 1899-12-30, the zero date of TDateTime: 02:00 on
        // that day means two hours.
        inserir("pt_espelhoponto", {{"idpessoa", "1"},
                                    {"dataponto", "'2024-03-05'"},
                                    {"qtdhorastrab", "'1899-12-30 08:00'"},
                                    {"bh_qtdcredito", "'1899-12-30 02:00'"},
                                    {"bh_qtddebito", "'1899-12-30 00:30'"}});
        // Here the hours are signed decimals, so -0.5 is a debit of 30 minutes. Only the first
        // element names std::tuple; the second takes the type deduced from it.
        for (const auto& [data, tipo, horas] :
             {std::tuple{"'2024-03-05'", "'C'", "2"}, {"'2024-03-06'", "'D'", "-0.5"}})
            inserir("pt_bh_movimentacoes", {{"idpessoa", "1"},
                                            {"databanco", data},
                                            {"datavalidade", "'2025-12-31'"},
                                            {"tipomovimentacao", tipo},
                                            {"qtdhoras", horas},
                                            {"tipodia", "'N'"},
                                            {"idbancohoras", "1"}});
    }
    void TearDown() override
    {
        // Puts null under this name so that a later test does not start with the time clock
        // already registered.
        registrarPontoRecibo(NOME_PONTO_RECIBO, nullptr);
        c.reset();
        PoolTeste::TearDown();
    }
    // Values go on as written: the caller puts SQL quotes around texts and dates and leaves
    // numbers bare.
    void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*c, esquema, tabela, valores);
    }
    // Builds a new query on each call, so a person or selection set in one use does not carry over
    // into the next.
    std::unique_ptr<TConsultaReciboPagamento> recibo()
    {
        auto r = std::make_unique<TConsultaReciboPagamento>(*c);
        r->setModeloContraCheque(mcEspelho);
        r->setProcIds({9101});
        r->setProcesso("fol");
        r->fBancoHoras = true;
        r->fModuloPontoAtivo = true;
        return r;
    }

    MarcoDe2024 marco;
    std::unique_ptr<TADOConnection> c;
};

TEST_F(PontoReciboDb, thePayslipReadsTheMirrorAndTheBankOfTheTimeClock)
{
    registrarPontoReciboPonto();

    std::string info, valor;
    recibo()->getTextoBancoHoras(1, info, valor);
    EXPECT_EQ(info, "Saldo anterior:\rCrédito banco de horas:\rDébito banco de horas:\rAcerto de saldo:\r"
                    "Horas env. para Folha:\rSaldo atual:\r");
    // Each value answers the label at the same position in info: 0 + 2 h - 30 min, with nothing
    // settled or sent to payroll, leaves 01:30.
    EXPECT_EQ(valor, "00:00\r02:00\r-00:30\r00:00\r00:00\r01:30\r");

    // One person by id and the same person as a selection: the summarised mirror with its per-person summary.
    for (const bool selecao : {false, true})
    {
        auto r = recibo();
        if (selecao)
            r->setColabSelecionados({1});
        else
            r->setIdPessoa(1);
        r->consultarEspelhoPonto();
        IConsultaEspelhoPonto* e = r->getConsultaEspelho();
        ASSERT_NE(e, nullptr);
        TDataSet& dias = *e->getQueryEspelho();
        ASSERT_EQ(dias.RecordCount(), 1) << selecao;
        dias.First();
        EXPECT_EQ(dias.FieldByName("idPessoa").AsInteger(), 1);
        // The net of the day in minutes: 120 of credit less 30 of debit.
        EXPECT_EQ(dias.FieldByName("qtdBancoHoras").AsString(), "90");
        ASSERT_NE(e->getQueryResumoEspelho(), nullptr);
        EXPECT_EQ(e->getQueryResumoEspelho()->RecordCount(), 1);
    }
}
} // namespace
