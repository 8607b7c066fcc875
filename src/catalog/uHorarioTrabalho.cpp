#include "uHorarioTrabalho.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "QueryBuilder.h"

#include <cmath>
#include <memory>

TDateTime HHMM(TDateTime horas, bool incluirData)
{
    if (horas.value() < 0)
        return TDateTime(-HHMM(TDateTime(-horas.value()), incluirData).value());

    const THoraDecodificada h = DecodeTime(horas);
    const TDateTime hora = EncodeTime(h.hora, h.minuto, 0);
    return incluirData ? DateOf(horas) + hora.value() : hora;
}

namespace
{
TDateTime horaDe(TField& campo)
{
    return HHMM(campo.AsDateTime(), false);
}

// Whole days of a workload; a workload below one day adds none.
double diasInteiros(TDateTime carga)
{
    return std::trunc(carga.value());
}

// The programmed start and end of the working day: an end earlier than the start of a workload below one day falls
// on the next day.
void putEntradaSaida(TDataSet& horarios, TDateTime data, THorarioTrabalho& horario)
{
    const TDateTime entrada = horaDe(horarios.FieldByName("entrada"));
    const TDateTime saida = horaDe(horarios.FieldByName("saida"));
    horario.entrada = entrada + data.value();
    if (saida < entrada && horario.ch_diaria.value() < 1)
        horario.saida = saida + data.value() + 1;
    else
        horario.saida = saida + data.value() + diasInteiros(horario.ch_diaria);
}

// Each pair in use starts on the day the previous pair ended: a pair that crosses midnight moves the day on, and one
// whose entry and exit coincide lasts the workload's whole days.
void putPares(TDataSet& horarios, TDateTime data, THorarioTrabalho& horario)
{
    double dia = data.value();
    for (std::size_t par = 0; par < horario.items.size(); par += 2)
    {
        TField& campoEntrada = horarios.FieldByName(HORARIO_ESCALA[par]);
        TField& campoSaida = horarios.FieldByName(HORARIO_ESCALA[par + 1]);
        if (campoEntrada.IsNull() || campoSaida.IsNull())
            continue;

        const TDateTime entrada = horaDe(campoEntrada);
        const TDateTime saida = horaDe(campoSaida);
        horario.items[par] = entrada + dia;
        if (saida < entrada)
            dia += 1;
        else if (saida == entrada)
            dia += diasInteiros(horario.ch_diaria);
        horario.items[par + 1] = saida + dia;
    }
}
} // namespace

void putHorarioTrabalho(int idHorarioDia, TDateTime data, THorarioTrabalho& horario, TDataSet* horarios)
{
    // The caller normally passes its open query over the schedules; without one they are read for this call alone.
    std::unique_ptr<TExADOQuery> lidos;
    if (!horarios)
    {
        TQueryBuilder builder("horariotrabalho");
        lidos = builder.CreateQuery(true);
        horarios = lidos.get();
    }
    if (!horarios->Locate("id", Variant(static_cast<int64_t>(idHorarioDia))))
        return;

    horario.id = idHorarioDia;
    horario.ch_diaria = horarios->FieldByName("ch_diaria").AsDateTime();
    putEntradaSaida(*horarios, data, horario);
    putPares(*horarios, data, horario);
}
