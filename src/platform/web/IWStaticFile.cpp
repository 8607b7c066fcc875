#include "IWStaticFile.h"

#include "Texto.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The copies kept between answers, all together: the portal's own files take about a sixth of it. A file that would
// pass it, while the others are in use, gets a copy for its answer alone.
constexpr size_t kCopiasGuardadas = 64 * 1024 * 1024;

struct TVersao
{
    timespec modificado{};
    off_t tamanho = 0;
    std::shared_ptr<const TIWStaticFile> copia;
};

std::mutex gMutex;
std::map<std::string, TVersao, std::less<>> gCopias;
size_t gGuardados = 0;

bool mesmaVersao(const TVersao& versao, const struct stat& dados)
{
    return versao.tamanho == dados.st_size && versao.modificado.tv_sec == dados.st_mtim.tv_sec &&
           versao.modificado.tv_nsec == dados.st_mtim.tv_nsec;
}

// Reads the file whole as its descriptor has it; empty when it is not a regular file or changed while it was read.
std::shared_ptr<TIWStaticFile> ler(const std::filesystem::path& caminho, struct stat& dados)
{
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto arquivo = std::make_shared<TIWStaticFile>();
    bool ok = fstat(fd, &dados) == 0 && S_ISREG(dados.st_mode);
    if (ok)
        arquivo->bytes.resize(static_cast<size_t>(dados.st_size));
    for (size_t lidos = 0; ok && lidos < arquivo->bytes.size();)
    {
        const ssize_t n = ::read(fd, arquivo->bytes.data() + lidos, arquivo->bytes.size() - lidos);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        lidos += ok ? static_cast<size_t>(n) : 0;
    }
    ::close(fd);
    if (!ok)
        return nullptr;
    const auto hex = [](auto valor) {
        char texto[32];
        return std::string(texto, std::to_chars(texto, texto + sizeof texto, valor, 16).ptr);
    };
    arquivo->etag = "\"" + hex(dados.st_mtim.tv_sec) + "-" + hex(dados.st_size) + "\"";
    arquivo->lastModified = HttpDate(std::chrono::system_clock::from_time_t(dados.st_mtim.tv_sec));
    return arquivo;
}

} // namespace

std::shared_ptr<const TIWStaticFile> SharedStaticFile(const std::filesystem::path& path)
{
    struct stat dados{};
    if (::stat(path.c_str(), &dados) != 0 || !S_ISREG(dados.st_mode))
        return nullptr;
    {
        std::lock_guard lock(gMutex);
        if (const auto it = gCopias.find(path.native()); it != gCopias.end() && mesmaVersao(it->second, dados))
            return it->second.copia;
    }
    // Read outside the lock: other files are answered meanwhile. Two requests for a new version may both read it; the
    // first kept is the one shared.
    std::shared_ptr<const TIWStaticFile> copia = ler(path, dados);
    if (!copia)
        return nullptr;
    std::lock_guard lock(gMutex);
    auto [it, nova] = gCopias.try_emplace(path.native());
    if (!nova && mesmaVersao(it->second, dados))
        return it->second.copia;
    if (!nova)
        gGuardados -= it->second.copia->bytes.size();
    const size_t tamanho = copia->bytes.size();
    // Room is made from the copies no answer holds now.
    for (auto outra = gCopias.begin(); gGuardados + tamanho > kCopiasGuardadas && outra != gCopias.end();)
        if (outra != it && outra->second.copia.use_count() == 1)
        {
            gGuardados -= outra->second.copia->bytes.size();
            outra = gCopias.erase(outra);
        }
        else
            ++outra;
    if (gGuardados + tamanho > kCopiasGuardadas)
    {
        gCopias.erase(it);
        return copia;
    }
    it->second = {dados.st_mtim, dados.st_size, copia};
    gGuardados += tamanho;
    return copia;
}

bool BrowserHoldsVersion(const TIWRequest& request, const TIWStaticFile& file)
{
    const std::string etags = request.Header("if-none-match");
    if (!etags.empty())
    {
        // A list of tags, each perhaps weak ("W/"): the comparison is the weak one, as for a GET.
        for (size_t i = 0; i < etags.size();)
        {
            const size_t virgula = std::min(etags.find(',', i), etags.size());
            std::string tag = Trim(std::string_view(etags).substr(i, virgula - i));
            if (tag.starts_with("W/"))
                tag.erase(0, 2);
            if (tag == "*" || tag == file.etag)
                return true;
            i = virgula + 1;
        }
        return false;
    }
    return !file.lastModified.empty() && request.Header("if-modified-since") == file.lastModified;
}
