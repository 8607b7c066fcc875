// The web load generator: runs the browser-test build of the portal (`serve`) pinned to two cores and loads it from
// the others with a thread per request in flight, each browser session from a loopback address of its own, and
// prints the server's CPU (from /proc) beside every rate, so that a busy generator is never taken for a busy server.
//
//   bench_web_load [program] [sessions] [events]
//       500 sessions on the framework's test page (the memory an idle one costs: growth of the server's resident
//       memory / sessions), then 20,000 click and change events from them; page events per second, p50/p95/p99 and
//       the server's CPU; then the same requests, as many in flight, against a bare cpp-httplib server of this build
//       on the same cores, answering as many bytes: the limit, and the ratios to it.
//   bench_web_load home [program] [sessions of each kind] [renders per session]
//       the employee home of 200 logged-in sessions beside the test page of 200 others, 5 renders each, interleaved;
//       both p95s and their ratio (the home's meant to stay within 2 times the test page's); then each page alone,
//       the server's CPU and the database's per render.
//   bench_web_load espelhos [program] [sessions of each page] [changes per session]
//       the period change of the manager's team mirror and of the employee's mirror against its statements alone.
//   bench_web_load avaliacoes [program] [sessions] [renders per session]
//       the evaluation list of one evaluator with 200 pairs, rendered, against its statements alone.
//   bench_web_load metas [program] [sessions] [renders per session]
//       the manager's goals list over 300 goals of 10 indicators, rendered, against its statements alone.
//   bench_web_load candidato [program] [sessions] [renders per session]
//       a selection process's detail on the candidate's area, rendered, against its statements alone.
//   bench_web_load workflow [program] [sessions] [renders per session]
//       the printed employee's active workflow tasks, 200 of them on the workflow server's stand-in (run in this
//       process, on the generator's cores), rendered, against the same calls to the stand-in sent alone with libcurl,
//       a connection per call as the portal sends them;
//       then the same employee's home with the workflow's points against it without them, and again over 150 s in
//       which the stand-in falls silent after the first minute.
//   bench_web_load curriculo [program] [sessions] [steps per session]
//       the résumé's courses step with 50 rows, opened, rendered and left with "Próximo" (which saves them), against
//       its statements alone; then the personal-data step left with "Próximo"; 8 sessions, 25 times each, one
//       request at a time.
//   bench_web_load login [program] [sessions]
//       a shift start: 200 logins posted at the same moment while an employee already in keeps asking for his home,
//       the first burst after the server's start, once with no connection opened ahead and once with one per worker
//       opened as the server starts, as the portal does; the statements of each burst and the database's CPU; then the
//       statements and round trips of one login alone, recorded by the test build.
//   bench_web_load processos [program] [sessions per process] [home renders per process]
//       1, 2 and 4 processes behind nginx (scripts/nginx/quorinax.conf), a core each, PostgreSQL on cores 4-5, nginx
//       and the generator on 6-7: the employee home (2,000 renders per process, 8 in flight per process) and the
//       payslip print (its page and its PDF, a tenth as many), events/s, p95 and the ratio to one process, with the
//       CPU of each side, per second and per event (Processos.cpp).
//   bench_web_load foto [program] [newcomer sessions] [home reloads]
//       a logged-in employee reloads his home alone, then while 40 newcomer sessions (20 from each of two addresses)
//       keep posting a progressive JPEG whose first scan repeats to the résumé's photo, then alone again; the home's
//       p95 under the attack beside its p95 alone (the goal: 3 times or less), and the server's CPU per home in both,
//       during the attack also without what its threads that decode the photos spent, and what its threads that read
//       large bodies and the one that throws away what refused posts still send spent.
//   bench_web_load rede [program] [sessions] [home reloads]
//       a logged-in employee reloads his home alone, then under each hostile client of the mode's table (every 5 s, 64
//       requests for a 2.2 MB file from 4 addresses, each with a 4 KB window, never read; 8 anonymous posts from 4
//       addresses announcing 8 MB and sending a byte every 4 s, while newcomers send their photos), then alone again:
//       the home's p50 and p95 in each phase and p95 under each attack against alone (the goal: 3 times or less), and
//       what became of the photos.
//   bench_web_load loginworkflow [program] [sessions]
//       60 logins at once with the workflow server's stand-in answering, then silent (its calls held past the client's
//       time-out): first at the portal's first call to it, then once the portal has met the silence; the medians.
//
// Every mode but the first needs the PG* variables of eval "$(scripts/pg start DIR)": the demo company is loaded into
// a schema of its own and dropped at the end. QX_CARGA_CONCORRENCIA sets how many requests are in flight (64 for the
// test page, 16 for the home, 8 for the modes against their statements but `curriculo`, 1). On a machine with more
// than two cores the server runs on the first two and the generator on the rest; with two or fewer they share them,
// and the output says so. Everything goes to loopback addresses; every run is bounded by its number of requests and by
// a time limit.
#include "Carga.h"
#include "JpegHostil.h"
#include "ServidorQdm.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <exception>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <iostream>
#include <limits>
#include <memory>
#include <mutex>
#include <netinet/tcp.h>
#include <poll.h>
#include <regex>
#include <sstream>
#include <sys/socket.h>
#include <tuple>
#include <unistd.h>

using namespace carga;

namespace
{

constexpr double kLimiteSegundos = 120;

std::string proprioPrograma()
{
    char caminho[4096];
    const ssize_t n = ::readlink("/proc/self/exe", caminho, sizeof caminho - 1);
    return n > 0 ? std::string(caminho, static_cast<size_t>(n)) : std::string("bench_web_load");
}

// The limit of the first mode: cpp-httplib as the portal's listener sets it up (its 32 workers, a listen queue as
// long as the system allows, the same socket options, one request per connection as the client asks), answering
// every GET and POST of "/" with a page of the given size and nothing else. When the client keeps its connections
// (QX_CARGA_MANTER=1), the library holds a worker on each kept connection until it idles out, so it gets as many
// workers as connections may be open (`threads`), and the portal's count of requests per connection.
int servidorNu(size_t bytes, size_t threads)
{
    class TServidorNu : public httplib::Server
    {
    public:
        void ampliarFila() { ::listen(svr_sock_, SOMAXCONN); }
    };
    TServidorNu servidor;
    servidor.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    servidor.set_keep_alive_max_count(100);
    servidor.set_socket_options([](socket_t sock) {
        int sim = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
        int segundos = 1;
        setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, &segundos, sizeof segundos);
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
    });
    std::string pagina = "<!DOCTYPE html><html><body>";
    pagina.resize(std::max(bytes, pagina.size()), 'x');
    const auto responder = [&pagina](const httplib::Request&, httplib::Response& res) {
        res.set_content(pagina, "text/html; charset=utf-8");
    };
    servidor.Get("/", responder);
    servidor.Post("/", responder);
    const int porta = servidor.bind_to_any_port("127.0.0.1");
    if (porta <= 0)
        return 1;
    servidor.ampliarFila();
    std::cout << "servidor nu: ouvindo na porta " << porta << std::endl;
    servidor.listen_after_bind();
    return 0;
}

void linhaNucleos(const TNucleos& n, pid_t servidor, size_t threads)
{
    std::printf("servidor: núcleos %s (%s); gerador: até %zu threads nos núcleos %s; carga da máquina: %s\n",
                afinidade(servidor).c_str(), n.separados ? "sem o gerador" : "divididos com o gerador", threads,
                n.gerador.c_str(), cargaDaMaquina().c_str());
}

