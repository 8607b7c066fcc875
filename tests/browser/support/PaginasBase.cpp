// Pages of the browser-test build on the portal's base pages, without the database: a start page without login, a
// people page that needs the employee login (given by a test link), and a wizard of three steps over an in-memory
// record.
#include "DataSet.h"
#include "IWApplication.h"
#include "IWControls.h"
#include "IWTHTMLListRH.h"
#include "uMenu.h"
#include "wModelo.h"
#include "wModeloCadastro.h"
#include "wUserSession.h"

namespace
{

TIWLink* link(TIWComponent& pagina, const std::string& nome)
{
    auto* l = pagina.Create<TIWLink>(nome);
    l->Caption = nome;
    return l;
}

} // namespace

// Page classes are found by their names, so these live outside any namespace.
class TWebTesteBaseInicio : public TWebModeloLogado
{
public:
    explicit TWebTesteBaseInicio(TIWApplication& app) : TWebModeloLogado(app)
    {
        Title = "Início";
        Create<TIWLabel>("lblInicio")->Caption = "Página inicial";
        link(*this, "lnkAbrirPessoas")->OnClick = [](TIWControl*) { CreateWebForm("TWebTesteBasePessoas")->Show(); };
        link(*this, "lnkEntrar")->OnClick = [this](TIWControl*) {
            auto usuario = std::make_unique<TWebUser>();
            usuario->setNome("MARIA DE SOUZA SANTOS");
            usuario->setApelido("MARIA");
            usuario->setNivel("aColaborador");
            sessao()->setUserAccess(aColaborador, std::move(usuario));
            sessao()->setAtualUser(aColaborador);
            CreateWebForm("TWebTesteBasePessoas")->Show();
        };
        link(*this, "lnkVoltar")->OnClick = [this](TIWControl*) { retornar(); };
        link(*this, "lnkCadastro")->OnClick = [this](TIWControl*) {
            sessao()->beginWizardControl();
            CreateWebForm("TWebTesteBasePasso1")->Show();
        };
    }
};

class TWebTesteBasePessoas : public TWebModeloPessoas
{
public:
    explicit TWebTesteBasePessoas(TIWApplication& app) : TWebModeloPessoas(app)
    {
        Create<TIWLabel>("lblPessoas")->Caption = "Gestão de pessoas";
        lblAcao = Create<TIWLabel>("lblAcao");
        // The login ends while the page stays open (another tab logged out, say).
        link(*this, "lnkDerrubar")->OnClick = [this](TIWControl*) { sessao()->efetuarLogout(aColaborador); };
        link(*this, "lnkAcao")->OnClick = [this](TIWControl*) { lblAcao->Caption = "Ação executada"; };
    }
    TIWLabel* lblAcao;
};

class TWebTesteBasePasso : public TWebModeloCadastro
{
public:
    explicit TWebTesteBasePasso(TIWApplication& app) : TWebModeloCadastro(app)
    {
        txtValor = Create<TIWEdit>("txtValor");
        dados.addFieldDef("valor", TFieldType::ftString, 40);
        dados.CreateDataSet();
        DataSource1.DataSet = &dados;
    }
    void load() override { dados.Append(); }
    void getup() override { dados.FieldByName("valor").setAsString(txtValor->Text); }
    void setMenu() override
    {
        menu = std::make_unique<TWebMenu>(nullptr, this, lstMenu);
        menu->addParent("Cadastro", "fa-pencil");
        const char* passos[][2] = {
            {"TWebTesteBasePasso1", "Dados"}, {"TWebTesteBasePasso2", "Endereço"}, {"TWebTesteBasePasso3", "Contato"}};
        for (const auto& [classe, titulo] : passos)
            menu->addWizard(
                classe, classe, titulo, [classe](TIWControl*) { CreateWebForm(classe)->Show(); }, "Cadastro",
                "fa-check-square-o");
        menu->setConcluirClick([](TIWControl*) {
            CreateWebForm("TWebTesteBaseInicio")->Show();
            UserMessage("Cadastro concluído", "Aviso", 64);
        });
        menu->montarMenu();
        processarWizardDiv();
    }

    TIWEdit* txtValor;
    TDataSet dados;
};
class TWebTesteBasePasso1 : public TWebTesteBasePasso
{
public:
    using TWebTesteBasePasso::TWebTesteBasePasso;
};
class TWebTesteBasePasso2 : public TWebTesteBasePasso
{
public:
    using TWebTesteBasePasso::TWebTesteBasePasso;
};
class TWebTesteBasePasso3 : public TWebTesteBasePasso
{
public:
    using TWebTesteBasePasso::TWebTesteBasePasso;
};

void registrarPaginasBase()
{
    TIWFormRegistry::Register<TWebTesteBaseInicio>("TWebTesteBaseInicio");
    TIWFormRegistry::Register<TWebTesteBasePessoas>("TWebTesteBasePessoas");
    TIWFormRegistry::Register<TWebTesteBasePasso1>("TWebTesteBasePasso1");
    TIWFormRegistry::Register<TWebTesteBasePasso2>("TWebTesteBasePasso2");
    TIWFormRegistry::Register<TWebTesteBasePasso3>("TWebTesteBasePasso3");
}
