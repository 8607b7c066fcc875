// Shortcut addresses under "/colab/" and "/gestor/" on the running portal: what each path opens for a session with
// and without the login and the access point it needs, and what is left pending for the next login.
#include "IWApplication.h"
#include "IWControls.h"
#include "IWTemplateProcessor.h"
#include "support/NavegadorTeste.h"
#include "support/ServidorPortalDb.h"
#include "wAcessoWeb.h"
#include "wRedirecionamento.h"
#include "wUserSession.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

// A view that allows exactly the points it is given.
class TVisaoTeste : public TAcessoWeb
{
public:
    // Takes the list by value and moves it in, so the view owns its points and does not depend on
    // the caller's vector.
    explicit TVisaoTeste(std::vector<std::string> pontos) : fPontos(std::move(pontos)) {}
    bool temAcesso(const std::string& nome) const override
    {
        // Whole-name, case-sensitive match, so a view built from an empty list allows nothing.
        return std::find(fPontos.begin(), fPontos.end(), nome) != fPontos.end();
    }
    // Points at the view's own member: not null even when no point is allowed, and valid only
    // while the view lives.
    const std::vector<std::string>* getAcessosValidos() const override { return &fPontos; }

private:
    std::vector<std::string> fPontos;
};

// The payslip page as the shortcut sees it: it says what it was asked to print.
class TPaginaReciboTeste : public TIWAppForm, public IAlvoAtalhoRecibo
{
public:
    explicit TPaginaReciboTeste(TIWApplication& app) : TIWAppForm(app)
    {
        auto* processor = Create<TIWTemplateProcessorHTML>("processor");
        processor->MasterTemplate = "default-no-menu.html";
        TemplateProcessor = processor;
        lblRecibo = Create<TIWLabel>("lblRecibo");
        // The caption that stays when no shortcut parameters arrive, which tells a plain opening
        // from one made with a month, year and process.
        lblRecibo->Caption = "Recibo do menu";
    }
    void setParametrosAtalho(const std::string& mes, const std::string& ano, const std::string& processo) override
    {
        // Echoes the three values as they arrive, without changing their case, so a test can see
        // what the shortcut handling did to them first.
        lblRecibo->Caption = "Recibo " + mes + "/" + ano + " " + processo;
    }
    bool imprimirReciboAtalho() override { return true; }
    TIWLabel* lblRecibo;
};

// Puts an employee login into the request's session with a view allowing the points after the prefix (comma
// separated), or tells the pending shortcut path.
void registrarApoio()
{
    // The static initialiser runs on the first call only, so the handlers and the page are
    // registered once however many tests call this from SetUp.
    static const bool registrado = [] {
        TIWServer::RegisterContentHandler(
            "/entrar-atalho/", [](TIWApplication& app, const TIWRequest& request, TIWResponse& response) {
                auto* s = dynamic_cast<TUserSession*>(app.Data());
                std::vector<std::string> pontos;
                std::string resto = request.path.substr(std::string("/entrar-atalho/").size());
                // Cuts one name per turn: for "a,b" the body stores "a" and sets i to 1, the step
                // leaves "b", the next find gives npos and the step empties resto, which ends the
                // loop. An empty rest gives no points, and a trailing comma adds no empty one.
                for (size_t i = 0; !resto.empty(); resto = i == std::string::npos ? "" : resto.substr(i + 1))
                    pontos.push_back(resto.substr(0, i = resto.find(',')));
                auto u = std::make_unique<TWebUser>();
                u->setId(1);
                u->setNivel("aColaborador");
                u->setNome("MARIANA SOUZA");
                // Only the employee access is filled, in memory and without reading a person from
                // the database. Tests that log in twice in one session count on the second view
                // replacing the first.
                s->setUserAccess(aColaborador, std::move(u));
                s->setAtualUser(aColaborador);
                s->setAcessoColaborador(std::make_unique<TVisaoTeste>(pontos));
                response.body = "logado";
                return true;
            });
        TIWServer::RegisterContentHandler("/estado-atalho/",
                                          [](TIWApplication& app, const TIWRequest&, TIWResponse& response) {
                                              auto* s = dynamic_cast<TUserSession*>(app.Data());
                                              // The brackets make "nothing pending" a definite
                                              // answer, "[]", which an empty or failed response
                                              // would not match.
                                              response.body = "[" + lerPathAtalho(*s) + "]";
                                              return true;
                                          });
        // Registered under the name of the payslip page, so a form created by that name is the
        // page above, whose caption the tests can read.
        TIWFormRegistry::Register<TPaginaReciboTeste>("TWebHomeColaboradorEmissaoReciboPagamento");
        return true;
    }();
    (void)registrado;
}

// Each test logs in through the entry handler, opens a shortcut and then asks for the pending
// path, all with the same browser, because the login and the pending path live in that browser's
// session.
class AtalhosDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before the browser uses the server.
        if (HasFatalFailure())
            return;
        registrarApoio();
        navegador.abrir();
    }

    std::string pendente() { return navegador.abrir("/estado-atalho/").body; }

    NavegadorTeste navegador;
};

