#include "IWPrivateFile.h"

#include "IWApplication.h"
#include "uExceptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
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

// The note a temporary folder holds: "pid start\ninstallation\n", where start is when the process began (in the
// system's clock ticks since boot), which tells the process from a later one that got its number.
constexpr const char* kNotaDoProcesso = ".quorinax-processo";
constexpr const char* kPrefixoDasPastas = "quorinax-";

std::mutex gInstalacaoMutex;
std::string gInstalacao;

// When the process began, as /proc tells it; empty when it does not run.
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

} // namespace

std::string NewPrivateTempFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw EBaseException("Não foi possível criar uma pasta temporária: " + std::string(std::strerror(errno)));
    const std::string pid = std::to_string(::getpid());
    std::lock_guard lock(gInstalacaoMutex);
    std::ofstream(std::filesystem::path(pattern) / kNotaDoProcesso) << pid << " " << inicioDoProcesso(pid) << "\n"
                                                                     << gInstalacao << "\n";
    return pattern;
}

void SetPrivateFolderInstallation(const std::string& installation)
{
    std::lock_guard lock(gInstalacaoMutex);
    gInstalacao = installation;
}

size_t RemoveFoldersOfDeadProcesses()
{
    std::string instalacao;
    {
        std::lock_guard lock(gInstalacaoMutex);
        instalacao = gInstalacao;
    }
    size_t removidas = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(std::filesystem::temp_directory_path(ec), ec), fim; !ec && it != fim;
         it.increment(ec))
    {
        const std::filesystem::path pasta = it->path();
        struct stat info
        {
        };
        if (!pasta.filename().string().starts_with(kPrefixoDasPastas) || ::lstat(pasta.c_str(), &info) != 0 ||
            !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        std::ifstream nota(pasta / kNotaDoProcesso);
        std::string pid, inicio, dela;
        if (!(nota >> pid >> inicio) || !std::getline(nota >> std::ws, dela) || dela != instalacao ||
            pid.find_first_not_of("0123456789") != std::string::npos || inicioDoProcesso(pid) == inicio)
            continue;
        std::error_code e2;
        if (std::filesystem::remove_all(pasta, e2) > 0 && !e2)
            ++removidas;
    }
    return removidas;
}
