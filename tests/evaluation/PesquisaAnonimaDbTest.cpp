// The anonymous climate survey's answers reach the database only in batches: nothing written while one person answers
// (a row, a dead row version, a transaction id, a write-ahead log record) says what he answered. Held answers stop the
// same person answering again in any process; a clean stop writes them, a killed process loses them.
#include "IWControls.h"
#include "IWHTMLTag.h"
#include "RespostasRetidas.h"
#include "support/QuestionarioDb.h"
#include "uRespostasAnonimas.h"

#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
const char* const kJaRespondida = "Esta pesquisa já foi respondida por você.";

std::string alertaAviso(const std::string& texto)
{
    return "qx.mensagem(" + JavaScriptString(texto) + ", " + JavaScriptString("Aviso") + ");";
}

// Another portal process (tests/evaluation/processo/RespondenteAnonimo.cpp), spoken to through its input and output.
class Respondente
{
public:
    Respondente(const std::string& ini, int pessoa, int opcao)
    {
        int entrada[2], saida[2];
        if (pipe(entrada) != 0 || pipe(saida) != 0)
            return;
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_adddup2(&acoes, entrada[0], 0);
        posix_spawn_file_actions_adddup2(&acoes, saida[1], 1);
        for (int fd : {entrada[0], entrada[1], saida[0], saida[1]})
            posix_spawn_file_actions_addclose(&acoes, fd);
        const std::string p = std::to_string(pessoa), o = std::to_string(opcao);
        const char* argv[] = {QX_RESPONDENTE_ANONIMO, ini.c_str(), "7", "701", p.c_str(), o.c_str(), nullptr};
        if (posix_spawn(&fPid, QX_RESPONDENTE_ANONIMO, &acoes, nullptr, const_cast<char**>(argv), environ) != 0)
            fPid = -1;
        posix_spawn_file_actions_destroy(&acoes);
        close(entrada[0]);
        close(saida[1]);
        fEntrada = entrada[1];
        fSaida = saida[0];
    }
    ~Respondente()
    {
        if (fPid > 0)
        {
            kill(fPid, SIGKILL);
            esperarFim();
        }
        close(fEntrada);
        close(fSaida);
    }

    // The next line it prints; empty when it ended or printed nothing for a minute (a hung process fails the test
    // instead of holding it).
    std::string linha()
    {
        for (;;)
        {
            if (const size_t fim = fLido.find('\n'); fim != std::string::npos)
            {
                std::string l = fLido.substr(0, fim);
                fLido.erase(0, fim + 1);
                return l;
            }
            pollfd p{fSaida, POLLIN, 0};
            char buf[512];
            if (poll(&p, 1, 60000) <= 0)
                return "";
            const ssize_t n = read(fSaida, buf, sizeof buf);
            if (n <= 0)
                return "";
            fLido.append(buf, static_cast<size_t>(n));
        }
    }
    void concluir() { [[maybe_unused]] auto n = write(fEntrada, "\n", 1); }
    void sinal(int s) { kill(fPid, s); }
    int esperarFim()
    {
        int estado = 0;
        waitpid(fPid, &estado, 0);
        fPid = -1;
        return estado;
    }

private:
    pid_t fPid = -1;
    int fEntrada = -1, fSaida = -1;
    std::string fLido;
};
} // namespace

