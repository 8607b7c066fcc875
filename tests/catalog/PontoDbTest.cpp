// The time clock's database package, called as the portal's SQL calls it, on the schema that `db init` makes.
#include "EsquemaLido.h"
#include "LinhaTeste.h"
#include "PgTeste.h"
#include "uExceptions.h"
#include "uSchemaBanco.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

namespace
{

// The expression is spliced into a select and cast to text, so the expected value must match the
// printed form, decimal places included: "1.5000" and "1.5" are different results here.
struct TCaso
{
    const char* expressao;
    const char* esperado; // "nulo" for no value
};

// Opens the session that the helpers below write and read through. The fixtures derived from it
// decide whether a test's work is rolled back at the end or may be committed.
class PontoDb : public PgTeste
{
protected:
    void SetUp() override
    {
        PgTeste::SetUp();
        conexao = conectar();
    }

    // Takes the first column of the first row. A query without rows and a null value both come
    // back as "nulo", so a test that must tell them apart has to count rows instead.
    std::string um(const std::string& sql) { return um(*conexao, sql); }
    // The connection is a parameter so that a test can ask the same through a second session, as
    // the one on simultaneous punches does.
    static std::string um(TADOConnection& c, const std::string& sql)
    {
        const TPgResult r = c.executar(sql);
        return r.linhas() && !r.nulo(0, 0) ? r.valor(0, 0) : "nulo";
    }

    void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*conexao, esquema, tabela, valores);
    }

    // A wrong value is reported with its expression and the remaining cases still run. An SQL
    // error is different: it leaves as an exception and ends the list.
    void conferir(const std::vector<TCaso>& casos)
    {
        for (const TCaso& c : casos)
            EXPECT_EQ(um(std::string("select (") + c.expressao + ")::text"), c.esperado) << c.expressao;
    }

    void pessoa(int id, const std::string& tipo = "F", const std::map<std::string, std::string>& outros = {})
    {
        // The copy comes first and emplace does not replace an existing key, so whatever the
        // caller passes in outros wins over the defaults. Values are pasted as SQL, hence the
        // quotes inside the text ones.
        std::map<std::string, std::string> valores = outros;
        valores.emplace("id", std::to_string(id));
        valores.emplace("tipopessoa", "'" + tipo + "'");
        valores.emplace("codigo", "'" + std::to_string(id) + "'");
        inserir("pessoas", valores);
    }

    // A movement of person 1 in bank 1; quantities in centesimal hours.
    void movimento(int id, const char* data, const char* horas, const std::map<std::string, std::string>& outros = {})
    {
        // As in pessoa, the caller's values win: {"idpessoa", "2"} moves the row to person 2, and
        // a tipomovimentacao given there overrides the one derived from the sign.
        std::map<std::string, std::string> valores = outros;
        valores.emplace("id", std::to_string(id));
        valores.emplace("idpessoa", "1");
        valores.emplace("idbancohoras", "1");
        valores.emplace("databanco", std::string("'") + data + "'");
        // The sign of the text decides the type: "-1" gives 'D' and "2" gives 'C'. The quantity
        // itself keeps its sign in qtdhoras.
        valores.emplace("tipomovimentacao", std::string(horas)[0] == '-' ? "'D'" : "'C'");
        valores.emplace("qtdhoras", horas);
        inserir("pt_bh_movimentacoes", valores);
    }

    // The rows that movements of people 1 and 2 in banks 1 and 2, paid in processes 5 to 7, refer to: a movement
    // that the package changes has its keys checked.
    void referenciasDosMovimentos()
    {
        pessoa(1);
        pessoa(2);
        for (const char* id : {"1", "2"})
            inserir("pt_bancoshoras", {{"id", id}});
        for (const char* id : {"5", "6", "7"})
            inserir("fp_processos", {{"id", id}});
    }

    // Writes the pairs as compensating>compensated:hours, in a fixed order so that the text can be
    // compared whole. Rounding to four places makes 1.333333333333 read 1.3333. With no pairs
    // string_agg gives null, which um turns into "nulo".
    std::string compensacoes()
    {
        return um("select string_agg(idcompensando || '>' || idcompensado || ':' || round(qtdhoras, 4), ' ' order by "
                  "idcompensando, idcompensado) from pt_bh_compensacoes");
    }

    std::unique_ptr<TADOConnection> conexao;
};

// The shared catalogue schema; each test works in a transaction that it rolls back.
class PontoLidoDb : public PontoDb
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Catalogo); }
    void SetUp() override
    {
        // The base opens the connection, so the transaction can start only after it.
        PontoDb::SetUp();
        conexao->BeginTrans();
    }
    void TearDown() override
    {
        // The rollback comes before the base's teardown, while the connection is still in use. It
        // keeps rows out of the shared schema, which is why the tests can reuse the same ids.
        conexao->RollbackTrans();
        PontoDb::TearDown();
    }
};

