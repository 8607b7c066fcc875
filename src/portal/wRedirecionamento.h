#pragma once
// Shortcut addresses: links in e-mails and in the suite's desktop programs open a feature of the portal directly
// ("/colab/recibo/12/2024/fol" opens the December 2024 payslip). One handler object serves each registered path for
// every session and thread, so everything a request works on lives in that request's own context. The state carried
// from the request that asks for a login to the one that comes back after it is kept in the session's parameter store.
#include "wUserDefinition.h"

#include <memory>
#include <string>
#include <vector>

class TIWApplication;
class TIWAppForm;
class TIWRequest;
class TIWResponse;
class TAcessoWeb;
class TUserSession;

inline constexpr const char* scRaizGestor = "/gestor/";
inline constexpr const char* scRaizColaborador = "/colab/";
inline constexpr const char* scRaizCandidato = "/cand/";
inline constexpr const char* scRedirecionamento = "redirPortalShortcuts";
inline constexpr const char* scPathURL = "symbolicPathURL";
inline constexpr const char* scAutenticado = "userLogged";
inline constexpr const char* scAutenticando = "userLogging";

// The payroll process codes a payslip shortcut accepts.
const std::vector<std::string>& processosAtalho();

// The shortcut state of a session. A missing flag reads false; a missing path reads empty.
bool lerFlagAtalho(const TUserSession& sessao, const char* campo);
void gravarFlagAtalho(TUserSession& sessao, const char* campo, bool valor);
std::string lerPathAtalho(const TUserSession& sessao);
void gravarPathAtalho(TUserSession& sessao, const std::string& path);

// What a payslip page offers to a shortcut that names the month, the year and the process.
class IAlvoAtalhoRecibo
{
public:
    virtual ~IAlvoAtalhoRecibo() = default;
    virtual void setParametrosAtalho(const std::string& mes, const std::string& ano, const std::string& processo) = 0;
    // Prints the payslip for the page to show; false when there is none the user may see.
    virtual bool imprimirReciboAtalho() = 0;
};

// What a time-clock mirror page offers to a shortcut that names the month and the year.
class TQueryBuilder;

// The employee's mirror competences on a builder over "pt_periodos" "pe": one row per released clock competence and
// payroll competence (ano, mes, dataInicio, dataFim, idCompetenciaFolha, idCompetencia and the key `id`, the month
// without a leading zero followed by the year), newest first. The caller adds the person and release conditions.
void montarPeriodosEspelho(TQueryBuilder& builder);

class IAlvoAtalhoEspelho
{
public:
    virtual ~IAlvoAtalhoEspelho() = default;
    virtual void SetIdPeriodo(int idPeriodo) = 0;
};

class TWebRedirecionamento
{
public:
    explicit TWebRedirecionamento(TNivelAcesso nivel);
    virtual ~TWebRedirecionamento() = default;

    // The framework's entry: always handles the request (every failure ends on one of the two shortcut pages).
    bool Execute(TIWApplication& app, const TIWRequest& request, TIWResponse& response);

    // The request being served: nothing of it is kept in the handler.
    struct TContexto
    {
        TIWApplication& app;
        TUserSession& sessao;
        std::string pathURL;
        std::string opcaoURL;
        std::vector<std::string> paramsURL;
        TIWAppForm* form = nullptr;
    };

    // Splits the path into the option (first segment after the root, with its "/") and the lower-cased parameters;
    // false when the path is not one of the level's shortcuts.
    bool ProcessarURL(TContexto& ctx) const;
    TNivelAcesso GetNivelAcesso() const { return fNivel; }

protected:
    virtual bool ValidarLogin(TContexto& ctx);
    virtual bool ValidarAcesso(TContexto& ctx);
    virtual bool ValidarParametros(TContexto& ctx) = 0;
    virtual std::string GetClasseFormulario(TContexto& ctx) = 0;
    virtual bool PrepararFormulario(TContexto& ctx) = 0;

    // The view of the handler's level in the session, or null.
    TAcessoWeb* visao(const TContexto& ctx) const;

private:
    void mostrarAcessoNegado(TContexto& ctx);
    void mostrarAtalhoInexistente(TContexto& ctx);
    void mostrarLogin(TContexto& ctx);

    TNivelAcesso fNivel;
    std::vector<std::string> fAtalhos;
};

// Registers the "/colab/" and "/gestor/" shortcuts with the framework.
void registrarAtalhosPortal();
