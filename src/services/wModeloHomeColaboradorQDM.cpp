/*
 * Gives the workflow pages their session access, a modal with the diagram of a flow, and a task
 * list shared by the pages derived from the second class. A derived page calls carregarLista()
 * with a service method and its parameters; the answer becomes fTarefas, which feeds the grid
 * through dsTarefas. While a row is drawn, its display texts are kept in fTextosLinha, with
 * fLinhaEscrita telling which row they belong to. Clicks bring a task id back in the link's Hint,
 * and it is looked up in fTarefas before a form or diagram opens.
 */
#include "wModeloHomeColaboradorQDM.h"

#include "ApiUtil.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessor.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "uDrawPopUpGrid.h"
#include "uQDMPaginas.h"
#include "uQDMUserSession.h"
#include "uRestWSUtils.h"
#include "wFuncoesWeb.h"
#include "wHomeColaboradorQDMForm.h"
#include "wUserSession.h"

TWebModeloHomeColaboradorQDM::TWebModeloHomeColaboradorQDM(TIWApplication& app)
    : TWebModeloHomeColaborador(app), fImagem(std::make_unique<TDataSet>()), dsImagem(std::make_unique<TDataSource>())
{
    regionFluxo =
        criarModal(*this, "regionFluxo", {.modelo = "regionHomeColaboradorFluxo.html", .icone = "fa-code-fork"});
    lblNomeFluxo = regionFluxo->Create<TIWLabelRH>("lblNomeFluxo");
    txtdescricaoFluxo = regionFluxo->Create<TIWLabelRH>("txtdescricaoFluxo");
    txtdescricaoFluxo->Css = "qdm-descricao";
    imgFLuxo = regionFluxo->Create<TIWDBImageRH>("imgFLuxo");
    imgFLuxo->Css = "img-responsive";
    imgFLuxo->AltText = "Diagrama do fluxo";
    // The image control reads from a dataset field, so the diagram lives in a small in-memory
    // dataset with one blob field, which mostrarImagemFluxo() fills.
    fImagem->addFieldDef("imagem", TFieldType::ftBlob);
    fImagem->CreateDataSet();
    dsImagem->DataSet = fImagem.get();
    imgFLuxo->DataSource = dsImagem.get();
    imgFLuxo->DataField = "imagem";
}

// The source lets go of the dataset while both still exist, so it holds no pointer to a destroyed
// one.
TWebModeloHomeColaboradorQDM::~TWebModeloHomeColaboradorQDM()
{
    dsImagem->DataSet = nullptr;
}

void TWebModeloHomeColaboradorQDM::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    regionFluxo->Caption = "Detalhes do fluxo";
    regionFluxo->addButton("Fechar", "pull-left btn btn-default", [this](TIWControl*) { regionFluxo->HideModal(); });
    lblNomeFluxo->Caption.clear();
    txtdescricaoFluxo->Caption.clear();
}

// Throws when nobody is logged in, so callers can use the reference without checking for a
// session.
TQDMUserSession& TWebModeloHomeColaboradorQDM::qdm()
{
    if (!sessao())
        throw EBaseException("Não é possível carregar as informações do KV9 Workflow sem o login do colaborador.");
    return sessaoQDM(*sessao());
}

// Keeps a single record: the first call appends it and later calls edit it, so the image control
// finds the current diagram without moving the cursor.
void TWebModeloHomeColaboradorQDM::mostrarImagemFluxo(const std::string& base64)
{
    const std::string jpeg = diagramaJpegQDM(base64);
    if (fImagem->IsEmpty())
        fImagem->Append();
    else
        fImagem->Edit();
    // Clearing the field matters when a flow has no usable picture, or the diagram of the flow
    // opened before would stay on screen.
    if (jpeg.empty())
        fImagem->FieldByName("imagem").Clear();
    else
        fImagem->FieldByName("imagem").setAsString(jpeg);
    fImagem->Post();
}

void TWebModeloHomeColaboradorQDM::mostrarSemInformacao()
{
    // The script is handed over to run when the page initializes in the browser, not at this
    // point.
    AddToInitProc("fieldsetControl('msgInfo');");
}

// --- the task lists ---

