#include "uLeitorPdf.h"

#include "uExceptions.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr const char* kSemLeitor = "Não foi possível conferir o arquivo PDF: o leitor de PDF do servidor (pdfinfo) "
                                   "não pôde ser executado. Avise o suporte.";

// pdfinfo's path, looked up in PATH before the fork (the child only calls what is safe after it).
std::string caminhoLeitor()
{
    const char* path = std::getenv("PATH");
    std::istringstream pastas(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string pasta; std::getline(pastas, pasta, ':');)
        if (!pasta.empty())
            if (const std::string leitor = pasta + "/pdfinfo"; access(leitor.c_str(), X_OK) == 0)
                return leitor;
    return {};
}

// Closes the descriptor once, whatever path leaves the scope.
struct TDescritor
{
    int fd = -1;
    ~TDescritor() { fechar(); }
    void fechar()
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
};

// The "Pages:" line of pdfinfo's report.
std::optional<int> paginasDoRelatorio(const std::string& relatorio)
{
    std::istringstream linhas(relatorio);
    for (std::string linha; std::getline(linhas, linha);)
        if (linha.rfind("Pages:", 0) == 0)
        {
            const char* numero = linha.c_str() + 6;
            char* fim = nullptr;
            const long paginas = std::strtol(numero, &fim, 10);
            if (fim == numero || paginas < 0 || paginas > 1'000'000)
                return std::nullopt;
            return static_cast<int>(paginas);
        }
    return std::nullopt;
}

} // namespace

std::optional<int> paginasPdf(const std::string& caminho)
{
    const std::string leitor = caminhoLeitor();
    if (leitor.empty())
        throw EBaseException(kSemLeitor);
    // A name that starts with "-" would read as an option.
    const std::string arquivo = caminho.starts_with("/") ? caminho : "./" + caminho;

    TDescritor nulo{open("/dev/null", O_RDWR | O_CLOEXEC)};
    int tubo[2];
    if (nulo.fd < 0 || pipe2(tubo, O_CLOEXEC) != 0)
        throw EBaseException(kSemLeitor);
    TDescritor leitura{tubo[0]}, escrita{tubo[1]};

    const pid_t pid = fork();
    if (pid < 0)
        throw EBaseException(kSemLeitor);
    if (pid == 0)
    {
        // The child: no input, the report on the pipe, no complaints, none of the server's descriptors, the signals
        // the server blocks unblocked, and its bounds; then the reader.
        dup2(nulo.fd, STDIN_FILENO);
        dup2(escrita.fd, STDOUT_FILENO);
        dup2(nulo.fd, STDERR_FILENO);
        close_range(3, ~0U, 0);
        sigset_t nenhum;
        sigemptyset(&nenhum);
        sigprocmask(SIG_SETMASK, &nenhum, nullptr);
        const rlimit memoria{kMemoriaLeitorPdf, kMemoriaLeitorPdf};
        const rlimit cpu{static_cast<rlim_t>(kSegundosCpuLeitorPdf), static_cast<rlim_t>(kSegundosCpuLeitorPdf)};
        const rlimit nadaEscrito{0, 0};
        setrlimit(RLIMIT_AS, &memoria);
        setrlimit(RLIMIT_CPU, &cpu);
        setrlimit(RLIMIT_FSIZE, &nadaEscrito);
        setrlimit(RLIMIT_CORE, &nadaEscrito);
        const char* argumentos[] = {"pdfinfo", arquivo.c_str(), nullptr};
        execv(leitor.c_str(), const_cast<char* const*>(argumentos));
        _exit(127);
    }
    escrita.fechar();
    // The child's end is watched through its pidfd: it is waited for no longer than the deadline, whether or not it
    // closed its output.
    TDescritor processo{static_cast<int>(syscall(SYS_pidfd_open, pid, 0))};
    if (processo.fd < 0)
        kill(pid, SIGKILL);

    const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(kSegundosLeitorPdf);
    std::string relatorio;
    bool terminou = false;
    const auto lerRelatorio = [&] {
        char bloco[4096];
        const ssize_t n = read(leitura.fd, bloco, sizeof bloco);
        if (n > 0)
            relatorio.append(bloco, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            leitura.fechar();
    };
    while (processo.fd >= 0 && !terminou && relatorio.size() <= kMaxRelatorioLeitorPdf)
    {
        const auto resta =
            std::chrono::duration_cast<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now()).count();
        if (resta <= 0)
            break;
        pollfd p[2] = {{processo.fd, POLLIN, 0}, {leitura.fd, POLLIN, 0}};
        const int pronto = poll(p, leitura.fd >= 0 ? 2 : 1, static_cast<int>(resta));
        if (pronto < 0 && errno != EINTR)
            break;
        if (pronto <= 0)
            continue;
        if (leitura.fd >= 0 && p[1].revents)
            lerRelatorio();
        if (p[0].revents)
        {
            // Ended: what it wrote waits in the pipe, whose only writer is gone.
            terminou = true;
            for (pollfd r{leitura.fd, POLLIN, 0};
                 leitura.fd >= 0 && relatorio.size() <= kMaxRelatorioLeitorPdf && poll(&r, 1, 0) > 0; r.fd = leitura.fd)
                lerRelatorio();
        }
    }
    // A reader still running (out of time, or writing more than is read) is stopped; the child is always reaped.
    if (!terminou)
        kill(pid, SIGKILL);
    int estado = 0;
    while (waitpid(pid, &estado, 0) < 0 && errno == EINTR)
    {
    }
    if (processo.fd < 0)
        throw EBaseException(kSemLeitor);
    if (!terminou || relatorio.size() > kMaxRelatorioLeitorPdf || !WIFEXITED(estado))
        return std::nullopt;
    if (WEXITSTATUS(estado) == 127)
        throw EBaseException(kSemLeitor);
    if (WEXITSTATUS(estado) != 0)
        return std::nullopt;
    return paginasDoRelatorio(relatorio);
}
