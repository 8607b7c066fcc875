#pragma once
// The manager's work-scale roster: the team's people by the days of one week of a coming month, each day showing its
// scale code, schedule code or daily hours, with exams, trainings, movements and planned vacations over the days
// they take. The manager picks days and changes their scale or schedule, undoes their manual changes or gives them a
// day off; TAlteracaoPlanejamento checks and writes each action and recalculates the mirror. Keys stay here: a day
// cell is named by its link, and the page finds the person and the day in the week it rendered.
#include "DataSet.h"
#include "DateTime.h"
#include "wModeloHomeGestor.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TIWBootstrapModalRH;
class TIWComboboxRH;
class TIWDBComboboxGroupRH;
class TIWDBGridRH;
class TIWEditRH;
class TIWLabelRH;
class TIWLinkRH;
class TIWListboxRH;
class TPlanejamentoEscala;
struct TDiaSelecionado;
struct TIWGridCell;

// One selected day cell.
class TSelectCell
{
public:
    TSelectCell(int idPessoa, int linha, int coluna, std::string tipoPessoa, std::string matricula, std::string nome,
                TDateTime dataSelecao);
    int linha() const { return fLinha; }
    int coluna() const { return fColuna; }
    const std::string& nome() const { return fNome; }
    const std::string& tipoPessoa() const { return fTipoPessoa; }
    int idPessoa() const { return fIdPessoa; }
    TDateTime dataSelecao() const { return fDataSelecao; }
    const std::string& matricula() const { return fMatricula; }

private:
    int fLinha, fColuna, fIdPessoa;
    std::string fNome, fTipoPessoa, fMatricula;
    TDateTime fDataSelecao;
};

class TWebHomeGestorPlanejamentoEscala : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorPlanejamentoEscala(TIWApplication& app);
    ~TWebHomeGestorPlanejamentoEscala() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void cmbDepartamentoChange();
    void cmbSemanasChange();
    void cmbValoresDiariosChange();
    void lnkProcessarClick();
    void lnkAlterarFiltrosClick();
    void lnkAlterarHorarioEscalaClick();
    void lnkDesfazerAlteracoesClick();
    void lnkLancarFolgaClick();
    void lnkPesquisarEscalaHorarioClick();
    void clickEscalasHorarios();
    void clickFolga();
    void cmbJustificativaChange();
    // The click of a day cell's link, which holds the cell's row and column as the page rendered them.
    void clickCell(TIWControl* sender);

    // Grid column indexes.
    static constexpr int COL_TipoPessoa = 0;
    static constexpr int COL_IDPessoa = 1;
    static constexpr int COL_Colaborador = 2;
    static constexpr int COL_INICIO_DIAS = 3;

    // "G0c" + column + "r" + row.
    static std::string getIdCelula(int linha, int coluna);
    // The row and column of a cell link's hint "[row,column]"; -1 for a part that is no number.
    static void extractCellPos(const std::string& hint, int& linha, int& coluna);

    TIWComboboxRH* cmbDepartamento;
    TIWDBComboboxGroupRH* cmbPessoas;
    TIWComboboxRH* cmbPeriodos;
    TIWComboboxRH* cmbValoresDiarios;
    TIWLinkRH* lnkProcessar;
    TIWLinkRH* lnkAlterarFiltros;
    TIWComboboxRH* cmbSemanas;
    TIWLinkRH* lnkAlterarHorarioEscala;
    TIWLinkRH* lnkDesfazerAlteracoes;
    TIWLinkRH* lnkLancarFolga;
    TIWLabelRH* lblPeriodoFechado;
    TIWDBGridRH* grdPlanejamento;
    TIWBootstrapModalRH* regionEscalasHorarios;
    TIWListboxRH* lstEscalasHorario;
    TIWEditRH* txtPesquisaEscalaHorario;
    TIWLinkRH* lnkPesquisarEscalaHorario;
    TIWDBGridRH* grdSelecaoEscalaHorario;
    TIWLabelRH* lblTituloEscalaHorario;
    TIWBootstrapModalRH* regionFolga;
    TIWComboboxRH* cmbAusencia;
    TIWComboboxRH* cmbJustificativa;
    TIWEditRH* txtAcao;
    TIWDBGridRH* grdSelecaoFolga;

