#pragma once
// What the résumé's courses and previous jobs share: the entry and exit month and year as the candidate types them
// (the exit pair empty while the course or job goes on), their checks against today, the "month/year" texts of the
// grids and the duration text ("02 Anos e 05 Meses").
#include "DateTime.h"

#include <optional>
#include <string>

class TDataSet;
class TStrings;

// Brazil's minimum working age, as an apprentice.
inline constexpr int kIdadeMinimaTrabalho = 14;

struct TPeriodoDigitado
{
    std::string entradaMes, entradaAno, saidaMes, saidaAno;
};

// The box a failed check points at.
enum class TCaixaPeriodo
{
    entradaMes,
    entradaAno,
    saidaMes,
    saidaAno
};

struct TFalhaPeriodo
{
    std::string mensagem;
    TCaixaPeriodo caixa;
};

// The checks of the four boxes in their order, the first failure winning, "today" giving the current month and year.
// A box that is not a whole number from 0 (months up to 12) fails with its range message. The check of the exit month
// against the entry month of the same year is apart (ordemMeses): the steps run it at different places.
std::optional<TFalhaPeriodo> validarPeriodo(const TPeriodoDigitado& p, TDateTime hoje);
std::optional<TFalhaPeriodo> ordemMeses(const TPeriodoDigitado& p);
// A job that starts in a month before the one in which the candidate, born on `nascimento`, reached the minimum
// working age (kIdadeMinimaTrabalho) fails on the entry year. A period that does not read is left to the checks above.
std::optional<TFalhaPeriodo> entradaAntesDaIdadeMinima(const TPeriodoDigitado& p, TDateTime nascimento);

// "month/year" as whole numbers ("3/2020"); empty for an exit whose month and year are both 0 or empty.
std::string textoMesAno(const std::string& mes, const std::string& ano);
std::string textoSaida(const std::string& mes, const std::string& ano);

// Years and months as the grids write a duration: "01 Mês", "02 Meses", "01 Ano", "03 Anos", "01 Ano e 02 Meses" ...;
// empty for 0 years and 0 months.
std::string dataExtenso(int anos, int meses);
// The duration from the first day of the entry month to the first day of the exit month (today without an exit);
// empty without an entry month or when less than a month went by. A month and year that make no date count from
// day 0 of the date scale, as the stored rows always showed.
std::string textoTempo(const std::string& entradaMes, const std::string& entradaAno, const std::string& saidaMes,
                       const std::string& saidaAno, TDateTime hoje);

// The period of the current row of a list step (columns entradaMes, entradaAno, saidaMes, saidaAno).
TPeriodoDigitado periodoDaLinha(TDataSet& ds);

// The countries a course or job can be in: the fixed names and "Outro país" after them.
void putPais(TStrings& lista);
