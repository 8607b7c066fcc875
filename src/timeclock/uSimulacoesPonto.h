#pragma once
// Hours weighted by the coefficients the calculation would apply to them, without writing anything.
#include "DateTime.h"
#include "uConstantesPonto.h"

class TADOConnection;

// A day's overtime weighted by the overtime bands of the person's punch group on that day (whole minutes); 0 for
// hours that are not above 0, and when the person has no single group that day the split finds no band.
TDateTime getQtdHorasCoeficienteExtra(TADOConnection& conexao, int idPessoa, TTipoDia tipoDia, TDateTime qtdHorasReais,
                                      TDateTime dataPonto);
