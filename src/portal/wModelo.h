#pragma once
// The base page classes of the portal. TWebModelo is the base of every page: its layout manager writes the page
// into a master template (the server controller's unless a base below names another), it fills the header labels and
// the footer's version on every render, keeps the session alive while the page is open and loads the company's logo.
// Every page declares its guard (the login it needs, the access points of which any opens it, whether the member it
// holds must be in the manager's teams); the framework asks it when the page is created and before every event.
#include "IWAppForm.h"
#include "wUserDefinition.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class TAcessoWeb;
class TDataSource;
class TExADOQuery;
class TIWDBImageRH;
class TIWImage;
class TIWLabelRH;
class TIWLinkRH;
class TIWTemplateProcessorHTML;
class TIWTimer;
class TStrings;
class TTIWHTMLListRH;
class TUserSession;
class TWebMenu;
struct TIWFormClass;

// The access points of a page's view of which any one lets the viewer in; none when the login alone suffices. A page
// of one point names just that point; a page several pages lead to lists each of theirs.
struct TPontosAcesso
{
    std::vector<std::string> nomes;

    TPontosAcesso() = default;
    TPontosAcesso(std::string nome)
    {
        if (!nome.empty())
            nomes.push_back(std::move(nome));
    }
    TPontosAcesso(const char* nome) : TPontosAcesso(std::string(nome ? nome : "")) {}
    TPontosAcesso(std::initializer_list<std::string> lista) : nomes(lista) {}

    bool empty() const { return nomes.empty(); }
    // Whether the view (none: refused) allows any of the points.
    bool abertoPor(const TAcessoWeb* visao) const;
};

// Who may see a page: the login it needs (aAnonimo: none), the access points of the view of that login that open it
// (its menu entry's; a detail page takes its list's, or the points of every page leading to it; empty for none) and,
// for a manager page holding a member, that the member is in the manager's teams.
struct TGuardaPagina
{
    TNivelAcesso nivel = aAnonimo;
    TPontosAcesso pontosAcesso;
    bool membroDaEquipe = false;
};

// One script tag the page writes where its master template ends its scripts.
using TScriptLink = TIWScriptLink;

class TField;

// The message of a page whose module needs a login the session lacks.
std::string mensagemLoginRequerido(TNivelAcesso nivel);

class TWebModelo : public TIWAppForm
{
public:
    explicit TWebModelo(TIWApplication& app);
    ~TWebModelo() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void CheckAccess() override;

    void addReadyLine(std::string linha) { AddReadyLine(std::move(linha)); }
    void addScript(std::string source, std::string sourceType = {}, std::string code = {});
    virtual void addDefaultScripts();
    // Frees the items a string list carries and empties it; a null list is left alone.
    static void freeItemsLista(TStrings* lista);

    // The page as the browser would get it; empty when it cannot be rendered.
    std::string getHTML();
    // Display handler of telephone fields: eight or nine digits shown with their hyphen while the data set browses.
    static void textTelefone(TField& sender, std::string& text, bool displayText);

    void abrirFormPrincipal();
    void efetuarLogOut();
    // The logo's control as the page shows it, then the company's logo read into it.
    void carregarLogomarca();

    TIWTemplateProcessorHTML* processor;
    TIWLabelRH* lblVersao;
    TIWLabelRH* lblUsuario;
    TIWLabelRH* lblCompetencia;
    TIWLabelRH* lblUsuarioApelido;
    TIWLinkRH* lnkLogOut;
    TIWTimer* timerSession;
    TIWLinkRH* lnkAjuda;
    TIWDBImageRH* lnkImgLogoBar;
    TIWImage* lnkImgLogoFooter;

protected:
    // The page's guard; a base or page class overrides it.
    virtual TGuardaPagina guarda() const { return {}; }
    // The person id of the member a manager page holds (0 while it holds none).
    virtual int32_t membroGuardado() const { return 0; }
    // Called when the member held has left the manager's teams, before the request is refused: a page that lets the
    // manager choose another member drops the choice, so that its next events (the side menu's among them) run.
    virtual void esquecerMembroGuardado() {}
    // Whether the member is, now, one of the manager's active team members.
    virtual bool membroNasEquipes(int32_t idGestor, int32_t idMembro) const;
    // The page's session; null outside a portal session.
    TUserSession* sessao() const;

    // A page that lets go of its controls between requests (a home an idle session stays on) calls soltarPagina once
    // it is drawn: soltarControles frees the controls each class makes again in refazerControles, which runs before
    // the page's next event (its access check) or render. Each class frees and makes its own and calls its parent's
    // (refazerControles the parent's first); what a render or an event left in a control that stays is the class's
    // to keep, and the controls it keeps are not freed.
    void soltarPagina();
    void refazerPagina();
    bool controlesSoltos() const { return fControlesSoltos; }
    virtual void soltarControles();
    virtual void refazerControles();
    // Frees the controls (a picture's file going to the session) and forgets them.
    template <class... T> void soltar(T*&... controles) { (soltarUm(controles), ...); }

