#include "wModelo.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWControls.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWListboxRH.h"
#include "IWMessage.h"
#include "IWModalRH.h"
#include "IWRenderContext.h"
#include "IWTHTMLListRH.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Util.h"
#include "uAplicacao.h"
#include "uContextoPortal.h"
#include "uFuncoesExtras.h"
#include "uMenu.h"
#include "wAcessoWeb.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <algorithm>
#include <set>
#include <typeinfo>
#include <utility>

namespace
{

const char* const kSemPermissao = "Você não tem permissão para acessar essa funcionalidade";

// The ready lines that put the browser's table plug-in, dialogs and list boxes in the state the server holds, walking
// the owned components in ownership order. Only these exact classes count, and what a grid, dialog or list box owns
// is its own business: a dialog aligns the list boxes it holds once it has been shown.
void linhasProntas(const TIWComponent& dono, TIWAppForm& form)
{
    for (const auto& componente : dono.Components())
    {
        const std::type_info& tipo = typeid(*componente);
        if (tipo == typeid(TIWDBGridRH))
        {
            // No table plug-in ships with the portal yet; without it the call would stop the lines after it.
            if (static_cast<const TIWDBGridRH&>(*componente).IsDataTable)
                form.AddReadyLine("if ($.fn.dataTable) $(\"#" +
                                  static_cast<const TIWDBGridRH&>(*componente).HTMLName() + "\").dataTable();");
        }
        else if (tipo == typeid(TIWBootstrapModalRH))
            form.AddReadyLine(static_cast<const TIWBootstrapModalRH&>(*componente).getEnableFunction());
        else if (tipo == typeid(TIWListboxRH))
        {
            const auto& lista = static_cast<const TIWListboxRH&>(*componente);
            if (!dynamic_cast<const TIWBootstrapModalRH*>(lista.Parent()))
                if (std::string alinhar = lista.getAlignSelectedFunction(); !alinhar.empty())
                    form.AddReadyLine(std::move(alinhar));
        }
        else
            linhasProntas(*componente, form);
    }
}

TAcessoWeb* visaoDoNivel(const TUserSession& sessao, TNivelAcesso nivel)
{
    switch (nivel)
    {
    case aColaborador:
        return sessao.getAcessosColaborador();
    case aGestor:
        return sessao.getAcessosGestor();
    case aCandidato:
        return sessao.getAcessosCandidato();
    default:
        return nullptr;
    }
}

bool temAcessoValido(const TAcessoWeb* visao)
{
    const std::vector<std::string>* validos = visao ? visao->getAcessosValidos() : nullptr;
    return validos && !validos->empty();
}

std::string primeiroNome(const std::string& nome)
{
    const std::string t = Trim(nome);
    return t.substr(0, t.find(' '));
}

} // namespace

std::string mensagemLoginRequerido(TNivelAcesso nivel)
{
    return nivel == aCandidato ? "Requerido login no módulo [Seleção]"
                               : "Requerido login no módulo [Gestão de pessoas]";
}

TWebModelo::TWebModelo(TIWApplication& app) : TIWAppForm(app)
{
    processor = Create<TIWTemplateProcessorHTML>("processor");
    TemplateProcessor = processor;
    criarControlesModelo();
}

