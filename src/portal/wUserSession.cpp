#include "wUserSession.h"

#include "IWApplication.h"
#include "IWServer.h"
#include "uCompetenciaFolha.h"
#include "uCompetenciaPonto.h"
#include "uConnection.h"
#include "uPoolConexao.h"
#include "uSessaoWorkflow.h"
#include "wFuncoesWeb.h"
#include "wServerController.h"

#include <algorithm>
#include <filesystem>

namespace
{

// The remember-me cookie is overwritten with "none" for the rest of the browser session, and its token revoked.
void sobrescreverCookieInfoColab()
{
    if (TIWApplication* app = WebApplication(); app && app->InRequest())
        criarCookieInfoColab("", "");
}

} // namespace

TUserSession::TUserSession()
{
    auto anonimo = std::make_unique<TWebUser>();
    anonimo->setLogin("Anônimo");
    anonimo->setNome("Anônimo");
    setUserAccess(aAnonimo, std::move(anonimo));
}

TUserSession::~TUserSession()
{
    fQDMUserSession.reset();
    fCompetenciaFolha = nullptr;
    fCompetenciaFolhaPropria.reset();
    fCompetenciaPonto = nullptr;
    fCompetenciaPontoPropria.reset();
    User = nullptr;
    // The active page belongs to the framework, which frees it with the session.
    fActiveForm = nullptr;
}

void TUserSession::setUserAccess(TNivelAcesso nivel, std::unique_ptr<TWebUser> user)
{
    TWebUser* novo = user.get();
    // A current user that was the replaced login follows to the new one rather than point at a freed object.
    if (User && User == logins[nivel].get())
        User = novo;
    logins[nivel] = std::move(user);
    if (nivel == aColaborador)
        fQDMUserSession.reset();
    // Built whole and moved in: GCC 12 reports a false overlap for a literal assigned in place here.
    opcaoAniversariantes = std::string(1, novo && novo->getNivel() == "aGestor" ? 'E' : 'T');
}

int TUserSession::getMaxLevelUser() const
{
    int maximo = 0;
    for (int nivel = aAnonimo; nivel <= aAdmin; ++nivel)
        if (logins[nivel])
            maximo = nivel;
    return maximo;
}

namespace
{

// The workflow session of the employee login, created when missing (not logged in); it belongs to the login it was
// made for.
ISessaoWorkflow* sessaoWorkflowDe(const TWebUser* colaborador, std::unique_ptr<ISessaoWorkflow>& sessao,
                                  int32_t& usuario, std::chrono::steady_clock::time_point& esperaAte)
{
    if (!colaborador || colaborador->getId() != usuario)
        sessao.reset();
    if (!colaborador)
        return nullptr;
    if (!sessao)
    {
        sessao = criarSessaoWorkflow(colaborador->getEmail(), colaborador->getEmailProf(), colaborador->getSenha());
        usuario = colaborador->getId();
        esperaAte = {};
    }
    return sessao.get();
}

} // namespace

ISessaoWorkflow* TUserSession::getQDMUserSession()
{
    ISessaoWorkflow* sessao = sessaoWorkflowDe(getWebUser(aColaborador), fQDMUserSession, fQDMUsuario, fQDMEsperaAte);
    if (sessao && !sessao->isLogged())
        sessao->login();
    return sessao;
}

int TUserSession::contarSolicitacoesAtivas()
{
    const auto agora = std::chrono::steady_clock::now();
    const TWebUser* colaborador = getWebUser(aColaborador);
    if (agora < fQDMEsperaAte && colaborador && colaborador->getId() == fQDMUsuario)
        return 0;
    try
    {
        // The count logs in itself, within its own deadline.
        ISessaoWorkflow* sessao = sessaoWorkflowDe(colaborador, fQDMUserSession, fQDMUsuario, fQDMEsperaAte);
        return sessao ? sessao->contarSolicitacoesAtivas() : 0;
    }
    catch (const std::exception&)
    {
        // The badge is no place for the reason: the workflow pages show it.
        fQDMEsperaAte = std::chrono::steady_clock::now() + ESPERA_WORKFLOW;
        return 0;
    }
}

void TUserSession::efetuarLogout(TNivelAcesso nivel)
{
    // The current user never points at a login that is gone.
    if (User == logins[nivel].get())
        User = nullptr;
    logins[nivel].reset();
    limparAcessos(nivel);
    if (nivel == aColaborador)
        fQDMUserSession.reset();
}

