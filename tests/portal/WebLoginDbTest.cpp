// The login service on a real schema: who gets in, what the session then holds, what the browser is told.
#include "CustomQuery.h"
#include "support/LoginPortalDb.h"
#include "uWebLogin.h"

#include <gtest/gtest.h>

namespace
{

// The one text for an unknown login, a wrong password and an employee without any allowed point,
// so the browser cannot tell which of them happened.
const char* const kNaoEncontrado = "Usuário/senha não foram encontrados";

// Each helper call runs as a request of the session whose id is in `sessao`. Clearing that string
// makes the next request open a new session; otherwise logins of an earlier step are still held.
class WebLoginDb : public LoginPortalDb
{
protected:
    // Logs in with what was typed and answers what the browser got; `resultado` the service's answer.
    TRespostaSessao entrar(const std::string& sigla, const std::string& login, const std::string& senha,
                           bool* resultado = nullptr)
    {
        return naSessao([&](TIWApplication&, TUserSession&) {
            // The service's answer leaves through the pointer because naSessao itself returns what
            // the browser received.
            const bool r = TWebLogin(sigla, true).login(login, senha);
            if (resultado)
                *resultado = r;
        });
    }

    // The id of the session's login at that level, 0 when it has none.
    int32_t idLogado(TNivelAcesso nivel)
    {
        // Asks in a request of its own, after the login's, so it sees what the session really
        // kept.
        int32_t id = 0;
        naSessao([&](TIWApplication&, TUserSession& s) {
            if (const TWebUser* u = s.getWebUser(nivel))
                id = u->getId();
        });
        return id;
    }

