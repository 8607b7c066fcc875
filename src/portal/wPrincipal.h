#pragma once
// The landing page: the entry to the employees' and managers' portal and to the candidates' portal. Each box shows
// only while some access view of its kind allows at least one access point.
#include "wModelo.h"

class TIWLink;
struct TIWFormClass;

class TWebPrincipal : public TWebModeloNaoLogado
{
public:
    explicit TWebPrincipal(TIWApplication& app);

    void IWAppFormRender() override;

    TIWLink* lnkPortalColaborador;
    TIWLink* lnkPortalCandidato;

protected:
    TGuardaPagina guarda() const override;

private:
    void entrar(const TIWFormClass& login);
    TIWLink* criarEntrada(const std::string& nome, const std::string& texto, const std::string& classeLogin);
};
