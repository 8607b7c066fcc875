/*
 * Builds the candidate's home and the list of open processes, plus the vacancy dialog that the
 * process detail pages also use. Each page render runs the base render first, stops if
 * desconectado() is true, then detaches the data source, replaces the query, installs the status
 * text hook and attaches the new query. Links in the grid carry a row's id, which the click
 * handlers read back from the sender's Hint to open the detail or load a vacancy. The dialog works
 * in two steps: carregar fetches the rows and preencher copies them to the labels during a render.
 * Data sources only point at queries that the page or dialog owns.
 */
#include "wHomeCandidato.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "IWApplication.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessor.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uDrawPopUpGrid.h"
#include "uListas.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"
#include "wHomeCandidatoDetalheProcesso.h"

namespace
{

const char* const kCssGrade = "table table-striped table-bordered table-hover";

// Runs for a heading cell of the grids and marks it with data-class "expand"; the column index is
// ignored, so the headings are all treated alike.
void cabecalhoExpande(int, TIWHTMLTag& tag)
{
    tag.AddStringParam("data-class", "expand");
}

// Recovers the row id that a grid link carries in its Hint. A null sender, or a Hint that is not a
// number, gives 0 instead of an exception.
int32_t referencia(TIWControl* sender)
{
    return sender ? static_cast<int32_t>(StrToIntDef(sender->Hint, 0)) : 0;
}

// Shared by the home and the list so that their first six columns stay the same. The home gets a
// seventh, untitled column for the vacancy button. Columns without a field name have no data of
// their own and are filled by the page's OnRenderCell. A column added or moved here must also be
// changed in the class arrays and column numbers of both render methods.
TIWDBGridRH* gradeProcessos(TWebModelo& pagina, TDataSource* ds, bool home)
{
    auto* g = pagina.Create<TIWDBGridRH>("dbgProcessos");
    g->Css = kCssGrade;
    g->DataSource = ds;
    g->Columns = {{"", "", ""},
                  {"", "Processo", ""},
                  {"datainicio", "Início", ""},
                  {"qtdVagas", "Vagas", ""},
                  {"nomeFamiliaCargo_Cargo", "Cargo/Família do Cargo", ""},
                  {"ProcStatus", "Status", ""}};
    if (home)
        g->Columns.push_back({"", "", ""});
    g->OnHTMLHeadCol = cabecalhoExpande;
    return g;
}

} // namespace

// Replaces the field's display text with the description that matches the code in the origin
// column. The hook belongs to the field of this query object, so it has to be installed again each
// time a page opens a new query.
void mostrarStatusProcesso(TExADOQuery& processos, const char* campo, const char* origem)
{
    // The lambda runs later, when a cell is drawn, so it keeps its own copy of the column name
    // rather than the caller's pointer.
    const std::string coluna = origem;
    processos.FieldByName(campo).OnGetText = [coluna](TField& f, std::string& t, bool) {
        TDataSet& ds = f.DataSet();
        t = ds.IsEmpty() ? std::string()
                         : descricaoCodigo(putStatusProcessoSeletivo, ds.FieldByName(coluna).AsString());
    };
}

void abrirDetalheProcesso(int32_t idProcesso, const std::string& classeOrigem)
{
    // The form is created by class name and the cast gives null if the result is not the detail
    // page, in which case nothing opens. The process id must be set before Show, because the
    // detail's render queries by it.
    auto* pagina = dynamic_cast<TWebHomeCandidatoDetalheProcesso*>(CreateWebForm("TWebHomeCandidatoDetalheProcesso"));
    if (!pagina)
        return;
    pagina->fIdProcesso = idProcesso;
    pagina->setFormOrigemClass(classeOrigem);
    pagina->Show();
}

// The vacancy dialog.

