#pragma once
// The page an unknown shortcut address ends on: the address as typed and a link to the landing page.
#include "wModelo.h"

class TWebAtalhoInexistente : public TwebModeloSemMenu
{
public:
    explicit TWebAtalhoInexistente(TIWApplication& app);

    void IWAppFormCreate() override;
    void setMensagem(const std::string& path);

    TIWLinkRH* lnkVoltar;
    TIWLabelRH* lblMensagemAtalho;

protected:
    TGuardaPagina guarda() const override;
};