TEST_F(AtalhosDb, AnUnknownOrMalformedShortcutShowsItsPathOnTheNotFoundPageAndLeavesNothingPending)
{
    // The payslip point is granted, so the payslip paths below are refused for their form and not
    // for lack of access.
    navegador.abrir("/entrar-atalho/rel_recibo_pagamento");
    // Months 13 and 0, an unknown process, a missing part, a two-digit year and an extra part each
    // break the payslip form. "/colab/recibo" differs only by its final slash from the address
    // that opens the page in the next test.
    for (const char* caminho :
         {"/colab/recibo/13/2024/fol", "/colab/recibo/12/2024/xyz", "/colab/recibo/12/2024", "/colab/recibo/12/24/fol",
          "/colab/recibo/0/2024/fol", "/colab/recibo/12/2024/fol/1", "/colab/naoexiste/",
          "/colab/recibo", "/gestor/equipe/", "/colab/dados/1"})
    {
        SCOPED_TRACE(caminho);
        const std::string pagina = navegador.abrir(caminho).body;
        EXPECT_NE(pagina.find("Endereço não encontrado"), std::string::npos) << pagina;
        // The surrounding ">" and "<" require the path to be the whole text of an element, so a
        // longer address that merely contains it does not pass.
        EXPECT_NE(pagina.find(std::string(">") + caminho + "<"), std::string::npos) << pagina;
        EXPECT_EQ(pendente(), "[]");
    }
}

TEST_F(AtalhosDb, APayslipShortcutOpensThePageWithItsParametersOnlyWithItsAccessPoint)
{
    // Without the point: the access-denied page, and nothing pending.
    navegador.abrir("/entrar-atalho/dados_pessoais");
    std::string pagina = navegador.abrir("/colab/recibo/12/2024/fol").body;
    EXPECT_NE(pagina.find("Você não tem permissão para acessar essa funcionalidade"), std::string::npos) << pagina;
    EXPECT_EQ(pendente(), "[]");

    // With it: the page, with the root and the parameters in any case.
    navegador.abrir("/entrar-atalho/rel_recibo_pagamento");
    // The page echoes its values unchanged, so "fol" in the caption for "FOL" in the address means
    // the process was lowered before it got there. The next address also varies the case of the
    // shortcut's name.
    pagina = navegador.abrir("/COLAB/recibo/12/2024/FOL").body;
    EXPECT_NE(pagina.find("Recibo 12/2024 fol"), std::string::npos) << pagina;
    EXPECT_EQ(pendente(), "[]");
    pagina = navegador.abrir("/COLAB/RECIBO/12/2024/fol").body;
    EXPECT_NE(pagina.find("Recibo 12/2024 fol"), std::string::npos) << pagina;
    // Without parameters only the word common to both captions is checked: the page opens,
    // whichever caption it shows.
    pagina = navegador.abrir("/colab/recibo/").body;
    EXPECT_NE(pagina.find("Recibo"), std::string::npos) << pagina;
}

TEST_F(AtalhosDb, AFeatureThisProgramDoesNotCarryYetEndsOnTheNotFoundPage)
{
    // Both points are granted, so the not-found page cannot be confused with a refusal for lack of
    // access.
    navegador.abrir("/entrar-atalho/espelho_ponto,qdm_minhas_solicitacoes");
    for (const char* caminho : {"/colab/espelhoponto/", "/colab/solicitacoes/"})
    {
        SCOPED_TRACE(caminho);
        const std::string pagina = navegador.abrir(caminho).body;
        EXPECT_NE(pagina.find("Endereço não encontrado"), std::string::npos) << pagina;
        EXPECT_EQ(pendente(), "[]");
    }
}

TEST_F(AtalhosDb, TheBenefitsShortcutOpensTheBenefitList)
{
    navegador.abrir("/entrar-atalho/beneficios");
    const std::string pagina = navegador.abrir("/colab/beneficios/").body;
    EXPECT_NE(pagina.find("Meus benefícios"), std::string::npos) << pagina;
    EXPECT_EQ(pendente(), "[]");
}

TEST_F(AtalhosDb, TheEmployeeShortcutOpensTheEmployeeHome)
{
    navegador.abrir("/entrar-atalho/dados_pessoais");
    const std::string pagina = navegador.abrir("/colab/").body;
    EXPECT_NE(pagina.find("Home Colaborador"), std::string::npos) << pagina;
    EXPECT_EQ(pendente(), "[]");
}

TEST_F(AtalhosDb, TheManagerHomeNeedsAManagerViewThatAllowsSomething)
{
    // The entry handler sets no manager login or manager view. With an employee logged in, the
    // manager address must answer with the access-denied page and keep no path for a later login.
    navegador.abrir("/entrar-atalho/dados_pessoais");
    const std::string pagina = navegador.abrir("/gestor/").body;
    EXPECT_NE(pagina.find("Você não tem permissão para acessar essa funcionalidade"), std::string::npos) << pagina;
    EXPECT_EQ(pendente(), "[]");
}

} // namespace
