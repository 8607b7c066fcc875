// The side menu and the wizard's step list: the anchors they write, which entries show, the active mark along the
// return chain and the wizard's navigation.
#include "IWApplication.h"
#include "IWLinkRH.h"
#include "IWServer.h"
#include "IWTHTMLListRH.h"
#include "uMenu.h"
#include "wAcessoWeb.h"
#include "wModelo.h"
#include "wUserSession.h"

#include <gtest/gtest.h>
#include <set>

// Page classes are found by their names, so these live outside any namespace.
class TWebTesteMenuLista : public TWebModeloLogado
{
public:
    using TWebModeloLogado::TWebModeloLogado;
};
class TWebTesteMenuDetalhe : public TWebModeloLogado
{
public:
    using TWebModeloLogado::TWebModeloLogado;
};
class TWebTesteMenuItem : public TWebModeloLogado
{
public:
    using TWebModeloLogado::TWebModeloLogado;
};

namespace
{

class TVisaoFixa : public TAcessoWeb
{
public:
    explicit TVisaoFixa(std::vector<std::string> pontos) : fPontos(std::move(pontos)) {}
    bool temAcesso(const std::string& nome) const override
    {
        return std::find(fPontos.begin(), fPontos.end(), nome) != fPontos.end();
    }
    const std::vector<std::string>* getAcessosValidos() const override { return &fPontos; }
    std::vector<std::string> fPontos;
};

const TPontoAcesso kHolerite("holerite");
const TPontoAcesso kFerias("ferias");

class Menu : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TIWFormRegistry::Register<TWebTesteMenuLista>("TWebTesteMenuLista");
        TIWFormRegistry::Register<TWebTesteMenuDetalhe>("TWebTesteMenuDetalhe");
        TIWFormRegistry::Register<TWebTesteMenuItem>("TWebTesteMenuItem");
    }

    Menu() : server(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>()), app(server, "s")
    {
        auto s = std::make_unique<TUserSession>();
        sessao = s.get();
        app.SetData(std::move(s));
        auto colaborador = std::make_unique<TWebUser>();
        colaborador->setId(7);
        sessao->setUserAccess(aColaborador, std::move(colaborador));
        sessao->setAtualUser(aColaborador);
        auto visao = std::make_unique<TVisaoFixa>(std::vector<std::string>{"holerite"});
        this->visao = visao.get();
        sessao->setAcessoColaborador(std::move(visao));
    }
    ~Menu() override
    {
        menu.reset();
        app.FreeAllForms();
    }

    TWebMenu& criarMenu(TWebModeloLogado* pagina)
    {
        menu = std::make_unique<TWebMenu>(visao, pagina, pagina->lstMenu);
        return *menu;
    }

    TIWServer server;
    TIWApplication app;
    TUserSession* sessao;
    TVisaoFixa* visao;
    std::unique_ptr<TWebMenu> menu;
};

TEST_F(Menu, AnchorsOfEntriesGroupsAndTheLogoutEntry)
{
    auto* pagina = app.CreateForm<TWebTesteMenuItem>();
    // Without a master template the page itself lays out the menu.
    pagina->lstMenu->SetParent(pagina);
    TWebMenu& m = criarMenu(pagina);
    m.addParent("Pessoal <&>", "fa-user", 2, "red");
    m.add(
        "holerite", "TWebTesteMenuLista", "Holerite \"<b>x</b>\"", [](TIWControl*) {}, "fa-money", "Pessoal <&>", {}, 3,
        "green");
    m.add("logout", "LNKLOGOUT", "", "Efetuar Logout", "fa-sign-out", "");
    m.addParent("Sem nada", "");

    const auto& itens = m.getItensMenu();
    ASSERT_EQ(itens.size(), 4u);
    // A group's badge sits beside its title, without "pull-right"; text from data is written as text.
    EXPECT_EQ(itens[0]->html,
              "<a href=\"#\"><i class=\"fa fa-lg fa-fw fa-user\"></i><span class=\"menu-item-parent\">"
              "Pessoal &lt;&amp;&gt;</span><span class=\"badge inbox-badge bg-color-red\">2</span></a>");
    EXPECT_EQ(itens[1]->html,
              "<a href=\"javascript:void(0);\" id=\"LNKMENUHOLERITE\"><i class=\"fa fa-lg fa-fw fa-money\"></i> "
              "<span class=\"menu-item-parent\">Holerite &quot;&lt;b&gt;x&lt;/b&gt;&quot;</span><span class=\"badge "
              "pull-right inbox-badge bg-color-green\">3</span></a>");
    // The logout entry goes through the page's logout link (and its confirmation); it has no link of its own.
    EXPECT_EQ(itens[2]->html, "<a href=\"javascript:void(0);\" id=\"LNKMENULOGOUT\" onclick=\"LNKLOGOUT_onclick()\">"
                              "<i class=\"fa fa-lg fa-fw fa-sign-out\"></i> <span class=\"menu-item-parent\">Efetuar "
                              "Logout</span></a>");
    EXPECT_EQ(pagina->FindComponent("lnkMenulogout"), nullptr);
    EXPECT_NE(pagina->FindComponent("lnkMenuholerite"), nullptr);

    // Drawn: the group holds its entry, the group without entries is left out, and the entry's link takes events.
    m.montarMenu();
    pagina->RenderPage();
    const auto& escritos = pagina->RenderedControls();
    EXPECT_NE(std::find(escritos.begin(), escritos.end(), "LNKMENUHOLERITE"), escritos.end());
    const std::string html = pagina->RenderPage();
    EXPECT_EQ(html.find("Sem nada"), std::string::npos);
    EXPECT_NE(html.find("\"LNKMENUHOLERITE\":{\"click\":true}"), std::string::npos);
}