TDialogoVaga::TDialogoVaga(TWebModelo& pagina)
    : fPagina(pagina), dsVaga(std::make_unique<TDataSource>()), dsCamposAdicionais(std::make_unique<TDataSource>())
{
    // The labels and the grid below are created inside this region, not directly on the page. The
    // dialog keeps a reference to the page for its start-up calls, so the page must outlive it.
    regionVagas = criarModal(pagina, "regionVagas",
                             {.modelo = "regionHomeCandidatosVagas.html",
                              .titulo = "Detalhes da vaga",
                              .icone = "fa fa-search",
                              .fechar = true});
    // Creates a label inside the region with the common style; the long description replaces that
    // style further down.
    const auto rotulo = [this](const char* nome) {
        auto* l = regionVagas->Create<TIWLabelRH>(nome);
        l->Css = "textfield";
        return l;
    };
    lblData = rotulo("lblData");
    lblQtdVagas = rotulo("lblQtdVagas");
    lblTipoColaborador = rotulo("lblTipoColaborador");
    lblHorarioTrabalho = rotulo("lblHorarioTrabalho");
    lblValorRemunaracao = rotulo("lblValorRemunaracao");
    lblDataPrevAdmissao = rotulo("lblDataPrevAdmissao");
    lblRemuneracao = rotulo("lblRemuneracao");
    lblEscolaridadeMinima = rotulo("lblEscolaridadeMinima");
    lblCargo = rotulo("lblCargo");
    lblFuncao = rotulo("lblFuncao");
    lblHierarquia = rotulo("lblHierarquia");
    lblDepartamento = rotulo("lblDepartamento");
    lblCaptionFamiliaCargo = rotulo("lblCaptionFamiliaCargo");
    lblDescricaoRequisicao = rotulo("lblDescricaoRequisicao");
    lblDescricaoRequisicao->Css = "modal-textarea";
    dbgCamposAdicionais = regionVagas->Create<TIWDBGridRH>("dbgCamposAdicionais");
    dbgCamposAdicionais->Css = kCssGrade;
    dbgCamposAdicionais->DataSource = dsCamposAdicionais.get();
    dbgCamposAdicionais->Columns = {{"descricao", "Descrição", ""}, {"valor", "Valor", ""}};
    dbgCamposAdicionais->OnRenderCell = [](TIWGridCell& cell, int, int aCol) {
        if (aCol == 0)
            cell.Css = "table-field-descricao";
    };
    dbgCamposAdicionais->OnHTMLHeadCol = cabecalhoExpande;
}

// Members are destroyed in reverse order of declaration, so the two queries go before the data
// sources. Detaching first keeps the sources from pointing at destroyed rows.
TDialogoVaga::~TDialogoVaga()
{
    dsVaga->DataSet = nullptr;
    dsCamposAdicionais->DataSet = nullptr;
}

void TDialogoVaga::carregar(int32_t idRequisicao, const std::string& colunaExtras)
{
    // Assigning the new query destroys the previous one, so the source lets go of it first. The
    // same order is used for the extra fields below.
    dsVaga->DataSet = nullptr;
    vaga = consultarDetalhesVaga(idRequisicao);
    dsVaga->DataSet = vaga.get();
    dsCamposAdicionais->DataSet = nullptr;
    extras.reset();
    // When the setting is off, extras stays null, and preencher takes that null as the sign to
    // hide the grid. Resetting it beforehand drops the extra fields of a vacancy opened earlier.
    if (ExibirCamposAdicionais(colunaExtras))
    {
        extras = consultaCamposAdicionaisProcesso(idRequisicao);
        dsCamposAdicionais->DataSet = extras.get();
    }
}

