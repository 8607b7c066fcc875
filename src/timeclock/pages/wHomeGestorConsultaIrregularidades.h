#pragma once
// The irregular mirror days of one team member, or of all the manager's members, over a range of at most 60 days,
// each member's days under a header row; a day's link opens the justification page.
#include "DataSet.h"
#include "DateTime.h"
#include "wModeloHomeGestor.h"

#include <memory>
#include <string>
#include <vector>

class TConsultaEspelhoPonto;
class TExADOQuery;
class TIWComboboxRH;
class TIWDBComboboxGroupRH;
class TIWDBGridRH;
class TIWEditRH;
class TIWLabelRH;
class TIWLinkRH;
class TStrings;
struct TIWGridCell;

class TWebHomeGestorConsultaIrregularidades : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorConsultaIrregularidades(TIWApplication& app);
    ~TWebHomeGestorConsultaIrregularidades() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void CarregarColaboradores() override;
    void cmbEquipesChange();
    void lnkProcessarClick();
    void irregularidadeClick(TIWControl* sender);
    void grdIrregularidadesRenderCell(TIWGridCell& cell, int aRow, int aCol);
    void grdIrregularidadesHTMLHeadCol(int aCol, TIWHTMLTag& tag);

    TIWComboboxRH* cmbEquipes;
    TIWDBComboboxGroupRH* cmbPessoas;
    TIWComboboxRH* cmbIrregularidade;
    TIWEditRH* txtDataInicial;
    TIWEditRH* txtDataFinal;
    TIWLinkRH* lnkProcessar;
    TIWLabelRH* lblEquipe;
    TIWDBGridRH* grdIrregularidades;

    bool permitirJustificar = false;
    bool temJustificativaAbonoFlexivel = false;
    int idCompAtual = 0;
    TDateTime dataAtual;
    bool exibir3aColuna = false;
    bool exibir4aColuna = false;
    bool exibirColunaBH = false;
    bool permitirGestorJustificar = false;

    // The longest range a search takes, in days.
    static constexpr int kDiasMaximos = 60;
    bool validar();

protected:
    TGuardaPagina guarda() const override;

private:
    void processar();
    // Runs again the search a justification was opened from, once.
    void retomarBusca();
    void carregarQuery();
    void carregarPeriodosPessoas();
    bool pesquisaPeriodoPonto(int idGrupoBatimento, TDateTime dia);
    bool irregularidadeFiltrada(int64_t irregularidade) const;
    bool justificado(int32_t pessoa, TDateTime dia, bool doGestor);
    // Whether the day row the result stands on may be justified, and its period's and member's state.
    bool checkJustificar(bool& periodoAberto, bool& colabAberto);
    std::string tipoGrupo(int idGrupo);
    // The member ids of the combo, without the all-members item.
    std::vector<std::string> idsMembros() const;
    int codigoIrregularidade() const;

    std::unique_ptr<TConsultaEspelhoPonto> espelhoPonto;
    TDataSet* qrIrregularidades = nullptr;
    std::unique_ptr<TExADOQuery> qrJustificativas;
    std::unique_ptr<TExADOQuery> qrPeriodos;
    std::unique_ptr<TExADOQuery> qrPeriodosPessoas;
    std::unique_ptr<TExADOQuery> qrGruposBatimento;
    std::unique_ptr<TStrings> irregularidades;
    std::vector<int32_t> idsEquipes;
    std::unique_ptr<TDataSource> dsIrregularidades;
    TDateTime inicioBusca;
    TDateTime fimBusca;
    bool pesquisado = false;
};