void TWebModelo::criarControlesModelo()
{
    lblVersao = Create<TIWLabelRH>("lblVersao");
    // The version is a plain bold line of the footer.
    lblVersao->OnHTMLTag = [](TIWControl*, TIWHTMLTag& tag) {
        tag.SetTagName("b");
        tag.ClearParams();
    };
    lblUsuario = Create<TIWLabelRH>("lblUsuario");
    lblCompetencia = Create<TIWLabelRH>("lblCompetencia");
    lblUsuarioApelido = Create<TIWLabelRH>("lblUsuarioApelido");
    lnkLogOut = Create<TIWLinkRH>("lnkLogOut");
    lnkLogOut->Caption = "Logout";
    lnkLogOut->ConfirmationText = "Deseja realmente sair?";
    lnkLogOut->OnHTMLTag = [](TIWControl*, TIWHTMLTag& tag) {
        tag.AddStringParam("title", "Logout");
        // The link shows only an icon; screen readers announce it in the user's language.
        tag.AddStringParam("aria-label", "Sair");
        tag.ClearContents();
        tag.AddTag("i").AddStringParam("class", "fa fa-sign-out");
    };
    timerSession = Create<TIWTimer>("timerSession");
    timerSession->Interval = 60000;
    lnkAjuda = Create<TIWLinkRH>("lnkAjuda");
    // There is no manual to point to: the help link stays hidden.
    lnkAjuda->Visible = false;
    lnkAjuda->Caption = "Ajuda ?";
    lnkAjuda->Css = "btn btn-primary btn-ajuda";
    lnkImgLogoBar = Create<TIWDBImageRH>("lnkImgLogoBar");
    lnkImgLogoFooter = Create<TIWImage>("lnkImgLogoFooter");
    lnkImgLogoFooter->Css = "img-responsive";
    lnkImgLogoFooter->AltText = "Portal Quorinax";
    // The master templates place these; the page's own content never writes them a second time.
    for (TIWControl* c :
         std::initializer_list<TIWControl*>{lblVersao, lblUsuario, lblCompetencia, lblUsuarioApelido, lnkLogOut,
                                            timerSession, lnkAjuda, lnkImgLogoBar, lnkImgLogoFooter})
        c->SetParent(nullptr);
}

void TWebModelo::ligarControlesModelo()
{
    lnkLogOut->OnClick = [this](TIWControl*) { efetuarLogOut(); };
    lnkImgLogoBar->OnClick = [this](TIWControl*) { abrirFormPrincipal(); };
    timerSession->OnAsyncTimer = [this](TIWControl*) {
        if (TUserSession* s = sessao())
            ++s->fCountSessionTime;
    };
    // The footer's logo has its file on every page, also those whose base sets no other.
    lnkImgLogoFooter->ImageURL = URL_BASE() + "/files/img/logo_kv9_blackish.png";
}

void TWebModelo::soltarControles()
{
    soltar(lblVersao, lblUsuario, lblCompetencia, lblUsuarioApelido, lnkLogOut, timerSession, lnkAjuda, lnkImgLogoBar,
           lnkImgLogoFooter);
    // The company's logo is read again with its control.
    if (dsFoto)
        dsFoto->DataSet = nullptr;
    dsFoto.reset();
    qryFoto.reset();
}

void TWebModelo::refazerControles()
{
    criarControlesModelo();
    ligarControlesModelo();
    // The company's logo is read for the page's next render: an event answered without one (the session's timer) does
    // not need it.
    ligarLogomarca();
    fLogomarcaPendente = true;
}

void TWebModelo::liberarControle(TIWControl* controle)
{
    if (!controle)
        return;
    // The picture's address may not have been fetched yet: its file stays with the session until it is.
    if (auto* imagem = dynamic_cast<TIWDBImageRH*>(controle))
        imagem->entregarArquivo(Application());
    if (TIWComponent* dono = controle->Owner())
        dono->FreeComponent(controle);
}

void TWebModelo::soltarPagina()
{
    if (fControlesSoltos)
        return;
    soltarControles();
    fControlesSoltos = true;
}

void TWebModelo::refazerPagina()
{
    if (!fControlesSoltos)
        return;
    fControlesSoltos = false;
    refazerControles();
}

bool TPontosAcesso::abertoPor(const TAcessoWeb* visao) const
{
    return visao &&
           std::any_of(nomes.begin(), nomes.end(), [visao](const std::string& p) { return visao->temAcesso(p); });
}

TWebModelo::~TWebModelo()
{
    // The session never keeps a page that is gone, also when its creation failed half-way.
    if (TUserSession* s = sessao(); s && s->getActiveForm() == this)
        s->setActiveForm(nullptr);
}

