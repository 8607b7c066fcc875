#pragma once
// The model behind the manager's semester charts of planned vacations (employees and statutory servants) and planned
// recesses (interns). For a period cut into columns (days, weeks or months) it loads the people of the manager's
// teams with their plans, their vacations or recesses already taken and the start or end of their acquisition
// periods, and beside them the external trainings, the personnel movements and the holidays of the period and the
// last closed payroll month of each payment group; it then composes one cell (`TDado`) per person and column with
// its short text, its tooltip and its kind colour. The chart pages draw the cells and hand a clicked cell to the plan
// entry pages.
//
// Every statement runs on a pooled connection (the request's own when it holds one); filter values and dates are
// bound parameters or pass through the query builder's list condition.
#include "DateTime.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TADOConnection;
class TDataSet;
class TQueryBuilder;

// Colours are 24-bit numbers in blue-green-red order; the pages compare a cell's colour with the model's kind
// colours to pick its style class.
using TCor = uint32_t;
constexpr TCor COR_BRANCA = 0x00FFFFFF;

enum TTipoPlanejamento
{
    tpFerias,
    tpRecesso,
};

namespace planejamentoFR
{
struct TPessoa
{
    int32_t id = 0;
    char tipo = 0;
    TDateTime dataAdmissao;
    int32_t idGrupoPagamento = 0;
};

// One column of the chart.
struct TCampoDSM
{
    int32_t index = 0;
    std::string caption;
    TDateTime dataInicio, dataFim;
    bool inPeriodoFechado = false;
};

struct TPlanejamento
{
    std::string nomeGestor;
    TDateTime dataHora;
    int32_t mes = 0, ano = 0; // the plan's payroll month; 0 when the cell has no plan
    TDateTime dataInicio, dataFim;
    std::string text, hint, status;
    bool inPeriodoFechado = false;
};

struct TFeriasRecesso
{
    std::string text, hint;
};

struct TMovimentacao
{
    std::string text, hint;
    bool permiteColisao = false;
    TDateTime dataInicio, dataFim;
};

struct TPeriodoAquisitivoPlanejamento
{
    TDateTime dataInicio, dataFim;
    bool iniciando = false, terminando = false;
    std::string text;
};

struct TDado
{
    TPessoa pessoa;
    TCampoDSM campo;
    TPlanejamento planejamento;
    TFeriasRecesso feriasRecesso;
    TFeriasRecesso ultimaFeriasRecesso;
    TFeriasRecesso treinamentoExterno;
    TMovimentacao movimentacao;
    std::string feriado;
    TPeriodoAquisitivoPlanejamento periodoAquisitivo;
    std::string idCelula;
    TCor color = COR_BRANCA;
    std::string text, hint;
};
} // namespace planejamentoFR

using TDado = planejamentoFR::TDado;
using TCampoDSM = planejamentoFR::TCampoDSM;
using TListaDadosDSM = std::map<int, TDado>;

// The cell kind colours.
struct TCoresPlanejamento
{
    TCor planejado = 0x0091FFFF;
    TCor planejadoCancelado = 0x00D4D4D4;
    TCor feriasRecesso = 0x0000FF00;
    TCor treinamentoExterno = 0x00808000;
    TCor movimentacao = 0x006464FF;
    TCor feriado = 0x00FFFFA8;
    TCor fimDeSemana = 0x00BCFECD;
};

class TPlanejamentoFeriasRecesso
{
public:
    TPlanejamentoFeriasRecesso();
    virtual ~TPlanejamentoFeriasRecesso();
    TPlanejamentoFeriasRecesso(const TPlanejamentoFeriasRecesso&) = delete;
    TPlanejamentoFeriasRecesso& operator=(const TPlanejamentoFeriasRecesso&) = delete;

    virtual TTipoPlanejamento tipo() const = 0;

    void LimparFiltros();
    void SetFiltroIDGestor(int id) { fIdGestor = id; }
    void SetFiltroIDPessoa(int id) { fIdPessoa = id; }
    void SetFiltroPeriodo(TDateTime dataInicial, TDateTime dataFinal);
    void SetOrdem(const std::string& ordem) { fOrdem = ordem; }
    void SetVisualizacao(const std::string& visualizacao) { fVisualizacao = visualizacao; }
    void SetFiltroDepartamento(const std::string& codigo) { codDepartamento = codigo; }
    void SetFiltroDepartamento(std::vector<std::string> valores) { fDepartamentos = std::move(valores); }
    void SetFiltroDepartamento(const std::string& codigoInicial, const std::string& codigoFinal);
    void SetFiltroCargo(std::vector<std::string> valores) { fCargos = std::move(valores); }
    void SetFiltroCargo(const std::string& codigo) { codCargo = codigo; }
    void SetFiltroFuncao(const std::string& codigo) { codFuncao = codigo; }
    void SetFiltroPagamento(const std::string& id) { idPagamento = id; }
    void SetFiltroHierarquia(const std::string& codigo) { codHierarquia = codigo; }
    void SetGrupoExibicao(const std::string& grupo) { fGrupoExibicao = grupo; }
    void SetAgrupamento(const std::string& nomeCampo) { campoAgrupamento = nomeCampo; }
    void SetColaboradoresPlanejados(const std::string& planejados) { fColaboradoresPlanejados = planejados; }
    // "Today" of the closed-month rule; the database server's clock unless a test sets another.
    void SetHoje(TDateTime hoje) { fHoje = hoje; }
    // Whether the session's manager view marks "ferias_Planejamento_equipe", which makes the planning lead time
    // count.
    void SetPrazoMarcado(bool marcado) { fPrazoMarcado = marcado; }