TEST_F(PontoLidoDb, ConversoesDeHorasMinutosETextos)
{
    // getHoras counts from 1899-12-30, so '25:30' lands one day later at 01:30. fmtDateTime goes
    // back the same way: 1900-01-03 04:00 is 4 days and 4 hours, 4 * 24 + 4 = 100 hours. Results
    // multiplied by 1440 are rounded to nine places because a minute has no exact decimal fraction
    // of a day.
    conferir({
        {"pck_kv9_ponto.centesimalToTime(1.5) = 0.0625", "true"},
        // 45 seconds move up to a whole minute, away from zero for a negative value
        {"round(pck_kv9_ponto.centesimalToTime(0.0125) * 1440, 9)", "1.000000000"},
        {"round(pck_kv9_ponto.centesimalToTime(-0.0125) * 1440, 9)", "-1.000000000"},
        // 1:01:30 (30 seconds) moves up, 18 seconds move down
        {"round(pck_kv9_ponto.centesimalToTime(1.025) * 1440, 9)", "62.000000000"},
        {"round(pck_kv9_ponto.centesimalToTime(0.005) * 1440, 9)", "0.000000000"},
        {"pck_kv9_ponto.centesimalToTime(null)", "nulo"},
        {"pck_kv9_ponto.timeToCentesimal(0.0625)", "1.5000"},
        {"pck_kv9_ponto.timeToCentesimal(1.0625)", "25.5000"},

        {"pck_kv9_ponto.minutesToTimeString(90)", "01:30"},
        {"pck_kv9_ponto.minutesToTimeString(0)", "nulo"},
        {"pck_kv9_ponto.minutesToTimeString(0, 0)", "00:00"},
        {"pck_kv9_ponto.minutesToTimeString(59.5)", "00:59"},
        {"pck_kv9_ponto.minutesToTimeString(5.5)", "00:05"},
        {"pck_kv9_ponto.minutesToTimeString(-30)", "-00:30"},
        {"pck_kv9_ponto.minutesToTimeString(-75)", "-01:15"},
        {"pck_kv9_ponto.minutesToTimeString(6000)", "100:00"},
        // The view's sums arrive as double precision as well
        {"pck_kv9_ponto.centesimalToMinute(1.5::float8)", "90"},

        {"pck_kv9_ponto.getHoras('25:30')", "1899-12-31 01:30:00"},
        {"pck_kv9_ponto.getHoras('08:30')", "1899-12-30 08:30:00"},
        {"pck_kv9_ponto.getHoras('48:00')", "1900-01-01 00:00:00"},
        {"pck_kv9_ponto.getHoras(' 7:5')", "1899-12-30 07:05:00"},
        {"pck_kv9_ponto.getHoras('ab:cd')", "nulo"},
        {"pck_kv9_ponto.getHoras('0830')", "nulo"},
        {"pck_kv9_ponto.getHoras('08:60')", "nulo"},
        {"pck_kv9_ponto.getHoras('-1:00')", "nulo"},
        {"pck_kv9_ponto.getHoras(null)", "nulo"},

        {"pck_kv9_ponto.fmtDateTime(pck_kv9_ponto.getHoras('25:30'))", "25:30"},
        {"pck_kv9_ponto.fmtDateTime(timestamp '1899-12-30 00:00')", "00:00"},
        {"pck_kv9_ponto.fmtDateTime(timestamp '1899-12-30 08:05')", "08:05"},
        {"pck_kv9_ponto.fmtDateTime(timestamp '1900-01-03 04:00')", "100:00"},
        {"pck_kv9_ponto.fmtDateTime(null)", "nulo"},

        {"pck_kv9_ponto.getNomeAcaoJustificativa('A')", "Abono"},
        {"pck_kv9_ponto.getNomeAcaoJustificativa('AF ')", "Abono compensação(flexível)"},
        {"pck_kv9_ponto.getNomeAcaoJustificativa('CBH')", "Crédito (Banco de horas)"},
        {"pck_kv9_ponto.getNomeAcaoJustificativa('DBH')", "Débito (Banco de horas)"},
        {"pck_kv9_ponto.getNomeAcaoJustificativa('D')", "Desconto"},
        {"pck_kv9_ponto.getNomeAcaoJustificativa('NHE')", "Não pagar hora extra"},
        {"pck_kv9_ponto.getNomeAcaoJustificativa('PHE')", "Pagar hora extra"},
        {"pck_kv9_ponto.getNomeAcaoJustificativa('N')", "Nenhuma"},
        {"pck_kv9_ponto.getNomeAcaoJustificativa('X')", "nulo"},
        {"pck_kv9_ponto.getNomeAcaoJustificativa(null)", "nulo"},
    });
    // Hours that do not fit the text are an error, not a cut text.
    EXPECT_THROW(um("select pck_kv9_ponto.minutesToTimeString(60000000000)"), EBaseException);
}

// Credits A (+120 minutes) and B (+180) met by a debit D (-200): D works off A wholly and B in part.
TEST_F(PontoLidoDb, CompensacaoTrabalhaOsCreditosMaisAntigosPrimeiro)
{
    movimento(10, "2024-01-02", "2");
    movimento(11, "2024-01-03", "3");
    // 200 minutes written as hours, 200 / 60 cut to twelve places. After A's 2 hours, 1.3333 are
    // left to take from B, which keeps 180 - 80 = 100 minutes.
    movimento(12, "2024-01-04", "-3.333333333333");
    conexao->Execute("call pck_kv9_ponto.compensarBH(1, 1)");
    // The left side is the later movement, the one that meets something pending; the right side is
    // the older one it works off.
    EXPECT_EQ(compensacoes(), "12>10:2.0000 12>11:1.3333");

    // Run again over the same movements: what is compensated is not counted twice.
    conexao->Execute("call pck_kv9_ponto.compensarBH(1, 1)");
    EXPECT_EQ(compensacoes(), "12>10:2.0000 12>11:1.3333");

    // B is still pending with +100: a debit of 2 hours takes it and is left with -20, which the next credit meets.
    movimento(13, "2024-01-05", "-2");
    // Traced in minutes: 13 needs 120 and finds 100 in B, so 13>11 is 100 / 60 = 1.6667. The 20 it
    // still lacks are met by 14, so 14>13 is 20 / 60 = 0.3333, and the credit is now the
    // compensating side.
    movimento(14, "2024-01-06", "1");
    conexao->Execute("call pck_kv9_ponto.compensarBH(1, 1)");
    EXPECT_EQ(compensacoes(), "12>10:2.0000 12>11:1.3333 13>11:1.6667 14>13:0.3333");
}