TWebModeloHomeColaboradorQDMTarefas::TWebModeloHomeColaboradorQDMTarefas(TIWApplication& app, const std::string& titulo,
                                                                         const std::string& icone)
    : TWebModeloHomeColaboradorQDM(app), dsTarefas(std::make_unique<TDataSource>())
{
    Title = titulo;
    processor->Template = "webHomeColaboradorQDMTarefas.html";
    lblTituloLista = Create<TIWLabelRH>("lblTituloLista");
    // The caption holds the icon's markup, so it must go out unescaped. For the same reason titulo
    // and icone are inserted as they are and have to be valid inside HTML.
    lblTituloLista->RawText = true;
    lblTituloLista->Caption = "<i class=\"fa " + icone + "\" aria-hidden=\"true\"></i> " + titulo;
    dbgTarefas = Create<TIWDBGridRH>("dbgTarefas");
    dbgTarefas->Css = "table table-striped table-bordered table-hover";
    dbgTarefas->DataSource = dsTarefas.get();
    dbgTarefas->OnRenderCell = [this](TIWGridCell& c, int r, int col) { dbgTarefasRenderCell(c, r, col); };
    dbgTarefas->OnHTMLHeadCol = [](int aCol, TIWHTMLTag& tag) {
        if (aCol == 0)
            tag.AddStringParam("data-hide", "phone");
        else
            tag.AddStringParam("data-class", "expand");
    };
}

TWebModeloHomeColaboradorQDMTarefas::~TWebModeloHomeColaboradorQDMTarefas()
{
    // Detached before the members are destroyed, as with the diagram's source.
    dsTarefas->DataSet = nullptr;
}

// Loads the list on each render, so the page shows the service's current answer and not the rows
// of an earlier one.
void TWebModeloHomeColaboradorQDMTarefas::IWAppFormRender()
{
    TWebModeloHomeColaboradorQDM::IWAppFormRender();
    carregar();
}

// The order of the tests matters: the dataset may be missing or closed, and it is asked about rows
// only after both are ruled out.
bool TWebModeloHomeColaboradorQDMTarefas::temLinha() const
{
    return dsTarefas->DataSet && dsTarefas->DataSet->Active() && !dsTarefas->DataSet->IsEmpty();
}

// Asks the service for the list and prepares it for the grid. Parameter 0 is the access token, so
// the parametros callback adds its own from 1 on. A refusal by the service and an exception are
// both shown as messages, and the page is still drawn.
void TWebModeloHomeColaboradorQDMTarefas::carregarLista(
    const std::string& metodo, const std::function<void(TRestWS&, TQDMUserSession&)>& parametros)
{
    // The source is detached before the dataset it points to is destroyed, and the row marker is
    // reset so that no text of the old list is reused.
    dsTarefas->DataSet = nullptr;
    fTarefas.reset();
    fLinhaEscrita = 0;
    try
    {
        TQDMUserSession& s = qdm();
        auto ws = s.cliente("TsrvApiTarefas", metodo);
        ws->addParametro(0, s.getTokenAcesso());
        parametros(*ws, s);
        const std::unique_ptr<TJson> resposta = ws->doRequest("POST");
        TResultQDM resultado(*resposta);
        if (resultado.getReturn())
        {
            fTarefas = resultado.getDataSetResult(true);
            // Replaces what a field displays by a computed text. FindField() may give null, as not
            // every list has all of these dates, and such a field is skipped.
            auto exibir = [this](const char* campo, std::string (TWebModeloHomeColaboradorQDMTarefas::*texto)()) {
                if (TField* f = fTarefas->FindField(campo))
                    f->OnGetText = [this, texto](TField&, std::string& t, bool) { t = (this->*texto)(); };
            };
            exibir("nome_def_fluxo", &TWebModeloHomeColaboradorQDMTarefas::getTextFluxo);
            exibir("data_criacao", &TWebModeloHomeColaboradorQDMTarefas::getTextCriacao);
            exibir("data_expiracao", &TWebModeloHomeColaboradorQDMTarefas::getTextExpiracao);
            exibir("data_prazo", &TWebModeloHomeColaboradorQDMTarefas::getTextPrazo);
            exibir("data_finalizacao", &TWebModeloHomeColaboradorQDMTarefas::getTextFinalizacao);
            prepararLista(*fTarefas);
            listaRecebida(s, resultado);
            // The hooks may have moved the cursor, so it goes back to the first row. The source is
            // connected last, so an exception before this point leaves the grid without data.
            fTarefas->First();
            dsTarefas->DataSet = fTarefas.get();
        }
        else
            mostrarRecusaQDM("Não foi possível carregar a lista de fluxos, por conta do seguinte motivo: ", resultado);
    }
    catch (const std::exception& e)
    {
        mostrarFalhaQDM(e);
    }
    // Reached on success, refusal and exception alike: without rows the grid is hidden and the
    // information box takes its place.
    dbgTarefas->Visible = temLinha();
    if (!temLinha())
        mostrarSemInformacao();
}

