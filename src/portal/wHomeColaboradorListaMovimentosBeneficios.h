#pragma once
// The employee's benefit movements of one month, opened from his benefit list, which "Voltar" returns to.
#include "wModeloHomeColaborador.h"

class TIWDBGridRH;
class TIWLinkRH;
struct TIWGridCell;

class TWebHomeColaboradorListaMovimentoBeneficios : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorListaMovimentoBeneficios(TIWApplication& app);
    ~TWebHomeColaboradorListaMovimentoBeneficios() override;
    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    TIWDBGridRH* dbgMovimentosBeneficio;
    TIWLinkRH* lnkVoltar;
    // The month to show, set by the page that opens this one.
    std::string mes, ano;

protected:
    std::string pontoAcesso() const override { return "beneficios"; }

private:
    void dbgMovimentosBeneficioRenderCell(TIWGridCell& cell, int aRow, int aCol);

    std::unique_ptr<TDataSource> dsMovimentosBeneficio;
    std::unique_ptr<TExADOQuery> qryMovimentos;
};
