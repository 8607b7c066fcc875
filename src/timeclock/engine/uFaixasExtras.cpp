/*
 * Adds the overtime columns of pt_faixas_extra to the bands that the base class reads. The
 * constructor looks the columns up once, after the base constructor has opened the query, and
 * addFaixa reads them at the current row each time a lookup in the base class collects a band.
 */
#include "uFaixasExtras.h"

#include "DataSet.h"

TFaixasExtras::TFaixasExtras(TADOConnection& conexao, int idGrupoBatimentoEspecifico)
    : TFaixasHoras(conexao, "pt_faixas_extra", idGrupoBatimentoEspecifico)
{
    fldCoeficiente = &faixas->FieldByName("coeficienteHE");
    fldCoeficienteSaida = &faixas->FieldByName("coeficienteHEPagto");
    fldEventoPagto = &faixas->FieldByName("evento_pagto");
    fldUsaHENoturna = &faixas->FieldByName("utilizaHENoturna");
    fldEventoNoturnoDeFolga = &faixas->FieldByName("evento_noturno");
    fldEventoNoturnoComEscala = &faixas->FieldByName("evento_noturno_hor");
    fldEventoPagtoNoturno = &faixas->FieldByName("evento_pagto_noturno");
    fldCoefHENoturno = &faixas->FieldByName("coeficienteHENoturno");
    fldCoefHEPagtoNoturno = &faixas->FieldByName("coeficienteHEPagtoNoturno");
    processarHorasNoturnas = true;
}

void TFaixasExtras::addFaixa(THorasPorFaixas& lista)
{
    // The base appends the band first, so lista.back() below is that same band and the extra
    // values complete it.
    TFaixasHoras::addFaixa(lista);
    THorasPorFaixa& f = lista.back();
    f.coeficiente = fldCoeficiente->AsFloat();
    f.coeficienteSaida = fldCoeficienteSaida->AsFloat();
    f.eventoPagto = fldEventoPagto->AsString();
    f.evento_noturno_de_folga = fldEventoNoturnoDeFolga->AsString();
    f.evento_noturno_com_escala = fldEventoNoturnoComEscala->AsString();
    // Just the text "1" lets the band take night hours in repartirHoras.
    f.usaHoraNoturna = fldUsaHENoturna->AsString() == "1";
    f.evento_pagto_noturno = fldEventoPagtoNoturno->AsString();
    f.coeficienteHENoturno = fldCoefHENoturno->AsFloat();
    f.coeficienteHEPagtoNoturno = fldCoefHEPagtoNoturno->AsFloat();
}
