/*
 * Shows an employee the vacations or recesses planned for him in a grid, and builds the statements
 * behind it. The constructor lays out the columns; IWAppFormCreate runs the statement that the
 * concrete page returns from consulta and hangs display texts on its fields; the cell renderer
 * reads those texts back from the query's current row. The flag fFerias adds the vacation columns,
 * texts and popup lines, whose fields the recess statement does not select, so flag and statement
 * must change together.
 */
#include "uListaPlanejamentoColaborador.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uDrawPopUpGrid.h"
#include "wFuncoesWeb.h"

TWebListaPlanejamentoColaborador::TWebListaPlanejamentoColaborador(TIWApplication& app, bool ferias)
    : TWebModeloHomeColaborador(app), fFerias(ferias), dsPlanejamento(std::make_unique<TDataSource>())
{
    Title = ferias ? "Férias planejadas" : "Recessos planejados";
    processor->Template = "webHomeColaboradorPlanejamentoLista.html";
    gridPlanejamento = Create<TIWDBGridRH>("gridPlanejamento");
    gridPlanejamento->Css = "table table-striped table-bordered table-hover";
    gridPlanejamento->DataSource = dsPlanejamento.get();
    // The first column has no field and carries the popup for narrow screens.
    // gridPlanejamentoRenderCell picks columns by position, so a column moved here needs its
    // numbers changed there.
    gridPlanejamento->Columns = {{"", "", {}},
                                 {"nomeGestor", "Planejado por", {}},
                                 {"dataInicioAquisicao", "Ini. aquisição", {}},
                                 {"dataFimAquisicao", "Fim aquisição", {}},
                                 {"dataInicioGozo", "Ini. gozo", {}},
                                 {"dataRetorno", "Retorno", {}},
                                 {"numDiasGozo", "Dias", {}}};
    // These land at positions 7 to 9, which the aCol >= 6 test of the renderer already covers.
    if (ferias)
        gridPlanejamento->Columns.insert(gridPlanejamento->Columns.end(), {{"adiantamento13", "Adt. 13º", {}},
                                                                           {"abonopecuniario", "Ab. Pecuniário", {}},
                                                                           {"descStatus", "Status", {}}});
    gridPlanejamento->OnRenderCell = [this](TIWGridCell& cell, int r, int c) {
        gridPlanejamentoRenderCell(cell, r, c);
    };
    gridPlanejamento->OnHTMLHeadCol = [](int c, TIWHTMLTag& tag) {
        tag.AddStringParam("data-class", "expand");
        if (c == 1)
            tag.AddClass("field-planejado-por");
    };
    gridPlanejamento->OnHTMLTag = [](TIWControl*, TIWHTMLTag& tag) { tag.AddStringParam("style", "overflow:visible"); };
}

TWebListaPlanejamentoColaborador::~TWebListaPlanejamentoColaborador()
{
    // planos is declared after dsPlanejamento and is therefore destroyed first; detaching here
    // keeps the data source from pointing at a freed query.
    dsPlanejamento->DataSet = nullptr;
}

std::string TWebListaPlanejamentoColaborador::txtGestor(const std::string& nome, bool nulo, bool temLinhas)
{
    // The row test comes first, so that a null field of an empty list does not read as a plan of
    // the personnel department.
    if (!temLinhas)
        return "";
    return nulo ? "(DP)" : nome;
}

std::string TWebListaPlanejamentoColaborador::txtSimNao(const std::string& valor)
{
    // Padding is trimmed off before comparing, so "1 " still gives "Sim".
    const std::string v = Trim(valor);
    return v == "1" ? "Sim" : v == "0" ? "Não" : "";
}

std::string TWebListaPlanejamentoColaborador::txtStatus(const std::string& valor)
{
    // A null status reaches this as an empty text and so counts as active.
    return Trim(valor) == "C" ? "Cancelado" : "Ativo";
}

void TWebListaPlanejamentoColaborador::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    // Detached before planos is replaced, because the assignment below destroys the previous
    // query.
    dsPlanejamento->DataSet = nullptr;
    // consulta is pure virtual, so the statement can be asked for here but not in the constructor.
    planos = consulta(idColaborador(), DateOf(getDataHoraServidor()))->CreateQuery(true);
    dsPlanejamento->DataSet = planos.get();
    // Copied into the handler below, which outlives this method.
    const bool temLinhas = !planos->IsEmpty();
    for (const char* campo : {"dataInicioAquisicao", "dataFimAquisicao", "dataInicioGozo", "dataRetorno"})
        planos->FieldByName(campo).DisplayFormat = "dd/mm/yyyy";
    planos->FieldByName("nomeGestor").OnGetText = [temLinhas](TField& f, std::string& texto, bool) {
        texto = txtGestor(f.AsString(), f.IsNull(), temLinhas);
    };
    if (fFerias)
    {
        for (const char* campo : {"adiantamento13", "abonopecuniario"})
            planos->FieldByName(campo).OnGetText = [](TField& f, std::string& texto, bool) {
                texto = txtSimNao(f.IsNull() ? "" : f.AsString());
            };
        // descStatus is the status column selected a second time, so this text leaves the raw
        // status field alone.
        planos->FieldByName("descStatus").OnGetText = [](TField& f, std::string& texto, bool) {
            texto = txtStatus(f.IsNull() ? "" : f.AsString());
        };
    }
    addCssExtraHeader(this, fFerias ? "colaboradorPlanejamentoFerias.css" : "colaboradorPlanejamentoRecesso.css");
}

