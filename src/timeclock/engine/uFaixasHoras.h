#pragma once
// A punch group pays overtime and night premium in bands: the first so many hours of a day go to one payroll event
// and coefficient, the next ones to another, with a set of bands per day type. TFaixasHoras loads the bands of one
// table and splits a day's hours over them.
#include "ADOQuery.h"
#include "DateTime.h"
#include "uConstantesPonto.h"

#include <memory>
#include <string>
#include <vector>

class TADOConnection;
class TField;

// One band, or one entry of a split of a day's hours.
struct THorasPorFaixa
{
    std::string evento_de_folga;   // hours on a day without schedule
    std::string evento_com_escala; // hours on a day with schedule
    std::string eventoPagto;       // paying the hours out
    TDateTime horas;               // the band's size; in a split entry, the hours that fall into it
    double coeficiente = 0;
    double coeficienteSaida = 0;
    bool usaHoraNoturna = false;
    std::string evento_noturno_de_folga;
    std::string evento_noturno_com_escala;
    std::string evento_pagto_noturno;
    double coeficienteHENoturno = 0;
    double coeficienteHEPagtoNoturno = 0;
    std::string modalidade; // in a split entry: "D" day hours, "N" night hours

    // A band with these four values and everything else empty.
    static THorasPorFaixa novo(std::string p_evt_folga, std::string p_evt_escala, bool p_usa_noturna,
                               TDateTime p_horas);
};
using THorasPorFaixas = std::vector<THorasPorFaixa>;

// The letter that stands for a day type in the band tables' `tipoFaixa`.
char letraTipoFaixa(TTipoDia tipoDia);

// Splits a day's hours over bands taken in order. When a band takes night hours, the day hours (total less night)
// fill the bands first and the night hours follow from where they stopped, in the bands that take them; otherwise
// the night hours are split with the day hours. Hours beyond the last band are not placed.
THorasPorFaixas repartirHoras(const THorasPorFaixas& faixas, TDateTime horasTotais, TDateTime horasNoturnas);

class TFaixasHoras
{
public:
    virtual ~TFaixasHoras();
    TFaixasHoras(const TFaixasHoras&) = delete;
    TFaixasHoras& operator=(const TFaixasHoras&) = delete;

    // The group's bands of the day type, in id order (none when the group or the type has none).
    THorasPorFaixas getFaixaInterna(int idGrupoBatimento, TTipoDia tipoDia);
    // The split of a day's hours over the group's bands of the day type.
    THorasPorFaixas getFaixas(int idGrupoBatimento, TTipoDia tipoDia, TDateTime horasTotais, TDateTime horasNoturnas);

    void setProcessarHorasNoturnas(bool processar) { processarHorasNoturnas = processar; }
    bool getProcessarHorasNoturnas() const { return processarHorasNoturnas; }
    const std::string& getTableName() const { return tableName; }

protected:
    // Reads every band of the table (or of one group when the id is above 0) on the caller's connection, ordered
    // by group, day type and id; a missing mandatory column fails here.
    TFaixasHoras(TADOConnection& conexao, std::string tabela, int idGrupoBatimentoEspecifico);

    // Appends the band of the current row.
    virtual void addFaixa(THorasPorFaixas& faixas);

    TField* fldGrupo = nullptr;
    TField* fldFaixa = nullptr;
    TField* fldEvento = nullptr;
    TField* fldEventoEscala = nullptr; // `evento_diurno_hor` when the table has it, else `evento`
    TField* fldHoras = nullptr;
    std::unique_ptr<TADOQuery> faixas;
    std::string tableName;
    bool processarHorasNoturnas = false;
};