// Meant to run on each render, since the start-up calls it adds belong to the page being rendered.
// The grid's visibility is settled before the early return, so it is also hidden while no vacancy
// is loaded; in that case the labels keep their captions.
void TDialogoVaga::preencher(bool naHome, bool descricaoDupla)
{
    dbgCamposAdicionais->Visible = extras != nullptr;
    if (extras)
        fPagina.addReadyLine("fieldsetControl('camposAdicionais');");
    if (!vaga || vaga->IsEmpty())
        return;
    TExADOQuery& v = *vaga;
    const TTextosVaga t = textosVaga(v, naHome);
    // A null date becomes an empty caption; converting it directly would print the zero date.
    const auto data = [&v](const char* campo) {
        return v.FieldByName(campo).IsNull() ? std::string() : DateToStr(v.FieldByName(campo).AsDateTime());
    };
    lblData->Caption = data("dataRequisicao");
    lblQtdVagas->Caption = v.FieldByName("qtdVagas").AsString();
    lblTipoColaborador->Caption = t.tipoColaborador;
    lblHorarioTrabalho->Caption = t.horario;
    lblDescricaoRequisicao->Caption = t.descricao;
    // The description block is opened only when there is text to show. Pages whose template has a
    // second description block pass descricaoDupla as true: the process details do, the home does
    // not.
    if (!t.descricao.empty())
    {
        fPagina.addReadyLine("fieldsetControl('descricaoProcesso');");
        if (descricaoDupla)
            fPagina.addReadyLine("fieldsetControl('descricaoProcesso2');");
    }
    lblEscolaridadeMinima->Caption = t.escolaridadeMinima;
    lblCaptionFamiliaCargo->Caption = t.captionCargo;
    lblCargo->Caption = t.cargo;
    lblDataPrevAdmissao->Caption = t.dataPrevAdmissao;
    lblDepartamento->Caption = t.departamento;
    lblFuncao->Caption = t.funcao;
    lblHierarquia->Caption = t.hierarquia;
    // Exactly one of the two pay labels is visible: the amount when it is defined, otherwise the
    // one reading "Não definida".
    lblValorRemunaracao->Visible = t.remuneracaoDefinida;
    lblValorRemunaracao->Caption = t.remuneracao;
    lblRemuneracao->Visible = !t.remuneracaoDefinida;
    lblRemuneracao->Caption = t.remuneracaoDefinida ? std::string() : "Não definida";
}

// The home.

TWebHomeCandidato::TWebHomeCandidato(TIWApplication& app)
    : TWebModeloHomeCandidato(app), dsProcessos(std::make_unique<TDataSource>())
{
    Title = "Home Candidato";
    processor->Template = "webHomeCandidato.html";
    imgCandFoto = Create<TIWDBImageRH>("imgCandFoto");
    imgCandFoto->Css = "profile-img";
    imgCandFoto->AltText = "Foto do candidato";
    imgCandFoto->DataSource = DataSource1;
    imgCandFoto->DataField = "foto";
    lnkImgCoverCand = Create<TIWImage>("lnkImgCoverCand");
    lnkImgCoverCand->AltText = "Capa do perfil";
    lnkImgCoverCand->Css = "hidden-xs img-responsive profile-header-img";
    // Pairs the address of each label member with its control name, so one loop creates them all.
    // The names ending in Mobile are second copies of the same data, and the render gives both
    // copies the same caption. A label declared in the class but left out here would stay an
    // uninitialised pointer.
    for (auto [campo, nome] : {std::pair{&lblPrimeiroNome, "lblPrimeiroNome"},
                               {&lblSegundoNome, "lblSegundoNome"},
                               {&lblCPF, "lblCPF"},
                               {&lblEscolaridade, "lblEscolaridade"},
                               {&lblAreaInteresse, "lblAreaInteresse"},
                               {&lblCargos, "lblCargos"},
                               {&lblConuntProcesso, "lblConuntProcesso"},
                               {&lblCPFMobile, "lblCPFMobile"},
                               {&lblEscolaridadeMobile, "lblEscolaridadeMobile"},
                               {&lblAreaInteresseMobile, "lblAreaInteresseMobile"},
                               {&lblCargosMobile, "lblCargosMobile"},
                               {&lblConuntProcessoMobile, "lblConuntProcessoMobile"}})
        *campo = Create<TIWLabelRH>(nome);
    dbgProcessos = gradeProcessos(*this, dsProcessos.get(), true);
    dbgProcessos->OnRenderCell = [this](TIWGridCell& c, int r, int col) { dbgProcessosRenderCell(c, r, col); };
    dialogo = std::make_unique<TDialogoVaga>(*this);
}

// The query is declared after its data source and so is destroyed before it; the source is
// detached while both still exist.
TWebHomeCandidato::~TWebHomeCandidato()
{
    dsProcessos->DataSet = nullptr;
}

void TWebHomeCandidato::IWAppFormCreate()
{
    TWebModeloHomeCandidato::IWAppFormCreate();
    lnkImgCoverCand->ImageURL = URL_BASE() + "/files/kv9/img/superbox/s1.png";
    imgCandFoto->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-big.png";
    addCssExtraHeader(this, "candidatoHome.css");
    disableTitle();
}