TEST_F(PontoLidoDb, CompensacaoContaOQueFoiPagoEIgnoraPagamentosEOutrosBancos)
{
    // 2 hours credited at 1.5, one hour of it paid out at 1: 1.5 centesimal hours were used, 30 minutes are open.
    movimento(10, "2024-01-02", "2", {{"coeficiente", "1.5"}, {"qtdhoraspagas", "1"}});
    // A negative movement with datacompensacao is a payment, not a debit to be met, and the next
    // one belongs to bank 2. Neither may show up among the pairs when bank 1 is compensated.
    movimento(11, "2024-01-03", "-1", {{"datacompensacao", "'2024-01-03'"}});
    movimento(12, "2024-01-04", "-1", {{"idbancohoras", "2"}});
    movimento(13, "2024-01-05", "-1");
    conexao->Execute("call pck_kv9_ponto.compensarBH(1, 1)");
    // The debit of 60 minutes finds the 30 still open in the credit, which gives 0.5 and leaves
    // the debit at -30.
    EXPECT_EQ(compensacoes(), "13>10:0.5000");
    // The debit's remainder (-30) is pending alone: a credit meets it.
    movimento(14, "2024-01-06", "2");
    conexao->Execute("call pck_kv9_ponto.compensarBH(1, 1)");
    EXPECT_EQ(compensacoes(), "13>10:0.5000 14>13:0.5000");
}

TEST_F(PontoLidoDb, CompensacaoPorBancoEPorPeriodoNaoMisturaPessoas)
{
    // Person 2's movements fall between person 1's by date; each person is compensated on their own.
    movimento(10, "2024-01-02", "1");
    movimento(11, "2024-01-03", "-1", {{"idpessoa", "2"}});
    movimento(12, "2024-01-04", "1", {{"idpessoa", "2"}});
    movimento(13, "2024-01-05", "-0.5");
    movimento(14, "2024-02-05", "-0.5");
    inserir("pt_periodos",
            {{"id", "7"}, {"idgrupobatimento", "5"}, {"datainicio", "'2024-01-01'"}, {"datafim", "'2024-01-31'"}});
    // Person 2 is left out of the period on purpose: the call by period has to skip that person's
    // movements although their dates fall inside it.
    inserir("pt_periodos_pessoas", {{"idperiodo", "7"}, {"idpessoa", "1"}});
    conexao->Execute("call pck_kv9_ponto.compensarBHByPeriodo(7)");
    // Movement 14 is dated after the period's last day, so it stays pending here and half of
    // credit 10 remains open.
    EXPECT_EQ(compensacoes(), "13>10:0.5000");
    conexao->Execute("call pck_kv9_ponto.compensarBHById(1)");
    // The call for the whole bank adds person 2's pair and lets 14 take the other 30 minutes of
    // credit 10. The pair 13>10 is already there and is not written again.
    EXPECT_EQ(compensacoes(), "12>11:1.0000 13>10:0.5000 14>10:0.5000");
}

TEST_F(PontoLidoDb, SaldosDoExtratoNoBancoDaData)
{
    // Bank 2 gets no row here although movement 13 uses it, which is why its idsindicato comes
    // back empty below.
    inserir("pt_bancoshoras", {{"id", "1"}, {"idsindicato", "3"}});
    movimento(10, "2024-01-02", "2");
    movimento(11, "2024-01-03", "3");
    movimento(12, "2024-01-04", "-3.333333333333");
    movimento(13, "2024-01-10", "1", {{"idbancohoras", "2"}});
    // Balances are in minutes: 120 + 180 - 200 = 100 on the 4th, and 300 before that day's debit.
    // Without a third argument the bank is the one the person is in on the date, so on the 10th
    // bank 1's balance no longer counts and the result is 60.
    conferir({
        {"pck_kv9_ponto.getSaldoAtualBH(1, '2024-01-04')", "100"},
        {"pck_kv9_ponto.getSaldoAtualBH(1, '2024-01-05 10:00')", "100"},
        {"pck_kv9_ponto.getSaldoAnteriorBH(1, '2024-01-04')", "300"},
        {"pck_kv9_ponto.getSaldoAtualBH(1, '2024-01-03', 1)", "300"},
        {"pck_kv9_ponto.getSaldoAtualBH(1, '2024-01-03', 2)", "0"},
        {"pck_kv9_ponto.getSaldoAtualBH(1, '2024-01-01')", "0"},
        {"pck_kv9_ponto.getSaldoAtualBH(2, '2024-01-04')", "0"},
        // On the 10th the person is in bank 2, which has no row before that day.
        {"pck_kv9_ponto.getSaldoAtualBH(1, '2024-01-10', 1)", "0"},
        {"pck_kv9_ponto.getSaldoAtualBH(1, '2024-01-10')", "60"},
        {"pck_kv9_ponto.getSaldoAnteriorBH(1, '2024-01-10')", "nulo"},
        {"(select row(e.*)::text from pck_kv9_ponto.getBancoHorasEpoca(1, '2024-01-09') e)", "(t,3,1)"},
        {"(select row(e.*)::text from pck_kv9_ponto.getBancoHorasEpoca(1, '2024-01-10') e)", "(t,,2)"},
        {"(select row(e.*)::text from pck_kv9_ponto.getBancoHorasEpoca(1, '2024-01-01') e)", "(f,,)"},
    });
}

