#pragma once
// The portal's login service. A page makes one for a user kind ("COL" employee, "GES" manager, "CAN" candidate),
// calls `login` once with what was typed, and frees it.
//
// An employee is found in `pessoas` by the login column the installation configured and the scrambled password; the
// dismissal and expiry rules apply, the session gets the employee login and view and, for a team leader, the manager
// login and view, and, when the installation asks for it, the same person as internal candidate. A candidate is found
// in `candidatos` by CPF and password. Typed logins count their attempts per login and per client address
// (TTentativasLogin) before anything is compared; only a refused login or password stays counted. A refused login
// answers false, with an alert when the service was made with messages on; a login whose password must be changed first
// also answers false, with the forced change page shown.
#include "DateTime.h"
#include "wTentativasLogin.h"
#include "wUserDefinition.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TADOConnection;
class TADOQuery;
class TExADOQuery;
class TUserSession;
class TWebUser;

class TWebLogin
{
public:
    TWebLogin(const std::string& sigla, bool exibirMensagens);
    ~TWebLogin();
    TWebLogin(const TWebLogin&) = delete;
    TWebLogin& operator=(const TWebLogin&) = delete;

    // Logs in the kind's user with what was typed and records the outcome as "userLogged" of the shortcut state.
    bool login(const std::string& login, const std::string& senha);
    // The login of a suite user at the administration level. `leitura` makes the read (on the connection given, not
    // open yet) that finds the user's row only when login, password and right match what was typed; `conferir` judges
    // what it found and answers the user's login as stored (nullopt refuses). Failures are counted as those of the
    // other typed logins, in the read's round trip, and every refusal shows the one text `recusa`, whichever of login,
    // password or right was wrong.
    using TLeituraAdmin = std::function<std::unique_ptr<TADOQuery>(TADOConnection&)>;
    using TConferenciaAdmin = std::function<std::optional<std::string>(TADOQuery&)>;
    bool loginAdmin(const std::string& login, const std::string& senha, const TLeituraAdmin& leitura,
                    const TConferenciaAdmin& conferir, const std::string& recusa);
    // The remember-me login: the employee of that person id, through every rule of the employee login but the
    // password (and with no attempt counted).
    bool loginPorId(int32_t idPessoa);

    // The employee step: finds the person, applies the rules and fills the session.
    bool logarColaborador();
    // The manager step on the employee row the employee step chose.
    bool logarGestor();
    // The candidate step: by CPF and password, or, with a person id, the internal candidate of that employee.
    bool logarCandidato(int32_t idpessoa);

    // Why the chosen employee must change the password ("" when not): never changed, or expired while expiry is on.
    std::string GetAlterarSenha(int32_t diasExpiracao) const;
    // The time of the user's login before the current one; 0 when none.
    static TDateTime getLastLogin(int32_t id);
    // The value of the configured login column of the person; "" when the portal has no valid login column.
    static std::string loginDaPessoa(int32_t idPessoa);
    // The owner a login gives its session (TIWApplication::SetOwner): the user kind ("COL", "CAN") and the id.
    static std::string donoSessao(const std::string& tipoUsuario, int32_t id);
    // Gives the request's session a new id, its data kept: at a login, and when a newcomer's registration creates his
    // row.
    static void renovarIdSessao();

private:
    std::unique_ptr<TWebUser> criarUsuario(int32_t id, const std::string& senha, const std::string& nome,
                                           const std::string& apelido, const std::string& path,
                                           const std::string& nivel, TDateTime lastLogin, const std::string& email,
                                           const std::string& emailProf, const std::string& msgMudarSenha) const;
    bool linhaValida(int32_t diasAcessoRescisao, bool& logarCandidatoInterno) const;
    bool entrarColaborador(TUserSession& s, const std::string& coluna, bool gestor, bool logarCandidatoInterno,
                           int32_t diasExpiracao, bool& colaboradorGravado);
    void mensagem(const std::string& texto, const std::string& titulo) const;
    bool concluir(TUserSession& s, TNivelAcesso nivel, bool resultado);
    static void marcarDonoSessao(const std::string& tipoUsuario, int32_t id);

    std::string fLogin;
    std::string fSenha;
    std::string fSigla;
    bool fExibirMensagens;
    // The remember-me login's person: found by id, no password compared.
    int32_t fIdPessoaAutomatico = 0;
    // The typed login or password was refused: the attempt counted for it stays a failure.
    bool fRecusada = false;
    // A typed employee login's attempt against the login limits: its keys, and the attempt the employee step began.
    std::string fChaveTentativa;
    std::string fEnderecoTentativa;
    std::optional<TTentativasLogin::TTentativa> fTentativa;
    // The employee rows of the last employee step, positioned on the chosen one.
    std::unique_ptr<TExADOQuery> fColaborador;
};
