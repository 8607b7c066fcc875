#include "IWPrivateFile.h"

#include "IWApplication.h"
#include "uExceptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Only letters, digits and dots reach a file name from an extension.
std::string safeExtension(std::string_view extension)
{
    std::string out;
    for (char c : extension)
        if (isalnum(static_cast<unsigned char>(c)) || c == '.')
            out += c;
    return out;
}

} // namespace

TIWPrivateFile::TIWPrivateFile(const std::string& folder, std::string_view extension)
{
    const std::string suffix = safeExtension(extension);
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        std::string path = (std::filesystem::path(folder) / (RandomHex(12) + suffix)).string();
        fDescriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fDescriptor >= 0)
        {
            fPath = std::move(path);
            return;
        }
        if (errno != EEXIST)
            break;
    }
    throw EBaseException("Não foi possível criar um arquivo temporário em " + folder + ": " + std::strerror(errno));
}

TIWPrivateFile::~TIWPrivateFile()
{
    Close();
    if (!fKeep && !fPath.empty())
        ::unlink(fPath.c_str());
}

void TIWPrivateFile::Write(const char* data, size_t size)
{
    while (size > 0)
    {
        ssize_t n = fDescriptor < 0 ? -1 : ::write(fDescriptor, data, size);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            throw EBaseException("Não foi possível gravar o arquivo temporário.");
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void TIWPrivateFile::Close()
{
    if (fDescriptor >= 0)
        ::close(fDescriptor);
    fDescriptor = -1;
}

void EnsurePrivateFolder(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw EBaseException("Não foi possível criar a pasta " + folder + ": " + std::strerror(errno));
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0)
        throw EBaseException("Não foi possível ler a pasta " + folder + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        throw EBaseException("A pasta " + folder + " não é uma pasta (é um link ou um arquivo).");
    if (info.st_uid != ::geteuid())
        throw EBaseException("A pasta " + folder + " pertence a outro usuário do sistema.");
    if ((info.st_mode & 077) != 0)
        throw EBaseException("A pasta " + folder + " está aberta a outros usuários do sistema (permissões " +
                             std::to_string((info.st_mode >> 6) & 7) + std::to_string((info.st_mode >> 3) & 7) +
                             std::to_string(info.st_mode & 7) + "); deixe-a só para o dono (700).");
}

namespace
{

std::mutex gInstalacaoMutex;
std::string gInstalacao;

// When the process began, as /proc tells it (the system's clock ticks since boot), which tells a process from a later
// one that got its number; empty when it does not run.
std::string inicioDoProcesso(const std::string& pid)
{
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string linha;
    if (!std::getline(stat, linha))
        return {};
    // The command's name, in parentheses, may hold blanks: the fields are counted after its end.
    const size_t fim = linha.rfind(')');
    if (fim == std::string::npos)
        return {};
    std::istringstream campos(linha.substr(fim + 2));
    std::string campo;
    // The start is the 22nd field; the state, the 3rd, is the first after the name.
    for (int i = 3; i <= 22 && campos >> campo; ++i)
        if (i == 22)
            return campo;
    return {};
}

// The installation as a folder's name carries it: a hash of its configuration file's path (FNV-1a, in hexadecimal).
std::string marcaDaInstalacao(const std::string& instalacao)
{
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : instalacao)
        hash = (hash ^ c) * 1099511628211ull;
    char texto[17];
    std::snprintf(texto, sizeof texto, "%016llx", static_cast<unsigned long long>(hash));
    return texto;
}

} // namespace

// A folder's name says which process of which installation made it: "prefix" + "pid-start-installation-" and the
// random part.
std::string NewPrivateTempFolder(const std::string& prefix)
{
    std::string dono;
    {
        std::lock_guard lock(gInstalacaoMutex);
        const std::string pid = std::to_string(::getpid());
        dono = pid + "-" + inicioDoProcesso(pid) + "-" + marcaDaInstalacao(gInstalacao) + "-";
    }
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + dono + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw EBaseException("Não foi possível criar uma pasta temporária: " + std::string(std::strerror(errno)));
    return pattern;
}

void SetPrivateFolderInstallation(const std::string& installation)
{
    std::lock_guard lock(gInstalacaoMutex);
    gInstalacao = installation;
}

size_t RemoveFoldersOfDeadProcesses()
{
    std::string marca;
    {
        std::lock_guard lock(gInstalacaoMutex);
        marca = marcaDaInstalacao(gInstalacao);
    }
    size_t removidas = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(std::filesystem::temp_directory_path(ec), ec), fim; !ec && it != fim;
         it.increment(ec))
    {
        const std::filesystem::path pasta = it->path();
        const std::string nome = pasta.filename().string();
        struct stat info
        {
        };
        if (!nome.starts_with("quorinax-") || ::lstat(pasta.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        // From the end: the random part, the installation, the start and the process's number.
        std::vector<std::string> partes;
        for (size_t fimDaParte = nome.size(); partes.size() < 4;)
        {
            const size_t traco = nome.rfind('-', fimDaParte - 1);
            if (traco == std::string::npos || traco == 0)
                break;
            partes.push_back(nome.substr(traco + 1, fimDaParte - traco - 1));
            fimDaParte = traco;
        }
        if (partes.size() < 4 || partes[1] != marca || partes[3].empty() ||
            partes[3].find_first_not_of("0123456789") != std::string::npos || inicioDoProcesso(partes[3]) == partes[2])
            continue;
        std::error_code e2;
        if (std::filesystem::remove_all(pasta, e2) > 0 && !e2)
            ++removidas;
    }
    return removidas;
}