class PesquisaAnonimaDb : public QuestionarioDb
{
protected:
    // Survey 7, anonymous, open until 31/03/2024: an objective question (701: 7011 "Sim", 7012 "Não", 7013 "Talvez")
    // and an open one (702); six free matrix rows, and the six invited people (30 to 35) not answered yet.
    void pesquisa()
    {
        avaliacao();
        sql("insert into pesquisas (id, nome, codQuestionario, status, dataLimite, anonima) values "
            "(7, 'Clima 2024', 'Q01', 'I', '2024-03-31', 'A');"
            "insert into pesq_categorias (id, idPesquisa, nome, ordem) values (71, 7, 'Ambiente', 1);"
            "insert into pesq_perguntas (id, idCategoria, pergunta, tipoPergunta, ordem, obrigatoria, peso, "
            "vinculoMetasInd, gerarNota) values (701, 71, 'Recomendaria a empresa?', 'O', 1, '1', 1, '0', '0'), "
            "(702, 71, 'O que mudaria?', 'A', 2, '0', 1, '0', '0');"
            "insert into pesq_perguntasOpcoes (id, idPergunta, nome, peso, ordem) values (7011, 701, 'Sim', 1, 1), "
            "(7012, 701, 'Não', 1, 2), (7013, 701, 'Talvez', 1, 3);"
            "insert into pesq_clima_matriz_pessoas (id, idPesquisa, pesoAvaliador, statusResposta) select g, 7, 1, 1 "
            "from generate_series(800, 805) g;"
            "insert into pesq_clima_anon (idPesquisa, idPessoa, statusResposta) select 7, g, 1 from "
            "generate_series(30, 35) g");
    }
    // The login's audit row, committed before the person answers; answers its transaction id.
    std::string entrar(int pessoa)
    {
        return valor("insert into log_ocorrencias (usuario, operacao, sistema) values ('" + std::to_string(pessoa) +
                     "', 'Login', 'Portal') returning xmin");
    }
    // The person answers in a session of this process; answers the alerts shown.
    std::vector<std::string> responder(int pessoa, int opcao, const std::string& texto, bool* respondida = nullptr)
    {
        ContextoTeste::entrar("sessao-" + std::to_string(pessoa));
        auto m = motorPesquisa(7, 800, pessoa);
        m->carregarControles();
        escolher(701, opcao);
        digitar(702, texto);
        alertas();
        m->clickConcluir();
        if (respondida)
            *respondida = m->questionarioRespondido();
        ContextoTeste::entrar("cookie-secreto-de-teste-0001");
        return alertas();
    }
    // Who is marked answered, and the answers stored: "option|text" in order, and the matrix rows they took.
    std::string marcados()
    {
        return valor("select string_agg(idPessoa::text, ' ' order by idPessoa) from pesq_clima_anon where "
                     "statusResposta = 3");
    }
    std::string respostas()
    {
        return valor(
            "select string_agg(coalesce(o.nome, '') || '|' || coalesce(a.aberta, ''), ' ' order by o.nome, "
            "coalesce(a.aberta, '')) from pesq_respostas r left join pesq_perguntasOpcoes o on o.id = r.idOpcObjetiva "
            "left join pesq_respostas a on a.idMatriz = r.idMatriz and a.idPergunta = 702 where "
            "r.idPergunta = 701");
    }
    bool retida(int pessoa) { return TRespostasAnonimas::retidaEmAlgumProcesso("pesq_clima_anon", 7, pessoa); }
    // Returns once no session holds the person's lock: taking it waits for the holder's session to end, and one
    // statement gives it back on the connection that took it.
    void esperarLiberada(int pessoa)
    {
        valor("select pg_advisory_lock(k)::text || pg_advisory_unlock(k)::text from (select " +
              sqlChaveRespostasRetidas("pesq_clima_anon", "7", std::to_string(pessoa)) + " k) c");
    }
};

