#pragma once
// One item of the request open on the detail page: the EPI item (those meant for the employee's position or
// department, and those of groups meant for nobody in particular), the warehouse (with a local balance, or the ERP's
// depots when stock comes from the ERP), the quantity, complement and observations, with the item's group, unit,
// model, technical description and stock beside them. The item is checked with the operations' item validation before it
// goes back to the detail page's list.
#include "uRequisicaoEPIPaginas.h"
#include "wModeloHomeGestor.h"

#include <memory>
#include <vector>

class TIWComboboxRH;
class TIWEditRH;
class TIWLabelRH;
class TIWLinkRH;
class TIWMemoRH;

class TWebHomeGestorRequisicaoEPIItem : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorRequisicaoEPIItem(TIWApplication& app);
    ~TWebHomeGestorRequisicaoEPIItem() override;

    void IWAppFormCreate() override;
    // The request being edited and the item of its list (-1: a new item).
    void setItem(const TRequisicaoEPIEmEdicao& requisicao, int indice);

    void cmbItemChange();
    void cmbAlmoxarifadoChange();
    void lnkSalvarClick();
    void lnkVoltarClick();

    TIWComboboxRH* cmbItem;
    TIWComboboxRH* cmbAlmoxarifado;
    TIWEditRH* txtQuantidadeRequisitada;
    TIWMemoRH* mmoComplemento;
    TIWMemoRH* mmoObservacoes;
    TIWLabelRH *lblGrupo, *lblUnidade, *lblModelo, *lblEspecificacao, *lblQuantidadeEPI, *lblQtdAlmoxarifado;
    TIWLinkRH* lnkSalvar;
    TIWLinkRH* lnkCancelar;
    TIWLinkRH* lnkVoltar;

protected:
    TGuardaPagina guarda() const override;
    int32_t membroGuardado() const override { return fReq.idPessoa; }

private:
    void carregarItensEPI();
    void CarregarAlmoxarifados(bool escolherUnico);
    void PutInformacoesEPI();
    int itemEscolhido() const;
    std::string almoxarifadoEscolhido() const;

    TRequisicaoEPIEmEdicao fReq;
    int fIndice = -1;
    std::string fCargoPessoa, fDepartamentoPessoa, fHierarquiaPessoa;
    bool fSoQuantidade = false, fBloqueado = false;
    // The offered EPI items (id, codProduto) and warehouses (code, quantity), as the combo boxes list them.
    std::vector<std::pair<int, std::string>> fItens;
    std::vector<std::pair<std::string, double>> fAlmoxarifados;
};
