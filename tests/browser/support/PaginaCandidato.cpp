// The candidate's way in for the browser tests, until the candidate portal has its own login page: a page that logs
// a candidate in through the portal's login service with the CPF and password typed, as that page will. Beside it,
// "/teste/paginas" lists the registered page classes, one a line, and "/teste/abrir/<Classe>" opens the page of that
// class for the session, as a menu entry would, and answers "aberta" or "negada: " with the refusal.
#include "IWApplication.h"
#include "IWControls.h"
#include "IWServer.h"
#include "IWTemplateProcessor.h"
#include "support/SessaoTeste.h"
#include "uWebLogin.h"
#include "wUserSession.h"

class TWebTesteLoginCandidato : public TIWAppForm
{
public:
    explicit TWebTesteLoginCandidato(TIWApplication& app) : TIWAppForm(app)
    {
        Title = "Portal do Candidato";
        auto* processor = Create<TIWTemplateProcessorHTML>("processor");
        processor->MasterTemplate = "default-no-menu.html";
        TemplateProcessor = processor;
        txtCpf = Create<TIWEdit>("txtCpfCandidato");
        txtCpf->Css = "form-control";
        txtSenha = Create<TIWEdit>("txtSenhaCandidato");
        txtSenha->Css = "form-control";
        txtSenha->PasswordPrompt = true;
        auto* entrar = Create<TIWLink>("lnkLoginCandidato");
        entrar->Caption = "Login";
        entrar->OnClick = [this](TIWControl*) { logar(); };
        lblCandidato = Create<TIWLabel>("lblCandidato");
    }

    // Who is logged in as candidate, so that a test sees the login last through what it opened since.
    void IWAppFormRender() override
    {
        TIWAppForm::IWAppFormRender();
        const auto* s = dynamic_cast<const TUserSession*>(Application().Data());
        const TWebUser* candidato = s && s->isAcessivel(aCandidato) ? s->getWebUser(aCandidato) : nullptr;
        lblCandidato->Caption = candidato ? "Candidato: " + candidato->getNome() : std::string("Nenhum candidato");
    }

private:
    void logar()
    {
        {
            TWebLogin servico("CAN", true);
            servico.login(txtCpf->Text, txtSenha->Text);
        }
        txtSenha->Text.clear();
    }

    TIWEdit* txtCpf;
    TIWEdit* txtSenha;
    TIWLabel* lblCandidato;
};

void registrarPaginaCandidatoTeste()
{
    TIWFormRegistry::Register<TWebTesteLoginCandidato>("TWebTesteLoginCandidato");
    TIWServer::RegisterContentHandler("/teste/paginas", [](TIWApplication&, const TIWRequest&, TIWResponse& response) {
        for (const std::string& nome : TIWFormRegistry::Names())
            response.body += nome + "\n";
        response.contentType = "text/plain; charset=utf-8";
        return true;
    });
    TIWServer::RegisterContentHandler(
        "/teste/abrir/", [](TIWApplication& app, const TIWRequest& request, TIWResponse& response) {
            response.contentType = "text/plain; charset=utf-8";
            return abrirPaginaTeste(app, request.path.substr(std::string("/teste/abrir/").size()), response);
        });
}