void TWebHomeCandidato::IWAppFormRender()
{
    TWebModeloHomeCandidato::IWAppFormRender();
    if (desconectado())
        return;
    const TCandidatoSessao c = candidato();
    // Detach, replace, hook, attach: the old query is destroyed by the assignment, and the status
    // hook is in place before the grid can read the new rows.
    dsProcessos->DataSet = nullptr;
    processos = abrirProcessosAbertos(c.idPessoa, true);
    mostrarStatusProcesso(*processos);
    dsProcessos->DataSet = processos.get();
    dbgProcessos->Visible = !processos->IsEmpty();
    // Opens the "no information" block when there are no rows and hides it otherwise.
    AddReadyLine(processos->IsEmpty() ? "fieldsetControl('semInformacao');" : "controlVisibleFalse('semInformacao');");

    TExADOQuery& cand = dadosCandidato();
    // The candidate's row may be missing; each value read from it then falls back to empty text
    // instead of reading a field without a row.
    const std::string nome = cand.IsEmpty() ? std::string() : cand.FieldByName("nome").AsString();
    const std::string cpf = cand.IsEmpty() ? std::string() : Trim(cand.FieldByName("cpf").AsString());
    // The backslashes make the dots and the dash literal, so eleven plain digits such as
    // 12345678901 come out as 123.456.789-01.
    const std::string cpfFormatado = FormatMaskText("000\\.000\\.000\\-00;0;_", cpf);
    lblCPF->Caption = lblCPFMobile->Caption = cpfFormatado;
    lblEscolaridade->Caption = lblEscolaridadeMobile->Caption =
        cand.IsEmpty() ? std::string() : cand.FieldByName("grau_esco").AsString();
    lblAreaInteresse->Caption = lblAreaInteresseMobile->Caption =
        cand.IsEmpty() ? std::string() : cand.FieldByName("areaInteresse").AsString();
    lblCargos->Caption = lblCargosMobile->Caption = cargosPretendidos(c.idCandidato);
    lblConuntProcesso->Caption = lblConuntProcessoMobile->Caption = std::to_string(processos->RecordCount());
    lblPrimeiroNome->Caption = PrimeiraLetraMaiscula(getPrimeiroNome(nome));
    lblSegundoNome->Caption = PrimeiraLetraMaiscula(getSegundoNome(nome));
    // DetalhesClick only loads the vacancy; its labels are filled here when the page renders.
    // Until a vacancy has been loaded, this call just hides the extra-field grid.
    dialogo->preencher(true, false);
}

void TWebHomeCandidato::dbgProcessosRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    // One class for each of the seven columns, indexed by aCol without a range check, so the array
    // must grow with the grid. Columns 3 to 5 are hidden on extra-small screens and column 0
    // appears only there.
    static const char* const classes[] = {"visible-xs", "", "", "hidden-xs", "hidden-xs", "hidden-xs", ""};
    cell.Css = classes[aCol];
    // Row 0 is the heading, which gets its class but no link. The later rows read the query's
    // current record, so the cell is built from whatever row the query stands on.
    if (aRow == 0 || !processos || processos->IsEmpty())
        return;
    TExADOQuery& p = *processos;
    switch (aCol)
    {
    case 0:
        cell.Css = "visible-xs badge-container";
        break;
    case 1:
        cell.Link = linkCelula(p.FieldByName("id").AsString(), p.FieldByName("nome").AsString(), {},
                               [this](TIWControl* s) { clickDetalhes(s); });
        break;
    case 6:
        // A process without a requisition has no vacancy to show, so its cell stays without a
        // button.
        if (!Trim(p.FieldByName("idRequisicao").AsString()).empty())
        {
            cell.Link = linkCelula(p.FieldByName("idRequisicao").AsString(), {}, "btn btn-default",
                                   [this](TIWControl* s) { DetalhesClick(s); });
            // The button shows an icon and no text, so the title and aria-label are what name it
            // for the user.
            cell.Link->Icon = {"fa fa-search", TIconPosition::ipOnly};
            cell.Link->Attributes = {{"title", "Detalhes da vaga"}, {"aria-label", "Detalhes da vaga"}};
        }
        break;
    default:
        break;
    }
}

