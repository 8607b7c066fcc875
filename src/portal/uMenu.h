#pragma once
// The side menu of a logged-in page and the step list of a registration wizard. An entry guarded by an access point
// shows only when the session's view allows it, and its click asks the view again; an entry whose page class is not
// registered yet is left out, so that a page registered later brings its entry with it. Each entry is an anchor with
// the id of a link control of the page, whose click runs on the server.
#include "IWComponent.h"

#include <memory>
#include <string>
#include <vector>

class TAcessoWeb;
class TIWApplication;
class TIWLinkRH;
class TPontoAcesso;
class TTIWHTMLListRH;
class TWebModeloLogado;

struct TAcaoWizard
{
    std::string acessoNome;
    // The step's page class, or "ConcluirClick" for the completion action.
    std::string nomeClasse;
    TNotifyEvent acao;
};

class TItemMenu
{
public:
    const std::string& getItem() const { return item; }
    const std::string& getParent() const { return itemParent; }
    const std::string& getTitulo() const { return titulo; }
    const std::string& getIcone() const { return icone; }
    TIWLinkRH* getLink() const { return link; }
    bool isParent() const { return parent; }

    // An entry's anchor, or a group's title.
    std::string item;
    // The markup the menu writes for the entry or group.
    std::string html;
    // The title of the group the entry belongs to (a group's own title for a group).
    std::string itemParent;
    std::string titulo;
    std::string icone;
    TIWLinkRH* link = nullptr;
    bool parent = false;
    bool active = false;
    // The link control whose click the entry's anchor fires (none for a group or a browser-side entry).
    TIWLinkRH* controle = nullptr;
};

class TWebMenu
{
public:
    TWebMenu(TAcessoWeb* objAcesso, TWebModeloLogado* owner, TTIWHTMLListRH* objList);
    ~TWebMenu();
    TWebMenu(const TWebMenu&) = delete;
    TWebMenu& operator=(const TWebMenu&) = delete;

    void ClearMenus();
    bool temAcesso(const TPontoAcesso* acesso) const;

    TIWLinkRH* criarLink(const std::string& nome, TIWControl* parent, TNotifyEvent click);

    void addHome(const std::string& nomeAcessoFixo, const std::string& nomeClasseFunc, const std::string& titulo,
                 TNotifyEvent click, const std::string& imagem, const std::string& parent, int qtd = 0,
                 const std::string& qtdColor = {});
    void addParent(const std::string& titulo, const std::string& icone, int qtd = 0, const std::string& qtdColor = {});
    void add(const TPontoAcesso* acesso, const std::string& nomeClasseFunc, const std::string& titulo,
             TNotifyEvent click, const std::string& imagem, const std::string& parent, int qtd = 0,
             const std::string& qtdColor = {});
    void add(const std::string& nomeAcessoFixo, const std::string& nomeClasseFunc, const std::string& titulo,
             TNotifyEvent click, const std::string& imagem, const std::string& parent,
             const std::string& mensConfirmacao, int qtd = 0, const std::string& qtdColor = {});
    // An entry whose click runs the browser function nomeAcessoReferencia + "_onclick()" (the logout entry, through
    // the page's logout link and its confirmation).
    void add(const std::string& nomeAcessoFixo, const std::string& nomeAcessoReferencia,
             const std::string& nomeClasseFunc, const std::string& titulo, const std::string& imagem,
             const std::string& parent, int qtd = 0, const std::string& qtdColor = {});
    void addWizard(const std::string& nomeAcessoFixo, const std::string& nomeClasseFunc, const std::string& titulo,
                   TNotifyEvent click, const std::string& parent, const std::string& imagem);
    void addWizard(const TPontoAcesso* acesso, const std::string& nomeClasseFunc, const std::string& titulo,
                   TNotifyEvent click, const std::string& parent, const std::string& imagem);
    void setConcluirClick(TNotifyEvent click);

    void montarMenu();
    // Lets go of the entries once montarMenu wrote them into the list, which then holds all the menu draws (the
    // entries' links stay): for a menu that is not built again and has no wizard steps.
    void soltarItens();
    void executarProximo(const std::string& nomeClasse);
    void executarVoltar(const std::string& nomeClasse);
    bool isLast(const std::string& className) const;
    const std::vector<std::unique_ptr<TItemMenu>>& getItensMenu() const { return lista; }
    const std::vector<TAcaoWizard>& acoesWizard() const { return acaoWizard; }

    // Whether the page's class, or a class along its chain of return pages, is the given one.
    bool isClasseAtiva(const std::string& nomeClass) const;
    // Whether the request under way is an event posted to an entry's link: only such an event needs the menu of a page
    // that lets go of it once drawn before the page's next render.
    static bool eventoNoMenu(const TIWApplication& app);
    // Whether `menu` is made and will do for a caller that needs its badges counted (`contagens`) or only its links: a
    // menu made for a click, without its counts, is made again for the page drawn after it.
    static bool serve(const std::unique_ptr<TWebMenu>& menu, bool contagens)
    {
        return menu && (menu->fContado || !contagens);
    }
    // The badges were counted when the menu was made.
    void setContado(bool contado) { fContado = contado; }

private:
    bool fContado = false;
    // The entry's link control, and the anchor that fires it.
    TItemMenu* addEntrada(const std::string& nomeAcessoFixo, const std::string& nomeClasseFunc,
                          const std::string& titulo, TNotifyEvent click, const std::string& imagem,
                          const std::string& parent, const std::string& conteudo, int qtd, const std::string& qtdColor);
    static bool classeDisponivel(const std::string& nomeClasse);
    // The session's view of the level this menu was made for, as it is now (a login may have ended or changed).
    const TAcessoWeb* visaoAtual() const;

    TAcessoWeb* fAcesso;
    int fNivel = -1;
    const std::vector<std::string>* FAcessos;
    TWebModeloLogado* owner;
    TTIWHTMLListRH* fObjList;
    std::vector<std::unique_ptr<TItemMenu>> lista;
    std::vector<TAcaoWizard> acaoWizard;
    // The links criarLink made on the page, freed with the menu.
    std::vector<TIWComponent*> linksCriados;
};

// The anchor of a menu entry; the title and the badge's colour are text, written escaped.
std::string formatLink(const std::string& idLink, const std::string& titulo, const std::string& imagem,
                       const std::string& content, const std::string& funcClick, int qtd, const std::string& qtdColor);
