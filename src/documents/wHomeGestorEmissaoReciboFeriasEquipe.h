#pragma once
// The manager's team vacation receipts: a team, a member (or all) and a payroll competence list the team's vacations
// released to the portal in it; a name prints that vacation's receipt, "Visualizar todos" every listed one into one
// PDF, shown in the manager's PDF viewer. Back from the viewer the same choices are shown again.
#include "uEscolhaEquipeDocumentos.h"
#include "wModeloHomeGestor.h"

#include <memory>
#include <string>
#include <vector>

class TDataSet;
class TExADOQuery;
class TIWComboboxRH;
class TIWDBComboboxGroupRH;
class TIWDBGridRH;
class TIWHTMLTag;
class TIWLabelRH;
class TIWLinkRH;
struct TIWGridCell;

class TWebHomeGestorEmissaoReciboFeriasEquipe : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorEmissaoReciboFeriasEquipe(TIWApplication& app);
    ~TWebHomeGestorEmissaoReciboFeriasEquipe() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void CarregarColaboradores() override;
    void cmbEquipesChange();
    void cmbColaboradoresChange();
    void cmbPeriodosChange();
    void lnkVisualizarTodosClick();
    void gridReciboFeriasRenderCell(TIWGridCell& cell, int aRow, int aCol);
    void gridReciboFeriasHTMLHeadCol(int aCol, TIWHTMLTag& tag);
    void ImprimirClick(TIWControl* sender);
    // Prints the vacations of the list that are still released, calculated and of the manager's teams.
    void imprimirRecibo(const std::vector<std::string>& listFerias);

    TIWComboboxRH* cmbEquipes;
    TIWLabelRH* lblEquipe;
    TIWDBComboboxGroupRH* cmbColaboradores;
    TIWComboboxRH* cmbPeriodos;
    TIWDBGridRH* gridReciboFerias;
    TIWLinkRH* lnkVisualizarTodos;
    std::unique_ptr<TDataSource> dsReciboFerias;
    std::unique_ptr<TDataSource> dsConfigPortal;
    std::unique_ptr<TDataSet> vtRecibo;
    std::unique_ptr<TDataSet> vtFerias;
    std::unique_ptr<TDataSet> vtBases;

protected:
    TGuardaPagina guarda() const override;

private:
    void carregarRecibos();
    void guardarEscolhas();
    std::string codigoColaborador() const;
    std::string codigoPeriodo() const;
    // The listed vacations that the manager may print now.
    std::vector<std::string> feriasPermitidas(const std::vector<std::string>& ids) const;

    std::string ultimoFormAcessado;
    TEscolhaEquipeDocumentos escolha;
    std::unique_ptr<TExADOQuery> qryReciboFerias;
    std::unique_ptr<TExADOQuery> qryConfigPortal;
};
