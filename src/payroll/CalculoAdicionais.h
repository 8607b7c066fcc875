#pragma once
// The two inputs of the entitlement calculations that come from a person's records: the leave movements that can
// make a person lose an acquisition period, and the absences per month, from the payroll or from the time clock.
#include "DateTime.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TADOConnection;
class TDataSet;

enum TTipoPrazo
{
    tpDia,
    tpMes,
};

enum TTipoContagem
{
    tcConsecutivo,       // one uninterrupted movement
    tcPeriodoAquisitivo, // days of such movements added up inside the acquisition period
};

// The end date of a movement without one.
constexpr TDateTime semDataFinal{-1};

// One leave movement as processed.
struct TMovimentoColaborador
{
    TDateTime inicio; // counts from the last day the employer paid
    TDateTime fim;    // `semDataFinal` while open
    bool caracSuspCasoTpPrazoDias = false;
    bool caracSuspCasoTpPrazoMeses = false;
    bool caracSusp = false;
    int caracSuspPrazo = 0;
    TTipoPrazo caracSuspTipoPrazo = tpDia;
    bool perdeFeriasCasoTpPrazoDias = false;  // lasts at least `perdeFeriasPrazo` days
    bool perdeFeriasCasoTpPrazoMeses = false; // lasts at least `perdeFeriasPrazo` months
    bool perdeFerias = false;
    int perdeFeriasPrazo = 0;
    TTipoPrazo perdeFeriasTipoPrazo = tpDia;
    TTipoContagem perdeFeriasTipoContagem = tcConsecutivo;

    bool aberto() const { return fim == semDataFinal; }
};

// A movement row as stored, with its type's rules.
struct TLinhaMovimentacao
{
    TDateTime dataInicial;
    std::optional<TDateTime> dataFinal;
    std::optional<int> diasRemuneracao; // days the employer pays before the leave counts
    int diasMesmoMotivo = 0;            // days already taken earlier for the same reason
    std::string perdeFerias, perdeFeriasTipoPrazo, perdeFeriasTipoContagem;
    int perdeFeriasPrazo = 0;
    std::string caracSusp, caracSuspTipoPrazo;
    int caracSuspPrazo = 0;
    std::string descricaoResumida;
};

// A person's leave movements overlapping a window.
class TMovimentacoesColaborador
{
public:
    // `fimCompetencia`: the last day of the current payroll competence; later movements are not counted yet.
    TMovimentacoesColaborador(TADOConnection* conexao, int idPessoa, TDateTime inicio, TDateTime fim,
                              TDateTime fimCompetencia);
    virtual ~TMovimentacoesColaborador() = default;

    // The end used for movements without end date; callers set it before `processar`.
    void setDataFimProcesso(TDateTime data) { fDataFinalProcesso = data; }
    // Reads the movements of the window from the database.
    void processar();
    // Processes rows the caller read, in order of start.
    void processar(const std::vector<TLinhaMovimentacao>& linhas);

    TDateTime GetDataFinalMovimentacao() const { return fDataFinalMovimentacao; }
    bool GetCaracterizaSuspensao() const { return fCaracterizaSuspensao; }
    int getIdPessoa() const { return idPessoa; }

    std::vector<TMovimentoColaborador> movimentosColaborador;
    bool perdeuPeriodoAquisitivo = false;
    std::string mensagemPerdaPeriodoAquisitivo;

protected:
    virtual std::string getCondicaoBuilder() const;

    TADOConnection* fConexao;
    int idPessoa;
    TDateTime inicial, final;
    TDateTime fFimCompetencia;
    TDateTime fDataFinalProcesso;
    TDateTime fDataFinalMovimentacao = semDataFinal;
    bool fCaracterizaSuspensao = false;
};

// The movements whose type makes the person lose vacation.
class TMovimentacaoPerdeFerias : public TMovimentacoesColaborador
{
public:
    using TMovimentacoesColaborador::TMovimentacoesColaborador;

    // One monthly step ending on `atual`, begun on `anterior`, inside the acquisition period [iniPer, fimPer]:
    // adds the step's twelfth; on a loss cuts the twelfths to whole years and moves `atual` past the leave.
    void analise(TDateTime& atual, TDateTime anterior, int& avos, TDateTime iniPer, TDateTime fimPer);

protected:
    std::string getCondicaoBuilder() const override;
};