std::string TWebListaPlanejamentoColaborador::textoCampo(const char* campo) const
{
    // Goes through the display format and the OnGetText handlers, so the popup shows the same text
    // as the grid.
    return planos->FieldByName(campo).DisplayText();
}

// No row is passed on to textoCampo: the popup takes its values from the record planos stands on
// while the cell is drawn.
void TWebListaPlanejamentoColaborador::gridPlanejamentoRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    // Columns 1, 4 and 5 get no class and stay visible at all widths; the popup repeats the hidden
    // ones.
    if (aCol == 0)
        cell.Css = "visible-xs";
    else if (aCol == 2 || aCol == 3 || aCol >= 6)
        cell.Css = "hidden-xs";
    // Row 0 is the heading, which needs its class but no popup.
    if (aRow == 0 || aCol != 0 || !planos || planos->IsEmpty())
        return;
    cell.Css = "visible-xs btn-container";
    TDrawPopUpGrid popup(true);
    popup.addInfo("Ini. aquisição", textoCampo("dataInicioAquisicao"));
    popup.addInfo("Fim aquisição", textoCampo("dataFimAquisicao"));
    popup.addInfo("Dias", textoCampo("numDiasGozo"));
    if (fFerias)
    {
        popup.addInfo("Adt. 13º", textoCampo("adiantamento13"));
        popup.addInfo("Ab. Pecuniário", textoCampo("abonopecuniario"));
        popup.addInfo("Status", textoCampo("descStatus"));
    }
    cell.Markup = popup.getHTML(true);
}

void TWebListaPlanejamentoColaborador::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    // Either the grid or the "no information" block is shown, and a page whose query was not
    // created counts as empty.
    const bool temLinhas = planos && !planos->IsEmpty();
    gridPlanejamento->Visible = temLinhas;
    AddToInitProc(temLinhas ? "fieldsetControl('msgGridPlanejamento');" : "fieldsetControl('semInformacao');");
}

std::unique_ptr<TQueryBuilder> TWebHomeColaboradorPlanejamentoFeriasLista::consulta(int32_t idPessoa,
                                                                                    TDateTime hoje) const
{
    return consultaFeriasPlanejadas(idPessoa, hoje);
}

// The date is ignored: recess plans are not limited by month.
std::unique_ptr<TQueryBuilder> TWebHomeColaboradorPlanejamentoRecessoLista::consulta(int32_t idPessoa, TDateTime) const
{
    return consultaRecessosPlanejados(idPessoa);
}

// The left join with "f.id is null" keeps the plans that no vacation matches by person,
// acquisition start and start of leave. A cancelled plan is kept even when one matches, but the
// month limit applies to it as well.
std::unique_ptr<TQueryBuilder> consultaFeriasPlanejadas(int32_t idPessoa, TDateTime hoje)
{
    auto b = std::make_unique<TQueryBuilder>("ferias_planejamento", "fp", true);
    b->setFields("gestor.nome as nomeGestor, fp.mes, fp.ano, fp.dataInicioAquisicao, fp.dataFimAquisicao, "
                 "fp.dataInicioGozo, fp.numDiasGozo, fp.numFaltas, fp.dataRetorno, fp.adiantamento13, "
                 "fp.abonopecuniario, fp.status, fp.status as descStatus");
    b->addLeftJoin("ferias", "f",
                   "f.idPessoa = fp.idPessoa and f.dataInicioAquisicao = fp.dataInicioAquisicao and f.dataInicioGozo "
                   "= fp.dataInicioGozo");
    b->addLeftJoin("pessoas", "gestor", "gestor.id = fp.idGestor");
    // The month is compared as text, which sorts by date because yyyymm has a fixed width. With
    // hoje on 15/03/2025 the limit is "202503", so a plan that started on 02/03/2025 still shows.
    b->addWhere("fp.idPessoa = :P0 and (f.id is null or fp.status = 'C') and to_char(fp.dataInicioGozo, 'yyyymm') "
                ">= :P1");
    b->setParameter(0, Variant(int64_t{idPessoa}), TFieldType::ftInteger);
    b->setParameter(1, Variant(FormatDateTime("yyyymm", hoje)), TFieldType::ftString);
    b->setOrderBy("fp.dataInicioAquisicao");
    return b;
}

// Uses "not exists" instead of a join, so several recesses of one acquisition period cannot repeat
// a plan's row.
std::unique_ptr<TQueryBuilder> consultaRecessosPlanejados(int32_t idPessoa)
{
    auto b = std::make_unique<TQueryBuilder>("recessos_planejamento", "rp", true);
    b->setFields("gestor.nome as nomeGestor, rp.mes, rp.ano, rp.dataInicioAquisicao, rp.dataFimAquisicao, "
                 "rp.dataInicioGozo, rp.numDiasGozo, rp.dataRetorno");
    b->addLeftJoin("pessoas", "gestor", "gestor.id = rp.idGestor");
    // Any recess of the plan's acquisition start takes the plan up, whatever its dates and times of day.
    b->addWhere("rp.idPessoa = :P0 and not exists (select 1 from recessos r where r.idPessoa = rp.idPessoa and "
                "date_trunc('day', r.dataInicioAquisicao) = date_trunc('day', rp.dataInicioAquisicao))");
    b->setParameter(0, Variant(int64_t{idPessoa}), TFieldType::ftInteger);
    b->setOrderBy("rp.dataInicioAquisicao");
    return b;
}
