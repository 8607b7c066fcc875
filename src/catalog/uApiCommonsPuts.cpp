// The value lists of the API edition's asynchronous processes.
#include "uListas.h"
#include "uListasOpcoes.h"

#include <string_view>
#include <utility>

// The one list made from an enumeration: code and text are the ordinal, the description the enumerator's name.
void PutStatusProcAsync(TStrings& lista)
{
    static constexpr std::pair<TTuvexProcessStatus, std::string_view> nomes[] = {
        {TTuvexProcessStatus::psQueued, "psQueued"},     {TTuvexProcessStatus::psRunning, "psRunning"},
        {TTuvexProcessStatus::psCanceled, "psCanceled"}, {TTuvexProcessStatus::psFinished, "psFinished"},
        {TTuvexProcessStatus::psError, "psError"},       {TTuvexProcessStatus::psInterrupted, "psInterrupted"},
    };

    for (const auto& [status, nome] : nomes)
    {
        const std::string ordinal = std::to_string(static_cast<int>(status));
        adicionarItem(lista, ordinal, ordinal, std::string(nome));
    }
}

void PutReinicioProcAsync(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"0", "Não permite reinício"}, {"1", "Permite reinício"}};

    adicionarOpcoes(lista, opcoes);
}
