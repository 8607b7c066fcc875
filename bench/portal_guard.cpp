// The page guard is asked before every event: an event on a page that needs a login, an access point and a team
// member should cost at most 1.15 times the same event on a page that declares no guard.
#include "IWApplication.h"
#include "IWControls.h"
#include "IWServer.h"
#include "wAcessoWeb.h"
#include "wModelo.h"
#include "wUserSession.h"

#include <benchmark/benchmark.h>
#include <regex>
#include <set>

namespace
{

// Measures what the page guard adds to a click, by posting the same event to two pages built from
// one template. BM_Evento registers its page, opens a session with a GET, takes the session cookie
// and the form token from the reply, then posts the click repeatedly. The session from
// TControladorBench and this view satisfy the guard, so the guarded run measures a check that
// passes.
class TVisaoBench : public TAcessoWeb
{
public:
    bool temAcesso(const std::string& nome) const override { return pontos.count(nome) > 0; }
    std::set<std::string> pontos{"holerite", "ferias", "gestor_anotacoes", "gestor_equipe"};
};

// The two instantiations differ only in CheckAccess, so the difference in time comes from the
// check.
template <bool comGuarda> class TPaginaBench : public TWebModeloPessoas
{
public:
    explicit TPaginaBench(TIWApplication& app) : TWebModeloPessoas(app)
    {
        lblValor = Create<TIWLabel>("lblValor");
        Create<TIWLink>("lnkContar")->Caption = "Contar";
        static_cast<TIWLink*>(FindComponent("lnkContar"))->OnClick = [this](TIWControl*) {
            lblValor->Caption = std::to_string(++cliques);
        };
    }
    void CheckAccess() override
    {
        // With comGuarda false the body is empty and the override keeps the base check from
        // running through this method.
        if constexpr (comGuarda)
            TWebModeloPessoas::CheckAccess();
    }
    TIWLabel* lblValor;
    int cliques = 0;

protected:
    // The level matches the session's current user and the access point is among the view's
    // pontos; both must stay in step.
    TGuardaPagina guarda() const override { return {aGestor, "gestor_anotacoes", true}; }
    int32_t membroGuardado() const override { return 12; }
    // Answers from a constant equal to membroGuardado, so the team lookup adds no query to the
    // measured time.
    bool membroNasEquipes(int32_t, int32_t idMembro) const override { return idMembro == 12; }
};

// Every session holds an employee and a manager login with their views, as after a login.
class TControladorBench : public TIWServerControllerBase
{
public:
    void OnNewSession(TIWApplication& app) override
    {
        auto s = std::make_unique<TUserSession>();
        for (TNivelAcesso nivel : {aColaborador, aGestor})
        {
            auto u = std::make_unique<TWebUser>();
            u->setId(7);
            s->setUserAccess(nivel, std::move(u));
        }
        s->setAtualUser(aGestor);
        s->setAcessoColaborador(std::make_unique<TVisaoBench>());
        s->setAcessoGestor(std::make_unique<TVisaoBench>());
        app.SetData(std::move(s));
    }
};

template <bool comGuarda> void BM_Evento(benchmark::State& state)
{
    // Separate names, because both pages are registered in the same process.
    const char* classe = comGuarda ? "TPaginaBenchComGuarda" : "TPaginaBenchSemGuarda";
    TIWFormRegistry::Register<TPaginaBench<comGuarda>>(classe);
    TIWServer::SetMainForm(classe);
    TIWServer server(TIWServerOptions{}, std::make_unique<TControladorBench>());

    TIWRequest get;
    get.method = "GET";
    get.path = "/";
    get.headers["host"] = "portal.local";
    TIWResponse pagina;
    server.Process(get, pagina);
    std::string sessao;
    for (const auto& c : pagina.cookies)
        if (c.name == "QXSID")
            sessao = c.value;
    std::smatch m;
    // The match points into pagina.body, so pagina must stay alive and unchanged until m[1] is
    // copied. Without a match m[1] gives an empty token.
    std::regex_search(pagina.body, m, std::regex("name=\"qx_csrf\" value=\"([0-9a-f]+)\""));

    TIWRequest evento;
    evento.method = "POST";
    evento.path = "/";
    evento.headers["host"] = "portal.local";
    evento.headers["cookie"] = "QXSID=" + sessao;
    evento.values.fields.emplace("qx_csrf", m[1].str());
    // The control is addressed by its name in capitals: "lnkContar" is posted as LNKCONTAR.
    evento.values.fields.emplace("qx_control", "LNKCONTAR");
    evento.values.fields.emplace("qx_event", "click");
    for (auto _ : state)
    {
        TIWResponse resposta;
        server.Process(evento, resposta);
        // A refused event skips the handler's work and would look fast, so it is reported as an
        // error.
        if (resposta.status != 200)
            state.SkipWithError("evento recusado");
        benchmark::DoNotOptimize(resposta.body);
    }
}

} // namespace

BENCHMARK(BM_Evento<false>)->Name("BM_EventoSemGuarda")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Evento<true>)->Name("BM_EventoComGuarda")->Unit(benchmark::kMicrosecond);
