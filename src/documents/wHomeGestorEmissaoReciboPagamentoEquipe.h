#pragma once
// The manager prints the payslips of his team members: a team filter, one member or all of the listed ones, a
// competence, and a grid of the released processes by payment group and person kind. A click prints one PDF for
// the chosen member or every listed member into the manager's viewer. The members are the ones the server listed
// for his teams; each is checked again against his teams when the print runs.
#include "uEscolhaEquipeDocumentos.h"
#include "uImpressaoReciboPagamento.h"
#include "wModeloHomeGestor.h"

#include <memory>
#include <string>
#include <vector>

class TIWComboboxRH;
class TIWDBComboboxGroupRH;
class TIWDBGridRH;
class TIWLabelRH;
struct TIWGridCell;

class TWebHomeGestorEmissaoReciboPagamentoEquipe : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorEmissaoReciboPagamentoEquipe(TIWApplication& app);
    ~TWebHomeGestorEmissaoReciboPagamentoEquipe() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void CarregarColaboradores() override;

    void cmbEquipesChange();
    void cmbColaboradoresChange();
    void cmbPeriodosChange();
    // Every listed member with "all" (or nothing) chosen, the chosen member otherwise.
    std::vector<std::string> getIdsSelecionados() const;
    void carregarRecibos();
    void ImprimirClick(TIWControl* sender);
    bool configurarRelatorioPadrao(const std::string& tipoPessoa);
    void ImprimirRecibo(int idProcesso, TDataSet& dataSet, const std::string& tipoPessoa);

    TIWComboboxRH* cmbEquipes;
    TIWLabelRH* lblEquipe;
    TIWDBComboboxGroupRH* cmbColaboradores;
    TIWComboboxRH* cmbPeriodos;
    TIWDBGridRH* gridReciboPagamento;
    std::unique_ptr<TDataSource> dsReciboPagamento;

    std::string ultimoFormAcessado;

protected:
    TGuardaPagina guarda() const override;
    int32_t membroGuardado() const override;

private:
    std::string codigoPeriodo() const;
    void renderCell(TIWGridCell& cell, int aRow, int aCol);
    // The ids, when every one is an active member of the manager's teams now; empty otherwise.
    std::vector<int> membrosConfirmados(const std::vector<std::string>& ids) const;

    TEscolhaEquipeDocumentos escolha;
    std::unique_ptr<TExADOQuery> qryReciboPagamento;
    TImpressaoReciboPagamento fImpressao;
};