void esperar(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---- the framework's test page, then the bare server as its limit
struct TRodada
{
    std::vector<double> latencias;
    size_t feitos = 0;
    double bytes = 0;
    TMedidaCpu cpu;
    TRodada(pid_t pid, const std::string& nucleos) : cpu(pid, nucleos) {}
};

TRodada eventosDaPaginaTeste(uint16_t porta, pid_t pid, const std::string& nucleos, std::vector<TSessao>& sessoes,
                             size_t eventos, size_t concorrencia)
{
    TRodada r(pid, nucleos);
    r.latencias.assign(eventos, -1);
    std::vector<size_t> tamanhos(eventos, 0);
    const auto inicio = TRelogio::now();
    emParalelo(eventos, concorrencia, [&](size_t i) {
        if (msDesde(inicio) > kLimiteSegundos * 1000)
            return;
        TSessao& s = sessoes[i % sessoes.size()];
        const TCampos campos = i % 2 == 0
                                   ? TCampos{{"qx_control", "LNKCLICAR"}, {"qx_event", "click"},
                                             {"TXTNOME", "carga " + std::to_string(i)}}
                                   : TCampos{{"qx_control", "CMBOPCAO"}, {"qx_event", "change"},
                                             {"CMBOPCAO", std::to_string(i % 3)}};
        // A copy: the bare server must not change the session's token.
        TSessao sessao = s;
        const auto t0 = TRelogio::now();
        const TResposta resposta = pedir(porta, "POST", "/", &campos, sessao);
        r.latencias[i] = msDesde(t0);
        if (resposta.status != 200)
            throw std::runtime_error("resposta " + std::to_string(resposta.status));
        tamanhos[i] = resposta.corpo.size();
    });
    r.cpu.fim();
    std::erase(r.latencias, -1.0);
    r.feitos = r.latencias.size();
    double soma = 0;
    for (const size_t t : tamanhos)
        soma += static_cast<double>(t);
    r.bytes = soma / static_cast<double>(std::max<size_t>(1, r.feitos));
    return r;
}

void imprimirRodada(const char* nome, const TRodada& r, const TNucleos& n)
{
    std::printf("%s: %zu eventos em %.1f s, %.0f eventos/s; latência p50 %.2f ms, p95 %.2f ms, p99 %.2f ms; %s\n",
                nome, r.feitos, r.cpu.segundos, static_cast<double>(r.feitos) / r.cpu.segundos,
                percentil(r.latencias, 50), percentil(r.latencias, 95), percentil(r.latencias, 99),
                r.cpu.texto(n.quantosServidor).c_str());
}

int modoPaginaTeste(const std::vector<std::string>& args, const TNucleos& nucleos)
{
    const std::string programa = programaTeste(args, 0);
    const size_t nSessoes = argumento(args, 1, 500), eventos = argumento(args, 2, 20000);
    const size_t concorrencia = concorrenciaDe(64);
    std::vector<TSessao> sessoes(nSessoes);
    TRodada portal(0, nucleos.servidor), nu(0, nucleos.servidor);
    long antes = 0, depois = 0;
    {
        // Without a configuration file the program runs without a database, as the framework's test page needs.
        char modelo[] = "/tmp/qx-carga-XXXXXX";
        const std::string pasta = ::mkdtemp(modelo);
        // Removed once the server has stopped (declared before it, destroyed after it).
        struct TApagar
        {
            std::string pasta;
            ~TApagar() { std::filesystem::remove_all(pasta); }
        } apagar{pasta};
        TServidor servidor({programa, "serve", "--config", pasta + "/WebConfig.ini", "--port", "0"},
                           {{"QX_TESTE_TIMER_MS", "600000"}}, nucleos.servidor);
        const uint16_t porta = servidor.porta();
        const auto abrir = [porta](TSessao& s) {
            s.origem = origemNova();
            const TResposta r = pedir(porta, "GET", "/", nullptr, s);
            if (s.cookie.empty() || s.csrf.empty())
                throw std::runtime_error("sessão não aberta: resposta " + std::to_string(r.status));
        };
        // Warm the page code and the template cache before measuring memory.
        for (int i = 0; i < 8; ++i)
        {
            TSessao s;
            abrir(s);
        }
        esperar(200);
        antes = rssKiB(servidor.pid());
        emParalelo(nSessoes, 16, [&](size_t i) { abrir(sessoes[i]); });
        esperar(200);
        depois = rssKiB(servidor.pid());
        linhaNucleos(nucleos, servidor.pid(), concorrencia);
        portal = eventosDaPaginaTeste(porta, servidor.pid(), nucleos.servidor, sessoes, eventos, concorrencia);
    }
    {
        const size_t threads = manterConexoes() ? nSessoes + concorrencia : 32;
        TServidor servidor({proprioPrograma(), "servidor-nu", std::to_string(static_cast<size_t>(portal.bytes)),
                            std::to_string(threads)},
                           {}, nucleos.servidor);
        nu = eventosDaPaginaTeste(servidor.porta(), servidor.pid(), nucleos.servidor, sessoes, portal.feitos, concorrencia);
    }
    std::printf("conexões: %s\n", manterConexoes() ? "mantidas entre os pedidos de cada sessão (QX_CARGA_MANTER)"
                                                    : "uma por pedido");
    std::printf("sessões: %zu\nmemória por sessão ociosa: %.1f KiB (RSS %ld -> %ld KiB)\n", nSessoes,
                static_cast<double>(depois - antes) / static_cast<double>(nSessoes), antes, depois);
    imprimirRodada("portal, página de teste", portal, nucleos);
    char nome[120];
    std::snprintf(nome, sizeof nome, "servidor nu (cpp-httplib, respostas de %.0f bytes)", portal.bytes);
    imprimirRodada(nome, nu, nucleos);
    const double taxa = static_cast<double>(portal.feitos) / portal.cpu.segundos;
    // What a busy machine moves least: events per second of the server's own CPU (user and system), on each side.
    const double porCpuPortal = static_cast<double>(portal.feitos) / portal.cpu.servidor;
    const double porCpuNu = static_cast<double>(nu.feitos) / nu.cpu.servidor;
    std::printf("eventos por segundo de CPU do servidor: portal %.0f, servidor nu %.0f, portal / servidor nu %.2f\n",
                porCpuPortal, porCpuNu, porCpuPortal / porCpuNu);
    std::printf("portal / servidor nu: eventos/s %.2f, p95 %.2f; %.0f eventos/s (meta: 2.000 ou mais: %s), "
                "servidor ocupado %.2f de %d núcleos (meta: 1,5 ou mais: %s); concorrência %zu\n",
                taxa / (static_cast<double>(nu.feitos) / nu.cpu.segundos),
                percentil(portal.latencias, 95) / percentil(nu.latencias, 95), taxa,
                taxa >= 2000 ? "atingida" : "NÃO atingida", portal.cpu.servidor / portal.cpu.segundos,
                nucleos.quantosServidor,
                portal.cpu.servidor / portal.cpu.segundos >= 1.5 ? "atingida" : "NÃO atingida", concorrencia);
    return 0;
}

std::map<pid_t, double> backends(const TEmpresaDemo& empresa);
double cpuBanco(const std::map<pid_t, double>& antes, const std::map<pid_t, double>& depois);

// ---- the employee home beside the test page
int modoHome(const std::vector<std::string>& args, const TNucleos& nucleos)
{
    const std::string programa = programaTeste(args, 0);
    const size_t nSessoes = argumento(args, 1, 200), renders = argumento(args, 2, 5);
    const size_t concorrencia = concorrenciaDe(16);
    TEmpresaDemo empresa(programa);
    empresa.analisar();
    TServidor servidor({programa, "serve", "--config", empresa.config(), "--port", "0"},
                       {{"QX_TESTE_TIMER_MS", "600000"}}, nucleos.servidor);
    const uint16_t porta = servidor.porta();
    std::vector<TSessao> sessoes(2 * nSessoes);
    emParalelo(sessoes.size(), concorrencia, [&](size_t i) {
        TSessao& s = sessoes[i];
        s.origem = origemNova();
        pedir(porta, "GET", "/", nullptr, s);
        if (s.cookie.empty())
            throw std::runtime_error("sessão não aberta");
        if (i % 2 == 1)
        {
            pedir(porta, "GET", "/teste/colaborador", nullptr, s);
            if (pedir(porta, "GET", "/", nullptr, s).corpo.find("LNKMENUHOMECOLABORADOR") == std::string::npos)
                throw std::runtime_error("a sessão não chegou à home do colaborador");
        }
    });
    std::vector<double> ms(renders * sessoes.size());
    linhaNucleos(nucleos, servidor.pid(), concorrencia);
    TMedidaCpu cpu(servidor.pid(), nucleos.servidor);
    emParalelo(ms.size(), concorrencia, [&](size_t i) {
        const auto inicio = TRelogio::now();
        const TResposta r = pedir(porta, "GET", "/", nullptr, sessoes[i % sessoes.size()]);
        ms[i] = msDesde(inicio);
        if (r.status != 200)
            throw std::runtime_error("resposta " + std::to_string(r.status));
    });
    cpu.fim();
    std::vector<double> teste, home;
    for (size_t i = 0; i < ms.size(); ++i)
        (i % 2 == 1 ? home : teste).push_back(ms[i]);
    std::printf("%zu sessões de cada tipo, %zu renders por sessão, %zu pedidos simultâneos; %.0f renders/s; %s\n",
                nSessoes, renders, concorrencia, static_cast<double>(ms.size()) / cpu.segundos,
                cpu.texto(nucleos.quantosServidor).c_str());
    for (const auto& [nome, v] : {std::pair{"página de teste", &teste}, std::pair{"home do colaborador", &home}})
        std::printf("%-28s %6zu renders  p50 %7.1f ms  p95 %7.1f ms\n", nome, v->size(), percentil(*v, 50),
                    percentil(*v, 95));
    std::printf("p95 home / p95 página de teste: %.2f (meta: até 2)\n", percentil(home, 95) / percentil(teste, 95));

    // What a busy machine moves least: each page alone, as many renders as above, the server's CPU per render and the
    // database backends' per render.
    double cpuPorRender[2] = {0, 0};
    for (const size_t tipo : {size_t{0}, size_t{1}})
    {
        const std::map<pid_t, double> bancoAntes = backends(empresa);
        TMedidaCpu so(servidor.pid(), nucleos.servidor);
        std::vector<double> msSo(renders * nSessoes);
        emParalelo(msSo.size(), concorrencia, [&](size_t i) {
            const auto inicio = TRelogio::now();
            const TResposta r = pedir(porta, "GET", "/", nullptr, sessoes[2 * (i % nSessoes) + tipo]);
            msSo[i] = msDesde(inicio);
            if (r.status != 200)
                throw std::runtime_error("resposta " + std::to_string(r.status));
        });
        so.fim();
        const double banco = cpuBanco(bancoAntes, backends(empresa));
        const double n = static_cast<double>(msSo.size());
        cpuPorRender[tipo] = so.servidor / n;
        std::printf("%-28s sozinha: %zu renders, p50 %.1f ms, p95 %.1f ms; CPU por render: servidor %.3f ms, banco "
                    "%.3f ms; %s\n",
                    tipo ? "home do colaborador" : "página de teste", msSo.size(), percentil(msSo, 50),
                    percentil(msSo, 95), 1000 * so.servidor / n, 1000 * banco / n,
                    so.texto(nucleos.quantosServidor).c_str());
    }
    std::printf("CPU do servidor por render, home / página de teste: %.2f\n", cpuPorRender[1] / cpuPorRender[0]);
    std::printf("carga da máquina ao fim: %s\n", cargaDaMaquina().c_str());
    return 0;
}

// A session opened on the start page, with its form token.
TSessao sessaoNova(uint16_t porta)
{
    TSessao s;
    s.origem = origemNova();
    const TResposta r = pedir(porta, "GET", "/", nullptr, s);
    if (s.cookie.empty() || s.csrf.empty())
        throw std::runtime_error("sessão não aberta: resposta " + std::to_string(r.status));
    return s;
}

TResposta clicar(uint16_t porta, TSessao& s, const std::string& controle, const std::string& evento = "click",
                 const std::string& valor = {})
{
    TCampos campos{{"qx_control", controle}, {"qx_event", evento}};
    if (evento == "change")
        campos.emplace_back(controle, valor);
    TResposta r = navegar(porta, "POST", "/", &campos, s);
    if (r.status != 200)
        throw std::runtime_error(controle + ": resposta " + std::to_string(r.status));
    return r;
}

// ---- the time-clock mirrors against their statements alone
std::function<double()> cpuDoBanco(const TEmpresaDemo& empresa);

int modoEspelhos(const std::vector<std::string>& args, const TNucleos& nucleos)
{
    const std::string programa = programaTeste(args, 0);
    // 1,600 changes per page: the p95 of 400 rests on its top 20 and moved by a tenth between identical runs.
    const size_t nSessoes = argumento(args, 1, 80), trocas = argumento(args, 2, 20);
    TEmpresaDemo empresa(programa);
    empresa.analisar();
    TServidor servidor({programa, "serve", "--config", empresa.config(), "--port", "0"},
                       {{"QX_TESTE_TIMER_MS", "600000"}, {"QX_TESTE_INSTRUCOES", "1"}}, nucleos.servidor);
    const uint16_t porta = servidor.porta();
    struct TEspelho
    {
        const char* nome;
        const char* entrada;
        const char* menu;
        bool membro;
        const char* inicio;
    };
    const TEspelho espelhos[] = {
        {"espelho da equipe (gestor)", "/teste/gestor", "LNKMENUESPELHOPONTOEQUIPE", true, "LBLPERIODOINICIO"},
        {"espelho do colaborador", "/teste/colaborador", "LNKMENUESPELHOPONTO", false, "LBLDATAINICIO"}};
    TPaginaMedida paginas[2];
    for (int k = 0; k < 2; ++k)
    {
        const TEspelho e = espelhos[k];
        paginas[k].nome = e.nome;
        paginas[k].abrir = [porta, e] {
            TSessao s = sessaoNova(porta);
            navegar(porta, "GET", e.entrada, nullptr, s);
            TResposta r = clicar(porta, s, e.menu);
            if (r.corpo.find("DBLOOKUPCOMBOBOXPERIODO") == std::string::npos)
                throw std::runtime_error(std::string(e.nome) + ": a página não abriu");
            if (e.membro)
                r = clicar(porta, s, "CMBPESSOAS", "change", opcoes(r.corpo, "CMBPESSOAS").at(0));
            s.escolhas = opcoes(r.corpo, "DBLOOKUPCOMBOBOXPERIODO");
            if (s.escolhas.size() < 2)
                throw std::runtime_error(std::string(e.nome) + ": menos de dois períodos");
            s.escolhas.resize(2);
            return s;
        };
        // A period change, which must come back with the period's first day.
        paginas[k].acao = [porta, e](TSessao& s) {
            const TResposta r = clicar(porta, s, "DBLOOKUPCOMBOBOXPERIODO", "change", s.escolhas[s.vez++ % 2]);
            const size_t p = r.corpo.find(std::string("id=\"") + e.inicio + "\"");
            const size_t fim = p == std::string::npos ? p : r.corpo.find('>', p);
            if (fim == std::string::npos || r.corpo.size() < fim + 11 || r.corpo[fim + 3] != '/' ||
                r.corpo[fim + 6] != '/')
                throw std::runtime_error("a troca de período não mostrou o período");
        };
    }
    medirContraInstrucoes(porta, servidor.pid(), nucleos, {&paginas[0], &paginas[1]}, nSessoes, trocas,
                          concorrenciaDe(8), "troca", cpuDoBanco(empresa));
    return 0;
}

// ---- a burst of logins at a shift start
bool naHome(const TResposta& r)
{
    return r.status == 200 && r.corpo.find("LNKMENUHOMECOLABORADOR") != std::string::npos;
}

// Logs the session in through the employee login page, as the page posts it; answers why it failed, or "" when it
// reached the employee's home.
std::string entrarColaborador(uint16_t porta, TSessao& s, const TEmpresaDemo::TLogin& l, std::string* home = nullptr)
{
    try
    {
        const TCampos campos{{"qx_control", "LNKLOGIN"}, {"qx_event", "click"}, {"TXTUSUARIOCOLABORADOR", l.login},
                             {"TXTSENHACOLABORADOR", l.senha}};
        const TResposta r = navegar(porta, "POST", "/", &campos, s);
        if (home)
            *home = r.corpo;
        if (naHome(r))
            return {};
        const std::string texto = alerta(r.corpo);
        return "resposta " + std::to_string(r.status) + (texto.empty() ? "" : ": " + texto);
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
}

TSessao abrirLogin(uint16_t porta)
{
    TSessao s = sessaoNova(porta);
    if (pedir(porta, "GET", "/", nullptr, s).corpo.find("TXTSENHACOLABORADOR") == std::string::npos)
        throw std::runtime_error("a página de login não abriu");
    return s;
}

// The portal counts a login's attempts in flight as failures until they succeed, and refuses a sixth: the sessions
// of one person log in one at a time, as a person opening many tabs does.
std::mutex gUmLoginPorVez;

// A session logged in through the employee login page, on the employee's home.
TSessao sessaoDe(uint16_t porta, const TEmpresaDemo::TLogin& login)
{
    TSessao s = abrirLogin(porta);
    std::lock_guard umPorVez(gUmLoginPorVez);
    if (const std::string falha = entrarColaborador(porta, s, login); !falha.empty())
        throw std::runtime_error("login de " + login.perfil + ": " + falha);
    return s;
}

// The people of the company who get in (not the candidates, the dismissed, those who must change the password first),
// each logged in once before a burst, as on any earlier day.
std::vector<TEmpresaDemo::TLogin> quemEntra(uint16_t porta, const std::vector<TEmpresaDemo::TLogin>& todos)
{
    std::vector<char> entrou(todos.size(), 0);
    emParalelo(todos.size(), 4, [&](size_t i) {
        TSessao s = abrirLogin(porta);
        entrou[i] = entrarColaborador(porta, s, todos[i]).empty();
    });
    std::vector<TEmpresaDemo::TLogin> entram;
    for (size_t i = 0; i < todos.size(); ++i)
        if (entrou[i])
            entram.push_back(todos[i]);
    if (entram.empty())
        throw std::runtime_error("nenhum login da empresa de demonstração entrou");
    return entram;
}

// The client backends of the database (not the one that asks), each with the CPU it has used.
std::map<pid_t, double> backends(const TEmpresaDemo& empresa)
{
    std::map<pid_t, double> r;
    std::istringstream pids(empresa.sql("select string_agg(pid::text, ' ') from pg_stat_activity where backend_type = "
                                        "'client backend' and datname = current_database() and pid <> "
                                        "pg_backend_pid()"));
    // From the scheduler's count in nanoseconds: the ticks of /proc/PID/stat, rounded per backend, blur a few
    // milliseconds of each of dozens of backends.
    for (long pid = 0; pids >> pid;)
    {
        std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
        double ns = 0;
        r[static_cast<pid_t>(pid)] = schedstat >> ns ? ns / 1e9 : cpuProcesso(static_cast<pid_t>(pid));
    }
    return r;
}

// The CPU the database's client backends have used so far (the pool keeps its connections, so two readings' difference
// is what they did between them).
std::function<double()> cpuDoBanco(const TEmpresaDemo& empresa)
{
    return [&empresa] {
        double s = 0;
        for (const auto& [pid, cpu] : backends(empresa))
            s += cpu;
        return s;
    };
}

// The database's CPU between two readings: a backend that was not there before counts whole.
double cpuBanco(const std::map<pid_t, double>& antes, const std::map<pid_t, double>& depois)
{
    double s = 0;
    for (const auto& [pid, cpu] : depois)
    {
        const auto a = antes.find(pid);
        s += cpu - (a == antes.end() ? 0.0 : a->second);
    }
    return s;
}

// One start of the server and its first burst; `conexoesIniciais` as the server takes it (0: none opened ahead, -1:
// one per worker, as the portal does). Answers the failures.
size_t rajadaDeLogins(const TEmpresaDemo& empresa, const std::string& programa, size_t nSessoes,
                      const TNucleos& nucleos, const std::string& conexoesIniciais)
{
    TServidor servidor({programa, "serve", "--config", empresa.config(), "--port", "0"},
                       {{"QX_TESTE_TIMER_MS", "600000"},
                        {"QX_TESTE_PAGINA_INICIAL", "TWebPortalColaborador"},
                        {"QX_TESTE_INSTRUCOES", "1"},
                        {"QX_TESTE_CONEXOES_INICIAIS", conexoesIniciais}},
                       nucleos.servidor);
    const uint16_t porta = servidor.porta();
    const auto todos = empresa.logins(true);
    const std::vector<TEmpresaDemo::TLogin> entram = quemEntra(porta, todos);
    std::vector<TSessao> sessoes(nSessoes);
    emParalelo(nSessoes, 16, [&](size_t i) { sessoes[i] = abrirLogin(porta); });
    TSessao espectador = sessaoNova(porta);
    if (!naHome(navegar(porta, "GET", "/teste/colaborador", nullptr, espectador)))
        throw std::runtime_error("o espectador não chegou à home");
    TSessao controle;
    controle.origem = origemNova();

    std::atomic<bool> emCurso{true};
    std::vector<double> paginas;
    size_t falhasEspectador = 0;
    const std::map<pid_t, double> bancoAntes = backends(empresa);
    instrucoes(porta, "gravar", "", controle);
    std::thread espectar([&] {
        while (emCurso)
        {
            const auto inicio = TRelogio::now();
            const TResposta r = pedir(porta, "GET", "/", nullptr, espectador);
            paginas.push_back(msDesde(inicio));
            if (!naHome(r))
                ++falhasEspectador;
        }
    });
    std::vector<std::string> falhas(nSessoes);
    std::vector<double> ms(nSessoes);
    TMedidaCpu cpu(servidor.pid(), nucleos.servidor);
    // A thread for each login: all of them are in flight at once.
    emParalelo(nSessoes, nSessoes, [&](size_t i) {
        const auto inicio = TRelogio::now();
        falhas[i] = entrarColaborador(porta, sessoes[i], entram[i % entram.size()]);
        ms[i] = msDesde(inicio);
    });
    cpu.fim();
    emCurso = false;
    espectar.join();
    const size_t nInstrucoes = instrucoes(porta, "parar", "rajada", controle).quantas;
    const std::map<pid_t, double> bancoDepois = backends(empresa);
    size_t novas = 0;
    for (const auto& [pid, c] : bancoDepois)
        novas += !bancoAntes.count(pid);

    std::map<std::string, int> porMotivo;
    size_t nFalhas = 0;
    for (const auto& f : falhas)
        if (!f.empty())
        {
            ++nFalhas;
            ++porMotivo[f];
        }
    std::printf("conexões abertas à partida: %s; %zu logins ao mesmo tempo (%zu pessoas, %zu sessões por pessoa no "
                "máximo); servidor nos núcleos %s, gerador nos núcleos %s; carga da máquina ao fim: %s\n",
                conexoesIniciais == "0" ? "nenhuma" : "uma por trabalhador", nSessoes, entram.size(),
                (nSessoes + entram.size() - 1) / entram.size(), afinidade(servidor.pid()).c_str(),
                nucleos.gerador.c_str(), cargaDaMaquina().c_str());
    std::printf("falhas: %zu\n", nFalhas);
    for (const auto& [motivo, n] : porMotivo)
        std::printf("  %d x %s\n", n, motivo.c_str());
    std::printf("login até a home: p50 %.0f ms, p95 %.0f ms, máximo %.0f ms; rajada inteira em %.1f s; %s\n",
                percentil(ms, 50), percentil(ms, 95), *std::max_element(ms.begin(), ms.end()), cpu.segundos,
                cpu.texto(nucleos.quantosServidor).c_str());
    std::printf("banco na rajada: %zu instruções (%.1f por login, com as da home do espectador), %zu conexões antes "
                "dela, %zu abertas durante ela; CPU dos processos do banco %.2f s, %.1f ms por login\n",
                nInstrucoes, static_cast<double>(nInstrucoes) / static_cast<double>(nSessoes), bancoAntes.size(), novas,
                cpuBanco(bancoAntes, bancoDepois),
                1000.0 * cpuBanco(bancoAntes, bancoDepois) / static_cast<double>(nSessoes));
    std::printf("página do espectador durante a rajada: %zu pedidos, p50 %.0f ms, p95 %.0f ms; falhas: %zu\n",
                paginas.size(), percentil(paginas, 50), percentil(paginas, 95), falhasEspectador);

    // One login alone, recorded: the POST of the login page's "Login" (the attempt limit, the person, the views, the
    // audit row), then the home it leads to.
    TSessao um = abrirLogin(porta);
    const auto& quem = entram.front();
    const TCampos campos{{"qx_control", "LNKLOGIN"}, {"qx_event", "click"}, {"TXTUSUARIOCOLABORADOR", quem.login},
                         {"TXTSENHACOLABORADOR", quem.senha}};
    instrucoes(porta, "gravar", "", controle);
    const TResposta postado = pedir(porta, "POST", "/", &campos, um);
    const TInstrucoes doLogin = instrucoes(porta, "parar", "login", controle);
    instrucoes(porta, "gravar", "", controle);
    const bool chegou = naHome(postado.redireciona() ? pedir(porta, "GET", "/", nullptr, um) : postado);
    const TInstrucoes daHome = instrucoes(porta, "parar", "home", controle);
    std::printf("um login sozinho: %zu instruções em %zu idas e voltas ao banco; a home a que leva: %zu em %zu%s\n",
                doLogin.quantas, doLogin.viagens, daHome.quantas, daHome.viagens, chegou ? "" : " (não chegou à home)");
    if (std::getenv("QX_CARGA_LISTAR"))
        for (const char* nome : {"login", "home"})
            std::printf("%s:\n%s", nome,
                        pedir(porta, "GET", std::string("/teste/instrucoes/listar?nome=") + nome, nullptr, controle)
                            .corpo.c_str());
    return nFalhas + falhasEspectador;
}

// The first burst after a start, once with the server opening no connection ahead and once as the portal starts
// (a connection per worker opened as it starts listening).
int modoLogin(const std::vector<std::string>& args, const TNucleos& nucleos)
{
    const std::string programa = programaTeste(args, 0);
    const size_t nSessoes = argumento(args, 1, 200);
    TEmpresaDemo empresa(programa);
    empresa.analisar();
    size_t falhas = 0;
    for (const char* conexoesIniciais : {"0", "-1"})
        falhas += rajadaDeLogins(empresa, programa, nSessoes, nucleos, conexoesIniciais);
    return falhas ? 1 : 0;
}

// ---- pages of the demo company rendered again and again, against their statements alone

// The id of the link whose text is the one given (a grid's link posts under it).
std::string idDoLink(const std::string& html, const std::string& texto)
{
    const size_t p = html.find(">" + texto + "<");
    const size_t a = p == std::string::npos ? p : html.rfind("<a ", p);
    const size_t id = a == std::string::npos ? a : html.find("id=\"", a);
    if (id == std::string::npos || id > p)
        throw std::runtime_error("a página não tem o link " + texto);
    return html.substr(id + 4, html.find('"', id + 4) - id - 4);
}

size_t ocorrencias(const std::string& texto, const std::string& parte)
{
    size_t n = 0;
    for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + parte.size()))
        ++n;
    return n;
}

