#pragma once
// The running portal on a real schema, with a browser that keeps its session cookie (a login gives the session a new
// id), a remember-me cookie, a client address, and runs code inside its session as a page's event would: the alerts
// and the page the code leaves shown are what the browser would get.
#include "IWApplication.h"
#include "IWHTMLTag.h"
#include "ServidorPortalDb.h"
#include "Texto.h"
#include "uEncrypt.h"
#include "wFuncoesWeb.h"
#include "wModelo.h"
#include "wTentativasLogin.h"
#include "wUserSession.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// What an action in the session left for the browser.
struct TRespostaSessao
{
    std::vector<std::string> alertas;
    std::string pagina; // the class of the page shown after the action
    std::vector<TIWCookie> cookies;

    std::string cookie(const std::string& nome) const
    {
        for (const TIWCookie& c : cookies)
            if (c.name == nome)
                return c.value;
        return {};
    }
};

// Stand-ins for pages other parts of the portal build, registered only while the program has none of that name:
// the test reads which page was asked for, and the change page what its opener gave it.
class TPaginaLoginTeste : public TWebModeloNaoLogado
{
public:
    using TWebModeloNaoLogado::TWebModeloNaoLogado;
    std::string fNome; // the class it stands for
};

class TPaginaSenhaTeste : public TPaginaLoginTeste, public IFormularioSenha
{
public:
    using TPaginaLoginTeste::TPaginaLoginTeste;
    void prepararTroca(int32_t id, const std::string& login, bool permitirNavegacao) override
    {
        fId = id;
        fLogin = login;
        fPermitirNavegacao = permitirNavegacao;
    }
    int32_t fId = 0;
    std::string fLogin;
    bool fPermitirNavegacao = true;
};

class LoginPortalDb : public ServidorPortalDb
{
protected:
    using TAcao = std::function<void(TIWApplication&, TUserSession&)>;

    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrar();
        substituir<TPaginaLoginTeste>("TWebPortalColaborador");
        substituir<TPaginaLoginTeste>("TWebHomeColaborador");
        substituir<TPaginaLoginTeste>("TWebHomeGestor");
        substituir<TPaginaSenhaTeste>("TWebAlterarSenhaNaoLogado");
        TTentativasLogin::instancia().limpar();
        TTentativasLogin::instancia().setRelogio({});
        conexao->Execute("update portal_configuracao set campologin = 'cpf', diasexpiracaosenha = 0, "
                         "logarCandColab = '0', diasAcessoRescisao = 0");
        conexao->Execute("insert into portal_visao_acessos (codVisao, rotina, operacao, acesso) values "
                         "('COL', 'dados_pessoais', 'ACE', '1'), ('GES', 'gestor_anotacoes', 'ACE', '1'), "
                         "('CAN', 'editar_curriculo', 'ACE', '1')");
    }

    void TearDown() override
    {
        TTentativasLogin::instancia().limpar();
        gAcao() = {};
        ServidorPortalDb::TearDown();
    }

    static std::string senhaArmazenada(const std::string& senha)
    {
        return AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto()));
    }

    // A person who has changed the password already (unless `extras` says otherwise).
    void pessoa(int id, const std::string& cpf, const std::string& senha, const std::string& colunas = {},
                const std::string& valores = {})
    {
        conexao->Execute("insert into pessoas (id, codigo, nome, apelido, tipoPessoa, inativo, cpf, portal_senha, "
                         "portal_dataAltSenha, email, emailEmpresa" +
                         colunas + ") values (" + std::to_string(id) + ", '" + std::to_string(id) + "', 'PESSOA " +
                         std::to_string(id) + "', 'Pessoa', 'F', '0', '" + cpf + "', " +
                         (senha.empty() ? "null" : "'" + senhaArmazenada(senha) + "'") + ", current_date - 10, 'p" +
                         std::to_string(id) + "@casa.example', 'p" + std::to_string(id) + "@empresa.example'" +
                         valores + ")");
    }

    // Runs the action inside the browser's session, as the request of a page event would.
    TRespostaSessao naSessao(const TAcao& acao)
    {
        TIWRequest request;
        request.method = "GET";
        request.path = "/acao-login-teste/";
        request.headers["host"] = "localhost";
        request.peerAddress = endereco;
        if (!encaminhadoPara.empty())
            request.headers["x-forwarded-for"] = encaminhadoPara;
        std::string cookies;
        if (!sessao.empty())
            cookies = "QXSID=" + sessao;
        if (!lembrar.empty())
            cookies += (cookies.empty() ? "" : "; ") + std::string(COOKIE_INFO_COLAB) + "=" + lembrar;
        if (!cookies.empty())
            request.headers["cookie"] = cookies;
        TRespostaSessao resposta;
        gAcao() = [&](TIWApplication& app, TUserSession& s) {
            acao(app, s);
            for (const std::string& linha : app.TakeInitProc())
                if (linha.rfind("qx.mensagem(", 0) == 0)
                    resposta.alertas.push_back(linha.substr(0, linha.rfind(", \"")));
            const auto* substituta = dynamic_cast<const TPaginaLoginTeste*>(app.ActiveForm());
            resposta.pagina = substituta         ? substituta->fNome
                              : app.ActiveForm() ? app.ActiveForm()->ClassName()
                                                 : std::string();
        };
        TIWResponse response;
        HttpExtensionProc(request, response);
        EXPECT_EQ(response.body, "ok");
        resposta.cookies = response.cookies;
        if (const std::string nova = resposta.cookie("QXSID"); !nova.empty())
            sessao = nova;
        return resposta;
    }

    // The alert as the browser gets it for a message, without its title.
    static std::string alerta(const std::string& mensagem) { return "qx.mensagem(" + JavaScriptString(mensagem); }

    std::string sessao;
    std::string lembrar;
    std::string endereco = "192.0.2.10";
    std::string encaminhadoPara;

private:
    template <class T> static void substituir(const std::string& nome)
    {
        if (TIWFormRegistry::Find(nome))
            return;
        TIWFormRegistry::Register(nome, [nome](TIWApplication& app) {
            auto pagina = std::make_unique<T>(app);
            pagina->fNome = nome;
            return pagina;
        });
    }

    static TAcao& gAcao()
    {
        static TAcao acao;
        return acao;
    }

    // Registered once for the program: the server keeps its handlers across starts.
    static void registrar()
    {
        static const bool registrado = [] {
            TIWServer::RegisterContentHandler("/acao-login-teste/",
                                              [](TIWApplication& app, const TIWRequest&, TIWResponse& response) {
                                                  auto* s = dynamic_cast<TUserSession*>(app.Data());
                                                  if (!s || !gAcao())
                                                      return false;
                                                  gAcao()(app, *s);
                                                  response.body = "ok";
                                                  return true;
                                              });
            return true;
        }();
        (void)registrado;
    }
};
