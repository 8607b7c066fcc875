// The guard every page declares: the login, the access point and the team member, asked when the page is created
// and again before every event, with the session's views read live.
#include "IWApplication.h"
#include "IWServer.h"
#include "wAcessoWeb.h"
#include "wModelo.h"
#include "wUserSession.h"

#include <gtest/gtest.h>
#include <set>

namespace
{

// A view that allows a fixed set of points; the test changes the set as an administrator or a block would.
class TAcessoFixo : public TAcessoWeb
{
public:
    explicit TAcessoFixo(std::set<std::string>* pontos) : fPontos(pontos) {}
    bool temAcesso(const std::string& nome) const override { return fPontos->count(nome) > 0; }
    std::set<std::string>* fPontos;
};

std::set<std::string> gEquipe;

class TPaginaLivre : public TWebModeloLogado
{
public:
    using TWebModeloLogado::TWebModeloLogado;
};

class TPaginaPessoas : public TWebModeloPessoas
{
public:
    explicit TPaginaPessoas(TIWApplication& app) : TWebModeloPessoas(app) {}
    void IWAppFormCreate() override
    {
        TWebModeloPessoas::IWAppFormCreate();
        // The first thing a people page does is to read its user.
        nome = sessao()->getWebUser(aColaborador)->getNome();
    }
    std::string nome;

protected:
    TGuardaPagina guarda() const override { return {aColaborador, "holerite", false}; }
};

class TPaginaMembro : public TWebModeloPessoas
{
public:
    using TWebModeloPessoas::TWebModeloPessoas;
    inline static int32_t membro = 0;

protected:
    TGuardaPagina guarda() const override { return {aGestor, "gestor_anotacoes", true}; }
    int32_t membroGuardado() const override { return membro; }
    bool membroNasEquipes(int32_t idGestor, int32_t idMembro) const override
    {
        return gEquipe.count(std::to_string(idGestor) + ":" + std::to_string(idMembro)) > 0;
    }
};

class TPaginaCandidato : public TWebModeloSelecao
{
public:
    using TWebModeloSelecao::TWebModeloSelecao;
};

std::unique_ptr<TWebUser> usuario(int32_t id, const std::string& nivel)
{
    auto u = std::make_unique<TWebUser>();
    u->setId(id);
    u->setNivel(nivel);
    u->setNome("MARIA DE SOUZA SANTOS");
    u->setApelido("MARIA");
    return u;
}

class GuardaPagina : public ::testing::Test
{
protected:
    GuardaPagina() : server(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>()), app(server, "s")
    {
        auto s = std::make_unique<TUserSession>();
        sessao = s.get();
        app.SetData(std::move(s));
        gEquipe.clear();
        TPaginaMembro::membro = 0;
    }
    ~GuardaPagina() override { app.FreeAllForms(); }

    void loginColaborador()
    {
        sessao->setUserAccess(aColaborador, usuario(7, "aColaborador"));
        sessao->setAtualUser(aColaborador);
        sessao->setAcessoColaborador(std::make_unique<TAcessoFixo>(&pontosColaborador));
    }
    void loginGestor()
    {
        sessao->setUserAccess(aGestor, usuario(7, "aGestor"));
        sessao->setAcessoGestor(std::make_unique<TAcessoFixo>(&pontosGestor));
    }

    // Creates the page as a menu click would; the refusal's message, or empty when created.
    template <class T> std::string abrir()
    {
        try
        {
            app.CreateForm<T>()->Show();
            return {};
        }
        catch (const EIWAccessDenied& e)
        {
            return e.what();
        }
    }