// Opens the page of the class for the session, as a menu entry would.
TResposta abrirPagina(uint16_t porta, TSessao& s, const std::string& classe)
{
    const TResposta r = pedir(porta, "GET", "/teste/abrir/" + classe, nullptr, s);
    if (r.corpo != "aberta")
        throw std::runtime_error(classe + ": " + r.corpo);
    return pedir(porta, "GET", "/", nullptr, s);
}

// A render of the session's page (the page reads its data again on every render), which must show `marca` at least
// `vezes` times.
std::function<void(TSessao&)> render(uint16_t porta, std::string marca, size_t vezes)
{
    return [porta, marca, vezes](TSessao& s) {
        const TResposta r = pedir(porta, "GET", "/", nullptr, s);
        if (r.status != 200 || ocorrencias(r.corpo, marca) < vezes)
            throw std::runtime_error("o render não mostrou " + std::to_string(vezes) + " vezes " + marca + " (" +
                                     std::to_string(ocorrencias(r.corpo, marca)) + ")");
    };
}

struct TModoDemo
{
    std::string programa;
    size_t sessoes, vezes;
    std::unique_ptr<TEmpresaDemo> empresa;
    std::unique_ptr<TServidor> servidor;
    TModoDemo(const std::vector<std::string>& args, const std::string& paginaInicial,
              const std::function<void(TEmpresaDemo&)>& preparar, const TNucleos& nucleos, size_t sessoesPadrao = 80,
              size_t vezesPadrao = 20)
        : programa(programaTeste(args, 0)), sessoes(argumento(args, 1, sessoesPadrao)),
          vezes(argumento(args, 2, vezesPadrao)),
          empresa(std::make_unique<TEmpresaDemo>(programa))
    {
        preparar(*empresa);
        empresa->analisar();
        servidor = std::make_unique<TServidor>(
            std::vector<std::string>{programa, "serve", "--config", empresa->config(), "--port", "0"},
            TCampos{{"QX_TESTE_TIMER_MS", "600000"}, {"QX_TESTE_INSTRUCOES", "1"},
                    {"QX_TESTE_PAGINA_INICIAL", paginaInicial}},
            nucleos.servidor);
    }
    ~TModoDemo()
    {
        servidor.reset();
        empresa.reset();
    }
};

