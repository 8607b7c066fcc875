#pragma once
// The logged-in employee's session with the workflow server: the service address of the portal configuration, the
// login with e-mail and portal password, the access token, the workflow user and group ids, and the token checked
// again ("isAlive") before each use. The portal session creates one on first use and frees it with itself.
#include "uSessaoWorkflow.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class TRestWS;
class TResultQDM;
class TUserSession;

class TQDMUserSession : public ISessaoWorkflow
{
public:
    // The e-mails and the password as stored (scrambled); nothing is asked of the server.
    TQDMUserSession(const std::string& emailPessoal, const std::string& emailProf, const std::string& senha);

    bool isLogged() const override { return !fToken.empty(); }
    // Reads the configuration and logs in; raises with the reason when it cannot.
    bool login() override;
    // The token after asking the server whether it still holds; a token it expired ("503") is replaced by a new
    // login. A page asks for it before each call it makes, and hands it to the browser for the task form, which
    // the browser sends to the server itself: either may change his tasks, so the kept count is dropped.
    std::string getTokenAcesso();
    // The length of the employee's active-task list (the menu's badge), logging in first when not logged in. A count
    // the server gave is kept for CONTAGEM_VALIDA, so that the pages opened one after another do not each wait for
    // the two calls; any call of the workflow pages drops it, and the next count asks again. The badge is drawn with
    // the page: its calls, the login's included, end within PRAZO_CONTAGEM, so that a slow or silent server delays a
    // page by that much at most (a call the deadline ends raises, and the calls of other badges skip that server for a
    // while); the workflow pages' own calls keep the client's time-out.
    int contarSolicitacoesAtivas() override;
    // Keeps the length of the active-task list in the answer a page has just been given (the call the count makes)
    // as the count: the badge of the next page need not ask for it again.
    void guardarContagem(const TResultQDM& listaAtivas);
    static constexpr std::chrono::seconds CONTAGEM_VALIDA{30};
    static constexpr std::chrono::milliseconds PRAZO_CONTAGEM{1500};
    // The deadline the badge's calls keep: PRAZO_CONTAGEM, unless a test that checks what an answering server counts
    // gives the calls the room a saturated machine takes (its own deadline is for servers that let the page wait).
    static std::chrono::milliseconds prazoContagem();
    static void setPrazoContagem(std::chrono::milliseconds prazo);

    const std::string& getID() const { return fId; }
    const std::string& getIDGrupo() const { return fIdGrupo; }
    const std::string& getNamespace() const { return fNamespace; }
    const std::string& getAdminToken() const { return fAdminToken; }
    const std::string& getEmailPessoal() const { return fEmail; }
    const std::string& getEmailProfissional() const { return fEmailProf; }
    void setQDMID(const std::string& v) { fId = v; }
    void setEmailPessoal(const std::string& v) { fEmail = v; }
    void setEmailProfissional(const std::string& v) { fEmailProf = v; }
    void setSenha(const std::string& v) { fSenha = v; }

    void carregarConfig();
    void carregarInfAdicionais();

    // A client of a server class and method at the session's address.
    std::unique_ptr<TRestWS> cliente(const std::string& classe, const std::string& metodo) const;

private:
    std::string fToken;
    std::string fId;
    std::string fIdGrupo;
    std::string fEmail;
    std::string fEmailProf;
    std::string fSenha;
    std::string fNamespace;
    std::string fAdminToken;
    void guardarContagem(int n);
    std::optional<int> fContagem;
    std::chrono::steady_clock::time_point fContagemAte{};
};

// The workflow session of the portal session, logged in (the login's exceptions go through).
TQDMUserSession& sessaoQDM(TUserSession& sessao);
// Registers TQDMUserSession as the portal's workflow session.
void registrarQDMUserSession();
