#pragma once
// The password change outside the portal's pages: forced right after a login whose password must be changed (never
// changed, or expired), or opened by a reminder link.
#include "uAlterarSenha.h"
#include "wFuncoesWeb.h"
#include "wModelo.h"

#include <memory>

class TIWEditRH;

class TWebAlterarSenhaNaoLogado : public TWebModeloNaoLogado, public IFormularioSenha
{
public:
    explicit TWebAlterarSenhaNaoLogado(TIWApplication& app);
    ~TWebAlterarSenhaNaoLogado() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void prepararTroca(int32_t idColab, const std::string& loginColab, bool navegacao) override;
    // The page of a reminder link: it changes the password of the link's user.
    void prepararLink(const std::string& token);
    bool SenhaAlterada() const { return alterarSenha && alterarSenha->isSenhaAlterada(); }

    TIWEditRH* txtSenha;
    TIWEditRH* txtConfirmarSenha;
    TIWLinkRH* lnkSalvar;
    TIWLinkRH* lnkVoltar;
    TIWLabelRH* lblRegraSenha;
    TIWLabelRH* lblTamanhoMaxSenha;
    TIWImage* imgLogoKV9;

    int32_t id = 0;
    std::string login;
    bool permitirNavegacao = true;

protected:
    TGuardaPagina guarda() const override;

private:
    std::unique_ptr<TAlterarSenha> alterarSenha;
};
