#include "uMenu.h"

#include "IWAppForm.h"
#include "IWApplication.h"
#include "IWHTMLTag.h"
#include "IWLinkRH.h"
#include "IWTHTMLListRH.h"
#include "Texto.h"
#include "Util.h"
#include "wAcessoWeb.h"
#include "wModelo.h"
#include "wUserSession.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{

const char* const kConcluir = "ConcluirClick";
const char* const kCheck =
    "<span class=\"pull-left badge badge-cadastro inbox-badge bg-color-blue\"><i class=\"fa fa-check\"></i></span>";

const char* const kPrefixoLink = "lnkMenu";

std::string nomeLink(const std::string& nomeAcessoFixo)
{
    return kPrefixoLink + RetiraSimbolos(nomeAcessoFixo, "");
}

TUserSession* sessaoDe(const TWebModeloLogado* pagina)
{
    return pagina ? dynamic_cast<TUserSession*>(pagina->Application().Data()) : nullptr;
}

} // namespace

std::string formatLink(const std::string& idLink, const std::string& titulo, const std::string& imagem,
                       const std::string& content, const std::string& funcClick, int qtd, const std::string& qtdColor)
{
    std::string a = "<a href=\"javascript:void(0);\" id=\"" + HTMLEncode(idLink) + "\"";
    if (!funcClick.empty())
        a += " onclick=\"" + HTMLEncode(funcClick) + "\"";
    a += ">";
    if (!content.empty())
        a += " " + Trim(content) + " ";
    a += "<i class=\"fa fa-lg fa-fw " + HTMLEncode(imagem) + "\"></i> <span class=\"menu-item-parent\">" +
         HTMLEncode(titulo) + "</span>";
    if (qtd > 0)
        a += "<span class=\"badge pull-right inbox-badge bg-color-" + HTMLEncode(qtdColor) + "\">" +
             std::to_string(qtd) + "</span>";
    return a + "</a>";
}

TWebMenu::TWebMenu(TAcessoWeb* objAcesso, TWebModeloLogado* owner, TTIWHTMLListRH* objList)
    : fAcesso(objAcesso), FAcessos(objAcesso ? objAcesso->getAcessosValidos() : nullptr), owner(owner),
      fObjList(objList)
{
    if (const TUserSession* s = sessaoDe(owner); s && objAcesso)
    {
        if (objAcesso == s->getAcessosColaborador())
            fNivel = aColaborador;
        else if (objAcesso == s->getAcessosGestor())
            fNivel = aGestor;
        else if (objAcesso == s->getAcessosCandidato())
            fNivel = aCandidato;
    }
}

TWebMenu::~TWebMenu()
{
    ClearMenus();
    for (TIWComponent* link : linksCriados)
        if (TIWComponent* dono = link->Owner())
            dono->FreeComponent(link);
}

void TWebMenu::ClearMenus()
{
    lista.clear();
}

const TAcessoWeb* TWebMenu::visaoAtual() const
{
    const TUserSession* s = sessaoDe(owner);
    switch (fNivel)
    {
    case aColaborador:
        return s->getAcessosColaborador();
    case aGestor:
        return s->getAcessosGestor();
    case aCandidato:
        return s->getAcessosCandidato();
    default:
        return fAcesso;
    }
}

bool TWebMenu::temAcesso(const TPontoAcesso* acesso) const
{
    return acesso && FAcessos && std::find(FAcessos->begin(), FAcessos->end(), acesso->getNome()) != FAcessos->end();
}

bool TWebMenu::classeDisponivel(const std::string& nomeClasse)
{
    return nomeClasse.empty() || nomeClasse == kConcluir || TIWFormRegistry::Find(nomeClasse) != nullptr;
}

TIWLinkRH* TWebMenu::criarLink(const std::string& nome, TIWControl* parent, TNotifyEvent click)
{
    if (auto* existente = dynamic_cast<TIWLinkRH*>(owner->ComponentByName(nome)))
        return existente;
    auto* link = owner->Create<TIWLinkRH>(nome);
    link->OnClick = std::move(click);
    link->SetParent(parent);
    linksCriados.push_back(link);
    return link;
}