TUserSession* TWebModelo::sessao() const
{
    return dynamic_cast<TUserSession*>(Application().Data());
}

void TWebModelo::CheckAccess()
{
    // Before an event of the page shown (a page being made is not shown yet): the controls it let go of.
    if (Application().ActiveForm() == this)
        refazerPagina();
    const TGuardaPagina g = guarda();
    if (g.nivel == aAnonimo && g.pontosAcesso.empty() && !g.membroDaEquipe)
        return;
    TUserSession* s = sessao();
    if (g.nivel != aAnonimo && (!s || !s->isAcessivel(g.nivel)))
        throw EIWAccessDenied(mensagemLoginRequerido(g.nivel), true);
    if (!g.pontosAcesso.empty() && !g.pontosAcesso.abertoPor(s ? visaoDoNivel(*s, g.nivel) : nullptr))
        throw EIWAccessDenied(kSemPermissao, false);
    if (g.membroDaEquipe)
    {
        const TWebUser* gestor = s ? s->getWebUser(aGestor) : nullptr;
        if (!gestor)
            throw EIWAccessDenied(mensagemLoginRequerido(aGestor), true);
        if (const int32_t membro = membroGuardado(); membro > 0 && !membroNasEquipes(gestor->getId(), membro))
        {
            esquecerMembroGuardado();
            throw EIWAccessDenied(kSemPermissao, false);
        }
    }
}

bool TWebModelo::membroNasEquipes(int32_t idGestor, int32_t idMembro) const
{
    // Asked again in the same request (an event, then the page's render), the answer of that request stands.
    const TIWApplication* app = WebApplication();
    const uint64_t pedido = app && app->InRequest() ? app->RequestNumber() : 0;
    if (pedido > 0 && membroChecado.pedido == pedido && membroChecado.gestor == idGestor &&
        membroChecado.membro == idMembro)
        return membroChecado.nasEquipes;
    TQueryBuilder builder("equipes_v");
    builder.setFields("id");
    builder.addWhere("idGestor = :P0 and id = :P1 and id <> idGestor and inativo <> '1' and tipoPessoa <> 'C'");
    builder.setParameter(0, Variant(int64_t{idGestor}), TFieldType::ftInteger);
    builder.setParameter(1, Variant(int64_t{idMembro}), TFieldType::ftInteger);
    builder.setLimit(1);
    const bool nasEquipes = !builder.CreateQuery(true)->IsEmpty();
    membroChecado = {pedido, idGestor, idMembro, nasEquipes};
    return nasEquipes;
}

void TWebModelo::IWAppFormCreate()
{
    TIWAppForm::IWAppFormCreate();
    // Each new page takes the session's place of the one before, which goes once this request is over.
    if (TUserSession* s = sessao())
    {
        TIWAppForm* anterior = s->getActiveForm();
        s->setActiveForm(this);
        if (anterior && anterior != this && !anterior->Released())
            anterior->Release();
    }
    setExtraHeaderPadrao(ExtraHeader);
    loginForcado = aAnonimo;
    ligarControlesModelo();
    carregarLogomarca();
    addDefaultScripts();
    for (const char* css : {"ie-only.css", "mozilla-only.css", "safari-only.css", "form-elements.css"})
        addCssExtraHeader(this, css);
}

