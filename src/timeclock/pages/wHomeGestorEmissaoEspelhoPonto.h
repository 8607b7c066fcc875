#pragma once
// The manager's print of the mirrors of all his team members for one clock competence released to the portal.
#include "wModeloHomeGestor.h"

#include <memory>
#include <vector>

class TEmissaoEspelho;
class TIWComboboxRH;
class TIWLinkRH;

class TWebHomeGestorEmissaoEspelhoPonto : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorEmissaoEspelhoPonto(TIWApplication& app);
    ~TWebHomeGestorEmissaoEspelhoPonto() override;

    void IWAppFormCreate() override;
    void lnkImprimirEspelhoClick();
    void lnkVoltarClick();

    TIWComboboxRH* DBLookupComboBoxPeriodo;
    TIWLinkRH* lnkImprimirEspelho;
    TIWLinkRH* lnkVoltar;

protected:
    TGuardaPagina guarda() const override;

private:
    int competenciaEscolhida() const;

    std::unique_ptr<TEmissaoEspelho> emissaoEspelho;
    std::vector<int> idsCompetencias;
};
