#include "Serve.h"

#include "Formatacao.h"
#include "IWHttpListener.h"
#include "Paginas.h"
#include "uConnection.h"
#include "uIniFile.h"
#include "wServerController.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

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

} // namespace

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
        else
        {
            std::cerr << "uso: quorinax serve [--config ARQUIVO] [--port N]\n";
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

    TIWServerOptions options;
    options.applicationPath = config.parent_path().string();
    options.filesDir = findFilesFolder(config.parent_path()).string();
    options.baseURL = TIniFile(config).ReadString("web", "urlBase", "");
    if (gAjustarOpcoesServe)
        gAjustarOpcoesServe(options);
    registrarServidorPortal();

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

    bool ok = RunHTTPServer(options, "0.0.0.0", port,
                            [](int bound) { std::cout << "quorinax: ouvindo na porta " << bound << std::endl; });
    if (!ok)
    {
        std::cerr << "serve: não foi possível abrir a porta " << port << "\n";
        return 1;
    }
    return 0;
}
