#pragma once
// The entry of one vacation or recess plan: one row of ferias_planejamento or recessos_planejamento for a person and
// a payroll month. It opens or appends the row, suggests the acquisition period, the days and the dates under the
// payroll's rules, recomputes them when the manager changes a value, checks the row (errors stop the posting,
// warnings are put to the manager) and prepares it for posting. The working-day calendar of the person (weekends,
// days off in the time-clock mirror, holidays of the person's place and union) decides the return date.
//
// The entry never writes HTML: what the page must show or ask goes through `IFormPlanejamento`, which the page
// implements (and a test may record).
#include "DateTime.h"
#include "IWAppForm.h"

#include <memory>
#include <string>
#include <vector>

class TDataSet;
class TExADOQuery;
class TField;

// What the entry asks the manager: whether to move a return that is no working day to the next one ("Sim" moves
// it), and whether to go on with a person who had movements in the plan's month ("Não" goes back to the chart).
enum class TPerguntaPlanejamento
{
    DataRetorno,
    Movimentacoes,
};

class IFormPlanejamento
{
public:
    virtual ~IFormPlanejamento() = default;
    // The page puts the entry's question to the manager and acts on the answer as `tipo` says.
    virtual void Perguntar(TPerguntaPlanejamento tipo, const TIWPergunta& pergunta) = 0;
    virtual void Alerta(const std::string& texto, const std::string& titulo) = 0;
    // The editable controls and "Salvar"; the delete link.
    virtual void HabilitarCampos(bool habilitar) = 0;
    virtual void MostrarExcluir(bool mostrar) = 0;
    // The entry's values changed: labels, date boxes and weekday names are to be written again.
    virtual void AjustarInfoForms() = 0;
    // The employee's request chose the cash bonus and the 13th-salary advance; `travarAbono` locks the cash bonus
    // on "Não" (part-time contract).
    virtual void EscolhasSolicitacao(bool abono, bool adiantamento13, bool travarAbono) = 0;
};

struct TInformacoesColaborador
{
    std::string nome, codCargo, nomeCargo, codDepartamento, nomeDepartamento;
    TDateTime dataAdmissao;
    int idSindicato = 0;
    std::string codmunicipio, uf;
};

struct TInformacoesPeriodo
{
    TDateTime dataInicioAquisicao, dataFimAquisicao, dataInicioGozo, dataFimGozo;
    double numDiasGozo = 0;
};

// The read-only texts of the entry page, "dd/mm/yyyy" dates each empty when its value is not set: the last period
// actually taken (its acquisition period and its enjoyment) and the acquisition period of the plan with its absences.
struct TRotulosPlanejamento
{
    std::string dataInicioAquisicaoAnt, dataFimAquisicaoAnt, ultimoPeriodoAquisitivo;
    std::string dataInicioGozoAnt, dataFimGozoAnt, numDiasGozoAnt, ultimoGozo;
    std::string inicioAquisicao, fimAquisicao, faltas, planejamento;
};

// The texts for the last period taken and the plan's acquisition period. Vacations read "De  a  à  b" and count the
// absences of the plan; recesses read "De  a  a  b" and count none.
TRotulosPlanejamento RotulosPlanejamento(const TInformacoesPeriodo& anterior, TDateTime inicioAquisicao,
                                         TDateTime fimAquisicao, int faltas, bool ferias);

struct TDadosOriginais
{
    TDateTime dataInicioAquisicao;
    int diasGozo = 0;
    int faltas = 0;
    bool alteradoFaltas = false, alteradoDiasGozo = false, alteradoInicioAquisicao = false, abonoPecuniario = false;
    // The days due, or two thirds of them (rounded to cents) when a third is sold.
    double GetDiasGozo(bool abono) const;
};

class TPlanejamentoFeriasRecessoCadastro
{
public:
    virtual ~TPlanejamentoFeriasRecessoCadastro();
    TPlanejamentoFeriasRecessoCadastro(const TPlanejamentoFeriasRecessoCadastro&) = delete;
    TPlanejamentoFeriasRecessoCadastro& operator=(const TPlanejamentoFeriasRecessoCadastro&) = delete;

    // Inserting or editing (not browsing, not absent).
    bool IsPlanejamentoAberto() const;
    bool IsInserindo() const;

    void SetIdPessoa(int idPessoa);
    void SetDiasGozo(int numDias);
    void SetDiasGozoAtual(int numDias) { diasGozo_atual = numDias; }
    void SetDataAviso(TDateTime dataAviso);
    virtual void SetDataInicioGozo(TDateTime data);
    void SetDataInicioGozoAtual(TDateTime data) { dtInicioGozo_atual = DateOf(data); }
    // With `processarInfos` a date that is not a working day puts the return question to the manager.
    void SetDataRetorno(TDateTime dataRetorno, bool processarInfos);
    void SetProcessamentoGozo(int mes, int ano, bool considerarAdt13);
    void SetMensagens(bool habilitar) { fHabilitarMensagens = habilitar; }
    void RecalcularPeriodos();