    // First column of the first row; no row and a null both give an empty string.
    std::string valor(const std::string& sql)
    {
        const TPgResult r = conexao->executar(sql);
        return r.linhas() == 0 || r.nulo(0, 0) ? std::string() : std::string(r.valor(0, 0));
    }
};

TEST_F(WebLoginDb, DismissedEmployeesGetInOnlyWithinTheDaysTheInstallationGrants)
{
    // Dismissed yesterday, so one day has passed: a grant of 0 days refuses, and a grant of
    // exactly 1 is the edge that still lets the person in.
    pessoa(1, "52998224725", "Segredo#1", ", dataRescisao", ", current_date - 1");
    struct Caso
    {
        int dias;
        bool entra;
    };
    for (const Caso caso : {Caso{0, false}, Caso{1, true}, Caso{5, true}})
    {
        SCOPED_TRACE(caso.dias);
        // Without a new session, a login accepted in one case would still be found by idLogado in
        // the next.
        sessao.clear();
        conexao->Execute("update portal_configuracao set diasAcessoRescisao = " + std::to_string(caso.dias));
        bool resultado = false;
        // The blanks around both values are deliberate: they are trimmed before the comparison.
        const TRespostaSessao certo = entrar("COL", " 52998224725 ", " Segredo#1 ", &resultado);
        EXPECT_EQ(resultado, caso.entra);
        EXPECT_EQ(idLogado(aColaborador), caso.entra ? 1 : 0);
        EXPECT_EQ(certo.alertas,
                  caso.entra ? std::vector<std::string>{} : std::vector<std::string>{alerta(kNaoEncontrado)});
    }
}

TEST_F(WebLoginDb, ANeverChangedPasswordOpensTheForcedChangeAndTheLoginAnswersFalse)
{
    pessoa(1, "52998224725", "Inicial#1");
    // A null change date is what marks the password as never changed by its owner.
    conexao->Execute("update pessoas set portal_dataAltSenha = null where id = 1");
    bool resultado = true;
    // The session is held on the change page from then on: what it holds is read in the login's own request.
    const TRespostaSessao r = naSessao([&](TIWApplication& app, TUserSession& s) {
        resultado = TWebLogin("COL", true).login("52998224725", "Inicial#1");
        auto* pagina = dynamic_cast<TPaginaSenhaTeste*>(app.ActiveForm());
        // If another kind of page is active these checks are skipped, and the page name compared
        // after the request tells of it.
        if (pagina)
        {
            EXPECT_EQ(pagina->fId, 1);
            EXPECT_EQ(pagina->fLogin, "52998224725");
            EXPECT_FALSE(pagina->fPermitirNavegacao);
        }
        Variant logado;
        // A failed ASSERT here leaves only the lambda; the checks after the request still run.
        ASSERT_TRUE(s.tryGetValorParametro("redirPortalShortcuts", "userLogged", logado));
        EXPECT_FALSE(logado.asBool());
    });
    EXPECT_FALSE(resultado);
    EXPECT_EQ(r.pagina, "TWebAlterarSenhaNaoLogado");
    EXPECT_EQ(r.alertas, std::vector<std::string>{
                             alerta("Você está acessando com a senha padrão, uma nova senha deve ser definida")});
    // The cookie is sent with the word "none", not left out: cookie() gives an empty string for
    // one that was not sent.
    EXPECT_EQ(r.cookie(COOKIE_INFO_COLAB), "none");
}

TEST_F(WebLoginDb, ACpfLoginTakesTheCpfWithOrWithoutItsPunctuation)
{
    pessoa(1, "52998224725", "Segredo#1");
    // The stored CPF has digits only, so the typed "529.982.247-25" has to lose its dots and dash,
    // and the blanks around it, before it can match.
    for (const char* login : {"529.982.247-25", " 529.982.247-25 ", "52998224725"})
    {
        SCOPED_TRACE(login);
        sessao.clear();
        bool resultado = false;
        EXPECT_TRUE(entrar("COL", login, "Segredo#1", &resultado).alertas.empty());
        EXPECT_TRUE(resultado);
        EXPECT_EQ(idLogado(aColaborador), 1);
    }
    // Another login column is compared as typed (an e-mail keeps its "@" and dots): see the test of the login column.
}

TEST_F(WebLoginDb, ExpiredPasswordsAskForAChangeOnlyWhileExpiryIsOn)
{
    // The expiry date is today, which already counts as expired once expiry is on.
    pessoa(1, "52998224725", "Segredo#1", ", portal_dataexpiracao", ", current_date");
    bool resultado = false;
    entrar("COL", "52998224725", "Segredo#1", &resultado);
    EXPECT_TRUE(resultado) << "expiry off (0 days)";
    // Only this setting changes between the two logins. The person's date stays the same, so the
    // different result comes from expiry being switched on.
    conexao->Execute("update portal_configuracao set diasexpiracaosenha = 90");
    sessao.clear();
    const TRespostaSessao r = entrar("COL", "52998224725", "Segredo#1", &resultado);
    EXPECT_FALSE(resultado);
    EXPECT_EQ(r.pagina, "TWebAlterarSenhaNaoLogado");
    EXPECT_EQ(r.alertas, std::vector<std::string>{alerta("A sua senha expirou. Por favor cadastre uma nova senha")});
}

TEST_F(WebLoginDb, WhatFindsNobody)
{
    pessoa(1, "52998224725", "Segredo#1");
    // A person whose password is empty: an empty typed password must not match it.
    pessoa(2, "39053344705", "");
    // Any employee query now fails: a refusal that asks none shows the plain message, not the error.
    conexao->Execute("alter table pessoas rename column apelido to apelido_fora");
    struct Caso
    {
        const char* login;
        const char* senha;
        const char* descricao;
    };
    // The three blanks are trimmed to nothing, so all these cases are refused as empty before a
    // query on pessoas is made.
    for (const Caso caso :
         {Caso{"52998224725", "", "an empty password"}, Caso{"52998224725", "   ", "a blank password"},
          Caso{"39053344705", "", "an empty password of a person without one"}})
    {
        SCOPED_TRACE(caso.descricao);
        bool resultado = true;
        EXPECT_EQ(entrar("COL", caso.login, caso.senha, &resultado).alertas,
                  std::vector<std::string>{alerta(kNaoEncontrado)});
        EXPECT_FALSE(resultado);
    }
    // The cases below must reach the real comparison, so the column has to be back; otherwise they
    // would end in a query error instead of a refusal.
    conexao->Execute("alter table pessoas rename column apelido_fora to apelido");
    // If the typed text became part of the statement, the quotes would close the literal and the
    // "or" would make the condition true. Taken as plain values, these texts match nobody.
    for (const Caso caso : {Caso{"52998224725' or '1'='1", "Segredo#1", "a login holding quotes"},
                            Caso{"52998224725", "x' or '1'='1", "a password holding quotes"},
                            Caso{"52998224725", "Segredo#2", "a wrong password"}})
    {
        SCOPED_TRACE(caso.descricao);
        // The failure counter is shared by the whole process. Emptying it makes sure each refusal
        // comes from its own case and not from the attempt limit, which has another message.
        TTentativasLogin::instancia().limpar();
        bool resultado = true;
        EXPECT_EQ(entrar("COL", caso.login, caso.senha, &resultado).alertas,
                  std::vector<std::string>{alerta(kNaoEncontrado)});
        EXPECT_FALSE(resultado);
        EXPECT_EQ(idLogado(aColaborador), 0);
    }
}

TEST_F(WebLoginDb, OnlyASuccessfulLoginGivesTheSessionANewId)
{
    pessoa(1, "52998224725", "Segredo#1");
    // An empty request, made only to give the browser a session id to compare with.
    naSessao([](TIWApplication&, TUserSession&) {});
    const std::string inicial = sessao;
    // A refused login sends no session cookie, and the browser keeps the id it had.
    EXPECT_EQ(entrar("COL", "52998224725", "errada").cookie("QXSID"), "");
    EXPECT_EQ(sessao, inicial);
    EXPECT_NE(entrar("COL", "52998224725", "Segredo#1").cookie("QXSID"), "");
    // The id changes at the moment the session gains a user, so an id known before the login does
    // not lead to the logged-in session.
    EXPECT_NE(sessao, inicial);
    EXPECT_EQ(idLogado(aColaborador), 1) << "the new id names the same session";
}

TEST_F(WebLoginDb, TheActiveRegistrationWinsOverAnInactiveOneOfTheSameLogin)
{
    pessoa(20, "52998224725", "Segredo#1");
    // Same login and password as person 20; only the inactive mark set next separates them. The
    // inactive one has the higher id, so choosing the latest registration would give 21.
    pessoa(21, "52998224725", "Segredo#1");
    conexao->Execute("update pessoas set inativo = '1' where id = 21");
    bool resultado = false;
    entrar("COL", "52998224725", "Segredo#1", &resultado);
    EXPECT_TRUE(resultado);
    EXPECT_EQ(idLogado(aColaborador), 20);
}

TEST_F(WebLoginDb, TheLoginColumnMustBeACatalogueColumnOfPessoas)
{
    pessoa(1, "52998224725", "Segredo#1");
    // The setting names a column of the query, which cannot be passed as a parameter. It is
    // therefore looked up among the columns of pessoas, and an empty name, an unknown one and
    // pieces of SQL all end in the same configuration message.
    for (const char* coluna : {"", "nao_existe", "cpf) = 1 or (1", "cpf; drop table pessoas"})
    {
        SCOPED_TRACE(coluna);
        conexao->Execute("update portal_configuracao set campologin = '" + std::string(coluna) + "'");
        bool resultado = true;
        EXPECT_EQ(entrar("COL", "52998224725", "Segredo#1", &resultado).alertas,
                  std::vector<std::string>{alerta("Problemas com a configurações do portal")});
        EXPECT_FALSE(resultado);
    }
    // The setting's own capitals do not matter either: the column is found although PostgreSQL
    // keeps unquoted names in lower case.
    conexao->Execute("update portal_configuracao set campologin = 'EmailEmpresa'");
    bool resultado = false;
    entrar("COL", "P1@EMPRESA.example", "Segredo#1", &resultado);
    EXPECT_TRUE(resultado) << "any column of pessoas, compared without regard to case";
}

TEST_F(WebLoginDb, ALoginWritesItsAuditRowAndTheNextLoginReadsItsTime)
{
    pessoa(1, "52998224725", "Segredo#1");
    // Zero stands for a person with no login recorded yet.
    naSessao([](TIWApplication&, TUserSession&) { EXPECT_EQ(TWebLogin::getLastLogin(1).value(), 0.0); });
    bool resultado = false;
    entrar("COL", "52998224725", "Segredo#1", &resultado);
    ASSERT_TRUE(resultado);
    // The detail's text is compared with the time of its own log row, so the test needs no clock
    // of its own. A count of 1 also shows that the login wrote the row once.
    EXPECT_EQ(valor("select count(*) from log_ocorrencias o join log_detalhes d on d.idlog = o.id "
                    "where o.usuario = '1' and o.operacao = 'Login' and o.sistema = 'Quorinax' and "
                    "o.formulario = 'Acesso ao Portal KV9' and d.campo = 'Data de login' and d.valorantigo is null "
                    "and d.valornovo = to_char(o.datahora, 'DD/MM/YYYY HH24:MI:SS')"),
              "1");
    TDateTime primeiro(0.0);
    naSessao([&](TIWApplication&, TUserSession&) { primeiro = TWebLogin::getLastLogin(1); });
    EXPECT_GT(primeiro.value(), 0.0);
    // The second login's user carries the first login's time.
    sessao.clear();
    entrar("COL", "52998224725", "Segredo#1", &resultado);
    naSessao([&](TIWApplication&, TUserSession& s) {
        ASSERT_NE(s.getWebUser(aColaborador), nullptr);
        // The time carried is that of the login before this one, so it has to be found without
        // taking the row of the login in progress.
        EXPECT_EQ(s.getWebUser(aColaborador)->getLastLogin(), primeiro);
    });
}

TEST_F(WebLoginDb, ATeamLeaderAlsoGetsTheManagerLoginAndViewAndTheEmployeeStaysCurrent)
{
    pessoa(1, "52998224725", "Segredo#1");
    pessoa(2, "39053344705", "Segredo#2");
    // Person 1 leads both teams, which makes them a manager; person 2 is only a member of the
    // first.
    conexao->Execute("insert into gpe_equipes (id, codigo, nome) values (10, '01', 'Vendas'), (11, '02', 'Outra')");
    conexao->Execute("insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0), (1, 11, 0)");
    conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (2, 10)");
    // Only the manager view allows anything: a leader still gets in, an employee would not.
    conexao->Execute("delete from portal_visao_acessos where codVisao = 'COL'");
    bool resultado = false;
    entrar("COL", "52998224725", "Segredo#1", &resultado);
    EXPECT_TRUE(resultado);
    naSessao([](TIWApplication&, TUserSession& s) {
        ASSERT_TRUE(s.isAcessivel(aGestor));
        EXPECT_EQ(s.getWebUser(aGestor)->getNivel(), "aGestor");
        // The manager login is added beside the employee's and does not become the current one.
        EXPECT_EQ(s.getAtualUser(), s.getWebUser(aColaborador));
        ASSERT_NE(s.getAcessosGestor(), nullptr);
        // The list comes from the manager's view, the only one that still has rows after the
        // delete above.
        EXPECT_EQ(*s.getAcessosGestor()->getAcessosValidos(), std::vector<std::string>{"gestor_anotacoes"});
        EXPECT_EQ(classeHomeColaborador(), "TWebHomeGestor");
    });
    // The member needs a session of their own; the leader's logins would otherwise still be in it.
    sessao.clear();
    // The password is right. What refuses the member is the employee view, now without any allowed
    // point, and the message is the one for a wrong password.
    const TRespostaSessao r = entrar("COL", "39053344705", "Segredo#2", &resultado);
    EXPECT_FALSE(resultado);
    EXPECT_EQ(r.alertas, std::vector<std::string>{alerta(kNaoEncontrado)});
    EXPECT_EQ(idLogado(aColaborador), 0) << "refused for lack of an allowed point, and logged out again";
}

TEST_F(WebLoginDb, TheInternalCandidateStepIsAnExtraWhoseFailureIsLoggedAndIgnored)
{
    pessoa(1, "52998224725", "Segredo#1");
    // Switches on the extra step that also logs an employee in as candidate.
    conexao->Execute("update portal_configuracao set logarCandColab = '1'");
    // idPessoaInterna ties candidate 7 to person 1, which makes it an internal candidate.
    conexao->Execute("insert into candidatos (id, nome, cpf, idPessoaInterna, dataCadastro, status, sinalizado) values "
                     "(7, 'PESSOA 1', '52998224725', 1, current_date, 'A', '0')");
    bool resultado = false;
    entrar("COL", "52998224725", "Segredo#1", &resultado);
    EXPECT_TRUE(resultado);
    naSessao([](TIWApplication&, TUserSession& s) {
        ASSERT_TRUE(s.isAcessivel(aCandidato));
        EXPECT_TRUE(s.getWebUser(aCandidato)->isCandidatoInterno());
        EXPECT_EQ(s.getWebUser(aCandidato)->getIdPessoa(), 1);
        EXPECT_EQ(s.getAtualUser(), s.getWebUser(aColaborador));
    });

    // Makes the query of the candidate step fail while the employee's own login still works. A new
    // session follows, so the candidate login of the first part cannot be mistaken for a new one.
    conexao->Execute("alter table candidatos rename column idPessoaInterna to idPessoaFora");
    sessao.clear();
    const TRespostaSessao r = entrar("COL", "52998224725", "Segredo#1", &resultado);
    EXPECT_TRUE(resultado);
    // The browser hears nothing of the failure; the missing candidate login is its only effect
    // here.
    EXPECT_TRUE(r.alertas.empty());
    EXPECT_EQ(idLogado(aColaborador), 1);
    EXPECT_EQ(idLogado(aCandidato), 0);
    conexao->Execute("alter table candidatos rename column idPessoaFora to idPessoaInterna");
}

TEST_F(WebLoginDb, Candidates)
{
    // The password is stored in the form senhaArmazenada gives it, while the cases below type the
    // plain text.
    conexao->Execute("insert into candidatos (id, nome, cpf, emailPessoal, portal_senha, dataCadastro, status, "
                     "sinalizado) values (7, 'EVELINA CANDIDATA', '11144477735', 'evelina@casa.example', '" +
                     senhaArmazenada("Cand#123") + "', current_date, 'A', '0')");
    struct Caso
    {
        const char* login;
        const char* senha;
        const char* alerta; // null: logged in
    };
    // The check digits of 111.444.777 are 35: the first weighted sum is 162, remainder 8 by 11, so
    // 3; the second is 204, remainder 6, so 5. Ending in 36, the CPF is refused with a message of
    // its own. "Cand#12" is the right password without its last character, so the whole text has
    // to match.
    for (const Caso caso :
         {Caso{"111.444.777-35", "Cand#123", nullptr}, Caso{"11144477735", "Cand#123", nullptr},
          Caso{"111.444.777-36", "Cand#123", "CPF inválido!"}, Caso{"111.444.777-35", "", kNaoEncontrado},
          Caso{"111.444.777-35", "Cand#12", kNaoEncontrado}})
    {
        SCOPED_TRACE(std::string(caso.login) + " / " + caso.senha);
        sessao.clear();
        bool resultado = false;
        const TRespostaSessao r = entrar("CAN", caso.login, caso.senha, &resultado);
        EXPECT_EQ(resultado, caso.alerta == nullptr);
        // No alert expected means an empty list, so a message shown beside a successful login
        // would fail too.
        EXPECT_EQ(r.alertas, caso.alerta ? std::vector<std::string>{alerta(caso.alerta)} : std::vector<std::string>{});
        EXPECT_EQ(idLogado(aCandidato), caso.alerta ? 0 : 7);
    }
}

TEST_F(WebLoginDb, FailedAttemptsAreLimitedPerLoginAndPerAddressBeforeAnythingIsCompared)
{
    pessoa(1, "52998224725", "Segredo#1");
    // Five failures are the limit of one login within fifteen minutes.
    for (int i = 0; i < 5; ++i)
        entrar("COL", "52998224725", "errada");
    bool resultado = true;
    TRespostaSessao r = entrar("COL", "52998224725", "Segredo#1", &resultado);
    EXPECT_FALSE(resultado) << "the sixth attempt, even with the right password";
    EXPECT_EQ(r.alertas, std::vector<std::string>{alerta(MSG_MUITAS_TENTATIVAS)});

    // Another address is refused as well: the limit is the login's.
    endereco = "198.51.100.7";
    entrar("COL", "52998224725", "Segredo#1", &resultado);
    EXPECT_FALSE(resultado);

    // Fifteen minutes later the login may try again.
    const auto inicio = std::chrono::steady_clock::now();
    TTentativasLogin::instancia().setRelogio([inicio] { return inicio + std::chrono::minutes(16); });
    entrar("COL", "52998224725", "Segredo#1", &resultado);
    EXPECT_TRUE(resultado);

    // One address trying many logins stops at 20 failures.
    TTentativasLogin::instancia().limpar();
    // Drops the shifted clock, which would otherwise stay in the shared counter for the tests that
    // run later.
    TTentativasLogin::instancia().setRelogio({});
    endereco = "203.0.113.5";
    // The endings run from 10 to 29, a different login each time, so none reaches its own limit of
    // five and only the address adds up to 20. These CPFs have wrong check digits, yet their
    // attempts count as failures all the same.
    for (int i = 0; i < 20; ++i)
        entrar("CAN", "000.000.000-" + std::to_string(10 + i), "errada");
    // The new session shows that the limit follows the address and not the browser's session.
    sessao.clear();
    // This login has no failures of its own since the reset and the password is right, so only the
    // address can be the reason for the refusal.
    r = entrar("COL", "52998224725", "Segredo#1", &resultado);
    EXPECT_FALSE(resultado);
    EXPECT_EQ(r.alertas, std::vector<std::string>{alerta(MSG_MUITAS_TENTATIVAS)});
}

} // namespace
