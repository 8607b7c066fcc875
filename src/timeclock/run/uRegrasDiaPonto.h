#pragma once
// The daily rules of the time-clock calculation, on a mirror day held in memory: worked hours, absences and
// overtime, the matching of surplus punch pairs, night hours, the inter-shift rest, standby hours and the day's
// irregularities. The calculation run copies a mirror row into a TDiaPonto, applies the rules and writes the results
// back; keeping the rules apart from the datasets lets each one be checked on hand-worked days.
//
// Quantities are fractions of a day. A punch or programmed time of 0 is absent.
#include "uAjusteBatimentos.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TDataSet;

// The punch group's night-premium settings.
struct TConfigNoturno
{
    TDateTime inicio;                // time of day of the window's start
    TDateTime fim;                   // time of day of the window's end
    bool extensao = false;           // the window extends to the last exit
    bool descontaIntervalo = false;  // only the punched pairs count (breaks excluded)
    bool inicioDentroJanela = false; // the count starts at the first entry inside the window
};

struct THorarioNoturno
{
    TDateTime menorEntrada;
    TDateTime maiorSaida;
    TDateTime noturnoInicio;
    TDateTime noturnoFim;
};

// The night that ends on the mirror day and the following one.
struct TDiaNoturno
{
    THorarioNoturno atual;
    THorarioNoturno proximo;
};

// One mirror day as the rules read it. Slot order: entry 1, exit 1, ... entry 4, exit 4.
struct TDiaPonto
{
    TDateTime data;
    std::array<TDateTime, 8> prog{};
    std::array<TDateTime, 8> real{};
    TDateTime cargaHoraria;
    // The programmed-day table's marks of the day's slots; `tabela` false when the person's table is empty.
    bool tabela = false;
    std::array<bool, 8> intervalo{};
    std::array<bool, 8> preAssinalado{};
    std::array<bool, 8> descanso{};
    TDateTime duracaoIntervalo;
    bool podeCalcularFalta = true;
    // An hourly leave on the day and its hours.
    bool afastamentoHoras = false;
    TDateTime horasAfastamento;

    TDateTime entrada(int par) const { return real[static_cast<size_t>(2 * (par - 1))]; }
    TDateTime saida(int par) const { return real[static_cast<size_t>(2 * (par - 1) + 1)]; }
    TDateTime progEntrada(int par) const { return prog[static_cast<size_t>(2 * (par - 1))]; }
    TDateTime progSaida(int par) const { return prog[static_cast<size_t>(2 * (par - 1) + 1)]; }
};

// The inter-shift rest of the day, as far as the run found it.
struct TInterjornada
{
    bool ativo = false;              // the group sets a minimum
    TDateTime minimo;                // time of day
    TDateTime ultimaSaida;           // the previous shift's last exit (0: none)
    bool primeiroDisponivel = false; // the table is not empty and the day's first slot has a punch
    TDateTime primeiroReal;          // the first slot's punch
    TDateTime primeiroProgramado;
};

// What the hours of a day write: a column left empty stays as it is.
struct THorasDia
{
    std::optional<TDateTime> trabalhadas;
    std::optional<TDateTime> extras;
    std::optional<TDateTime> faltas;
    std::optional<TDateTime> extrasNoturnas;
    std::optional<TDateTime> noturnas;
    TDateTime horasInterjornada;
};

// The day's accumulators, shared by the rules of one day.
struct TAcumuladoDia
{
    TDateTime trabalhadas;
    TDateTime extras;
    TDateTime extrasAcimaTolerancia;
    TDateTime extrasRegra;
    TDateTime faltas;
    TDateTime faltasAcimaTolerancia;
    TDateTime faltasRegra;
    TDateTime extrasNoturnas;
    TDateTime faltaProvavel;
    TDateTime descansoRealizado;
    TDateTime horasInterjornada;
};

