#pragma once
// Sessions of each kind for the manager pages, as a login page would leave them: a test-only address puts the logins
// and a manager view into the session and opens a page by class, and a browser's click reaches a page's control.
#include "IWApplication.h"
#include "IWServer.h"
#include "PedidoTeste.h"
#include "wAcessoWeb.h"
#include "wHomeGestorPerfilEquipeDetalhe.h"
#include "wUserSession.h"

#include <algorithm>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

// A view that allows exactly the points it is given.
class TAcessoTeste : public TAcessoWeb
{
public:
    explicit TAcessoTeste(std::vector<std::string> pontos) : fPontos(std::move(pontos))
    {
        for (const std::string& p : fPontos)
            fDeclarados.emplace_back(p);
    }
    bool temAcesso(const std::string& nome) const override
    {
        return std::find(fPontos.begin(), fPontos.end(), nome) != fPontos.end();
    }
    const std::vector<std::string>* getAcessosValidos() const override { return &fPontos; }
    const TPontoAcesso* getPontoAcesso(const std::string& nome) const override
    {
        for (const TPontoAcesso& p : fDeclarados)
            if (p.getNome() == nome)
                return &p;
        return nullptr;
    }

private:
    std::vector<std::string> fPontos;
    std::vector<TPontoAcesso> fDeclarados;
};

namespace sessao_gestor
{

constexpr std::string_view kEntrar = "/gestor-teste/";

// What the next login's manager view allows; every manager point unless a test narrows it.
inline std::vector<std::string>& pontosGestor()
{
    static std::vector<std::string> pontos;
    return pontos;
}

// What the next login's employee view allows.
inline std::vector<std::string>& pontosColaborador()
{
    static std::vector<std::string> pontos = {"dados"};
    return pontos;
}

inline std::vector<std::string> todosPontosGestor()
{
    return {"perfil_equipe_gestor",
            "gestor_anotacoes",
            "peg_pessoais",
            "peg_profissionais",
            "peg_jornada_ponto",
            "peg_contratos",
            "peg_movimentacoes",
            "peg_beneficios",
            "peg_cursos",
            "peg_formacaohistorico",
            "peg_experiencias_profissionais",
            "peg_habilidades",
            "peg_competencias",
            "peg_idiomas",
            "peg_caract_personalidade",
            "rel_recibo_pagamento_equipe"};
}

inline std::unique_ptr<TWebUser> usuario(int32_t id, const std::string& nivel)
{
    auto u = std::make_unique<TWebUser>();
    u->setId(id);
    u->setIdPessoa(id);
    u->setNivel(nivel);
    u->setNome("USUARIO " + std::to_string(id));
    return u;
}

// "/gestor-teste/<kind>/<person>/<page class>[/<member>]": kind "colaborador" (an employee login only), "gestor"
// (employee and manager logins, the manager view of pontosGestor), "semvisao" (both logins, a manager view that
// allows nothing), "candidato" or "anonimo". The member is handed to a member profile directly; the page
// "abrir-perfil" opens the member's profile from the team profile list instead, as its name link does. The body says
// "aberto" or "recusado: " and the reason.
inline void registrar()
{
    static const bool registrado = [] {
        TIWServer::RegisterContentHandler(
            std::string(kEntrar), [](TIWApplication& app, const TIWRequest& request, TIWResponse& response) {
                auto* s = dynamic_cast<TUserSession*>(app.Data());
                if (!s)
                    return false;
                std::vector<std::string> partes;
                std::string resto = request.path.substr(kEntrar.size());
                for (size_t p; (p = resto.find('/')) != std::string::npos; resto.erase(0, p + 1))
                    partes.push_back(resto.substr(0, p));
                partes.push_back(resto);
                if (partes.size() < 3)
                    return false;
                const std::string& tipo = partes[0];
                const auto id = static_cast<int32_t>(std::stoi(partes[1]));
                if (tipo == "colaborador" || tipo == "gestor" || tipo == "semvisao")
                {
                    s->setUserAccess(aColaborador, usuario(id, "aColaborador"));
                    s->setAcessoColaborador(std::make_unique<TAcessoTeste>(pontosColaborador()));
                    s->setAtualUser(aColaborador);
                }
                if (tipo == "gestor" || tipo == "semvisao")
                {
                    s->setUserAccess(aGestor, usuario(id, "aGestor"));
                    s->setAcessoGestor(
                        std::make_unique<TAcessoTeste>(tipo == "gestor" ? pontosGestor() : std::vector<std::string>{}));
                    s->setAtualUser(aGestor);
                }
                if (tipo == "candidato")
                {
                    s->setUserAccess(aCandidato, usuario(id, "aCandidato"));
                    s->setAtualUser(aCandidato);
                }
                try
                {
                    // The member profile as the team profile list opens it, with the person chosen there.
                    if (partes[2] == "abrir-perfil" && partes.size() > 3)
                    {
                        auto* lista = dynamic_cast<TWebModeloHomeGestor*>(
                            app.CreateForm(*TIWFormRegistry::Find("TWebHomeGestorPerfilEquipe")));
                        lista->Show();
                        abrirPerfilMembro(*lista, static_cast<int32_t>(std::stoi(partes[3])));
                        response.body = "aberto";
                        return true;
                    }
                    const TIWFormClass* classe = TIWFormRegistry::Find(partes[2]);
                    if (!classe)
                        return false;
                    TIWAppForm* pagina = app.CreateForm(*classe);
                    if (auto* perfil = dynamic_cast<TWebHomeGestorPerfilEquipeDetalhe*>(pagina);
                        perfil && partes.size() > 3)
                    {
                        perfil->setClasseRetorno(TIWFormRegistry::Find("TWebHomeGestorPerfilEquipe"));
                        perfil->setIdPessoa(partes[3]);
                    }
                    pagina->Show();
                    response.body = "aberto";
                }
                catch (const EIWAccessDenied& e)
                {
                    response.body = std::string("recusado: ") + e.what();
                }
                return true;
            });
        return true;
    }();
    (void)registrado;
}

// A new session logged in as the kind, on the page; answers the cookie and leaves the answer in `corpo`.
inline std::string abrir(const std::string& caminho, std::string& corpo)
{
    const TIWResponse nova = pedirPagina();
    if (nova.cookies.empty())
        return {};
    const std::string cookie = nova.cookies[0].value;
    corpo = pedirPagina(cookie, std::string(kEntrar) + caminho).body;
    return cookie;
}

// A click (or another event) on the control of that HTML name of the page the browser holds (the session's page,
// fetched anew, when none is given).
inline TIWResponse evento(const std::string& cookie, const std::string& controle, const std::string& tipo = "click",
                          const std::vector<std::pair<std::string, std::string>>& campos = {}, std::string pagina = {})
{
    std::smatch m;
    if (pagina.empty())
        pagina = pedirPagina(cookie).body;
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

} // namespace sessao_gestor
