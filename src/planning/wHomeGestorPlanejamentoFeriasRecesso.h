#pragma once
// The manager's pages of vacation and recess planning: the semester chart of the team's plans (people by months) and
// the plan entry that a click on a month opens. The vacation and the recess pages are twins. Keys stay here: a cell
// is named by its link, and the chart finds the person and the month in the cells it rendered; the entry holds the
// person and month it was opened for, and reads, saves and deletes only the plan of an active member of the
// manager's teams of the chart's kind.
#include "DataSet.h"
#include "uPlanejamentoFeriasRecesso.h"
#include "uPlanejamentoFeriasRecessoCadastro.h"
#include "wModeloHomeGestor.h"

#include <memory>
#include <string>
#include <vector>

class TIWComboboxRH;
class TIWDBGridRH;
class TIWDBImageRH;
class TIWEditRH;
class TIWLabelRH;
class TIWLinkRH;
class TPlanFeriasCadastro;
struct TIWGridCell;

class TWebPlanejamentoFeriasRecessoLista : public TWebModeloHomeGestor
{
public:
    TWebPlanejamentoFeriasRecessoLista(TIWApplication& app, TTipoPlanejamento tipo);
    ~TWebPlanejamentoFeriasRecessoLista() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void processar();
    void clickCell(TIWControl* sender);

    static constexpr int COL_INICIO_MESES = 2;

    TIWComboboxRH* cmbDepartamento;
    TIWComboboxRH* cmbPessoas;
    TIWComboboxRH* cmbAno;
    TIWComboboxRH* cmbOrdenacao;
    TIWLinkRH* lnkProcessar;
    TIWDBGridRH* grdPlanejamento;

protected:
    TGuardaPagina guarda() const override;

private:
    void putDepartamentos();
    void putPessoas();
    void putAnos();
    void grdPlanejamentoRenderCell(TIWGridCell& cell, int row, int col);
    void grdPlanejamentoHTMLDrawCell(int row, int col, TIWHTMLTag& tag);
    const TDado* dadoDaCelula(int row, int col) const;
    void salvarFiltros() const;
    bool restaurarFiltros();

    TTipoPlanejamento fTipo;
    std::unique_ptr<TPlanejamentoFeriasRecesso> planejamento;
    std::unique_ptr<TDataSet> dataSetDados;
    std::unique_ptr<TDataSource> dsDados;
    std::vector<std::string> codigosDepartamento, codigosPessoa, codigosAno;
    std::vector<int> pessoasLinhas;
    // Per grid row, the tooltip of the person's ID and name cells.
    std::vector<std::string> dicasPessoas;
    // Per grid row, the width in columns of each month cell (0: covered by the cell before it).
    std::vector<std::vector<int>> larguras;
};

class TWebHomeGestorPlanejamentoFeriasLista : public TWebPlanejamentoFeriasRecessoLista
{
public:
    explicit TWebHomeGestorPlanejamentoFeriasLista(TIWApplication& app)
        : TWebPlanejamentoFeriasRecessoLista(app, tpFerias)
    {
    }
};

class TWebHomeGestorPlanejamentoRecessoLista : public TWebPlanejamentoFeriasRecessoLista
{
public:
    explicit TWebHomeGestorPlanejamentoRecessoLista(TIWApplication& app)
        : TWebPlanejamentoFeriasRecessoLista(app, tpRecesso)
    {
    }
};

// The plan entry of one person and payroll month.
class TWebPlanejamentoFeriasRecesso : public TWebModeloHomeGestor, public IFormPlanejamento
{
public:
    TWebPlanejamentoFeriasRecesso(TIWApplication& app, TTipoPlanejamento tipo);
    ~TWebPlanejamentoFeriasRecesso() override;

    void IWAppFormRender() override;
    // The cell the chart's manager clicked; nothing opens for a person who is no member of his teams of the kind.
    void carregar(const TDado& dado);

    void Perguntar(TPerguntaPlanejamento tipo, const TIWPergunta& pergunta) override;
    using TWebModeloHomeGestor::Perguntar;
    void Alerta(const std::string& texto, const std::string& titulo) override;
    void HabilitarCampos(bool habilitar) override;
    void MostrarExcluir(bool mostrar) override;
    void AjustarInfoForms() override;
    void EscolhasSolicitacao(bool abono, bool adiantamento13, bool travarAbono) override;

    void salvar();
    void excluir();

    TIWDBImageRH* imgColab;
    TIWLabelRH *lblNome, *lblCargo, *lblDepartamento, *lblAdmissao, *lblInfoGestor;
    TIWLabelRH *lblUltimoPeriodoAquisitivo, *lblDataInicioAquisicao, *lblDataFimAquisicao;
    TIWLabelRH *lblUltimoGozo, *lblDataInicioGozo, *lblDataFimGozo, *lblNumDiasGozo;
    TIWLabelRH *lblPlanejamento, *lblInicioAquisicao, *lblFimAquisicao, *lblFaltas;
    TIWLabelRH *lbInicioGozo, *lbDataAviso, *lbDataRecibo, *lbDataRetorno;
    TIWEditRH *txtInicioGozo, *txtDataAviso, *txtDataRecibo, *txtDataRetorno, *txtDiasAbono, *txtAno;
    TIWComboboxRH *cmbNumDiasGozo, *cmbAbonoPecuniario, *cmbAdiantamento13, *cmbStatus, *cmbMeses;
    TIWLinkRH *lnkSalvar, *lnkExcluir, *lnkVoltar;

protected:
    TGuardaPagina guarda() const override;
    int32_t membroGuardado() const override { return fIDPessoa; }

private:
    // A box's date; false, with the alert, when the text is no date. An empty box is the date 0.
    bool lerData(TIWEditRH* caixa, TDateTime& data);
    bool getup();
    // The days sold typed in their box, into the plan row.
    void setDiasAbono();
    // The recess plan's payroll month and year as chosen; false, with the alert, when the year is no number.
    bool lerMesAno(int& mes, int& ano);
    // The payroll month or year of a recess plan changed: a new plan starts on the first day of that month.
    void checarCampos();
    bool validar();
    void doSalvar();
    void voltar();
    TPlanFeriasCadastro* ferias() const;

    TTipoPlanejamento fTipo;
    std::unique_ptr<TPlanejamentoFeriasRecessoCadastro> cadastroPlan;
    std::unique_ptr<TDataSet> qrColaborador;
    std::unique_ptr<TDataSource> dsColaborador;
    int fIDPessoa = 0, fMes = 0, fAno = 0;
    bool fPeriodoBloqueado = false, fieldsEnabled = false;
};

class TWebHomeGestorPlanejamentoFerias : public TWebPlanejamentoFeriasRecesso
{
public:
    explicit TWebHomeGestorPlanejamentoFerias(TIWApplication& app) : TWebPlanejamentoFeriasRecesso(app, tpFerias) {}
};

class TWebHomeGestorPlanejamentoRecesso : public TWebPlanejamentoFeriasRecesso
{
public:
    explicit TWebHomeGestorPlanejamentoRecesso(TIWApplication& app) : TWebPlanejamentoFeriasRecesso(app, tpRecesso) {}
};
