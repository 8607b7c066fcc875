#pragma once
// The login page of employees and managers, with "Manter conectado" (the remember-me cookie) and the way to the
// password reminder. After a login it goes back to the shortcut that asked for it, or to the user's home page.
#include "wModelo.h"

class TIWCheckboxRH;
class TIWEditRH;

class TWebPortalColaborador : public TWebModeloNaoLogado
{
public:
    explicit TWebPortalColaborador(TIWApplication& app);
    ~TWebPortalColaborador() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    // Fills the login of the remember-me cookie's owner in (never the password).
    void checarCookieInfo();

    TIWEditRH* txtUsuarioColaborador;
    TIWEditRH* txtSenhaColaborador;
    TIWLinkRH* lnkLogin;
    TIWCheckboxRH* chkLembrarSenha;
    TIWLinkRH* lnkEsqueceuSenha;
    TIWImage* imgLogoKV9;
    TIWLinkRH* lnkVoltar;

protected:
    TGuardaPagina guarda() const override;

private:
    void lnkLoginClick();
    std::string campoFocado;
};

// Takes the browser to the shortcut path a login was asked for and answers true; false (and nothing happens) when none
// is pending or it is not one of the portal's own paths.
bool irParaAtalhoPendente(TUserSession& sessao, bool exceto = false, const std::string& trecho = {});
