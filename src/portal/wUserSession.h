#pragma once
// The portal's state of one browser session: one login per access level and which is current, the access views,
// the parameters pages hand to the page they open, the "Voltar" links, the wizard progress, the module the session
// works in and its payroll and time-clock competences. The framework serialises a session's requests, so nothing here
// is locked.
#include "IWApplication.h"
#include "IWDBImageRH.h"
#include "Variant.h"
#include "uCompetenciaHistorico.h"
#include "wAcessoWeb.h"
#include "wUserDefinition.h"

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct TIWFormClass;

class ISessaoWorkflow;

class TUserSession : public TIWUserSessionBase
{
public:
    TUserSession();
    ~TUserSession() override;

    // Logins and the current user.
    void setUserAccess(TNivelAcesso nivel, std::unique_ptr<TWebUser> user);
    TWebUser* getWebUser(TNivelAcesso nivel) const { return logins[nivel].get(); }
    bool isAcessivel(TNivelAcesso nivel) const { return logins[nivel] != nullptr; }
    void setAtualUser(TNivelAcesso nivel) { User = logins[nivel].get(); }
    TWebUser* getAtualUser() const { return User; }
    int getMaxLevelUser() const;
    void efetuarLogout(TNivelAcesso nivel);
    void logout();

    // Access views.
    void setAcessoColaborador(std::unique_ptr<TAcessoWeb> acesso) { wAcessoColaborador = std::move(acesso); }
    void setAcessoGestor(std::unique_ptr<TAcessoWeb> acesso) { wAcessoGestor = std::move(acesso); }
    void setAcessoCandidato(std::unique_ptr<TAcessoWeb> acesso) { wAcessoCandidato = std::move(acesso); }
    TAcessoWeb* getAcessosColaborador() const { return wAcessoColaborador.get(); }
    TAcessoWeb* getAcessosGestor() const { return wAcessoGestor.get(); }
    TAcessoWeb* getAcessosCandidato() const { return wAcessoCandidato.get(); }
    void limparAcessos(TNivelAcesso nivel);
    void limparTodosAcessos();

    // The parameter store: page class name, field name, value (keys compared with case).
    void addParametro(const std::string& nomeClasse, const std::string& campo, const Variant& valor);
    bool tryGetValorParametro(const std::string& nomeClasse, const std::string& campo, Variant& valor) const;
    bool ContainsParametro(const std::string& nomeClasse, const std::string& campo) const;
    bool ParametroIsEmpty(const std::string& nomeClasse, const std::string& campo) const;
    void removeParametro(const std::string& nomeClasse, const std::string& campo);

    // "Voltar" links and the wizard's visited steps.
    void addMenuLevel(const std::string& classForm, const TIWFormClass* parent);
    const TIWFormClass* getParentLevel(const std::string& classForm) const;
    void beginWizardControl() { menuWizardControl.clear(); }
    void addItemWizard(const std::string& classForm);
    bool isCheckedWizard(const std::string& classForm) const;

    // The page shown last; the keep-alive counter starts again with each page.
    void setActiveForm(TIWAppForm* form);
    TIWAppForm* getActiveForm() const { return fActiveForm; }
    int32_t fCountSessionTime = 0;

    const std::string& getOpcaoAniversariantes() const { return opcaoAniversariantes; }
    void setOpcaoAniversariantes(const std::string& opcao) { opcaoAniversariantes = opcao; }

    // The module the session works in ("RH" until a page chooses another); the query builder's history mode and
    // the formulas read the competence of this module.
    const std::string& getSiglaModuloAtual() const { return fSiglaModuloAtual; }
    void setModuloAtual(const std::string& siglaModulo) { fSiglaModuloAtual = siglaModulo; }

    // The session's competences. A competence created here belongs to the session; one created elsewhere and set
    // here stays its creator's (the session keeps a reference only).
    ICompetencia* getCompetenciaFolha(bool instanciarSeNula);
    ICompetencia* getCompetenciaPonto(bool instanciarSeNula);
    void setCompetenciaFolha(ICompetencia* competencia) { fCompetenciaFolha = competencia; }
    void setCompetenciaPonto(ICompetencia* competencia) { fCompetenciaPonto = competencia; }

    // Whether the connection file exists and the pool reports a live connection.
    bool isDBConnected() const;

    // The employee's session with the workflow server, created on first use with the employee login's e-mails and
    // stored password and logged in whenever it is not; the login's exceptions go through. It belongs to the
    // employee login it was made for: a new employee login, or a logout, drops it. Null when the program has no workflow client.
    ISessaoWorkflow* getQDMUserSession();
    // The badge of the employee menu: the employee's active tasks, 0 on any failure. After a failure the next
    // ESPERA_WORKFLOW answer 0 without asking, so a server that does not answer costs a page at most one time-out a
    // minute.
    int contarSolicitacoesAtivas();
    static constexpr std::chrono::seconds ESPERA_WORKFLOW{60};

    // The photos the session's pages wrote last (the candidate's, shown by every step of his résumé).
    TFotosEscritas fotosEscritas;

private:
    std::array<std::unique_ptr<TWebUser>, 5> logins;
    TWebUser* User = nullptr;
    TIWAppForm* fActiveForm = nullptr;
    std::unique_ptr<TAcessoWeb> wAcessoColaborador;
    std::unique_ptr<TAcessoWeb> wAcessoCandidato;
    std::unique_ptr<TAcessoWeb> wAcessoGestor;
    std::string opcaoAniversariantes;
    std::map<std::string, std::map<std::string, Variant>> parametrosForm;
    std::map<std::string, const TIWFormClass*> menuLevel;
    std::vector<std::string> menuWizardControl;
    std::string fSiglaModuloAtual = "RH";
    ICompetencia* fCompetenciaPonto = nullptr;
    ICompetencia* fCompetenciaFolha = nullptr;
    std::unique_ptr<ICompetencia> fCompetenciaPontoPropria;
    std::unique_ptr<ICompetencia> fCompetenciaFolhaPropria;
    std::unique_ptr<ISessaoWorkflow> fQDMUserSession;
    int32_t fQDMUsuario = 0;
    std::chrono::steady_clock::time_point fQDMEsperaAte{};
};

// The remember-me cookie of the employee login.
inline const char* const COOKIE_INFO_COLAB = "Quorinax_userInfoColab";