// Six respondents, three to a batch. The first two answers leave nothing in the tables; the third writes all three in
// one transaction, later than every login, which rewrites every respondent's row and no other way touches one: no
// dead row version and no log record of it names a person.
TEST_F(PesquisaAnonimaDb, answersReachTheTablesOnlyInBatchesThatNameNobody)
{
    loteAnonimo(3);
    pesquisa();
    for (const char* extensao : {"pageinspect", "pg_walinspect"})
        if (valor(std::string("select count(*) from pg_extension where extname = '") + extensao + "'") == "0")
            sql(std::string("create extension if not exists ") + extensao + " schema public");
    const std::string antes = valor("select pg_current_wal_insert_lsn()");
    const std::string linhasAntes = valor("select string_agg(idPessoa || ':' || statusResposta || ':' || xmin, ' ' "
                                          "order by idPessoa) from pesq_clima_anon");
    const auto nadaGravado = [&] {
        EXPECT_EQ(valor("select count(*) from pesq_respostas"), "0");
        EXPECT_EQ(valor("select count(*) from pesq_clima_matriz_pessoas where statusResposta <> 1"), "0");
        EXPECT_EQ(valor("select string_agg(idPessoa || ':' || statusResposta || ':' || xmin, ' ' order by idPessoa) "
                        "from pesq_clima_anon"),
                  linhasAntes);
    };

    std::vector<std::string> logins;
    bool respondida = false;
    logins.push_back(entrar(30));
    EXPECT_EQ(responder(30, 0, "Mais treinamento", &respondida), std::vector<std::string>{});
    EXPECT_TRUE(respondida);
    logins.push_back(entrar(31));
    EXPECT_EQ(responder(31, 1, "Salários", &respondida), std::vector<std::string>{});
    EXPECT_TRUE(respondida);
    nadaGravado();
    // Held, his answers are given: another tab is refused, and the page shows the survey concluded.
    EXPECT_EQ(responder(30, 2, "De novo", &respondida), std::vector<std::string>{alertaAviso(kJaRespondida)});
    EXPECT_FALSE(respondida);
    EXPECT_TRUE(retida(30));
    EXPECT_FALSE(retida(33));
    nadaGravado();

    logins.push_back(entrar(32));
    EXPECT_EQ(responder(32, 2, "", &respondida), std::vector<std::string>{});
    EXPECT_TRUE(respondida);
    EXPECT_FALSE(retida(30));
    const std::string xid = valor("select min(xmin::text) from pesq_respostas");
    // One transaction holds the three people's answers, their matrix rows and the rewrite of every respondent's row.
    EXPECT_EQ(valor("select count(distinct xmin::text) from pesq_respostas"), "1");
    EXPECT_EQ(respostas(), "Não|Salários Sim|Mais treinamento Talvez|");
    EXPECT_EQ(valor("select count(*) || ' ' || min(xmin::text) from pesq_clima_matriz_pessoas where statusResposta = 3 "
                    "and dataResposta = '2024-03-15'"),
              "3 " + xid);
    EXPECT_EQ(marcados(), "30 31 32");
    EXPECT_EQ(valor("select count(*) || ' ' || min(xmin::text) || ' ' || max(xmin::text) from pesq_clima_anon"),
              "6 " + xid + " " + xid);
    for (const std::string& login : logins)
        EXPECT_GT(std::stoll(xid), std::stoll(login)) << login;

    // The table's pages: the rows the batch deleted were written before it, and no version the batch wrote is dead.
    const std::string paginas = "(select public.heap_page_items(public.get_raw_page('pesq_clima_anon', b::int)) i from "
                                "generate_series(0, pg_relation_size('pesq_clima_anon') / "
                                "current_setting('block_size')::int - 1) b) t";
    EXPECT_EQ(valor("select count(*) filter (where (i).t_xmin::text = '" + xid +
                    "' and (i).t_xmax::text <> '0') || ' ' || count(*) filter (where (i).t_xmax::text = '" + xid +
                    "' and (i).t_xmin::text = '" + xid + "') || ' ' || count(*) filter (where (i).t_xmin::text = '" +
                    xid + "') from " + paginas),
              "0 0 6");

    // The write-ahead log, since the survey was set up: the respondents' table is touched by no transaction but the
    // batch's, and by it only as the deletion of every row and the insertion of every row.
    // A transaction that writes and commits synchronously flushes the log up to it (the cluster commits without
    // waiting).
    sql("begin; set local synchronous_commit = on; insert into log_ocorrencias (operacao) values ('Fim'); commit");
    const std::string registros =
        "from public.pg_get_wal_records_info('" + antes +
        "', pg_current_wal_flush_lsn()) w where w.block_ref like '%/' || (select oid from pg_database where datname "
        "= current_database()) || '/' || pg_relation_filenode('pesq_clima_anon') || ' fork main%'";
    EXPECT_EQ(valor("select count(*) " + registros + " and w.xid::text not in ('0', '" + xid + "')"), "0");
    EXPECT_EQ(valor("select string_agg(tipo || ':' || n, ' ' order by tipo) from (select replace(w.record_type, "
                    "'+INIT', '') tipo, count(*) n " +
                    registros + " and w.xid::text = '" + xid + "' group by 1) r"),
              "DELETE:6 INSERT:6");

    // The second batch: the next two answers wait, the last of the six writes them.
    responder(33, 0, "", &respondida);
    responder(34, 0, "", &respondida);
    EXPECT_EQ(marcados(), "30 31 32");
    EXPECT_EQ(valor("select count(*) from pesq_respostas where idPergunta = 701"), "3");
    responder(35, 1, "Horários", &respondida);
    EXPECT_EQ(marcados(), "30 31 32 33 34 35");
    EXPECT_EQ(respostas(), "Não|Horários Não|Salários Sim| Sim| Sim|Mais treinamento Talvez|");
    EXPECT_EQ(valor("select count(*) from pesq_clima_matriz_pessoas where statusResposta = 3"), "6");
}