TEST_F(Menu, EntriesShowOnlyWithTheirPointAndARegisteredPageAndTheClickAsksAgain)
{
    auto* pagina = app.CreateForm<TWebTesteMenuItem>();
    TWebMenu& m = criarMenu(pagina);
    int abertos = 0;
    m.add(
        &kFerias, "TWebTesteMenuLista", "Férias", [&](TIWControl*) { ++abertos; }, "fa-plane", "");
    m.addWizard(
        &kFerias, "TWebTesteMenuLista", "Férias", [&](TIWControl*) { ++abertos; }, "", "fa-plane");
    m.add("futura", "TWebPaginaQueAindaNaoExiste", "Futura", [&](TIWControl*) { ++abertos; }, "fa-x", "", {});
    EXPECT_TRUE(m.getItensMenu().empty());
    EXPECT_TRUE(m.acoesWizard().empty());
    EXPECT_EQ(pagina->FindComponent("lnkMenuferias"), nullptr);
    EXPECT_EQ(pagina->FindComponent("lnkMenufutura"), nullptr);

    m.add(
        &kHolerite, "TWebTesteMenuLista", "Holerite", [&](TIWControl*) { ++abertos; }, "fa-money", "");
    auto* link = dynamic_cast<TIWLinkRH*>(pagina->FindComponent("lnkMenuholerite"));
    ASSERT_NE(link, nullptr);
    link->DoEvent(TIWEventKind::Click);
    EXPECT_EQ(abertos, 1);
    // Withdrawn (or blocked) since the menu was drawn: the click opens nothing.
    visao->fPontos.clear();
    link->DoEvent(TIWEventKind::Click);
    EXPECT_EQ(abertos, 1);
    // The login ended: nothing either.
    sessao->efetuarLogout(aColaborador);
    link->DoEvent(TIWEventKind::Click);
    EXPECT_EQ(abertos, 1);
}

TEST_F(Menu, TheActiveMarkFollowsTheReturnChainAndStopsOnALoop)
{
    auto* pagina = app.CreateForm<TWebTesteMenuItem>();
    // Item returns to Detalhe, Detalhe to Lista, Lista back to Detalhe.
    pagina->setClasseRetorno(TIWFormRegistry::Find("TWebTesteMenuDetalhe"));
    sessao->addMenuLevel("TWebTesteMenuDetalhe", TIWFormRegistry::Find("TWebTesteMenuLista"));
    sessao->addMenuLevel("TWebTesteMenuLista", TIWFormRegistry::Find("TWebTesteMenuDetalhe"));
    TWebMenu& m = criarMenu(pagina);
    EXPECT_TRUE(m.isClasseAtiva("twebtestemenuitem"));
    EXPECT_TRUE(m.isClasseAtiva("TWebTesteMenuLista"));
    EXPECT_FALSE(m.isClasseAtiva("TWebOutra"));

    m.add(
        &kHolerite, "TWebTesteMenuLista", "Holerite", [](TIWControl*) {}, "fa-money", "");
    ASSERT_EQ(m.getItensMenu().size(), 1u);
    EXPECT_TRUE(m.getItensMenu()[0]->active);
}

TEST_F(Menu, WizardStepsAndTheirNavigation)
{
    auto* pagina = app.CreateForm<TWebTesteMenuItem>();
    sessao->beginWizardControl();
    sessao->addItemWizard("TWebTesteMenuLista");
    TWebMenu& m = criarMenu(pagina);
    std::vector<std::string> executadas;
    auto acao = [&](std::string nome) { return [&executadas, nome](TIWControl*) { executadas.push_back(nome); }; };
    m.addWizard("passo1", "TWebTesteMenuLista", "Dados", acao("1"), "", "fa-user");
    m.addWizard("passo2", "TWebTesteMenuDetalhe", "Endereço", acao("2"), "", "fa-home");
    m.addWizard("passo3", "TWebTesteMenuItem", "Contato", acao("3"), "", "fa-phone");
    m.setConcluirClick(acao("concluir"));

    // A step the session already saved shows the check badge before its icon.
    EXPECT_EQ(m.getItensMenu()[0]->html,
              "<a href=\"javascript:void(0);\" id=\"LNKMENUPASSO1\"> <span class=\"pull-left badge badge-cadastro "
              "inbox-badge bg-color-blue\"><i class=\"fa fa-check\"></i></span> <i class=\"fa fa-lg fa-fw "
              "fa-user\"></i> <span class=\"menu-item-parent\">Dados</span></a>");
    EXPECT_EQ(m.getItensMenu()[1]->html.find("fa-check"), std::string::npos);
    EXPECT_NE(m.getItensMenu()[0]->getLink(), nullptr);

    m.executarProximo("TWebTesteMenuLista");
    m.executarProximo("TWebTesteMenuItem");
    m.executarProximo("TWebNenhuma");
    m.executarVoltar("TWebTesteMenuLista");
    m.executarVoltar("TWebTesteMenuItem");
    EXPECT_EQ(executadas, (std::vector<std::string>{"2", "concluir", "concluir", "2"}));
    EXPECT_TRUE(m.isLast("TWebTesteMenuItem"));
    EXPECT_FALSE(m.isLast("TWebTesteMenuDetalhe"));
}

} // namespace