// The evaluation list of the printed employee, who evaluates 200 pairs of the open evaluation: the demo's own and
// bench pairs of the company's people in turn, a third of them answered as a peer of the demo answered.
int modoAvaliacoes(const std::vector<std::string>& args, const TNucleos& nucleos)
{
    constexpr int kPares = 200;
    TModoDemo modo(args, "TWebPortalColaborador", [](TEmpresaDemo& e) {
        const std::string aberta = "(select id from avaliacoes_desempenho where status = 'I' order by id limit 1)";
        const std::string avaliador = "(select idPessoaAvaliador from avaliacao_matriz_pessoas where idAvaliacao = " +
                                      aberta + " and idPessoaAvaliador = idPessoaAvaliado order by id limit 1)";
        const int tem = std::stoi(e.sql("select count(*) from avaliacao_matriz_pessoas where idPessoaAvaliador = " +
                                        avaliador + " and idAvaliacao = " + aberta));
        const std::string ultimo = e.sql("select max(id) from avaliacao_matriz_pessoas");
        e.sql("insert into avaliacao_matriz_pessoas (idAvaliacao, idPessoaAvaliador, idPessoaAvaliado, pesoAvaliador, "
              "registroUsuario, gestorAvaliador, gestorAvaliado, statusResposta, dataResposta) "
              "select " + aberta + ", " + avaliador + ", p.id, 1, '0', '0', '0', case when g % 3 = 0 then 3 else 1 "
              "end, case when g % 3 = 0 then current_date end from generate_series(1, " +
              std::to_string(kPares - tem) + ") g join (select id, row_number() over (order by id) - 1 as n, "
              "count(*) over () as total from pessoas where tipoPessoa = 'F') p on p.n = g % p.total");
        // The answers of a pair the demo answered, for every bench pair marked answered.
        e.sql("insert into aval_respostas (idMatriz, idPergunta, valor, idOpcObjetiva, idOpcMultipla, aberta) "
              "select m.id, r.idPergunta, r.valor, r.idOpcObjetiva, r.idOpcMultipla, r.aberta "
              "from avaliacao_matriz_pessoas m cross join aval_respostas r where m.id > " + ultimo +
              " and m.statusResposta = 3 and r.idMatriz = (select min(a.idMatriz) from aval_respostas a join "
              "avaliacao_matriz_pessoas x on x.id = a.idMatriz where x.idAvaliacao = " + aberta + ")");
    }, nucleos);
    const uint16_t porta = modo.servidor->porta();
    const auto login = modo.empresa->login("Colaborador (equipe Produção)");
    TPaginaMedida pagina;
    pagina.nome = "lista de avaliações (" + std::to_string(kPares) + " pares)";
    pagina.abrir = [porta, login] {
        TSessao s = sessaoDe(porta, login);
        abrirPagina(porta, s, "TWebHomeColaboradorAvalDesempenhoLista");
        return s;
    };
    pagina.acao = render(porta, "<tr", kPares);
    medirContraInstrucoes(porta, modo.servidor->pid(), nucleos, {&pagina}, modo.sessoes, modo.vezes,
                          concorrenciaDe(8), "render", cpuDoBanco(*modo.empresa));
    return 0;
}

// The manager's goals list over 300 measured goals of 10 indicators with their bands: each event chooses the status
// "Aferido" again, which lists them anew.
int modoMetas(const std::vector<std::string>& args, const TNucleos& nucleos)
{
    constexpr int kMetas = 300;
    TModoDemo modo(args, "TWebPortalColaborador", [](TEmpresaDemo& e) {
        const std::string gestor = "(select idPessoa from gpe_equipes_gestores group by idPessoa having count(*) > 1 "
                                   "order by idPessoa limit 1)";
        const std::string membro = "(select ep.idPessoa from gpe_equipes_pessoas ep join gpe_equipes_gestores g on "
                                   "g.idEquipe = ep.idEquipe where g.idPessoa = " + gestor +
                                   " and ep.idPessoa <> g.idPessoa order by ep.idPessoa limit 1)";
        e.sql("insert into gpe_faixas (codigo, descricao) values ('FC', 'Faixas da carga')");
        e.sql("insert into gpe_faixas_valores (nome, codFaixa, percInicio, percFim, nota) values "
              "('Abaixo', 'FC', 0, 79.99, 5), ('Próximo', 'FC', 80, 99.99, 8), ('Atingido', 'FC', 100, 1000, 10)");
        e.sql("insert into gpe_indicadores (codigo, codFaixa, nome, tipoIndicador, valorReferencia) "
              "select 'C' || i, 'FC', 'Indicador da carga ' || i, 'P', 0 from generate_series(1, 10) i");
        e.sql("insert into gpe_metas (nome, codIndicador, dataInicial, dataFinal, idResponsavelMeta, valorMeta, "
              "valorAferido, dataValorAferido, idResponsavelAfericao, status, tipoAbrangencia, idPessoaMeta) "
              "select 'Meta da carga ' || i, 'C' || (i % 10 + 1), current_date - 100, current_date - 10 - i % 30, " +
              gestor + ", 100, 40 + i % 70, current_date - 8, " + gestor + ", 'A', 'I', " + membro +
              " from generate_series(1, " + std::to_string(kMetas) + ") i");
    }, nucleos);
    const uint16_t porta = modo.servidor->porta();
    const auto login = modo.empresa->login("Gestor (2 equipes)");
    TPaginaMedida pagina;
    pagina.nome = "lista de metas (" + std::to_string(kMetas) + " aferidas)";
    pagina.abrir = [porta, login] {
        TSessao s = sessaoDe(porta, login);
        clicar(porta, s, "LNKGESTOR");
        const TResposta r = abrirPagina(porta, s, "TWebHomeGestorMetas");
        s.escolhas = {opcoes(r.corpo, "CMBSTATUSMETA").at(1)};
        return s;
    };
    pagina.acao = [porta](TSessao& s) {
        const TResposta r = clicar(porta, s, "CMBSTATUSMETA", "change", s.escolhas[0]);
        if (ocorrencias(r.corpo, "Meta da carga ") < kMetas)
            throw std::runtime_error("a lista não mostrou as metas aferidas");
    };
    medirContraInstrucoes(porta, modo.servidor->pid(), nucleos, {&pagina}, modo.sessoes, modo.vezes,
                          concorrenciaDe(8), "troca", cpuDoBanco(*modo.empresa));
    return 0;
}

