#pragma once
// One EPI request: who receives the equipment and who asks, its name, date, application code and observations, and
// its items. The manager edits the header here, adds, opens and removes items (an item is edited on the item page)
// and saves the whole request at once through the creation or change operation. Until then the items live in the
// page's own list.
#include "uRequisicaoEPIPaginas.h"
#include "wModeloHomeGestor.h"

#include <memory>

class TIWDBGridRH;
class TIWEditRH;
class TIWLabelRH;
class TIWLinkRH;
class TIWMemoRH;
struct TIWGridCell;

class TwebHomeGestorRequisicaoEPIDetalhe : public TWebModeloHomeGestor
{
public:
    explicit TwebHomeGestorRequisicaoEPIDetalhe(TIWApplication& app);
    ~TwebHomeGestorRequisicaoEPIDetalhe() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    // The request the page shows and edits.
    void setRequisicao(const TRequisicaoEPIEmEdicao& requisicao);
    // Opens the page on the request (from the list, or back from the item page); "Voltar" leads to the list.
    static void mostrar(const TRequisicaoEPIEmEdicao& requisicao);
    const TRequisicaoEPIEmEdicao& requisicao() const { return fReq; }

    void lnkIncluirClick();
    void lnkSalvarClick();
    void lnkVoltarClick();
    void LinkGridEditar(TIWControl* sender);
    void LinkGridExcluir(TIWControl* sender);

    TIWLabelRH* lblNomeColaborador;
    TIWLabelRH* lblNomeRequisitante;
    TIWEditRH* txtNomeRequisicao;
    TIWEditRH* txtDataRequisicao;
    TIWEditRH* txtCodAplicacao;
    TIWMemoRH* mmoObservacoes;
    TIWLinkRH* lnkIncluir;
    TIWDBGridRH* dbgItensEPI;
    TIWLinkRH* lnkSalvar;
    TIWLinkRH* lnkCancelar;
    TIWLinkRH* lnkVoltar;
    std::unique_ptr<TDataSource> dsTmpItensRequisicao;

protected:
    TGuardaPagina guarda() const override;
    int32_t membroGuardado() const override { return fReq.idPessoa; }

private:
    void lerCampos();
    void montarItens();
    void abrirItem(int indice);
    void dbgItensEPIRenderCell(TIWGridCell& cell, int aRow, int aCol);

    TRequisicaoEPIEmEdicao fReq;
    std::unique_ptr<TDataSet> tmpItensRequisicao;
};