    const std::vector<TCampoDSM>& GetCampos() const { return fListaDSM; }
    const std::map<int, TListaDadosDSM>& GetDados() const { return fListaDadosPessoa; }
    int GetLastIndex() const { return static_cast<int>(fListaDSM.size()); }
    const TCoresPlanejamento& GetCores() const { return fCores; }
    // The cell of a person and column, or null.
    const TDado* GetDado(int idPessoa, int coluna) const;

    // Prepares a load: the person filter (above 0), the columns of the view and the side data of the period.
    void Processar(int idPessoa);
    // Runs the load; true with the result (owned by the model) in `dataSet` when people were found.
    bool PutPlanejamento(TDataSet*& dataSet);
    // The message of the last load that found nobody, else empty.
    const std::string& GetAlerta() const { return fAlerta; }

    // Cell texts of the side data, for one person and one column's days.
    std::string GetTreinamentoExterno(int idPessoa, TDateTime dataInicio, TDateTime dataFim) const;
    std::string GetMovimentacao(int idPessoa, TDateTime dataInicio, TDateTime dataFim) const;
    std::string GetMovimentacaoDias(int idPessoa, TDateTime dataInicio, TDateTime dataFim) const;
    bool PermiteColisao(int idPessoa, TDateTime dataInicio, TDateTime dataFim, TDateTime& dtIniMov,
                        TDateTime& dtFimMov) const;
    std::string GetFeriado(TDateTime dataInicio, TDateTime dataFim) const;
    static bool FimDeSemana(TDateTime data);

    // The columns of a view ("D" days, "S" weeks, "M" months) over a period.
    static std::vector<TCampoDSM> Colunas(const std::string& visualizacao, TDateTime inicio, TDateTime fim);
    // Whether a plan or a taken vacation from `inicio` to `fim` of `dias` days shows in the column: in month view
    // the month it starts in, and a later month when at least half its days fall there.
    static bool PertenceAoCampo(const std::string& visualizacao, TDateTime inicio, int dias, TDateTime fim,
                                const TCampoDSM& campo);
    // Whether a payroll month is closed: up to the group's last closed month ("yyyymm", empty when the group has
    // none) and `prazo` months beyond it; without a closed month for the group, every month before today's.
    static bool MesFechado(int mes, int ano, const std::string& ultimoFechado, int prazo, TDateTime hoje);
    // The cell's text, tooltip and colour from its parts, in the chart's order of precedence.
    static void ComporCelula(TDado& dado, const std::string& visualizacao, const TCoresPlanejamento& cores,
                             bool comentarioMovimentacao);

protected:
    struct TLinhaTreinamento
    {
        int32_t idPessoa = 0;
        std::string nome, descricao;
        TDateTime inicio, fim, dataAula, horaInicio, horaFim;
    };
    struct TLinhaMovimentacao
    {
        int32_t idPessoa = 0;
        std::string descricao, situacao, permiteColisao;
        TDateTime dataInicial, dataFinal; // dataFinal 0: no end
    };
    struct TLinhaFeriado
    {
        int dia = 0, mes = 0, ano = 0; // ano 0: every year
        std::string nome;
    };

    // The main query of the chart kind, with the people conditions and the ordering.
    virtual std::unique_ptr<TQueryBuilder> GetBuilderPlanejamento() = 0;
    // The plan's status, and the tooltips of the plan and of the taken run of the current row.
    virtual std::string StatusPlano(TDataSet& q) const = 0;
    virtual std::string DicaPlano(TDataSet& q, const std::string& dias, TDateTime ini, TDateTime fim) const = 0;
    virtual std::string DicaTomada(TDataSet& q, const std::string& dias, TDateTime ini, TDateTime fim) const = 0;
    // Opens the entitlement of the person and answers its acquisition periods up to `ate`.
    virtual std::vector<std::pair<TDateTime, TDateTime>> PeriodosAquisitivos(TADOConnection& conexao, int idPessoa,
                                                                             TDateTime ate) = 0;
    virtual int PrazoPlanejamento(TADOConnection& conexao) = 0;
    // " à " for vacations, " a " for recesses.
    virtual const char* SeparadorDatas() const = 0;