// A session of the candidate logged in through the candidates' entry page opened from "/cand/", on his home (the
// answer of the home's last request).
TResposta entrarCandidato(uint16_t porta, TSessao& s, const TEmpresaDemo::TLogin& login)
{
    navegar(porta, "GET", "/cand/", nullptr, s);
    const TCampos campos{{"qx_control", "LNKLOGIN"}, {"qx_event", "click"}, {"TXTUSUARIOCANDIDATO", login.login},
                         {"TXTSENHACANDIDATO", login.senha}};
    TResposta r;
    {
        std::lock_guard umPorVez(gUmLoginPorVez);
        r = navegar(porta, "POST", "/", &campos, s);
    }
    // The login opened from "/cand/" sends the browser back there.
    if (r.corpo.find("window.location.assign(\"/cand/\")") != std::string::npos)
        r = navegar(porta, "GET", "/cand/", nullptr, s);
    if (r.corpo.find("Processos seletivos abertos") == std::string::npos)
        throw std::runtime_error("o candidato não chegou à home: " + alerta(r.corpo));
    return r;
}

// The detail of a selection process on the candidate's area, which the printed candidate opened from his home.
int modoCandidato(const std::vector<std::string>& args, const TNucleos& nucleos)
{
    TModoDemo modo(args, "TWebIndex", [](TEmpresaDemo&) {}, nucleos);
    const uint16_t porta = modo.servidor->porta();
    const auto login = modo.empresa->login("Candidato");
    const std::string processo = "Estágio em Produção";
    TPaginaMedida pagina;
    pagina.nome = "detalhe do processo";
    pagina.abrir = [porta, login, processo] {
        TSessao s = sessaoNova(porta);
        TResposta r = entrarCandidato(porta, s, login);
        r = clicar(porta, s, idDoLink(r.corpo, processo));
        if (r.corpo.find("Inscrever-se no processo") == std::string::npos)
            throw std::runtime_error("o detalhe do processo não abriu");
        return s;
    };
    pagina.acao = render(porta, "Inscrever-se no processo", 1);
    medirContraInstrucoes(porta, modo.servidor->pid(), nucleos, {&pagina}, modo.sessoes, modo.vezes,
                          concorrenciaDe(8), "render", cpuDoBanco(*modo.empresa));
    return 0;
}

// ---- the workflow's active-task page against its calls alone

// The printed employee as the workflow server's user 101, with `tarefas` active tasks of his own.
nlohmann::json fixtureWorkflow(const std::string& email, const std::string& senha, int tarefas)
{
    nlohmann::json lista = nlohmann::json::array();
    for (int k = 1; k <= tarefas; ++k)
        lista.push_back({{"id", std::to_string(1000 + k)},
                         {"usuario", "101"},
                         {"solicitante", "102"},
                         {"assunto", "Tarefa da carga " + std::to_string(k)},
                         {"descricao", "Tarefa gerada para a medida."},
                         {"status", "Pendente"},
                         {"nomeusuario", "Colaborador"},
                         {"nome_def_fluxo", "Fluxo " + std::to_string(k % 7)},
                         {"id_instancia_fluxo", std::to_string(5000 + k)},
                         {"data_criacao", "@-" + std::to_string(1 + k % 40) + "d"},
                         {"data_expiracao", (k % 2 ? "@-" : "@+") + std::to_string(1 + k % 9) + "d"},
                         {"data_prazo", "@+" + std::to_string(1 + k % 30) + "h"},
                         {"data_finalizacao", ""}});
    return {{"usuarios", {{{"id", "101"}, {"email", email}, {"senha", senha}, {"grupo", "10"}, {"nome", "Colaborador"}}}},
            {"fluxos", nlohmann::json::array()},
            {"tarefas", lista}};
}

size_t receberCurl(char* dados, size_t tamanho, size_t n, void* destino)
{
    static_cast<std::string*>(destino)->append(dados, tamanho * n);
    return tamanho * n;
}

// A call the portal's client made, sent again with the same method, address, body and headers, as the portal sends
// it: a libcurl handle of its own, so a connection of its own, closed after the answer. (A handle kept by the thread
// would reuse its connection, on which the stand-in stalls about 40 ms a call: a cost the portal never pays.)
struct TChamadaRaw
{
    std::string url, corpo;
};

void chamarRaw(const TChamadaRaw& c)
{
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle)
        throw std::runtime_error("libcurl não abriu um handle");
    thread_local std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> cabecalhos = [] {
        curl_slist* l = nullptr;
        for (const char* h : {"Accept: application/JSON", "Content-Type: text/plain;charset=UTF-8",
                              "If-Modified-Since: Mon, 1 Oct 1990 05:00:00 GMT", "Connection: Keep-Alive"})
            l = curl_slist_append(l, h);
        return std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>(l, curl_slist_free_all);
    }();
    CURL* h = handle.get();
    std::string resposta;
    curl_easy_setopt(h, CURLOPT_URL, c.url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "POST");
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(c.corpo.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, c.corpo.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, cabecalhos.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, receberCurl);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &resposta);
    long status = 0;
    if (curl_easy_perform(h) != CURLE_OK || curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
        status != 200 || resposta.find("\"sucesso\":true") == std::string::npos)
        throw std::runtime_error("a chamada sozinha falhou: HTTP " + std::to_string(status));
}

// The active-task page of the printed employee with 200 tasks: each render asks the stand-in again. Between the
// renders, the calls of one render (recorded once from the stand-in's log with nothing else in flight) are sent alone.
// One round is not measured; then `vezes` renders per session, interleaved with as many sends of the calls alone.
int modoWorkflow(const std::vector<std::string>& args, const TNucleos& nucleos)
{
    constexpr int kTarefas = 200;
    std::unique_ptr<TServidorQdm> qdm;
    TModoDemo modo(args, "TWebPortalColaborador", [&](TEmpresaDemo& e) {
        const auto login = e.login("Colaborador (equipe Produção)");
        const std::string email = e.sql("select coalesce(nullif(emailEmpresa, ''), email) from pessoas where cpf = '" +
                                        login.login + "' limit 1");
        if (email.empty())
            throw std::runtime_error("o colaborador impresso não tem e-mail");
        qdm = std::make_unique<TServidorQdm>(fixtureWorkflow(email, login.senha, kTarefas));
        qdm->iniciar();
        e.sql("update portal_configuracao set qdm_url_service = 'http://127.0.0.1:" + std::to_string(qdm->porta()) +
              "/wf'");
    }, nucleos);
    const uint16_t porta = modo.servidor->porta();
    const auto login = modo.empresa->login("Colaborador (equipe Produção)");
    const size_t concorrencia = concorrenciaDe(8);
    std::vector<TSessao> sessoes(modo.sessoes);
    emParalelo(sessoes.size(), concorrencia, [&](size_t i) {
        sessoes[i] = sessaoDe(porta, login);
        abrirPagina(porta, sessoes[i], "TWebHomeColaboradorQDMSolicitacoesAtivas");
    });
    const auto renderizar = render(porta, "Tarefa da carga ", kTarefas);
    qdm->limparChamadas();
    renderizar(sessoes[0]);
    std::vector<TChamadaRaw> chamadas;
    std::string metodos;
    for (const TChamadaQdm& c : qdm->chamadas())
    {
        chamadas.push_back({"http://127.0.0.1:" + std::to_string(qdm->porta()) + c.alvo, c.corpo});
        metodos += (metodos.empty() ? "" : ", ") + c.metodo;
    }
    const size_t rodada = 2 * sessoes.size(), total = rodada * (modo.vezes + 1);
    std::vector<double> ms(total);
    linhaNucleos(nucleos, modo.servidor->pid(), concorrencia);
    std::unique_ptr<TMedidaCpu> cpu;
    std::mutex travaCpu;
    emParalelo(total, concorrencia, [&](size_t i) {
        if (i == rodada)
        {
            std::lock_guard lk(travaCpu);
            cpu = std::make_unique<TMedidaCpu>(modo.servidor->pid(), nucleos.servidor);
        }
        const auto inicio = TRelogio::now();
        if (i % 2 == 1)
            for (const TChamadaRaw& c : chamadas)
                chamarRaw(c);
        else
            renderizar(sessoes[(i / 2) % sessoes.size()]);
        ms[i] = msDesde(inicio);
    });
    if (cpu)
        cpu->fim();
    std::vector<double> paginas, sozinhas;
    for (size_t i = rodada; i < total; ++i)
        (i % 2 == 1 ? sozinhas : paginas).push_back(ms[i]);
    std::printf("página de %d tarefas ativas: %zu sessões, %zu renders cada, %zu pedidos simultâneos; chamadas de um "
                "render: %s; %s\n",
                kTarefas, sessoes.size(), modo.vezes, concorrencia, metodos.c_str(),
                cpu ? cpu->texto(nucleos.quantosServidor).c_str() : "");
    std::printf("%-28s %6zu  p50 %7.1f ms  p95 %7.1f ms\n", "render da página", paginas.size(), percentil(paginas, 50),
                percentil(paginas, 95));
    std::printf("%-28s %6zu  p50 %7.1f ms  p95 %7.1f ms\n", "as chamadas sozinhas", sozinhas.size(),
                percentil(sozinhas, 50), percentil(sozinhas, 95));
    std::printf("p95 página / p95 chamadas sozinhas: %.2f (meta: até 1,5)\n",
                percentil(paginas, 95) / percentil(sozinhas, 95));

    // The same employee's home with the workflow's points (its badge asks the stand-in each time the home is opened)
    // and without them, interleaved: `vezes` openings per session after one round not measured; then a stretch of 150 s in which
    // the stand-in falls silent (answers after 15 s, past the client's 10 s) after the first minute.
    std::vector<TSessao> com(sessoes.size()), sem(sessoes.size());
    emParalelo(2 * sessoes.size(), concorrencia, [&](size_t i) {
        TSessao s = sessaoDe(porta, login);
        if (i % 2 == 1)
        {
            pedir(porta, "GET", "/teste/sem-workflow", nullptr, s);
            if (!naHome(pedir(porta, "GET", "/", nullptr, s)))
                throw std::runtime_error("a home sem o workflow não abriu");
        }
        (i % 2 == 1 ? sem : com)[i / 2] = std::move(s);
    });
    // The home opened anew from its menu entry: its menu, and with it the badge, is built once per page.
    auto home = [&](size_t i) {
        TSessao& s = (i % 2 == 1 ? sem : com)[(i / 2) % com.size()];
        const auto inicio = TRelogio::now();
        if (!naHome(clicar(porta, s, "LNKMENUHOMECOLABORADOR")))
            throw std::runtime_error("a home não veio");
        return msDesde(inicio);
    };
    std::vector<double> msHome(total);
    qdm->limparChamadas();
    emParalelo(total, concorrencia, [&](size_t i) { msHome[i] = home(i); });
    std::printf("homes abertas: %zu; listas pedidas ao servidor de workflow nelas: %d\n", total,
                qdm->contar("listarTarefasAtivas"));
    std::vector<double> homeCom, homeSem;
    for (size_t i = rodada; i < total; ++i)
        (i % 2 == 1 ? homeSem : homeCom).push_back(msHome[i]);
    std::printf("%-28s %6zu  p50 %7.1f ms  p95 %7.1f ms\n", "home com o workflow", homeCom.size(),
                percentil(homeCom, 50), percentil(homeCom, 95));
    std::printf("%-28s %6zu  p50 %7.1f ms  p95 %7.1f ms\n", "home sem o workflow", homeSem.size(),
                percentil(homeSem, 50), percentil(homeSem, 95));
    std::printf("p95 home com / sem o workflow: %.2f (meta: até 1,3)\n", percentil(homeCom, 95) / percentil(homeSem, 95));

    struct TFim
    {
    };
    constexpr double kTrecho = 150, kSilencio = 60;
    const auto inicioTrecho = TRelogio::now();
    std::atomic<bool> silencioso{false};
    std::mutex trava;
    std::vector<double> trechoCom, trechoSem;
    try
    {
        emParalelo(std::numeric_limits<size_t>::max() / 2, concorrencia, [&](size_t i) {
            const double decorrido = msDesde(inicioTrecho) / 1000;
            if (decorrido >= kTrecho)
                throw TFim{};
            if (decorrido >= kSilencio && !silencioso.exchange(true))
                qdm->setAtraso(15000);
            const double ms = home(i);
            std::lock_guard lk(trava);
            (i % 2 == 1 ? trechoSem : trechoCom).push_back(ms);
        });
    }
    catch (const TFim&)
    {
    }
    qdm->setAtraso(0);
    const auto lentas = std::count_if(trechoCom.begin(), trechoCom.end(), [](double ms) { return ms >= 10000; });
    std::printf("%-28s %6zu  p50 %7.1f ms  p95 %7.1f ms  (%zd acima de 10 s)\n", "home com o workflow, silêncio",
                trechoCom.size(), percentil(trechoCom, 50), percentil(trechoCom, 95), lentas);
    std::printf("%-28s %6zu  p50 %7.1f ms  p95 %7.1f ms\n", "home sem o workflow, silêncio", trechoSem.size(),
                percentil(trechoSem, 50), percentil(trechoSem, 95));
    std::printf("p95 home com / sem o workflow, o servidor mudo após o primeiro minuto de %.0f s: %.2f (meta: até 1,3)\n",
                kTrecho, percentil(trechoCom, 95) / percentil(trechoSem, 95));
    return 0;
}