namespace
{
std::string textoCampo(TDataSource& ds, const char* nome)
{
    // A field the list does not have reads as empty, so the texts can be built for any of the
    // lists.
    TField* f = ds.campo(nome);
    return f ? f->AsString() : std::string();
}
} // namespace

// Gives a display text of the current row, calculated once while that row is being drawn, since
// the pop-up and a column may show the same one. calcular is a plain function pointer, so the
// lambdas passed in capture nothing and receive the page as their argument.
std::string
TWebModeloHomeColaboradorQDMTarefas::textoLinha(TTextoLinha qual,
                                                std::string (*calcular)(TWebModeloHomeColaboradorQDMTarefas&))
{
    if (!temLinha())
        return {};
    // Outside the drawing of a row, or with the cursor on another one, the kept texts do not apply
    // and the text is calculated afresh.
    if (fLinhaEscrita == 0 || fLinhaEscrita != dsTarefas->DataSet->RecNo())
        return calcular(*this);
    std::optional<std::string>& texto = fTextosLinha[qual];
    // The optional tells "not calculated yet" from a text that came out empty, which is kept too.
    if (!texto)
        texto = calcular(*this);
    return *texto;
}

std::string TWebModeloHomeColaboradorQDMTarefas::getTextFluxo()
{
    return textoLinha(tlFluxo, [](TWebModeloHomeColaboradorQDMTarefas& p) {
        // Instance 15 of a flow called "Compras" reads "#15 - Compras". This relies on AsString()
        // giving the stored value and not the display text, or reading nome_def_fluxo would call
        // this method again.
        return "#" + textoCampo(*p.dsTarefas, "id_instancia_fluxo") + " - " +
               textoCampo(*p.dsTarefas, "nome_def_fluxo");
    });
}

std::string TWebModeloHomeColaboradorQDMTarefas::getTextCriacao()
{
    return textoLinha(tlCriacao, [](TWebModeloHomeColaboradorQDMTarefas& p) {
        return textoCriacaoQDM(textoCampo(*p.dsTarefas, "data_criacao"), getDataHoraServidor());
    });
}

std::string TWebModeloHomeColaboradorQDMTarefas::getTextExpiracao()
{
    return textoLinha(tlExpiracao, [](TWebModeloHomeColaboradorQDMTarefas& p) {
        return textoVencimentoQDM(textoCampo(*p.dsTarefas, "data_expiracao"), getDataHoraServidor(), "Expirou em ",
                                  "Expirou há ");
    });
}

std::string TWebModeloHomeColaboradorQDMTarefas::getTextPrazo()
{
    return textoLinha(tlPrazo, [](TWebModeloHomeColaboradorQDMTarefas& p) {
        return textoVencimentoQDM(textoCampo(*p.dsTarefas, "data_prazo"), getDataHoraServidor(), "Passou em ",
                                  "Passou há ");
    });
}

std::string TWebModeloHomeColaboradorQDMTarefas::getTextFinalizacao()
{
    return textoLinha(tlFinalizacao, [](TWebModeloHomeColaboradorQDMTarefas& p) {
        const TDateTime d = lerDataWorkflow(textoCampo(*p.dsTarefas, "data_finalizacao"));
        // A value of 0 stands for no date here; formatted, it would show as 30/12/1899, the zero
        // day of TDateTime.
        return d.value() > 0 ? FormatDateTime("dd/mm/yyyy", d) : std::string();
    });
}

void TWebModeloHomeColaboradorQDMTarefas::dbgTarefasRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    if (aRow == 0)
    {
        // A title shows and hides with its column's cells, or the titles slide over the wrong cells.
        const std::string& classes = dbgTarefas->Columns[static_cast<size_t>(aCol)].Css;
        // Keeps just the visibility class of the column: "hidden-xs text-center" gives
        // "hidden-xs". The other classes stay with the cells.
        cell.Css = classes.find("visible-xs") != std::string::npos  ? "visible-xs"
                   : classes.find("hidden-xs") != std::string::npos ? "hidden-xs"
                                                                    : "";
        return;
    }
    if (!temLinha())
        return;
    // A row's cells come in column order, its pop-up first: its texts are kept from the first column to the last.
    if (aCol == 0)
    {
        // Column 0 opens the row: it records the row number and drops the texts of the previous
        // row. A grid that drew its columns in another order would show stale texts.
        fLinhaEscrita = dsTarefas->DataSet->RecNo();
        fTextosLinha = {};
    }
    celula(cell, aCol);
    // The last column closes the row; with five columns that is aCol 4. Later calls then calculate
    // their texts directly.
    if (aCol + 1 >= static_cast<int>(dbgTarefas->Columns.size()))
        fLinhaEscrita = 0;
}