void TWebModelo::IWAppFormRender()
{
    refazerPagina();
    if (std::exchange(fLogomarcaPendente, false))
        lerLogomarca();
    TIWAppForm::IWAppFormRender();
    TUserSession* s = sessao();
    const TWebUser* usuario = s && s->getMaxLevelUser() > aAnonimo ? s->getAtualUser() : nullptr;
    lblVersao->Caption = "Versão " + getApplicationVersion();
    // With the company's logo in the header, the portal's moves to the footer; every answer to an event renders the
    // footer hidden again, so every render shows it.
    if (lnkImgLogoBar->DataSource)
        AddToInitProc("fieldsetControl('logo-footer');");
    if (usuario)
    {
        lblUsuarioApelido->Caption = PrimeiraLetraMaiscula(
            usuario->getNivel() == "aCandidato" ? primeiroNome(usuario->getNome()) : usuario->getApelido());
        lblUsuario->Caption = usuario->getNomeSobrenome();
    }
    else
    {
        lblUsuarioApelido->Caption = "Visitante";
        lblUsuario->Caption = "Visitante";
    }
    // Today as the database server has it; a session without a database shows the machine's date.
    lblCompetencia->Caption =
        "Hoje: " + DateToStr(s && s->isDBConnected() ? contextoPortal().getDataServidorMostrada() : Date());
    linhasProntas(*this, *this);
}

void TWebModelo::addScript(std::string source, std::string sourceType, std::string code)
{
    AddScriptLink(std::move(source), std::move(sourceType), std::move(code));
}

void TWebModelo::addDefaultScripts()
{
    dirBase = URL_BASE() + "/files/";
    dirKV9Base = dirBase + "kv9/";
    // The libraries the pages rely on (jQuery, Bootstrap, select2, the masks, the portal's own page script) are
    // loaded by every master template; none ships twice and nothing comes from outside the portal.
}

void TWebModelo::freeItemsLista(TStrings* lista)
{
    freeListItems(lista);
}

std::string TWebModelo::getHTML()
{
    try
    {
        return RenderPage();
    }
    catch (const std::exception&)
    {
        return {};
    }
}

void TWebModelo::textTelefone(TField& sender, std::string& text, bool displayText)
{
    (void)displayText;
    text = sender.AsString();
    if (sender.DataSet().State() != TDataSetState::dsBrowse)
        return;
    if (text.size() == 8)
        text = FormatMaskText("9999\\-9999;0;_", text);
    else if (text.size() == 9)
        text = FormatMaskText("99999\\-9999;0;_", text);
}

void TWebModelo::abrirFormPrincipal()
{
    CreateWebForm("TWebPrincipal")->Show();
}

void TWebModelo::efetuarLogOut()
{
    if (TUserSession* s = sessao())
        s->logout();
    abrirFormPrincipal();
}

void TWebModelo::carregarLogomarca()
{
    ligarLogomarca();
    lerLogomarca();
}

void TWebModelo::ligarLogomarca()
{
    lnkImgLogoBar->BlankImageURL = URL_BASE() + "/files/img/logo.png";
    lnkImgLogoBar->AltText = "Portal Quorinax";
    lnkImgLogoBar->Css = "img-responsive";
    lnkImgLogoBar->Enabled = false;
    lnkImgLogoBar->DataSource = nullptr;
    TUserSession* s = sessao();
    if (!s || !s->isDBConnected())
        return;
    // The landing page is where the logo leads, so there it leads nowhere.
    lnkImgLogoBar->Enabled = ClassName() != "TWebPrincipal";
}

void TWebModelo::lerLogomarca()
{
    TUserSession* s = sessao();
    if (!s || !s->isDBConnected())
        return;
    if (!dsFoto)
        dsFoto = std::make_unique<TDataSource>();
    dsFoto->DataSet = nullptr;
    TQueryBuilder builder("portal_configuracao");
    builder.setFields("logomarca");
    qryFoto = builder.CreateQuery(true);
    dsFoto->DataSet = qryFoto.get();
    if (!qryFoto->IsEmpty() && !qryFoto->FieldByName("logomarca").IsNull())
    {
        lnkImgLogoBar->DataSource = dsFoto.get();
        lnkImgLogoBar->DataField = "logomarca";
        return;
    }
    // Without a logo the page keeps nothing of the query.
    dsFoto->DataSet = nullptr;
    dsFoto.reset();
    qryFoto.reset();
}

// Logged-in pages.

TWebModeloLogado::TWebModeloLogado(TIWApplication& app) : TWebModelo(app)
{
    criarControlesLogado();
}