    void CarregarPlanejamento();
    // The main query's people, plans (alias pl) and taken runs (alias tm) of the period, with the fields both kinds
    // share and the kind's own `campos`; the last taken run per person joined as uf.
    std::unique_ptr<TQueryBuilder> MontarBuilder(const std::string& campos, const char* tabelaPlano,
                                                 const char* tabelaTomada, const std::string& camposUltimas);
    // The people conditions and the ordering.
    void Ordenar(TQueryBuilder& b, const std::string& tiposPessoa) const;
    // Fills the plan and the taken part of the cell from the current row, when they belong to the column.
    void PreencherPartes(TDataSet& q, TDado& dado);
    template <typename TAvos> static std::vector<std::pair<TDateTime, TDateTime>> periodosDe(const TAvos& avos);
    // The people conditions, added to the main query.
    void GetFiltros(TQueryBuilder& b, const std::string& tiposPessoa) const;
    std::string Agrupamento(TDataSet& q) const;
    std::pair<std::string, std::string> Ordem(TDataSet& q) const;
    std::string OrderBy() const;
    void PreencherPeriodoAquisitivo(TDado& dado, const std::vector<std::pair<TDateTime, TDateTime>>& periodos) const;
    bool Fechado(int mes, int ano, int idGrupoPagamento, int prazo) const;

    TDateTime fDataInicial, fDataFinal;
    std::string fOrdem, fColaboradoresPlanejados, codHierarquia, codDepartamento, codCargo, codFuncao, idPagamento,
        campoAgrupamento, fVisualizacao, fGrupoExibicao, departamentoFaixaInicio, departamentoFaixaFim;
    std::vector<std::string> fCargos, fDepartamentos;
    int fIdPessoa = 0, fIdGestor = 0;
    TDateTime fHoje;
    TCoresPlanejamento fCores;
    // The last vacation or recess per person, joined to the main query; kept until the next build.
    std::unique_ptr<TQueryBuilder> fUltimas;
    bool fPrazoMarcado = false;

private:
    void PrepararPeriodosFechados();
    void CarregarTreinamentosExternos();
    void CarregarFeriados();
    void CarregarMovimentacoes();
    template <typename F> void paraMovimentacoes(int idPessoa, TDateTime dataInicio, TDateTime dataFim, F&& f) const;

    std::unique_ptr<TDataSet> fPlanejamento;
    std::vector<TCampoDSM> fListaDSM;
    std::map<int, TListaDadosDSM> fListaDadosPessoa;
    std::map<int32_t, std::string> fUltimoFechado; // payment group: "yyyymm"
    std::map<int32_t, std::vector<TLinhaTreinamento>> fTreinamentos;
    std::map<int32_t, std::vector<TLinhaMovimentacao>> fMovimentacoes;
    std::vector<TLinhaFeriado> fFeriados;
    std::string fAlerta;
};

class TPlanejamentoFerias : public TPlanejamentoFeriasRecesso
{
public:
    TTipoPlanejamento tipo() const override { return tpFerias; }

protected:
    std::unique_ptr<TQueryBuilder> GetBuilderPlanejamento() override;
    std::string StatusPlano(TDataSet& q) const override;
    std::string DicaPlano(TDataSet& q, const std::string& dias, TDateTime ini, TDateTime fim) const override;
    std::string DicaTomada(TDataSet& q, const std::string& dias, TDateTime ini, TDateTime fim) const override;
    std::vector<std::pair<TDateTime, TDateTime>> PeriodosAquisitivos(TADOConnection& conexao, int idPessoa,
                                                                     TDateTime ate) override;
    int PrazoPlanejamento(TADOConnection& conexao) override;
    const char* SeparadorDatas() const override { return " à "; }
};

class TPlanejamentoRecesso : public TPlanejamentoFeriasRecesso
{
public:
    TTipoPlanejamento tipo() const override { return tpRecesso; }

protected:
    std::unique_ptr<TQueryBuilder> GetBuilderPlanejamento() override;
    // Recess plans have no status: every one shows as active.
    std::string StatusPlano(TDataSet&) const override { return "A"; }
    std::string DicaPlano(TDataSet& q, const std::string& dias, TDateTime ini, TDateTime fim) const override;
    std::string DicaTomada(TDataSet& q, const std::string& dias, TDateTime ini, TDateTime fim) const override;
    std::vector<std::pair<TDateTime, TDateTime>> PeriodosAquisitivos(TADOConnection& conexao, int idPessoa,
                                                                     TDateTime ate) override;
    int PrazoPlanejamento(TADOConnection&) override { return 0; }
    const char* SeparadorDatas() const override { return " a "; }
};

// Whether the person is an active member of the manager's teams of the chart's kind ("F"/"S" for vacations, "E" for
// recesses): the only people whose plans the pages read, save or delete.
bool membroEquipePlanejamento(int idGestor, int idPessoa, TTipoPlanejamento tipo);

// Whether the person has a dismissal movement (characteristic "R") in the month of the open payroll competence: no
// plan of the person may be opened then. False when no competence is open.
bool demitidoNaCompetencia(int idPessoa);

// Deletes the plan of a person and payroll month, logged in the audit trail; refused, with the message answered, when
// payroll already computed the person's vacation (or recess) of that month. Empty when deleted.
std::string ExcluirPlanejamento(int idPessoa, int mes, int ano, TTipoPlanejamento tipoPlanejamento);
