#pragma once
// The manager's view of one team member's time-clock mirror for one clock competence: the days with punches, hours
// and hour-bank amounts, the totals, the member's hour-bank summary and photo, the day links that open the
// justification page, and the prints of the member's mirror and of the whole team's. The member is always one of
// the manager's teams (or the manager himself where the portal lets managers justify their own days).
#include "DataSet.h"
#include "DateTime.h"
#include "uPaginaEspelho.h"
#include "wModeloHomeGestor.h"

#include <memory>
#include <string>
#include <vector>

class TGrupoBatimento;
class TIWComboboxRH;
class TIWDBComboboxGroupRH;
class TIWDBGridRH;
class TIWDBImageRH;
class TIWDrawDbListRH;
class TIWLabelRH;
class TIWLinkRH;
struct TIWGridCell;

class TWebHomeGestorEspelhoPontoEquipe : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorEspelhoPontoEquipe(TIWApplication& app);
    ~TWebHomeGestorEspelhoPontoEquipe() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void CarregarColaboradores() override;

    void cmbEquipesChange();
    void cmbPessoasChange();
    void cmbIrregularidadeChange();
    void lnkImprimirEspelhoClick();
    void lnkImprimirTodosClick();
    void irregularidadeClick(TIWControl* sender);
    void dbgEspelhoPontoRenderCell(TIWGridCell& cell, int aRow, int aCol);
    void dbgEspelhoPontoHTMLHeadCol(int aCol, TIWHTMLTag& tag);

    TIWComboboxRH* cmbEquipes;
    TIWComboboxRH* DBLookupComboBoxPeriodo;
    TIWDBComboboxGroupRH* cmbPessoas;
    TIWComboboxRH* cmbIrregularidade;
    TIWLabelRH* lblPeriodoInicio;
    TIWLabelRH* lblPeriodoFim;
    TIWLabelRH* lblPeriodoAberto;
    TIWDBImageRH* imgPessoa;
    TIWDBGridRH* dbgEspelhoPonto;
    TIWLabelRH* lblTotalHorasTrab;
    TIWLabelRH* lblTotalExtras;
    TIWLabelRH* lblTotalFaltas;
    TIWDrawDbListRH* dbgBancoHoras;
    TIWLinkRH* lnkImprimirEspelho;
    TIWLinkRH* lnkImprimirTodos;

    bool permitirJustificar = false;
    bool periodoAberto = false;
    bool colabAberto = false;
    int idCompetencia = 0;
    int idPessoa = 0;
    bool exibirImpEspelho = false;
    bool permitirImpressao = false;
    bool possuiJustAbonFlexivel = false;
    std::string tipoGrupoBatimento;
    std::string colunasHabilitadas;
    bool permitirGestorJustificar = false;

    TDataSet* espelho() const;

protected:
    TGuardaPagina guarda() const override;

private:
    void ResetarVariaveis();
    bool temPeriodoInformado() const;
    void carregarStatus();
    void filtrarEspelho(int idPeriodo, int idPessoaEspelho, const TLeiturasJuntas& outras = {});
    bool podeJustificar();
    std::string getIrregularidade(bool podeJustificarDia);
    bool isColunaInformada(const std::string& codigo) const;
    // The competence id of the period combo's item (0: none).
    int competenciaEscolhida() const;
    // The chosen member when he is one the manager may see here (0 otherwise).
    int32_t membroEscolhido() const;
    // Positions the competence's periods on the member's punch group at the date; answers the group's period id.
    int periodoDoGrupo(int32_t membro, TDateTime data);
    // The period of the list that belongs to the group (0 when none); keeps the group's type.
    int periodoDoGrupo(const TGrupoBatimento* grupo);
    bool diaBloqueado() const;
    // The row whose justify check is kept (the grid renders a row's cells one after the other).
    int linhaJustificavel = -1;
    bool justificavelLinha = false;
    // The fields telling where each punch column's time came from, found at the first cell of each grid render (the
    // data set the grid shows stays the same through a render).
    TDataSet* dsOrigens = nullptr;
    TField* camposOrigem[8] = {};

    TPainelEspelho painel;
    std::unique_ptr<TDataSet> statusColab;
    std::unique_ptr<TDataSet> qryCompetencias;
    std::unique_ptr<TDataSet> qryPeriodo;
    std::unique_ptr<TDataSet> qryFoto;
    std::vector<int32_t> idsEquipes;
    std::vector<int> idsCompetencias;
    std::unique_ptr<TDataSource> dsFotoPessoa;
    int idPeriodoAtual = 0;
    bool periodoBloqueado = false;
    bool colabBloqueado = false;
    // A closed period released to the portal exists: the team's print is offered.
    bool temPeriodoLiberado = false;
};
