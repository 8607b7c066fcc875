#pragma once
// The collective calculation run: every person of a period, calculated on a thread of its own with database
// connections of its own, so that the caller is not held while it runs. The people are shared among parts (one per
// core the process may use, up to four), each calculated on a thread and a connection of its own, under the one
// processing lock the run holds; each part keeps its work in its transaction until every part has done its work, and
// then all commit, or all undo theirs when one failed. Two parts that meet on a row go again as one run on one
// connection. It reports the people done through OnProgress and, once it has ended, hands over its errors and
// warnings, in the order a run on one connection gives them (and the failure that stopped it, if any).
#include "uBasicThread.h"
#include "uPontoProgramado.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class TADOConnection;
class TCalculoPonto;

class TCalculoPontoColetivo : public TBasicThread
{
public:
    TCalculoPontoColetivo(int idPeriodo, TDateTime dataInicio, TDateTime dataFim);
    ~TCalculoPontoColetivo() override;

    // Called on the run's thread after each person with (people done, total people); set it before Start.
    std::function<void(int feitos, int total)> OnProgress;
    // The last day the run works out (the server's day when not set, and never later); set it before Start.
    void setUltimoDiaProcessado(TDateTime dia) { fUltimoDia = dia; }
    // How many parts share the people (1: one connection); set it before Start.
    void setPartes(int partes);
    static constexpr int MAX_PARTES = 4;

    // Read after the run ended (WaitFor).
    bool falhou() const { return !fFalha.empty(); }
    // The message of the failure that stopped the run; empty when it ran to the end.
    const std::string& getFalha() const { return fFalha; }
    const TLinhasCritica& getErros() const { return fErros; }
    const TLinhasCritica& getAdvertencias() const { return fAdvertencias; }

protected:
    void Execute() override;

private:
    void executarInteiro();
    // False when two parts met on a row and undid their work.
    bool executarEmPartes();
    void juntarCriticas(const std::vector<const TCalculoPonto*>& calculos, TADOConnection& conexao);

    int fPartes = 1;
    int fIdPeriodo;
    TDateTime fDataInicio;
    TDateTime fDataFim;
    std::optional<TDateTime> fUltimoDia;
    std::string fFalha;
    TLinhasCritica fErros;
    TLinhasCritica fAdvertencias;
};