void TWebModeloLogado::criarControlesLogado()
{
    imgFotoUsuario = Create<TIWDBImageRH>("imgFotoUsuario");
    imgFotoUsuario->Css = "online sidebar-profile-pic";
    imgFotoUsuario->AltText = "Foto do usuário";
    auto perfil = [this](const std::string& nome, const std::string& texto) {
        auto* link = Create<TIWLinkRH>(nome);
        link->Caption = texto;
        return link;
    };
    lnkCandidato = perfil("lnkCandidato", "Candidato");
    lnkColaborador = perfil("lnkColaborador", "Colaborador");
    lnkGestor = perfil("lnkGestor", "Gestor");
    lnkCandidatoInterno = perfil("lnkCandidatoInterno", "Seleção interna");
    lnkCandidatoMobile = perfil("lnkCandidatoMobile", "Candidato");
    lnkColaboradorMobile = perfil("lnkColaboradorMobile", "Colaborador");
    lnkGestorMobile = perfil("lnkGestorMobile", "Gestor");
    lnkCandidatoInternoMobile = perfil("lnkCandidatoInternoMobile", "Seleção interna");
    for (TIWLinkRH* l : {lnkColaborador, lnkColaboradorMobile})
        l->ExtraTagParams.push_back("target=_blank");
    lblPerfilTexto = Create<TIWLabelRH>("lblPerfilTexto");
    lstMenu = Create<TTIWHTMLListRH>("lstMenu");
    lblMenuTitle = Create<TIWLabelRH>("lblMenuTitle");
    lblMenuTitle->OnHTMLTag = [this](TIWControl*, TIWHTMLTag& tag) {
        tag.ClearContents();
        tag.ClearParams();
        const TItemList* ativo = lblMenuTitle->Visible ? lstMenu->getActiveParentItem() : nullptr;
        std::string icone, titulo;
        if (ativo)
        {
            const std::string& html = ativo->text;
            if (size_t i = html.find("fa-fw "); i != std::string::npos)
                icone = html.substr(i + 6, html.find('"', i + 6) - (i + 6));
            if (size_t t = html.find("menu-item-parent\">"); t != std::string::npos)
                titulo = html.substr(t + 18, html.find('<', t + 18) - (t + 18));
        }
        if (icone.empty() || titulo.empty())
        {
            tag.AddStringParam("style", "display:none;");
            return;
        }
        // The item's markup is the menu's own, already escaped: taken back it is shown as it was.
        tag.SetTagName("div");
        tag.AddStringParam("class", "row");
        auto& h1 = tag.AddTag("div")
                       .AddStringParam("class", "hidden-xs col-sm-12 col-md-12 col-lg-12")
                       .AddTag("h1")
                       .AddStringParam("class", "page-title txt-color-blueDark semi-bold");
        h1.AddTag("i").AddStringParam("class", "fa-fw fa " + icone);
        h1.AddRawHTML(" " + titulo);
        h1.AddTag("span");
    };
    for (TIWControl* c : std::initializer_list<TIWControl*>{
             imgFotoUsuario, lnkCandidato, lnkColaborador, lnkGestor, lnkCandidatoInterno, lblPerfilTexto, lstMenu,
             lblMenuTitle, lnkCandidatoMobile, lnkColaboradorMobile, lnkGestorMobile, lnkCandidatoInternoMobile})
        c->SetParent(nullptr);
}

void TWebModeloLogado::IWAppFormCreate()
{
    TWebModelo::IWAppFormCreate();
    addCssExtraHeader(this, "webPortalLoggedIn.css");
    ligarControlesLogado();
}

void TWebModeloLogado::soltarControles()
{
    soltar(imgFotoUsuario, lnkCandidato, lnkColaborador, lnkGestor, lnkCandidatoInterno, lblPerfilTexto, lstMenu,
           lblMenuTitle, lnkCandidatoMobile, lnkColaboradorMobile, lnkGestorMobile, lnkCandidatoInternoMobile);
    TWebModelo::soltarControles();
}