// The résumé's courses step of the printed candidate with 50 courses: opened as its entry of the step list opens it,
// rendered, and left with "Próximo", which writes the candidate's row and the 50 rows back and opens the next step
// (work experience); against the statements of the three requests alone. The writes of an event and of a replay take
// the same rows' locks: one request at a time by default, so that neither side waits for the other.
int modoCurriculo(const std::vector<std::string>& args, const TNucleos& nucleos)
{
    constexpr int kLinhas = 50;
    TModoDemo modo(args, "TWebIndex", [](TEmpresaDemo& e) {
        const std::string candidato = "(select id from candidatos where cpf = '" + e.login("Candidato").login + "')";
        // Copies of his first course, each at a school of its own, up to 50.
        e.sql("insert into cand_cursos (idCandidato, inst_nome, inst_cidade, inst_uf, inst_pais, entradaMes, "
              "entradaAno, saidaMes, saidaAno, nivel, idCursoFormacao, nomeCursoFormacao) select x.idCandidato, "
              "'Escola da carga ' || g, x.inst_cidade, x.inst_uf, x.inst_pais, x.entradaMes, x.entradaAno, "
              "x.saidaMes, x.saidaAno, x.nivel, x.idCursoFormacao, x.nomeCursoFormacao from (select * from "
              "cand_cursos where idCandidato = " + candidato + " order by id limit 1) x cross join "
              "generate_series(1, " + std::to_string(kLinhas) + " - (select count(*) from cand_cursos where "
              "idCandidato = " + candidato + ")::int) g");
        if (e.sql("select count(*) from cand_cursos where idCandidato = " + candidato) != std::to_string(kLinhas))
            throw std::runtime_error("o candidato impresso não tem " + std::to_string(kLinhas) + " cursos");
    }, nucleos, 8, 25);
    const uint16_t porta = modo.servidor->porta();
    const auto login = modo.empresa->login("Candidato");
    TPaginaMedida pagina;
    pagina.nome = "passo de cursos (" + std::to_string(kLinhas) + " linhas)";
    pagina.abrir = [porta, login] {
        TSessao s = sessaoNova(porta);
        entrarCandidato(porta, s, login);
        return s;
    };
    pagina.acao = [porta](TSessao& s) {
        const TResposta passo = abrirPagina(porta, s, "TWebCadastroCandidatoCursosFormacao");
        // A row's delete button.
        if (ocorrencias(passo.corpo, "fa fa-trash-o") != kLinhas)
            throw std::runtime_error("o passo de cursos não mostrou as " + std::to_string(kLinhas) + " linhas");
        const TResposta r = clicar(porta, s, "LNKCONTINUAR");
        if (r.corpo.find("id=\"TXTNOMEEMPRESA\"") == std::string::npos)
            throw std::runtime_error("\"Próximo\" não abriu o passo de experiências: " +
                                     (alerta(r.corpo).empty() ? r.corpo.substr(0, 300) : alerta(r.corpo)));
    };
    // The personal-data step, opened from the candidate's home as the résumé's first step and left with "Próximo",
    // which saves his row as stored (the empty password keeps the stored one) and opens the address step.
    TPaginaMedida dados;
    dados.nome = "passo de dados pessoais";
    dados.abrir = pagina.abrir;
    dados.acao = [porta](TSessao& s) {
        abrirPagina(porta, s, "TwebCadastroCandidatoDadosPessoais");
        const TResposta r = clicar(porta, s, "LNKCONTINUAR");
        if (r.corpo.find("id=\"TXTLOGRADOURO\"") == std::string::npos)
            throw std::runtime_error("\"Próximo\" não abriu o passo de endereço: " +
                                     (alerta(r.corpo).empty() ? r.corpo.substr(0, 300) : alerta(r.corpo)));
    };
    medirContraInstrucoes(porta, modo.servidor->pid(), nucleos, {&pagina, &dados}, modo.sessoes, modo.vezes,
                          concorrenciaDe(1), "passo", cpuDoBanco(*modo.empresa));
    return 0;
}

// ---- hostile photos from newcomers while an employee reloads his home

// A CPF with its two check digits, from nine digits.
std::string cpfDe(long long base)
{
    std::string d = std::to_string(base);
    d.insert(0, 9 - d.size(), '0');
    for (int k = 0; k < 2; ++k)
    {
        int soma = 0;
        for (size_t i = 0; i < d.size(); ++i)
            soma += (d[i] - '0') * static_cast<int>(d.size() + 1 - i);
        const int resto = soma * 10 % 11;
        d += static_cast<char>('0' + (resto == 10 ? 0 : resto));
    }
    return d;
}

// A newcomer's session on the résumé's personal-data step, where the photo is sent: "Não sou cadastrado" and a CPF
// nobody has, from the address given.
TSessao novato(uint16_t porta, const std::string& origem, const std::string& cpf)
{
    TSessao s;
    s.origem = origem;
    pedir(porta, "GET", "/", nullptr, s);
    const TCampos nao{{"qx_control", "RDBNAOCADASTRADO"}, {"qx_event", "click"}, {"cadastros", "RDBNAOCADASTRADO"}};
    navegar(porta, "POST", "/", &nao, s);
    const TCampos cadastrar{{"qx_control", "LNKLOGIN"},
                            {"qx_event", "click"},
                            {"cadastros", "RDBNAOCADASTRADO"},
                            {"TXTUSUARIOCANDIDATO", cpf}};
    TResposta r = navegar(porta, "POST", "/", &cadastrar, s);
    if (r.corpo.find("ABRIRARQUIVO") == std::string::npos)
        r = pedir(porta, "GET", "/", nullptr, s);
    if (r.corpo.find("ABRIRARQUIVO") == std::string::npos)
        throw std::runtime_error("o novato não chegou aos dados pessoais: " + alerta(r.corpo) + r.corpo.substr(0, 300));
    return s;
}

// The CPU the server's threads of one name have used so far: those that decode sent pictures ("qx-decodifica"), those
// that read large bodies ("qx-envios").
double cpuDasThreads(pid_t pid, const std::string& nomeDasThreads)
{
    double s = 0;
    std::error_code ec;
    for (const auto& t : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec))
    {
        std::ifstream nome(t.path() / "comm");
        std::string comm;
        std::getline(nome, comm);
        std::ifstream schedstat(t.path() / "schedstat");
        double ns = 0;
        if (comm == nomeDasThreads && schedstat >> ns)
            s += ns / 1e9;
    }
    return s;
}

// The employee the test build logs in at "/teste/colaborador", on his home.
TSessao empregadoNaHome(uint16_t porta)
{
    TSessao empregado = sessaoNova(porta);
    if (!naHome(navegar(porta, "GET", "/teste/colaborador", nullptr, empregado)))
        throw std::runtime_error("o colaborador não chegou à home");
    return empregado;
}

// Reloads the employee's home `vezes` times, one after another, adding each time in milliseconds to `ms`.
void recarregarHome(uint16_t porta, TSessao& empregado, size_t vezes, std::vector<double>& ms)
{
    for (size_t i = 0; i < vezes; ++i)
    {
        const auto inicio = TRelogio::now();
        const TResposta r = pedir(porta, "GET", "/", nullptr, empregado);
        ms.push_back(msDesde(inicio));
        if (!naHome(r))
            throw std::runtime_error("a home falhou: resposta " + std::to_string(r.status));
    }
}