    std::string abaDefault;
    std::string loginForcadoClass;
    TNivelAcesso loginForcado = aAnonimo;
    std::string dirBase;
    std::string dirKV9Base;

private:
    // The controls of this class that refazerControles makes: made by the constructor, bound by the create handler.
    void criarControlesModelo();
    void ligarControlesModelo();
    template <class T> void soltarUm(T*& controle)
    {
        liberarControle(controle);
        controle = nullptr;
    }
    void liberarControle(TIWControl* controle);
    void ligarLogomarca();
    void lerLogomarca();

    bool fControlesSoltos = false;
    // The controls were made again since the logo was last read.
    bool fLogomarcaPendente = false;
    std::unique_ptr<TDataSource> dsFoto;
    std::unique_ptr<TExADOQuery> qryFoto;
    // The last membership answer and the request it was given in: an event and the render after it ask the same.
    struct TMembroChecado
    {
        uint64_t pedido = 0;
        int32_t gestor = 0, membro = 0;
        bool nasEquipes = false;
    };
    mutable TMembroChecado membroChecado;
};

class TWebModeloLogado : public TWebModelo
{
public:
    explicit TWebModeloLogado(TIWApplication& app);

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    // The page class "Voltar" leads to from this page's class.
    void setClasseRetorno(const TIWFormClass* classe);
    const TIWFormClass* getClasseRetorno() const;
    void retornar();

    void ativaAbasDefault();
    void enableAba(const std::string& abaTipo);
    void runAba(const std::string& abaTipo);
    void drawAbasEnabled();
    void disableTitle();
    const std::vector<std::string>& abasHabilitadas() const { return aAbasEnabled; }

    TIWDBImageRH* imgFotoUsuario;
    TIWLinkRH* lnkCandidato;
    TIWLinkRH* lnkColaborador;
    TIWLinkRH* lnkGestor;
    TIWLinkRH* lnkCandidatoInterno;
    TIWLabelRH* lblPerfilTexto;
    TTIWHTMLListRH* lstMenu;
    TIWLabelRH* lblMenuTitle;
    TIWLinkRH* lnkCandidatoMobile;
    TIWLinkRH* lnkColaboradorMobile;
    TIWLinkRH* lnkGestorMobile;
    TIWLinkRH* lnkCandidatoInternoMobile;

protected:
    void soltarControles() override;
    void refazerControles() override;

private:
    void criarControlesLogado();
    void ligarControlesLogado();
    void trocarPerfil(TNivelAcesso nivel, const std::string& classeHome);
    std::vector<std::string> aAbasEnabled;
};

// People-management pages: an employee login first, whatever else the page needs.
class TWebModeloPessoas : public TWebModeloLogado
{
public:
    explicit TWebModeloPessoas(TIWApplication& app) : TWebModeloLogado(app) {}
    void CheckAccess() override;

protected:
    TGuardaPagina guarda() const override;
    // Lets go of the side menu made for the last render (the home bases make it again at the next one): its entries,
    // and the list's marks of the active entries, which point into them. Drawing the emptied list drops the marks; a
    // page that let go of its controls has no list.
    void soltarMenu(std::unique_ptr<TWebMenu>& menu);
    // The rows' picture control goes too; fotoDaLinha makes it again.
    void soltarControles() override;
    // The one picture control the page keeps for its rows' pictures (field "foto", the placeholder when there is none),
    // not laid out, set now for that data set and class, without a text, attributes or wrapper of an earlier row: the
    // page sets what the row's picture needs more and writes it with marcacaoDaFoto.
    TIWDBImageRH& fotoDaLinha(TDataSource* ds, const std::string& css);

private:
    TIWDBImageRH* fFotoLinha = nullptr;
};

// Candidate-area pages.
class TWebModeloSelecao : public TWebModeloLogado
{
public:
    explicit TWebModeloSelecao(TIWApplication& app) : TWebModeloLogado(app) {}
    void IWAppFormCreate() override;

protected:
    TGuardaPagina guarda() const override;
};

class TWebModeloNaoLogado : public TWebModelo
{
public:
    explicit TWebModeloNaoLogado(TIWApplication& app);
    void IWAppFormCreate() override;
};

class TwebModeloSemMenu : public TWebModelo
{
public:
    explicit TwebModeloSemMenu(TIWApplication& app);
    void IWAppFormCreate() override;
};

// Shows the message under its title in the portal's message dialog on the page sent next ("Atenção" without a
// title); the flags of a desktop message box (its icon) are not used.
void UserMessage(const std::string& mensagem, const std::string& titulo = {}, int flags = 0);
