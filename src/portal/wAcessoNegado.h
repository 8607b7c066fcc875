#pragma once
// The page a shortcut ends on when the user may not open its feature: the reason and a link back to the landing page.
#include "wModelo.h"

class TWebAcessoNegado : public TwebModeloSemMenu
{
public:
    explicit TWebAcessoNegado(TIWApplication& app);

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void setMensagem(const std::string& mensagem);

    TIWLabelRH* lblMenssagemErro;
    TIWLinkRH* lnkVoltar;
    bool execAtalho = false;

protected:
    TGuardaPagina guarda() const override;
};

// The link of the two shortcut pages: a small caption with a forward icon, leading to the landing page.
TIWLinkRH* criarLinkVoltarAtalho(TWebModelo& pagina, const std::string& caption);
