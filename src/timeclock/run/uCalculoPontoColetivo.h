#pragma once
// The collective calculation run: every person of a period, calculated on a thread of its own with a database
// connection of its own, so that the caller is not held while it runs. It reports each person done through
// OnProgress and, once it has ended, hands over its errors and warnings (and the failure that stopped it, if any).
#include "uBasicThread.h"
#include "uPontoProgramado.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

class TADOConnection;

class TCalculoPontoColetivo : public TBasicThread
{
public:
    TCalculoPontoColetivo(int idPeriodo, TDateTime dataInicio, TDateTime dataFim);
    ~TCalculoPontoColetivo() override;

    // Called on the run's thread after each person with (people done, total people); set it before Start.
    std::function<void(int feitos, int total)> OnProgress;
    // The last day the run works out (the server's day when not set, and never later); set it before Start.
    void setUltimoDiaProcessado(TDateTime dia) { fUltimoDia = dia; }

    // Read after the run ended (WaitFor).
    bool falhou() const { return !fFalha.empty(); }
    // The message of the failure that stopped the run; empty when it ran to the end.
    const std::string& getFalha() const { return fFalha; }
    const TLinhasCritica& getErros() const { return fErros; }
    const TLinhasCritica& getAdvertencias() const { return fAdvertencias; }

protected:
    void Execute() override;

private:
    int fIdPeriodo;
    TDateTime fDataInicio;
    TDateTime fDataFim;
    std::optional<TDateTime> fUltimoDia;
    std::string fFalha;
    TLinhasCritica fErros;
    TLinhasCritica fAdvertencias;
};
