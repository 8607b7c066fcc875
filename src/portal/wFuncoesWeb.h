#pragma once
// Helpers the pages of every part of the portal share: the page head and style sheets, the per-user cache folder and
// temporary names, links and grid columns made at run time, typed dates, the time-clock grid's optional columns, the
// menu counters, the manager's team lists and small badges.
#include "DateTime.h"
#include "IWComponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TADOConnection;
class TDataSet;
class TExADOQuery;
class TGroupItem;
class TIWAppForm;
class TIWDBComboboxGroupRH;
class TIWDBImageRH;
class TIWDBGridRH;
class TIWHTMLTag;
class TIWImage;
class TIWLabelRH;
class TIWLinkRH;
class TWebModelo;
class TIWRequestValues;
class TQueryBuilder;

// The head lines every page carries besides what its master template loads.
void setExtraHeaderPadrao(std::vector<std::string>& extraHeader);
// Links a page style sheet of files/kv9/css/ and, when the installation put one of the same name in its "custom/"
// folder, that one after it so that it overrides the first.
void addCssExtraHeader(TIWAppForm* form, const std::string& nomeArquivoCss);
// Shows the picture at that address (trimmed), with the trimmed alternative text when there is one; an address the
// framework would refuse for a picture is left out, as for any other.
void SetURLImageFile(TIWImage* imageFile, const std::string& urlImage, const std::string& altText);
// Takes every double quote out of the element's attribute values that are not blank.
void RemoverAspasInvalidas(TIWHTMLTag& ATag);
// Adds the classes (such as "mask-cep" or "form-control datepicker mask-data") that the page scripts turn into an
// input mask to the control's own.
void addMask(TIWControl* campo, const std::string& mascara);

// The user's folder "<pasta>/<id>/" under the cache folder, emptied when it exists and created otherwise; the
// relative folder is returned.
std::string checkPathUser(const std::string& pasta, int32_t id);
// Deletes the entries of the folder matching the mask ("*" and "?"; "*.*" takes all), emptying and removing
// folders. Only a folder inside the cache folder is touched, and links are removed, never followed. Failures are
// ignored.
void deletaArquivo(const std::string& arquivo, const std::string& diretorio);
// A temporary file name that no other request gets: the user's id (with a login), the date and time, and a random
// part from the system's generator, then the extension.
std::string getFileNameTemp(const std::string& extencao);

// The markup of the picture of the row its data set stands on, written now by the one picture control the page keeps
// for its rows (not laid out, taking no events): the element has no id, and the file written for the row goes to the
// session, which removes it once the browser has fetched it.
std::string marcacaoDaFoto(TWebModelo& pagina, TIWDBImageRH& foto);
// Inserts a column at the index (at the end when negative) unless one shows the field already.
void addColuna(const std::string& fieldName, const std::string& titulo, TIWDBGridRH* grid, int indice);
int getIndexColumGrid(const TIWDBGridRH* grid, const std::string& fieldName);

// Rebuilds the temporary data set as an in-memory copy of the source, numbering the rows in "tmpid" from 1; the
// source is left at its end.
void putDataSetTmp(TDataSet& tabelaTemp, TDataSet& origem);
// Checks a typed date (dd/mm/yyyy, not after today, not before 1900), alerting the reason when it fails.
bool validaDataEdit(const std::string& data, const std::string& campo);
// The name of an evaluation's way of calculating its result: "S" and "P" are averages, anything else counts points.
std::string getDescTipoCalculo(const std::string& tipo);

// Which optional columns a person's time-clock grid needs over the period ("E3S3" or "E3S3E4S4", then "BCBD"): the
// statement on `conexao`, not opened yet (for a caller that opens it with others), and the columns from it once
// open.
std::unique_ptr<TExADOQuery> consultaCamposGrid(TADOConnection& conexao, int32_t idPessoa, TDateTime dtIni,
                                                TDateTime dtFim);
std::string camposGridDe(TDataSet& consulta);
// The same from what the period holds: punches of the fourth pair, of the third, and hour-bank entries.
std::string camposGrid(bool quartoPar, bool terceiroPar, bool bancoHoras);

