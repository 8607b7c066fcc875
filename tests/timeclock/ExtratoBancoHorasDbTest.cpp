/*
 * Checks the hour-bank statements by running them on a database seeded with a few people and
 * movements, then comparing the rows with balances worked out by hand. The first fixture seeds the
 * people, the punch group and the period, and its mov helper books movements; the second adds one
 * shared set of movements for the day-by-day, payroll and band statements. Movements are booked in
 * centesimal hours and read back in minutes, so 1.5 goes in and 90 comes out. Results are
 * flattened to text or maps before the comparison, so a failure shows whole rows. A query object
 * keeps its filters between calls, which makes the order of setters within a test matter.
 */
#include "ADOConnection.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Database.h"
#include "DateTime.h"
#include "QueryBuilder.h"
#include "support/PontoLidoDb.h"
#include "uConsultaBancoHoras.h"
#include "uEstruturaRH.h"
#include "uExceptions.h"
#include "uSqlRels.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace
{
TDateTime dia(int a, int m, int d)
{
    return EncodeDate(a, m, d);
}

// The hour-bank statements on a small bank: person 1 has the bank flag, a March period of punch group 1 and its
// membership; person 2 has movements but no membership; person 3 has a membership but no bank flag.
class ExtratoBHLidoDb : public PontoLidoDb
{
protected:
    void SetUp() override
    {
        PontoLidoDb::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so control still comes
        // back here; without this check the inserts below would run on a half-prepared database.
        if (HasFatalFailure())
            return;
        // Values are written as SQL literals: text and dates carry their own quotes, while numbers
        // and null stand bare.
        inserir("pt_grupos_batimentos", {{"id", "1"}, {"controlaponto", "'S'"}, {"controlaacesso", "'N'"}});
        periodoMarco2024();
        pessoa("1", "'1'", "null");
        pessoa("2", "'1'", "null");
        pessoa("3", "'0'", "null");
        for (const char* id : {"1", "3"})
        {
            inserir("pt_grupos_batimentos_pessoas",
                    {{"idpessoa", id}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-01'"}});
            inserir("pt_periodos_pessoas", {{"idpessoa", id}, {"idperiodo", "10"}, {"bloqueado", "'0'"}});
        }
    }
    void pessoa(const char* id, const char* banco, const char* rescisao)
    {
        // Code, name and cpf are built from the id, so they differ between people: id 2 gives code
        // 2, Pessoa 2 and cpf 222. A rescisao passed as the bare word null leaves the person
        // without a dismissal date.
        inserir("pessoas", {{"id", id},
                            {"codigo", std::string("'") + id + "'"},
                            {"nome", std::string("'Pessoa ") + id + "'"},
                            {"tipopessoa", "'F'"},
                            {"bancohoras", banco},
                            {"inativo", "'0'"},
                            {"dataadmissao", "'2020-01-01'"},
                            {"datarescisao", rescisao},
                            {"cpf", std::string("'") + id + id + id + "'"}});
    }
    // A movement of bank 1; hours are centesimal, debits negative.
    void mov(const char* pessoa, const char* data, const char* tipo, const char* horas,
             std::map<std::string, std::string> extra = {})
    {
        // Defaults describe an unpaid, uncompensated movement on a normal day, valid until the end
        // of 2025, which is later than every date these tests use.
        std::map<std::string, std::string> v{{"idpessoa", pessoa},
                                             {"databanco", std::string("'") + data + "'"},
                                             {"datavalidade", "'2025-12-31'"},
                                             {"tipomovimentacao", std::string("'") + tipo + "'"},
                                             {"qtdhoras", horas},
                                             {"tipodia", "'N'"},
                                             {"idbancohoras", "1"}};
        // Extras are applied last, so they replace a default of the same name: {"idbancohoras",
        // "0"} moves the row from bank 1 to bank 0. Keys are compared case-sensitively, so they
        // must be lower case like the defaults; another spelling would list the same column twice.
        for (auto& [k, x] : extra)
            v[k] = x;
        inserir("pt_bh_movimentacoes", v);
    }
    // descricao → qtdHoras|qtdHorasBH, for one person.
    std::map<std::string, std::string> linhas(TDataSet& ds, int idPessoa)
    {
        // The map is keyed by description, so row order is lost and a repeated description would
        // keep only its last row. A person without rows gives an empty map, which is how the tests
        // check for absence. The walk starts at First, so the same data set can be read again for
        // another person.
        std::map<std::string, std::string> r;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName("idPessoa").AsInteger() == idPessoa)
                r[ds.FieldByName("descricao").AsString()] = std::to_string(ds.FieldByName("qtdHoras").AsInteger()) +
                                                            "|" + ds.FieldByName("qtdHorasBH").AsString();
        return r;
    }
};

// Credits are 120 plus the 60 of the paid movement, 180 in all, because paying a movement does not
// take it out of the credits; the payment has its own line. The expected closing balance is 180 +
// 180 - 30 + 60 - 60 = 330, in which the 15 minutes of paid-day difference are listed but not
// added.
TEST_F(ExtratoBHLidoDb, SinteticoListaAsLinhasDoPeriodo)
{
    mov("1", "2024-02-10", "C", "3");                              // before the period: opening balance
    mov("1", "2024-03-05", "C", "2");                              // credit 120
    mov("1", "2024-03-06", "D", "-0.5");                           // debit -30
    mov("1", "2024-03-07", "C", "1", {{"inclusaomanual", "'1'"}}); // adjustment 60
    mov("1", "2024-03-08", "C", "0.25", {{"acertosaldo", "'4'"}}); // paid-day difference 15
    mov("1", "2024-03-09", "C", "1",
        {{"datapagamento", "'2024-03-20'"}, {"qtdhoraspagas", "1"}, {"coeficientesaida", "0"}}); // credit, paid 60
    mov("1", "2024-03-10", "C", "5", {{"datacompensacao", "'2024-03-11'"}}); // compensated: never counts
    mov("2", "2024-03-05", "C", "2");

    TDataSet ds;
    // Person 0 sets no person filter. That matters for the checks on persons 2 and 3 below: had
    // only person 1 been asked for, their missing rows would prove nothing.
    extratoSinteticoBH(*c, ds, 0, dia(2024, 3, 1), dia(2024, 3, 31), 0, 0, "", false, false);
    const auto l = linhas(ds, 1);
    const std::map<std::string, std::string> esperado{{"Saldo anterior", "180|03:00"},
                                                      {"Crédito banco de horas", "180|03:00"},
                                                      {"Débito banco de horas", "-30|-00:30"},
                                                      {"Acerto de saldo**", "60|01:00"},
                                                      {"Diferença dias pagos***", "15|00:15"},
                                                      {"Horas env. para Folha**", "60|01:00"},
                                                      {"Saldo atual", "330|05:30"}};
    EXPECT_EQ(l, esperado);
    // No membership (person 2) or no bank flag (person 3): no rows.
    EXPECT_TRUE(linhas(ds, 2).empty());
    EXPECT_TRUE(linhas(ds, 3).empty());
    // The linhas calls leave the cursor at the end, so it has to go back to the first row before
    // seq is read.
    ds.First();
    EXPECT_EQ(ds.FieldByName("seq").AsInteger(), 0);
}

// The last two arguments switch on optional lines. With 120 credited and 30 debited, the monthly
// balance line shows 90. The adjustment flag brings out its line even at zero, while the previous
// test shows the same line without the flag when an adjustment exists.
TEST_F(ExtratoBHLidoDb, SinteticoLinhasOpcionais)
{
    mov("1", "2024-03-05", "C", "2");
    mov("1", "2024-03-06", "D", "-0.5");
    struct Caso
    {
        bool mensal, acerto;
        std::map<std::string, std::string> extras; // optional lines expected
    };
    const Caso casos[] = {{false, false, {}},
                          {true, false, {{"Saldo mensal**", "90|01:30"}}},
                          {false, true, {{"Acerto de saldo**", "0|00:00"}}}};
    for (const auto& k : casos)
    {
        // A new data set for each case keeps rows of one flag combination from being taken for
        // those of the next.
        TDataSet ds;
        extratoSinteticoBH(*c, ds, 1, dia(2024, 3, 1), dia(2024, 3, 31), 0, 0, "", k.mensal, k.acerto);
        std::map<std::string, std::string> esperado{{"Saldo anterior", "0|00:00"},
                                                    {"Crédito banco de horas", "120|02:00"},
                                                    {"Débito banco de horas", "-30|-00:30"},
                                                    {"Horas env. para Folha**", "0|00:00"},
                                                    {"Saldo atual", "90|01:30"}};
        esperado.insert(k.extras.begin(), k.extras.end());
        EXPECT_EQ(linhas(ds, 1), esperado) << k.mensal << k.acerto;
    }
}

// The only period is in March, so asking for May finds nothing although the person has a movement.
// One data set serves all the calls on purpose: it is filled by the second and must be empty again
// after the third, so each call has to replace the earlier rows.
TEST_F(ExtratoBHLidoDb, SinteticoSemPeriodoNoIntervaloNaoTemLinhas)
{
    mov("1", "2024-03-05", "C", "2");
    TDataSet ds;
    extratoSinteticoBH(*c, ds, 1, dia(2024, 5, 1), dia(2024, 5, 31), 0, 0, "", false, false);
    EXPECT_TRUE(ds.IsEmpty());
    // By the clock competence of the period instead of the dates.
    extratoSinteticoBH(*c, ds, 1, dia(2024, 5, 1), dia(2024, 5, 31), 1, 0, "", false, false);
    EXPECT_EQ(linhas(ds, 1)["Crédito banco de horas"], "120|02:00");
    // Another punch group: nothing.
    extratoSinteticoBH(*c, ds, 1, dia(2024, 3, 1), dia(2024, 3, 31), 0, 0, "2", false, false);
    EXPECT_TRUE(ds.IsEmpty());
    // The punch-group argument is a list of ids; text that does not have that form raises
    // EKV9Exception.
    EXPECT_THROW(extratoSinteticoBH(*c, ds, 1, dia(2024, 3, 1), dia(2024, 3, 31), 0, 0, "1) or (1=1", false, false),
                 EKV9Exception);
}

// Dismissal on 15 March limits the credits but not the payments. Credits are 120 + 60 = 180,
// without the hour booked on the 20th; the half hour paid on the 25th, after the dismissal but
// inside the period, still counts as 30.
TEST_F(ExtratoBHLidoDb, SinteticoDemitidoContaPagamentosAteOFimDoPeriodo)
{
    c->Execute("update pessoas set dataRescisao = '2024-03-15' where id = 1");
    mov("1", "2024-03-05", "C", "2");
    mov("1", "2024-03-20", "C", "1"); // after dismissal: not a credit
    mov("1", "2024-03-06", "C", "1", {{"datapagamento", "'2024-03-25'"}, {"qtdhoraspagas", "0.5"}});
    TDataSet ds;
    extratoSinteticoBH(*c, ds, 1, dia(2024, 3, 1), dia(2024, 3, 31), 0, 0, "", false, false);
    const auto l = linhas(ds, 1);
    // Reading with at makes a missing line fail with an exception, where the index operator would
    // not even compile on this const map.
    EXPECT_EQ(l.at("Crédito banco de horas"), "180|03:00");
    EXPECT_EQ(l.at("Horas env. para Folha**"), "30|00:30");
}

// The summary per person and bank the ledger reads its opening balances from.
TEST_F(ExtratoBHLidoDb, ResumoPorPessoaEBanco)
{
    // Each movement tests one rule: this one is booked and partly paid before the period, the
    // April one is booked after it but paid inside it, the compensated one must vanish, the one in
    // bank 0 must stay out of bank 1, and person 2's must stay out while person 1 is set.
    mov("1", "2024-02-10", "C", "3", {{"datapagamento", "'2024-02-20'"}, {"qtdhoraspagas", "1"}});
    mov("1", "2024-03-05", "C", "2");
    mov("1", "2024-03-06", "D", "-0.5");
    mov("1", "2024-03-07", "C", "1", {{"datacompensacao", "'2024-03-08'"}});
    mov("1", "2024-04-02", "C", "1", {{"datapagamento", "'2024-03-30'"}, {"qtdhoraspagas", "0.5"}});
    mov("1", "2024-03-05", "C", "4", {{"idbancohoras", "0"}});
    mov("2", "2024-03-05", "C", "2");

    TConsultaBancoHoras cons(*c, std::vector<std::string>{"1"}, dia(2024, 3, 1), dia(2024, 3, 31));
    cons.setPessoa(1);
    cons.setHierarquiasIn("'X'"); // ignored with a person
    auto q = cons.getQueryExtratoSinteticoResumido();
    ASSERT_EQ(q->RecordCount(), 1);
    auto v = [&](const char* campo) { return q->FieldByName(campo).AsString(); };
    EXPECT_EQ(v("idPessoa"), "1");
    EXPECT_EQ(v("qtdSaldoInicial"), "120"); // 3 h before the period less 1 h paid before it
    EXPECT_EQ(v("qtdHorasCred"), "120");
    EXPECT_EQ(v("qtdHorasDeb"), "-30");
    // The 90 is 60 paid on 20 February plus 30 paid on 30 March for the movement booked in April.
    // The text column next to it has a narrower scope, so the two are not the same value in two
    // formats.
    EXPECT_EQ(v("qtdHorasPagto"), "90");  // every payment up to the period's end
    EXPECT_EQ(v("txtHorasPagto"), "");    // payments of rows booked in the period: none
    EXPECT_EQ(v("qtdSaldoFinal"), "180"); // 3 + 2 - 0.5 h booked, less 1.5 h paid
    EXPECT_EQ(v("txtSaldoFinal"), "03:00");

    // No bank chosen: only the rows of bank 0.
    TConsultaBancoHoras semBanco(*c, std::vector<std::string>{}, dia(2024, 3, 1), dia(2024, 3, 31));
    // The empty bank list does not mean all banks here: the credit is the 240 of the bank 0
    // movement alone, not 240 + 120.
    semBanco.setPessoa(1);
    auto q0 = semBanco.getQueryExtratoSinteticoResumido();
    ASSERT_EQ(q0->RecordCount(), 1);
    EXPECT_EQ(q0->FieldByName("qtdHorasCred").AsString(), "240");

    // Every person of the bank, by id.
    TConsultaBancoHoras todos(*c, 1, dia(2024, 3, 1), dia(2024, 3, 31));
    // Two rows mean persons 1 and 2. Person 2 appears without a punch-group membership, unlike in
    // extratoSinteticoBH, since this summary starts from the movements' bank.
    EXPECT_EQ(todos.getQueryExtratoSinteticoResumido()->RecordCount(), 2);
}

// Person 1 opens with 180 - 60 = 120, is credited 120 + 60 = 180 and debited 30, and closes at
// 270. The half hour paid on 5 April falls after the period, so it counts as 0 paid and leaves the
// closing balance alone; it shows up only as a future payment.
TEST_F(ExtratoBHLidoDb, ExtratoSinteticoPorPessoa)
{
    mov("1", "2024-02-10", "C", "3", {{"datapagamento", "'2024-02-20'"}, {"qtdhoraspagas", "1"}});
    mov("1", "2024-03-05", "C", "2");
    mov("1", "2024-03-06", "D", "-0.5");
    mov("1", "2024-03-07", "C", "1", {{"datapagamento", "'2024-04-05'"}, {"qtdhoraspagas", "0.5"}});
    mov("2", "2024-03-05", "C", "2");

    TConsultaBancoHoras cons(*c, std::vector<std::string>{"1"}, dia(2024, 3, 1), dia(2024, 3, 31));
    cons.setPessoa(1);
    auto r = cons.getQueryExtratoSintetico(true);
    ASSERT_EQ(r->RecordCount(), 1);
    std::string valores;
    for (const char* campo : {"idPessoa", "qtdSaldoInicial", "qtdHorasCred", "qtdHorasDeb", "qtdHorasPagto",
                              "qtdSaldoFinal", "txtSaldoFinal"})
        valores += r->FieldByName(campo).AsString() + " ";
    EXPECT_EQ(valores, "1 120 180 -30 0 270 04:30 ");

    TConsultaBancoHoras todos(*c, std::vector<std::string>{"1"}, dia(2024, 3, 1), dia(2024, 3, 31));
    // The names are compared as an ordered vector, so the order must be set.
    todos.setOrdenacao(TTipoOrdenacao::toAlfabetica);
    auto q = todos.getQueryExtratoSintetico(false);
    std::vector<std::string> linhas;
    for (q->First(); !q->Eof(); q->Next())
        linhas.push_back(q->FieldByName("nome").AsString() + " " + q->FieldByName("isPagtoFuturo").AsString() + " " +
                         q->FieldByName("txtHorasPagtoFut").AsString());
    // Person 2 has no later payment, which gives flag 0 and an empty text; the trailing space is
    // the separator before that empty text.
    EXPECT_EQ(linhas, (std::vector<std::string>{"Pessoa 1 1 00:30", "Pessoa 2 0 "}));
}

TEST_F(ExtratoBHLidoDb, HorasPagasEmFolhaPorMes)
{
    // The payroll month comes from a chain: the movement names a process, the process a
    // competence, and the competence a month and year. Process 30 leads to March 2024 and process
    // 40 to April 2024, and all of these rows are needed for the month to be read back.
    inserir("competencias", {{"id", "3"}, {"mes", "3"}, {"ano", "2024"}});
    inserir("competencias", {{"id", "4"}, {"mes", "4"}, {"ano", "2024"}});
    inserir("fp_processos", {{"id", "30"}, {"idcompetencia", "3"}});
    inserir("fp_processos", {{"id", "40"}, {"idcompetencia", "4"}});
    // 1 h credited at 1.5 paid as 1.5 h with an exit coefficient of 0 (taken as 1), and a March movement paid in
    // April.
    mov("1", "2024-03-05", "C", "1.5",
        {{"datapagamento", "'2024-03-25'"},
         {"qtdhoraspagas", "1.5"},
         {"coeficiente", "1"},
         {"coeficientesaida", "0"},
         {"idprocessopagto", "30"}});
    mov("1", "2024-03-06", "C", "1",
        {{"datapagamento", "'2024-04-25'"}, {"qtdhoraspagas", "1"}, {"idprocessopagto", "40"}});
    // This local lambda hides the fixture's linhas and keeps rows in query order. The column chave
    // exists because the calls below pass that name for the grouping key.
    const auto linhas = [](TExADOQuery& q) {
        std::string r;
        for (q.First(); !q.Eof(); q.Next())
            r += q.FieldByName("chave").AsString() + " " + q.FieldByName("mesFolha").AsString() + "/" +
                 q.FieldByName("anoFolha").AsString() + " " + q.FieldByName("qtdHorasPagar").AsString() + " " +
                 q.FieldByName("qtdHorasPagas").AsString() + ";";
        return r;
    };
    TConsultaBancoHoras cons(*c, std::vector<std::string>{"1"}, dia(2024, 3, 1), dia(2024, 3, 31));
    // Only the payment of 25 March is inside the period: 1.5 h is 90 minutes. Switching the same
    // object to future payments turns the selection round, leaving the 60 minutes paid on 25 April
    // and dropping the March row.
    EXPECT_EQ(linhas(*cons.getQueryResumoPagtoFolha(TTipoResumoExtrato::treColaborador, "chave")), "1 3/2024 90 90;");
    cons.setPagamentoFuturo(true);
    EXPECT_EQ(linhas(*cons.getQueryResumoPagtoFolha(TTipoResumoExtrato::treBancoHoras, "chave")), "1 4/2024 60 60;");
}

TEST_F(ExtratoBHLidoDb, ResumoRecusaListasForaDeForma)
{
    // The setters check the form of a list as it is handed over, so the exception comes before any
    // statement is asked for. Quoted items and spaces after commas are accepted.
    TConsultaBancoHoras cons(*c, 1, dia(2024, 3, 1), dia(2024, 3, 31));
    EXPECT_THROW(cons.setHierarquiasIn("'1') or (1=1"), EKV9Exception);
    EXPECT_THROW(cons.setGruposBatimentoIn("1 or 1=1"), EKV9Exception);
    EXPECT_NO_THROW(cons.setTiposPessoa("'F', 'S'"));
    EXPECT_NO_THROW(cons.setGruposBatimentoIn("1, 2"));
    EXPECT_THROW(TConsultaBancoHoras::doBanco(*c, 999), EKV9Exception);
    // A second call is made to read the message. Should it not throw, this block would pass in
    // silence, so the EXPECT_THROW above is what proves the exception.
    try
    {
        TConsultaBancoHoras::doBanco(*c, 999);
    }
    catch (const EKV9Exception& e)
    {
        EXPECT_STREQ(e.what(), "Banco de horas ID 999 inexistente");
    }
}

// Columns of every row of a statement, "|" between columns and ";" between rows.
std::string linhasDe(TExADOQuery& q, std::initializer_list<const char*> campos)
{
    // Rows are joined in query order, so a caller with several rows needs an ordered query. A bar
    // is put in only once the row has text, so the first column must not be empty; later empty
    // columns keep their place, as in 1|01|Dep||90, where the event is empty.
    std::string r;
    for (q.First(); !q.Eof(); q.Next())
    {
        std::string l;
        for (const char* campo : campos)
            l += (l.empty() ? "" : "|") + q.FieldByName(campo).AsString();
        r += l + ";";
    }
    return r;
}

// Person 1 opens March at 3 h, books 2 h and -30 min on the 5th and 1 h on the 9th paid on the 20th; person 2 has
// 2 h on the 5th.
// Person 2's movement goes to payroll at an exit coefficient of 1.5.
class ExtratoAnaliticoLidoDb : public ExtratoBHLidoDb
{
protected:
    void SetUp() override
    {
        ExtratoBHLidoDb::SetUp();
        if (HasFatalFailure())
            return;
        // The statement views are declared with the user-defined columns, as the server does once its pool starts.
        if (!dbStruct->fEstrutura->getView("extrato_bh_compensacoes_ev_v"))
            static_cast<TEstruturaRH&>(*dbStruct).montarCamposExtras(std::vector<TCampoCustom>{});
        // The codes nest by prefix: 0101 begins with 01. The band test relies on this when it cuts
        // codes to two characters and expects the name Dep.
        inserir("departamentos", {{"codigo", "'01'"}, {"nome", "'Dep'"}});
        inserir("departamentos", {{"codigo", "'0101'"}, {"nome", "'Sub'"}});
        mov("1", "2024-02-10", "C", "3");
        mov("1", "2024-03-05", "C", "2");
        mov("1", "2024-03-05", "D", "-0.5");
        mov("1", "2024-03-09", "C", "1", {{"datapagamento", "'2024-03-20'"}, {"qtdhoraspagas", "1"}});
        mov("2", "2024-03-05", "C", "2", {{"coeficientesaida", "1.5"}});
    }
};

// Movements of one day share that day's opening and closing balances: both rows of the 5th show
// 180 and 180 + 120 - 30 = 270. A payment gets a row of its own on the day it is paid, with 0
// hours booked and 60 paid, taking 330 back to 270 on the 20th.
TEST_F(ExtratoAnaliticoLidoDb, AnaliticoListaOsDiasComSaldosDoDia)
{
    for (const bool comBanco : {true, false})
    {
        TConsultaBancoHoras cons(*c, comBanco ? std::vector<std::string>{"1"} : std::vector<std::string>{},
                                 dia(2024, 3, 1), dia(2024, 3, 31));
        cons.setPessoa(1);
        auto q = cons.getQueryExtratoAnalitico();
        // Without a bank the statement reads across banks and reports bank 1.
        EXPECT_EQ(linhasDe(*q, {"idBancoHoras", "dataBanco", "tipoMovimentacao", "qtdHoras", "qtdHorasPagas",
                                "qtdSaldoAnterior", "qtdSaldoAtual", "txtSaldoAtual"}),
                  "1|05/03/2024|C|120|0|180|270|04:30;1|05/03/2024|D|-30|0|180|270|04:30;"
                  "1|09/03/2024|C|60|0|270|330|05:30;1|20/03/2024|C|0|60|330|270|04:30;")
            << comBanco;
    }
    TConsultaBancoHoras multi(*c, std::vector<std::string>{}, dia(2024, 3, 1), dia(2024, 3, 31));
    // Both people come back here, so ordering by id fixes which block is first. Person 2's balance
    // starts from zero and does not carry on from person 1's 270.
    multi.setOrdenacao(TTipoOrdenacao::toPorId);
    auto q = multi.getQueryExtratoAnaliticoMulti();
    EXPECT_EQ(linhasDe(*q, {"idPessoa", "dataBanco", "qtdHoras", "qtdSaldoAtual"}),
              "1|05/03/2024|120|270;1|05/03/2024|-30|270;1|09/03/2024|60|330;1|20/03/2024|0|270;2|05/03/2024|120|120;");
}

TEST_F(ExtratoAnaliticoLidoDb, PagamentoEmFolhaLevaOQueFaltaPagar)
{
    TConsultaBancoHoras cons(*c, 1, dia(2024, 3, 1), dia(2024, 3, 31));
    cons.setOrdenacao(TTipoOrdenacao::toPorId);
    // The paid movement has nothing left to pay; what is left goes at the exit coefficient.
    auto a = cons.getQueryPagtoFolhaAnalitico(true);
    EXPECT_EQ(linhasDe(*a, {"idPessoa", "dataBanco", "txtTipoMovimentacao", "qtdSaldoEntrada", "qtdSaldoSaida",
                            "txtSaldoSaida"}),
              "1|05/03/2024|Créd|120|120|02:00;1|05/03/2024|Déb|-30|-30|-00:30;2|05/03/2024|Créd|120|180|03:00;");
    auto s = cons.getQueryPagtoFolhaSintetico();
    EXPECT_EQ(linhasDe(*s, {"idPessoa", "qtdSaldoEntrada", "qtdSaldoSaida"}), "1|90|90;2|120|180;");

    // Only the debits: the movement kind keeps the compensations out.
    cons.setTipoMovimentacao("D");
    auto d = cons.getQueryPagtoFolhaAnalitico(false);
    EXPECT_EQ(linhasDe(*d, {"idPessoa", "qtdSaldoSaida"}), "1|-30;");

    // The builder handed out opens with its dates bound; not per movement, person 1's day is one row.
    cons.setTipoMovimentacao("");
    // The empty kind removes the debit filter set above; otherwise person 1 would show -30 here
    // instead of 120 - 30 = 90.
    const auto b = cons.getQueryPagtoFolha(false);
    auto q = b->CreateQuery(true);
    // The expected text has person 1 first, so the opened rows are indexed by person before they
    // are read.
    q->setIndexFieldNames("idPessoa");
    EXPECT_EQ(linhasDe(*q, {"idPessoa", "qtdSaldoSaida"}), "1|90;2|180;");
}

TEST_F(ExtratoAnaliticoLidoDb, SaldoPorFaixaPorPessoaEEvento)
{
    c->Execute("update pessoas set codDepartamento = '0101'");
    TConsultaBancoHoras cons(*c, 1, dia(2024, 3, 1), dia(2024, 3, 31));
    // Two characters of the department code are kept, so the people in 0101 are reported under 01
    // with that department's name.
    cons.setTamanhoDepartamento(2);
    cons.setOrdenacao(TTipoOrdenacao::toPorId);
    auto p = cons.GetQueryPrincipalSaldoPorFaixa({ipColaborador, ipDepartamento});
    EXPECT_EQ(
        linhasDe(*p, {"idPessoa", "departamento", "nomeDepartamento", "evento", "qtdSaldoSaida", "txtSaldoSaida"}),
        "1|01|Dep||90|01:30;2|01|Dep||180|03:00;");
    // Leaving the person out of the grouping merges both rows into one: 90 + 180 = 270, or 04:30.
    auto r = cons.GetQueryResumoSaldoPorFaixa({ipDepartamento});
    EXPECT_EQ(linhasDe(*r, {"departamento", "qtdSaldoSaida", "txtSaldoSaida"}), "01|270|04:30;");
}

// The calling code's person condition reaches every statement; a person filter set on the object wins over it.
TEST_F(ExtratoAnaliticoLidoDb, CondicaoDoChamadorValeEmTodoExtrato)
{
    TConsultaBancoHoras cons(*c, 1, dia(2024, 3, 1), dia(2024, 3, 31));
    // The callback writes to this list by reference, so the list must live as long as the
    // statements are being built. It records each alias received, and the condition it returns is
    // written with that alias.
    std::vector<std::string> aliases;
    cons.setFunctionExtraWhere([&](const std::string& alias, int, TQueryBuilder&, bool) {
        aliases.push_back(alias);
        return alias + ".id <> 2";
    });
    // A set is used because the statements return different numbers of rows per person; only who
    // appears matters here.
    const auto pessoas = [](TExADOQuery& q) {
        std::set<std::string> ids;
        for (q.First(); !q.Eof(); q.Next())
            ids.insert(q.FieldByName("idPessoa").AsString());
        return ids;
    };
    const std::set<std::string> so1{"1"};
    EXPECT_EQ(pessoas(*cons.getQueryExtratoSinteticoResumido()), so1);
    EXPECT_EQ(pessoas(*cons.getQueryExtratoSintetico(true)), so1);
    EXPECT_EQ(pessoas(*cons.getQueryExtratoAnalitico()), so1);
    EXPECT_EQ(pessoas(*cons.getQueryExtratoAnaliticoMulti()), so1);
    EXPECT_EQ(pessoas(*cons.getQueryPagtoFolhaAnalitico(false)), so1);
    EXPECT_EQ(pessoas(*cons.getQueryPagtoFolhaSintetico()), so1);
    EXPECT_EQ(pessoas(*cons.GetQueryPrincipalSaldoPorFaixa({ipColaborador})), so1);
    // Every statement above handed over the same alias, pe, so a condition written against it
    // works in all of them.
    EXPECT_EQ(std::set<std::string>(aliases.begin(), aliases.end()), std::set<std::string>{"pe"});
    cons.setPessoa(2);
    EXPECT_EQ(pessoas(*cons.getQueryExtratoAnalitico()), std::set<std::string>{"2"});
}
} // namespace
