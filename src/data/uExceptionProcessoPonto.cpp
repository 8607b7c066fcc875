/*
 * Builds the refusal's message from the holder's user, its machine and the formatted start time,
 * and hands it to the base class.
 */
#include "uExceptionProcessoPonto.h"

#include "Formatacao.h"

TExceptionProcessoPonto::TExceptionProcessoPonto(const std::string& usuario, const std::string& maquina,
                                                 TDateTime dataHora)
    : EBaseException("O processamento do ponto está sendo executado por " + usuario + " na máquina " + maquina +
                     " desde " + FormatDateTime("c", dataHora) + ". Tente novamente mais tarde.")
{
}
