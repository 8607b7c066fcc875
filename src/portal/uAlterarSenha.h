#pragma once
// The password change both change pages share: the installation's rule as a sentence, the checks of a new password,
// storing it with its change and expiry dates, and what follows (the employee logged in again and sent on to the
// pending shortcut or the home page). A page opened from a reminder link changes the password of the link's user
// instead, and sends the user to the login page.
#include "DateTime.h"

#include <cstdint>
#include <string>

class TIWEdit;
class TWebModelo;

class TADOConnection;

// Stores an employee's new password (scrambled), with today as its change date and, when `diasExpiracao` is not 0,
// its expiry that many days later (otherwise the expiry stays as it was). Every remember-me token of the person is
// revoked with it: a changed password leaves no earlier access standing.
void gravarSenhaColaborador(TADOConnection& conexao, int32_t id, const std::string& senha, TDateTime hoje,
                            int diasExpiracao);

// Ends every session of the user but the caller's, after the user's password changed.
void encerrarOutrasSessoes(const std::string& tipoUsuario, int32_t id);

// The sentence of the password rule for a minimum length `n`, `d` digits and `s` special characters.
std::string textoRegraSenha(int n, int d, int s);

class TAlterarSenha
{
public:
    TAlterarSenha(TWebModelo& form, TIWEdit* txtSenha, TIWEdit* txtConfirmacaoSenha);

    // The installation's rule.
    std::string getRegraSenha() const;
    // The click of "Salvar".
    void getSalvarClick();

    bool isSenhaAlterada() const { return fSenhaAlterada; }
    void setColaborador(int32_t id, const std::string& login);
    // Changes the password of a reminder link's user instead of the session's employee.
    void setTokenSenha(const std::string& token) { fTokenSenha = token; }
    bool porLink() const { return !fTokenSenha.empty(); }

private:
    void salvarPorLink(const std::string& senha, int diasExpiracao);

    TWebModelo& fForm;
    TIWEdit* txtSenha;
    TIWEdit* txtConfirmacaoSenha;
    bool fSenhaAlterada = false;
    int32_t fIdColaborador = 0;
    std::string fLoginColaborador;
    std::string fTokenSenha;
};
