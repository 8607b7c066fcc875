#include "uSimulacoesPonto.h"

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
    for (const auto& f : faixas.getFaixas(idGrupo, tipoDia, qtdHorasReais, TDateTime()))
        total += f.horas.value() * f.coeficiente;
    return HHMM(TDateTime(total), true);
}