    TIWServer server;
    TIWApplication app;
    TUserSession* sessao;
    std::set<std::string> pontosColaborador{"holerite"};
    std::set<std::string> pontosGestor{"gestor_anotacoes"};
};

TEST_F(GuardaPagina, ARefusedPageIsNeverMadeAndTheSessionKeepsItsPage)
{
    auto* anterior = app.CreateForm<TPaginaLivre>();
    anterior->Show();
    const size_t paginas = app.FormCount();

    EXPECT_EQ(abrir<TPaginaPessoas>(), "Requerido login no módulo [Gestão de pessoas]");
    EXPECT_EQ(abrir<TPaginaCandidato>(), "Requerido login no módulo [Seleção]");
    EXPECT_EQ(app.FormCount(), paginas);
    EXPECT_EQ(app.ActiveForm(), anterior);
    EXPECT_EQ(sessao->getActiveForm(), anterior);
    EXPECT_FALSE(anterior->Released());

    // Allowed, the new page takes the previous one's place, which goes exactly once.
    loginColaborador();
    EXPECT_EQ(abrir<TPaginaPessoas>(), "");
    EXPECT_TRUE(anterior->Released());
    EXPECT_EQ(app.ActiveForm()->ClassName(), "(anonymous namespace)::TPaginaPessoas");
    EXPECT_EQ(static_cast<TPaginaPessoas*>(app.ActiveForm())->nome, "MARIA DE SOUZA SANTOS");
}

TEST_F(GuardaPagina, LoginAccessPointAndTeamMemberEachRefuse)
{
    struct Caso
    {
        const char* nome;
        bool colaborador, gestor, ponto, naEquipe;
        int32_t membro;
        const char* mensagem;
        bool loginAusente;
    };
    const char* semPermissao = "Você não tem permissão para acessar essa funcionalidade";
    const Caso casos[] = {
        {"sem login de colaborador", false, true, true, true, 12, "Requerido login no módulo [Gestão de pessoas]",
         true},
        {"sem login de gestor", true, false, true, true, 12, "Requerido login no módulo [Gestão de pessoas]", true},
        {"ponto não liberado", true, true, false, true, 12, semPermissao, false},
        {"membro de outra equipe", true, true, true, false, 12, semPermissao, false},
        {"sem membro ainda", true, true, true, false, 0, "", false},
        {"tudo certo", true, true, true, true, 12, "", false},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.nome);
        sessao->efetuarLogout(aColaborador);
        sessao->efetuarLogout(aGestor);
        if (c.colaborador)
            loginColaborador();
        if (c.gestor)
            loginGestor();
        pontosGestor = c.ponto ? std::set<std::string>{"gestor_anotacoes"} : std::set<std::string>{};
        gEquipe = c.naEquipe ? std::set<std::string>{"7:12"} : std::set<std::string>{};
        TPaginaMembro::membro = c.membro;
        try
        {
            app.CreateForm<TPaginaMembro>();
            EXPECT_STREQ(c.mensagem, "");
        }
        catch (const EIWAccessDenied& e)
        {
            EXPECT_EQ(e.what(), std::string(c.mensagem));
            EXPECT_EQ(e.LoginGone(), c.loginAusente);
        }
    }
}

TEST_F(GuardaPagina, AnOpenPageIsCheckedAgainstTheSessionAsItIsNow)
{
    loginColaborador();
    loginGestor();
    gEquipe = {"7:12"};
    TPaginaMembro::membro = 12;
    TIWAppForm* pagina = app.CreateForm<TPaginaMembro>();
    EXPECT_NO_THROW(pagina->CheckAccess());

    // The member moved to another team, the point was withdrawn, the login ended: each is seen at the next event.
    gEquipe.clear();
    EXPECT_THROW(pagina->CheckAccess(), EIWAccessDenied);
    gEquipe = {"7:12"};
    pontosGestor.clear();
    EXPECT_THROW(pagina->CheckAccess(), EIWAccessDenied);
    pontosGestor = {"gestor_anotacoes"};
    sessao->efetuarLogout(aColaborador);
    try
    {
        pagina->CheckAccess();
        ADD_FAILURE() << "aceita sem login";
    }
    catch (const EIWAccessDenied& e)
    {
        EXPECT_TRUE(e.LoginGone());
    }
}

} // namespace
