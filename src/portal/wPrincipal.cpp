#include "wPrincipal.h"

#include "CustomQuery.h"
#include "IWApplication.h"
#include "IWControls.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <set>

namespace
{

// The access views that allow at least one access point.
std::set<std::string> visoesComAcesso()
{
    TQueryBuilder builder("portal_visao_acessos");
    builder.setFields("distinct codvisao");
    builder.addWhere("acesso <> '0'");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    std::set<std::string> visoes;
    for (q->First(); !q->Eof(); q->Next())
        visoes.insert(UpperCase(Trim(q->FieldByName("codvisao").AsString())));
    return visoes;
}

} // namespace

TWebPrincipal::TWebPrincipal(TIWApplication& app) : TWebModeloNaoLogado(app)
{
    Title = "Quorinax";
    processor->Template = "webPrincipal.html";
    lnkPortalColaborador = criarEntrada("lnkPortalColaborador", "Portal do Colaborador", "TWebPortalColaborador");
    lnkPortalCandidato = criarEntrada("lnkPortalCandidato", "Portal do Candidato", "TWebPortalCandidato");
}

// A public entry page that reads no person's data: anyone may open it, with or without a login.
TGuardaPagina TWebPrincipal::guarda() const
{
    return {aAnonimo, {}, false};
}

// An entry leads to its login page; until that page is registered the entry is shown as plain text.
TIWLink* TWebPrincipal::criarEntrada(const std::string& nome, const std::string& texto, const std::string& classeLogin)
{
    TIWLink* link = Create<TIWLink>(nome);
    link->Caption = texto;
    const TIWFormClass* login = TIWFormRegistry::Find(classeLogin);
    link->Enabled = login != nullptr;
    if (login)
        link->OnClick = [this, login](TIWControl*) { entrar(*login); };
    return link;
}

// With the login of the entry's kind in the session the entry opens its home page; without it, its login page (a
// candidate entry first logs out whoever is logged in).
void TWebPrincipal::entrar(const TIWFormClass& login)
{
    TUserSession* s = sessao();
    if (login.name == "TWebPortalColaborador")
    {
        if (s && s->isAcessivel(aColaborador))
        {
            abrirHomeColaborador();
            return;
        }
    }
    else if (s && s->isAcessivel(aCandidato))
    {
        if (const TIWFormClass* home = TIWFormRegistry::Find("TWebHomeCandidato"))
        {
            CreateWebForm(*home)->Show();
            return;
        }
    }
    else if (s)
        s->logout();
    CreateWebForm(login)->Show();
}

void TWebPrincipal::IWAppFormRender()
{
    // The template keeps both boxes hidden; the page script shows the ones named here.
    const std::set<std::string> visoes = visoesComAcesso();
    if (visoes.count("COL") || visoes.count("GES"))
        AddToInitProc("fieldsetControl('box-colab');");
    if (visoes.count("CAN"))
        AddToInitProc("fieldsetControl('box-cand');");
    TWebModeloNaoLogado::IWAppFormRender();
}
