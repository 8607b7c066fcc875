#include "Serve.h"

#include "Formatacao.h"
#include "IWHttpListener.h"
#include "IWPrivateFile.h"
#include "IWProxies.h"
#include "Paginas.h"
#include "Texto.h"
#include "uConnection.h"
#include "uExceptions.h"
#include "uIniFile.h"
#include "uPoolConexao.h"
#include "uRespostasAnonimas.h"
#include "wConexao.h"
#include "wDebugPortal.h"
#include "wServerController.h"
#include "wTentativasLogin.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

void (*gAjustarOpcoesServe)(TIWServerOptions& options) = nullptr;

namespace
{

std::filesystem::path executableFolder()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// The browser-side files: beside the configuration, beside the program, or in the source tree of a build.
std::filesystem::path findFilesFolder(const std::filesystem::path& configFolder)
{
    for (const auto& candidate :
         {configFolder / "files", executableFolder() / "files", executableFolder().parent_path() / "files",
          std::filesystem::path(QX_SOURCE_DIR) / "files"})
        if (std::filesystem::is_directory(candidate / "templates"))
            return candidate;
    return configFolder / "files";
}

// The limits of the sessions, from the [web] keys that name them (IWServer.h says what each one bounds); a key absent
// keeps its default, and one that is not a whole number from 1 up is said and ignored.
void lerLimitesDeSessao(const TIniFile& ini, TIWServerOptions& options)
{
    const auto ler = [&ini](const char* chave, auto& valor) {
        const std::string texto = Trim(ini.ReadString("web", chave, ""));
        if (texto.empty())
            return;
        const int64_t lido = StrToIntDef(texto, 0);
        if (lido < 1 || std::to_string(lido) != texto)
        {
            std::cerr << "serve: a chave " << chave << " da seção [web] deve ser um número inteiro maior que zero; "
                      << "usando " << valor << ".\n";
            return;
        }
        valor = static_cast<std::remove_reference_t<decltype(valor)>>(lido);
    };
    ler("sessoes", options.maxSessions);
    ler("sessoesAnonimas", options.maxAnonymousSessions);
    ler("sessoesAnonimasPorEndereco", options.maxAnonymousSessionsPerAddress);
    ler("sessoesPorLogin", options.maxSessionsPerLogin);
    ler("sessoesNovasDeUmaVez", options.newSessionsBurstPerAddress);
    ler("sessoesNovasPorSegundo", options.newSessionsPerSecondPerAddress);
}

// Connects once as the pool does (the same section, the same settings) and answers why the database refused, with the
// cause an installation meets when it adds a process said in full; empty when it answered.
std::string recusaDoBanco(const std::filesystem::path& arquivo)
{
    const auto secoes = TIniFile(arquivo).ReadSections();
    if (secoes.empty())
        return "o arquivo de conexão " + arquivo.string() + " não tem nenhuma seção.";
    std::string motivo;
    TConnection definicao;
    try
    {
        if (definicao.connect(Trim(secoes.front())))
            return {};
        motivo = "Falha tentando conectar-se ao banco de dados.";
    }
    catch (const EBaseException& e)
    {
        motivo = e.originalMessage().empty() ? std::string(e.what()) : e.what() + std::string(" ") + e.originalMessage();
    }
    catch (const std::exception& e)
    {
        motivo = e.what();
    }
    // PostgreSQL's "too many clients" and the slots it keeps for superusers, as a server without translations writes
    // them: its max_connections is taken.
    for (const char* texto : {"too many clients", "remaining connection slots are reserved"})
        if (motivo.find(texto) != std::string::npos)
            return "O PostgreSQL atingiu o seu limite de conexões (max_connections), que deve comportar até 60 por "
                   "processo do portal (veja o README). " +
                   motivo;
    return motivo;
}

// Says at start what the first visitor would otherwise meet unexplained: no connection file, or a database that
// refuses. The portal starts either way; its pages answer as they do without a database. Answers whether the
// database answered.
bool verificarConexao(const std::filesystem::path& arquivo)
{
    if (!std::filesystem::exists(arquivo))
    {
        std::cerr << "quorinax: arquivo de conexão " << arquivo.string()
                  << " não encontrado; o portal atende sem banco de dados até que a conexão seja configurada.\n";
        // The setup page asks for this code: only whoever reads the program's output may configure the connection.
        setAvisoCodigoConfiguracao([](const std::string& codigo) {
            std::cout << "quorinax: código de configuração da conexão: " << codigo
                      << " (informe-o na página de conexão, aberta num navegador deste computador)" << std::endl;
        });
        novoCodigoConfiguracao();
        return false;
    }
    const std::string motivo = recusaDoBanco(arquivo);
    if (motivo.empty())
        return true;
    std::cerr << "quorinax: " << motivo << '\n';
    try
    {
        getDebug().gravarConteudo(dpConexao, "serve: " + motivo);
    }
    catch (const std::exception& e)
    {
        // The console line above already carries the reason; a log folder that cannot be written is said too.
        std::cerr << "quorinax: " << e.what() << '\n';
    }
    return false;
}

// Opens the pool's connections for the first burst of requests, off the workers and a few at a time (a backend
// takes a while to start on a busy server); the first session still runs the start-up steps. Fewer than it asked
// for, it says why at once: a process started beside others may find PostgreSQL's limit taken, and its pages would
// only say that the portal is unavailable.
void aquecerPool(int conexoes, const std::filesystem::path& arquivo)
{
    const auto abrir = [conexoes] {
        try
        {
            wPoolConexao().aquecer(conexoes);
        }
        catch (const std::exception& e)
        {
            // Only a head start is lost: the requests open the connections they need, as without it.
            std::cerr << "quorinax: " << e.what() << '\n';
        }
    };
    std::vector<std::thread> juntas;
    for (int i = 0; i < std::min(conexoes, 4); ++i)
        juntas.emplace_back(abrir);
    for (std::thread& t : juntas)
        t.join();
    const int abertas = wPoolConexao().quantidade();
    if (abertas >= std::min(conexoes, wPoolConexao().limite()))
        return;
    if (const std::string motivo = recusaDoBanco(arquivo); !motivo.empty())
        std::cerr << "quorinax: abertas " << abertas << " das " << conexoes
                  << " conexões com o banco de dados que o portal abre ao iniciar: " << motivo << '\n';
}

// Why the port could not be opened, from errno as the listener left it.
std::string motivoPorta(int erro)
{
    switch (erro)
    {
    case EADDRINUSE:
        return "a porta já está em uso por outro programa";
    case EACCES:
        return "sem permissão para abrir esta porta";
    case EADDRNOTAVAIL:
        return "o endereço não pertence a esta máquina";
    default:
        return erro ? std::strerror(erro) : "erro desconhecido";
    }
}

} // namespace

