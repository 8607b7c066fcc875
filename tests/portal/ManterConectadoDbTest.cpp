// "Manter conectado": the cookie holds only an opaque token, the server its digest; the automatic login goes through
// every rule of the employee login but the password.
#include "support/LoginPortalDb.h"
#include "uWebLogin.h"
#include "wManterConectado.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{

class ManterConectadoDb : public LoginPortalDb
{
protected:
    void SetUp() override
    {
        LoginPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        pessoa(1, "52998224725", "Segredo#1");
    }

    // Logs the employee in as the login page does with "Manter conectado" checked; answers the cookie written.
    TIWCookie entrarLembrando()
    {
        const TRespostaSessao r = naSessao([](TIWApplication&, TUserSession&) {
            ASSERT_TRUE(TWebLogin("COL", true).login("52998224725", "Segredo#1"));
            criarCookieInfoColab("52998224725", "Segredo#1");
        });
        for (const TIWCookie& c : r.cookies)
            if (c.name == COOKIE_INFO_COLAB)
                return c;
        ADD_FAILURE() << "no remember-me cookie";
        return {};
    }

    // A new browser carrying the cookie opens the start page: whether the automatic login ran, and where it went.
    std::pair<bool, TRespostaSessao> abrirCom(const std::string& valor)
    {
        sessao.clear();
        lembrar = valor;
        bool resultado = false;
        TRespostaSessao r = naSessao([&](TIWApplication&, TUserSession&) { resultado = checarCookieInfoColab(); });
        return {resultado, r};
    }

    int32_t pessoaDoToken(const std::string& token)
    {
        int32_t id = -1;
        naSessao([&](TIWApplication&, TUserSession&) { id = pessoaDoTokenManterConectado(token); });
        return id;
    }

    std::string valor(const std::string& sql)
    {
        const TPgResult r = conexao->executar(sql);
        return r.linhas() == 0 || r.nulo(0, 0) ? std::string() : std::string(r.valor(0, 0));
    }
};

TEST_F(ManterConectadoDb, TheCookieIsAnOpaqueTokenWhoseDigestOnlyTheServerKeeps)
{
    const TIWCookie cookie = entrarLembrando();
    EXPECT_TRUE(std::regex_match(cookie.value, std::regex("[0-9a-f]{32}"))) << cookie.value;
    EXPECT_TRUE(cookie.httpOnly);
    EXPECT_EQ(cookie.path, "/");
    ASSERT_TRUE(cookie.expires.has_value());
    const auto dias =
        std::chrono::duration_cast<std::chrono::hours>(*cookie.expires - std::chrono::system_clock::now()).count() /
        24.0;
    EXPECT_NEAR(dias, 60, 1);
    EXPECT_EQ(valor("select digesto from portal_manter_conectado where idPessoa = 1"), digestoSha256(cookie.value));
    EXPECT_EQ(valor("select count(*) from portal_manter_conectado where digesto like '%" + cookie.value + "%'"), "0");
    EXPECT_EQ(valor("select round(extract(epoch from dataExpiracao - dataCriacao) / 86400) "
                    "from portal_manter_conectado where idPessoa = 1"),
              "60");
}

TEST_F(ManterConectadoDb, ASecondIssueRevokesTheFirstAndLogoutRevokesTheOneItCarries)
{
    const std::string primeiro = entrarLembrando().value;
    const std::string segundo = entrarLembrando().value;
    EXPECT_NE(primeiro, segundo);
    EXPECT_EQ(pessoaDoToken(primeiro), 0);
    EXPECT_EQ(pessoaDoToken(segundo), 1);

    lembrar = segundo;
    const TRespostaSessao saida = naSessao([](TIWApplication&, TUserSession& s) { s.logout(); });
    EXPECT_EQ(saida.cookie(COOKIE_INFO_COLAB), "none");
    EXPECT_EQ(pessoaDoToken(segundo), 0);
}

