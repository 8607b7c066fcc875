#pragma once
// The password change both change pages share: the installation's rule as a sentence, the checks of a new password,
// storing it with its change and expiry dates, and what follows (the employee logged in again and sent on to the
// pending shortcut or the home page). A page opened from a reminder link changes the password of the link's user
// instead, and sends the user to the login page.
#include "DateTime.h"

#include <cstdint>
#include <string>

class TIWEdit;
class TIWLabel;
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

// The longest password, in characters, whose scrambled form fits a column of `tamanhoColuna` characters: the
// scrambler writes four symbols for every three characters, and n + 1 for a last group of n.
int maxCaracteresSenha(int tamanhoColuna);
// The longest password the stored column of the user kind holds: `pessoas` for "COL", `candidatos` otherwise.
int maxCaracteresSenhaDoTipo(const std::string& tipoUsuario);
// Whether the password, as it would be stored, fits the user kind's column.
bool senhaCabe(const std::string& senha, const std::string& tipoUsuario);
// The limit as the pages name it and as a longer password is refused: "A senha deve ter no máximo N caracteres.".
std::string textoTamanhoMaxSenha(const std::string& tipoUsuario);

class TAlterarSenha
{
public:
    TAlterarSenha(TWebModelo& form, TIWEdit* txtSenha, TIWEdit* txtConfirmacaoSenha);

    // The installation's rule.
    std::string getRegraSenha() const;
    // "COL" or "CAN": whose password the page changes (a reminder link's user may be a candidate).
    std::string getTipoUsuario() const;
    // What both change pages show at every render: the rule, the longest password the user's column holds (the boxes
    // take one character more, so that a longer password meets the message instead of being cut), empty boxes and
    // the focus on the first.
    void mostrarRegras(TIWLabel& regra, TIWLabel& tamanhoMax);
    // The click of "Salvar".
    void getSalvarClick();

    bool isSenhaAlterada() const { return fSenhaAlterada; }
    void setColaborador(int32_t id, const std::string& login);
    // Changes the password of a reminder link's user instead of the session's employee.
    void setTokenSenha(const std::string& token) { fTokenSenha = token; }
    bool porLink() const { return !fTokenSenha.empty(); }

private:
    void salvarPorLink(const std::string& senha, int diasExpiracao);
    // The refusal of a forced change that keeps the password the employee has to change, or empty.
    std::string recusaSenhaAtual(const std::string& senha) const;

    TWebModelo& fForm;
    TIWEdit* txtSenha;
    TIWEdit* txtConfirmacaoSenha;
    bool fSenhaAlterada = false;
    int32_t fIdColaborador = 0;
    std::string fLoginColaborador;
    std::string fTokenSenha;
};