void TWebHomeCandidato::clickDetalhes(TIWControl* sender)
{
    if (verificarCandExiste())
        abrirDetalheProcesso(referencia(sender), "TWebHomeCandidato");
}

// Loading replaces the vacancy opened before, and comes before ShowModal so that the render has
// the chosen row to fill the labels from.
void TWebHomeCandidato::DetalhesClick(TIWControl* sender)
{
    if (!verificarCandExiste())
        return;
    dialogo->carregar(referencia(sender), "camposAdicionaisProcAtivos");
    dialogo->regionVagas->ShowModal();
}

// The open-process list.

TWebHomeCandidatoListaProcesso::TWebHomeCandidatoListaProcesso(TIWApplication& app)
    : TWebModeloHomeCandidato(app), dsProcessos(std::make_unique<TDataSource>())
{
    Title = "Processos ativos";
    processor->Template = "webHomeCandidatoListaProcessos.html";
    lblConuntProcesso = Create<TIWLabelRH>("lblConuntProcesso");
    dbgProcessos = gradeProcessos(*this, dsProcessos.get(), false);
    dbgProcessos->OnRenderCell = [this](TIWGridCell& c, int r, int col) { dbgProcessosRenderCell(c, r, col); };
}

TWebHomeCandidatoListaProcesso::~TWebHomeCandidatoListaProcesso()
{
    dsProcessos->DataSet = nullptr;
}

TGuardaPagina TWebHomeCandidatoListaProcesso::guarda() const
{
    return {aCandidato, "processos_seletivos", false};
}

void TWebHomeCandidatoListaProcesso::IWAppFormCreate()
{
    TWebModeloHomeCandidato::IWAppFormCreate();
    addCssExtraHeader(this, "candidatoSelecaoProcessosAtivos.css");
}

void TWebHomeCandidatoListaProcesso::IWAppFormRender()
{
    TWebModeloHomeCandidato::IWAppFormRender();
    if (!desconectado())
        consultarProcessos();
}

// Follows the same detach, replace, hook and attach order as the home's render, and passes false
// where the home passes true. The counter and the grid's visibility are taken from the query just
// opened.
void TWebHomeCandidatoListaProcesso::consultarProcessos()
{
    dsProcessos->DataSet = nullptr;
    processos = abrirProcessosAbertos(candidato().idPessoa, false);
    mostrarStatusProcesso(*processos);
    dsProcessos->DataSet = processos.get();
    lblConuntProcesso->Caption = std::to_string(processos->RecordCount());
    dbgProcessos->Visible = !processos->IsEmpty();
    if (processos->IsEmpty())
        AddReadyLine("fieldsetControl(\"semInformacao\");");
}

void TWebHomeCandidatoListaProcesso::dbgProcessosRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    static const char* const classes[] = {"visible-xs", "", "", "", "hidden-xs", "hidden-xs"};
    cell.Css = classes[aCol];
    if (aRow == 0 || !processos || processos->IsEmpty())
        return;
    TExADOQuery& p = *processos;
    // Column 0 exists for small screens: its pop-up repeats the values of columns 4 and 5, which
    // are hidden there.
    if (aCol == 0)
    {
        cell.Css = "visible-xs btn-container";
        TDrawPopUpGrid popup(true);
        popup.addInfo("Cargo/Família do Cargo", p.FieldByName("nomeFamiliaCargo_Cargo").AsString());
        // DisplayText goes through the OnGetText hook and gives the status description; AsString
        // would bypass the hook.
        popup.addInfo("Status", p.FieldByName("ProcStatus").DisplayText());
        cell.Markup = popup.getHTML(true);
    }
    else if (aCol == 1)
        cell.Link = linkCelula(p.FieldByName("id").AsString(), p.FieldByName("nome").AsString(), {},
                               [this](TIWControl* s) { clickDetalhes(s); });
}

// Names this list as the origin, so that "Voltar" in the detail returns here and not to the home.
void TWebHomeCandidatoListaProcesso::clickDetalhes(TIWControl* sender)
{
    if (verificarCandExiste())
        abrirDetalheProcesso(referencia(sender), "TWebHomeCandidatoListaProcesso");
}