TEST_F(ManterConectadoDb, AValidTokenLogsItsOwnerInAndAnyOtherOpensTheLoginPage)
{
    const std::string token = entrarLembrando().value;
    const std::string expirado = entrarLembrando().value;
    conexao->Execute("update portal_manter_conectado set dataExpiracao = localtimestamp - interval '1 minute', "
                     "revogado = '0' where digesto = '" +
                     digestoSha256(expirado) + "'");
    const std::string valido = entrarLembrando().value;

    // No token at all: nothing happens.
    for (const char* semToken : {"", "none", "abc", "52998224725#@0123456789abcdef0123456789abcdef"})
    {
        SCOPED_TRACE(semToken);
        EXPECT_FALSE(abrirCom(semToken).first);
    }
    // A token the server does not keep as valid: the login page.
    for (const std::string& invalido : {token, expirado, std::string("0123456789abcdef0123456789abcdef")})
    {
        SCOPED_TRACE(invalido);
        const auto [resultado, r] = abrirCom(invalido);
        EXPECT_TRUE(resultado);
        EXPECT_EQ(r.pagina, "TWebPortalColaborador");
        naSessao([](TIWApplication&, TUserSession& s) { EXPECT_FALSE(s.isAcessivel(aColaborador)); });
    }
    // The valid one, also written in upper case by the browser (each a token of its own: a token logs in once).
    for (const bool maiusculas : {false, true})
    {
        const std::string v = maiusculas ? UpperCase(entrarLembrando().value) : valido;
        const auto [resultado, r] = abrirCom(v);
        EXPECT_TRUE(resultado);
        EXPECT_EQ(r.pagina, "TWebHomeColaborador");
        EXPECT_TRUE(r.alertas.empty());
        lembrar = r.cookie(COOKIE_INFO_COLAB); // the token that login handed over
        naSessao([](TIWApplication&, TUserSession& s) {
            ASSERT_TRUE(s.isAcessivel(aColaborador));
            EXPECT_EQ(s.getWebUser(aColaborador)->getId(), 1);
            EXPECT_EQ(s.getWebUser(aColaborador)->getLogin(), "52998224725");
            EXPECT_EQ(loginCookieInfoColab(), "52998224725");
        });
    }
}

TEST_F(ManterConectadoDb, TheAutomaticLoginKeepsEveryRuleButThePassword)
{
    std::string token = entrarLembrando().value;
    // The password changed since, behind the portal's back: the token still stands for the person.
    conexao->Execute("update pessoas set portal_senha = 'outra' where id = 1");
    const TRespostaSessao entrou = abrirCom(token).second;
    EXPECT_EQ(entrou.pagina, "TWebHomeColaborador");
    token = entrou.cookie(COOKIE_INFO_COLAB);

    // Dismissed beyond the granted days: refused.
    conexao->Execute("update pessoas set dataRescisao = current_date - 3 where id = 1");
    EXPECT_EQ(abrirCom(token).second.pagina, "TWebPortalColaborador");

    // A password never changed: the forced change page.
    conexao->Execute("update pessoas set dataRescisao = null, portal_dataAltSenha = null where id = 1");
    const auto [resultado, r] = abrirCom(token);
    EXPECT_TRUE(resultado);
    EXPECT_EQ(r.pagina, "TWebAlterarSenhaNaoLogado");
}

TEST_F(ManterConectadoDb, EachAutomaticLoginHandsANewTokenAndTheOneUsedStopsWorking)
{
    const std::string usado = entrarLembrando().value;
    const auto [resultado, r] = abrirCom(usado);
    ASSERT_EQ(r.pagina, "TWebHomeColaborador");
    const std::string novo = r.cookie(COOKIE_INFO_COLAB);
    EXPECT_TRUE(std::regex_match(novo, std::regex("[0-9a-f]{32}"))) << novo;
    EXPECT_NE(novo, usado);
    EXPECT_EQ(pessoaDoToken(usado), 0);
    EXPECT_EQ(abrirCom(usado).second.pagina, "TWebPortalColaborador") << "a copy of the used cookie opens nothing";
    EXPECT_EQ(abrirCom(novo).second.pagina, "TWebHomeColaborador");
}

} // namespace
