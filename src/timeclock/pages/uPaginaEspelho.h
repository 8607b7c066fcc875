#pragma once
// What the employee's and the manager's mirror pages share: the period totals, the irregularity filter, the
// justifications of the days shown, the small-screen pop-up of a day and the hour-bank summary lines.
#include "DateTime.h"

#include <cstdint>
#include <memory>
#include <string>

class TConsultaEspelhoPonto;
class TDataSet;
class TExADOQuery;
class TIWHTMLTag;

// Whole minutes as the mirror's totals show them: at least two digits of hours, ":" and the minutes, padded on the
// left with blanks to seven characters (450 gives "  07:30", 6000 gives " 100:00").
std::string textoTotalHoras(int64_t minutos);

struct TTotaisEspelho
{
    int64_t trabalhadas = 0;
    int64_t extras = 0;
    int64_t faltas = 0;
};
// Over every row of the mirror, filtered or not, in whole minutes (the calculation stores whole minutes).
TTotaisEspelho totaisEspelho(TDataSet& espelho);

// Keeps the days whose irregularity set has the code's bit; a code below 1 shows every day again.
void filtrarIrregularidade(TDataSet& espelho, int codigo);

// The person's justifications of the days in the range (idPessoaOrigem, idPessoa, data, horas, nome,
// acaoJustificativa), by day.
std::unique_ptr<TExADOQuery> abrirJustificativasEspelho(int32_t idPessoa, TDateTime inicio, TDateTime fim);

// The pop-up of a day on small screens: its text and hours, and the bank columns the period uses.
std::string popupDiaEspelho(TDataSet& espelho, const std::string& irregularidades, bool comCredito, bool comDebito);

// One line of the hour-bank summary: its description beside its hours.
void desenharLinhaBancoHoras(TIWHTMLTag& tag, TDataSet& bancoHoras);

// One person's mirror of a range as the mirror pages show it: the days (hour columns as clock times, each day's text
// in "descIrreg"), their justifications, the totals, the hour-bank summary and the optional columns in use.
struct TEspelhoPagina
{
    TEspelhoPagina();
    ~TEspelhoPagina();
    std::unique_ptr<TConsultaEspelhoPonto> consulta;
    std::unique_ptr<TExADOQuery> justificativas;
    TTotaisEspelho totais;
    // "E3S3E4S4BCBD" as far as the range uses them; empty without a range.
    std::string colunas;

    TDataSet* dias() const;
};
// Reads it on a connection lent for the call; the hour-bank summary goes to `bancoHoras`. A null range (no period)
// reads no days.
void carregarEspelhoPagina(TEspelhoPagina& espelho, TDataSet& bancoHoras, int32_t idPessoa, TDateTime inicio,
                           TDateTime fim, int idCompetenciaFolha);