// Two processes answer for one person at once: one holds his answers, the other is told he answered. Stopped
// cleanly, the process that held them writes them.
TEST_F(PesquisaAnonimaDb, twoProcessesAnsweringForOnePersonKeepOneAnswer)
{
    pesquisa();
    Respondente a(arquivoIni.string(), 30, 0), b(arquivoIni.string(), 30, 1);
    ASSERT_EQ(a.linha(), "pronto");
    ASSERT_EQ(b.linha(), "pronto");
    a.concluir();
    b.concluir();
    const std::string deA = a.linha(), deB = b.linha();
    EXPECT_TRUE((deA == "retida" && deB == alertaAviso(kJaRespondida)) ||
                (deB == "retida" && deA == alertaAviso(kJaRespondida)))
        << deA << " / " << deB;
    EXPECT_TRUE(retida(30));
    EXPECT_EQ(valor("select count(*) from pesq_respostas"), "0");
    a.sinal(SIGTERM);
    b.sinal(SIGTERM);
    EXPECT_EQ(a.linha(), "encerrado");
    EXPECT_EQ(b.linha(), "encerrado");
    EXPECT_EQ(a.esperarFim(), 0);
    EXPECT_EQ(b.esperarFim(), 0);
    EXPECT_EQ(marcados(), "30");
    EXPECT_EQ(respostas(), deA == "retida" ? "Sim|" : "Não|");
}

// A process killed while it holds answers loses them: the survey is open again to that person, who answers anew.
TEST_F(PesquisaAnonimaDb, aKilledProcessLosesWhatItHeldAndTheSurveyIsOpenAgain)
{
    pesquisa();
    Respondente morto(arquivoIni.string(), 31, 1);
    ASSERT_EQ(morto.linha(), "pronto");
    morto.concluir();
    ASSERT_EQ(morto.linha(), "retida");
    EXPECT_TRUE(retida(31));
    morto.sinal(SIGKILL);
    morto.esperarFim();
    // The server ends the dead process's session, and its locks with it, once it sees the link closed.
    esperarLiberada(31);
    EXPECT_FALSE(retida(31));
    EXPECT_EQ(marcados(), "");
    EXPECT_EQ(valor("select count(*) from pesq_respostas"), "0");

    bool respondida = false;
    EXPECT_EQ(responder(31, 2, "Outra vez", &respondida), std::vector<std::string>{});
    EXPECT_TRUE(respondida);
    TRespostasAnonimas::processo().gravarTodas();
    EXPECT_EQ(marcados(), "31");
    EXPECT_EQ(respostas(), "Talvez|Outra vez");
}

