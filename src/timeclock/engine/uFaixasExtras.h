/*
 * Extends the band reader with pointers to the overtime columns; they point into the query that
 * the base class owns, and addFaixa reads through them at whatever row the base has reached.
 */
#pragma once
// The overtime bands, with their payment events, coefficients and night variants.
#include "uFaixasHoras.h"

class TFaixasExtras : public TFaixasHoras
{
public:
    TFaixasExtras(TADOConnection& conexao, int idGrupoBatimentoEspecifico);

protected:
    void addFaixa(THorasPorFaixas& faixas) override;

private:
    TField* fldCoeficiente = nullptr;
    TField* fldCoeficienteSaida = nullptr;
    TField* fldEventoPagto = nullptr;
    TField* fldUsaHENoturna = nullptr;
    TField* fldEventoNoturnoDeFolga = nullptr;
    TField* fldEventoNoturnoComEscala = nullptr;
    TField* fldEventoPagtoNoturno = nullptr;
    TField* fldCoefHENoturno = nullptr;
    TField* fldCoefHEPagtoNoturno = nullptr;
};
