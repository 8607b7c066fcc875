// The hour-bank transfers that close a person's days in the calculation run.
#include "CustomQuery.h"
#include "uCalculoPonto.h"
#include "uTransferenciaSaldoBH.h"

void TCalculoPonto::transferirBancoHorasSemOnus()
{
    // The person row stands on the person being calculated.
    if (auto linha = procSaldoTransferenciaSemOnus(fConexao, lerPessoaTransferenciaBH(*pessoas), fDataInicio, fDataFim))
        addAdvertencia(linha->texto, std::move(linha->detalhe));
}

void TCalculoPonto::transferirBancoHorasSindicato()
{
    if (auto linha = procSaldoTransferenciaSindicato(fConexao, idPessoaProc, fDataInicio, fDataFim))
        addAdvertencia(linha->texto, std::move(linha->detalhe));
}
