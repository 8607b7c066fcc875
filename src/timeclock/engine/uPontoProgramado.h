#pragma once
// The programmed-day stage: which work schedule, scale, holiday and programmed day off apply to each mirror day of
// a person, and the programmed entry and exit times laid on the day's row. It also keeps the run's error and
// warning lists, which every later stage fills. The roster uses it on its own to re-lay one person's days after a
// scale change; the full calculation derives from it.
#include "uProcessoMovimentacoes.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TFeriadosPeriodo;

// One line of a run's error or warning list; a person's header line has no detail.
struct TLinhaCritica
{
    std::string texto;
    std::vector<std::string> detalhe;
};
using TLinhasCritica = std::vector<TLinhaCritica>;

// The stretch of a person's range that one scale assignment covers.
struct TEscalaPeriodo
{
    TDateTime dataInicio; // the assignment's start: a rotating scale's cycle counts from it
    TDateTime dataFim;
    std::string codigo;
    bool folgaFeriado = false; // holidays are days off
    bool semanal = false;      // one formation entry per day of the week
    std::vector<int> formacao; // the scale's schedules as record numbers of `formacao`, in formation order
};

// The programmed slot of a day: the schedule's time of day and where it lands, or none.
struct THorarioSlot
{
    bool informado = false;
    TDateTime hora; // time of day only
};

// Where each slot of a day's schedule is programmed, from the day (no time) on: a slot earlier in the day than the
// previous one crosses midnight, and an exit equal to the previous slot is 24 hours after it. A slot without a
// schedule time, or every slot of a day-off schedule, has none (a zero value).
std::array<TDateTime, 8> programarSlots(TDateTime dia, const std::array<THorarioSlot, 8>& horario, bool folga);

class TPontoProgramado : public TProcessoMovimentacoes
{
public:
    TPontoProgramado(TADOConnection& conexao, TDateTime dataInicio, TDateTime dataFim);
    ~TPontoProgramado() override;

    // The plain run: lays down the programmed days of every unlocked person of the run.
    virtual void processar();
    void carregarConsultas() override;
    void fecharConsultas() override;
    // Closes the datasets of a run that failed: what the mirror kept unwritten is dropped, not written.
    void abandonarConsultas();
    // Writes what the mirror keeps unwritten; closing the datasets does it too.
    void gravarEspelho();
    void setPessoaProc(int idPessoa) override;

    // Lays down the programmed days of the person on whom `pessoas` stands (`setPessoaProc` called).
    void lancarPontoProgramado();
    // Deletes the mirror rows, within the run's range, of punch groups that do not control punches.
    void excluirPontoProgramado();
    // Whether the current person has a programmed absence covering the day; the absences stand on its row.
    bool isFolgaProgramada(TDateTime dia);
    // Marks the person's processed period for review; only the full calculation does.
    virtual void alterarStatusColaborador(int idPessoa, int idPeriodo);
    // Marks a period as processed with review. A part of a collective run keeps the period for its caller instead,
    // who marks them once every part has done its work: two parts would wait on each other for the period's row.
    void marcarPeriodoCritica(int idPeriodo);
    const std::set<int>& getPeriodosCritica() const { return fPeriodosCritica; }

    // Each person's distinct errors once, under one header line of the person.
    void addErro(const std::string& texto, std::vector<std::string> detalhe = {});
    void addAdvertencia(const std::string& texto, std::vector<std::string> detalhe = {});
    const TLinhasCritica& getErros() const { return fErros; }
    const TLinhasCritica& getAdvertencias() const { return fAdvertencias; }
    const std::vector<std::string>& getCriticasColaborador() const { return fAdvErrColab; }

    void setExcluirProgramado(bool excluir) { fExcluirProgramado = excluir; }
    void SetPodeApagarEspelho(bool pode) { fPodeApagarEspelho = pode; }
    void SetCriticarProcesso(bool criticar) { fCriticarProcesso = criticar; }
    // Called after each person of the plain run with (people done, total people).
    void setOnProgress(std::function<void(int, int)> f) { fOnProgress = std::move(f); }

protected:
    // Called once per person before the days (with whether any day will be laid down), and again with false after
    // them when a day had no formation entry.
    virtual void startProgramado(bool /*temProgramado*/) {}
    // Called after each laid-down day is posted, `espelho` and `formacao` standing on the day and its schedule.
    virtual void setDiaProgramado(TField* /*interv1*/, TField* /*interv2*/, TField* /*interv3*/, TField* /*duracao*/) {}
    virtual void addBatimentoAjustado(TDateTime /*batimento*/) {}
    // Whether this object is the full calculation, which alone marks periods for review.
    virtual bool isCalculoPonto() const { return false; }
    // The clock competence whose periods the run loads; the session's unless a caller set one.
    int idCompetenciaPonto();

    int fLastColabErr = 0;
    int fLastColabAdv = 0;
    std::unique_ptr<TExADOQuery> escalas;
    std::unique_ptr<TExADOQuery> formacao;
    std::unique_ptr<TExADOQuery> folgaProgramada;
    std::unique_ptr<TExADOQuery> statusColab;
    TLinhasCritica fErros;
    TLinhasCritica fAdvertencias;
    std::vector<std::string> fAdvErrColab;
    TField* forId = nullptr;
    TField* forCargaHoraria = nullptr;
    TField* forIntervalo1 = nullptr;
    TField* forIntervalo2 = nullptr;
    TField* forIntervalo3 = nullptr;
    TField* forDurInterv = nullptr;
    TField* forHorarioFolga = nullptr;
    // Per slot: the schedule's time, and the mirror's programmed, realised and realised-mark columns.
    std::array<TField*, 8> forHorario{};
    std::array<TField*, 8> espProgramado{};
    std::array<TField*, 8> espRealizado{};
    std::array<TField*, 8> espRealizadoUsr{};
    std::array<TField*, 6> espIgnorado{};
    std::array<TField*, 6> espIgnoradoUsr{};
    TField* espBHCredito = nullptr;
    TField* espBHCreditoReal = nullptr;
    TField* espBHDebito = nullptr;
    TField* espIrregular = nullptr;
    TField* espCargaHoraria = nullptr;
    TField* espEscala = nullptr;
    TField* espFeriado = nullptr;
    TField* espTrabalhadas = nullptr;
    TField* espSobreaviso = nullptr;
    TField* espFaltas = nullptr;
    TField* espExtras = nullptr;
    TField* espExtrasNoturnas = nullptr;
    TField* espNoturnas = nullptr;
    std::unique_ptr<TFeriadosPeriodo> feriados;
    std::function<void(int, int)> fOnProgress;
    bool fExcluirProgramado = false;
    bool fCriticarProcesso = false;
    bool fPodeApagarEspelho = true;
    int fIdCompetenciaPonto = 0; // 0: the session's
    std::set<int> fPeriodosCritica;

private:
    size_t fPosCabecalhoAdv = 0;
    std::vector<TEscalaPeriodo> montarEscalaPeriodo(int idPessoa);
    void excluirPeriodoSemEscala(int idPessoa);
    // Lays down one day; false when the formation had no entry for it.
    bool lancarDia(TDateTime dia, const TEscalaPeriodo& escala, const std::string& uf, const std::string& municipio,
                   int idSindicato);
    void lancarSlots(TDateTime dia, bool folga);
    void limparCalculado();
    std::string cabecalhoPessoa() const;
};
