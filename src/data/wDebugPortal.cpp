/*
 * Appends diagnostic lines to DEBUG.log for the categories enabled in the connection file. The
 * instance configures itself when getInstancia first runs, turning the letters into a bit mask and
 * placing the log beside that file. log() tests the mask without a lock, and only an enabled
 * category goes on to gravarConteudo, which formats the line and writes it under the mutex. That
 * mutex also guards the path.
 */
#include "wDebugPortal.h"

#include "Formatacao.h"
#include "Texto.h"
#include "uConnection.h"
#include "uExceptions.h"
#include "uIniFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace
{

struct TCategoria
{
    char letra;
    const char* prefixo;
};

// Indexed by TDebugPortalTipo, so the order must follow the enum: 'W' is entry 2, as dpQDM is, and
// owns bit 1 << 2.
constexpr TCategoria categorias[] = {
    {'P', "[Quorinax] "},      {'C', "[Pool conexão] "}, {'W', "[Workflow] "},
    {'J', "[Justificativa] "}, {'E', "[Espelho] "},
};

} // namespace

TDebugPortal::TDebugPortal()
{
    configurarPeloArquivo(CONNECTION_FILE());
}

TDebugPortal& TDebugPortal::getInstancia()
{
    static TDebugPortal instancia;
    return instancia;
}

TDebugPortal& getDebug()
{
    return TDebugPortal::getInstancia();
}

void TDebugPortal::configurar(std::string_view tipoDebug, const std::filesystem::path& pasta)
{
    unsigned bits = 0;
    // "PW" gives 1 | 4 = 5; unknown or repeated letters change nothing.
    for (unsigned i = 0; i < std::size(categorias); ++i)
        if (tipoDebug.find(categorias[i].letra) != std::string_view::npos)
            bits |= 1u << i;
    std::lock_guard trava(fTrava);
    fArquivo = pasta / "DEBUG.log";
    fCategorias = bits;
}

void TDebugPortal::configurarPeloArquivo(const std::filesystem::path& arquivoConexao)
{
    std::string tipoDebug;
    std::error_code erro;
    // With the error code, a failed check counts as a missing file instead of throwing.
    if (std::filesystem::exists(arquivoConexao, erro))
    {
        const TIniFile ini(arquivoConexao);
        const auto secoes = ini.ReadSections();
        if (!secoes.empty())
            tipoDebug = ini.ReadString(Trim(secoes.front()), "debug", "");
    }
    configurar(tipoDebug, arquivoConexao.parent_path());
}

bool TDebugPortal::auditando(TDebugPortalTipo ADebugType) const
{
    return fCategorias.load(std::memory_order_relaxed) & (1u << ADebugType);
}

std::string TDebugPortal::getPrefixo(TDebugPortalTipo ADebugType)
{
    return categorias[ADebugType].prefixo;
}

std::filesystem::path TDebugPortal::getArquivo() const
{
    std::lock_guard trava(fTrava);
    return fArquivo;
}

void TDebugPortal::log(TDebugPortalTipo ADebugType, std::string_view AMsg, bool AWriteExtraFile)
{
    if (auditando(ADebugType))
        gravarConteudo(ADebugType, AMsg, AWriteExtraFile);
}

void TDebugPortal::gravarConteudo(TDebugPortalTipo ADebugType, std::string_view AMsg, bool)
{
    // Held until the file is closed, so lines of different threads never mix. The mutex is not
    // recursive: calling log() or getArquivo() from here would block.
    std::lock_guard trava(fTrava);
    const TDateTime momento = Now();
    const THoraDecodificada hora = DecodeTime(Now());
    const std::string linha =
        montarLinhaDebug(momento, hora.segundo * 1000 + hora.milissegundo, ADebugType, AMsg) + "\r\n";
    // Opened and closed for every line, so that other processes may read or move the file between lines.
    std::ofstream arquivo(fArquivo, std::ios::binary | std::ios::app);
    arquivo.write(linha.data(), static_cast<std::streamsize>(linha.size()));
    arquivo.close();
    // Tested after the close, because buffered data may fail only when flushed; a failed open also
    // ends here.
    if (!arquivo)
        throw EBaseException("Falha gravando o log de depuração em " + fArquivo.string() + ": " + std::strerror(errno));
}

std::string montarLinhaDebug(TDateTime momento, int milissegundosDoMinuto, TDebugPortalTipo tipo, std::string_view msg)
{
    char fracao[16];
    // At 12.345 seconds into the minute the count is 12345, written as "000012345".
    std::snprintf(fracao, sizeof fracao, "%.9d", milissegundosDoMinuto);
    return "[" + FormatDateTime("dd/mm/yyyy hh:nn:ss", momento) + "." + fracao + "] " + TDebugPortal::getPrefixo(tipo) +
           std::string(msg);
}
