#pragma once
// The manager's list of the EPI requests he made for his team members, filtered by team and member; from it he
// opens a request, starts one for the chosen member, or deletes one of his.
#include "wModeloHomeGestor.h"

#include <memory>
#include <vector>

class TIWComboboxRH;
class TIWDBComboboxGroupRH;
class TIWDBGridRH;
class TIWLinkRH;
struct TIWGridCell;

class TWebHomeGestorRequisicaoEPI : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorRequisicaoEPI(TIWApplication& app);
    ~TWebHomeGestorRequisicaoEPI() override;

    void IWAppFormCreate() override;
    void CarregarColaboradores() override;
    void CarregarRequisicoes();

    void cmbEquipesChange();
    void cmbPessoasChange();
    void lnkIncluirClick();
    void LinkGridEditar(TIWControl* sender);
    void LinkGridExcluir(TIWControl* sender);

    TIWLinkRH* lnkIncluir;
    TIWComboboxRH* cmbEquipes;
    TIWDBComboboxGroupRH* cmbPessoas;
    TIWDBGridRH* dbgRequisicoes;
    std::unique_ptr<TDataSource> dsRequisicoes;

protected:
    TGuardaPagina guarda() const override;

private:
    void dbgRequisicoesRenderCell(TIWGridCell& cell, int aRow, int aCol);

    bool fEPIIntegrado = false, fEstoqueIntegrado = false;
    int32_t fIDPessoa = 0;
    std::vector<int32_t> idsEquipes;
    std::unique_ptr<TDataSet> qryRequisicoes;
};