std::string TWebModeloHomeColaboradorQDMTarefas::popup(const std::vector<std::pair<std::string, std::string>>& linhas)
{
    TDrawPopUpGrid p(true);
    for (const auto& [titulo, texto] : linhas)
        p.addInfo(titulo, texto);
    return p.getHTML(false);
}

// The task id goes into Hint, where lnkAbrirFormulario() reads it after the click. Task 42 with
// subject "Compra" shows as "#42 - Compra".
TIWGridLink TWebModeloHomeColaboradorQDMTarefas::linkAssunto()
{
    const std::string id = textoCampo(*dsTarefas, "id");
    return {.Hint = id,
            .Caption = "#" + id + " - " + textoCampo(*dsTarefas, "assunto"),
            .OnClick = [this](TIWControl* s) { lnkAbrirFormulario(s); }};
}

// The button shows an icon and no text, so the aria-label is what a screen reader announces.
TIWGridLink TWebModeloHomeColaboradorQDMTarefas::botaoFluxo()
{
    return {.Hint = textoCampo(*dsTarefas, "id"),
            .Css = "btn btn-default",
            .OnClick = [this](TIWControl* s) { lnkVisualizarTarefa(s); },
            .Icon = {"fa fa-code-fork", TIconPosition::ipOnly},
            .Attributes = {{"aria-label", "Visualizar fluxo"}}};
}

void TWebModeloHomeColaboradorQDMTarefas::lnkAbrirFormulario(TIWControl* sender)
{
    if (sender)
        abrirFormularioTarefa(sender->Hint);
}

void TWebModeloHomeColaboradorQDMTarefas::abrirFormularioTarefa(const std::string& idTarefa)
{
    // Only a task of the list the page holds.
    if (!fTarefas || idTarefa.empty() || !fTarefas->Locate("id", Variant(idTarefa)))
        return;
    auto* form = static_cast<TWebHomeColaboradorQDMForm*>(CreateWebForm("TWebHomeColaboradorQDMForm"));
    // The form gets its task before it is shown.
    form->setIDTarefa(idTarefa, atalho());
    form->Show();
}

void TWebModeloHomeColaboradorQDMTarefas::lnkVisualizarTarefa(TIWControl* sender)
{
    if (sender)
        carregarImagemFluxo(sender->Hint);
}

// Fetches the diagram of the task's flow and opens the modal. Locate() does two jobs: it checks
// that the task is in the list, and it leaves the cursor on that task for the field reads below.
void TWebModeloHomeColaboradorQDMTarefas::carregarImagemFluxo(const std::string& idTarefa)
{
    if (!fTarefas || idTarefa.empty() || !fTarefas->Locate("id", Variant(idTarefa)))
        return;
    TQDMUserSession& s = qdm();
    auto ws = s.cliente("TsrvApiFluxos", "getImgFluxoInstancia");
    ws->addParametro(0, s.getTokenAcesso());
    ws->addParametro(1, fTarefas->FieldByName("id_instancia_fluxo").AsString());
    const std::unique_ptr<TJson> resposta = ws->doRequest("POST");
    const TResultQDM resultado(*resposta);
    // On a refusal the method ends before the labels and the picture change, and the modal stays
    // closed.
    if (!resultado.getReturn())
    {
        mostrarRecusaQDM("Não foi possível carregar os detalhes do fluxo, por conta do seguinte motivo: ", resultado);
        return;
    }
    lblNomeFluxo->Caption = fTarefas->FieldByName("assunto").AsString();
    txtdescricaoFluxo->Caption = fTarefas->FieldByName("descricao").AsString();
    // Name, description and picture are all replaced before the modal opens, so it does not show
    // parts of the flow viewed before.
    mostrarImagemFluxo(resultado.getStringResult("imagem"));
    regionFluxo->ShowModal();
}