TEST_F(PontoLidoDb, TipoDoDiaDoEspelho)
{
    inserir("horariotrabalho", {{"id", "1"}, {"horariofolga", "'1'"}});
    inserir("horariotrabalho", {{"id", "2"}, {"horariofolga", "'0'"}});
    int id = 0;
    // Numbers the rows through the captured counter. Schedule and holiday go in as SQL, so "null"
    // means no value rather than a text.
    const auto dia = [&](const char* data, const char* horario, const char* feriado) {
        inserir("pt_espelhoponto", {{"id", std::to_string(++id)},
                                    {"idpessoa", "1"},
                                    {"dataponto", std::string("'") + data + "'"},
                                    {"prog_idhorario", horario},
                                    {"idferiado", feriado}});
    };
    dia("2024-03-16", "2", "null"); // Saturday
    dia("2024-03-17", "1", "4");    // a holiday on a Sunday
    dia("2024-03-24", "2", "null"); // Sunday
    dia("2024-03-18", "1", "null"); // Monday, rest day
    dia("2024-03-19", "2", "null");
    dia("2024-03-20", "3", "null"); // a schedule that is not registered
    // The 17th is a holiday, a Sunday and on a rest-day schedule at once, and the holiday wins. A
    // schedule without a row, as on the 20th, counts as a normal day instead of failing.
    conferir({
        {"pck_kv9_ponto.getTipoDia(1, '2024-03-16')", "S"},
        {"pck_kv9_ponto.getTipoDia(1, '2024-03-17')", "F"},
        {"pck_kv9_ponto.getTipoDia(1, '2024-03-24')", "D"},
        {"pck_kv9_ponto.getTipoDia(1, '2024-03-18')", "R"},
        {"pck_kv9_ponto.getTipoDia(1, '2024-03-19')", "N"},
        {"pck_kv9_ponto.getTipoDia(1, '2024-03-20')", "N"},
    });
    // PostgreSQL refuses every further statement in a transaction after an error. Returning to the
    // savepoint lets the test go on inside the fixture's transaction.
    conexao->Execute("savepoint antes");
    EXPECT_THROW(um("select pck_kv9_ponto.getTipoDia(1, '2024-03-21')"), EBaseException);
    conexao->Execute("rollback to savepoint antes");
    // A second row for the same day makes the answer ambiguous, which is an error just as a day
    // without a row is. Nothing runs after this one except the rollback in TearDown, so no
    // savepoint is needed.
    dia("2024-03-19", "2", "null");
    EXPECT_THROW(um("select pck_kv9_ponto.getTipoDia(1, '2024-03-19')"), EBaseException);
}

TEST_F(PontoLidoDb, PagamentoDeMovimentacao)
{
    referenciasDosMovimentos();
    // Writes the same quantity as hours, real hours and outgoing hours, and the same coefficient
    // on both sides, so that any difference seen after the payment comes from the procedure.
    const auto mov = [&](int id, const char* saida, const char* pagas, const char* coeficiente = "1") {
        movimento(id, "2024-01-02", saida,
                  {{"qtdhorasreais", saida},
                   {"qtdhorassaida", saida},
                   {"qtdhoraspagas", pagas},
                   {"coeficiente", coeficiente},
                   {"coeficientesaida", coeficiente}});
    };
    // Reads hours/real hours/outgoing hours/paid hours/payment day/process, with "-" where the
    // movement has no payment date or process.
    const auto estado = [&](int id) {
        return um("select round(qtdhoras, 3) || '/' || round(qtdhorasreais, 3) || '/' || round(qtdhorassaida, 3) || "
                  "'/' || round(qtdhoraspagas, 3) || '/' || coalesce(to_char(datapagamento, 'DD/MM'), '-') || '/' || "
                  "coalesce(idprocessopagto::text, '-') from pt_bh_movimentacoes where id = " +
                  std::to_string(id));
    };

    // Nothing paid before: the movement itself is paid.
    mov(10, "2", "0");
    conexao->Execute("call pck_kv9_ponto.pagarMovimentacaoBH(10, 5, '2024-02-05', 1.5)");
    // The quantities stay at 2 although 1.5 was paid: the row is marked with the amount, the date
    // and the process, and no child is made.
    EXPECT_EQ(estado(10), "2.000/2.000/2.000/1.500/05/02/5");

    // Partly paid before: the payment is split off into a child movement.
    mov(20, "3", "1", "1.5");
    conexao->Execute("call pck_kv9_ponto.pagarMovimentacaoBH(20, 6, '2024-02-05', 1.5)");
    // The hour paid before weighs 1 * 1.5 = 1.5 of the 3 hours, so 1.5 are open and the payment
    // takes them all. The original keeps 1.5 hours and its earlier paid hour, and gets neither
    // date nor process.
    EXPECT_EQ(estado(20), "1.500/2.000/1.500/1.000/-/-");
    // The child holds what left the original: 1.5 hours, which are 1.5 / 1.5 = 1 real hour.
    // Together the two rows still add up to 3 hours and 3 real hours. The "00" at the end is
    // inclusaomanual and acertosaldo, both 0.
    EXPECT_EQ(
        um("select round(qtdhoras, 3) || '/' || round(qtdhorasreais, 3) || '/' || round(qtdhorassaida, 3) || "
           "'/' || round(qtdhoraspagas, 3) || '/' || to_char(datapagamento, 'DD/MM') || '/' || idprocessopagto || "
           "'/' || inclusaomanual || acertosaldo from pt_bh_movimentacoes where id_registroorigem = 20"),
        "1.500/1.000/1.500/1.500/05/02/6/00");

    // 0.004 above what is open is paid; 0.01 above is not, and compensations are kept within what the movement has.
    mov(30, "2", "0");
    mov(40, "2", "0");
    movimento(31, "2024-01-03", "-1.5");
    movimento(41, "2024-01-03", "-1.5");
    // Without column names the values follow the table's own order, where the compensated movement
    // comes first: (40, 41, 1.5) is read back as 41>40.
    conexao->Execute("insert into pt_bh_compensacoes values (30, 31, 1.5), (40, 41, 1.5)");
    conexao->Execute("call pck_kv9_ponto.pagarMovimentacaoBH(30, 7, '2024-02-05', 2.004)");
    conexao->Execute("call pck_kv9_ponto.pagarMovimentacaoBH(40, 7, '2024-02-05', 2.01)");
    // The amount is stored as given, 2.004, and is not cut to the 2 hours of the movement.
    EXPECT_EQ(estado(30), "2.000/2.000/2.000/2.004/05/02/7");
    EXPECT_EQ(estado(40), "2.000/2.000/2.000/0.000/-/-");
    // Movement 30 has 2.004 paid, so 1.5 compensated hours no longer fit in its 2 and that pair is
    // gone. The payment of 40 was refused, so its pair stays.
    EXPECT_EQ(compensacoes(), "41>40:1.5000");

    // An unknown movement is an error, unlike an amount that is too high, which leaves the row as
    // it was without raising anything. It stands last because the error ends the use of the
    // transaction.
    EXPECT_THROW(conexao->Execute("call pck_kv9_ponto.pagarMovimentacaoBH(999, 7, '2024-02-05', 1)"), EBaseException);
}

