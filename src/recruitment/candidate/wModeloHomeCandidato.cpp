#include "wModeloHomeCandidato.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "IWDBImageRH.h"
#include "IWLinkRH.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "uFuncoesExtras.h"
#include "uMenu.h"
#include "wAcessoWeb.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

std::string descricaoCodigo(void (*lista)(TStrings&), const std::string& codigo)
{
    TStrings itens;
    lista(itens);
    std::string d = getDescricao(Trim(codigo), &itens);
    freeListItems(&itens);
    return d;
}

TWebModeloHomeCandidato::TWebModeloHomeCandidato(TIWApplication& app) : TWebModeloSelecao(app)
{
    fDataSource = std::make_unique<TDataSource>();
    DataSource1 = fDataSource.get();
}

TWebModeloHomeCandidato::~TWebModeloHomeCandidato()
{
    DataSource1->DataSet = nullptr;
    menu.reset();
}

TCandidatoSessao TWebModeloHomeCandidato::candidato() const
{
    TCandidatoSessao c;
    if (const TWebUser* u = sessao() ? sessao()->getWebUser(aCandidato) : nullptr)
    {
        c.idCandidato = u->getId();
        c.idPessoa = u->getIdPessoa();
        c.interno = u->isCandidatoInterno();
    }
    return c;
}

void TWebModeloHomeCandidato::IWAppFormCreate()
{
    TWebModeloSelecao::IWAppFormCreate();
    qryCandidato = abrirCandidato(candidato().idCandidato);
    DataSource1->DataSet = qryCandidato.get();
    imgFotoUsuario->DataSource = DataSource1;
    imgFotoUsuario->DataField = "foto";
    // The candidate's row is read once per page: its photo is written once, not hashed again on every render.
    imgFotoUsuario->DadosFixos = true;
    imgFotoUsuario->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-mini.png";
}

void TWebModeloHomeCandidato::IWAppFormRender()
{
    TWebModeloSelecao::IWAppFormRender();
    if (!verificarCandExiste())
        return;
    setMenu();
}

bool TWebModeloHomeCandidato::verificarCandExiste()
{
    TUserSession* s = sessao();
    if (!s || !s->isAcessivel(aCandidato))
        return false;
    candExiste = candidatoExiste(candidato().idCandidato);
    if (candExiste)
        return true;
    efetuarLogOut();
    UserMessage(kCandidatoPerdido, "Atenção");
    return false;
}

int TWebModeloHomeCandidato::contarProcessosAtivos()
{
    return ::contarProcessosAtivos(candidato().idPessoa);
}

TIWAppForm* TWebModeloHomeCandidato::abrirPagina(const std::string& nomeClasse,
                                                 const std::function<void(TIWAppForm&)>& preparar)
{
    const TIWFormClass* classe = TIWFormRegistry::Find(nomeClasse);
    if (!classe)
        return nullptr;
    TIWAppForm* pagina = CreateWebForm(*classe);
    if (preparar)
        preparar(*pagina);
    pagina->Show();
    return pagina;
}

TIWGridLink TWebModeloHomeCandidato::linkCelula(const std::string& referencia, const std::string& caption,
                                                const std::string& css, TNotifyEvent click)
{
    return {.Hint = referencia, .Caption = caption, .Css = css, .OnClick = std::move(click)};
}

void TWebModeloHomeCandidato::prepararWizard(TIWAppForm& pagina) const
{
    if (auto* p = dynamic_cast<IPaginaCandidato*>(&pagina))
        p->setIdCandidato(candidato().idCandidato);
}

void TWebModeloHomeCandidato::clickHome()
{
    if (verificarCandExiste())
        abrirPagina("TWebHomeCandidato");
}

void TWebModeloHomeCandidato::clickEditarCadastro()
{
    if (!verificarCandExiste())
        return;
    if (TUserSession* s = sessao())
        s->beginWizardControl();
    abrirPagina(kClasseCurriculo, [this](TIWAppForm& p) { prepararWizard(p); });
}

void TWebModeloHomeCandidato::clickComplementarCadastro()
{
    if (!verificarCandExiste())
        return;
    abrirPagina(kClasseComplemento, [this](TIWAppForm& p) { prepararWizard(p); });
}

void TWebModeloHomeCandidato::clickProcessosSeletivos()
{
    if (verificarCandExiste())
        abrirPagina("TWebHomeCandidatoListaProcesso");
}

void TWebModeloHomeCandidato::clickCandProcessos()
{
    if (verificarCandExiste())
        abrirPagina("TWebHomeCandidatoProcessos");
}

void TWebModeloHomeCandidato::setMenu()
{
    TUserSession* s = sessao();
    TAcessoWeb* visao = s ? s->getAcessosCandidato() : nullptr;
    menu.reset();
    menu = std::make_unique<TWebMenu>(visao, this, lstMenu);
    const auto ponto = [visao](const char* nome) { return visao ? visao->getPontoAcesso(nome) : nullptr; };
    const TMenuCandidato grupos = gruposMenuCandidato(candidato(), visao);

    menu->addHome(
        "home_candidato", "TWebHomeCandidato", "Home Candidato", [this](TIWControl*) { clickHome(); }, "fa-home", "");
    if (grupos.curriculo)
    {
        menu->addParent("Currículo", "fa-newspaper-o");
        menu->add(
            ponto("editar_curriculo"), kClasseCurriculo, "Editar currículo",
            [this](TIWControl*) { clickEditarCadastro(); }, "fa-list-ul", "Currículo");
    }
    if (grupos.admissao)
    {
        menu->addParent("RH: Admissão", "fa-share-square-o");
        menu->add(
            ponto("complementar_cadastro"), kClasseComplemento, "Completar cadastro",
            [this](TIWControl*) { clickComplementarCadastro(); }, "fa-list-ul", "RH: Admissão");
    }
    menu->addParent("Seleção", "fa-tasks");
    const TPontoAcesso* processos = ponto("processos_seletivos");
    menu->add(
        processos, "TWebHomeCandidatoListaProcesso", "Processos ativos ",
        [this](TIWControl*) { clickProcessosSeletivos(); }, "fa-list-ul", "Seleção",
        menu->temAcesso(processos) ? contarProcessosAtivos() : 0, "blue");
    menu->add(
        ponto("processos_candidato"), "TWebHomeCandidatoProcessos", "Meus processos",
        [this](TIWControl*) { clickCandProcessos(); }, "fa-list-ul", "Seleção");
    menu->addParent("Quorinax", "fa-desktop");
    menu->add("logOut_Candidato", lnkLogOut->HTMLName(), "", "Efetuar Logout", "fa-sign-out", "Quorinax");
    menu->montarMenu();
}