bool TWebMenu::isClasseAtiva(const std::string& nomeClass) const
{
    if (!owner)
        return false;
    if (SameText(owner->ClassName(), nomeClass))
        return true;
    const TUserSession* s = sessaoDe(owner);
    if (!s)
        return false;
    std::set<std::string> visitadas{UpperCase(owner->ClassName())};
    for (const TIWFormClass* classe = owner->getClasseRetorno(); classe; classe = s->getParentLevel(classe->name))
    {
        if (SameText(classe->name, nomeClass))
            return true;
        // A chain that comes back to a class already seen ends here.
        if (!visitadas.insert(UpperCase(classe->name)).second)
            break;
    }
    return false;
}

TItemMenu* TWebMenu::addEntrada(const std::string& nomeAcessoFixo, const std::string& nomeClasseFunc,
                                const std::string& titulo, TNotifyEvent click, const std::string& imagem,
                                const std::string& parent, const std::string& conteudo, int qtd,
                                const std::string& qtdColor)
{
    if (!classeDisponivel(nomeClasseFunc))
        return nullptr;
    TIWLinkRH* link = criarLink(nomeLink(nomeAcessoFixo), fObjList, std::move(click));
    auto item = std::make_unique<TItemMenu>();
    item->html = formatLink(link->HTMLName(), titulo, imagem, conteudo, {}, qtd, qtdColor);
    item->item = item->html;
    item->itemParent = parent;
    item->titulo = titulo;
    item->icone = imagem;
    item->active = isClasseAtiva(nomeClasseFunc);
    item->controle = link;
    lista.push_back(std::move(item));
    return lista.back().get();
}

void TWebMenu::addHome(const std::string& nomeAcessoFixo, const std::string& nomeClasseFunc, const std::string& titulo,
                       TNotifyEvent click, const std::string& imagem, const std::string& parent, int qtd,
                       const std::string& qtdColor)
{
    (void)qtd;
    (void)qtdColor;
    addEntrada(nomeAcessoFixo, nomeClasseFunc, titulo, std::move(click), imagem, parent, {}, 0, {});
}

void TWebMenu::addParent(const std::string& titulo, const std::string& icone, int qtd, const std::string& qtdColor)
{
    auto item = std::make_unique<TItemMenu>();
    item->icone = icone.empty() ? std::string() : "<i class=\"fa fa-lg fa-fw " + HTMLEncode(icone) + "\"></i>";
    item->html = "<a href=\"#\">" + item->icone + "<span class=\"menu-item-parent\">" + HTMLEncode(titulo) + "</span>";
    if (qtd > 0)
        item->html += "<span class=\"badge inbox-badge bg-color-" + HTMLEncode(qtdColor) + "\">" + std::to_string(qtd) +
                      "</span>";
    item->html += "</a>";
    item->item = titulo;
    item->itemParent = titulo;
    item->titulo = titulo;
    item->parent = true;
    lista.push_back(std::move(item));
}

void TWebMenu::add(const TPontoAcesso* acesso, const std::string& nomeClasseFunc, const std::string& titulo,
                   TNotifyEvent click, const std::string& imagem, const std::string& parent, int qtd,
                   const std::string& qtdColor)
{
    if (!temAcesso(acesso))
        return;
    // The click asks the view again: a right withdrawn or a block set since the menu was drawn holds at once.
    TNotifyEvent guardado = [this, nome = acesso->getNome(), click = std::move(click)](TIWControl* sender) {
        const TAcessoWeb* visao = visaoAtual();
        if (!visao || !visao->temAcesso(nome))
        {
            UserMessage("Você não tem permissão para acessar essa funcionalidade", "Atenção");
            return;
        }
        if (click)
            click(sender);
    };
    add(acesso->getNome(), nomeClasseFunc, titulo, std::move(guardado), imagem, parent, {}, qtd, qtdColor);
}

void TWebMenu::add(const std::string& nomeAcessoFixo, const std::string& nomeClasseFunc, const std::string& titulo,
                   TNotifyEvent click, const std::string& imagem, const std::string& parent,
                   const std::string& mensConfirmacao, int qtd, const std::string& qtdColor)
{
    TItemMenu* item =
        addEntrada(nomeAcessoFixo, nomeClasseFunc, titulo, std::move(click), imagem, parent, {}, qtd, qtdColor);
    if (item && !mensConfirmacao.empty())
        item->controle->ConfirmationText = mensConfirmacao;
}

