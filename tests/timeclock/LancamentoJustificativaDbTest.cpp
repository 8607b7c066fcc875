// A manager's justification of a team member's day on the demo company, as the justification page drives it: the
// page isolates a pooled connection for its session, and here the test holds a transaction on it that it rolls back,
// so the launch works in a savepoint of it.
#include "../data/support/PoolTeste.h"
#include "CustomQuery.h"
#include "EsquemaLido.h"
#include "LinhaTeste.h"
#include "funcoesBanco.h"
#include "support/JustificativasDiaDb.h"
#include "uCalculoPonto.h"
#include "uEstruturaRH.h"
#include "uLancamentoJustificativa.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{
// A duration is a fraction of a day, so hm(8, 1) is 481 / 1440, one minute more than the absence
// of 08:00 the tests start from.
TDateTime hm(int h, int m)
{
    return TDateTime((h * 60 + m) / 1440.0);
}

// Manager 3 and a member of his team on office hours who missed a whole weekday of March 2024; the demo is loaded
// for 15/03/2024, and the member's March is calculated before each test as the mirror pages would show it.
class LancamentoJustificativaLidoDb : public PoolTeste
{
protected:
    // The demo schema is shared with other readers, so what a test writes has to stay inside the
    // transaction that TearDown() rolls back.
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }
    // dbStruct is global. The previous object is parked in anterior() for the length of the suite
    // and moved back in TearDownTestSuite().
    static void SetUpTestSuite() { anterior() = std::exchange(dbStruct, std::make_unique<TEstruturaRH>()); }
    static void TearDownTestSuite() { dbStruct = std::move(anterior()); }

    void SetUp() override
    {
        PoolTeste::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so without this
        // check the setup would go on without a working pool.
        if (HasFatalFailure())
            return;
        getDebug().configurar("CJ", pasta);
        // The clock is fixed on the day the demo is loaded for, so results do not depend on the
        // day the tests run.
        contexto.relogio = [] { return EncodeDateTime(2024, 3, 15, 10, 30, 0); };
        // The session user is person 3, the same manager that abrirDia() passes to setIdGestor().
        contexto.atual = {"gestor", "Gestor da demonstração", 3};
        isolada = pool->obter(true);
        c = isolada.get();
        // The transaction starts before the advisory lock below. That lock is bound to the
        // transaction, so it is held until the rollback in TearDown() and needs no release of its
        // own.
        c->BeginTrans();
        // The demo's readers take turns, as they write the same rows.
        c->Execute("select pg_advisory_xact_lock(hashtext(current_schema()))");
        // The launches below assume no daily limit and managers who may justify their own days, whatever the demo
        // configures; a test that needs a limit sets it.
        c->Execute("update portal_configuracao set qtdHorasJustificativas = null, justificarGestor = '1'");
        const TDiaSemBatidaDemo escolhido = diaSemBatidaDemo(*c);
        // A member id of 0 would mean that the demo offers no such day. A fatal failure here skips
        // the test body, but TearDown() still runs.
        ASSERT_GT(escolhido.membro, 0);
        membro = escolhido.membro;
        dia = escolhido.dia;
        periodo = escolhido.periodo;
        // The calculation works on the test's own connection, so the mirror rows it writes are
        // visible to the test and vanish with the rollback.
        TCalculoPonto calculo(*c, periodo, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
        calculo.setColaborador(membro);
        calculo.setIndividual(true);
        calculo.SetForcarPeriodoAtual(false);
        calculo.processar();
        abono = std::stoi(um("select id from pt_tabela_justificativas where acaojustificativa = 'A'"));
        // Comes last because it needs the day's mirror row that the calculation has just written.
        abrirDia();
    }
    void TearDown() override
    {
        // The launch object holds a plain pointer to the query, and the query one to the
        // connection, so they go in this order and before the rollback.
        l.reset();
        espelho.reset();
        // c is still null when the base setup failed, and then there is nothing to roll back or
        // return.
        if (c)
        {
            c->RollbackTrans();
            // The pointer is copied before the lease is emptied, because the pool still has to be
            // told which connection comes back. The true matches the one given to obter().
            TADOConnection* conexao = c;
            isolada = {};
            pool->liberar(conexao, true);
        }
        PoolTeste::TearDown();
    }

    // The page's object on the member's day, with the types offered.
    void abrirDia()
    {
        // Tests call this again after changing types, people or periods by SQL. The new query and
        // the new launch object then read the changed rows and carry over no chosen type, hours or
        // errors.
        espelho = std::make_unique<TExADOQuery>(c);
        espelho->setSQL("select * from pt_espelhoponto where idpessoa = :pessoa and dataponto = :dia");
        espelho->ParamByName("pessoa").setValue(Variant(membro));
        espelho->ParamByName("dia").setValue(Variant(dia));
        espelho->Open();
        // The launch works on the row this query stands on, so the member must have exactly one
        // mirror row for the day.
        ASSERT_EQ(espelho->RecordCount(), 1);
        // The name given here is the form that the audit records show, as in "INC
        // TWebJustificativaGestor".
        l = std::make_unique<TLancamentoJustificativa>("TWebJustificativaGestor");
        l->setEspelhoPonto(espelho.get());
        l->setPeriodo(periodo, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
        l->reiniciarDados();
        l->montarJustificativas();
        l->getDataSetJustificativas();
        l->setIdGestor(3);
        // These two texts open the audit details: the first becomes the field and the second the
        // old value.
        l->setDadosLog("Justificativa - Portal Web", std::to_string(membro) + " - Colaborador");
    }
    // An excuse of the absence for the hours.
    bool lancarAbono(TDateTime horas, const std::string& observacao = "Atestado de consulta")
    {
        // Despite its name this call also chooses the type for the launch; without it the
        // validation answers "Justificativa não informada".
        l->getAcaoJustificativa(abono);
        l->setQtdHorasAJustificar(horas);
        l->setQtdHorasAJustificarReais(horas);
        // A refusal by the validation returns false and leaves the reasons in getErros(), while an
        // error during the launch itself arrives as an exception.
        return l->lancarJustificativa(observacao, true);
    }

    // Reads through the test's connection, so it sees rows that are not committed.
    std::string um(const std::string& sql) { return c->executar(sql).valor(0, 0); }
    // The defaults read the mirror row. Justifications keep the day in another column, so reading
    // them takes both the table and "dataespelhoponto".
    std::string doDia(const std::string& expressao, const std::string& tabela = "pt_espelhoponto",
                      const std::string& coluna = "dataponto")
    {
        return textoDoDia(*c, membro, dia, expressao, tabela, coluna);
    }
    // Each row reads "hours/coefficient hours/manager/remark" with a dash for null, so
    // "01:00/-/29/-" is an hour from manager 29 without coefficient or remark.
    std::string justificativas() { return justificativasDoDia(*c, membro, dia); }
    // The audit records of the member's justifications as "operation form: field|old|new; ...".
    std::string auditoria()
    {
        // The records are found by the member's id, not the justification's, so they can still be
        // read after a deletion. No record gives an empty string.
        return um("select coalesce(string_agg(o.operacao || ' ' || o.formulario || ': ' || (select string_agg(d.campo "
                  "|| '|' || coalesce(d.valorantigo, '-') || '|' || coalesce(d.valornovo, '-'), '; ' order by d.id) "
                  "from log_detalhes d where d.idlog = o.id), ' / ' order by o.id), '') from log_ocorrencias o where "
                  "o.tabela = 'pt_justificativas' and o.chave = '" +
                  std::to_string(membro) + "'");
    }
    std::string falta() { return doDia("to_char(qtdhorasfalta, 'HH24:MI')"); }
    // Turns the ISO text of dia into the form used in messages and audit: "2024-03-04" becomes
    // "04/03/2024".
    std::string dataDia() { return dia.substr(8, 2) + "/" + dia.substr(5, 2) + "/" + dia.substr(0, 4); }

    // The lease owns the connection, and c is a plain pointer to it for the calls.
    TConexaoLease isolada;
    TADOConnection* c = nullptr;
    int membro = 0, periodo = 0, abono = 0;
    std::string dia;
    std::unique_ptr<TExADOQuery> espelho;
    // Declared after espelho, so that it is also destroyed first; it points to that query.
    std::unique_ptr<TLancamentoJustificativa> l;

private:
    // A function-local static gives the suite one place for the parked object without a definition
    // outside the class.
    static std::unique_ptr<TEstruturaAbstract>& anterior()
    {
        static std::unique_ptr<TEstruturaAbstract> guardado;
        return guardado;
    }
};

TEST_F(LancamentoJustificativaLidoDb, aLaunchWithinTheDailyLimitRecalculatesTheDayAndIsAudited)
{
    // The sums below start from a full day of absence, so this is checked before anything is
    // launched.
    ASSERT_EQ(falta(), "08:00");
    EXPECT_EQ(l->getAcaoJustificativa(abono), "Abono");
    EXPECT_EQ(l->getQtdHorasJustificaveis(), hm(8, 0));
    // 01:30 already excused by this manager leaves 00:30 of a daily limit of 02:00.
    c->Execute("update portal_configuracao set qtdHorasJustificativas = '1899-12-30 02:00'");
    c->Execute("insert into pt_justificativas (idpessoa, idjustificativa, idpessoaorigem, dataespelhoponto, "
               "datacadastro, qtdhorasabonofalta, qtdhorasabonofaltacoeficiente) values (" +
               std::to_string(membro) + ", " + std::to_string(abono) + ", 3, '" + dia +
               "', '2024-03-15', '1899-12-30 01:30', '1899-12-30 01:30')");
    // The row above was inserted by SQL, past the object, so its list is built again before the
    // launch.
    l->montarJustificativas();

    // 01:30 + 00:31 is 02:01, one minute over the limit. The 00:30 further down reaches 02:00
    // exactly and passes, so the limit itself is allowed.
    EXPECT_FALSE(lancarAbono(hm(0, 31)));
    // The message names the whole daily limit of 02:00, not the 00:30 that is still free.
    EXPECT_EQ(l->getErros(), std::vector<std::string>{"A quantidade de horas permitida para justificativa diária "
                                                      "excedeu, você só pode justificar 02:00"});
    EXPECT_EQ(justificativas(), "01:30/01:30/3/-");

    ASSERT_TRUE(lancarAbono(hm(0, 30)));
    EXPECT_EQ(justificativas(), "01:30/01:30/3/- 00:30/00:30/3/Atestado de consulta");
    // The recalculation takes off both rows, the inserted one too: 08:00 - 01:30 - 00:30 = 06:00.
    EXPECT_EQ(falta(), "06:00");
    // One record only: the row inserted by SQL did not pass through the launch and left no audit.
    EXPECT_EQ(auditoria(), "INC TWebJustificativaGestor: Justificativa - Portal Web|" + std::to_string(membro) +
                               " - Colaborador|Justif.: Atestado médico - Qtd Hrs: 00:30 - Data: " + dataDia());
    // The object's own list already holds the new row, without another call to
    // montarJustificativas().
    EXPECT_EQ(l->getJustficativasCadastradas()->RecordCount(), 2);
    // The launch must leave no row behind in the processing control table.
    EXPECT_EQ(um("select count(*) from controle_processamento"), "0");
    const std::string debug = debugLog();
    for (const char* linha : {"TLancamentoJustificativa.lancarJustificativa (Início) <-> UserID: ",
                              "TLancamentoJustificativa.lancarJustificativa - Conexão ID " /* the test's transaction */,
                              "TLancamentoJustificativa.lancarJustificativa - Espelho de ponto recalculado. <-> ",
                              "TLancamentoJustificativa.lancarJustificativa - Processamento finalizado com sucesso"})
        EXPECT_NE(debug.find(linha), std::string::npos) << linha;
    // The session is named in the log by a digest, never by its key.
    EXPECT_EQ(debug.find("cookie-secreto-de-teste-0001"), std::string::npos);
}

TEST_F(LancamentoJustificativaLidoDb, aTypeWithoutHoursNeedsOnlyARemark)
{
    // The type is given no action, and that is what makes it one without hours. abrirDia() runs
    // again afterwards so that the new type is among those offered.
    inserirLinhaTeste(*c, esquema, "pt_tabela_justificativas",
                      {{"id", "900001"}, {"nome", "'Reunião externa'"}, {"liberadoportal", "'1'"}});
    abrirDia();
    EXPECT_EQ(l->getAcaoJustificativa(900001), "Nenhuma...");
    EXPECT_EQ(l->getTipoJustificativa(), "N");
    EXPECT_EQ(l->getDescEstagioProc(900001), "Ação executada após o processamento");
    // The hours are set on purpose: for this type they are dropped, the row stores 00:00 twice,
    // and the audit text has no "Qtd Hrs" part.
    l->setQtdHorasAJustificar(hm(1, 0));
    l->setQtdHorasAJustificarReais(hm(1, 0));
    ASSERT_TRUE(l->lancarJustificativa("Em reunião no cliente", true));
    EXPECT_EQ(justificativas(), "00:00/00:00/3/Em reunião no cliente");
    EXPECT_EQ(auditoria(), "INC TWebJustificativaGestor: Justificativa - Portal Web|" + std::to_string(membro) +
                               " - Colaborador|Justif.: Reunião externa - Data: " + dataDia());
}

TEST_F(LancamentoJustificativaLidoDb, eachRefusalOfTheValidationWritesNothing)
{
    const struct
    {
        const char* nome;
        // The marks %d, %p and %s stand for the member, the period and the day; preencher() fills
        // them in here and in the expected messages.
        const char* preparo; // statements run first
        const char* acao;    // the type's action; empty: none chosen
        TDateTime horas;
        const char* observacao;
        // The whole list is compared, in order. The validation goes on after the first problem, so
        // one launch can give several messages, as the three of the "no union" case show.
        std::vector<std::string> erros;
        // Last and with a default, so that only the two cases about the manager have to name one.
        int gestor = 3;
    } casos[] = {
        {"no type", "", "", hm(1, 0), "x", {"Justificativa não informada"}},
        {"no hours", "", "A", hm(0, 0), "x", {"Quantidade de horas não informada"}},
        {"more than the day has",
         "",
         "A",
         hm(8, 1),
         "x",
         {"A quantidade de horas informada é maior que a quantidade calculada"}},
        {"no remark", "", "A", hm(1, 0), " ", {"A observação não foi informada"}},
        {"member outside the bank", "", "DBH", hm(1, 0), "x", {"O colaborador não participa de banco de horas"}},
        {"union outside the bank",
         "update sindicatos set bancohoras = 'N'",
         "DBH",
         hm(1, 0),
         "x",
         {"O sindicato do colaborador não participa de banco de horas",
          "O colaborador não participa de banco de horas"}},
        {"no union",
         "update pessoas set idsindicato = null where id = %d",
         "DBH",
         hm(1, 0),
         "x",
         {"O colaborador não está vinculado a um sindicato", "O colaborador não participa de banco de horas",
          "Nenhum banco de horas aberto para processamento"}},
        {"no open bank",
         "update pessoas set bancohoras = '1' where id = %d; update pt_bancoshoras set status = 'F', "
         "datafim = '2024-02-29'",
         "CBH",
         hm(0, 0),
         "x",
         {"Quantidade de horas não informada", "Nenhum banco de horas aberto para processamento"}},
        {"another manager's member", "", "A", hm(1, 0), "x", {"O colaborador não pertence às equipes do gestor"}, 29},
        {"no manager", "", "A", hm(1, 0), "x", {"O colaborador não pertence às equipes do gestor"}, 0},
        {"closed period",
         "update pt_periodos set fechado = '1' where id = %p",
         "A",
         hm(1, 0),
         "x",
         {"O período de ponto do dia %s está fechado ou bloqueado para o colaborador"}},
        {"member blocked in the period",
         "update pt_periodos_pessoas set bloqueado = '1' where idperiodo = %p and idpessoa = %d",
         "A",
         hm(1, 0),
         "x",
         {"O período de ponto do dia %s está fechado ou bloqueado para o colaborador"}},
    };
    // Works on a copy and replaces a mark until none is left. The loop ends because the values are
    // digits and slashes and cannot bring in a new mark.
    const auto preencher = [&](std::string texto) {
        for (const auto& [marca, valor] : {std::pair<std::string, std::string>{"%d", std::to_string(membro)},
                                           {"%p", std::to_string(periodo)},
                                           {"%s", dataDia()}})
            for (size_t p; (p = texto.find(marca)) != std::string::npos;)
                texto.replace(p, 2, valor);
        return texto;
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE(caso.nome);
        // Each case starts from the same state: its preparation is undone by the rollback at the
        // end of the loop. Taking the same savepoint name again is allowed in PostgreSQL.
        c->Execute("savepoint caso");
        if (*caso.preparo)
            c->Execute(preencher(caso.preparo));
        // Must follow the preparation, or the object would work with the state before it.
        abrirDia();
        // Set after abrirDia(), which puts manager 3 back in place.
        l->setIdGestor(caso.gestor);
        // With an empty action the call is left out, so that the new object has no type chosen.
        if (*caso.acao)
            l->getAcaoJustificativa(std::stoi(um(
                std::string("select id from pt_tabela_justificativas where acaojustificativa = '") + caso.acao + "'")));
        l->setQtdHorasAJustificar(caso.horas);
        l->setQtdHorasAJustificarReais(caso.horas);
        EXPECT_FALSE(l->lancarJustificativa(caso.observacao, true));
        std::vector<std::string> esperados;
        for (const std::string& e : caso.erros)
            esperados.push_back(preencher(e));
        // The errors are checked together with the tables below, because a refusal must leave
        // neither a justification nor an audit record.
        EXPECT_EQ(l->getErros(), esperados);
        EXPECT_EQ(justificativas(), "");
        EXPECT_EQ(auditoria(), "");
        c->Execute("rollback to savepoint caso");
    }
}

TEST_F(LancamentoJustificativaLidoDb, moreHoursThanCalculatedPassOnlyOnADayNotProcessed)
{
    const std::string recusa = "A quantidade de horas informada é maior que a quantidade calculada";
    // The column is a set of bits: 2048 is 1 << 11, and 2304 is 2048 + 256, so both hold code 11.
    // The 3 shows that the digits are not read as a code: it is only bits 0 and 1.
    const std::pair<const char*, bool> casos[] = {
        {"null", true},  {"256", true}, // an absence
        {"2048", false},                // not processed (code 11)
        {"2304", false},                // not processed and an absence
        {"3", true},                    // bits 0 and 1 hold no code 11
    };
    for (const auto& [irregularidade, recusado] : casos)
    {
        SCOPED_TRACE(irregularidade);
        c->Execute("savepoint caso");
        c->Execute(std::string("update pt_espelhoponto set irregularidade = ") + irregularidade +
                   " where idpessoa = " + std::to_string(membro) + " and dataponto = '" + dia + "'");
        abrirDia();
        // The result is not looked at, since some of these launches may succeed. What counts is
        // whether this one message is among the errors.
        lancarAbono(hm(8, 1));
        const auto& erros = l->getErros();
        EXPECT_EQ(std::find(erros.begin(), erros.end(), recusa) != erros.end(), recusado);
        c->Execute("rollback to savepoint caso");
    }
}

TEST_F(LancamentoJustificativaLidoDb, anEditAndADeleteAreAuditedAndRecalculateTheDay)
{
    ASSERT_TRUE(lancarAbono(hm(2, 0)));
    ASSERT_EQ(falta(), "06:00");
    // Read by the day alone, which is enough while the member has a single justification on it.
    const int id = std::stoi(doDia("id::text", "pt_justificativas", "dataespelhoponto"));

    // The hours of the row being edited are offered again, on the day as the page reads it again.
    espelho->Close();
    // The launch above recalculated the day, so the query has to fetch the mirror row again before
    // the edit.
    espelho->Open();
    l->montarJustificativas();
    // Puts the list on the row to be edited before edit mode is switched on.
    ASSERT_TRUE(l->getJustficativasCadastradas()->Locate("id", Variant(id)));
    l->setAlteracao(true);
    l->setIdJustificativa(id);
    l->setQtdHorasJustificadas(hm(2, 0));
    l->getAcaoJustificativa(abono);
    // The 06:00 of absence still open plus the 02:00 of the row itself give 08:00. Without the
    // hours set just above, the row could not grow past what is left.
    EXPECT_EQ(l->getQtdHorasJustificaveis(), hm(8, 0));
    l->setQtdHorasAJustificar(hm(3, 0));
    l->setQtdHorasAJustificarReais(hm(3, 0));
    ASSERT_TRUE(l->lancarJustificativa("Atestado revisto", true)) << l->getErros().front();
    // There is still one row: the edit replaced the hours and the remark instead of adding a
    // justification.
    EXPECT_EQ(justificativas(), "03:00/03:00/3/Atestado revisto");
    // The new hours count in place of the old: 08:00 - 03:00 = 05:00, not 03:00 as if both were
    // taken off.
    EXPECT_EQ(falta(), "05:00");

    l->excluirJustificativa(id, true);
    EXPECT_EQ(justificativas(), "");
    EXPECT_EQ(falta(), "08:00");
    const std::string colaborador = "Justificativa - Portal Web|" + std::to_string(membro) + " - Colaborador|";
    // The three steps leave three records, INC, ALT and EXC. The text of the deletion carries the
    // last hours but no date.
    EXPECT_EQ(auditoria(), "INC TWebJustificativaGestor: " + colaborador +
                               "Justif.: Atestado médico - Qtd Hrs: 02:00 - Data: " + dataDia() +
                               " / ALT TWebJustificativaGestor: " + colaborador +
                               "Justif.: Atestado médico - Qtd Hrs: 03:00 - Data: " + dataDia() +
                               " / EXC TWebJustificativaGestor: " + colaborador +
                               "Justif.: Atestado médico - Qtd Hrs: "
                               "03:00");
}

TEST_F(LancamentoJustificativaLidoDb, onlyTheManagersOwnJustificationsCanGoAndSeveralGoInOneRecord)
{
    // The coefficient hours and the remark are left out, so they show as dashes in the list of the
    // day.
    const auto inserir = [&](int gestor, const char* horas) {
        c->Execute("insert into pt_justificativas (idpessoa, idjustificativa, idpessoaorigem, dataespelhoponto, "
                   "datacadastro, qtdhorasabonofalta) values (" +
                   std::to_string(membro) + ", " + std::to_string(abono) + ", " + std::to_string(gestor) + ", '" + dia +
                   "', '2024-03-15', '1899-12-30 " + horas + "')");
    };
    // Inserted first, because the test later takes the first row of the list for the one of the
    // other manager.
    inserir(29, "01:00");
    inserir(3, "02:00");
    inserir(3, "00:15");
    TDataSet& linhas = *l->montarJustificativas();
    // The list also shows the rows of other managers; ownership is tested when a row is to be
    // deleted.
    ASSERT_EQ(linhas.RecordCount(), 3);
    linhas.First();
    const int alheia = static_cast<int>(linhas.FieldByName("id").AsInteger());
    try
    {
        // A deletion that is not allowed is refused by an exception, not through getErros() as a
        // launch is.
        l->excluirJustificativa(alheia, true);
        ADD_FAILURE() << "another manager's justification was deleted";
    }
    catch (const EBaseException& e)
    {
        EXPECT_STREQ(e.what(), "Somente as justificativas lançadas por você podem ser alteradas ou excluídas");
    }
    EXPECT_THROW(l->excluirVariasJustificativas(true), EBaseException); // every row starts selected
    // One foreign row in the selection stops the whole deletion: the two rows of manager 3 are
    // still there as well.
    EXPECT_EQ(justificativas(), "01:00/-/29/- 02:00/-/3/- 00:15/-/3/-");

    // Goes back to the first row, that of manager 29, and takes it out of the selection, so that
    // the next call finds only rows of manager 3.
    linhas.First();
    linhas.Edit();
    linhas.FieldByName("selecionado").setValue(Variant(0));
    linhas.Post();
    l->excluirVariasJustificativas(true);
    EXPECT_EQ(justificativas(), "01:00/-/29/-");
    // Two deleted rows, but one audit record with one detail for each of them, joined by "; ".
    EXPECT_EQ(auditoria(), "EXC TWebJustificativaGestor: Justificativa - Portal Web|" + std::to_string(membro) +
                               " - Colaborador|Justif.: Atestado médico - Qtd Hrs: 02:00; Justificativa - Portal Web|" +
                               std::to_string(membro) + " - Colaborador|Justif.: Atestado médico - Qtd Hrs: 00:15");
}

TEST_F(LancamentoJustificativaLidoDb, aFailingLaunchLeavesNothingBehind)
{
    // The recalculation fails at the member's status row, after the justification and its audit were written.
    c->Execute("create function falhar_teste() returns trigger language plpgsql as $$ begin raise exception "
               "'falha forçada'; end $$; create trigger falhar before update on pt_periodos_pessoas for each row "
               "execute function falhar_teste()");
    try
    {
        lancarAbono(hm(1, 0));
        ADD_FAILURE() << "the launch did not fail";
    }
    catch (const EBaseException& e)
    {
        // The database's own message has to survive in the exception.
        EXPECT_NE(std::string(e.what()).find("falha forçada"), std::string::npos) << e.what();
    }
    // That these queries run at all shows that the launch went back to its savepoint: PostgreSQL
    // refuses further statements in a transaction after an error until such a rollback.
    EXPECT_EQ(justificativas(), "");
    EXPECT_EQ(auditoria(), "");
    EXPECT_EQ(falta(), "08:00");
    EXPECT_EQ(um("select count(*) from controle_processamento"), "0");
    // The log is not part of the transaction, so the line about the failure stays although the
    // rows are gone.
    EXPECT_NE(debugLog().find("TLancamentoJustificativa.lancarJustificativa [! FALHA !] - "), std::string::npos);
    // Without this the second half could fail because of the trigger and not because of the lock.
    c->Execute("drop trigger falhar on pt_periodos_pessoas");

    // Another program holding the member's lock: the validation says so, and the launch is refused by the lock.
    auto outro = conectar();
    // The name must be built just as the calculation builds it, period first and then member, or
    // the two would lock different keys.
    const std::string rotina = "processamento_ponto_" + std::to_string(periodo) + "_" + std::to_string(membro);
    // The lock is taken on a second connection, because PostgreSQL lets a session take its own
    // advisory lock again. It belongs to that session, not to a transaction, and lasts until it
    // disconnects.
    outro->Execute(
        "select pg_advisory_lock(hashtextextended('controle_processamento:' || current_schema() || ':' || '" + rotina +
        "', 0))");
    EXPECT_THROW(lancarAbono(hm(1, 0)), TExceptionProcessoPonto);
    // The exception does not clear the errors: the message of the validation can still be read
    // after the throw.
    ASSERT_EQ(l->getErros().size(), 1u);
    // Compares the beginning only, since the text goes on with who is running the calculation.
    EXPECT_EQ(l->getErros().front().rfind("O processamento do ponto está sendo executado por ", 0), 0u);
    EXPECT_EQ(justificativas(), "");
    EXPECT_EQ(auditoria(), "");
}
} // namespace

