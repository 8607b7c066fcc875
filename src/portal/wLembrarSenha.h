#pragma once
// The password reminder: an employee or a candidate who gives a CPF and an e-mail of theirs receives, through the
// batch e-mail sender and the installation's template, a one-time link to a page where a new password is set. The
// password itself is never e-mailed.
#include "wModelo.h"

class TIWEditRH;

class TWebLembrarSenha : public TWebModeloNaoLogado
{
public:
    explicit TWebLembrarSenha(TIWApplication& app);

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    // "COL" for an employee, "CAN" for a candidate.
    void setParametros(const std::string& tipoUsuario) { fTipoUsuario = tipoUsuario; }

    TIWEditRH* txtEmail;
    TIWEditRH* txtCpf;
    TIWLinkRH* lnkEnviar;
    TIWLinkRH* lnkVoltar;
    TIWImage* imgLogoKV9;

protected:
    TGuardaPagina guarda() const override;

private:
    void lnkEnviarClick();
    std::string fTipoUsuario = "COL";
};

// Opens the reminder for the user kind.
void abrirLembrarSenha(const std::string& tipoUsuario);
// Opens the login page of the user kind; one not in this program gives way to the landing page.
void abrirLoginDoTipo(const std::string& tipoUsuario);
// Sends the reminder link to the user of that kind, CPF (digits) and e-mail, and answers whether a user was found.
// `urlBase` is the portal's address the link starts with. The request counts against the client address `endereco`
// as a failed login does (in the round trip of the user's read); an address at its limit sends nothing.
enum class TLembreteSenha
{
    enviado,
    naoEncontrado,
    muitasTentativas,
};
TLembreteSenha enviarLembreteSenha(const std::string& tipoUsuario, const std::string& cpf, const std::string& email,
                                   const std::string& urlBase, const std::string& endereco);
// Registers the reminder link's address with the framework.
void registrarLinkSenha();