void TWebMenu::add(const std::string& nomeAcessoFixo, const std::string& nomeAcessoReferencia,
                   const std::string& nomeClasseFunc, const std::string& titulo, const std::string& imagem,
                   const std::string& parent, int qtd, const std::string& qtdColor)
{
    (void)qtd;
    (void)qtdColor;
    auto item = std::make_unique<TItemMenu>();
    item->html =
        formatLink(UpperCase(nomeLink(nomeAcessoFixo)), titulo, imagem, {}, nomeAcessoReferencia + "_onclick()", 0, {});
    item->item = item->html;
    item->itemParent = parent;
    item->titulo = titulo;
    item->icone = imagem;
    item->active = isClasseAtiva(nomeClasseFunc);
    lista.push_back(std::move(item));
}

void TWebMenu::addWizard(const std::string& nomeAcessoFixo, const std::string& nomeClasseFunc,
                         const std::string& titulo, TNotifyEvent click, const std::string& parent,
                         const std::string& imagem)
{
    if (!classeDisponivel(nomeClasseFunc))
        return;
    const TUserSession* s = sessaoDe(owner);
    const std::string conteudo = s && s->isCheckedWizard(nomeClasseFunc) ? kCheck : "";
    acaoWizard.push_back({nomeAcessoFixo, nomeClasseFunc, click});
    if (TItemMenu* item =
            addEntrada(nomeAcessoFixo, nomeClasseFunc, titulo, std::move(click), imagem, parent, conteudo, 0, {}))
        item->link = item->controle;
}

void TWebMenu::addWizard(const TPontoAcesso* acesso, const std::string& nomeClasseFunc, const std::string& titulo,
                         TNotifyEvent click, const std::string& parent, const std::string& imagem)
{
    if (temAcesso(acesso))
        addWizard(acesso->getNome(), nomeClasseFunc, titulo, std::move(click), parent, imagem);
}

void TWebMenu::setConcluirClick(TNotifyEvent click)
{
    acaoWizard.push_back({{}, kConcluir, std::move(click)});
}

void TWebMenu::montarMenu()
{
    if (!fObjList)
        return;
    fObjList->limpar();
    std::map<std::string, TItemList*> grupos;
    for (size_t i = 0; i < lista.size(); ++i)
    {
        const TItemMenu& item = *lista[i];
        if (item.parent)
        {
            // A group shows only when its first entry follows it.
            if (i + 1 < lista.size() && lista[i + 1]->itemParent == item.titulo)
                grupos[item.titulo] = fObjList->addParent(item.html, item.active);
            continue;
        }
        auto grupo = grupos.find(item.itemParent);
        TItemList* li = grupo != grupos.end() ? fObjList->addChild(grupo->second, item.html, item.active)
                                              : fObjList->addParent(item.html, item.active);
        li->linkedControl = item.controle;
    }
}

bool TWebMenu::eventoNoMenu(const TIWApplication& app)
{
    if (!app.InRequest())
        return false;
    const std::optional<std::string> controle = app.Request().values.Value("qx_control");
    const std::string_view prefixo(kPrefixoLink);
    return controle && controle->size() > prefixo.size() && SameText(controle->substr(0, prefixo.size()), prefixo);
}

void TWebMenu::soltarItens()
{
    lista.clear();
    lista.shrink_to_fit();
}

void TWebMenu::executarProximo(const std::string& nomeClasse)
{
    if (acaoWizard.empty())
        return;
    auto it = std::find_if(acaoWizard.begin(), acaoWizard.end(),
                           [&](const TAcaoWizard& a) { return a.nomeClasse == nomeClasse; });
    const TAcaoWizard& acao = it != acaoWizard.end() && it + 1 != acaoWizard.end() ? *(it + 1) : acaoWizard.back();
    if (acao.acao)
        acao.acao(nullptr);
}

void TWebMenu::executarVoltar(const std::string& nomeClasse)
{
    auto it = std::find_if(acaoWizard.begin(), acaoWizard.end(),
                           [&](const TAcaoWizard& a) { return a.nomeClasse == nomeClasse; });
    if (it != acaoWizard.end() && it != acaoWizard.begin() && (it - 1)->acao)
        (it - 1)->acao(nullptr);
}

bool TWebMenu::isLast(const std::string& className) const
{
    return acaoWizard.size() >= 2 && acaoWizard[acaoWizard.size() - 2].nomeClasse == className;
}