int modoFoto(const std::vector<std::string>& args, const TNucleos& nucleos)
{
    TModoDemo modo(
        args, "TWebPortalCandidato", [](TEmpresaDemo&) {}, nucleos, 40, 200);
    const uint16_t porta = modo.servidor->porta();
    // Some 1.7 MB, as the attack sent: a 512 × 512 progressive JPEG whose first scan comes 2,200 times.
    const std::string foto = imagens_teste::jpegVarreduraRepetida(512, 2200);
    // Two addresses, as the attack came from; each may ask 20 times whether a CPF is registered.
    const std::string enderecos[2] = {origemNova(), origemNova()};
    std::vector<TSessao> novatos(modo.sessoes);
    emParalelo(novatos.size(), 4, [&](size_t i) {
        novatos[i] = novato(porta, enderecos[i % 2], cpfDe(739000100LL + static_cast<long long>(i) * 7));
    });
    TSessao empregado = empregadoNaHome(porta);
    const auto recarregar = [&](std::vector<double>& ms) { recarregarHome(porta, empregado, modo.vezes, ms); };
    // The reloading thread keeps a core of the generator's to itself (the first) in every phase, the attackers have the
    // others: the attackers keep their cores nearly busy, and the home's time must be the server's, not the generator's.
    const auto fixarEste = [](unsigned primeiro, unsigned ultimo) {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        for (unsigned c = primeiro; c <= ultimo; ++c)
            CPU_SET(c, &cpus);
        ::sched_setaffinity(0, sizeof cpus, &cpus);
    };
    const unsigned nucleosMaquina = std::thread::hardware_concurrency();
    const bool recarregaSozinho = nucleos.separados && nucleosMaquina >= 4;
    if (recarregaSozinho)
        fixarEste(2, 2);
    linhaNucleos(nucleos, modo.servidor->pid(), modo.sessoes + 1);
    std::vector<double> antes, durante, depois;
    TMedidaCpu cpuAntes(modo.servidor->pid(), nucleos.servidor);
    recarregar(antes);
    cpuAntes.fim();
    const double decodificacaoAntes = cpuDasThreads(modo.servidor->pid(), "qx-decodifica");
    const double enviosAntes = cpuDasThreads(modo.servidor->pid(), "qx-envios");
    const double descarteAntes = cpuDasThreads(modo.servidor->pid(), "qx-descarte");

    std::atomic<bool> atacando{true};
    std::mutex trava;
    std::map<std::string, int> desfechos;
    std::vector<double> envios;
    std::vector<std::thread> atacantes;
    TMedidaCpu cpu(modo.servidor->pid(), nucleos.servidor);
    for (TSessao& s : novatos)
        atacantes.emplace_back([&, sessao = &s] {
            if (recarregaSozinho)
                fixarEste(3, nucleosMaquina - 1);
            while (atacando)
            {
                const auto inicio = TRelogio::now();
                std::string desfecho;
                try
                {
                    const TResposta r =
                        enviarArquivo(porta, {{"qx_control", "ABRIRARQUIVOLNKAUX"}, {"qx_event", "click"}},
                                      "ABRIRARQUIVO", "foto.jpg", foto, *sessao);
                    const size_t m = r.corpo.find("qx.mensagem(");
                    const std::string texto = m == std::string::npos
                                                  ? alerta(r.corpo)
                                                  : r.corpo.substr(m + 12, r.corpo.find(')', m) - m - 12);
                    desfecho = "HTTP " + std::to_string(r.status) + (texto.empty() ? "" : ": " + texto.substr(0, 90));
                }
                catch (const std::exception& e)
                {
                    desfecho = e.what();
                }
                std::lock_guard lk(trava);
                envios.push_back(msDesde(inicio));
                ++desfechos[desfecho];
            }
        });
    recarregar(durante);
    atacando = false;
    for (std::thread& t : atacantes)
        t.join();
    cpu.fim();
    const double decodificacao = cpuDasThreads(modo.servidor->pid(), "qx-decodifica") - decodificacaoAntes;
    const double leituraDosEnvios = cpuDasThreads(modo.servidor->pid(), "qx-envios") - enviosAntes;
    const double descarte = cpuDasThreads(modo.servidor->pid(), "qx-descarte") - descarteAntes;
    TMedidaCpu cpuDepois(modo.servidor->pid(), nucleos.servidor);
    recarregar(depois);
    cpuDepois.fim();

    std::vector<double> sozinha = antes;
    sozinha.insert(sozinha.end(), depois.begin(), depois.end());
    std::printf("foto: JPEG progressivo de %zu bytes (512 x 512, a primeira varredura 2.200 vezes); %zu novatos de 2 "
                "endereços; %zu recargas da home em cada fase; durante o ataque: %s\n",
                foto.size(), novatos.size(), modo.vezes, cpu.texto(nucleos.quantosServidor).c_str());
    std::printf("envios da foto durante o ataque: %zu, p50 %.0f ms, p95 %.0f ms\n", envios.size(),
                percentil(envios, 50), percentil(envios, 95));
    for (const auto& [desfecho, n] : desfechos)
        std::printf("  %d x %s\n", n, desfecho.c_str());
    std::printf("%-34s %6zu  p50 %7.1f ms  p95 %7.1f ms\n", "home sozinha (antes e depois)", sozinha.size(),
                percentil(sozinha, 50), percentil(sozinha, 95));
    std::printf("%-34s %6zu  p50 %7.1f ms  p95 %7.1f ms\n", "home durante o ataque", durante.size(),
                percentil(durante, 50), percentil(durante, 95));
    // The server's CPU per home: alone, and during the attack, with and without what its decoding threads spent (the
    // rest of the attack's cost, its posts received and answered, stays in the second figure).
    const double cpuSozinha = (cpuAntes.servidor + cpuDepois.servidor) * 1000 / static_cast<double>(sozinha.size());
    const double cpuDurante = cpu.servidor * 1000 / static_cast<double>(durante.size());
    const double cpuSemDecodificar = (cpu.servidor - decodificacao) * 1000 / static_cast<double>(durante.size());
    std::printf("CPU do servidor por home: sozinha %.3f ms; durante o ataque %.3f ms (%.2f), %.3f ms sem a "
                "decodificação das fotos (%.2f), que usou %.2f s de CPU em %.1f s (%.2f núcleo); as threads que leem "
                "os envios grandes, abaixo da prioridade das páginas, usaram %.2f s (%.2f núcleo), e a que descarta o "
                "que os envios recusados ainda mandam, abaixo de todas, %.2f s (%.2f núcleo)\n",
                cpuSozinha, cpuDurante, cpuDurante / cpuSozinha, cpuSemDecodificar, cpuSemDecodificar / cpuSozinha,
                decodificacao, cpu.segundos, decodificacao / cpu.segundos, leituraDosEnvios,
                leituraDosEnvios / cpu.segundos, descarte, descarte / cpu.segundos);
    const double razao = percentil(durante, 95) / percentil(sozinha, 95);
    std::printf("p95 home durante o ataque / sozinha: %.2f (meta: até 3: %s); carga da máquina: %s\n", razao,
                razao <= 3 ? "atingida" : "NÃO atingida", cargaDaMaquina().c_str());
    return 0;
}

// ---- hostile clients from the network while an employee reloads his home

// An attack of the `rede` mode: it runs on threads of its own until `parar` is set, from addresses of its own.
struct TAtaqueRede
{
    const char* nome;
    std::function<void(uint16_t porta, const std::atomic<bool>& parar)> atacar;
};

