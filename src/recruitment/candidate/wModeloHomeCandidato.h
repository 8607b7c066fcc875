#pragma once
// The base of every page of the logged-in candidate area: the candidate's own row for the header (always the
// session's candidate login, never one the browser names), the candidate side menu with the badge of the open
// processes, and the logout of a candidate whose row has gone. The résumé and admission wizards are entries of the
// menu and shortcuts of "/cand/" that show once their pages are registered.
#include "DateTime.h"
#include "IWDBGridsRH.h"
#include "uProcessosCandidato.h"
#include "wModelo.h"

#include <functional>
#include <memory>
#include <string>

class TDataSource;
class TExADOQuery;
class TWebMenu;

inline constexpr const char* kClasseCurriculo = "TwebCadastroCandidatoDadosPessoais";
inline constexpr const char* kClasseComplemento = "TWebComplementarCadastroCandidatoDadosPessoais";

// What the wizards' first pages take from whoever opens them: the candidate's id (the menu, the shortcuts), or the
// CPF and the day of a new résumé (the entry page's "Não sou cadastrado").
class IPaginaCandidato
{
public:
    virtual ~IPaginaCandidato() = default;
    virtual void setIdCandidato(int32_t id) = 0;
};
class IInicioCurriculo
{
public:
    virtual ~IInicioCurriculo() = default;
    virtual void iniciarCurriculo(const std::string& cpf, TDateTime dataAtual) = 0;
};

// The alert of a candidate whose row vanished while logged in.
inline constexpr const char* kCandidatoPerdido =
    "As informações do candidato foram perdidas e para evitar problemas o mesmo foi desconectado.";

class TWebModeloHomeCandidato : public TWebModeloSelecao
{
public:
    explicit TWebModeloHomeCandidato(TIWApplication& app);
    ~TWebModeloHomeCandidato() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void setMenu();
    // True while the session's candidate row exists; otherwise logs the session out, opens the landing page with the
    // alert and answers false.
    bool verificarCandExiste();
    int contarProcessosAtivos();

    void clickHome();
    void clickEditarCadastro();
    void clickComplementarCadastro();
    void clickProcessosSeletivos();
    void clickCandProcessos();

    // The session's candidate (its id, person id and kind).
    TCandidatoSessao candidato() const;
    TExADOQuery& dadosCandidato() const { return *qryCandidato; }

    TDataSource* DataSource1;
    bool candExiste = true;

protected:
    // Whether the last check found the row gone: the page then renders nothing of the candidate.
    bool desconectado() const { return !candExiste; }
    // Opens the page of that class (nothing when it is not in the program); `preparar` fills its fields before it
    // shows.
    TIWAppForm* abrirPagina(const std::string& nomeClasse, const std::function<void(TIWAppForm&)>& preparar = {});
    // A wizard's first page gets the candidate's id.
    void prepararWizard(TIWAppForm& pagina) const;
    // A grid cell's link: its reference stays on the server, the link goes with the next render.
    static TIWGridLink linkCelula(const std::string& referencia, const std::string& caption, const std::string& css,
                                  TNotifyEvent click);

private:
    std::unique_ptr<TDataSource> fDataSource;
    std::unique_ptr<TExADOQuery> qryCandidato;
    std::unique_ptr<TWebMenu> menu;
};

// The description of a code in a value list.
std::string descricaoCodigo(void (*lista)(TStrings&), const std::string& codigo);