namespace
{
// The run of a person of the demo's hour bank who moved to another union on 10 March 2024 closes the old bank and
// opens the balance in the new one, once however often it runs.
TEST_F(LancamentoJustificativaLidoDb, theRunMovesTheBankBalanceOnAChangeOfUnion)
{
    // Takes the lowest id among the bank's members, so the choice is the same on each run; the
    // fixture's own member plays no part here.
    const std::string pessoa = um("select min(id) from pessoas where bancohoras = '1'");
    inserirLinhaTeste(*c, esquema, "sindicatos", {{"id", "900001"}, {"bancohoras", "'S'"}});
    // The bank of the new union is already open since January, so it covers the day of the change.
    inserirLinhaTeste(*c, esquema, "pt_bancoshoras",
                      {{"id", "900001"},
                       {"idsindicato", "900001"},
                       {"datainicio", "'2024-01-01'"},
                       {"status", "'A'"},
                       {"bh_eventocredito", "'PT07'"},
                       {"bh_eventodebito", "'PT08'"},
                       {"bh_formaenvio_extra", "'H'"}});
    c->Execute("update pessoas set idsindicato = 900001 where id = " + pessoa);
    // The change is recorded with its day and the old union 1, since the person's row above
    // already holds just the new one.
    inserirLinhaTeste(
        *c, esquema, "pessoas_registroalteracao",
        {{"idpessoa", pessoa}, {"tipo", "'S'"}, {"dataalteracao", "'2024-03-10'"}, {"valoranterior", "'1'"}});
    // The filter on acertosaldo leaves out the ordinary credits and debits of the month, and the
    // order makes the text comparable.
    const std::string transferencias =
        "select coalesce(string_agg(idbancohoras || ' ' || to_char(databanco, 'DD/MM') || ' ' || tipomovimentacao, ', "
        "' "
        "order by idbancohoras, databanco, tipomovimentacao), '') from pt_bh_movimentacoes where acertosaldo = '2' and "
        "idpessoa = " +
        pessoa;
    // The second round meets the transfer rows of the first. The same expected text in both rounds
    // shows that they are neither doubled nor lost.
    for (int vez = 0; vez < 2; ++vez)
    {
        TCalculoPonto calculo(*c, periodo, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
        calculo.setColaborador(std::stoi(pessoa));
        calculo.setIndividual(true);
        calculo.SetForcarPeriodoAtual(false);
        calculo.processar();
        // A warning about changes of union would mean that the run did not settle the change
        // itself.
        for (const TLinhaCritica& linha : calculo.getAdvertencias())
            EXPECT_EQ(linha.texto.find("Mudanças de sindicatos"), std::string::npos) << linha.detalhe.front();
        // The old bank closes on the day before with a debit of its credit balance; the new one opens with what is
        // still open of it (the debits were compensated).
        EXPECT_EQ(um(transferencias), "1 09/03 D, 900001 10/03 C");
    }
}
} // namespace