TEST_F(PontoLidoDb, PagamentoGuardaAsCompensacoesQueCabemNaMovimentacao)
{
    referenciasDosMovimentos();
    // The sign of horas makes the movement a credit or a debit, and pagamento carries the same
    // sign. guardadas tells whether the compensation is expected to outlive the payment.
    struct Caso
    {
        const char* horas;
        const char* pagamento;
        bool guardadas;
    };
    // Each movement is compensated by 1.5 hours against one of the opposite sign before it is paid.
    const std::vector<Caso> casos = {
        {"2", "0.5", true},   // 0.5 paid + 1.5 compensated fit in the 2 hours
        {"2", "1", false},    // 2.5 do not
        {"-3", "-1", true},   // a debit: 2.5 fit in its 3 hours
        {"-3", "0", true},    // nothing paid: the debit's compensations are untouched
        {"-2", "-1", false},  // 2.5 do not fit in 2
        {"-2", "-0.5", true}, // exactly its quantity
    };
    // Each case takes two ids, 100 and 101, then 102 and 103, so the cases share one transaction
    // without touching each other's rows.
    int id = 100;
    for (const auto& c : casos)
    {
        const int mov = id, outro = id + 1;
        id += 2;
        movimento(mov, "2024-01-02", c.horas, {{"qtdhorassaida", c.horas}, {"qtdhorasreais", c.horas}});
        // The counterpart has the opposite sign and the fixed 1.5 hours that the sums in the table
        // above count on.
        movimento(outro, "2024-01-03", c.horas[0] == '-' ? "1.5" : "-1.5");
        conexao->Execute("insert into pt_bh_compensacoes (idcompensando, idcompensado, qtdhoras) values (" +
                         std::to_string(outro) + ", " + std::to_string(mov) + ", 1.5)");
        conexao->Execute("call pck_kv9_ponto.pagarMovimentacaoBH(" + std::to_string(mov) + ", 7, '2024-02-05', " +
                         c.pagamento + ")");
        // The rule compares sizes without sign: paid plus 1.5 may reach the movement's hours but
        // not pass them. With "-2" and "-0.5" that is 0.5 + 1.5 = 2, just inside, so the row is
        // still counted.
        EXPECT_EQ(um("select count(*) from pt_bh_compensacoes where idcompensado = " + std::to_string(mov)),
                  c.guardadas ? "1" : "0")
            << c.horas << " pagando " << c.pagamento;
    }
}

TEST_F(PontoLidoDb, AjusteDePagamentosAntigosDistribuiOsPagamentos)
{
    referenciasDosMovimentos();
    // Person 1: two credits, then a payment of 2.5 hours that takes the later credit whole and the earlier in part.
    movimento(10, "2024-01-02", "2",
              {{"qtdhorasreais", "1.6"}, {"coeficiente", "1.25"}, {"coeficientesaida", "1"}, {"qtdhoraspagas", "0"}});
    movimento(11, "2024-01-03", "1", {{"qtdhorasreais", "1"}, {"qtdhoraspagas", "0"}});
    // The type is given in full though the sign would yield the same one, because it is what
    // separates this payment from movement 21 below. The date in datacompensacao is the one the
    // paid credits receive.
    movimento(12, "2024-01-10", "-2.5",
              {{"tipomovimentacao", "'D'"}, {"datacompensacao", "'2024-01-31'"}, {"qtdhoraspagas", "0"}});
    // Person 2: a payment of the credits' own type takes nothing; the next one takes the credit.
    movimento(20, "2024-01-02", "1", {{"idpessoa", "2"}, {"qtdhorasreais", "1"}, {"qtdhoraspagas", "0"}});
    // Negative and dated like a payment, but of type 'C', the same as the credit. It has to be
    // passed over, otherwise the credit would show 20/01 instead of 25/01.
    movimento(21, "2024-01-05", "-1",
              {{"idpessoa", "2"}, {"tipomovimentacao", "'C'"}, {"datacompensacao", "'2024-01-20'"}});
    movimento(22, "2024-01-06", "-1",
              {{"idpessoa", "2"}, {"tipomovimentacao", "'D'"}, {"datacompensacao", "'2024-01-25'"}});
    // Takes no person or bank, so one call has to deal with both people and keep them apart.
    conexao->Execute("call pck_kv9_ponto.ajustarPagamentosAntigos()");
    // Of the 2.5 hours, movement 11 takes 1.00 and movement 10 the remaining 1.50. The outgoing
    // coefficient of 10 moves from 1 to 1.25, a figure that its coeficiente and 2 / 1.6 both give.
    // The payments themselves stay at zero and undated.
    EXPECT_EQ(
        um("select string_agg(id || ':' || round(qtdhoraspagas, 2) || ':' || "
           "coalesce(to_char(datapagamento, 'DD/MM'), '-') || ':' || round(coeficientesaida, 2), ' ' order by id) "
           "from pt_bh_movimentacoes"),
        "10:1.50:31/01:1.25 11:1.00:31/01:1.00 12:0.00:-:1.00 20:1.00:25/01:1.00 21:0.00:-:1.00 22:0.00:-:1.00");
}