// A passed deadline writes no held answers: HR moves it back and forth, and each pass would write a batch naming its
// few people. Held across the moves, the answers wait for more respondents, and reach the database together once HR
// finishes the survey. The page says, before and after "Concluir", when the answers are written.
TEST_F(PesquisaAnonimaDb, heldAnswersWaitAcrossAMovedDeadlineAndAreWrittenWhenTheSurveyIsFinished)
{
    pesquisa();
    loteAnonimo(4);
    const std::string quando =
        "quando 4 participantes tiverem respondido, quando a pesquisa for finalizada ou quando o portal for encerrado";
    {
        ContextoTeste::entrar("sessao-33");
        auto m = motorPesquisa(7, 800, 33);
        m->carregarControles();
        const std::string antes = markup(*m);
        // The definitive answers' notice and the anonymity one are two sentences, each on its line.
        EXPECT_NE(antes.find("não podendo ser alteradas.</em>"), std::string::npos) << antes;
        EXPECT_NE(antes.find("class=\"show\">Para manter o anonimato, suas respostas ficam guardadas no portal e "
                             "são gravadas junto com as de outros participantes: " +
                             quando +
                             ". Se a pesquisa voltar a aparecer em aberto, elas não foram gravadas: responda-a "
                             "novamente.</em>"),
                  std::string::npos)
            << antes;
        escolher(701, 0);
        alertas();
        m->clickConcluir();
        ContextoTeste::entrar("cookie-secreto-de-teste-0001");
        ASSERT_TRUE(m->questionarioRespondido());
        EXPECT_NE(markup(*m).find("Suas respostas ficam guardadas no portal até serem gravadas junto com as de outros "
                                  "participantes: " +
                                  quando + "."),
                  std::string::npos);
    }
    // HR's loop: the deadline to the day before, back, one more answer, the day before again.
    const TDateTime depois = EncodeDateTime(2024, 4, 11, 0, 0, 0);
    sql("update pesquisas set dataLimite = '2024-04-10' where id = 7");
    TRespostasAnonimas::processo().gravarEncerradas(depois);
    EXPECT_EQ(marcados(), "");
    sql("update pesquisas set dataLimite = '2024-03-31' where id = 7");
    bool respondida = false;
    EXPECT_EQ(responder(34, 1, "", &respondida), std::vector<std::string>{});
    EXPECT_TRUE(respondida);
    sql("update pesquisas set dataLimite = '2024-04-10' where id = 7");
    TRespostasAnonimas::processo().gravarEncerradas(depois);
    EXPECT_EQ(marcados(), "");
    EXPECT_EQ(valor("select count(*) from pesq_respostas"), "0");
    // Suspended is not over; finished is, and both are written in one transaction.
    sql("update pesquisas set status = 'S' where id = 7");
    TRespostasAnonimas::processo().gravarEncerradas(depois);
    EXPECT_EQ(marcados(), "");
    sql("update pesquisas set status = 'F' where id = 7");
    TRespostasAnonimas::processo().gravarEncerradas(depois);
    EXPECT_EQ(marcados(), "33 34");
    EXPECT_EQ(respostas(), "Não| Sim|");
    EXPECT_EQ(valor("select count(distinct xmin::text) from pesq_respostas"), "1");
}

// The server ends the connection that holds this process's locks while it holds an answer: the person is free to answer
// again, and does so in another process. The first process takes its locks again on a new connection and, at its
// batch, leaves him as the other process wrote him: one answer kept.
TEST_F(PesquisaAnonimaDb, aLockLostWithItsConnectionKeepsOneAnswerPerPerson)
{
    pesquisa();
    bool respondida = false;
    responder(30, 0, "Aqui", &respondida);
    ASSERT_TRUE(respondida);
    sql("select pg_terminate_backend(l.pid) from pg_locks l, (select " +
        sqlChaveRespostasRetidas("pesq_clima_anon", "7", "30") +
        " k) c where l.locktype = 'advisory' and l.objsubid = 1 and l.classid = cast((c.k >> 32) & 4294967295 as oid) "
        "and l.objid = cast(c.k & 4294967295 as oid)");
    esperarLiberada(30);
    ASSERT_FALSE(retida(30));

    Respondente outro(arquivoIni.string(), 30, 1);
    ASSERT_EQ(outro.linha(), "pronto");
    outro.concluir();
    ASSERT_EQ(outro.linha(), "retida");
    outro.sinal(SIGTERM);
    EXPECT_EQ(outro.linha(), "encerrado");
    outro.esperarFim();

    EXPECT_EQ(responder(31, 2, "", &respondida), std::vector<std::string>{});
    EXPECT_TRUE(respondida);
    TRespostasAnonimas::processo().gravarTodas();
    EXPECT_EQ(marcados(), "30 31");
    EXPECT_EQ(respostas(), "Não| Talvez|");
}
