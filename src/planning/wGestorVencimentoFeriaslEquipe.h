#pragma once
// The members of the manager's teams who have accumulated at least 10 twelfths of vacation entitlement in the
// current payroll competence, with their acquisition period and whether a vacation of it was partly taken.
#include "wModeloHomeGestor.h"

#include <memory>

class TDataSet;
class TIWDBGridRH;

class TWebGestorVencimentoFeriaslEquipe : public TWebModeloHomeGestor
{
public:
    explicit TWebGestorVencimentoFeriaslEquipe(TIWApplication& app);
    ~TWebGestorVencimentoFeriaslEquipe() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void CarregarColaboradores() override;

    TIWDBGridRH* dbgVencimentos;

protected:
    TGuardaPagina guarda() const override;

private:
    std::unique_ptr<TDataSource> dsFerias;
    std::unique_ptr<TDataSet> ferias;
};