TEST_F(PontoLidoDb, ValorNominalDosMinutos)
{
    // Person 1 earns 2200 / 220 = 10 an hour, so 90 minutes are worth 15.00 and -61 minutes
    // -10.1667, rounded to -10.17. The workload of 0 hours is there to show that the division is
    // avoided and gives 0.
    inserir("cargahoraria", {{"id", "1"}, {"ch_mensal", "220"}});
    inserir("cargahoraria", {{"id", "2"}, {"ch_mensal", "0"}});
    pessoa(1, "F", {{"remuneracao", "2200"}, {"tiposalario", "'0'"}, {"idcargahoraria", "1"}});
    // With tiposalario '1' the pay is multiplied by the minutes directly: 0.5 * 30 = 15.00, and no
    // workload is needed.
    pessoa(2, "F", {{"remuneracao", "0.5"}, {"tiposalario", "'1'"}});
    pessoa(3, "F", {{"remuneracao", "2200"}, {"tiposalario", "'0'"}, {"idcargahoraria", "2"}});
    pessoa(4, "F", {{"remuneracao", "2200"}, {"tiposalario", "'0'"}});
    // Person 4 has a monthly salary but no workload and gets no value, while person 99, who does
    // not exist, gets 0. Callers see two different answers for data that is not there.
    conferir({
        {"pck_kv9_ponto.getValorNominalBH(1, 90)", "15.00"},
        {"pck_kv9_ponto.getValorNominalBH(1, -61)", "-10.17"},
        {"pck_kv9_ponto.getValorNominalBH(2, 30)", "15.00"},
        {"pck_kv9_ponto.getValorNominalBH(1, 0)", "0"},
        {"pck_kv9_ponto.getValorNominalBH(3, 90)", "0"},
        {"pck_kv9_ponto.getValorNominalBH(4, 90)", "nulo"},
        {"pck_kv9_ponto.getValorNominalBH(99, 90)", "0"},
    });
}

// Sets up a person who can be followed from a day to a period: row 11 of the mirror gives person 1
// and 18 March, the person's group on that day is 5, and group 5 has period 7 for March.
// Justification kind 3 has an action and kind 4 has none.
class PontoJustificativasDb : public PontoLidoDb
{
protected:
    void SetUp() override
    {
        PontoLidoDb::SetUp();
        pessoa(1);
        pessoa(2);
        inserir("pt_grupos_batimentos_pessoas",
                {{"idpessoa", "1"}, {"idgrupobatimento", "5"}, {"datainicio", "'2024-01-01'"}, {"datafim", "null"}});
        inserir("pt_periodos",
                {{"id", "7"}, {"idgrupobatimento", "5"}, {"datainicio", "'2024-03-01'"}, {"datafim", "'2024-03-31'"}});
        // The flag starts at '0' so that a test can see the package set it.
        inserir("pt_periodos_pessoas", {{"idperiodo", "7"}, {"idpessoa", "1"}, {"processadocritica", "'0'"}});
        inserir("pt_espelhoponto", {{"id", "11"}, {"idpessoa", "1"}, {"dataponto", "'2024-03-18'"}});
        inserir("pt_tabela_justificativas", {{"id", "3"}, {"acaojustificativa", "'A'"}});
        inserir("pt_tabela_justificativas", {{"id", "4"}, {"acaojustificativa", "null"}});
    }

    std::string marcado() { return um("select processadocritica from pt_periodos_pessoas where idperiodo = 7"); }
    // Puts the flag back between steps; without this a '1' left by an earlier call would hide a
    // later call that failed to mark the period.
    void desmarcar() { conexao->Execute("update pt_periodos_pessoas set processadocritica = '0'"); }
    // Lists the entries in order of creation as origin/person/kind/day/duration/coefficient
    // duration/note. Only the last two may be null: in SQL a null in any other part makes the
    // whole text null, and string_agg would silently leave that entry out.
    std::string justificativas()
    {
        return um("select string_agg(idpessoaorigem || '/' || idpessoa || '/' || idjustificativa || '/' || "
                  "to_char(dataespelhoponto, 'DD/MM') || '/' || pck_kv9_ponto.fmtDateTime(qtdhorasabonofalta) || '/' "
                  "|| coalesce(pck_kv9_ponto.fmtDateTime(qtdhorasabonofaltacoeficiente), '-') || '/' || "
                  "coalesce(observacao, '-'), ' ' order by id) from pt_justificativas");
    }
};

TEST_F(PontoJustificativasDb, GrupoEPeriodoDoDia)
{
    inserir("pt_grupos_batimentos_pessoas",
            {{"idpessoa", "2"}, {"idgrupobatimento", "5"}, {"datainicio", "'2024-01-01'"}, {"datafim", "null"}});
    // Both groups of person 2 are open on 18 March, so the day has no single group and the answer
    // is -1, the same as for a person with none.
    inserir("pt_grupos_batimentos_pessoas",
            {{"idpessoa", "2"}, {"idgrupobatimento", "6"}, {"datainicio", "'2024-02-01'"}, {"datafim", "null"}});
    // The last day of a period still belongs to it: 31 March gives 7 and 1 April gives -1.
    conferir({
        {"pck_kv9_ponto.getIdGrupoBatimento(1, '2024-03-18')", "5"},
        {"pck_kv9_ponto.getIdGrupoBatimento(1, '2023-12-31')", "-1"},
        {"pck_kv9_ponto.getIdGrupoBatimento(2, '2024-03-18')", "-1"},
        {"pck_kv9_ponto.getIdPeriodo(5, '2024-03-18')", "7"},
        {"pck_kv9_ponto.getIdPeriodo(5, '2024-03-31')", "7"},
        {"pck_kv9_ponto.getIdPeriodo(5, '2024-04-01')", "-1"},
        {"pck_kv9_ponto.getAcaoJustificativa(3)", "A"},
        {"pck_kv9_ponto.getAcaoJustificativa(99)", "nulo"},
    });
    EXPECT_EQ(um("select pck_kv9_ponto.criticarProcPte(1, '2024-03-18')"), "1");
    EXPECT_EQ(marcado(), "1");
    // The first call set the flag, so the second has nothing to change and returns 0. The April
    // date returns 0 for another reason: no period covers it.
    EXPECT_EQ(um("select pck_kv9_ponto.criticarProcPte(1, '2024-03-18')"), "0");
    EXPECT_EQ(um("select pck_kv9_ponto.criticarProcPte(1, '2024-04-18')"), "0");
}