void TUserSession::logout()
{
    addParametro("redirPortalShortcuts", "userLogging", false);
    addParametro("redirPortalShortcuts", "userLogged", false);
    addParametro("redirPortalShortcuts", "symbolicPathURL", std::string());

    int encontrado = -1;
    for (int nivel = aAnonimo + 1; nivel <= aAdmin && encontrado < 0; ++nivel)
        if (User && logins[nivel].get() == User)
            encontrado = nivel;
    if (encontrado < 0)
        return;
    // The browser's Back does not lead to the pages of the login that ended.
    if (TIWApplication* app = WebApplication(); app && app->InRequest())
        app->IniciarHistorico();

    switch (encontrado)
    {
    case aColaborador:
        sobrescreverCookieInfoColab();
        if (isAcessivel(aGestor))
            efetuarLogout(aGestor);
        if (isAcessivel(aCandidato) && logins[aCandidato]->isCandidatoInterno())
            efetuarLogout(aCandidato);
        break;
    case aGestor:
        if (isAcessivel(aColaborador))
        {
            efetuarLogout(aColaborador);
            sobrescreverCookieInfoColab();
        }
        if (isAcessivel(aCandidato) && logins[aCandidato]->isCandidatoInterno())
            efetuarLogout(aCandidato);
        break;
    case aCandidato:
        if (isAcessivel(aColaborador) && User->isCandidatoInterno())
        {
            efetuarLogout(aColaborador);
            sobrescreverCookieInfoColab();
            if (isAcessivel(aGestor))
                efetuarLogout(aGestor);
        }
        break;
    default:
        break;
    }

    const auto nivel = static_cast<TNivelAcesso>(encontrado);
    limparAcessos(nivel);
    User = nullptr;
    logins[nivel].reset();
    User = logins[getMaxLevelUser()].get();
    // Nobody is logged in any more: the session is nobody's, and what the page script kept of this login's pages for
    // his next session is dropped.
    if (TIWApplication* app = WebApplication(); app && !User)
    {
        app->SetOwner("");
        if (app->InRequest())
            app->AddToInitProc("qx.esquecerDigitado();");
    }
}

void TUserSession::limparAcessos(TNivelAcesso nivel)
{
    switch (nivel)
    {
    case aCandidato:
        wAcessoCandidato.reset();
        break;
    case aColaborador:
        wAcessoColaborador.reset();
        break;
    case aGestor:
        wAcessoGestor.reset();
        break;
    default:
        break;
    }
}

void TUserSession::limparTodosAcessos()
{
    limparAcessos(aColaborador);
    limparAcessos(aGestor);
    limparAcessos(aCandidato);
}

void TUserSession::addParametro(const std::string& nomeClasse, const std::string& campo, const Variant& valor)
{
    parametrosForm[nomeClasse][campo] = valor;
}

bool TUserSession::tryGetValorParametro(const std::string& nomeClasse, const std::string& campo, Variant& valor) const
{
    valor = Variant();
    auto pagina = parametrosForm.find(nomeClasse);
    if (pagina == parametrosForm.end())
        return false;
    auto it = pagina->second.find(campo);
    if (it == pagina->second.end())
        return false;
    valor = it->second;
    return true;
}

bool TUserSession::ContainsParametro(const std::string& nomeClasse, const std::string& campo) const
{
    auto pagina = parametrosForm.find(nomeClasse);
    return pagina != parametrosForm.end() && pagina->second.count(campo) > 0;
}

bool TUserSession::ParametroIsEmpty(const std::string& nomeClasse, const std::string& campo) const
{
    Variant valor;
    return !tryGetValorParametro(nomeClasse, campo, valor) || valor.isNullOrEmpty();
}

void TUserSession::removeParametro(const std::string& nomeClasse, const std::string& campo)
{
    if (auto pagina = parametrosForm.find(nomeClasse); pagina != parametrosForm.end())
        pagina->second.erase(campo);
}

void TUserSession::addMenuLevel(const std::string& classForm, const TIWFormClass* parent)
{
    menuLevel[classForm] = parent;
}

const TIWFormClass* TUserSession::getParentLevel(const std::string& classForm) const
{
    auto it = menuLevel.find(classForm);
    return it == menuLevel.end() ? nullptr : it->second;
}

void TUserSession::addItemWizard(const std::string& classForm)
{
    if (!isCheckedWizard(classForm))
        menuWizardControl.push_back(classForm);
}

bool TUserSession::isCheckedWizard(const std::string& classForm) const
{
    return std::find(menuWizardControl.begin(), menuWizardControl.end(), classForm) != menuWizardControl.end();
}

void TUserSession::setActiveForm(TIWAppForm* form)
{
    fActiveForm = form;
    fCountSessionTime = 0;
}

ICompetencia* TUserSession::getCompetenciaFolha(bool instanciarSeNula)
{
    if (!fCompetenciaFolha && instanciarSeNula)
    {
        fCompetenciaFolhaPropria = std::make_unique<TCompetenciaFolha>(false);
        fCompetenciaFolha = fCompetenciaFolhaPropria.get();
    }
    return fCompetenciaFolha;
}

ICompetencia* TUserSession::getCompetenciaPonto(bool instanciarSeNula)
{
    if (!fCompetenciaPonto && instanciarSeNula)
    {
        fCompetenciaPontoPropria = std::make_unique<TCompetenciaPonto>(false);
        fCompetenciaPonto = fCompetenciaPontoPropria.get();
    }
    return fCompetenciaPonto;
}

bool TUserSession::isDBConnected() const
{
    std::error_code ec;
    TIWServerController* controller = IWServerController();
    return std::filesystem::exists(CONNECTION_FILE(), ec) && controller && controller->fPoolConexoes &&
           controller->fPoolConexoes->conectado();
}
