#pragma once
// Changing how people are scheduled over a range of days, for the manager's work-scale roster: the scale history
// (pt_pessoas_escalas) of one person, or copied or swapped between two, and the programmed schedule of mirror days
// that already exist. Days in a closed or blocked period, or in which the person's processing is blocked, are never
// changed. Each call is one transaction on `conexao` (a savepoint when the caller already holds one): it applies
// whole or not at all. People and days left out are described in `mensagens` when given.
#include "DateTime.h"

#include <string>
#include <vector>

class TADOConnection;

enum TTipoSubstituicao
{
    tsIndividual,
    tsColetiva
};

// The new scale from dataIni to dataFim, the previous one back from the day after. A person with hour-bank hours
// of the range paid in payroll starts after the last payment (and is left out when it is on or after dataFim); one
// with a locked day in the range is left out. True when the change was applied to the last person processed.
bool MudarEscalaColaborador(TADOConnection& conexao, TTipoSubstituicao pTipoSubstituicao, int pIdIndividual,
                            TDateTime dataIni, TDateTime dataFim, const std::string& codEscala,
                            std::vector<std::string>* mensagens = nullptr);
// One person's scale over the range, as above, with no lock checks; false when admitted after pDataFim.
// pDataRescisao is 0 when the person is not dismissed.
bool SetEscalaColaborador(TADOConnection& conexao, int pIdPessoa, TDateTime pDataAdmissao, TDateTime pDataRescisao,
                          TDateTime pDataIni, TDateTime pDataFim, const std::string& pCodEscala);
// The origin's scale history over the range onto the destination (and, with troca, the destination's onto the
// origin). Refused, with false, when a person written to has a locked day in the range.
bool CopiarEscalaIndividual(TADOConnection& conexao, int idPessoaOrigem, int idPessoaDestino, TDateTime dataInicial,
                            TDateTime dataFinal, bool troca = false, std::vector<std::string>* mensagens = nullptr);
bool TrocarEscalaIndividual(TADOConnection& conexao, int idPessoaOrigem, int idPessoaDestino, TDateTime dataInicial,
                            TDateTime dataFinal, std::vector<std::string>* mensagens = nullptr);

// Another work schedule on the person's mirror days of the range (only on days with idHorarioAtual, when given).
// Each day changed is marked "U" and its processed period flagged for review. An unknown schedule changes nothing.
void mudarHorarioIndividual(TADOConnection& conexao, int idPessoa, const std::string& matricula,
                            const std::string& nome, TDateTime dataInicial, TDateTime dataFinal,
                            const std::string& idHorarioNovo, const std::string& idHorarioAtual,
                            const std::string& nomeHorarioAtual, std::vector<std::string>* mensagens = nullptr);
// Day by day over the dates both mirrors hold: the destination takes the origin's schedule and, unless copia, the
// origin the destination's. A day locked for either person is skipped.
void trocarHorarioIndividual(TADOConnection& conexao, int idPessoaOrigem, const std::string& matriculaOrigem,
                             const std::string& nomeOrigem, int idPessoaDestino, const std::string& matriculaDestino,
                             const std::string& nomeDestino, TDateTime dataInicial, TDateTime dataFinal, bool copia,
                             std::vector<std::string>* mensagens = nullptr);
void copiarHorarioIndividual(TADOConnection& conexao, int idPessoaOrigem, const std::string& matriculaOrigem,
                             const std::string& nomeOrigem, int idPessoaDestino, const std::string& matriculaDestino,
                             const std::string& nomeDestino, TDateTime dataInicial, TDateTime dataFinal,
                             std::vector<std::string>* mensagens = nullptr);
