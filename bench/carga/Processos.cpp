// The `processos` mode: 1, 2 and 4 portal processes (`serve`, each pinned to a core of its own) on one database, behind
// nginx with the repository's configuration (scripts/nginx/quorinax.conf), PostgreSQL and nginx with the generator on
// other cores. For each count: the employee home rendered again and again, then the payslip of a month printed again
// and again, by sessions that keep to their process through the proxy's cookie, the same number on each process; page
// events per second, p50/p95 and the ratio to one process, beside the CPU each side used (the database's from its
// processes, so that a saturated database is told from a saturated portal), the CPU per event against one process's,
// whether the database was saturated, and the machine's load.
#include "Carga.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace carga
{

namespace
{

constexpr double kLimiteSegundos = 120;

// The cores of each side on an 8-core machine: process k on core k, PostgreSQL on 4-5, nginx and the generator on 6-7.
// QX_CARGA_NUCLEOS_BANCO=2-5 gives the database four cores, to see whether two processes scale when it has room;
// the counts of processes whose cores it would share are then left out.
const char* const kNucleosBancoPadrao = "4-5";
const char* const kNucleosProxy = "6-7";

// The database's cores as "first-last".
std::pair<int, int> nucleosDoBanco()
{
    const char* v = std::getenv("QX_CARGA_NUCLEOS_BANCO");
    const std::string texto = v && *v ? v : kNucleosBancoPadrao;
    int primeiro = 0, ultimo = 0;
    if (std::sscanf(texto.c_str(), "%d-%d", &primeiro, &ultimo) != 2 || primeiro < 1 || ultimo < primeiro || ultimo > 5)
        throw std::runtime_error("QX_CARGA_NUCLEOS_BANCO: núcleos entre 1 e 5, como 4-5 ou 2-5");
    return {primeiro, ultimo};
}

std::string lerTexto(const std::string& caminho)
{
    std::ifstream f(caminho);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The processes whose parent is `pai`.
std::vector<pid_t> filhos(pid_t pai)
{
    std::vector<pid_t> r;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ec))
    {
        const std::string nome = e.path().filename();
        if (nome.empty() || !std::isdigit(static_cast<unsigned char>(nome[0])))
            continue;
        const std::string stat = lerTexto(e.path().string() + "/stat");
        const size_t p = stat.rfind(')');
        if (p == std::string::npos)
            continue;
        std::istringstream campos(stat.substr(p + 2));
        std::string estado;
        pid_t dele = 0;
        campos >> estado >> dele;
        if (dele == pai)
            r.push_back(static_cast<pid_t>(std::atol(nome.c_str())));
    }
    return r;
}

// The PostgreSQL server the PG* variables name: its postmaster and the backends it started.
struct TBanco
{
    pid_t postmaster = 0;

    TBanco()
    {
        // The checkpointer, a child of the postmaster that lives as long as it (psql's own backend may be gone by
        // the time its /proc entry is read).
        const pid_t filho = static_cast<pid_t>(std::atol(
            executar({"psql", "-qAt", "-c", "select pid from pg_stat_activity where backend_type = 'checkpointer'"})
                .c_str()));
        const std::string stat = lerTexto("/proc/" + std::to_string(filho) + "/stat");
        const size_t fim = stat.rfind(')');
        if (fim == std::string::npos)
            throw std::runtime_error("processo do PostgreSQL não encontrado");
        std::istringstream campos(stat.substr(fim + 2));
        std::string estado;
        campos >> estado >> postmaster;
        if (postmaster <= 1)
            throw std::runtime_error("postmaster não encontrado");
    }

    std::vector<pid_t> processos() const
    {
        std::vector<pid_t> r = filhos(postmaster);
        r.push_back(postmaster);
        return r;
    }

    // Its processes on the cores (new backends inherit the postmaster's).
    void fixar(const std::string& nucleos) const
    {
        for (const pid_t p : processos())
            fixarNucleos(p, nucleos);
    }

    double cpu() const
    {
        double s = 0;
        for (const pid_t p : processos())
            s += cpuProcesso(p);
        return s;
    }

    // The sessions open on the bench's database, its own query's left out.
    static size_t conexoes()
    {
        return static_cast<size_t>(std::atol(
            executar({"psql", "-qAt", "-c",
                      "select count(*) from pg_stat_activity where datname = current_database() and backend_type = "
                      "'client backend' and pid <> pg_backend_pid()"})
                .c_str()));
    }

    // Waits until the sessions open on the database are at least (or, `menos`, at most) `quantas`; answers the
    // seconds it waited.
    static double aguardarConexoes(size_t quantas, bool menos = false)
    {
        const auto inicio = TRelogio::now();
        for (size_t agora = conexoes(); menos ? agora > quantas : agora < quantas; agora = conexoes())
        {
            if (msDesde(inicio) > 1000 * kLimiteSegundos)
                throw std::runtime_error("o banco tem " + std::to_string(agora) + " conexões, esperadas " +
                                         std::to_string(quantas));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return msDesde(inicio) / 1000;
    }
};

// The workers of a portal process, each of which it gives a connection as it starts (TIWServerOptions::workers).
constexpr size_t kTrabalhadores = 32;

// nginx on loopback with the repository's configuration, its upstream naming the processes, in a folder of its own
// (never the system's nginx), pinned to its cores, in the foreground as a child of the generator.
class TNginx
{
public:
    TNginx(const std::vector<uint16_t>& portas, const std::string& nucleos)
    {
        char modelo[] = "/tmp/qx-nginx-XXXXXX";
        fPasta = ::mkdtemp(modelo);
        std::string site = lerTexto(std::string(QX_RAIZ) + "/scripts/nginx/quorinax.conf");
        std::string servidores;
        for (const uint16_t p : portas)
            servidores += "    server 127.0.0.1:" + std::to_string(p) + " max_fails=1 fail_timeout=10s;\n";
        site = std::regex_replace(site, std::regex("(    server 127[^\\n]*\\n)+"), servidores);
        fPorta = portaLivre();
        site = std::regex_replace(site, std::regex("listen 80;"), "listen 127.0.0.1:" + std::to_string(fPorta) + ";");
        // The bench's copy names the process that answered, so that the bench can give each process its share of
        // the sessions.
        site =
            std::regex_replace(site, std::regex("proxy_pass http://quorinax;"),
                               "proxy_pass http://quorinax;\n        add_header X-Qx-Processo $$upstream_addr always;");
        std::ofstream(fPasta + "/quorinax.conf") << site;
        std::ofstream conf(fPasta + "/nginx.conf");
        conf << "daemon off;\nworker_processes 2;\npid " << fPasta << "/nginx.pid;\nerror_log " << fPasta
             << "/error.log;\nevents { worker_connections 4096; }\nhttp {\n    access_log off;\n";
        for (const char* t : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
            conf << "    " << t << "_temp_path " << fPasta << "/" << t << ";\n";
        conf << "    include " << fPasta << "/quorinax.conf;\n}\n";
        conf.close();
        const std::string arquivo = fPasta + "/nginx.conf", erros = fPasta + "/error.log";
        fPid = ::fork();
        if (fPid == 0)
        {
            fixarNucleos(::getpid(), nucleos);
            const int nada = ::open("/dev/null", O_RDWR);
            ::dup2(nada, 0);
            ::dup2(nada, 1);
            ::execlp("nginx", "nginx", "-p", fPasta.c_str(), "-c", arquivo.c_str(), "-e", erros.c_str(), nullptr);
            ::_exit(127);
        }
        // Until it takes connections.
        for (int i = 0; !aceita(fPorta); ++i)
        {
            int estado = 0;
            if (::waitpid(fPid, &estado, WNOHANG) == fPid || i > 500)
                throw std::runtime_error("o nginx não abriu a porta: " + lerTexto(erros));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~TNginx()
    {
        ::kill(fPid, SIGTERM);
        int estado = 0;
        ::waitpid(fPid, &estado, 0);
        std::filesystem::remove_all(fPasta);
    }
    TNginx(const TNginx&) = delete;
    TNginx& operator=(const TNginx&) = delete;
    uint16_t porta() const { return fPorta; }
    // CPU of the master and its workers.
    double cpu() const
    {
        double s = cpuProcesso(fPid);
        for (const pid_t p : filhos(fPid))
            s += cpuProcesso(p);
        return s;
    }

private:
    static uint16_t portaLivre()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
        ::close(s);
        return ntohs(a.sin_port);
    }
    static bool aceita(uint16_t porta)
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(porta);
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }

    std::string fPasta;
    uint16_t fPorta = 0;
    pid_t fPid = -1;
};

// The database's own account of a phase's statements, when the cluster loads pg_stat_statements (started with
// shared_preload_libraries = 'pg_stat_statements', and pg_stat_statements.track_planning = on for the planning time):
// each statement's calls and time per event, those of every event first, then the costliest of the rest. Without the
// module nothing is printed.
class TEstatisticasBanco
{
public:
    TEstatisticasBanco()
    {
        fAtivas = executar({"psql", "-qAt", "-c", "show shared_preload_libraries"}).find("pg_stat_statements") !=
                  std::string::npos;
        if (fAtivas)
            executar({"psql", "-qAt", "-c", "create extension if not exists pg_stat_statements"});
    }

    void zerar() const
    {
        if (fAtivas)
            executar({"psql", "-qAt", "-c", "select pg_stat_statements_reset()"});
    }

    void imprimir(const std::string& fase, size_t eventos) const
    {
        if (!fAtivas)
            return;
        const std::string e = std::to_string(eventos) + ".0";
        const std::string sql =
            "with s as (select calls / " + e + " as chamadas, total_exec_time / " + e +
            " as execucao, total_plan_time / " + e +
            " as plano, left(regexp_replace(query, '\\s+', ' ', 'g'), 150) as texto from pg_stat_statements "
            "where dbid = (select oid from pg_database where datname = current_database()) and query not like "
            "'%pg_stat_statements%') select to_char(chamadas, 'FM9990.00'), to_char(execucao, 'FM990.000'), "
            "to_char(plano, 'FM990.000'), texto from (select * from s order by chamadas >= 0.5 desc, execucao + plano "
            "desc limit 25) t "
            "union all select to_char(sum(chamadas), 'FM9990.00'), to_char(sum(execucao), 'FM990.000'), "
            "to_char(sum(plano), 'FM990.000'), '(todas)' from s";
        std::printf("%s segundo o banco, por evento: chamadas | ms de execução | ms de planejamento | instrução\n%s",
                    fase.c_str(), executar({"psql", "-qAt", "-F", " | ", "-c", sql}).c_str());
    }

private:
    bool fAtivas = false;
};

struct TFase
{
    std::vector<double> ms;
    double segundos = 0, servidores = 0, banco = 0, proxy = 0, gerador = 0;
    // Each process's CPU, and how busy the processes' cores and the database's were with anything (the machine's
    // other work too).
    std::vector<double> porServidor;
    double nucleosServidores = 0, nucleosBanco = 0;
    double porSegundo() const { return static_cast<double>(ms.size()) / segundos; }
    double msPorEvento(double cpu) const { return 1000 * cpu / static_cast<double>(ms.size()); }
};

// `eventos` requests of `acao` over the sessions with `concorrencia` in flight, and what each side spent on them.
TFase medir(const std::vector<pid_t>& servidores, const TBanco& banco, const std::string& nucleosBanco,
            const TNginx& nginx, std::vector<TSessao>& sessoes, size_t eventos, size_t concorrencia,
            const std::function<void(TSessao&)>& acao)
{
    const auto cpuServidores = [&] {
        std::vector<double> r;
        for (const pid_t p : servidores)
            r.push_back(cpuProcesso(p));
        return r;
    };
    TFase f;
    std::vector<double> ms(eventos, -1);
    const std::vector<double> s0 = cpuServidores();
    // Process k is on core k.
    const std::string nucleosServidores = "0-" + std::to_string(servidores.size() - 1);
    const double b0 = banco.cpu(), n0 = cpuNucleos(nucleosBanco), p0 = nginx.cpu(), g0 = cpuProprio(),
                 ns0 = cpuNucleos(nucleosServidores);
    const auto inicio = TRelogio::now();
    emParalelo(eventos, concorrencia, [&](size_t i) {
        if (msDesde(inicio) > kLimiteSegundos * 1000)
            return;
        const auto t0 = TRelogio::now();
        acao(sessoes[i % sessoes.size()]);
        ms[i] = msDesde(t0);
    });
    f.segundos = msDesde(inicio) / 1000;
    f.porServidor = cpuServidores();
    for (size_t k = 0; k < s0.size(); ++k)
    {
        f.porServidor[k] -= s0[k];
        f.servidores += f.porServidor[k];
    }
    f.banco = banco.cpu() - b0;
    f.nucleosBanco = cpuNucleos(nucleosBanco) - n0;
    f.nucleosServidores = cpuNucleos(nucleosServidores) - ns0;
    f.proxy = nginx.cpu() - p0;
    f.gerador = cpuProprio() - g0;
    std::erase(ms, -1.0);
    f.ms = std::move(ms);
    return f;
}

bool naHome(const TResposta& r)
{
    return r.status == 200 && r.corpo.find("LNKMENUHOMECOLABORADOR") != std::string::npos;
}

const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                              "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

} // namespace

int modoProcessos(const std::vector<std::string>& args, const TNucleos&)
{
    const std::string programa = programaTeste(args, 0);
    const size_t sessoesPorProcesso = argumento(args, 1, 40), eventosPorProcesso = argumento(args, 2, 2000);
    const size_t concorrenciaPorProcesso = concorrenciaDe(8);
    if (std::thread::hardware_concurrency() < 8)
        throw std::runtime_error("o modo processos reparte 8 núcleos");
    fixarNucleos(::getpid(), kNucleosProxy);
    TEmpresaDemo empresa(programa);
    empresa.analisar();
    // The proxy's address, so that each process reads the browser's address from X-Forwarded-For.
    std::ofstream(empresa.config(), std::ios::app) << "\n[web]\nproxies = 127.0.0.1\n";
    const TEmpresaDemo::TLogin quem = empresa.login("Colaborador (equipe Produção)");
    const auto [primeiroBanco, ultimoBanco] = nucleosDoBanco();
    const std::string nucleosBanco = std::to_string(primeiroBanco) + "-" + std::to_string(ultimoBanco);
    const int nucleosDoBancoQuantos = ultimoBanco - primeiroBanco + 1;
    const TBanco banco;
    banco.fixar(nucleosBanco);
    const TEstatisticasBanco estatisticas;

    std::printf("servidores: um núcleo cada (0, 1, 2, 3); PostgreSQL: núcleos %s; nginx (2 workers) e gerador: "
                "núcleos %s; %zu sessões e %zu pedidos em curso por processo; carga da máquina: %s\n",
                nucleosBanco.c_str(), kNucleosProxy, sessoesPorProcesso, concorrenciaPorProcesso,
                cargaDaMaquina().c_str());
    // One process's figures, home and print, against which the others are given.
    struct TReferencia
    {
        double porSegundo = 0, servidorMs = 0, bancoMs = 0;
    };
    TReferencia um[2];
    int falhou = 0;
    const size_t conexoesAntes = TBanco::conexoes();
    for (const size_t n : {size_t{1}, size_t{2}, size_t{4}})
    {
        if (static_cast<int>(n) > primeiroBanco)
            continue;
        // The previous count's processes have let their sessions go.
        TBanco::aguardarConexoes(conexoesAntes, true);
        std::vector<std::unique_ptr<TServidor>> servidores;
        std::vector<uint16_t> portas;
        std::vector<pid_t> pids;
        for (size_t k = 0; k < n; ++k)
        {
            servidores.push_back(std::make_unique<TServidor>(
                std::vector<std::string>{programa, "serve", "--config", empresa.config(), "--port", "0"},
                // Each opens a connection per worker as it starts, as the portal does.
                TCampos{{"QX_TESTE_TIMER_MS", "600000"},
                        {"QX_TESTE_PAGINA_INICIAL", "TWebPortalColaborador"},
                        {"QX_TESTE_CONEXOES_INICIAIS", "-1"}},
                std::to_string(k)));
            portas.push_back(servidores.back()->porta());
            pids.push_back(servidores.back()->pid());
        }
        // The pools' connections open as the processes start.
        banco.fixar(nucleosBanco);
        const TNginx nginx(portas, kNucleosProxy);
        const uint16_t porta = nginx.porta();

        // The sessions, each logged in through the login page as the production team's employee, on the process the
        // proxy chose for its first request; four at a time, as the attempt limit counts a login's attempts in
        // flight. The proxy's hash spreads a few dozen browsers unevenly, and a process with more of them gets more
        // of the requests while the other waits for work; so each process gets the same number of sessions, and a
        // browser whose process has its share already stays at the login page.
        std::map<uint16_t, std::vector<TSessao>> porProcesso;
        std::map<uint16_t, size_t> reservadas, primeiros;
        std::mutex travaSessoes;
        size_t abertas = 0, navegadores = 0;
        for (int rodada = 0; abertas < sessoesPorProcesso * n; ++rodada)
        {
            if (rodada > 20)
                throw std::runtime_error("o proxy não deu a cada processo a sua parte das sessões");
            emParalelo(sessoesPorProcesso * n - abertas, 4, [&](size_t) {
                TSessao s;
                s.origem = origemNova();
                const TResposta r = pedir(porta, "GET", "/", nullptr, s);
                if (s.rota.empty() || s.cookie.empty())
                    throw std::runtime_error("sessão não aberta pelo proxy");
                const std::string quemAtendeu = r.cabecalho("x-qx-processo");
                const size_t doisPontos = quemAtendeu.rfind(':');
                const uint16_t processo = static_cast<uint16_t>(
                    doisPontos == std::string::npos ? 0 : std::atoi(quemAtendeu.c_str() + doisPontos + 1));
                if (std::find(portas.begin(), portas.end(), processo) == portas.end())
                    throw std::runtime_error("o proxy não disse que processo atendeu: " + quemAtendeu);
                {
                    std::lock_guard trava(travaSessoes);
                    if (navegadores++ < sessoesPorProcesso * n)
                        ++primeiros[processo];
                    if (reservadas[processo] >= sessoesPorProcesso)
                        return;
                    ++reservadas[processo];
                    ++abertas;
                }
                const TCampos campos{{"qx_control", "LNKLOGIN"},
                                     {"qx_event", "click"},
                                     {"TXTUSUARIOCOLABORADOR", quem.login},
                                     {"TXTSENHACOLABORADOR", quem.senha}};
                if (!naHome(navegar(porta, "POST", "/", &campos, s)))
                    throw std::runtime_error("a sessão não chegou à home pelo proxy");
                std::lock_guard trava(travaSessoes);
                porProcesso[processo].push_back(std::move(s));
            });
        }
        // In turn, so that the requests sent one after another go to each process in turn.
        std::vector<TSessao> sessoes;
        for (size_t j = 0; j < sessoesPorProcesso; ++j)
            for (const uint16_t p : portas)
                sessoes.push_back(porProcesso[p][j]);
        std::string reparticao;
        for (const uint16_t p : portas)
            reparticao += (reparticao.empty() ? "" : ", ") + std::to_string(primeiros[p]);
        std::printf("%zu processo(s): %zu sessões em cada um, de %zu navegadores abertos (o hash do proxy repartiu os "
                    "primeiros %zu assim: %s)\n",
                    n, sessoesPorProcesso, navegadores, sessoesPorProcesso * n, reparticao.c_str());
        // The month of the employee's latest payslip, from the payslip list.
        const TResposta lista = navegar(porta, "GET", "/colab/recibo/", nullptr, sessoes[0]);
        std::smatch m;
        if (!std::regex_search(lista.corpo, m, std::regex(">([A-Za-zç]+)/(\\d{4}) - ")))
            throw std::runtime_error("a lista de recibos não mostrou um mês");
        const auto mes = std::find(std::begin(kMeses), std::end(kMeses), m[1].str()) - std::begin(kMeses) + 1;
        const std::string recibo = "/colab/recibo/" + std::to_string(mes) + "/" + m[2].str() + "/fol";
        navegar(porta, "GET", "/", nullptr, sessoes[0]);

        // The phases measure processes that have started: every worker's connection open (a new session creates the
        // catalogue's temporary tables, which under load costs the database more than hundreds of homes).
        const double espera = TBanco::aguardarConexoes(conexoesAntes + kTrabalhadores * n);
        std::printf("%zu processo(s): %zu conexões abertas no banco (%.1f s esperadas depois dos logins)\n", n,
                    TBanco::conexoes() - conexoesAntes, espera);
        const size_t concorrencia = concorrenciaPorProcesso * n, eventos = eventosPorProcesso * n;
        const auto renderHome = [porta](TSessao& s) {
            if (!naHome(pedir(porta, "GET", "/", nullptr, s)))
                throw std::runtime_error("a home não veio");
        };
        // The print: the page with the viewer, whose PDF is made for it, and the PDF as the viewer fetches it.
        const auto imprimir = [&](TSessao& s) {
            const TResposta r = navegar(porta, "GET", recibo, nullptr, s);
            std::smatch arquivo;
            if (r.status != 200 || !std::regex_search(r.corpo, arquivo, std::regex("file=%2Fqx%2Fcache%2F([0-9a-f]+)")))
                throw std::runtime_error("o recibo não foi impresso: " + std::to_string(r.status));
            const TResposta pdf = pedir(porta, "GET", "/qx/cache/" + arquivo[1].str(), nullptr, s);
            if (pdf.status != 200 || !pdf.corpo.starts_with("%PDF"))
                throw std::runtime_error("o PDF do recibo não veio: " + std::to_string(pdf.status));
        };
        // A process that has run a while: the connections the requests take have applied the session's commands
        // (the catalogue's temporary tables) and planned the statements they keep, which a connection does once at
        // its first use of each. Each page is rendered so before it is measured (the print leaves the sessions on the
        // viewer, so after the home); those figures are printed too, apart.
        const auto aquecer = [&](const char* nome, size_t vezes, const std::function<void(TSessao&)>& acao) {
            const TFase f = medir(pids, banco, nucleosBanco, nginx, sessoes, vezes, concorrencia, acao);
            std::printf("%zu processo(s), aquecimento, %s: %zu eventos, %.0f/s, PostgreSQL %.1f ms por evento\n", n,
                        nome, f.ms.size(), f.porSegundo(), 1000 * f.banco / static_cast<double>(f.ms.size()));
        };
        aquecer("home", eventos / 2, renderHome);
        estatisticas.zerar();
        const TFase home = medir(pids, banco, nucleosBanco, nginx, sessoes, eventos, concorrencia, renderHome);
        estatisticas.imprimir(std::to_string(n) + " processo(s), home do colaborador", home.ms.size());
        aquecer("recibo", eventos / 40, imprimir);
        const TFase impressao = medir(pids, banco, nucleosBanco, nginx, sessoes, eventos / 10, concorrencia, imprimir);
        if (n == 1)
        {
            um[0] = {home.porSegundo(), home.msPorEvento(home.servidores), home.msPorEvento(home.banco)};
            um[1] = {impressao.porSegundo(), impressao.msPorEvento(impressao.servidores),
                     impressao.msPorEvento(impressao.banco)};
        }
        size_t fase = 0;
        for (const auto& [nome, f] :
             {std::pair{"home do colaborador", &home}, std::pair{"impressão do recibo", &impressao}})
        {
            const TReferencia& ref = um[fase++];
            std::printf("%zu processo(s), %-20s %6zu eventos em %5.1f s: %7.0f/s (%.2f× 1 processo), p50 %6.1f ms, "
                        "p95 %6.1f ms; CPU: servidores %.2f de %zu núcleos, PostgreSQL %.2f de %d, nginx %.2f e "
                        "gerador %.2f de 2; por evento: servidores %.1f ms, PostgreSQL %.1f ms\n",
                        n, nome, f->ms.size(), f->segundos, f->porSegundo(), f->porSegundo() / ref.porSegundo,
                        percentil(f->ms, 50), percentil(f->ms, 95), f->servidores / f->segundos, n,
                        f->banco / f->segundos, nucleosDoBancoQuantos, f->proxy / f->segundos, f->gerador / f->segundos,
                        f->msPorEvento(f->servidores), f->msPorEvento(f->banco));
            // By CPU, which the machine's other work moves less than the clock: what an event costs each side against
            // one process, and what the processes would give if each kept its core busy at that cost.
            std::string cadaUm;
            for (const double c : f->porServidor)
            {
                char texto[16];
                std::snprintf(texto, sizeof texto, "%.2f", c / f->segundos);
                cadaUm += (cadaUm.empty() ? "" : ", ") + std::string(texto);
            }
            const double servidorMs = f->msPorEvento(f->servidores), bancoMs = f->msPorEvento(f->banco);
            // Saturated: PostgreSQL used nine tenths of its cores, or they had no time left (the machine's other
            // work took the rest).
            const char* saturado = f->banco / f->segundos >= 0.9 * nucleosDoBancoQuantos ? "saturado"
                                   : f->nucleosBanco / f->segundos >= 0.95 * nucleosDoBancoQuantos
                                       ? "saturado pela outra carga da máquina nos seus núcleos"
                                       : "não saturado";
            // The goal: two processes give 1.8 times one on the home while the database is not saturated.
            if (n == 2 && fase == 1)
            {
                const double razao = f->porSegundo() / ref.porSegundo;
                const bool livre = std::string_view(saturado) == "não saturado";
                std::printf("2 processos / 1 na home: %.2f (meta: 1,8 ou mais com o banco não saturado: %s)\n", razao,
                            !livre               ? "não medida, banco saturado"
                            : razao >= 1.8 ? "atingida"
                                           : "NÃO atingida");
            }
            std::printf(
                "%zu processo(s), %-20s pela CPU: cada processo %s do seu núcleo (os núcleos deles %.2f ocupados "
                "com tudo); por evento servidores %.2f ms "
                "(%.2f× 1 processo), PostgreSQL %.2f ms (%.2f×); com cada processo ocupado todo o tempo, "
                "%.2f× 1 processo; banco %s (PostgreSQL %.2f de %d núcleos, seus núcleos %.2f ocupados com "
                "tudo)\n",
                n, nome, cadaUm.c_str(), f->nucleosServidores / f->segundos, servidorMs, servidorMs / ref.servidorMs,
                bancoMs, bancoMs / ref.bancoMs, static_cast<double>(n) * ref.servidorMs / servidorMs, saturado,
                f->banco / f->segundos, nucleosDoBancoQuantos, f->nucleosBanco / f->segundos);
        }
        std::printf("carga da máquina: %s\n", cargaDaMaquina().c_str());
        std::fflush(stdout);
        if (home.ms.size() < eventos)
            falhou = 1;
    }
    // The database's processes back on every core.
    banco.fixar("0-" + std::to_string(std::thread::hardware_concurrency() - 1));
    return falhou;
}

} // namespace carga