    // The working-day calendar of the person.
    TDateTime GetProxDataUtil(TDateTime data, bool configPeriodo);
    std::string EhFolgaColaborador(TDateTime data);
    bool ChecarDataUtil(TDateTime data);
    bool ValidarDataUtil(TDateTime data);
    // The question put when a return date is not a working day, one line break between its parts; empty without an
    // entitlement.
    std::string MsgRequestPortal(TDateTime data);
    bool ChecarPeriodo(double saldo, TDateTime dataInicioAquisicao);

    TDateTime GetDataAviso() const;
    TDateTime GetDataInicioGozo() const;
    TDateTime GetDataRetorno() const;
    TDateTime GetDataInicioAquisicao() const;
    TDateTime GetDataFimAquisicao() const;
    // The page's read-only texts for the row as it stands.
    TRotulosPlanejamento GetRotulos() const;
    int GetDiasGozo() const;
    int GetMes() const { return fMes; }
    int GetAno() const { return fAno; }
    const std::vector<std::string>& GetErros() const { return erros; }
    const std::vector<std::string>& GetAvisos() const { return avisos; }
    TExADOQuery* GetQueryPlanejamento() const { return fQrPlanejamento.get(); }
    const TInformacoesColaborador& GetInfoColab() const { return infoColaborador; }
    const TInformacoesPeriodo& GetInfoPeriodoAnt() const { return infoPeriodoAnt; }

    // Checks the row; true when it may be posted (the kinds differ on warnings).
    virtual bool ValidarInformacoes();
    // Manager, time and payroll month of the row, before posting.
    virtual void ProcessarInformacoes();
    // Posts the row.
    void Gravar();

protected:
    TPlanejamentoFeriasRecessoCadastro(IFormPlanejamento& form, int idPessoa, int nMes, int nAno, int idGestor,
                                       bool periodoBloqueado, bool habilitarMensagens);

    virtual int GetIndexPeriodoAquisitivo(TDateTime) const { return -1; }
    virtual bool TemAvos() const = 0;
    virtual void ConfirmacaoDataRetorno(const std::string& mensagem);
    virtual void LimparCampos() = 0;
    virtual void FeedPlanejamento(int idPessoa);
    virtual void ConfigurarPeriodos(bool configurarDiasGozo) = 0;
    virtual void ProcessarAvos() = 0;
    virtual bool EhFerias() const = 0;

    // Opens the row of the person and month on `tabela` (appended when none); the computed payroll row of the month
    // is read from `tabelaProcessada`.
    void AbrirPlanejamento(const std::string& tabela, const std::string& tabelaProcessada, const std::string& aviso);
    // The person's data and the last vacation or recess taken.
    void CarregarPessoa(const std::string& tabelaProcessada);
    // Whether the payroll already computed this row (same acquisition start and start date).
    bool Processado() const;
    // The common rules, in order; the kinds add theirs.
    void ValidarComum();
    TField& campo(const char* nome) const;
    bool vazio(const char* nome) const;
    TDateTime dataCampo(const char* nome) const;
    void setDataCampo(const char* nome, TDateTime data);
    // Today, by the database server's clock.
    static TDateTime hoje();
    void movimentacoesMes(std::string& texto, bool& demitido) const;
    // A new row starts on the first day of its payroll month.
    void InicioNoPrimeiroDia();
    // The entitlement runs up to a year after the newest active plan's acquisition end (else the plan's month).
    void LimiteAvos();
    // Periods starting before the newest plan's acquisition start are not suggested when that plan lies in an
    // earlier payroll month.
    TDateTime LimiarPeriodos() const;
    // With an open payroll competence, the person's movements in the plan's month are put to the manager, who may
    // go back to the chart; `sujeito` is "O colaborador" or "O estagiário".
    void PerguntarMovimentacoes(const std::string& sujeito);
    template <typename TAvos> static int indicePeriodo(const TAvos* avos, TDateTime inicioAquisicao)
    {
        if (avos)
            for (int i = 0; i < avos->getQuantidadePeriodos(); ++i)
                if (DateOf(avos->getPeriodoAquisitivo(i).dataInicio) == DateOf(inicioAquisicao))
                    return i;
        return -1;
    }

    IFormPlanejamento& form;
    std::unique_ptr<TExADOQuery> fQrPlanejamento;
    std::unique_ptr<TDataSet> qrDiasGozo, qrDiasGozoPlan, qrFeriasRecesso, qrPlanejamentos;
    std::string fCampoAviso;
    double diasGozo_atual = 0;
    bool fPeriodoDiferente = false, fPeriodoBloqueado = false, fHabilitarMensagens = false, encontrouPeriodo = true;
    int fIDPessoa = 0, fIdGestor = 0, fMes = 0, fAno = 0, indexPeriodoDigitado = -1, fMesGravado = 0, fAnoGravado = 0,
        mesAvos = 0, anoAvos = 0, idadeColaborador = 0;
    std::vector<std::string> fDtInvalidas, erros, avisos;
    TInformacoesColaborador infoColaborador;
    TInformacoesPeriodo infoPeriodoAnt;
    TDateTime dtInicioGozo_atual, dataNascColaborador;
    TDadosOriginais dadosOriginais;
};