// The competence of an entitlement calculation: `mes`/`ano` 0 take the payroll competence's when one is defined;
// `fimFolha` is the last day of the payroll competence (of `mes`/`ano` without one, far ahead without either).
struct TCompetenciaCalculo
{
    int mes = 0, ano = 0;
    TDateTime fimFolha;
    bool definida() const { return mes > 0 && ano > 0; }
};
TCompetenciaCalculo competenciaCalculo(int mes, int ano);
TDateTime ultimoDiaMes(int mes, int ano);

// Days due under a part-time contract of so many weekly hours; 0 above 25.
int diasGozoTempoParcial(double horasSemanais);
// The days due under the person's part-time contract of those kinds covering the whole month, for a person of that
// kind; 0 without one.
int diasContratoTempoParcial(TADOConnection& conexao, int idPessoa, int mes, int ano, const std::string& tiposContrato,
                             const std::string& tipoPessoa);

// How a start search walks the monthly steps of a candidate period looking for losses by leave.
struct TBuscaPerdas
{
    // The loss movements of the person over a window, processed.
    std::function<std::unique_ptr<TMovimentacaoPerdeFerias>(TDateTime de, TDateTime ate)> movimentos;
    // The date of step x of a period that starts on n.
    std::function<TDateTime(TDateTime n, int x)> passo;
    // Told of every step that lost the period (the step's start and the period's end).
    std::function<void(TMovimentacaoPerdeFerias&, TDateTime anterior, TDateTime fimPeriodo)> aoPerder;
    TDateTime limiteBusca; // no step beyond it; 0 for none
};

// The start of the first period from the candidate on that no leave loses: each loss starts the period again after
// the leave. `fimPeriodo` 0 is a year from the candidate; `dataLimite` above 0 ends the windows read.
TDateTime buscarInicioSemPerda(TDateTime candidato, TDateTime dataLimite, TDateTime fimPeriodo,
                               const TBuscaPerdas& busca);

// Absences per month ("yyyymm") of a person in a window, from the payroll events of the absence group.
class TFaltas
{
public:
    explicit TFaltas(TADOConnection& conexao);
    virtual ~TFaltas() = default;

    // Replaces the month list and the justified days; the list stays valid until the next run.
    const std::map<std::string, int>& calcular(int idPessoa, TDateTime inicio, TDateTime fim);
    // The sum of the months, less the justified days, never below 0.
    int getTotalFaltas() const;
    int getFaltasJustificadas() const { return faltasJustificadas; }
    const std::map<std::string, int>& getFaltasPorCompetencias() const { return faltasPorCompetencias; }
    TDateTime getInicio() const { return fInicio; }
    TDateTime getFim() const { return fFim; }

    // Absences the caller adds (a termination being calculated); a month here replaces the same month read.
    void criaConsultaAdicional();
    void addVerbaAdicional(double faltas, double ch_dsr, int mes, int ano, const std::string& referencia);
    // Payroll rows of that termination process are left out.
    void setIdProcRescisao(int id) { fIdProcRescisao = id; }

    // The absences of a month key, 0 when none.
    int faltasDoMes(const std::string& chave) const;
    static std::string chaveMes(TDateTime data);

protected:
    // The rows of the window: ano, mes, referencia, faltas, ch_dsr, idProcesso.
    virtual std::unique_ptr<TDataSet> abrirConsulta();
    TADOConnection& fConexao;
    TDateTime fInicio, fFim;
    int fIdPessoa = 0;

private:
    int faltasJustificadas = 0;
    std::map<std::string, int> faltasPorCompetencias;
    struct TVerbaAdicional
    {
        double faltas, ch_dsr;
        int mes, ano;
        std::string referencia;
    };
    std::vector<TVerbaAdicional> consultaAdicional;
    int fIdProcRescisao = 0;
    int calcularJustificadas();
};

// The same with whole days of absence from the time-clock mirror.
class TFaltasPonto : public TFaltas
{
public:
    using TFaltas::TFaltas;

protected:
    std::unique_ptr<TDataSet> abrirConsulta() override;
};

// The absences a month's row adds: days as a whole number, hours over the daily hours (nothing when those are 0).
int faltasDaLinha(const std::string& referencia, double faltas, double chDsr);
