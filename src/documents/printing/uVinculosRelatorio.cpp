#include "uVinculosRelatorio.h"

#include "ReportBuilder.h"
#include "Texto.h"

#include <map>
#include <mutex>
#include <shared_mutex>

namespace
{
std::shared_mutex gTrava;
std::map<std::string, TDescricaoVinculo> gVinculos;
// The names as their documents wrote them, by the upper-case key.
std::map<std::string, std::string> gNomes;
} // namespace

void registrarVinculoRelatorio(const std::string& documento, TDescricaoVinculo vinculo)
{
    std::unique_lock trava(gTrava);
    gVinculos[UpperCase(documento)] = std::move(vinculo);
    gNomes[UpperCase(documento)] = documento;
}

std::vector<std::string> documentosVinculados()
{
    std::shared_lock trava(gTrava);
    std::vector<std::string> nomes;
    for (const auto& [chave, nome] : gNomes)
        nomes.push_back(nome);
    return nomes;
}

const TDescricaoVinculo* vinculoRelatorio(const std::string& documento)
{
    std::shared_lock trava(gTrava);
    const auto it = gVinculos.find(UpperCase(documento));
    // Entries are only added at start-up and never removed, so the address stays good.
    return it == gVinculos.end() ? nullptr : &it->second;
}

std::vector<std::string> verificarModeloRelatorio(const std::string& texto, const std::string& documento)
{
    const TDescricaoVinculo* vinculo = vinculoRelatorio(documento);
    if (!vinculo)
        return {"Não há descrição dos dados do documento " + documento + "."};
    try
    {
        return verificarModeloContraVinculo(*carregarModeloPortal(texto), *vinculo);
    }
    catch (const EModeloRelatorio& e)
    {
        return {e.what()};
    }
}