TEST_F(PontoJustificativasDb, LancarEAlterarJustificativaMarcaOPeriodo)
{
    // The caller passes the mirror row 11 and the origin, person 2; the person and the day of the
    // entry come from that row. A null last argument asks for a new entry.
    EXPECT_EQ(um("select pck_kv9_ponto.lancarJustificativa(11, 2, 3, '08:00', '04:30', 'Consulta', null)"), "1");
    EXPECT_EQ(marcado(), "1");
    // A kind without an action takes no coefficient duration.
    EXPECT_EQ(um("select pck_kv9_ponto.lancarJustificativa(11, 2, 4, '01:00', '04:30', null, 0)"), "1");
    // The second entry was sent with id 0, which creates a row just as null does. Its '04:30' was
    // dropped because kind 4 has no action.
    EXPECT_EQ(justificativas(), "2/1/3/18/03/08:00/04:30/Consulta 2/1/4/18/03/01:00/-/-");

    desmarcar();
    const std::string id = um("select min(id) from pt_justificativas");
    // An existing id turns the call into a change of that row. The blank coefficient duration
    // clears the earlier 04:30, and 26:15 shows that a duration over a day survives being stored
    // and read back.
    EXPECT_EQ(um("select pck_kv9_ponto.lancarJustificativa(11, 1, 3, '26:15', ' ', 'Alterada', " + id + ")"), "1");
    EXPECT_EQ(justificativas(), "1/1/3/18/03/26:15/-/Alterada 2/1/4/18/03/01:00/-/-");
    EXPECT_EQ(marcado(), "1");

    // A missing day or a missing entry changes nothing and marks nothing.
    desmarcar();
    EXPECT_EQ(um("select pck_kv9_ponto.lancarJustificativa(99, 2, 3, '08:00', null, null, null)"), "0");
    EXPECT_EQ(um("select pck_kv9_ponto.lancarJustificativa(11, 2, 3, '08:00', null, null, 999)"), "0");
    EXPECT_EQ(marcado(), "0");
}

TEST_F(PontoJustificativasDb, FalhaAoLancarDesfazSoOProprioTrabalho)
{
    // An entry made beforehand, in the same transaction: it must still be there after the failed
    // call.
    inserir("pt_justificativas", {{"id", "500"}, {"idpessoa", "1"}, {"idjustificativa", "3"}});
    // No duration: the mandatory column refuses the row.
    EXPECT_EQ(um("select pck_kv9_ponto.lancarJustificativa(11, 2, 3, 'sem horas', null, null, null)"), "-1");
    // The failure is returned as -1 and not raised, so the transaction stays usable and this query
    // can run at all. The count of 1 is entry 500, untouched.
    EXPECT_EQ(um("select count(*) from pt_justificativas"), "1");
    EXPECT_EQ(marcado(), "0");
}

TEST_F(PontoJustificativasDb, RemoverJustificativa)
{
    inserir("pt_justificativas", {{"id", "500"}, {"idpessoa", "1"}, {"idjustificativa", "3"}});
    // An unknown day stops the call before the period is marked.
    EXPECT_EQ(um("select pck_kv9_ponto.removerJustificativa(99, 500)"), "0");
    EXPECT_EQ(marcado(), "0");
    // Here the day exists and only the entry does not: nothing is removed and the result is 0, yet
    // the period is marked.
    EXPECT_EQ(um("select pck_kv9_ponto.removerJustificativa(11, 501)"), "0");
    EXPECT_EQ(marcado(), "1");
    desmarcar();
    EXPECT_EQ(um("select pck_kv9_ponto.removerJustificativa(11, 500)"), "1");
    EXPECT_EQ(um("select count(*) from pt_justificativas"), "0");
    EXPECT_EQ(marcado(), "1");
}

