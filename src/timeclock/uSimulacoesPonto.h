#pragma once
// Hours weighted by the coefficients the calculation would apply to them, without writing anything.
#include "DateTime.h"
#include "uConstantesPonto.h"

class TADOConnection;

// A day's overtime weighted by the overtime bands of the person's punch group on that day (whole minutes); 0 for
// hours that are not above 0, and when the person has no single group that day the split finds no band.
TDateTime getQtdHorasCoeficienteExtra(TADOConnection& conexao, int idPessoa, TTipoDia tipoDia, TDateTime qtdHorasReais,
                                      TDateTime dataPonto);
// Hours taken from the person's hour-bank credits of the day, in simulation: qtdHorasReais receives the real hours the
// credits would give up and the result is those hours weighted by the credits' coefficients. Nothing is written; hours
// that are not above 0 give 0 and leave qtdHorasReais as it was.
TDateTime getQtdHorasCoeficienteBH(TADOConnection& conexao, int idPessoa, TDateTime Data, TDateTime& qtdHorasReais);