void TWebModeloLogado::refazerControles()
{
    TWebModelo::refazerControles();
    criarControlesLogado();
    ligarControlesLogado();
}

void TWebModeloLogado::ligarControlesLogado()
{
    lnkImgLogoFooter->ImageURL = URL_BASE() + "/files/img/logo_kv9_blackish.png";
    for (TIWLinkRH* l : {lnkCandidato, lnkCandidatoMobile, lnkCandidatoInterno, lnkCandidatoInternoMobile})
        l->OnClick = [this](TIWControl*) { trocarPerfil(aCandidato, "TWebHomeCandidato"); };
    for (TIWLinkRH* l : {lnkColaborador, lnkColaboradorMobile})
        l->OnClick = [this](TIWControl*) { trocarPerfil(aColaborador, "TWebHomeColaborador"); };
    for (TIWLinkRH* l : {lnkGestor, lnkGestorMobile})
        l->OnClick = [this](TIWControl*) { trocarPerfil(aGestor, "TWebHomeGestor"); };
}

void TWebModeloLogado::trocarPerfil(TNivelAcesso nivel, const std::string& classeHome)
{
    TUserSession* s = sessao();
    if (!s || !s->isAcessivel(nivel))
        return;
    // A home page not registered yet is not there to open.
    const TIWFormClass* home = TIWFormRegistry::Find(classeHome);
    if (!home)
        return;
    s->setAtualUser(nivel);
    CreateWebForm(*home)->Show();
}

void TWebModeloLogado::IWAppFormRender()
{
    TWebModelo::IWAppFormRender();
    aAbasEnabled.clear();
    ativaAbasDefault();
    drawAbasEnabled();
}

void TWebModeloLogado::setClasseRetorno(const TIWFormClass* classe)
{
    if (TUserSession* s = sessao())
        s->addMenuLevel(ClassName(), classe);
}

const TIWFormClass* TWebModeloLogado::getClasseRetorno() const
{
    TUserSession* s = sessao();
    return s ? s->getParentLevel(ClassName()) : nullptr;
}

void TWebModeloLogado::retornar()
{
    if (const TIWFormClass* classe = getClasseRetorno())
        CreateWebForm(*classe)->Show();
}

void TWebModeloLogado::ativaAbasDefault()
{
    TUserSession* s = sessao();
    for (int nivel = aAnonimo; nivel <= aAdmin; ++nivel)
    {
        const bool comLogin = s && s->isAcessivel(static_cast<TNivelAcesso>(nivel));
        if (!comLogin && nivel != loginForcado)
            continue;
        switch (nivel)
        {
        case aCandidato:
            if (comLogin)
                enableAba(s->getWebUser(aCandidato)->isCandidatoInterno() ? "CI" : "CA");
            break;
        case aColaborador:
            if ((comLogin && temAcessoValido(s->getAcessosColaborador())) || ClassName() == loginForcadoClass)
                enableAba("CO");
            break;
        case aGestor:
            if (comLogin && temAcessoValido(s->getAcessosGestor()))
                enableAba("GE");
            break;
        default:
            break;
        }
    }
    runAba(abaDefault);
}

void TWebModeloLogado::enableAba(const std::string& abaTipo)
{
    static const std::vector<std::pair<std::string, std::string>> abas = {
        {"CO", "liColaborador"}, {"GE", "liGestor"}, {"CA", "liCandidato"}, {"CI", "liCandidatoInterno"}};
    for (const auto& [codigo, id] : abas)
        if (codigo == abaTipo && std::find(aAbasEnabled.begin(), aAbasEnabled.end(), id) == aAbasEnabled.end())
        {
            aAbasEnabled.push_back(id);
            aAbasEnabled.push_back(id + "Mobile");
        }
}