constexpr const char* kUsoServe = "uso: quorinax serve [--config ARQUIVO] [--port N]\n";

int runServe(int argc, char** argv)
{
    std::filesystem::path config = executableFolder() / "WebConfig.ini";
    int port = 81;
    for (int i = 2; i < argc; ++i)
    {
        std::string_view arg = argv[i];
        if (arg == "--config" && i + 1 < argc)
            config = argv[++i];
        else if (arg == "--port" && i + 1 < argc)
        {
            port = static_cast<int>(StrToIntDef(argv[++i], -1));
            if (port < 0 || port > 65535)
            {
                std::cerr << "serve: porta inválida\n";
                return 2;
            }
        }
        else if (arg == "--help" || arg == "-h")
        {
            std::cout << kUsoServe;
            return 0;
        }
        else
        {
            std::cerr << kUsoServe;
            return 2;
        }
    }
    try
    {
        registrarPaginas();
    }
    catch (const std::exception& e)
    {
        std::cerr << "serve: " << e.what() << "\n";
        return 1;
    }
    config = std::filesystem::absolute(config);
    setConnectionFile(config);
    // What a process of this installation that died left in the temporary folder (files being received, the session
    // cache) goes before this one makes its own.
    SetPrivateFolderInstallation(config.string());
    if (const size_t removidas = RemoveFoldersOfDeadProcesses())
        std::cerr << "quorinax: " << removidas << " pasta(s) temporária(s) de processos encerrados removida(s)\n";

    TIWServerOptions options;
    options.applicationPath = config.parent_path().string();
    options.filesDir = findFilesFolder(config.parent_path()).string();
    const TIniFile ini(config);
    options.baseURL = ini.ReadString("web", "urlBase", "");
    SetTrustedProxies(proxiesConfigurados(ini));
    lerLimitesDeSessao(ini, options);
    // Loopback unless the installation says otherwise: a portal is opened to the network on purpose.
    const std::string endereco = ini.ReadString("web", "endereco", "127.0.0.1");
    if (gAjustarOpcoesServe)
        gAjustarOpcoesServe(options);
    registrarServidorPortal();
    const bool conectado = verificarConexao(config);
    const int conexoesIniciais = options.conexoesIniciais < 0 ? options.workers : options.conexoesIniciais;

    // SIGINT and SIGTERM are taken by one thread, which stops the listener; the workers never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread waiter([signals] {
        int received = 0;
        sigwait(&signals, &received);
        StopHTTPServer();
    });
    waiter.detach();

    std::thread aquecimento;
    bool ok = RunHTTPServer(options, endereco, port, [&](int bound) {
        std::cout << "quorinax: ouvindo na porta " << bound << " de " << endereco << std::endl;
        if (conectado && conexoesIniciais > 0)
            aquecimento = std::thread(aquecerPool, conexoesIniciais, config);
    });
    if (aquecimento.joinable())
        aquecimento.join();
    // The requests are over: the anonymous survey answers still held go to the database now, since they would be lost
    // with the process (on a connection of their own: the stop belongs to no browser session). What cannot be written
    // is said there.
    TRespostasAnonimas::processo().gravarTodas();
    if (!ok)
    {
        std::cerr << "serve: não foi possível abrir a porta " << port << " de " << endereco << ": "
                  << motivoPorta(errno) << ".\n";
        return 1;
    }
    return 0;
}
