#pragma once
// The time-clock calculation run: for one person (or one punch group) and a date range, or for every person of a
// period, it lays the programmed days out, fits the punches, computes each day's hours and irregularities, sends
// them to the hour bank, applies the justifications, writes the payroll events and the meals, and marks each
// person's period as processed. A run holds the processing lock for its whole length and does all its database work
// in one transaction: it commits its own when the caller has none open, and works in a savepoint of the caller's
// otherwise, leaving the commit to the caller. A failing run leaves nothing behind and always releases its lock.
#include "uCalculoJustificativas.h"
#include "uExceptionProcessoPonto.h"
#include "uRegrasDiaPonto.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A run refused for a reason its caller shows apart; the message is empty.
class TExceptionProcessoPontoMensagem : public EBaseException
{
public:
    TExceptionProcessoPontoMensagem() : EBaseException("") {}
};

class TCalculoPonto : public TCalculoJustificativas
{
public:
    TCalculoPonto(TADOConnection& conexao, int idPeriodo, TDateTime dataInicio, TDateTime dataFim);
    ~TCalculoPonto() override;

    void setIndividual(bool valor) { fIndividual = valor; }
    // False keeps the period given to the constructor for every person; true takes each person's from the periods.
    void SetForcarPeriodoAtual(bool valor) { fForcarPeriodoAtual = valor; }
    // The last day the run works out; the days after it are marked as not processed. Without it, the server's day.
    void setUltimoDiaProcessado(TDateTime dia);

    // Runs the calculation. Raises TExceptionProcessoPonto when the processing lock is held by someone else, and
    // re-raises any failure after undoing the run's work (its message is then also in the error list).
    void processar() override;

    // Makes the run one of `partes` parts of a collective run, each over its share of the people on a connection of
    // its own: the caller holds the processing lock for the whole run and gives every part the same server time;
    // once the part has done its work, `confirmar` answers whether it commits (every part did its work) or undoes it.
    void setParteColetiva(int parte, int partes, TDateTime dataServidor, std::function<bool()> confirmar);
    // Where each person's lines end in the error and warning lists, in the order the people were calculated.
    struct TTrechoPessoa
    {
        int idPessoa;
        size_t fimErros;
        size_t fimAdvertencias;
    };
    const std::vector<TTrechoPessoa>& getTrechos() const { return fTrechos; }

    bool isParcial() const { return fCalculoParcial; }
    TDateTime getDataCalculoParcial() const { return fDataCalculoParcial; }
    std::string getNomeTravaProcesso() const;

    void carregarConsultas() override;
    void fecharConsultas() override;
    // True when the person's programmed-day table is not empty.
    bool pDiariaOk(int dia) const;

protected:
    void atualizarStatusProcessado(int idPessoa, int idGrupoBatimento);

    // The day loop of the person being calculated.
    void calcularPonto();
    // The current mirror row's hours, inter-shift rest and standby hours.
    void calcularHoras();
    void tratarIrregularidade();
    void calcularSobreaviso();

    // The hour-bank transfers that close a person's days, run after the bank's compensations: without charge, then
    // on a change of union. The transfer code fills them in.
    void transferirBancoHorasSemOnus();
    void transferirBancoHorasSindicato();

    // The mirror row as the daily rules read it.
    TDiaPonto diaAtual();
    TInterjornada interjornadaAtual(const TDiaPonto& dia);
    // Reads the group settings of the daily rules from the row of `grupoBatimento` on which it stands.
    void lerConfigGrupo();

    TDateTime fDataServidor;
    TDateTime fUltimoDia; // the last day worked out: the server's, or an earlier one the caller asked for
    bool fCalculoParcial = false;
    TDateTime fDataCalculoParcial;
    bool fIndividual = false;
    bool fForcarPeriodoAtual = true;
    TDateTime horasInterjornada;
    std::vector<std::string> errosSobre;
    std::unique_ptr<TExADOQuery> fSemanaInicial;
    std::unique_ptr<TExADOQuery> horariosTrab;
    std::unique_ptr<TExADOQuery> fUltimaSaidaPeriodoAnterior;

private:
    // The mirror's planner statistics, gathered again each time the run's new rows have grown fourfold while the
    // table is known as smaller: a table analysed empty (a new month, a new company) would have the later people's
    // batched writes planned for an empty table.
    void analisarEspelho();
    int64_t fProximaAnalise = 500;
    std::function<bool()> fConfirmarParte;
    std::vector<TTrechoPessoa> fTrechos;
    void loadSemanaInicial();
    // The weekly 24-hour rest step on the row on which `linha` stands.
    void tratarDescanso24Horas(TDataSet& linha);
    void processarPessoas();
    int diaProgramacao() const;

    // The week state of the person's day loop.
    int nSemana = 0;
    bool b24HorasOk = false;
    bool bPossuiFolga = false;
    TDateTime fUltimaSaidaSemana;
    bool fUltimaSaidaAberta = false;
    int fIdGrupoAtual = 0;
    // The current punch group's settings that the daily rules read.
    TConfigNoturno fNoturno;
    std::optional<TDateTime> fInterjornadaMinima;
    bool fFaltaRescisao = false;
};
