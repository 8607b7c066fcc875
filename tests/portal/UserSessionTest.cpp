/*
 * Exercises the portal's session object and the user record it owns, in memory, with no server or
 * database. A session keeps at most one user per access level, plus a pointer to the current one.
 * Logging out frees some of those users and must move that pointer to a login that is still there.
 * The same session also carries a store of parameters keyed by class and name, the parent page of
 * each menu page and the list of wizard steps already visited. The last test covers values derived
 * from the user record itself.
 */
#include "wUserDefinition.h"
#include "wUserSession.h"

#include <gtest/gtest.h>

namespace
{

// The caller owns the result and hands it to setUserAccess. The level given there as an enum picks
// the slot; the text here is only stored in the user.
std::unique_ptr<TWebUser> usuario(const std::string& nivel, const std::string& nome = "FULANO", bool interno = false)
{
    auto u = std::make_unique<TWebUser>();
    u->setNivel(nivel);
    u->setNome(nome);
    u->setCandidatoInterno(interno);
    return u;
}

// Counts its own destruction, which shows from outside that the session freed the object. The
// counter is borrowed from the test and must still exist when the destructor runs.
class TAcessoTeste : public TAcessoWeb
{
public:
    explicit TAcessoTeste(int* liberados) : fLiberados(liberados) {}
    ~TAcessoTeste() override { ++*fLiberados; }
    int* fLiberados;
};

TEST(UserSession, ANewSessionHasOnlyTheAnonymousLogin)
{
    TUserSession s;
    EXPECT_EQ(s.getMaxLevelUser(), 0);
    EXPECT_EQ(s.getAtualUser(), nullptr);
    EXPECT_EQ(s.getOpcaoAniversariantes(), "T");
    ASSERT_TRUE(s.isAcessivel(aAnonimo));
    EXPECT_EQ(s.getWebUser(aAnonimo)->getLogin(), "Anônimo");
    EXPECT_EQ(s.getWebUser(aAnonimo)->getNome(), "Anônimo");
}

TEST(UserSession, ParameterStore)
{
    TUserSession s;
    // Starts with a value so that the check below proves a failed lookup empties the output
    // instead of leaving the 5.
    Variant v = 5;
    EXPECT_FALSE(s.tryGetValorParametro("TWebNada", "id", v));
    EXPECT_TRUE(v.isEmpty());
    s.addParametro("TWebPagina", "id", 1);
    // The same class and name again: the value is replaced, not added, so the read gives 2.
    s.addParametro("TWebPagina", "id", 2);
    ASSERT_TRUE(s.tryGetValorParametro("TWebPagina", "id", v));
    EXPECT_EQ(v.asInteger(), 2);
    // Keys compare with case.
    EXPECT_FALSE(s.ContainsParametro("twebpagina", "id"));
    // A stored null and a missing name both count as empty, so ParametroIsEmpty alone cannot tell
    // them apart.
    s.addParametro("TWebPagina", "nulo", Variant::Null());
    EXPECT_TRUE(s.ParametroIsEmpty("TWebPagina", "nulo"));
    EXPECT_TRUE(s.ParametroIsEmpty("TWebPagina", "falta"));
    EXPECT_FALSE(s.ParametroIsEmpty("TWebPagina", "id"));
    s.removeParametro("TWebPagina", "id");
    // Removing what is already gone, or belongs to an unknown class, must do nothing.
    s.removeParametro("TWebPagina", "id");
    s.removeParametro("TWebNada", "id");
    EXPECT_FALSE(s.ContainsParametro("TWebPagina", "id"));
}

TEST(UserSession, LogoutOfAnEmployeeWhoIsAlsoManagerLeavesTheAnonymousUser)
{
    TUserSession s;
    int liberados = 0;
    s.setUserAccess(aColaborador, usuario("aColaborador"));
    s.setUserAccess(aGestor, usuario("aGestor"));
    EXPECT_EQ(s.getOpcaoAniversariantes(), "E");
    s.setAcessoColaborador(std::make_unique<TAcessoTeste>(&liberados));
    s.setAcessoGestor(std::make_unique<TAcessoTeste>(&liberados));
    s.setAtualUser(aColaborador);
    s.logout();
    EXPECT_FALSE(s.isAcessivel(aColaborador));
    EXPECT_FALSE(s.isAcessivel(aGestor));
    // One for each access object: logout frees the employee's and the manager's together, although
    // only the employee was current.
    EXPECT_EQ(liberados, 2);
    EXPECT_EQ(s.getAtualUser(), s.getWebUser(aAnonimo));
    Variant v;
    ASSERT_TRUE(s.tryGetValorParametro("redirPortalShortcuts", "userLogged", v));
    // The flag stays in the store as false; logout does not remove it.
    EXPECT_FALSE(v.asBool());
}

TEST(UserSession, LogoutCascadesByLevel)
{
    {
        // From the manager login the employee login goes too; an external candidate stays.
        TUserSession s;
        s.setUserAccess(aColaborador, usuario("aColaborador"));
        s.setUserAccess(aGestor, usuario("aGestor"));
        s.setUserAccess(aCandidato, usuario("aCandidato", "X", false));
        s.setAtualUser(aGestor);
        s.logout();
        EXPECT_FALSE(s.isAcessivel(aColaborador));
        EXPECT_FALSE(s.isAcessivel(aGestor));
        EXPECT_TRUE(s.isAcessivel(aCandidato));
        // With the other two gone, the remaining candidate becomes current rather than the
        // anonymous user.
        EXPECT_EQ(s.getAtualUser(), s.getWebUser(aCandidato));
    }
    {
        // An internal candidate takes the employee and manager logins with it.
        TUserSession s;
        s.setUserAccess(aColaborador, usuario("aColaborador"));
        s.setUserAccess(aGestor, usuario("aGestor"));
        s.setUserAccess(aCandidato, usuario("aCandidato", "X", true));
        EXPECT_EQ(s.getOpcaoAniversariantes(), "T");
        s.setAtualUser(aCandidato);
        s.logout();
        // The level of a new session: just the anonymous login is left.
        EXPECT_EQ(s.getMaxLevelUser(), 0);
    }
    {
        // An external candidate's logout touches nothing else.
        TUserSession s;
        s.setUserAccess(aColaborador, usuario("aColaborador"));
        s.setUserAccess(aCandidato, usuario("aCandidato"));
        s.setAtualUser(aCandidato);
        s.logout();
        EXPECT_TRUE(s.isAcessivel(aColaborador));
        EXPECT_EQ(s.getAtualUser(), s.getWebUser(aColaborador));
    }
    {
        // With only the anonymous login nothing but the shortcut state changes.
        TUserSession s;
        s.setAtualUser(aAnonimo);
        s.logout();
        EXPECT_TRUE(s.isAcessivel(aAnonimo));
        EXPECT_EQ(s.getAtualUser(), s.getWebUser(aAnonimo));
        EXPECT_TRUE(s.ContainsParametro("redirPortalShortcuts", "symbolicPathURL"));
    }
}

TEST(UserSession, ReplacingOrLoggingOutALoginNeverLeavesAFreedCurrentUser)
{
    TUserSession s;
    s.setUserAccess(aColaborador, usuario("aColaborador", "A"));
    s.setAtualUser(aColaborador);
    // This destroys the user that is current, so the session has to point to the new object of the
    // same level.
    s.setUserAccess(aColaborador, usuario("aColaborador", "B"));
    ASSERT_NE(s.getAtualUser(), nullptr);
    EXPECT_EQ(s.getAtualUser()->getNome(), "B");
    s.efetuarLogout(aColaborador);
    // Unlike logout(), which picks another login, logging out one level leaves no current user
    // when it was the current one.
    EXPECT_EQ(s.getAtualUser(), nullptr);
}

TEST(UserSession, MenuLevelsAndWizard)
{
    TUserSession s;
    TIWFormClass lista{"TWebLista", {}};
    EXPECT_EQ(s.getParentLevel("TWebDetalhe"), nullptr);
    s.addMenuLevel("TWebDetalhe", &lista);
    EXPECT_EQ(s.getParentLevel("TWebDetalhe"), &lista);
    s.addItemWizard("TWebPasso1");
    s.addItemWizard("TWebPasso1");
    EXPECT_TRUE(s.isCheckedWizard("TWebPasso1"));
    s.beginWizardControl();
    EXPECT_FALSE(s.isCheckedWizard("TWebPasso1"));
    s.fCountSessionTime = 7;
    s.setActiveForm(nullptr);
    // The count returns to zero even when the form set is null.
    EXPECT_EQ(s.fCountSessionTime, 0);
}

TEST(WebUser, NameForTheHeaderAndOneShotValues)
{
    struct Caso
    {
        const char* nome;
        const char* esperado;
    };
    // The name is cut to the first word and the next one that is not a connective such as DE, DA
    // or DOS. The blank after the first name stays when no second word is taken, as for JOSÉ and
    // for JOÃO DE SÁ. Extra blanks are dropped, and accented capitals must change case too.
    for (const auto& c :
         {Caso{"MARIA DE SOUZA SANTOS", "Maria Souza"}, Caso{"JOSÉ", "José "}, Caso{"ANA DA SILVA", "Ana Silva"},
          Caso{"JOÃO DOS REIS", "João Reis"}, Caso{"JOÃO DE SÁ", "João "}, Caso{"  ÉRICA   ÁVILA ", "Érica Ávila"}})
    {
        TWebUser u;
        u.setNome(c.nome);
        EXPECT_EQ(u.getNomeSobrenome(), c.esperado) << c.nome;
    }
    TWebUser u;
    u.SetMsgMudarSenha("Senha expirada");
    EXPECT_TRUE(u.GetMudarSenha());
    u.SetMsgMudarSenha("");
    EXPECT_FALSE(u.GetMudarSenha());
    u.setPagHomeGestor(30);
    EXPECT_EQ(u.getPagHomeGestor(), 30);
    // Reading the page number clears it, so a second read gives 0.
    EXPECT_EQ(u.getPagHomeGestor(), 0);
}

} // namespace
