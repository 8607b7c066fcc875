#pragma once
// The flows the employee may start ("Nova solicitação"): those the workflow server offers him that the portal lists
// in portal_qdm_fluxos. A flow's diagram opens in the dialog; "Iniciar" starts the flow and, when its first task is
// the employee's or his group's, opens that task's form at once.
#include "wModeloHomeColaboradorQDM.h"

class TIWLinkRH;

class TWebHomeColaboradorQDMSolicitacao : public TWebModeloHomeColaboradorQDM
{
public:
    explicit TWebHomeColaboradorQDMSolicitacao(TIWApplication& app);
    ~TWebHomeColaboradorQDMSolicitacao() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void carregarFluxos();
    void lnkVisualizarFluxo(TIWControl* sender);
    void carregarImagemFluxo(const std::string& idFluxo);
    void lnkIniciarFluxo(TIWControl* sender);
    void instanciarFluxo(const std::string& idFluxo);

    TIWDBGridRH* dbgFluxo;
    std::unique_ptr<TDataSource> dsFluxos;
    TIWLabelRH* lblInformacao;

protected:
    std::string pontoAcesso() const override { return "qdm_solicitacao_fluxos"; }

private:
    void dbgFluxoRenderCell(TIWGridCell& cell, int aRow, int aCol);
    bool temLinha() const;
    // Whether the id is one of the flows the page listed.
    bool fluxoListado(const std::string& idFluxo);
    std::string fIDFluxoSel;
    std::unique_ptr<TDataSet> fFluxos;
};
