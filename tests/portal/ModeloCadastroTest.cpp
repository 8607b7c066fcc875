// The registration wizard's steps: next and back through the wizard menu, the last step's "Concluir", and a post
// that fails keeping the user, the step and what was typed.
#include "IWApplication.h"
#include "IWControls.h"
#include "IWLinkRH.h"
#include "IWServer.h"
#include "IWTHTMLListRH.h"
#include "uExceptions.h"
#include "uMenu.h"
#include "wModeloCadastro.h"
#include "wUserSession.h"

#include <gtest/gtest.h>

// A wizard of three steps over one in-memory record; page classes are found by name, so they live outside any
// namespace.
class TWebTestePassoBase : public TWebModeloCadastro
{
public:
    explicit TWebTestePassoBase(TIWApplication& app) : TWebModeloCadastro(app)
    {
        txtNome = Create<TIWEdit>("txtNome");
        dados.addFieldDef("nome", TFieldType::ftString, 60);
        dados.CreateDataSet();
        DataSource1.DataSet = &dados;
        // Without a master template the page itself lays out the menu.
        lstMenu->SetParent(this);
    }
    void load() override
    {
        dados.Append();
        if (falharGravacao)
            dados.BeforePost.add([](TDataSet&) { throw EBaseException("Valor recusado pelo banco."); });
    }
    void getup() override { dados.FieldByName("nome").setAsString(txtNome->Text); }
    void setMenu() override
    {
        menu = std::make_unique<TWebMenu>(nullptr, this, lstMenu);
        menu->addParent("Cadastro", "fa-user");
        const char* passos[] = {"TWebTestePasso1", "TWebTestePasso2", "TWebTestePasso3"};
        for (const char* passo : passos)
            menu->addWizard(
                passo, passo, passo, [passo](TIWControl*) { CreateWebForm(passo)->Show(); }, "Cadastro", "fa-pencil");
        menu->setConcluirClick([](TIWControl*) { ++concluidos; });
        menu->montarMenu();
        processarWizardDiv();
    }

    inline static bool falharGravacao = false;
    inline static int concluidos = 0;
    TIWEdit* txtNome;
    TDataSet dados;
};
class TWebTestePasso1 : public TWebTestePassoBase
{
public:
    using TWebTestePassoBase::TWebTestePassoBase;
};
class TWebTestePasso2 : public TWebTestePassoBase
{
public:
    using TWebTestePassoBase::TWebTestePassoBase;
};
class TWebTestePasso3 : public TWebTestePassoBase
{
public:
    using TWebTestePassoBase::TWebTestePassoBase;
};

namespace
{

class ModeloCadastro : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TIWFormRegistry::Register<TWebTestePasso1>("TWebTestePasso1");
        TIWFormRegistry::Register<TWebTestePasso2>("TWebTestePasso2");
        TIWFormRegistry::Register<TWebTestePasso3>("TWebTestePasso3");
    }
    ModeloCadastro()
        : server(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>()), app(server, "s"),
          escopo(app, nullptr, nullptr)
    {
        auto s = std::make_unique<TUserSession>();
        sessao = s.get();
        app.SetData(std::move(s));
        auto candidato = std::make_unique<TWebUser>();
        candidato->setNivel("aCandidato");
        sessao->setUserAccess(aCandidato, std::move(candidato));
        sessao->setAtualUser(aCandidato);
        TWebTestePassoBase::falharGravacao = false;
        TWebTestePassoBase::concluidos = 0;
    }
    ~ModeloCadastro() override { app.FreeAllForms(); }

    TWebTestePassoBase* atual() { return static_cast<TWebTestePassoBase*>(app.ActiveForm()); }
    // As the browser does: the step is shown, then its button clicked.
    void proximo(const std::string& nome)
    {
        atual()->RenderPage();
        atual()->txtNome->Text = nome;
        atual()->lnkContinuar->DoEvent(TIWEventKind::Click);
        app.FreeReleasedForms();
    }

    TIWServer server;
    TIWApplication app;
    TIWRequestScope escopo;
    TUserSession* sessao;
};

TEST_F(ModeloCadastro, ProximoWalksTheStepsAndTheLastOneConcludes)
{
    CreateWebForm("TWebTestePasso1")->Show();
    atual()->RenderPage();
    EXPECT_EQ(atual()->lnkContinuar->Caption, "Próximo");

    proximo("Ana");
    ASSERT_EQ(atual()->ClassName(), "TWebTestePasso2");
    EXPECT_TRUE(sessao->isCheckedWizard("TWebTestePasso1"));
    // "Voltar" on the second step saves it and goes back to the first, whose link now carries the check badge.
    atual()->RenderPage();
    atual()->txtNome->Text = "Bia";
    atual()->lnkVoltar->DoEvent(TIWEventKind::Click);
    app.FreeReleasedForms();
    ASSERT_EQ(atual()->ClassName(), "TWebTestePasso1");
    const std::string pagina = atual()->RenderPage();
    EXPECT_NE(pagina.find("fa-check"), std::string::npos);
    EXPECT_NE(pagina.find("fieldsetControl('wizard_list');"), std::string::npos);

    proximo("Ana");
    proximo("Bia");
    ASSERT_EQ(atual()->ClassName(), "TWebTestePasso3");
    const std::string ultimo = atual()->RenderPage();
    EXPECT_EQ(atual()->lnkContinuar->Caption, "Concluir");
    EXPECT_NE(ultimo.find("<span class=\"hidden-xs\">Concluir</span>"), std::string::npos);
    proximo("Caio");
    EXPECT_EQ(TWebTestePassoBase::concluidos, 1);
}

TEST_F(ModeloCadastro, AFailedPostKeepsTheUserTheStepAndWhatWasTyped)
{
    TWebTestePassoBase::falharGravacao = true;
    CreateWebForm("TWebTestePasso1")->Show();
    auto* passo = atual();
    passo->RenderPage();
    proximo("Ana <b>");

    EXPECT_EQ(atual(), passo);
    EXPECT_FALSE(passo->Salvou());
    EXPECT_FALSE(sessao->isCheckedWizard("TWebTestePasso1"));
    EXPECT_TRUE(sessao->isAcessivel(aCandidato));
    EXPECT_EQ(passo->dados.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(passo->txtNome->Text, "Ana <b>");
    const std::vector<std::string> alertas = app.TakeInitProc();
    ASSERT_EQ(alertas.size(), 1u);
    EXPECT_NE(alertas[0].find("Erro no cadastro"), std::string::npos);
    EXPECT_NE(alertas[0].find("Valor recusado pelo banco."), std::string::npos);
    // Leaving by the step list is refused while the step was never saved.
    EXPECT_FALSE(passo->validarEstado());
}

} // namespace