TEST_F(PontoLidoDb, BatimentoUsaOIdentificadorDoPontoEUmaLinhaPorMinuto)
{
    // The badge is stored with blanks around it and is expected without them in the punch. The
    // type 'D' of person 2 matters below: that punch is recorded with the badge but without
    // idpessoa.
    pessoa(1, "F", {{"cracha", "' 123 '"}, {"pis", "'12345678901'"}});
    pessoa(2, "D", {{"cracha", "'900'"}});
    inserir("pt_parametros_gerais", {{"identificador", "'C'"}});

    // Two calls in one statement share the statement's minute.
    const TPgResult r = conexao->executar(
        "select pck_kv9_ponto.registrarBatimento(1), pck_kv9_ponto.registrarBatimento(1), "
        "date_trunc('second', statement_timestamp())::timestamp(0), pck_kv9_ponto.registrarBatimento(2)");
    // The value returned to the caller keeps the seconds, while the stored time is cut to the
    // minute.
    const std::string agora = r.valor(0, 2);
    EXPECT_EQ(r.valor(0, 0), agora);
    EXPECT_EQ(r.valor(0, 1), agora);
    EXPECT_EQ(r.valor(0, 3), agora);
    // The day and the time are kept apart: databatimento is midnight of the day and horabatimento
    // is the time on 1899-12-30. substr(11, 5) takes "HH:MM" out of "YYYY-MM-DD HH:MM:SS". Person
    // 1 shows up once although two calls were made.
    EXPECT_EQ(um("select string_agg(coalesce(idpessoa::text, '-') || '/' || numcracha || '/' || info_usuario || '/' || "
                 "origem || '/' || (databatimento = date_trunc('day', '" +
                 agora +
                 "'::timestamp)) || '/' || to_char(horabatimento, 'YYYY-MM-DD HH24:MI:SS'), ' ' order by numcracha) "
                 "from pt_batimentos"),
              "1/123/1/W/true/1899-12-30 " + agora.substr(11, 5) + ":00 -/900/1/W/true/1899-12-30 " +
                  agora.substr(11, 5) + ":00");

    // The registration code, then the PIS when the time clock has no settings.
    conexao->Execute("update pt_parametros_gerais set identificador = 'M'");
    EXPECT_NE(um("select pck_kv9_ponto.registrarBatimento(1)"), "nulo");
    conexao->Execute("delete from pt_parametros_gerais");
    EXPECT_NE(um("select pck_kv9_ponto.registrarBatimento(1)"), "nulo");
    // The same minute does not block these punches because the identifier differs each time: 'C'
    // gave the badge 123, 'M' the code 1, and no settings the PIS.
    EXPECT_EQ(um("select string_agg(numcracha, ' ' order by numcracha) from pt_batimentos where idpessoa = 1"),
              "1 123 12345678901");

    // Settings in two rows, or a person with no identifier: no punch, and no value to show as its time.
    inserir("pt_parametros_gerais", {{"identificador", "'C'"}});
    inserir("pt_parametros_gerais", {{"identificador", "'C'"}});
    EXPECT_EQ(um("select pck_kv9_ponto.registrarBatimento(1)"), "nulo");
    conexao->Execute("delete from pt_parametros_gerais");
    EXPECT_EQ(um("select pck_kv9_ponto.registrarBatimento(99)"), "nulo");
    // Three rows of person 1 and one of person 2; the last two calls added none.
    EXPECT_EQ(um("select count(*) from pt_batimentos"), "4");
}

// A database of its own, for what commits.
class PontoProprioDb : public PontoDb
{
protected:
    bool comCatalogo() override { return true; }
};

TEST_F(PontoProprioDb, DoisBatimentosSimultaneosDeixamUmaLinha)
{
    // Inserted before any transaction is opened, so the rows are committed at once and the second
    // session can see them.
    pessoa(1, "F", {{"cracha", "'123'"}});
    inserir("pt_parametros_gerais", {{"identificador", "'C'"}});
    // Both punches must fall in one minute: start early enough in it.
    while (std::stoi(um("select extract(second from clock_timestamp())::int")) >= 50)
        std::this_thread::sleep_for(std::chrono::seconds(1));

    auto outra = conectar();
    // Read before the other thread starts, since from then on that connection is busy with its own
    // call.
    const std::string pidOutra = um(*outra, "select pg_backend_pid()");
    conexao->BeginTrans();
    const std::string primeiro = um("select pck_kv9_ponto.registrarBatimento(1)");
    // The second waits on the first's uncommitted row, then finds it and writes nothing.
    auto segundo =
        std::async(std::launch::async, [&] { return um(*outra, "select pck_kv9_ponto.registrarBatimento(1)"); });
    // Asked through the first connection: a lock of the other session that is not granted means it
    // is now waiting.
    auto esperaUmaTrava = [&] {
        return um("select count(*) from pg_locks where pid = " + pidOutra + " and not granted");
    };
    // Polls every 10 ms, at most 3000 times, about 30 seconds. It also stops when the second punch
    // has finished, so that a call which did not wait fails the check below without using up the
    // whole time.
    for (int i = 0; i < 3000 && esperaUmaTrava() != "1" &&
                    segundo.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(segundo.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout)
        << "o segundo batimento não esperou o primeiro";
    // Ends the wait. Calling get() before this commit would block for good, as the other session
    // waits for this transaction.
    conexao->CommitTrans();
    const std::string resposta = segundo.get();
    EXPECT_NE(primeiro, "nulo");
    // Compares "YYYY-MM-DD HH:MM" only, because the two calls may have run in different seconds of
    // the minute.
    EXPECT_EQ(resposta.substr(0, 16), primeiro.substr(0, 16));
    EXPECT_EQ(um("select count(*) from pt_batimentos"), "1");
}

TEST_F(PontoProprioDb, UpgradeSubstituiOPacoteAlterado)
{
    std::ostringstream saida;
    // Left uncommitted, so that no other test sees the altered package. The schema commands' lock comes first, as
    // they take it: altering the shared package before it could deadlock with another test's schema command.
    conexao->BeginTrans();
    conexao->Execute("select pg_advisory_xact_lock(hashtext('quorinax: esquema do banco'))");
    // Replaces one function's body and the schema's comment, so that the installed package differs
    // from the shipped one in both.
    conexao->Execute("create or replace function pck_kv9_ponto.getNomeAcaoJustificativa(codigo text) returns text "
                     "language sql as $$ select 'antiga' $$; comment on schema pck_kv9_ponto is 'quorinax:antigo'");
    EXPECT_GT(montarSchemaBanco(*conexao, esquema, false, saida), 0);
    EXPECT_NE(saida.str().find("pacote pck_kv9_ponto"), std::string::npos) << saida.str();
    // The shipped body is back: 'A' gives its name again and no longer 'antiga'.
    EXPECT_EQ(um("select pck_kv9_ponto.getNomeAcaoJustificativa('A')"), "Abono");
    // A second run finds nothing to do and reports 0, so the first one also brought up to date
    // whatever it compares.
    EXPECT_EQ(montarSchemaBanco(*conexao, esquema, false, saida), 0);
    // Done here because this fixture, unlike PontoLidoDb, has no rollback of its own.
    conexao->RollbackTrans();
}

} // namespace
