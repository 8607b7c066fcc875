#pragma once
// The short hour-bank table printed beside a person's time-clock mirror and payslip: up to eight lines per person
// (opening balance, credits, debits, balance adjustments, paid-day differences, hours sent to payroll, monthly
// balance, current balance), each in minutes (`qtdHoras`) and as a time text (`qtdHorasBH`).
#include "DateTime.h"

#include <cstdint>
#include <memory>
#include <string>

class TADOConnection;
class TADOQuery;
class TDataSet;
class TParams;
class Variant;

// Fills `dataset` (closed first, then redefined) with the columns idPessoa, seq, descricao, qtdHoras and qtdHorasBH,
// ordered by person and line. `idPessoa` 0 reads every person; `idCompetencia` above 0 takes the periods of that
// clock competence instead of those overlapping the dates; `idsGrupoBatimento` is a list of integers or empty.
// `idCompFolha` is the caller's payroll competence: the statement does not depend on it. Runs on `conexao`, inside
// whatever transaction it holds; the data set stays closed when the statement fails.
void extratoSinteticoBH(TADOConnection& conexao, TDataSet& dataset, int idPessoa, TDateTime dtIni, TDateTime dtFim,
                        int idCompetencia, int idCompFolha, const std::string& idsGrupoBatimento,
                        bool exibirSaldoMensal, bool sempreExibirAcertoSaldo);
// Its statement on `conexao`, not opened yet (for a caller that opens it with others), and what the call does with
// it once open.
std::unique_ptr<TADOQuery> consultaExtratoSinteticoBH(TADOConnection& conexao, int idPessoa, TDateTime dtIni,
                                                      TDateTime dtFim, int idCompetencia,
                                                      const std::string& idsGrupoBatimento, bool exibirSaldoMensal,
                                                      bool sempreExibirAcertoSaldo);
void copiarExtratoSinteticoBH(TADOQuery& consulta, TDataSet& dataset);
// The same on a connection lent by the pool for the length of the call.
void extratoSinteticoBH(TDataSet& dataset, int idPessoa, TDateTime dtIni, TDateTime dtFim, int idCompetencia,
                        int idCompFolha, const std::string& idsGrupoBatimento, bool exibirSaldoMensal,
                        bool sempreExibirAcertoSaldo);

// Whether `lista` is integers separated by commas (blanks around them allowed); an empty list passes.
bool listaInteirosValida(const std::string& lista);
// Whether `lista` is quoted literals ('F', 'S') separated by commas; an empty list passes.
bool listaLiteraisValida(const std::string& lista);
// Gives every marker of that name the date value (a name may occur more than once in a statement).
void atribuirParametro(TParams& params, const std::string& nome, const Variant& valor);
// The same with an integer value (a person's id, say).
void atribuirParametroInteiro(TParams& params, const std::string& nome, int64_t valor);