void TWebModeloLogado::runAba(const std::string& abaTipo)
{
    static const std::vector<std::pair<std::string, std::string>> perfis = {
        {"CO", "Colaborador"}, {"GE", "Gestor"}, {"CA", "Candidato"}, {"CI", "Seleção interna"}};
    for (const auto& [codigo, nome] : perfis)
        if (codigo == abaTipo)
            lblPerfilTexto->Caption = nome + " ";
}

void TWebModeloLogado::drawAbasEnabled()
{
    for (const std::string& id : aAbasEnabled)
        if (!Trim(id).empty())
            AddToInitProc("fieldsetControl(" + JavaScriptString(id) + ");");
}

void TWebModeloLogado::disableTitle()
{
    lblMenuTitle->Visible = false;
}

// People-management and candidate pages.

void TWebModeloPessoas::CheckAccess()
{
    // The employee login comes first, before anything of the page reads the user.
    TUserSession* s = sessao();
    if (!s || !s->isAcessivel(aColaborador))
        throw EIWAccessDenied(mensagemLoginRequerido(aColaborador), true);
    TWebModeloLogado::CheckAccess();
}

void TWebModeloPessoas::soltarMenu(std::unique_ptr<TWebMenu>& menu)
{
    menu.reset();
    if (!lstMenu)
        return;
    lstMenu->limpar();
    TIWRenderContext contexto(*this);
    lstMenu->RenderTag(contexto);
}

void TWebModeloPessoas::soltarControles()
{
    soltar(fFotoLinha);
    TWebModeloLogado::soltarControles();
}

TIWDBImageRH& TWebModeloPessoas::fotoDaLinha(TDataSource* ds, const std::string& css)
{
    if (!fFotoLinha)
    {
        fFotoLinha = Create<TIWDBImageRH>("imgFotoLinha");
        fFotoLinha->SetParent(nullptr);
        fFotoLinha->DataField = "foto";
        fFotoLinha->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-mini.png";
    }
    fFotoLinha->DataSource = ds;
    fFotoLinha->Css = css;
    fFotoLinha->AltText.clear();
    fFotoLinha->ExtraTagParams.clear();
    fFotoLinha->Container.reset();
    return *fFotoLinha;
}

TGuardaPagina TWebModeloPessoas::guarda() const
{
    return {aColaborador, {}, false};
}

TGuardaPagina TWebModeloSelecao::guarda() const
{
    return {aCandidato, {}, false};
}

void TWebModeloSelecao::IWAppFormCreate()
{
    TWebModeloLogado::IWAppFormCreate();
    if (TUserSession* s = sessao(); s && s->isAcessivel(aCandidato))
        abaDefault = s->getWebUser(aCandidato)->isCandidatoInterno() ? "CI" : "CA";
}

// Logged-out and menu-less pages.

TWebModeloNaoLogado::TWebModeloNaoLogado(TIWApplication& app) : TWebModelo(app)
{
    processor->MasterTemplate = "default-no-logged.html";
}

void TWebModeloNaoLogado::IWAppFormCreate()
{
    TWebModelo::IWAppFormCreate();
    lnkImgLogoBar->BlankImageURL = URL_BASE() + "/files/img/logo-kv9-blue-2.png";
    lnkImgLogoFooter->ImageURL = URL_BASE() + "/files/img/logo-kv9-blue-2.png";
    addCssExtraHeader(this, "webPortalLoggedOut.css");
}

TwebModeloSemMenu::TwebModeloSemMenu(TIWApplication& app) : TWebModelo(app)
{
    processor->MasterTemplate = "default-no-menu.html";
}

void TwebModeloSemMenu::IWAppFormCreate()
{
    TWebModelo::IWAppFormCreate();
    addCssExtraHeader(this, "webPortalLoggedIn.css");
    addCssExtraHeader(this, "default-no-menu.css");
}

void UserMessage(const std::string& mensagem, const std::string& titulo, int flags)
{
    (void)flags;
    if (TIWApplication* app = WebApplication())
        app->AddToInitProc(MessageScript(mensagem, titulo));
}
