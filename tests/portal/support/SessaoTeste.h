#pragma once
// Sessions of the portal's db tests: test-only addresses that put a login of a given kind into the request's session
// (as the login pages will) with an access view that allows exactly the points the test names, and that open a page
// by its class as a menu entry would. The server keeps its handlers across starts, so they register once per program.
#include "IWApplication.h"
#include "IWServer.h"
#include "support/PedidoTeste.h"
#include "wAcessoWeb.h"
#include "wUserSession.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

// A view that allows the points it was given.
class TAcessoPontosTeste : public TAcessoWeb
{
public:
    explicit TAcessoPontosTeste(std::vector<std::string> pontos) : fValidos(std::move(pontos))
    {
        for (const std::string& p : fValidos)
            fPontos.push_back(std::make_unique<TPontoAcesso>(p));
    }
    bool temAcesso(const std::string& nome) const override
    {
        return !nome.empty() && std::find(fValidos.begin(), fValidos.end(), nome) != fValidos.end();
    }
    const std::vector<std::string>* getAcessosValidos() const override { return &fValidos; }
    const TPontoAcesso* getPontoAcesso(const std::string& nome) const override
    {
        for (const auto& p : fPontos)
            if (p->getNome() == nome)
                return p.get();
        return nullptr;
    }

private:
    std::vector<std::string> fValidos;
    std::vector<std::unique_ptr<TPontoAcesso>> fPontos;
};

// Who the next test login is.
struct TLoginTeste
{
    int32_t id = 0;
    std::string nome;
    std::string cpf;
    std::vector<std::string> pontos;
};

inline TLoginTeste& loginTeste()
{
    static TLoginTeste login;
    return login;
}

// "/qx-teste/entrar/<colaborador|gestor|candidato|admin>" logs the person of loginTeste() in at that level (a manager
// is also logged in as employee, as the login page does); "/qx-teste/abrir/<Classe>" opens the page of that class and
// answers "aberta" or "negada: " with the refusal; "/qx-teste/executar" runs acaoTeste() inside the session's
// request, where the data layer reaches the database as the pages do.
inline std::function<void()>& acaoTeste()
{
    static std::function<void()> acao;
    return acao;
}

// Opens the page of the class in the session, as a menu entry would, and answers "aberta" or "negada: " with the
// refusal; false when no page has that class.
inline bool abrirPaginaTeste(TIWApplication& app, const std::string& nomeClasse, TIWResponse& response)
{
    const TIWFormClass* classe = TIWFormRegistry::Find(nomeClasse);
    if (!classe)
        return false;
    try
    {
        app.CreateForm(*classe)->Show();
        response.body = "aberta";
    }
    catch (const EIWAccessDenied& e)
    {
        response.body = std::string("negada: ") + e.what();
    }
    return true;
}

inline void registrarRotasTeste()
{
    static const bool registrado = [] {
        TIWServer::RegisterContentHandler(
            "/qx-teste/", [](TIWApplication& app, const TIWRequest& request, TIWResponse& response) {
                auto* s = dynamic_cast<TUserSession*>(app.Data());
                if (!s)
                    return false;
                const std::string entrar = "/qx-teste/entrar/", abrir = "/qx-teste/abrir/";
                if (request.path.rfind(entrar, 0) == 0)
                {
                    const std::string tipo = request.path.substr(entrar.size());
                    const TLoginTeste& l = loginTeste();
                    auto usuario = [&l](const char* nivel) {
                        auto u = std::make_unique<TWebUser>();
                        u->setId(l.id);
                        u->setIdPessoa(l.id);
                        u->setNivel(nivel);
                        u->setNome(l.nome);
                        u->setApelido(l.nome.substr(0, l.nome.find(' ')));
                        u->setCpf(l.cpf);
                        return u;
                    };
                    if (tipo == "colaborador" || tipo == "gestor")
                    {
                        s->setUserAccess(aColaborador, usuario("aColaborador"));
                        s->setAcessoColaborador(std::make_unique<TAcessoPontosTeste>(l.pontos));
                        s->setAtualUser(aColaborador);
                    }
                    if (tipo == "gestor")
                    {
                        s->setUserAccess(aGestor, usuario("aGestor"));
                        s->setAcessoGestor(std::make_unique<TAcessoPontosTeste>(l.pontos));
                        s->setAtualUser(aGestor);
                    }
                    if (tipo == "candidato")
                    {
                        s->setUserAccess(aCandidato, usuario("aCandidato"));
                        s->setAcessoCandidato(std::make_unique<TAcessoPontosTeste>(l.pontos));
                        s->setAtualUser(aCandidato);
                    }
                    if (tipo == "admin")
                    {
                        // A login at the administration level whose user holds no right in the suite.
                        auto admin = usuario("aAdmin");
                        admin->setLogin("admin.sem.direito");
                        admin->setNome("ADMINISTRADORA DO SISTEMA");
                        admin->setApelido("Administradora");
                        admin->setCpf("");
                        admin->setId(0);
                        admin->setIdPessoa(0);
                        s->setUserAccess(aAdmin, std::move(admin));
                        s->setAtualUser(aAdmin);
                    }
                    response.body = s->getMaxLevelUser() > aAnonimo ? "logado" : "anonimo";
                    return true;
                }
                if (request.path == "/qx-teste/executar" && acaoTeste())
                {
                    acaoTeste()();
                    response.body = "executada";
                    return true;
                }
                if (request.path.rfind(abrir, 0) == 0)
                    return abrirPaginaTeste(app, request.path.substr(abrir.size()), response);
                return false;
            });
        return true;
    }();
    (void)registrado;
}

// A browser of the running portal: its session cookie, GETs and events on the page shown.
class NavegadorSessao
{
public:
    NavegadorSessao()
    {
        const TIWResponse nova = pedirPagina();
        if (!nova.cookies.empty())
            cookie = nova.cookies[0].value;
    }
    std::string get(const std::string& caminho = "/") { return pedirPagina(cookie, caminho).body; }
    std::string entrar(const std::string& tipo) { return get("/qx-teste/entrar/" + tipo); }
    std::string abrir(const std::string& classe) { return get("/qx-teste/abrir/" + classe); }
    // Runs the code inside a request of this session.
    void executar(std::function<void()> acao)
    {
        acaoTeste() = std::move(acao);
        get("/qx-teste/executar");
        acaoTeste() = nullptr;
    }
    // An event on a control of the page shown; answers the page that follows (or the download). The form token is
    // read from `pagina` when given (the page as last sent, whose controls the event names), else from a new GET.
    TIWResponse evento(const std::string& controle, const std::string& tipo = "click",
                       const std::vector<std::pair<std::string, std::string>>& campos = {},
                       const std::string& paginaAtual = {})
    {
        std::smatch m;
        const std::string pagina = paginaAtual.empty() ? get() : paginaAtual;
        std::regex_search(pagina, m, std::regex("name=\"qx_csrf\" value=\"([0-9a-f]+)\""));
        TIWRequest request;
        request.method = "POST";
        request.path = "/";
        request.headers["host"] = "localhost";
        request.headers["cookie"] = "QXSID=" + cookie;
        request.values.fields.emplace("qx_csrf", m.size() > 1 ? m[1].str() : std::string());
        request.values.fields.emplace("qx_control", controle);
        request.values.fields.emplace("qx_event", tipo);
        for (const auto& [k, v] : campos)
            request.values.fields.emplace(k, v);
        TIWResponse response;
        HttpExtensionProc(request, response);
        return response;
    }

    std::string cookie;
};