class TRegrasDiaPonto
{
public:
    TRegrasDiaPonto(const TControles& controles, const TConfigNoturno& noturno) : c(controles), n(noturno) {}

    // The day's quantities. `preProc`, when given, applies the flexible-compensation justifications to the worked
    // hours of a flexible day, before its total is compared with the workload.
    THorasDia calcularHoras(const TDiaPonto& dia, const TInterjornada& interjornada,
                            const std::function<void(TDateTime faltas, TDateTime& trabalhadas)>& preProc = {});

    // The surplus-pair matching on the day's accumulators; answers (delays, overtime) it booked.
    std::pair<TDateTime, TDateTime> calcularAtrasosExtras(const TDiaPonto& dia, TAcumuladoDia& a);

    TDiaNoturno getDiaNoturno(const TDiaPonto& dia) const;
    TDateTime calcularAdicionalNoturno(const TDiaPonto& dia) const;
    // The night part of an interval, in the day's two windows.
    TDateTime getHorasNoturnas(const TDiaPonto& dia, TDateTime inicio, TDateTime fim) const;

    // The missing inter-shift rest (added to the accumulators' overtime).
    void calcularHorasInterjornada(const TInterjornada& interjornada, TAcumuladoDia& a) const;

    // The day's irregularity set (0 when none was found); `horas` are the day's written quantities.
    uint32_t tratarIrregularidade(const TDiaPonto& dia, TDateTime qtdHorasTrab, std::optional<TDateTime> faltas,
                                  std::optional<TDateTime> extras, TDateTime horasInterjornada) const;

    const TAcumuladoDia& acumulado() const { return fAcumulado; }

private:
    enum class TTipo
    {
        entrada,
        saida
    };
    void calcularExtraFalta(const TDiaPonto& dia, TAcumuladoDia& a, TTipo tipo, TDateTime programado,
                            TDateTime realizado) const;
    bool domingo(const TDiaPonto& dia) const;
    bool testeIntervalo(TDateTime tomado, TDateTime programado) const;

    const TControles& c;
    const TConfigNoturno& n;
    TAcumuladoDia fAcumulado;
};

// Standby pairs laid on a date (entry 1, exit 1, ... exit 4; 0 when a pair is absent).
using TParesSobreaviso = std::array<TDateTime, 8>;
// True when the standby pairs meet no programmed pair of the normal schedule from day `dia` of the programme on.
bool validarHorarioSobreaviso(const TProgramacao& programacao, int dia, const TParesSobreaviso& pares,
                              bool mesmoHorario);
// The standby hours left after the time worked inside the standby pairs, from day `dia` of the programme to the day
// on which the standby shift ends.
TDateTime descontarTrabalhoSobreaviso(const TProgramacao& programacao, int dia, const TParesSobreaviso& pares,
                                      int diasTurno, TDateTime horas);

// A schedule laid on a date: the shift, its workload and its pairs.
struct THorarioSobreaviso
{
    TDateTime entrada;
    TDateTime saida;
    TDateTime chDiaria;
    TParesSobreaviso pares{};
};
// The shift of a schedule (times of day, workload) on the date.
void putEntradaSaida(THorarioSobreaviso& h, TDateTime entrada, TDateTime saida, TDateTime chDiaria, TDateTime data);
// The schedule on which `horarios` stands, laid on the date.
THorarioSobreaviso putHorario(TDataSet& horarios, TDateTime data);

// A day's standby hours by its standby schedule, read from `horarios` (rows of `horariotrabalho`).
struct TSobreavisoDia
{
    bool encontrado = false;
    bool cargaZerada = false;
    bool choque = false;
    TDateTime ofertadas; // the schedule's workload when neither zero nor clashing
    TDateTime horas;     // what is left after the work done inside the standby window
};
TSobreavisoDia calcularHorasSobreaviso(TDataSet& horarios, int idSobreaviso, int idNormal, TDateTime data,
                                       const TProgramacao& programacao, int dia);
