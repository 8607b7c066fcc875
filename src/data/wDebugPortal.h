#pragma once
// Diagnostic lines appended to DEBUG.log for the categories that the installation switches on (the `debug` key of
// WebConfig.ini: one letter per category, upper case). Off unless a letter is configured, and then it costs a test
// of that letter.
#include "DateTime.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

enum TDebugPortalTipo
{
    dpPortal,        // "P"
    dpConexao,       // "C"
    dpQDM,           // "W"
    dpJustificativa, // "J"
    dpEspelhoPonto,  // "E"
};

class TDebugPortal
{
public:
    // The one instance of the process.
    static TDebugPortal& getInstancia();

    // The letters of the `debug` key and the folder that gets DEBUG.log (the folder of the connection file).
    void configurar(std::string_view tipoDebug, const std::filesystem::path& pasta);
    // Configures from a connection file: the `debug` key of its first section, DEBUG.log beside it. A missing file,
    // one without sections or a first section without the key switches every category off. The instance does this
    // with CONNECTION_FILE when it is created, so a later change of the file counts only after a restart.
    void configurarPeloArquivo(const std::filesystem::path& arquivoConexao);

    // Writes `AMsg` when its category is on. `AWriteExtraFile` is accepted and not used.
    void log(TDebugPortalTipo ADebugType, std::string_view AMsg, bool AWriteExtraFile = false);
    // True when the category's letter occurs in the configured letters (case counts: "c" enables nothing).
    bool auditando(TDebugPortalTipo ADebugType) const;
    static std::string getPrefixo(TDebugPortalTipo ADebugType);
    // Writes one line whatever the configuration. A file that cannot be written raises EBaseException.
    void gravarConteudo(TDebugPortalTipo ADebugType, std::string_view AMsg, bool AWriteExtraFile = false);

    std::filesystem::path getArquivo() const;

private:
    TDebugPortal();

    std::atomic<unsigned> fCategorias{0}; // one bit per enabled category
    mutable std::mutex fTrava;            // every line of every thread goes through it
    std::filesystem::path fArquivo;
};

TDebugPortal& getDebug();

// One line as written, without the line break: "[" dd/mm/yyyy hh:mm:ss "." the milliseconds since the start of the
// minute in nine digits "] " prefix message. The milliseconds come from a second reading of the clock, so a line
// written at the turn of a minute may pair the old seconds with the new minute's count.
std::string montarLinhaDebug(TDateTime momento, int milissegundosDoMinuto, TDebugPortalTipo tipo, std::string_view msg);
