#pragma once
// Free functions that several payroll pages share.
#include "DateTime.h"
#include "TStrings.h"

#include <memory>
#include <string>

class TADOConnection;
class TADOQuery;
class TDataSet;

// A person's movements in a period: one line per movement, whose item carries the movement's characteristic as
// code and the line as description; `demitido` when a dismissal without an end date lies in the period.
struct TRecMovimentacoes
{
    bool demitido = false;
    std::unique_ptr<TStrings> movimentacoes; // none when there is no movement
};

enum TFinalidadeTMP
{
    tfFerias,
    tfOutros,
};

// A length of service as "%.2d A %.2d M" (years, months); empty when both are 0 or `dias` < 1.
std::string diasParaAnoMesExtenso(int dias);

TRecMovimentacoes movimentacoesColaboradorPeriodo(TADOConnection& conexao, int idColaborador,
                                                  const std::string& caracteristica, TDateTime dtInicio,
                                                  TDateTime dtFim);

// The opened movements of one person (or of everybody, ordered by person) overlapping the period. Without
// `executarConsulta` the period and person are left unbound and the query finds nothing.
std::unique_ptr<TADOQuery> getConsultaMovColaboradorPeriodo(TADOConnection& conexao, int idColaborador,
                                                            const std::string& caracteristica, bool todosColaboradores,
                                                            bool executarConsulta, TDateTime dtInicio, TDateTime dtFim);

// The line of the current movement: "code - description Em: start" or "... De: start a end".
std::string getDescMovimentacoes(TDataSet& movimentacoes);

// The field definitions of the income-tax return parameters, added to the caller's data set.
void CriarCamposParametrosDirf(TDataSet& dataset);

// A new, opened in-memory absence summary of vacation receipts (the vacation's key only for vacations), visited in
// the order of person and period start.
std::unique_ptr<TDataSet> getTabelaTmpResumoFaltas(TFinalidadeTMP finalidade);

// Whether the day lies in one of the pandemic periods, both ends included.
bool isEmPeriodoCalamidade(TDateTime data);
