#pragma once
// The roster's actions on the days a manager selected: a change of scale or schedule, the undo of the manual
// changes, and the launch of a day off or an absence. Each action checks every day again before it writes: the
// person must be an active member of the manager's teams (never the manager), and the day must still be one the
// roster lets him pick (no closed or blocked period, no block of the person, no external exam or training, no
// personnel movement, no planned vacation); a refused day writes nothing. The rest runs under the processing lock of
// each person and period concerned and in one transaction on the request's connection (a savepoint when the caller
// holds one): the writes, then the recalculation of every open clock period of the person's punch groups that holds
// a day written. A lock held by someone else refuses the action before it writes; any failure takes it back whole.
#include "DateTime.h"
#include "Variant.h"

#include <string>
#include <vector>

class TADOConnection;
class TPlanejamento;

// One selected day of one person, as the roster rendered it.
struct TDiaSelecionado
{
    int idPessoa = 0;
    std::string matricula;
    std::string nome;
    TDateTime dia;
    TDateTime chDiaria; // the day's daily hours, for a day off with a justification
};

class TAlteracaoPlanejamento
{
public:
    // The model decides what a change writes (its daily value) and does the writing.
    TAlteracaoPlanejamento(TPlanejamento& modelo, int idGestor);

    // Undoes the manual changes of each run of consecutive days of a person and applies the value to it. Answers the
    // messages the manager should read (refused days, an invalid value); empty when all went well.
    std::string alterar(std::vector<TDiaSelecionado> dias, const std::string& valor);
    // Undoes the manual changes of each day.
    std::string desfazer(std::vector<TDiaSelecionado> dias);
    // One absence per day with the day-off schedule and, when given, the justification; a person who already has an
    // absence on one of his days gets none. Answers the warning lines (the people left out first).
    std::string lancarFolga(const std::vector<TDiaSelecionado>& dias, const Variant& idHorario,
                            const Variant& idJustificativa);

    // What the last action did, for whoever checks it: the runs written ("person:dd/mm-dd/mm") and the periods
    // recalculated ("person:period").
    const std::vector<std::string>& getTrechos() const { return fTrechos; }
    const std::vector<std::string>& getRecalculos() const { return fRecalculos; }

    // Why the day may not be changed for the manager, or empty.
    std::string motivoRecusa(TADOConnection& conexao, int idPessoa, TDateTime dia) const;

private:
    // Drops the refused days and says why in the messages.
    std::vector<TDiaSelecionado> filtrarPermitidos(TADOConnection& conexao, std::vector<TDiaSelecionado> dias,
                                                   std::vector<std::string>& mensagens) const;
    // Runs `escrever` under the locks of the people's periods that hold the days, in one transaction, and
    // recalculates those periods after it.
    template <typename F> void executar(TADOConnection& conexao, const std::vector<TDiaSelecionado>& dias, F&& escrever);

    TPlanejamento& fModelo;
    int fIdGestor;
    std::vector<std::string> fTrechos;
    std::vector<std::string> fRecalculos;
};