protected:
    TGuardaPagina guarda() const override;

private:
    struct TPeriodoLista
    {
        std::string descricao;
        TDateTime inicio, fim;
    };
    struct TPeriodoFechado
    {
        int idGrupo;
        TDateTime inicio, fim;
    };

    void putDepartamentos();
    void projetarPeriodosFuturos();
    void feedSemanasPeriodos();
    void carregarPortalConfiguracoes();
    void CarregarPeriodosFechados();
    bool inPeriodoFechado(int idGrupoBatimento, TDateTime data) const;
    void putEscalas(const std::string& pesquisa);
    void putHorarios(const std::string& pesquisa);
    std::string valorDiario() const;
    // Whether the daily value shown is the scale code.
    bool valorEscala() const;

    // The grid of the week on display.
    void limparGrid();
    void inicializarGrid();
    void atualizarGrid();
    void feedInformacoesGrid(int idPessoaAtualizacao);
    void atualizarLinha();
    std::string getMovimentacaoDescricao(const std::string& codigo) const;
    // The roster's text of the person's day (the field name without the day key), or empty.
    std::string textoDia(const std::string& campo, TDateTime dia) const;
    // Puts the roster on the person's row of the display row; false when he has none.
    bool localizarPessoa(int linha);
    std::string getCssColumnDias(int linha, int coluna, bool apenasFolga);
    std::string getCssCorDia(int linha, int coluna, bool apenasFolga);
    std::string getCommentColumn(int linha, int coluna);
    std::string especialDia(TDateTime dia) const;
    void grdPlanejamentoRenderCell(TIWGridCell& cell, int row, int col);
    void grdPlanejamentoHTMLDrawCell(int row, int col, TIWHTMLTag& tag);
    void grdPlanejamentoHTMLHeadCol(int col, TIWHTMLTag& tag);
    TDateTime diaDaColuna(int coluna) const { return IncDay(dataInicioSemana, coluna - COL_INICIO_DIAS); }

    // The selection as the roster's actions take it, in day order.
    std::vector<TDiaSelecionado> diasSelecionados() const;
    bool exigirSelecao();
    void montarGridSelecao(TIWDBGridRH& grid);
    void limparSelecao();
    void alterarClasseCss(const std::string& idElemento, const std::string& css);
    void AtualizarPessoa(int idPessoa);
    // Runs an action of the roster on the session's isolated connection, shows its messages and reloads the people.
    // Runs an action on the selected days and reloads their people; `feito` tells the manager it was done when the
    // action has nothing else to say.
    template <typename F> void executarAcao(F&& acao, const std::string& feito);

    std::unique_ptr<TPlanejamentoEscala> planejamento;
    std::unique_ptr<TDataSet> roster;
    std::unique_ptr<TDataSet> dataSetDados;
    std::unique_ptr<TDataSet> tmpDiasSelecao;
    std::unique_ptr<TDataSource> dsDados;
    std::unique_ptr<TDataSource> dsDiasSelecao;
    int indiceInicioDias = 0;
    std::string campoDiasProcessado;
    TDateTime dataInicioSemana, dataFimSemana;
    TDateTime dataInicioProcessada, dataFimProcessada;
    bool mostrarGrid = false;
    bool podeAtualizarGrid = false;
    std::map<std::string, TSelectCell> selecaoGrid;
    // Per display row, each day's cell width (0: taken in by the cell before).
    std::vector<std::vector<int>> larguras;
    std::vector<std::string> codigosDepartamento;
    std::vector<TPeriodoLista> periodos;
    std::vector<TPeriodoLista> semanas;
    std::vector<TPeriodoFechado> periodosFechados;
    std::vector<std::string> codigosEscalaHorario;
    std::vector<int> idsAusencia;
    std::vector<int> idsJustificativa;
    std::vector<std::string> acoesJustificativa;
    std::map<std::string, std::string> movimentacoes;
    std::string qtdMesesPlanejamento, alterarEscalaHorario, lancarFolgaAusencia, desfazerAlteracoes;
};
