// The employee's punch page as the browser uses it: the punch is the session's employee's, registered once per visit
// at the database's clock, and the home page that follows confirms it with the registered time.
#include "ObservadorProcesso.h"
#include "support/PaginaPontoDb.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>

namespace
{

// Fixture with two employees who differ in what matters to a punch: person 1 has badge 123, person
// 2 has a null badge. A test logs in as one of them, sends events through the simulated browser
// session and then compares the page shown with the rows in pt_batimentos.
class BatimentoPontoDb : public PaginaPontoDb
{
protected:
    void SetUp() override
    {
        PaginaPontoDb::SetUp();
        // A fatal assertion only leaves the function it stands in, so without this check the
        // inserts would run on a fixture whose base setup had stopped halfway.
        if (HasFatalFailure())
            return;
        conexao->Execute("insert into pessoas (id, codigo, nome, apelido, tipoPessoa, inativo, cpf, cracha) values "
                         "(1, '1', 'MARIANA FERREIRA SOUZA', 'Mari', 'F', '0', '52998224725', '123'), "
                         "(2, '2', 'BRUNO SEM CRACHA', 'Bruno', 'F', '0', '39053344705', null)");
        conexao->Execute("insert into pt_parametros_gerais (identificador) values ('C')");
    }
    NavegadorSessao entrar(int32_t id, const std::string& nome, const std::string& cpf)
    {
        // The login data has to be replaced before the base class's entrar() is called, since that
        // call takes no employee of its own.
        loginTeste() = {id, nome, cpf, {"batimento_ponto"}};
        NavegadorSessao b = PaginaPontoDb::entrar();
        // A fatal ASSERT needs a void function, so a page that does not open is recorded here as a
        // failure and the session is still returned.
        EXPECT_EQ(b.abrir("TWebHomeColaboradorBatimentoPonto"), "aberta");
        return b;
    }
};

TEST_F(BatimentoPontoDb, APunchIsTheEmployeesOwnOncePerVisitAndTheHomeConfirmsItsTime)
{
    NavegadorSessao b = entrar(1, "MARIANA FERREIRA SOUZA", "52998224725");
    const std::string pagina = b.get();
    EXPECT_NE(pagina.find("MARIANA FERREIRA SOUZA"), std::string::npos) << pagina;
    // The CPF is stored as bare digits, 52998224725, and the page has to show it with its
    // punctuation.
    EXPECT_NE(pagina.find("529.982.247-25"), std::string::npos);
    // Only the shape of the date and time is matched, because the moment the page was built is not
    // known to the test.
    EXPECT_TRUE(std::regex_search(pagina, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")));

    // A double click: both events carry the page's token, the second finds the home page and registers nothing.
    b.evento("LNKEFETUARBATIMENTO", "click", {}, pagina);
    // The confirmation is read between the two clicks, so it belongs to the first one. The second
    // click sends the old page again, not the one just read.
    const std::string mostrada = b.get();
    b.evento("LNKEFETUARBATIMENTO", "click", {}, pagina);
    // One string checks five things at once: one punch, of person 1, with badge 123, by user 1,
    // with origin W. Had the second click registered too, the first part would read 2.
    EXPECT_EQ(um("select count(*) || '/' || min(idPessoa) || '/' || min(numCracha) || '/' || min(info_usuario) || '/' "
                 "|| min(origem) from pt_batimentos"),
              "1/1/123/1/W");
    // The expected time comes from the stored row and not from the test's own clock, so a minute
    // that turns between click and check does no harm.
    const std::string hora = um("select to_char(dataBatimento, 'DD/MM/YYYY') || ' ' || "
                                "to_char(horaBatimento, 'HH24:MI') from pt_batimentos");
    // The doubled backslashes look for the escaped text \r\n in the page source, not for real line
    // breaks.
    EXPECT_NE(mostrada.find("Batimento registrado com sucesso.\\r\\nHora do batimento: " + hora), std::string::npos)
        << mostrada;
    EXPECT_EQ(mostrada.find("Efetuar Batimento"), std::string::npos) << "the home page follows the punch";
}

TEST_F(BatimentoPontoDb, APunchTheDatabaseCannotRegisterKeepsThePageAndSaysSo)
{
    // Bruno has no badge, the identifier the time clock uses here.
    NavegadorSessao b = entrar(2, "BRUNO SEM CRACHA", "39053344705");
    const std::string pagina = b.get();
    const TIWResponse resposta = b.evento("LNKEFETUARBATIMENTO", "click", {}, pagina);
    const std::string depois = depoisDe(b, resposta);
    EXPECT_NE(depois.find("Não foi possível registrar o batimento."), std::string::npos) << depois;
    // The button's caption tells the two pages apart: it is on the punch page and missing from the
    // home page.
    EXPECT_NE(depois.find("Efetuar Batimento"), std::string::npos);
    EXPECT_EQ(depois.find("Batimento registrado com sucesso."), std::string::npos);
    EXPECT_EQ(um("select count(*) from pt_batimentos"), "0");
}

TEST_F(BatimentoPontoDb, APunchThatFailsShowsAnIncidentNumberAndLogsWhatFailed)
{
    NavegadorSessao b = entrar(1, "MARIANA FERREIRA SOUZA", "52998224725");
    const std::string pagina = b.get();
    std::vector<std::string> log;
    // The logger writes into a local vector by reference, so it has to be removed again before the
    // test returns.
    TIWServer::SetLogger([&log](const std::string& linha) { log.push_back(linha); });
    // Throws only for the statement that names registrarBatimento, so the other statements of the
    // click run normally and the failure falls on the registration itself.
    setObservadorInstrucoesProcesso([](const std::string& sql, int, const char* const*, bool) {
        if (sql.find("registrarBatimento") != std::string::npos)
            throw std::runtime_error("falha forçada no servidor 10.0.0.5");
    });
    const TIWResponse r = b.evento("LNKEFETUARBATIMENTO", "click", {}, pagina);
    setObservadorInstrucoesProcesso(nullptr);
    TIWServer::SetLogger({});
    EXPECT_EQ(r.status, 500);
    EXPECT_NE(r.body.find("Ocorreu um erro inesperado no sistema. Informe ao suporte o incidente"), std::string::npos)
        << r.body;
    for (const char* interno : {"Detalhes", "falha forçada"})
        EXPECT_EQ(r.body.find(interno), std::string::npos) << interno;
    // Both texts must stand in the same log line, so that an incident can be traced to its cause
    // from the log although the page shows neither cause nor details.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("incidente") != std::string::npos && l.find("falha forçada") != std::string::npos;
    }));
    EXPECT_EQ(um("select count(*) from pt_batimentos"), "0");
}

} // namespace
