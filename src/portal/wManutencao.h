#pragma once
// The page every browser but one on the server itself meets while the portal has no connection file.
#include "wModelo.h"

class TWebManutencao : public TwebModeloSemMenu
{
public:
    explicit TWebManutencao(TIWApplication& app);

    void IWAppFormCreate() override;
    void setTexto(const std::string& mensagem);

    TIWLabelRH* txtManutencao;

protected:
    TGuardaPagina guarda() const override;
};