// Waits up to `ms` while the attack goes on; false once it is to stop.
bool esperarAtacando(const std::atomic<bool>& parar, int ms)
{
    for (int i = 0; i < ms / 50 && !parar; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return !parar;
}

// Every 5 s, 64 requests for the largest static file from 4 addresses, each with a 4 KB receive window, never read;
// every connection is kept until the attack stops.
void leitoresLentos(uint16_t porta, const std::atomic<bool>& parar)
{
    const std::string enderecos[4] = {origemNova(), origemNova(), origemNova(), origemNova()};
    const std::string pedido = "GET /files/vendor/pdfjs/build/pdf.worker.mjs HTTP/1.1\r\nHost: a\r\n\r\n";
    std::vector<int> abertas;
    do
        for (int i = 0; i < 64; ++i)
            try
            {
                abertas.push_back(conectar(porta, enderecos[i % 4], 4096));
                (void)::send(abertas.back(), pedido.data(), pedido.size(), MSG_NOSIGNAL);
            }
            catch (const std::exception&)
            {
            }
    while (esperarAtacando(parar, 5000));
    for (int fd : abertas)
        ::close(fd);
}

// 8 anonymous posts from 4 addresses that announce 8 MB of files and then send a byte every 4 s; each opens its next
// post once the server closed the last.
void enviosPingados(uint16_t porta, const std::atomic<bool>& parar)
{
    const std::string enderecos[4] = {origemNova(), origemNova(), origemNova(), origemNova()};
    const std::string cabecalho = "POST / HTTP/1.1\r\nHost: a\r\nContent-Type: multipart/form-data; boundary=XX\r\n"
                                  "Content-Length: 8000000\r\n\r\n";
    std::vector<std::thread> faixas;
    for (int i = 0; i < 8; ++i)
        faixas.emplace_back([&, i] {
            while (!parar)
            {
                int fd = -1;
                try
                {
                    fd = conectar(porta, enderecos[i % 4]);
                }
                catch (const std::exception&)
                {
                    esperarAtacando(parar, 1000);
                    continue;
                }
                (void)::send(fd, cabecalho.data(), cabecalho.size(), MSG_NOSIGNAL);
                for (pollfd p{fd, POLLIN, 0}; !parar && ::poll(&p, 1, 4000) == 0;)
                    (void)::send(fd, "-", 1, MSG_NOSIGNAL);
                ::close(fd);
            }
        });
    for (std::thread& t : faixas)
        t.join();
}

// 8 posts from 4 addresses that announce 16 MB of files, each showing the form token of an anonymous session of its own
// (a first visit gives one), and then send 52 bytes every tenth of a second: above the minimum rate of 500 bytes a
// second, so each would go on for hours. Each opens its next post once the server closed the last.
void enviosComTokenPingados(uint16_t porta, const std::atomic<bool>& parar)
{
    const std::string enderecos[4] = {origemNova(), origemNova(), origemNova(), origemNova()};
    std::vector<std::thread> faixas;
    for (int i = 0; i < 8; ++i)
        faixas.emplace_back([&, i] {
            while (!parar)
            {
                int fd = -1;
                std::string inicio;
                try
                {
                    TSessao s;
                    s.origem = enderecos[i % 4];
                    pedir(porta, "GET", "/", nullptr, s);
                    const std::string corpo =
                        "--XX\r\nContent-Disposition: form-data; name=\"qx_csrf\"\r\n\r\n" + s.csrf +
                        "\r\n--XX\r\nContent-Disposition: form-data; name=\"ABRIRARQUIVO\"; filename=\"a.jpg\"\r\n"
                        "Content-Type: image/jpeg\r\n\r\n";
                    inicio = "POST / HTTP/1.1\r\nHost: a\r\nCookie: QXSID=" + s.cookie +
                             "\r\nContent-Type: multipart/form-data; boundary=XX\r\nContent-Length: 16000000\r\n\r\n" +
                             corpo + std::string(2048 - corpo.size(), 'x');
                    fd = conectar(porta, enderecos[i % 4]);
                }
                catch (const std::exception&)
                {
                    esperarAtacando(parar, 1000);
                    continue;
                }
                (void)::send(fd, inicio.data(), inicio.size(), MSG_NOSIGNAL);
                const std::string pingo(52, 'x');
                for (pollfd p{fd, POLLIN, 0}; !parar && ::poll(&p, 1, 100) == 0;)
                    (void)::send(fd, pingo.data(), pingo.size(), MSG_NOSIGNAL);
                ::close(fd);
            }
        });
    for (std::thread& t : faixas)
        t.join();
}

// The home of a logged-in employee reloaded alone, then under each attack of the table, then alone again; under the
// trickling posts newcomers also send their photos now and then, which must be taken.
int modoRede(const std::vector<std::string>& args, const TNucleos& nucleos)
{
    TModoDemo modo(
        args, "TWebPortalCandidato", [](TEmpresaDemo&) {}, nucleos, 1, 200);
    const uint16_t porta = modo.servidor->porta();
    TSessao empregado = empregadoNaHome(porta);
    const auto recarregar = [&](std::vector<double>& ms) { recarregarHome(porta, empregado, modo.vezes, ms); };
    const TAtaqueRede ataques[] = {
        {"leitores lentos de um arquivo de 2,2 MB", leitoresLentos},
        {"envios anônimos que pingam", enviosPingados},
        {"envios com token que pingam a 520 B/s", enviosComTokenPingados},
    };
    linhaNucleos(nucleos, modo.servidor->pid(), 1);
    // Each phase's reloads, with how busy the server's cores were (by it and by others) and the generator meanwhile.
    const auto medir = [&](std::vector<double>& ms) {
        TMedidaCpu cpu(modo.servidor->pid(), nucleos.servidor);
        recarregar(ms);
        cpu.fim();
        return cpu.texto(nucleos.quantosServidor);
    };
    std::vector<double> sozinha;
    const std::string cpuAntes = medir(sozinha);
    const std::string foto = imagens_teste::jpegProgressivo(120, 150, false);
    std::vector<std::tuple<std::string, std::vector<double>, std::string>> durante;
    std::map<std::string, int> fotos;
    for (const TAtaqueRede& ataque : ataques)
    {
        std::atomic<bool> parar{false};
        std::thread atacante([&] { ataque.atacar(porta, parar); });
        // The attack takes hold before the home is timed: its first wave, or its posts' heads.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        std::vector<double> ms;
        std::thread novatos;
        if (&ataque != &ataques[0])
            novatos = std::thread([&, primeiro = 739000900LL + (&ataque - ataques - 1) * 100] {
                for (long long i = 0; !parar && i < 5; ++i)
                {
                    TSessao s = novato(porta, origemNova(), cpfDe(primeiro + i * 7));
                    const TResposta r =
                        enviarArquivo(porta, {{"qx_control", "ABRIRARQUIVOLNKAUX"}, {"qx_event", "click"}},
                                      "ABRIRARQUIVO", "foto.jpg", foto, s);
                    ++fotos[r.status != 200                                     ? "recusada: HTTP " + std::to_string(r.status)
                            : r.corpo.find("qx.mensagem(") != std::string::npos ? "recusada pela página"
                                                                                : "aceita"];
                }
            });
        std::string cpu = medir(ms);
        parar = true;
        if (novatos.joinable())
            novatos.join();
        atacante.join();
        durante.emplace_back(ataque.nome, std::move(ms), std::move(cpu));
    }
    const std::string cpuDepois = medir(sozinha);
    std::printf("rede: %zu recargas da home em cada fase; fotos de novatos durante os envios que pingam:", modo.vezes);
    for (const auto& [desfecho, n] : fotos)
        std::printf(" %d %s", n, desfecho.c_str());
    std::printf("\n%-44s %6zu  p50 %7.1f ms  p95 %7.1f ms; antes: %s; depois: %s\n", "home sozinha (antes e depois)",
                sozinha.size(), percentil(sozinha, 50), percentil(sozinha, 95), cpuAntes.c_str(), cpuDepois.c_str());
    for (const auto& [nome, ms, cpu] : durante)
    {
        const double razao = percentil(ms, 95) / percentil(sozinha, 95);
        std::printf("%-44s %6zu  p50 %7.1f ms  p95 %7.1f ms  p95 / sozinha %.2f (meta: até 3: %s); %s\n",
                    ("home sob " + std::string(nome)).c_str(), ms.size(), percentil(ms, 50), percentil(ms, 95), razao,
                    razao <= 3 ? "atingida" : "NÃO atingida", cpu.c_str());
    }
    std::printf("carga da máquina: %s\n", cargaDaMaquina().c_str());
    return 0;
}

// ---- logins at once against a silent workflow server

int modoLoginWorkflow(const std::vector<std::string>& args, const TNucleos& nucleos)
{
    const std::string programa = programaTeste(args, 0);
    const size_t nSessoes = argumento(args, 1, 60);
    TEmpresaDemo empresa(programa);
    empresa.analisar();
    // Every person who logs in is a user of the workflow server's stand-in, with the e-mail the portal sends.
    const auto todos = empresa.logins(true);
    // Each has one active task, so that a home whose badge the server answered in time shows "1".
    nlohmann::json usuarios = nlohmann::json::array(), tarefas = nlohmann::json::array();
    for (size_t i = 0; i < todos.size(); ++i)
    {
        const std::string email = empresa.sql("select coalesce(nullif(emailEmpresa, ''), email) from pessoas where "
                                              "cpf = '" +
                                              todos[i].login + "' limit 1");
        if (email.empty())
            continue;
        const std::string id = std::to_string(200 + i);
        usuarios.push_back(
            {{"id", id}, {"email", email}, {"senha", todos[i].senha}, {"grupo", "10"}, {"nome", todos[i].nome}});
        tarefas.push_back({{"id", std::to_string(5000 + i)},
                           {"usuario", id},
                           {"solicitante", id},
                           {"assunto", "Aprovar"},
                           {"status", "Pendente"},
                           {"data_criacao", "@-1d"}});
    }
    TServidorQdm qdm({{"usuarios", usuarios}, {"fluxos", nlohmann::json::array()}, {"tarefas", tarefas}});
    qdm.iniciar();
    empresa.sql("update portal_configuracao set qdm_url_service = 'http://127.0.0.1:" + std::to_string(qdm.porta()) +
                "/wf'");
    TServidor servidor({programa, "serve", "--config", empresa.config(), "--port", "0"},
                       {{"QX_TESTE_TIMER_MS", "600000"}, {"QX_TESTE_PAGINA_INICIAL", "TWebPortalColaborador"}},
                       nucleos.servidor);
    const uint16_t porta = servidor.porta();
    const std::vector<TEmpresaDemo::TLogin> entram = quemEntra(porta, todos);
    linhaNucleos(nucleos, servidor.pid(), nSessoes);
    // The number on the menu's entry of the active workflow tasks, when the home shows one.
    const std::regex badge(R"(id="LNKMENUQDMSOLICITACOESATIVAS">(?:(?!</a>)[^])*?<span class="badge[^>]*>[0-9]+<)");
    struct TRajada
    {
        double p50 = 0, cpuPorLogin = 0;
    };
    // A burst: every session's login in flight at once, from the login page to the home with its badge.
    const auto rajada = [&](const char* nome) {
        std::vector<TSessao> sessoes(nSessoes);
        emParalelo(nSessoes, 16, [&](size_t i) { sessoes[i] = abrirLogin(porta); });
        std::vector<double> ms(nSessoes);
        std::vector<std::string> falhas(nSessoes), homes(nSessoes);
        const int chamadas = static_cast<int>(qdm.chamadas().size());
        TMedidaCpu cpu(servidor.pid(), nucleos.servidor);
        emParalelo(nSessoes, nSessoes, [&](size_t i) {
            const auto inicio = TRelogio::now();
            falhas[i] = entrarColaborador(porta, sessoes[i], entram[i % entram.size()], &homes[i]);
            ms[i] = msDesde(inicio);
        });
        cpu.fim();
        const size_t nFalhas = static_cast<size_t>(
            std::count_if(falhas.begin(), falhas.end(), [](const std::string& f) { return !f.empty(); }));
        const size_t comBadge = static_cast<size_t>(std::count_if(
            homes.begin(), homes.end(), [&](const std::string& h) { return std::regex_search(h, badge); }));
        const TRajada r{percentil(ms, 50), 1000 * cpu.servidor / static_cast<double>(nSessoes)};
        std::printf("%-44s %zu logins, p50 %7.0f ms, p95 %7.0f ms, máximo %7.0f ms; falhas %zu; homes com o número "
                    "de tarefas %zu; chamadas ao workflow %d; CPU do servidor por login %.1f ms; %s\n",
                    nome, nSessoes, r.p50, percentil(ms, 95), *std::max_element(ms.begin(), ms.end()), nFalhas,
                    comBadge, static_cast<int>(qdm.chamadas().size()) - chamadas, r.cpuPorLogin,
                    cpu.texto(nucleos.quantosServidor).c_str());
        return r;
    };
    const TRajada respondendo = rajada("servidor de workflow respondendo:");
    qdm.setSilencio(true);
    const TRajada primeiroSilencio = rajada("mudo, o portal o encontra na rajada:");
    const TRajada silencioConhecido = rajada("mudo, já encontrado pelo portal:");
    qdm.setSilencio(false);
    std::printf("mediana mudo / respondendo: já encontrado %.2f, na primeira chamada %.2f (meta: até 2: %s / %s); "
                "CPU do servidor por login, mudo / respondendo: %.2f e %.2f; carga da máquina: %s\n",
                silencioConhecido.p50 / respondendo.p50, primeiroSilencio.p50 / respondendo.p50,
                silencioConhecido.p50 <= 2 * respondendo.p50 ? "atingida" : "NÃO atingida",
                primeiroSilencio.p50 <= 2 * respondendo.p50 ? "atingida" : "NÃO atingida",
                silencioConhecido.cpuPorLogin / respondendo.cpuPorLogin,
                primeiroSilencio.cpuPorLogin / respondendo.cpuPorLogin, cargaDaMaquina().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "servidor-nu")
        return servidorNu(argumento(args, 1, 4096), argumento(args, 2, 32));
    try
    {
        const TNucleos nucleos = repartirNucleos();
        const std::string modo = args.empty() ? std::string() : args[0];
        const std::vector<std::string> resto(args.begin() + (args.empty() ? 0 : 1), args.end());
        if (modo == "home")
            return modoHome(resto, nucleos);
        if (modo == "espelhos")
            return modoEspelhos(resto, nucleos);
        if (modo == "login")
            return modoLogin(resto, nucleos);
        if (modo == "avaliacoes")
            return modoAvaliacoes(resto, nucleos);
        if (modo == "metas")
            return modoMetas(resto, nucleos);
        if (modo == "candidato")
            return modoCandidato(resto, nucleos);
        if (modo == "workflow")
            return modoWorkflow(resto, nucleos);
        if (modo == "curriculo")
            return modoCurriculo(resto, nucleos);
        if (modo == "processos")
            return modoProcessos(resto, nucleos);
        if (modo == "foto")
            return modoFoto(resto, nucleos);
        if (modo == "loginworkflow")
            return modoLoginWorkflow(resto, nucleos);
        if (modo == "rede")
            return modoRede(resto, nucleos);
        return modoPaginaTeste(args, nucleos);
    }
    catch (const std::exception& e)
    {
        std::cerr << "bench_web_load: " << e.what() << '\n';
        return 1;
    }
}
