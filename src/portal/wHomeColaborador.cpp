/*
 * Runs the employee's landing page from first display to clicks. The constructor makes the
 * controls, the create handler settles what holds for the page's life, and each render reads the
 * record, notices, attachments and birthdays again and binds them to the data sources.
 * RequestFinished then drops the data sets and the controls that can be made again, so between
 * requests the open notice lives on only in plain members such as its id, title and text. Click
 * handlers therefore have to reopen a data set they find null before using it.
 */
#include "wHomeColaborador.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWDBImageRH.h"
#include "IWDrawDbListRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessor.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "TStrings.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uListas.h"
#include "uPoolConexao.h"
#include "wAcessoWeb.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

namespace
{

} // namespace

TWebHomeColaborador::TWebHomeColaborador(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsAvisos(std::make_unique<TDataSource>()),
      dsAnexos(std::make_unique<TDataSource>()), dsAniversariante(std::make_unique<TDataSource>())
{
    // The notices' list is made here and not in criarControlesHome because soltarControles does
    // not let it go: the click handlers of the links it wrote have to be there when the next
    // request brings a click.
    Title = "Home Colaborador";
    processor->Template = "webHomeColaborador.html";
    criarControlesHome();

    dbgAvisos = Create<TIWDrawDbListRH>("dbgAvisos");
    dbgAvisos->DataSource = dsAvisos.get();
    // Reads the row qryAvisos stands on, so the query must be open and bound to dsAvisos when the
    // list is written; lerListas sees to that before each render.
    dbgAvisos->OnDrawRow = [this](TIWHTMLTag& tag, TIWRenderContext& context) {
        const int32_t id = static_cast<int32_t>(qryAvisos->FieldByName("id").AsInteger());
        const TDateTime inicio = qryAvisos->FieldByName("datainicio").AsDateTime();
        tag.AddClass("row");
        auto& icones = tag.AddTag("div")
                           .AddStringParam("class", "col-xs-2 col-sm-1 col-md-1 col-lg-1 news-complement")
                           .AddTag("div")
                           .AddStringParam("class", "row");
        auto& data = icones.AddTag("div")
                         .AddStringParam("class", "col-xs-6 col-sm-6 col-md-6 col-lg-6 news-complement-icon")
                         .AddTag("time")
                         .AddStringParam("class", "icon date-panel")
                         .AddStringParam("datetime", FormatDateTime("yyyy-mm-dd", inicio));
        // Copy counts from 1, so this takes the first three characters of the weekday's name.
        data.AddTag("strong").AddText(Copy(DiaDaSemana(inicio), 1, 3));
        data.AddTag("span").AddText(FormatDateTime("dd", inicio));
        auto& anexo =
            icones.AddTag("div").AddStringParam("class", "col-xs-6 col-sm-6 col-md-6 col-lg-6 news-complement-icon");
        // ligarAnexos fills this set once per render, which spares a search of the attachments for
        // each notice.
        if (avisosComAnexo.count(id))
        {
            anexo.AddTag("span")
                .AddStringParam("class", "fa fa-files-o btn-file-icon btn-file")
                .AddStringParam("aria-hidden", "true");
            // The icon is hidden from screen readers, so this text tells them what it shows.
            anexo.AddTag("span").AddStringParam("class", "sr-only").AddText("Possui anexos");
        }
        auto& texto = tag.AddTag("div").AddStringParam("class", "col-xs-10 col-sm-11");
        auto& titulo = texto.AddTag("h6").AddStringParam("class", "no-margin");
        // The hint carries the notice's id to clickAviso, which has no other way to know the row:
        // notice 42 gets the hint "42" and the link name "LNKAVISO42".
        dbgAvisos->linkDaLinha(titulo,
                               TIWGridLink{.Hint = std::to_string(id),
                                           .Caption = qryAvisos->FieldByName("titulo").AsString(),
                                           .OnClick = [this](TIWControl* s) { clickAviso(s); }},
                               context, formatNomeLinkAviso(id));
        texto.AddTag("p").AddText(resumoAviso(qryAvisos->FieldByName("texto").AsString()));
        tag.AddTag("div").AddStringParam("class", "col-sm-12").AddTag("hr");
    };
}

// Called by the constructor and again by refazerControles, so it makes only controls that
// soltarControles lets go, and leaves captions, items and other settings to ligarControlesHome.
void TWebHomeColaborador::criarControlesHome()
{
    imgColabFoto = Create<TIWDBImageRH>("imgColabFoto");
    imgColabFoto->Css = "profile-img";
    imgColabFoto->AltText = "Foto do colaborador";
    imgColabFoto->DataSource = DataSource1;
    imgColabFoto->DataField = "foto";
    lbldatanascimento = Create<TIWDBLabelRH>("lbldatanascimento");
    lbldatanascimento->Css = "textfield";
    lbldatanascimento->DataSource = DataSource1;
    lbldatanascimento->DataField = "datanascimento";
    lblEstadoCivil = Create<TIWLabelRH>("lblEstadoCivil");
    lblEstadoCivil->Css = "textField";
    lblEscolaridade = Create<TIWDBLabelRH>("lblEscolaridade");
    lblEscolaridade->Css = "textfield";
    lblEscolaridade->DataSource = DataSource1;
    lblEscolaridade->DataField = "grau_nome";
    lnkImgCoverColab = Create<TIWLinkRH>("lnkImgCoverColab");
    // The link only carries the cover picture set in ligarControlesHome and has no click handler.
    lnkImgCoverColab->Enabled = false;
    lblCountNoticias = Create<TIWLabelRH>("lblCountNoticias");
    lblPrimeiroNome = Create<TIWLabelRH>("lblPrimeiroNome");
    lblSegundoNome = Create<TIWLabelRH>("lblSegundoNome");
    lblCargoNome = Create<TIWLabelRH>("lblCargoNome");
    lblApelido = Create<TIWLabelRH>("lblApelido");
    lblUltimoLogin = Create<TIWLabelRH>("lblUltimoLogin");
    lblUltimoLogin->Css = "textField";
    listAniversariantes = Create<TIWDrawDbListRH>("listAniversariantes");
    listAniversariantes->Css = "list-inline friends-list";
    listAniversariantes->DataSource = dsAniversariante.get();
    listAniversariantes->OnDrawRow = [this](TIWHTMLTag& tag, TIWRenderContext&) {
        TIWDBImageRH& foto = fotoDaLinha(dsAniversariante.get(), "birthday-photo");
        const std::string pessoa = qrAniversariantes->FieldByName("nome").AsString();
        foto.AltText = pessoa;
        tag.AddClass("birthday-item");
        // One picture control serves all the rows, so its markup has to be taken now, with the
        // data set on this person and the alternative text already set. It goes in raw because it
        // is markup already, while the name and date below are added as text.
        tag.AddRawHTML(marcacaoDaFoto(*this, foto));
        tag.AddTag("span").AddStringParam("class", "birthday-name").AddText(PrimeiraLetraMaiscula(pessoa));
        tag.AddTag("span")
            .AddStringParam("class", "birthday-date")
            .AddText(qrAniversariantes->FieldByName("dataniver").AsString());
    };

    cmbExibirListaNiver = Create<TIWComboboxRH>("cmbExibirListaNiver");
    cmbExibirListaNiver->Css = "form-control";
    cmbExibirListaNiver->OnChange = [this](TIWControl*) { cmbExibirListaNiverChange(); };
    lnkAniversariantes = Create<TIWLinkRH>("lnkAniversariantes");
    lnkAniversariantes->Caption = "Aniversariantes";
    lnkAniversariantes->OnClick = [this](TIWControl*) {
        // The access point is checked at the click itself; with no session, no employee view or no
        // such access, the click does nothing.
        const TAcessoWeb* visao = sessao() ? sessao()->getAcessosColaborador() : nullptr;
        if (visao && visao->temAcesso("quadro_aniversariantes"))
            abrirPagina("TwebHomeColaboradorQuadroAniversariantes");
    };

    regionAvisos =
        criarModal(*this, "regionAvisos", {.modelo = "regionHomeColaboradorAvisos.html", .icone = "fa-bullhorn"});
    // Closing forgets the notice, so that the next render neither reopens the dialog nor narrows
    // the attachments. The data set may already have been let go by then, hence the test.
    regionAvisos->OnCloseModal = [this](TIWControl*) {
        idAvisoAberto = 0;
        if (qryAnexos)
            qryAnexos->setFiltered(false);
    };
    // The control is given the address of textoAberto, not its value: clickAviso only changes the
    // member and never writes to the control. The attachments' list below is tied to aAvisosLinks
    // in the same way, so both members must live as long as the dialog.
    txtRegionTexto = criarTextoAviso(*regionAvisos, &textoAberto);
    lblAnexos = regionAvisos->Create<TIWLabelRH>("lblAnexos");
    lblAnexos->Caption = "Arquivos anexos";
    // Turns the label's element into a bare h4 heading, without the attributes it had been given
    // so far.
    lblAnexos->OnHTMLTag = [](TIWControl*, TIWHTMLTag& tag) {
        tag.SetTagName("h4");
        tag.ClearParams();
    };
    lstAnexos = criarListaAnexos(*regionAvisos, dsAnexos.get(), &aAvisosLinks);
}

TWebHomeColaborador::~TWebHomeColaborador()
{
    // The queries are declared after the data sources and so are destroyed before them; unhooking
    // here keeps a source from pointing to a query that is gone.
    for (auto* ds : {dsAvisos.get(), dsAnexos.get(), dsAniversariante.get()})
        ds->DataSet = nullptr;
}

void TWebHomeColaborador::IWAppFormCreate()
{
    // The base handler goes first; the lines below already use the employee's record and the
    // session.
    TWebModeloHomeColaborador::IWAppFormCreate();
    const std::string tipo = Trim(textoCampo(colaborador(), "tipoPessoa"));
    // What is read from here on is kept in plain members, because ligarControlesHome needs it
    // again each time the controls are remade and should not have to read the configuration anew.
    const TConfigAniversario config = lerConfigAniversario();
    fSomenteMinhaEmpresa = config.somenteMinhaEmpresa;
    const std::vector<std::string> tipos = tiposPessoaPainel(config.acessoPainelAniv);
    // An employee without a person type is never offered the choice, whatever the configured list
    // holds.
    fMostraExibirListaNiver = !tipo.empty() && std::find(tipos.begin(), tipos.end(), tipo) != tipos.end();
    fEstadoCivil = descricaoLista(putEstadoCivil, textoCampo(colaborador(), "estadocivil"));
    // The same test guards the caption of lblUltimoLogin in ligarControlesHome; the two must stay
    // alike, or the page would treat the block and its text differently.
    if (const TWebUser* u = sessao()->getWebUser(aColaborador); u && !u->getLastLogin().isZero())
        AddToInitProc("fieldsetControl('divUltimoAcesso');");
    addCssExtraHeader(this, "colaboradorHome.css");
    addCssExtraHeader(this, "modal.css");
    ligarControlesHome();
}

// What the create handler gives the controls that refazerControles makes again.
void TWebHomeColaborador::ligarControlesHome()
{
    // The position is the meaning: item 0 hides the name and item 1 shows it. The render and
    // cmbExibirListaNiverChange both rely on this order.
    cmbExibirListaNiver->Clear();
    cmbExibirListaNiver->AddItem("Ocultar meu nome nas listas de aniversariantes");
    cmbExibirListaNiver->AddItem("Exibir meu nome nas listas de aniversariantes");
    cmbExibirListaNiver->ItemIndex = 1;
    cmbExibirListaNiver->NoSelectionText.clear();
    cmbExibirListaNiver->Visible = fMostraExibirListaNiver;
    lblEstadoCivil->Caption = fEstadoCivil;
    if (const TWebUser* u = sessao()->getWebUser(aColaborador); u && !u->getLastLogin().isZero())
        lblUltimoLogin->Caption = FormatDateTime("dd/mm/yyyy hh:nn:ss", u->getLastLogin());
    lnkImgCoverColab->ImageOptions = {URL_BASE() + "/files/kv9/img/superbox/s1.png", "Capa do perfil",
                                      "img-responsive profile-header-img"};
    // Stands in for the photo when the record has none.
    imgColabFoto->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-big.png";
    disableTitle();
    regionAvisos->addButton("Fechar", "btn btn-default");
    // The notice open in the dialog stays open.
    if (idAvisoAberto > 0)
        mostrarAviso();
}

void TWebHomeColaborador::mostrarAviso()
{
    // Works from members alone and reads no data set, so it serves both the click and
    // ligarControlesHome, which may run before the lists are read. A notice without attachments
    // loses both the heading and the list.
    lblAnexos->Visible = lstAnexos->Visible = !aAvisosLinks.empty();
    regionAvisos->Caption = tituloAberto;
    regionAvisos->ShowModal();
}

void TWebHomeColaborador::soltarControles()
{
    // The dialog's children (its text, the attachments' list) go with it.
    txtRegionTexto = nullptr;
    lblAnexos = nullptr;
    lstAnexos = nullptr;
    // Each control made directly on the page by criarControlesHome has to be named here; one left
    // out would stay on the page and be made a second time under the same name by
    // refazerControles.
    soltar(imgColabFoto, lbldatanascimento, lblEstadoCivil, lblEscolaridade, lnkImgCoverColab, lblCountNoticias,
           lblPrimeiroNome, lblSegundoNome, lblCargoNome, lblApelido, lblUltimoLogin, listAniversariantes,
           cmbExibirListaNiver, lnkAniversariantes, regionAvisos);
    TWebModeloHomeColaborador::soltarControles();
}

void TWebHomeColaborador::refazerControles()
{
    // Same order as at the start: the base's controls, then this page's, then their settings,
    // which write to the new controls and may show the dialog again.
    TWebModeloHomeColaborador::refazerControles();
    criarControlesHome();
    ligarControlesHome();
}

// An idle session on the home keeps the page's state (the notice open in the dialog, the clicks of the notices' links
// its list wrote) and little else: the data sets and the menu go as on every page of the area, and the controls
// refazerControles makes again.
void TWebHomeColaborador::RequestFinished()
{
    soltarDados();
    soltarPagina();
}

void TWebHomeColaborador::IWAppFormRender()
{
    // Has to precede the base render, which builds the menu: its badge takes the count from
    // avisosNaoLidosListados, and that needs qryAvisos.
    lerListas();
    TWebModeloHomeColaborador::IWAppFormRender();
    // Has to precede ligarAnexos, which narrows the attachments whenever an id is set; with the
    // dialog closed they stay unfiltered.
    if (!regionAvisos->Aberto())
        idAvisoAberto = 0;
    ligarAnexos();
    ligarAniversariantes();

    lblCountNoticias->Caption = std::to_string(qryAvisos->RecordCount());
    const std::string nome = textoCampo(colaborador(), "nome");
    lblPrimeiroNome->Caption = PrimeiraLetraMaiscula(getPrimeiroNome(nome));
    lblSegundoNome->Caption = PrimeiraLetraMaiscula(getSegundoNome(nome));
    lblCargoNome->Caption = PrimeiraLetraMaiscula(textoCampo(colaborador(), "cargo_nome"));
    lblApelido->Caption = PrimeiraLetraMaiscula(textoCampo(colaborador(), "apelido"));
    const std::string exibir = Trim(textoCampo(colaborador(), "portal_exibirListaAniversario"));
    // A blank value counts as consent to be shown: "" and "1" select item 1, anything else, such
    // as "0", selects item 0.
    cmbExibirListaNiver->ItemIndex = exibir.empty() || exibir == "1" ? 1 : 0;
}

std::optional<int> TWebHomeColaborador::avisosNaoLidosListados() const
{
    // No value means the notices have not been read, which the caller can tell apart from a count
    // of 0.
    return qryAvisos ? std::optional<int>(qryAvisos->RecordCount()) : std::nullopt;
}

void TWebHomeColaborador::soltarDados()
{
    TWebModeloHomeColaborador::soltarDados();
    // The sources are unhooked before the queries are freed, so that no control can reach a
    // deleted data set through them.
    for (auto* ds : {dsAvisos.get(), dsAnexos.get(), dsAniversariante.get()})
        ds->DataSet = nullptr;
    qryAvisos.reset();
    qryAnexos.reset();
    qrAniversariantes.reset();
}

// The employee's record with the server's clock, then in one more round trip what those give: the unread notices
// (before the menu is made: its badge counts the same ones), the attachments of the notices in force and the
// birthdays.
void TWebHomeColaborador::lerListas()
{
    lerColaboradorEDataHora();
    const TLotacaoColaborador lotacaoAtual = lotacao();
    const TDateTime hoje = getDataHoraServidor();
    const TUserSession* s = sessao();
    // Stays 0 unless the session's birthday option is "E" and a manager is logged in; 0 means no
    // manager's team. It is a member because cmbExibirListaNiverChange rebuilds the list later
    // with the same choice.
    idGestorAniversario = 0;
    if (Trim(s->getOpcaoAniversariantes()) == "E")
        if (const TWebUser* gestor = s->getWebUser(aGestor))
            idGestorAniversario = gestor->getId();
    const TFiltroAniversario filtro = filtroAniversario(idGestorAniversario);
    // Unhooked before the assignments below destroy the queries of an earlier read.
    dsAvisos->DataSet = nullptr;
    dsAnexos->DataSet = nullptr;
    dsAniversariante->DataSet = nullptr;
    // The three queries are made on one leased connection and opened together by abrirJuntas,
    // which saves a round trip for each.
    auto lease = wPoolConexao().obter(false);
    qryAvisos = abrirAvisosColaborador(lotacaoAtual, hoje, true, "qa.dataInicio desc", lease.get());
    qryAnexos = abrirAnexosAvisos(hoje, lease.get());
    qrAniversariantes = abrirAniversariantes(janelaAniversario(hoje), filtro, lease.get());
    const std::vector<TADOQuery*> consultas = {qryAvisos.get(), qryAnexos.get(), qrAniversariantes.get()};
    // The data sets stay with the page after the lease goes back, also when one of them failed.
    const auto soltarConexao = [&consultas] {
        for (TADOQuery* q : consultas)
            if (q)
                q->setConnection(nullptr);
    };
    try
    {
        TADOQuery::abrirJuntas(*lease, consultas);
    }
    catch (const std::exception&)
    {
        // The lease goes back while the exception unwinds, and the queries are already members of
        // the page: they must lose the connection first, or they would keep pointing to one that
        // others may use.
        soltarConexao();
        throw;
    }
    soltarConexao();
    // Only after soltarConexao, since from here on the connection can serve another request.
    lease.liberar();
    // The other two sources are bound in ligarAnexos and ligarAniversariantes, which prepare their
    // lists first.
    dsAvisos->DataSet = qryAvisos.get();
}

void TWebHomeColaborador::abrirAvisos()
{
    // For a click that comes after the data sets were let go. The arguments match those in
    // lerListas, so the click is looked up in the same kind of list the page showed.
    dsAvisos->DataSet = nullptr;
    qryAvisos = abrirAvisosColaborador(lotacao(), getDataHoraServidor(), true, "qa.dataInicio desc");
    dsAvisos->DataSet = qryAvisos.get();
}

void TWebHomeColaborador::abrirAnexos()
{
    // A fresh read holds the attachments of all the notices in force; ligarAnexos narrows them
    // again, so idAvisoAberto must be set before this is called.
    dsAnexos->DataSet = nullptr;
    qryAnexos = abrirAnexosAvisos(getDataHoraServidor());
    ligarAnexos();
}

void TWebHomeColaborador::ligarAnexos()
{
    // Must run before the filter below: on the filtered set, only the open notice would be found
    // to have attachments and the other rows would lose their icon.
    avisosComAnexo = avisosComAnexos(*qryAnexos);
    if (idAvisoAberto > 0)
        filtrarAnexosAviso(*qryAnexos, idAvisoAberto);
    // The steps above may have moved the data set, and the list should begin at its first row.
    qryAnexos->First();
    dsAnexos->DataSet = qryAnexos.get();
}

TFiltroAniversario TWebHomeColaborador::filtroAniversario(int32_t idGestor)
{
    TFiltroAniversario filtro;
    filtro.idGestor = idGestor;
    // A manager's team takes precedence over the company rule: with manager 7 the company code
    // stays blank even when the configuration asks for it, and with 0 it is filled only if it
    // does.
    if (idGestor == 0 && fSomenteMinhaEmpresa)
        filtro.codHierarquia = textoCampo(colaborador(), "codHierarquia");
    filtro.limite = 5;
    return filtro;
}

void TWebHomeColaborador::montaAniversariante(int32_t idGestor)
{
    // Unhooked first, because the assignment below frees the query the source points to.
    dsAniversariante->DataSet = nullptr;
    qrAniversariantes = abrirAniversariantes(janelaAniversario(getDataHoraServidor()), filtroAniversario(idGestor));
    ligarAniversariantes();
}

void TWebHomeColaborador::ligarAniversariantes()
{
    dsAniversariante->DataSet = qrAniversariantes.get();
    listAniversariantes->Visible = !qrAniversariantes->IsEmpty();
}

void TWebHomeColaborador::clickAviso(TIWControl* sender)
{
    // A missing sender or a hint that is not a number gives 0, which is turned away below.
    const int32_t id = sender ? static_cast<int32_t>(StrToIntDef(sender->Hint, 0)) : 0;
    // After a finished request the data sets are gone, so a click normally finds none and reads
    // the notices again.
    if (!qryAvisos)
        abrirAvisos();
    // Only a notice this page lists for the employee.
    if (id <= 0 || !qryAvisos->Locate("id", Variant(int64_t{id})))
        return;
    // Text and title are copied because the notice, once recorded as read, is no longer among the
    // unread ones the next render reads, while its dialog has to stay open.
    textoAberto = qryAvisos->FieldByName("texto").AsString();
    registrarLeituraAviso(idColaborador(), id, getDataHoraServidor());
    // Set before abrirAnexos, whose filter depends on it; processarAnexosAviso then sees only this
    // notice's files.
    idAvisoAberto = id;
    abrirAnexos();
    aAvisosLinks = processarAnexosAviso(*this, *qryAnexos, [this](TIWControl* s) {
        // The download click belongs to a later request, when the attachments have been let go.
        // Reading them again keeps the filter, as idAvisoAberto is still set.
        if (!qryAnexos)
            abrirAnexos();
        baixarAnexoAviso(*qryAnexos, s);
    });
    tituloAberto = qryAvisos->FieldByName("titulo").AsString();
    mostrarAviso();
}

void TWebHomeColaborador::cmbExibirListaNiverChange()
{
    // The order matters: the choice is saved, then the record is read again, since the render
    // takes the selected item from it, and last the birthdays, where the employee's own name may
    // now appear or vanish.
    gravarExibirAniversario(idColaborador(), cmbExibirListaNiver->ItemIndex == 1);
    reabrirColaborador();
    montaAniversariante(idGestorAniversario);
}