// Menu badges: open performance evaluations of an evaluator and open climate surveys of a person.
int contarAvaliacoesDesempenho(int32_t idAvaliador);
int contarPesquisaClima(int32_t idPessoa);

// The manager's active team members, never himself nor candidates, each once: equipes_v holds a row per member and
// team, so every list, count and total of a manager's members reads them through here, or a member of two of his
// teams would show, count and add up twice. `membros` (on equipes_v, alias "ev") becomes one row per member with the
// fields given ("ev.id" among them): his row of the team asked for or, with no team, of the first of the manager's
// teams that holds him (the manager's order, then the team code). Markers take their values by position, all set on
// `consulta`, the builder that runs the statement `membros` is part of: the manager is number `marcador`, the team
// the next; answers the next free number.
int selecionarMembrosGestor(TQueryBuilder& membros, TQueryBuilder& consulta, int marcador, int32_t idGestor,
                            int32_t idEquipe, const std::string& campos);

// The session's manager's active team members (never the manager, never candidates unless their type is asked for),
// ordered by name, as items "ID: <id> - <name>" grouped by team; with incOpcaoTodos an "all" item comes first. The
// query is returned when asked for.
std::unique_ptr<TExADOQuery> putPessoasEquipe(std::vector<std::unique_ptr<TGroupItem>>& items, bool incOpcaoTodos,
                                              const std::string& codDepartamento,
                                              const std::vector<std::string>& tiposEspecificos, int32_t idEquipe,
                                              bool returnQuery);
// The same into a grouped combo box, the teams as its groups; with incGestor the manager himself first.
void putPessoasEquipe(TIWDBComboboxGroupRH* combobox, bool incOpcaoTodos, bool incGestor,
                      const std::string& codDepartamento, const std::vector<std::string>& tiposEspecificos,
                      int32_t idEquipe);

// Small badges of grids and lists. Symbols are markup of the system's own; tooltips are text and are escaped, for
// the tooltip's HTML and again for the attribute.
std::string getSpanTipoPessoa(const std::string& tipoPessoa, const std::string& containerClass);
std::string getSpanIconeGrid(const std::string& iconSymbol, const std::string& iconClass, const std::string& iconColor,
                             const std::string& containerClass, const std::string& toolTip);
std::string getSimpleIcon(const std::string& iconSymbol, const std::string& toolTip);

// Cookies and the automatic login.

// Adds a cookie to the current response: HTTP-only, Secure over HTTPS, expiring at `DtExpire` (local time) when it
// is after 0 and a session cookie otherwise. `dominio` is not used.
void criarCookie(const std::string& nome, const std::string& valor, const std::string& path, TDateTime DtExpire,
                 const std::string& dominio = {});
// Writes the remember-me cookie. With a login and a password (the employee just logged in) a new token is issued
// for the session's employee, revoking the earlier ones, and the cookie holds it for 60 days; otherwise the cookie
// holds "none" for the browser session and the token the request carried is revoked. The cookie never holds a
// password or a login.
void criarCookieInfoColab(const std::string& usuario, const std::string& senha);
// The automatic login from the remember-me cookie. False when the cookie is missing, "none" or malformed (nothing
// happens); otherwise true, with the employee's home page opened when the token's owner logs in (and a new token, the
// used one revoked), and the employee login page when the token is unknown, expired or revoked, or the login refused.
bool checarCookieInfoColab();
// The login of the remember-me token's owner while the token is valid, for the login page to fill in; "" otherwise.
std::string loginCookieInfoColab();
// The home page of the session's employee: the employee's when the employee view allows some point, otherwise the
// manager's.
void abrirHomeColaborador();
// The class abrirHomeColaborador opens for the session (an unregistered home page gives way to the landing page).
std::string classeHomeColaborador();

// The logged-out password-change page as abrirFormularioSenha prepares it.
class IFormularioSenha
{
public:
    virtual ~IFormularioSenha() = default;
    virtual void prepararTroca(int32_t id, const std::string& login, bool permitirNavegacao) = 0;
};
// Opens the forced password change (TWebAlterarSenhaNaoLogado) for the employee, shows the reason as an alert and
// clears the remember-me cookie.
void abrirFormularioSenha(int32_t idColab, const std::string& loginColab, const std::string& mensagem,
                          bool permitirNavegacao);
