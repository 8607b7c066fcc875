#pragma once
// Everybody whose birthday falls in the 30 days that start yesterday, with photo and date.
#include "wModeloHomeColaborador.h"

class TIWDBGridRH;
class TIWLabelRH;

class TwebHomeColaboradorQuadroAniversariantes : public TWebModeloHomeColaborador
{
public:
    explicit TwebHomeColaboradorQuadroAniversariantes(TIWApplication& app);
    ~TwebHomeColaboradorQuadroAniversariantes() override;

    void IWAppFormCreate() override;
    void montaAniversariante();

    TIWDBGridRH* dbgQuadroAniversariantes;
    TIWLabelRH* lblData;

protected:
    std::string pontoAcesso() const override { return "quadro_aniversariantes"; }

private:
    std::unique_ptr<TDataSource> dsAniversariantes;
    std::unique_ptr<TExADOQuery> qrAniversariantes;
    bool lImprimeFoto = false;
};
