#pragma once
// The résumé's attributes step: the extra attributes HR defined for the candidate's desired positions and for every
// candidate, answered in the form builder's controls and written when the step saves.
#include "uWebControlAttributes.h"
#include "wCadastroCandidato.h"

#include <memory>

class TIWLabelRH;
class TIWRegion;

class TwebCadastroCandidatoAtributos : public TwebCadastroCandidato
{
public:
    explicit TwebCadastroCandidatoAtributos(TIWApplication& app);
    ~TwebCadastroCandidatoAtributos() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void Show() override;
    void salvar() override;
    bool validar() override;

    TIWLabelRH* lblAtributos;
    TIWRegion* regiaoVolatil;
    std::unique_ptr<TWebControlAttributes> ctrlAtributo;

protected:
    std::string pontoAcessoPasso() const override { return "cadastro_atributos"; }
};
