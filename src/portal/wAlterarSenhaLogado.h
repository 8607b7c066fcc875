#pragma once
// The logged-in employee's own password change, inside the employee area.
#include "uAlterarSenha.h"
#include "wModeloHomeColaborador.h"

#include <memory>

class TIWEditRH;
class TIWLabelRH;

class TWebAlterarSenhaLogado : public TWebModeloHomeColaborador
{
public:
    explicit TWebAlterarSenhaLogado(TIWApplication& app);
    ~TWebAlterarSenhaLogado() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    bool SenhaAlterada() const { return alterarSenha && alterarSenha->isSenhaAlterada(); }

    TIWEditRH* txtSenha;
    TIWEditRH* txtConfirmarSenha;
    TIWLinkRH* lnkSalvar;
    TIWLabelRH* lblRegraSenha;
    TIWLabelRH* lblTamanhoMaxSenha;

    int32_t id = 0;
    std::string login;
    bool permitirNavegacao = true;

protected:
    std::string pontoAcesso() const override { return "alterar_senha"; }

private:
    std::unique_ptr<TAlterarSenha> alterarSenha;
};
