/*
 * Reads the bands of one table and splits a day's hours over them. The constructor opens the query
 * once; getFaixas then has getFaixaInterna walk the rows of one group and day type, the virtual
 * addFaixa turn each row into a band, and repartirHoras do the split, which needs no database.
 * Lookups share the query's cursor, so each one moves it.
 */
#include "uFaixasHoras.h"

#include "DataSet.h"
#include "Variant.h"
#include "uFuncoesPonto.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// The split counts in milliseconds: sums and differences of day fractions would leave crumbs of a few nanoseconds
// that make a band look fuller or emptier than it is.
int64_t ms(TDateTime t)
{
    return std::llround(t.value() * MSecsPerDay);
}
TDateTime duracao(int64_t milissegundos)
{
    return TDateTime(static_cast<double>(milissegundos) / MSecsPerDay);
}

// The copy's hours go from the band's size to zero, because in a split entry they count what has
// been placed so far.
THorasPorFaixa entradaDiurna(const THorasPorFaixa& faixa)
{
    THorasPorFaixa e = faixa;
    e.modalidade = "D";
    e.horas = TDateTime(0);
    return e;
}

// The night entry carries the band's night events and coefficients in the places of the day ones.
THorasPorFaixa entradaNoturna(const THorasPorFaixa& faixa)
{
    THorasPorFaixa e = faixa;
    e.evento_de_folga = faixa.evento_noturno_de_folga;
    e.evento_com_escala = faixa.evento_noturno_com_escala;
    e.eventoPagto = faixa.evento_pagto_noturno;
    e.coeficiente = faixa.coeficienteHENoturno;
    e.coeficienteSaida = faixa.coeficienteHEPagtoNoturno;
    e.modalidade = "N";
    e.horas = TDateTime(0);
    return e;
}

// Takes back the last entry when nothing was placed in it, so that the split returns no entry of
// zero hours.
void descartarVazia(THorasPorFaixas& r)
{
    if (!r.empty() && ms(r.back().horas) <= 0)
        r.pop_back();
}
} // namespace

THorasPorFaixa THorasPorFaixa::novo(std::string p_evt_folga, std::string p_evt_escala, bool p_usa_noturna,
                                    TDateTime p_horas)
{
    THorasPorFaixa f;
    f.evento_de_folga = std::move(p_evt_folga);
    f.evento_com_escala = std::move(p_evt_escala);
    f.usaHoraNoturna = p_usa_noturna;
    f.horas = p_horas;
    return f;
}

char letraTipoFaixa(TTipoDia tipoDia)
{
    switch (tipoDia)
    {
    case tdSabado:
        return 'S';
    case tdDomingo:
        return 'D';
    case tdRepouso:
        return 'R';
    case tdFeriado:
        return 'F';
    case tdNormal:
        break;
    }
    return 'N';
}

