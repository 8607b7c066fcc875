/*
 * Holds, for the whole process, what each document registered about its data and template
 * settings, and answers lookups from it. Names match in any letter case, while the spelling first
 * given is kept for display and storage. Writers take the lock exclusively and readers share it,
 * but registro returns an address used after the lock is gone, so registration has to be over
 * before lookups begin.
 */
#include "uVinculosRelatorio.h"

#include "ReportBuilder.h"
#include "Texto.h"

#include <map>
#include <mutex>
#include <shared_mutex>

namespace
{
std::shared_mutex gTrava;
struct TRegistro
{
    std::string nome; // as the document wrote it
    TDescricaoVinculo vinculo;
    TModeloConfigurado configuracao;
};
// By the upper-case name.
std::map<std::string, TRegistro> gVinculos;
} // namespace

void registrarVinculoRelatorio(const std::string& documento, TDescricaoVinculo vinculo, TModeloConfigurado configuracao)
{
    std::unique_lock trava(gTrava);
    // Registering a name again, in any letter case, replaces its whole entry, spelling included.
    gVinculos[UpperCase(documento)] = {documento, std::move(vinculo), std::move(configuracao)};
}

// The names come out sorted by their upper-case form, the map's key.
std::vector<std::string> documentosVinculados()
{
    std::shared_lock trava(gTrava);
    std::vector<std::string> nomes;
    for (const auto& [chave, r] : gVinculos)
        nomes.push_back(r.nome);
    return nomes;
}

namespace
{
const TRegistro* registro(const std::string& documento)
{
    std::shared_lock trava(gTrava);
    const auto it = gVinculos.find(UpperCase(documento));
    // Entries are only added at start-up and never removed, so the address stays good.
    return it == gVinculos.end() ? nullptr : &it->second;
}
} // namespace

const TDescricaoVinculo* vinculoRelatorio(const std::string& documento)
{
    const TRegistro* r = registro(documento);
    return r ? &r->vinculo : nullptr;
}

const TModeloConfigurado* configuracaoModeloRelatorio(const std::string& documento)
{
    const TRegistro* r = registro(documento);
    return r ? &r->configuracao : nullptr;
}

std::string descricaoDocumentoRelatorio(const std::string& documento)
{
    const TRegistro* r = registro(documento);
    if (!r)
        return documento;
    std::string texto = r->nome;
    // Two columns a and b on document X read "X — a, b".
    for (size_t i = 0; i < r->configuracao.colunas.size(); ++i)
        texto += (i ? ", " : " — ") + r->configuracao.colunas[i];
    return texto;
}

std::string nomeArquivoModeloRelatorio(const std::string& documento)
{
    const TRegistro* r = registro(documento);
    return r && r->configuracao.porNomeArquivo ? r->nome : std::string();
}

std::vector<std::string> verificarModeloRelatorio(const std::string& texto, const std::string& documento)
{
    const TDescricaoVinculo* vinculo = vinculoRelatorio(documento);
    if (!vinculo)
        return {"Não há descrição dos dados do documento " + documento + "."};
    try
    {
        // The loaded template is a temporary that lives until this statement ends, long enough for
        // the check, whose messages are returned by value.
        return verificarModeloContraVinculo(*carregarModeloPortal(texto), *vinculo);
    }
    catch (const EModeloRelatorio& e)
    {
        return {e.what()};
    }
}
