#pragma once
// What the load generator's modes share: browser sessions that send HTTP/1.1 requests over loopback, each from a
// loopback address of its own (the portal caps the sessions and connections of one client address, as it must
// against a flood, and a load of many browsers comes from many addresses); the portal's test build and the bare
// server started on cores of their own; their CPU, memory and cores read from /proc; tasks run with a bounded number
// in flight, a thread each; the demo company loaded into a schema of its own; percentiles.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

namespace carga
{

using TRelogio = std::chrono::steady_clock;

double msDesde(TRelogio::time_point inicio);

using TCampos = std::vector<std::pair<std::string, std::string>>;

struct TResposta
{
    int status = 0;
    std::map<std::string, std::string> cabecalhos; // names in lower case; repeated headers joined by "\n"
    std::string corpo;
    std::string cabecalho(const std::string& nome) const;
    bool redireciona() const { return status == 302 || status == 303; }
};

// A browser session: the loopback address it comes from, the portal's session id and the form token its pages carry.
struct TSessao
{
    std::string origem;
    std::string cookie;
    std::string csrf;
    // The proxy's routing cookie (QXROTA), when the requests go through nginx.
    std::string rota;
    // What a mode keeps of its page: the choices it alternates between and how many it made.
    std::vector<std::string> escolhas;
    size_t vez = 0;
};

// A new loopback address, 127.1.x.y, one for each session of the run.
std::string origemNova();

// A connection from the address to the loopback port; `janela`, when given, is its receive buffer's size (a client
// that reads little). Throws when it cannot connect.
int conectar(uint16_t porta, const std::string& origem, int janela = 0);

// Form fields encoded as a browser posts them.
std::string formulario(const TCampos& campos);

// Whether the sessions keep their connections between requests, as browsers do (QX_CARGA_MANTER=1).
bool manterConexoes();

// A request of the session to the server on the loopback port: a GET, or (with fields) a POST of the fields and the
// session's form token. One request per connection, or (QX_CARGA_MANTER=1) on the connection the session keeps. The
// session keeps the id the portal gives it (a login renews it) and the form token of the page it got.
TResposta pedir(uint16_t porta, const std::string& metodo, const std::string& caminho, const TCampos* campos,
                TSessao& sessao);
// A POST of the fields, the session's form token and one file, as multipart/form-data, as a page's uploader sends
// it.
TResposta enviarArquivo(uint16_t porta, const TCampos& campos, const std::string& campoArquivo,
                        const std::string& nomeArquivo, const std::string& conteudo, TSessao& sessao);
// The same, following the page's address when the answer redirects to it.
TResposta navegar(uint16_t porta, const std::string& metodo, const std::string& caminho, const TCampos* campos,
                  TSessao& sessao);
// A request already written whole, from the address; for the raw comparison with the bare server.
TResposta pedirTexto(uint16_t porta, const std::string& origem, const std::string& requisicao);

// The values of a <select name="nome">'s options, without the empty one and "-1".
std::vector<std::string> opcoes(const std::string& html, const std::string& nome);
// The text of the first alert(...) the answer's script raises, or "".
std::string alerta(const std::string& html);

double percentil(std::vector<double> valores, double p);

// Runs tarefa(0..n-1) with at most `concorrencia` in flight, a thread each; the first failure stops the rest and is
// thrown once all have stopped.
void emParalelo(size_t n, size_t concorrencia, const std::function<void(size_t)>& tarefa);

// Cores as taskset writes them ("0-1", "2-7") and their count.
struct TNucleos
{
    std::string servidor;
    std::string gerador;
    int quantosServidor = 0;
    int quantosGerador = 0;
    bool separados = false;
};
// The server's two cores and the generator's others, when the machine has more than two; the generator's own
// threads are pinned to theirs from here on.
TNucleos repartirNucleos();

// A server process: the portal's test build (`serve --port 0`) or the bare server, pinned to its cores (taskset's
// affinity, set before exec), with its stdout read until it says which port it opened.
class TServidor
{
public:
    TServidor(const std::vector<std::string>& argv, const TCampos& ambiente, const std::string& nucleos);
    ~TServidor();
    TServidor(const TServidor&) = delete;
    TServidor& operator=(const TServidor&) = delete;
    pid_t pid() const { return fPid; }
    uint16_t porta() const { return fPorta; }
    void parar();
    std::string log() const;

private:
    pid_t fPid = -1;
    uint16_t fPorta = 0;
    int fSaida = -1;
    std::string fLog;
    std::thread fDreno;
};

// Pins the process (all its threads: those it starts later inherit it) to the cores ("0", "4-5").
void fixarNucleos(pid_t pid, const std::string& nucleos);

// CPU seconds the process has used (user + system, all its threads).
double cpuProcesso(pid_t pid);
// CPU seconds this process (the generator) has used.
double cpuProprio();
long rssKiB(pid_t pid);
// The cores the kernel lets the process run on, as it states them.
std::string afinidade(pid_t pid);
std::string cargaDaMaquina();

// CPU seconds the cores spent on anything, idle and waiting left out (from /proc/stat).
double cpuNucleos(const std::string& nucleos);

// The server's CPU over a stretch of wall time: cores busy, the generator's own, and how busy the server's cores were
// with everything (on a machine shared with other work, the server's cores may be full while the server is not).
struct TMedidaCpu
{
    TMedidaCpu(pid_t servidor, const std::string& nucleosServidor);
    void fim();
    double segundos = 0, servidor = 0, gerador = 0, nucleos = 0;
    std::string texto(int nucleosServidor) const;

private:
    pid_t fPid;
    std::string fNucleos;
    TRelogio::time_point fInicio;
    double fCpuServidor, fCpuGerador, fCpuNucleos;
};

// Runs the command and answers its standard output; throws with its standard error when it fails.
std::string executar(const std::vector<std::string>& argv);

// The demo company in a schema of its own on the test cluster (the PG* variables that scripts/pg prints), loaded by
// the test build's own `db` commands as scripts/demo does, with the WebConfig.ini that names it; dropped at the end.
class TEmpresaDemo
{
public:
    explicit TEmpresaDemo(const std::string& programa);
    ~TEmpresaDemo();
    TEmpresaDemo(const TEmpresaDemo&) = delete;
    TEmpresaDemo& operator=(const TEmpresaDemo&) = delete;
    const std::string& config() const { return fConfig; }
    // Runs the SQL in the schema and answers what psql printed, trimmed.
    std::string sql(const std::string& comando) const;
    // Gathers the planner statistics a live database has, which a freshly loaded one lacks until autovacuum comes.
    void analisar() const;
    struct TLogin
    {
        std::string perfil, nome, login, senha;
    };
    // The highlighted logins the demo printed (todos: every login of the company instead).
    std::vector<TLogin> logins(bool todos = false) const;
    TLogin login(const std::string& perfil) const;

private:
    std::string fPasta, fEsquema, fConfig;
};

// The test build's recording and replay of a page event's statements ("/teste/instrucoes/..."), through a session:
// one session's requests run one at a time.
struct TInstrucoes
{
    size_t quantas = 0;
    size_t viagens = 0;
    double ms = 0;
};
TInstrucoes instrucoes(uint16_t porta, const std::string& acao, const std::string& nome, TSessao& sessao);

// A page event against its statements alone: every session of every page does `acao`, and between them a session
// far from it replays the statements of one such event (recorded once with nothing else in flight) on a plain libpq
// connection; after one round that is not measured (the server's connections have then settled on their plans),
// `vezes` rounds are measured. Prints per page the statements of one event, the p50/p95 of an event and of its
// statements alone and the ratio of the p95s (the goal: 1.5 or less), then those of the replay's whole request.
struct TPaginaMedida
{
    std::string nome;
    std::function<TSessao()> abrir;
    std::function<void(TSessao&)> acao; // throws when the answer is not the page's
    // filled by the run
    std::vector<TSessao> sessoes;
    size_t instrucoes = 0;
    std::vector<double> eventos, sozinhas, pedidos;
    std::mutex trava;
};
// After the interleaved run, each page's events alone and then its replays alone, as many as one round of its sessions
// a few times: the server's CPU per event against per replay, each with the database's CPU when `cpuBanco` reads it
// (the CPU its client backends have used so far), and their ratio: the twin of the wall-clock ratio, which the
// machine's other work moves.
void medirContraInstrucoes(uint16_t porta, pid_t servidor, const TNucleos& nucleos, std::vector<TPaginaMedida*> paginas,
                           size_t sessoes, size_t vezes, size_t concorrencia, const std::string& evento,
                           const std::function<double()>& cpuBanco = {});

// The `processos` mode (Processos.cpp): 1, 2 and 4 processes behind nginx.
int modoProcessos(const std::vector<std::string>& args, const TNucleos& nucleos);

// The path of the browser-test build next to this program's build, or the one given.
std::string programaTeste(const std::vector<std::string>& args, size_t indice);
size_t argumento(const std::vector<std::string>& args, size_t indice, size_t padrao);
size_t concorrenciaDe(size_t padrao);

} // namespace carga