// Bands of 2 h and 4 h that both take night hours, 5 h in total, 2 h of them at night: 3 day hours
// give 2 h to the first band and 1 h to the second, which still has 3 h of room and takes the 2
// night hours.
THorasPorFaixas repartirHoras(const THorasPorFaixas& faixas, TDateTime horasTotais, TDateTime horasNoturnas)
{
    THorasPorFaixas r;
    // The negated test also turns away a total that is not a number.
    if (!(horasTotais.value() > 0))
        return r;
    const bool algumaNoturna =
        std::any_of(faixas.begin(), faixas.end(), [](const THorasPorFaixa& f) { return f.usaHoraNoturna; });
    const int64_t noturnas = ms(horasNoturnas);
    // Night hours above the total (inconsistent input) leave no day hours rather than a negative share.
    int64_t restante = std::max<int64_t>(0, ms(horasTotais) - (algumaNoturna ? noturnas : 0));
    bool faseNoturna = false;

    for (const THorasPorFaixa& faixa : faixas)
    {
        // Once the day hours are placed, a band that takes no night hours is passed over. If no
        // band takes them, the rest of the list is passed over and the split ends with the day
        // entries.
        if (faseNoturna && !faixa.usaHoraNoturna)
            continue;
        r.push_back(faseNoturna ? entradaNoturna(faixa) : entradaDiurna(faixa));
        const int64_t tamanho = ms(faixa.horas);
        // A remainder equal to the band's size goes to the branch below: the band is filled, the
        // day hours end there, and the night hours find no room in it and start in the next band
        // that takes them.
        if (restante > tamanho)
        {
            r.back().horas = duracao(tamanho);
            restante -= tamanho;
            descartarVazia(r);
            continue;
        }
        r.back().horas = duracao(restante);
        if (faseNoturna || noturnas <= 0)
            break;
        faseNoturna = true;
        restante = noturnas;
        const int64_t ocupado = ms(r.back().horas);
        if (ocupado < tamanho && faixa.usaHoraNoturna)
        {
            // The night hours start in the room this band has left, in an entry of their own when the band pays
            // them with other events.
            if (faixa.evento_de_folga != faixa.evento_noturno_de_folga ||
                faixa.eventoPagto != faixa.evento_pagto_noturno)
            {
                descartarVazia(r);
                r.push_back(entradaNoturna(faixa));
            }
            // The last entry is either the new night entry at zero or, when the events are the
            // same, the day entry, which then holds both shares and stays marked "D".
            const int64_t cabe = std::min(tamanho - ocupado, restante);
            r.back().horas = duracao(ms(r.back().horas) + cabe);
            restante -= cabe;
            if (restante == 0)
                break;
        }
        descartarVazia(r);
    }
    descartarVazia(r);
    return r;
}

TFaixasHoras::TFaixasHoras(TADOConnection& conexao, std::string tabela, int idGrupoBatimentoEspecifico)
    : faixas(std::make_unique<TADOQuery>(&conexao)), tableName(std::move(tabela))
{
    std::string sql = "select * from " + tableName + "\n";
    if (idGrupoBatimentoEspecifico > 0)
        sql += "where idGrupoBatimento = :idGrupoBatimento\n";
    // The order puts the bands of one group and day type next to each other, which the loop in
    // getFaixaInterna depends on.
    sql += "order by idGrupoBatimento, tipoFaixa, id";
    faixas->setSQL(sql);
    if (idGrupoBatimentoEspecifico > 0)
        faixas->ParamByName("idGrupoBatimento").setValue(Variant(int64_t{idGrupoBatimentoEspecifico}));
    faixas->Open();
    fldGrupo = &faixas->FieldByName("idGrupoBatimento");
    fldFaixa = &faixas->FieldByName("tipoFaixa");
    fldEvento = &faixas->FieldByName("evento");
    fldEventoEscala = faixas->FindField("evento_diurno_hor");
    if (!fldEventoEscala)
        fldEventoEscala = fldEvento;
    fldHoras = &faixas->FieldByName("qtdHoras");
}

TFaixasHoras::~TFaixasHoras() = default;

void TFaixasHoras::addFaixa(THorasPorFaixas& lista)
{
    // Night use starts as false; a derived class that has such a column sets it after this call.
    lista.push_back(THorasPorFaixa::novo(fldEvento->AsString(), fldEventoEscala->AsString(), false,
                                         HHMM(fldHoras->AsDateTime(), true)));
}

THorasPorFaixas TFaixasHoras::getFaixaInterna(int idGrupoBatimento, TTipoDia tipoDia)
{
    THorasPorFaixas lista;
    const std::string letra(1, letraTipoFaixa(tipoDia));
    if (!faixas->Locate("idGrupoBatimento;tipoFaixa", {Variant(int64_t{idGrupoBatimento}), Variant(letra)}))
        return lista;
    // Stops at the first row of another group or day type.
    while (!faixas->Eof() && !fldGrupo->IsNull() && fldGrupo->AsInteger() == idGrupoBatimento &&
           fldFaixa->AsString() == letra)
    {
        addFaixa(lista);
        faixas->Next();
    }
    return lista;
}

THorasPorFaixas TFaixasHoras::getFaixas(int idGrupoBatimento, TTipoDia tipoDia, TDateTime horasTotais,
                                        TDateTime horasNoturnas)
{
    if (!(horasTotais.value() > 0))
        return {};
    return repartirHoras(getFaixaInterna(idGrupoBatimento, tipoDia), horasTotais, horasNoturnas);
}
