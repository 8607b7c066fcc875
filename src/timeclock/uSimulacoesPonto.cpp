/*
 * Weights a quantity of hours by the coefficients of the overtime bands or of the hour-bank
 * credits, and returns before any lookup when less than a whole minute is given.
 */
#include "uSimulacoesPonto.h"

#include "uBancoHoras.h"
#include "uFaixasExtras.h"
#include "uFuncoesPonto.h"
#include "uValidacaoLancamentoGrupoBatimento.h"

TDateTime getQtdHorasCoeficienteExtra(TADOConnection& conexao, int idPessoa, TTipoDia tipoDia, TDateTime qtdHorasReais,
                                      TDateTime dataPonto)
{
    if (!(HHMM(qtdHorasReais, true).value() > 0))
        return TDateTime();
    TValidacaoLancamentoGrupoBatimento grupo(conexao, idPessoa);
    const int idGrupo = grupo.GetIDGrupoBatimento(DateOf(dataPonto));
    TFaixasExtras faixas(conexao, 0);
    double total = 0;
    // Two hours at 1.5 and one at 2 give 5 h. The cut to the minute follows the sum, so seconds of
    // several bands add up first.
    for (const auto& f : faixas.getFaixas(idGrupo, tipoDia, qtdHorasReais, TDateTime()))
        total += f.horas.value() * f.coeficiente;
    return HHMM(TDateTime(total), true);
}

TDateTime getQtdHorasCoeficienteBH(TADOConnection& conexao, int idPessoa, TDateTime Data, TDateTime& qtdHorasReais)
{
    TDateTime horasCoeficiente;
    if (!(HHMM(qtdHorasReais, true).value() > 0))
        return horasCoeficiente;
    TBancoHoras banco(conexao, DateOf(Data), DateOf(Data), idPessoa);
    qtdHorasReais = banco.removerCredito(idPessoa, DateOf(Data), qtdHorasReais, horasCoeficiente, true);
    return horasCoeficiente;
}
