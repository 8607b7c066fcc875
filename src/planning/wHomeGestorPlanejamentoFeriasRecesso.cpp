/*
 * Gives a manager two web pages for vacation or recess plans: a half-year chart of the team, and
 * the entry of one plan. The plan type given at construction picks the tables, styles, planner and
 * page classes. On the chart, processar runs a planner over the chosen filters and copies its
 * result into an in-memory dataset plus vectors indexed by grid row, which the drawing and click
 * handlers read back. A click saves the filters in the session and hands a copy of the cell's data
 * to the entry page, whose carregar must run before its fields do anything. There the boxes feed a
 * plan object that recalculates and refills the page; saving reads the boxes again, validates,
 * writes, and opens a new chart that restores the filters.
 */
#include "wHomeGestorPlanejamentoFeriasRecesso.h"

#include "ApiUtil.h"
#include "CalculoAvosFerias.h"
#include "CustomQuery.h"
#include "DataDigitada.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "OrdemNomes.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "uCelulasPlanejamento.h"
#include "uFuncoesExtras.h"
#include "uListas.h"
#include "uPlanFeriasCadastro.h"
#include "uPlanejamentoRecessoCadastro.h"
#include "uPoolConexao.h"
#include "wAcessoWeb.h"
#include "wConstantes.h"
#include "wDebugPortal.h"
#include "wFuncoesWeb.h"
#include "wPlanejamentoComum.h"
#include "wUserSession.h"

#include <algorithm>

namespace
{
// Both pages hand this access point to their guard, so the chart and the entry of one plan type
// open under the same permission.
const char* pontoDe(TTipoPlanejamento tipo)
{
    return tipo == tpFerias ? "ferias_Planejamento_equipe" : "planejamento_recesso";
}

int inteiro(const std::string& texto)
{
    int64_t v = 0;
    return TryStrToInt(Trim(texto), v) ? static_cast<int>(v) : 0;
}

// The text of a short cell text without its markup ("<h6><b>30d</b></h6>" reads "30d").
std::string semMarcacao(const std::string& html)
{
    // A two-state scan: characters between '<' and '>' are dropped and the rest is kept. A '<'
    // with no closing '>' drops everything after it, and entities such as &amp; stay as they are
    // written.
    std::string texto;
    bool dentro = false;
    for (char ch : html)
        if (ch == '<')
            dentro = true;
        else if (ch == '>')
            dentro = false;
        else if (!dentro)
            texto += ch;
    return texto;
}

// A date of zero or less stands for "no date" throughout these pages, so it shows as an empty text
// instead of the calendar's base date.
std::string data(TDateTime d)
{
    return d.value() > 0 ? FormatDateTime("dd/mm/yyyy", d) : std::string();
}

// These boxes may stand with nothing selected, so code that reads ItemIndex has to cope with -1,
// as codigo and lerMesAno do.
TIWComboboxRH* combo(TWebModelo& pagina, const char* nome)
{
    auto* c = pagina.Create<TIWComboboxRH>(nome);
    c->Css = "form-control";
    c->RequireSelection = false;
    c->NoSelectionText.clear();
    return c;
}

// Looks up the code that belongs to a box's selected item in the vector filled alongside it. The
// range test comes before the cast to size_t, so -1 from an empty selection gives "" instead of a
// huge index.
std::string codigo(const std::vector<std::string>& codigos, int indice)
{
    return indice >= 0 && indice < static_cast<int>(codigos.size()) ? codigos[static_cast<size_t>(indice)] : "";
}

// The tooltip of a person's ID and name cells, from the person's row of the chart's result.
std::string dicaPessoa(TDataSet& q)
{
    // The values are encoded because the tooltip is shown as HTML (data-html is "true" in
    // grdPlanejamentoHTMLDrawCell); a name holding '<' or '&' would otherwise be read as markup.
    const auto linha = [](const char* titulo, const std::string& valor) {
        return std::string("<h6><b>") + titulo + "</b><small><em>" + HTMLEncode(valor) + "</em></small></h6>";
    };
    // A null admission date leaves the line's value empty; the title is still shown.
    const TField& admissao = q.FieldByName("dataAdmissao");
    return linha("ID: ", q.FieldByName("idPessoa").AsString()) +
           linha("Matrícula: ", q.FieldByName("codigo").AsString()) +
           linha("Nome: ", q.FieldByName("nome").AsString()) +
           linha("Admissão: ", admissao.IsNull() ? std::string() : data(admissao.AsDateTime()));
}

} // namespace

// ---- the chart

TWebPlanejamentoFeriasRecessoLista::TWebPlanejamentoFeriasRecessoLista(TIWApplication& app, TTipoPlanejamento tipo)
    : TWebModeloHomeGestor(app), fTipo(tipo), dsDados(std::make_unique<TDataSource>())
{
    Title = tipo == tpFerias ? "Planejamento de férias" : "Planejamento de recesso";
    processor->Template = "webHomeGestorPlanejamentoFeriasRecessoLista.html";
    cmbDepartamento = combo(*this, "cmbDepartamento");
    cmbDepartamento->OnChange = [this](TIWControl*) { putPessoas(); };
    cmbPessoas = combo(*this, "cmbPessoas");
    cmbAno = combo(*this, "cmbAno");
    cmbOrdenacao = combo(*this, "cmbOrdenacao");
    lnkProcessar = criarBotao(*this, "lnkProcessar", "Processar", "btn btn-primary btn-processar", "fa fa-cogs");
    lnkProcessar->OnClick = [this](TIWControl*) { processar(); };
    grdPlanejamento = Create<TIWDBGridRH>("grdPlanejamento");
    grdPlanejamento->Css = "table table-striped table-bordered table-hover";
    // The grid reads through this source, which stays attached for the page's life. processar
    // swaps the dataset behind it, so the source and not the grid is what gets emptied and
    // refilled.
    grdPlanejamento->DataSource = dsDados.get();
    grdPlanejamento->GenerateCellID = true;
    grdPlanejamento->OnRenderCell = [this](TIWGridCell& cell, int r, int c) { grdPlanejamentoRenderCell(cell, r, c); };
    grdPlanejamento->OnHTMLDrawCell = [this](int r, int c, TIWHTMLTag& tag) { grdPlanejamentoHTMLDrawCell(r, c, tag); };
    grdPlanejamento->OnHTMLHeadCol = [](int, TIWHTMLTag& tag) { tag.AddStringParam("data-class", "expand"); };
    // Row 0 is the header, so grid row 1 reads larguras[0], and month columns count from
    // COL_INICIO_MESES. For small r or c the unsigned subtractions wrap around, but the tests on c
    // and r come first and stop such an index from being used. A covered cell has width 0 in
    // larguras, which max turns into a span of 1.
    grdPlanejamento->OnColSpan = [this](int r, int c) {
        const size_t linha = static_cast<size_t>(r - 1), mes = static_cast<size_t>(c - COL_INICIO_MESES);
        return c >= COL_INICIO_MESES && r >= 1 && linha < larguras.size() && mes < larguras[linha].size()
                   ? std::max(1, larguras[linha][mes])
                   : 1;
    };
}

TWebPlanejamentoFeriasRecessoLista::~TWebPlanejamentoFeriasRecessoLista()
{
    // The source holds a plain pointer to the in-memory dataset, so it lets go here, before the
    // members are destroyed in whatever order the class declares them.
    dsDados->DataSet = nullptr;
}

TGuardaPagina TWebPlanejamentoFeriasRecessoLista::guarda() const
{
    return {aGestor, pontoDe(fTipo), false};
}

void TWebPlanejamentoFeriasRecessoLista::IWAppFormCreate()
{
    // The boxes are filled before restaurarFiltros, since it restores a choice by finding its text
    // among the items. Departments come before people because putPessoas reads the selected
    // department.
    TWebModeloHomeGestor::IWAppFormCreate();
    putDepartamentos();
    putPessoas();
    putAnos();
    // Each item carries the order code that processar passes to SetOrdem; the text is just what
    // the manager sees.
    for (const auto& [texto, cod] : std::vector<std::pair<const char*, const char*>>{
             {"Data de planejamento", "J"}, {"Mês de admissão", "A"}, {"Código", "O"}, {"Alfabética", "N"}})
        cmbOrdenacao->AddItem(texto, std::make_unique<TItem>(cod, texto));
    // Index 1 is "Mês de admissão", the order used until a saved choice replaces it.
    cmbOrdenacao->ItemIndex = 1;
    addCssExtraHeader(this,
                      fTipo == tpFerias ? "gestorEquipePlanejamentoFerias.css" : "gestorEquipePlanejamentoRecesso.css");
    // Saved filters exist when the manager has opened a plan from this chart before, so the chart
    // is built at once instead of waiting for a click on "Processar".
    if (restaurarFiltros())
        processar();
}

void TWebPlanejamentoFeriasRecessoLista::putDepartamentos()
{
    // processar and putPessoas read the department through its index in codigosDepartamento, so
    // the vector and the box must keep the same order and length.
    putDepartamentosGestor(*cmbDepartamento, codigosDepartamento, idGestor());
}

void TWebPlanejamentoFeriasRecessoLista::putPessoas()
{
    // Lists the manager's active team members of the person types that fit the chart: 'F' and 'S'
    // for vacations, 'E' for recess. The manager's own row in the team view is left out.
    const std::string departamento = codigo(codigosDepartamento, cmbDepartamento->ItemIndex);
    TQueryBuilder b("pessoas", "p", true);
    b.setFields("p.id, p.nome");
    // An empty department or "0" means no department filter. The :P1 clause is added under the
    // same test that binds its value below; changing one test without the other would leave a
    // parameter without a value or a value without a parameter.
    b.addWhere("p.id in (select id from equipes_v where idGestor = :P0 and id <> idGestor and inativo <> '1') and "
               "p.tipoPessoa in (" +
               std::string(fTipo == tpFerias ? "'F', 'S'" : "'E'") + ")" +
               (departamento.empty() || departamento == "0" ? "" : " and p.codDepartamento = :P1"));
    b.setParameter(0, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    if (!departamento.empty() && departamento != "0")
        b.setParameter(1, Variant(departamento), TFieldType::ftString);
    b.setOrderBy(ordemNome("p.nome"));
    const auto q = b.CreateQuery(true);
    cmbPessoas->Clear();
    codigosPessoa = {"0"};
    cmbPessoas->AddItem("Todos");
    for (q->First(); !q->Eof(); q->Next())
    {
        cmbPessoas->AddItem("ID: " + q->FieldByName("id").AsString() + " - " + q->FieldByName("nome").AsString());
        codigosPessoa.push_back(q->FieldByName("id").AsString());
    }
    cmbPessoas->ItemIndex = 0;
}

void TWebPlanejamentoFeriasRecessoLista::putAnos()
{
    // Offers half-years from the year of the earliest plan, or the current year if that is
    // earlier, up to two years ahead. With a first plan in 2022 and a server date in 2024, the
    // list runs from 2022 to 2026, ten items.
    const TDateTime hoje = getDataHoraServidor();
    TQueryBuilder b(fTipo == tpFerias ? "ferias_planejamento" : "recessos_planejamento", "t", true);
    b.setFields("min(t.dataInicioGozo) as inicio");
    const auto q = b.CreateQuery(true);
    // min() over a table without rows still yields one row holding a null, so the null test is the
    // one that catches an empty table; the current year then starts the list.
    const int primeiro = q->IsEmpty() || q->Fields(0).IsNull()
                             ? YearOf(hoje)
                             : std::min(YearOf(hoje), YearOf(q->Fields(0).AsDateTime()));
    cmbAno->Clear();
    codigosAno.clear();
    // A code is the year followed by the half, so a server date in August 2024 gives "20242" and
    // one in June 2024 gives "20241". The item with this code becomes the selected one.
    const std::string atual = std::to_string(YearOf(hoje)) + (MonthOf(hoje) > 6 ? "2" : "1");
    for (int ano = primeiro; ano <= YearOf(hoje) + 2; ++ano)
        for (int s = 1; s <= 2; ++s)
        {
            cmbAno->AddItem(std::to_string(s) + "º semestre/" + std::to_string(ano));
            codigosAno.push_back(std::to_string(ano) + std::to_string(s));
            if (codigosAno.back() == atual)
                cmbAno->ItemIndex = static_cast<int>(codigosAno.size()) - 1;
        }
}

void TWebPlanejamentoFeriasRecessoLista::processar()
{
    // Rebuilds the chart from scratch: it clears the old rows, runs a planner with the chosen
    // filters, then copies its cells into a dataset the grid can show.
    const std::string semestre = codigo(codigosAno, cmbAno->ItemIndex);
    // A full code has five characters, four of year and one of half. With nothing selected codigo
    // returns "", which ends here, before the chart on screen is touched.
    if (semestre.size() != 5)
    {
        UserMessage("Selecione um semestre!", "Atenção");
        return;
    }
    const int ano = inteiro(semestre.substr(0, 4));
    const bool primeiro = semestre[4] == '1';
    // The source is detached before the dataset it points to is freed. The row vectors are emptied
    // with it, so if the run stops early, dadoDaCelula finds no rows and the old chart's cells
    // cannot answer for the new filters.
    dsDados->DataSet = nullptr;
    dataSetDados.reset();
    pessoasLinhas.clear();
    dicasPessoas.clear();
    larguras.clear();
    try
    {
        if (fTipo == tpFerias)
            planejamento = std::make_unique<TPlanejamentoFerias>();
        else
            planejamento = std::make_unique<TPlanejamentoRecesso>();
        // The period runs from 1 January to 30 June or from 1 July to 31 December, so "20242"
        // becomes 1 July 2024 to 31 December 2024.
        planejamento->SetFiltroPeriodo(EncodeDate(ano, primeiro ? 1 : 7, 1),
                                       EncodeDate(ano, primeiro ? 6 : 12, primeiro ? 30 : 31));
        planejamento->SetFiltroIDGestor(idGestor());
        const std::string departamento = codigo(codigosDepartamento, cmbDepartamento->ItemIndex);
        if (!departamento.empty() && departamento != "0")
            planejamento->SetFiltroDepartamento(departamento);
        if (const TItemBase* item = cmbOrdenacao->Objects(cmbOrdenacao->ItemIndex))
            planejamento->SetOrdem(item->getCodigo());
        if (const int pessoa = inteiro(codigo(codigosPessoa, cmbPessoas->ItemIndex)); pessoa > 0)
            planejamento->SetFiltroIDPessoa(pessoa);
        // Without a session there are no permissions to ask, and the planner is told false.
        const TAcessoWeb* visao = sessao() ? sessao()->getAcessosGestor() : nullptr;
        planejamento->SetPrazoMarcado(visao && visao->temAcesso("ferias_Planejamento_equipe"));
        planejamento->SetVisualizacao("M");
        planejamento->Processar(0);
        TDataSet* resultado = nullptr;
        // A false result comes with a text from the planner. The source stays detached, so the
        // manager sees the message and an empty grid.
        if (!planejamento->PutPlanejamento(resultado))
        {
            UserMessage(planejamento->GetAlerta(), "Atenção");
            return;
        }
        // The dataset and the grid columns are built side by side: ID, name, then one text column
        // per month field. Cells are later addressed as COL_INICIO_MESES plus the month's index,
        // so a column added before the months must move that constant too.
        dataSetDados = std::make_unique<TDataSet>();
        dataSetDados->addFieldDef("idPessoa", TFieldType::ftInteger);
        dataSetDados->addFieldDef("nome", TFieldType::ftString, 90);
        grdPlanejamento->Columns = {{"idPessoa", "ID", {}}, {"nome", "Colaborador", {}}};
        for (const TCampoDSM& c : planejamento->GetCampos())
        {
            // The field name comes from the caption, so a caption like "Jan/2025" would give
            // "fld_jan_2025". Two equal captions would give the same name, so captions must differ
            // within one chart.
            const std::string campo = "fld_" + StringReplace(LowerCase(Trim(c.caption)), "/", "_", true);
            dataSetDados->addFieldDef(campo, TFieldType::ftString, 50);
            grdPlanejamento->Columns.push_back({campo, c.caption, "text-center"});
        }
        dataSetDados->CreateDataSet();
        for (resultado->First(); !resultado->Eof(); resultado->Next())
        {
            const int pessoa = static_cast<int>(resultado->FieldByName("idPessoa").AsInteger());
            // The result can hold several rows for one person while the chart has one line each,
            // so the first row counts and later ones are skipped. The cells lose nothing by this,
            // as they come from GetDado by person and month.
            if (std::find(pessoasLinhas.begin(), pessoasLinhas.end(), pessoa) != pessoasLinhas.end())
                continue;
            // From here on pessoasLinhas, dicasPessoas, larguras and the dataset each gain one
            // entry per person, in the same order; grid row n reads entry n - 1 in them.
            pessoasLinhas.push_back(pessoa);
            dicasPessoas.push_back(dicaPessoa(*resultado));
            dataSetDados->Append();
            dataSetDados->FieldByName("idPessoa").setAsInteger(pessoa);
            dataSetDados->FieldByName("nome").setAsString(resultado->FieldByName("nome").AsString());
            std::vector<TCelulaMescla> celulas;
            for (const TCampoDSM& c : planejamento->GetCampos())
            {
                // A month without data keeps an empty cell, so celulas still has one entry per
                // month and the widths line up with the columns.
                TCelulaMescla celula;
                if (const TDado* d = planejamento->GetDado(pessoa, c.index))
                {
                    // The planner's text comes with markup, which would not fit a 50-character
                    // field or compare well, so the bare text is kept. The plan's month goes along
                    // for merging, or 0 when the cell has no plan.
                    celula = {semMarcacao(d->text), d->planejamento.ano > 0 ? d->planejamento.mes : 0};
                    dataSetDados->Fields(COL_INICIO_MESES + c.index).setAsString(celula.texto);
                }
                celulas.push_back(std::move(celula));
            }
            dataSetDados->Post();
            // Neighbouring cells are joined into one wide cell here. The width stands at the first
            // cell of a run and the cells it covers get 0, which the span and render handlers rely
            // on.
            larguras.push_back(mesclarCelulas(celulas));
        }
        // The source is attached once the rows are complete, so a failure halfway leaves the grid
        // empty instead of showing part of a team.
        dsDados->DataSet = dataSetDados.get();
    }
    catch (const std::exception& e)
    {
        getDebug().gravarConteudo(dpPortal, std::string("[ !! FALHA !! ] - Motivo: ") + e.what());
        UserMessage(std::string("Não foi possível montar o planejamento: ") + e.what(), "Erro");
    }
}

// Turns a grid position into the planner's data for that person and month. It gives null for the
// header, the ID and name columns, rows beyond the chart and a chart not yet processed, and
// GetDado may also give null, so callers test the result. The pointer comes from the current
// planner, so don't hold it across a call to processar.
const TDado* TWebPlanejamentoFeriasRecessoLista::dadoDaCelula(int row, int col) const
{
    if (!planejamento || row < 1 || row > static_cast<int>(pessoasLinhas.size()) || col < COL_INICIO_MESES)
        return nullptr;
    return planejamento->GetDado(pessoasLinhas[static_cast<size_t>(row - 1)], col - COL_INICIO_MESES);
}

void TWebPlanejamentoFeriasRecessoLista::grdPlanejamentoRenderCell(TIWGridCell& cell, int row, int col)
{
    if (row == 0 || col < COL_INICIO_MESES)
    {
        // Column 1 is the name; the header row and the ID column keep the grid's own style.
        if (col == 1 && row > 0)
            cell.Css = "table-field-colaborador";
        return;
    }
    const size_t linha = static_cast<size_t>(row - 1), mes = static_cast<size_t>(col - COL_INICIO_MESES);
    if (linha < larguras.size() && mes < larguras[linha].size() && larguras[linha][mes] == 0)
        return; // covered by the merged cell before it
    // A null here is a month without data, which stays a plain cell with no link.
    const TDado* d = dadoDaCelula(row, col);
    if (!d)
        return;
    // The planner expresses a cell's state as a colour, compared here with its own palette to pick
    // a style class. The first match wins, so the order matters if two palette entries share a
    // colour. The movement and training classes belong to the vacation chart.
    const TCoresPlanejamento& cores = planejamento->GetCores();
    std::string classe;
    if (d->color == cores.feriasRecesso)
        classe = fTipo == tpFerias ? "ferias-gozadas" : "recesso-gozado";
    else if (d->color == cores.planejado)
        classe = fTipo == tpFerias ? "ferias-planejadas" : "recesso-planejado";
    else if (d->color == cores.planejadoCancelado)
        classe = "planejamento-cancelado";
    else if (fTipo == tpFerias && d->color == cores.movimentacao && !d->movimentacao.permiteColisao)
        classe = "movimentacao";
    else if (fTipo == tpFerias && d->color == cores.treinamentoExterno)
        classe = "treinamento";
    // Without a class the text is "btn-container " and Trim removes the trailing space. A cell
    // with a tooltip also gets info-row.
    cell.Css = Trim("btn-container " + classe) + (d->hint.empty() ? "" : " info-row");
    // A plan counts as present when both its month and year are set; clickCell and carregar use
    // the same test, so keep the three alike.
    const bool temPlano = d->planejamento.mes > 0 && d->planejamento.ano > 0;
    // A movement blocks planning when it has text and does not let plans collide. It closes a
    // month without a plan, while a plan already there can still be opened.
    const bool movimentoBloqueia =
        fTipo == tpFerias && !d->movimentacao.text.empty() && !d->movimentacao.permiteColisao;
    const bool fechado = d->campo.inPeriodoFechado || (movimentoBloqueia && !temPlano);
    // The lock wins over the other icons. A closed month with a plan therefore shows a lock yet
    // still has a link, whereas an open one shows the magnifier for an existing plan or the plus
    // sign for a free month.
    const std::string icone = d->campo.inPeriodoFechado || movimentoBloqueia                        ? "fa fa-lock"
                              : d->color == cores.planejado || d->color == cores.planejadoCancelado ? "fa fa-search"
                                                                                                    : "fa fa-plus";
    // The name is read from the dataset's current record, so this depends on the grid having its
    // dataset on the row being drawn.
    const std::string nome = dataSetDados ? dataSetDados->FieldByName("nome").AsString() : "";
    const std::string rotulo = (cell.Text.empty() ? "" : cell.Text + " - ") + d->campo.caption + " de " + nome;

    // The cell's text, then where acquisition periods end or start in the month and, on the vacation chart, where
    // a movement that lets plans collide runs.
    std::string info = "<div class=\"info-container\">";
    if (!cell.Text.empty())
        info += "<em><h6><b>" + HTMLEncode(cell.Text) + "</b></h6></em>";
    const planejamentoFR::TPeriodoAquisitivoPlanejamento& pa = d->periodoAquisitivo;
    info += barrasAquisicao(pa.iniciando, pa.terminando, pa.dataFim, d->campo.dataInicio, d->campo.dataFim,
                            fTipo == tpFerias ? 100 : 0, fTipo == tpFerias);
    if (fTipo == tpFerias && !d->movimentacao.hint.empty() && d->movimentacao.permiteColisao)
        info += barrasMovimentacao(d->movimentacao.dataInicio, d->movimentacao.dataFim, d->campo.dataInicio);
    info += "</div>";

    // A closed month without a plan has nothing to open, so it gets a lock and no link. The icon
    // is hidden from screen readers, and the sr-only text tells them the month is closed.
    if (fechado && !temPlano)
    {
        cell.Markup = "<span class=\"fa fa-lock\" aria-hidden=\"true\"></span><span class=\"sr-only\">" +
                      HTMLEncode(rotulo + " (fechado)") + "</span>" + info;
        return;
    }
    // The link carries its position in Hint, such as "[3,5]" for row 3 and column 5, and clickCell
    // takes it apart again. The format of the two must change together. The icon has no text, so
    // the label and title say what the link stands for.
    cell.Link = TIWGridLink{.Hint = "[" + std::to_string(row) + "," + std::to_string(col) + "]",
                            .Css = "table-info-btn btn-detalhes",
                            .OnClick = [this](TIWControl* sender) { clickCell(sender); },
                            .Icon = {icone, TIconPosition::ipOnly},
                            .Attributes = {{"aria-label", rotulo}, {"title", rotulo}}};
    cell.Markup = std::move(info);
}

void TWebPlanejamentoFeriasRecessoLista::grdPlanejamentoHTMLDrawCell(int row, int col, TIWHTMLTag& tag)
{
    // The ID and name cells show who the person is; a month cell shows its own tooltip.
    const TDado* d = dadoDaCelula(row, col);
    // A null pointer means no tooltip. The pointer refers to a string owned by the planner or by
    // dicasPessoas, so nothing is copied for each cell drawn.
    const std::string* dica = d ? &d->hint : nullptr;
    if (col < COL_INICIO_MESES && row >= 1 && row <= static_cast<int>(dicasPessoas.size()))
        dica = &dicasPessoas[static_cast<size_t>(row - 1)];
    if (!dica || dica->empty())
        return;
    tag.AddStringParam("data-container", "body");
    tag.AddStringParam("rel", "tooltip");
    // Tooltips open to the left near the right edge of the table. With two fixed columns and six
    // months the limit is 8 - 3 = 5, so columns 0 to 3 open right and columns 4 to 7 open left.
    tag.AddStringParam("data-placement",
                       col + 1 < static_cast<int>(grdPlanejamento->Columns.size()) - 3 ? "right" : "left");
    tag.AddStringParam("data-html", "true");
    tag.AddStringParam("data-original-title", *dica);
}

// Opens the plan behind a cell. The conditions under which a link is drawn are tested again, since
// the chart may have been on screen for a while.
void TWebPlanejamentoFeriasRecessoLista::clickCell(TIWControl* sender)
{
    const std::string hint = sender ? sender->Hint : "";
    const size_t a = hint.find('['), v = hint.find(','), f = hint.find(']');
    if (a == std::string::npos || v == std::string::npos || f == std::string::npos)
        return;
    // For "[3,5]" the marks stand at 0, 2 and 4, which gives "3" and "5". A part that is no number
    // becomes 0, and row or column 0 has no data, so the click ends below.
    const int linha = inteiro(hint.substr(a + 1, v - a - 1)), coluna = inteiro(hint.substr(v + 1, f - v - 1));
    const TDado* d = dadoDaCelula(linha, coluna);
    if (!d)
        return;
    const bool temPlano = d->planejamento.mes > 0 && d->planejamento.ano > 0;
    // A closed month opens just to show an existing plan, the same rule the cell drawing follows.
    if (d->campo.inPeriodoFechado && !temPlano)
        return;
    // Team membership is asked again at the click, because the chart's rows date from when it was
    // processed.
    if (!membroEquipePlanejamento(idGestor(), d->pessoa.id, fTipo))
        return;
    // A person dismissed in the open payroll month gets no plan in an open month: the chart stays, with the reason.
    if (!d->campo.inPeriodoFechado && demitidoNaCompetencia(d->pessoa.id))
    {
        UserMessage("O colaborador está com movimentação definitiva (demitido)", "Atenção");
        return;
    }
    // Saved before leaving, because the way back creates a new chart page that knows the filters
    // from the session alone.
    salvarFiltros();
    // A copy, so the entry page's data does not depend on the planner object that this chart owns.
    const TDado dado = *d;
    // The page is created by its registered name, and the cast holds as long as both names are
    // registered to classes derived from TWebPlanejamentoFeriasRecesso.
    auto* pagina = static_cast<TWebPlanejamentoFeriasRecesso*>(
        CreateWebForm(fTipo == tpFerias ? "TWebHomeGestorPlanejamentoFerias" : "TWebHomeGestorPlanejamentoRecesso"));
    pagina->setClasseRetorno(TIWFormRegistry::Find(ClassName()));
    pagina->carregar(dado);
    pagina->Show();
}

void TWebPlanejamentoFeriasRecessoLista::salvarFiltros() const
{
    TUserSession* s = sessao();
    if (!s)
        return;
    // The shown text is saved instead of the index, since the lists are rebuilt for a new page and
    // the same person or half-year may then stand at another position.
    for (const TIWComboboxRH* c : {cmbDepartamento, cmbPessoas, cmbAno, cmbOrdenacao})
        s->addParametro(ClassName(), c->Name(), Variant(c->Text()));
}

bool TWebPlanejamentoFeriasRecessoLista::restaurarFiltros()
{
    TUserSession* s = sessao();
    Variant valor;
    // The department stands for the whole set: salvarFiltros writes the four boxes together, so if
    // this one is absent nothing was saved and the defaults stay.
    if (!s || !s->tryGetValorParametro(ClassName(), "cmbDepartamento", valor))
        return false;
    const auto selecionar = [&](TIWComboboxRH* c) {
        Variant v;
        if (!s->tryGetValorParametro(ClassName(), c->Name(), v))
            return;
        // A saved text that is no longer in the list, such as a person who left the team, leaves
        // the box at its default. If two items read the same, the last one is chosen.
        for (int i = 0; i < static_cast<int>(c->Items.size()); ++i)
            if (c->ItemText(i) == v.asString())
                c->ItemIndex = i;
    };
    selecionar(cmbDepartamento);
    putPessoas();
    selecionar(cmbPessoas);
    selecionar(cmbAno);
    selecionar(cmbOrdenacao);
    return true;
}

void TWebPlanejamentoFeriasRecessoLista::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    // The chart's section is handled on the client when there are rows to show; a chart not
    // processed or without people skips this script.
    if (dataSetDados && !dataSetDados->IsEmpty())
        TWebModeloHomeGestor::AddToInitProc("fieldsetControl('gridPlanejamento');");
    // Movements are given a style on the vacation chart alone, so the recess chart hides the two
    // legends that explain them.
    if (fTipo == tpRecesso)
    {
        TWebModeloHomeGestor::AddToInitProc("controlVisibleFalse('legendaMovimentacao');");
        TWebModeloHomeGestor::AddToInitProc("controlVisibleFalse('legendaMovimentacaoColisao');");
    }
}

// ---- the plan entry

TWebPlanejamentoFeriasRecesso::TWebPlanejamentoFeriasRecesso(TIWApplication& app, TTipoPlanejamento tipo)
    : TWebModeloHomeGestor(app), fTipo(tipo)
{
    // Creates the controls for both plan types and hides those that do not apply, so other methods
    // can touch any control without asking whether it exists. The handlers pass single changes on
    // to the plan object and do nothing until carregar has created it.
    Title = tipo == tpFerias ? "Planejamento de férias" : "Planejamento de recesso";
    processor->Template = "webHomeGestorPlanejamentoFeriasRecesso.html";
    const auto rotulo = [&](const char* nome) { return Create<TIWLabelRH>(nome); };
    imgColab = Create<TIWDBImageRH>("imgColab");
    imgColab->Css = "img-responsive profile-img";
    imgColab->AltText = "Foto do colaborador";
    imgColab->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-big.png";
    imgColab->DataField = "foto";
    dsColaborador = std::make_unique<TDataSource>();
    imgColab->DataSource = dsColaborador.get();
    lblNome = rotulo("lblNome");
    lblCargo = rotulo("lblCargo");
    lblDepartamento = rotulo("lblDepartamento");
    lblAdmissao = rotulo("lblAdmissao");
    lblInfoGestor = rotulo("lblInfoGestor");
    lblUltimoPeriodoAquisitivo = rotulo("lblUltimoPeriodoAquisitivo");
    lblDataInicioAquisicao = rotulo("lblDataInicioAquisicao");
    lblDataFimAquisicao = rotulo("lblDataFimAquisicao");
    lblUltimoGozo = rotulo("lblUltimoGozo");
    lblDataInicioGozo = rotulo("lblDataInicioGozo");
    lblDataFimGozo = rotulo("lblDataFimGozo");
    lblNumDiasGozo = rotulo("lblNumDiasGozo");
    lblPlanejamento = rotulo("lblPlanejamento");
    lblInicioAquisicao = rotulo("lblInicioAquisicao");
    lblFimAquisicao = rotulo("lblFimAquisicao");
    lblFaltas = rotulo("lblFaltas");
    lbInicioGozo = rotulo("lbInicioGozo");
    lbDataAviso = rotulo("lbDataAviso");
    lbDataRecibo = rotulo("lbDataRecibo");
    lbDataRetorno = rotulo("lbDataRetorno");
    const auto caixa = [&](const char* nome) {
        auto* e = Create<TIWEditRH>(nome);
        addMask(e, "form-control datepicker mask-data");
        return e;
    };
    txtInicioGozo = caixa("txtInicioGozo");
    txtDataAviso = caixa("txtDataAviso");
    txtDataRecibo = caixa("txtDataRecibo");
    txtDataRetorno = caixa("txtDataRetorno");
    txtDiasAbono = Create<TIWEditRH>("txtDiasAbono");
    txtDiasAbono->Css = "form-control";
    txtDiasAbono->OnChange = [this](TIWControl*) { setDiasAbono(); };
    // The receipt date belongs to vacations; the box and its weekday label are hidden together on
    // the recess page.
    txtDataRecibo->Visible = lbDataRecibo->Visible = tipo == tpFerias;
    cmbNumDiasGozo = combo(*this, "cmbNumDiasGozo");
    // Item index plus one is the number of days, so index 29, selected here, stands for 30 days.
    // AjustarInfoForms and getup convert with the same offset.
    for (int i = 1; i <= 30; ++i)
        cmbNumDiasGozo->AddItem(std::to_string(i));
    cmbNumDiasGozo->ItemIndex = 29;
    cmbAbonoPecuniario = combo(*this, "cmbAbonoPecuniario");
    cmbAdiantamento13 = combo(*this, "cmbAdiantamento13");
    // Index 0 is yes and index 1 is no; the rest of the page compares with these positions, so the
    // items must keep this order.
    for (TIWComboboxRH* c : {cmbAbonoPecuniario, cmbAdiantamento13})
    {
        c->AddItem("Sim");
        c->AddItem("Não");
        c->ItemIndex = 1;
        c->Visible = tipo == tpFerias;
    }
    // Index 0 is stored as "A" and index 1 as "C", as getup writes and carregar reads them.
    cmbStatus = combo(*this, "cmbStatus");
    cmbStatus->AddItem("Ativo");
    cmbStatus->AddItem("Cancelado");
    cmbStatus->ItemIndex = 0;
    cmbStatus->Visible = tipo == tpFerias;
    txtDiasAbono->Visible = tipo == tpFerias;
    // A recess plan's payroll month and year are chosen on the page.
    cmbMeses = combo(*this, "cmbMeses");
    {
        TStrings meses;
        putMeses(meses);
        for (int i = 0; i < meses.Count(); ++i)
            cmbMeses->AddItem(meses.Strings(i));
        freeListItems(&meses);
    }
    txtAno = Create<TIWEditRH>("txtAno");
    txtAno->Css = "form-control";
    txtAno->InputType = "number";
    cmbMeses->Visible = txtAno->Visible = tipo == tpRecesso;
    cmbMeses->OnChange = [this](TIWControl*) { checarCampos(); };
    txtAno->OnChange = [this](TIWControl*) { checarCampos(); };

    // An unchanged date ends here, as does an empty or invalid one. This avoids a recalculation
    // when the box just holds what AjustarInfoForms wrote into it.
    txtInicioGozo->OnChange = [this](TIWControl*) {
        TDateTime d;
        if (!cadastroPlan || !lerData(txtInicioGozo, d) || d.value() <= 0 || d == cadastroPlan->GetDataInicioGozo())
            return;
        cadastroPlan->SetDataInicioGozo(d);
        AjustarInfoForms();
    };
    // The days go in first, then the periods are recalculated from them, and then the page shows
    // the outcome.
    cmbNumDiasGozo->OnChange = [this](TIWControl*) {
        if (!cadastroPlan || cmbNumDiasGozo->ItemIndex + 1 == cadastroPlan->GetDiasGozo())
            return;
        cadastroPlan->SetDiasGozo(cmbNumDiasGozo->ItemIndex + 1);
        cadastroPlan->RecalcularPeriodos();
        AjustarInfoForms();
    };
    // On the recess page ferias() is null, so the handler has no effect there. The days sold can
    // be typed only while the answer is yes and the page is open for editing.
    cmbAbonoPecuniario->OnChange = [this](TIWControl*) {
        if (TPlanFeriasCadastro* f = ferias())
        {
            f->setPagaAbonoPecuniario(cmbAbonoPecuniario->ItemIndex == 0);
            txtDiasAbono->Enabled = fieldsEnabled && cmbAbonoPecuniario->ItemIndex == 0;
            AjustarInfoForms();
        }
    };
    // An emptied box passes a zero date with false, a real date passes true. getup later hands
    // over the same box with false.
    txtDataRetorno->OnChange = [this](TIWControl*) {
        TDateTime d;
        if (cadastroPlan && lerData(txtDataRetorno, d))
            cadastroPlan->SetDataRetorno(d, d.value() > 0);
    };
    lnkSalvar = criarBotao(*this, "lnkSalvar", "Salvar", "btn btn-primary", "fa fa-check");
    lnkSalvar->OnClick = [this](TIWControl*) { salvar(); };
    lnkExcluir = criarBotao(*this, "lnkExcluir", "Excluir este planejamento", "btn btn-danger", "fa fa-trash");
    lnkExcluir->ConfirmationText = "Deseja realmente excluir?";
    lnkExcluir->OnClick = [this](TIWControl*) { excluir(); };
    // Hidden until the plan object calls MostrarExcluir.
    lnkExcluir->Visible = false;
    lnkVoltar = criarBotao(*this, "lnkVoltar", "Voltar", "btn btn-default", "fa fa-arrow-left");
    lnkVoltar->OnClick = [this](TIWControl*) { voltar(); };
    // Comes last because it goes through the input controls and the save button, which must all
    // exist. The page stays locked until carregar decides whether the period is open.
    HabilitarCampos(false);
}

TWebPlanejamentoFeriasRecesso::~TWebPlanejamentoFeriasRecesso()
{
    // The photo query is a member the source points to, so the source lets go before either is
    // destroyed.
    dsColaborador->DataSet = nullptr;
}

TGuardaPagina TWebPlanejamentoFeriasRecesso::guarda() const
{
    return {aGestor, pontoDe(fTipo), false};
}

// The cast is sound because carregar creates a TPlanFeriasCadastro exactly when fTipo is tpFerias.
// Before carregar the pointer is null and so is the result, so one null test covers both a recess
// page and a page not loaded.
TPlanFeriasCadastro* TWebPlanejamentoFeriasRecesso::ferias() const
{
    return fTipo == tpFerias ? static_cast<TPlanFeriasCadastro*>(cadastroPlan.get()) : nullptr;
}

// Prepares the page for one person and month. If the person is not in the manager's team it
// returns with cadastroPlan still null, and the methods that read or save the fields do nothing in
// that state.
void TWebPlanejamentoFeriasRecesso::carregar(const TDado& dado)
{
    if (!membroEquipePlanejamento(idGestor(), dado.pessoa.id, fTipo))
        return;
    fIDPessoa = dado.pessoa.id;
    // Either mark closes the page: the month of the clicked cell or the month the plan itself
    // belongs to, which may differ.
    fPeriodoBloqueado = dado.campo.inPeriodoFechado || dado.planejamento.inPeriodoFechado;
    const bool temPlano = dado.planejamento.mes > 0 && dado.planejamento.ano > 0;
    // An existing plan is opened by its own month and year, a new one takes the month of the cell.
    // A click on a free cell starting 1 March 2025 gives 3 and 2025. excluir later uses these two
    // values.
    fMes = temPlano ? dado.planejamento.mes : MonthOf(dado.campo.dataInicio);
    fAno = temPlano ? dado.planejamento.ano : YearOf(dado.campo.dataInicio);
    lblInfoGestor->Caption =
        "Planejado por " + (dado.planejamento.nomeGestor.empty() ? std::string("(DP)") : dado.planejamento.nomeGestor) +
        (dado.planejamento.dataHora.value() > 0
             ? " em " + FormatDateTime("dd/mm/yyyy - hh:nn:ss", dado.planejamento.dataHora)
             : std::string());
    // Done before the plan object exists, because that object receives this page and can call back
    // to lock the abono box through EscolhasSolicitacao; enabling the fields afterwards would undo
    // such a lock.
    HabilitarCampos(!fPeriodoBloqueado);
    const bool mensagens = !fPeriodoBloqueado;
    if (fTipo == tpFerias)
        cadastroPlan = std::make_unique<TPlanFeriasCadastro>(*this, fIDPessoa, fMes, fAno, idGestor(),
                                                             fPeriodoBloqueado, mensagens);
    else
        cadastroPlan = std::make_unique<TPlanejamentoRecessoCadastro>(*this, fIDPessoa, fMes, fAno, idGestor(),
                                                                      fPeriodoBloqueado, mensagens);
    // Messages stay on for a new plan in an open period. Opening an existing plan, or one in a
    // closed period, turns them off.
    cadastroPlan->SetMensagens(cadastroPlan->IsInserindo() && mensagens);
    cadastroPlan->SetIdPessoa(fIDPessoa);
    // Read after SetIdPessoa, so the details belong to the person just set.
    const TInformacoesColaborador& colab = cadastroPlan->GetInfoColab();
    lblNome->Caption = colab.nome;
    // Gives "12 - Analista" with a code and just "Analista" when the code is blank.
    const auto par = [](const std::string& codigo, const std::string& nome) {
        return Trim(codigo).empty() ? nome : Trim(codigo) + " - " + nome;
    };
    lblCargo->Caption = par(colab.codCargo, colab.nomeCargo);
    lblDepartamento->Caption = par(colab.codDepartamento, colab.nomeDepartamento);
    lblAdmissao->Caption = data(colab.dataAdmissao);
    TQueryBuilder foto("pessoas_fotos");
    foto.setFields("foto");
    foto.addWhere("idPessoa = :P0");
    foto.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
    // The query is kept in a member because the photo control reads it through dsColaborador after
    // this method has ended.
    qrColaborador = foto.CreateQuery(true);
    dsColaborador->DataSet = qrColaborador.get();
    if (fTipo == tpRecesso)
    {
        // Months count from 1 and items from 0, so March selects index 2; a month outside 1 to 12
        // leaves the box without a choice.
        cmbMeses->ItemIndex = fMes >= 1 && fMes <= 12 ? fMes - 1 : -1;
        txtAno->Text = fAno > 0 ? std::to_string(fAno) : "";
    }
    // A plan being inserted cannot be cancelled yet, so the status opens just for an existing one.
    cmbStatus->Enabled = fieldsEnabled && !cadastroPlan->IsInserindo();
    if (TPlanFeriasCadastro* f = ferias();
        f && cadastroPlan->GetQueryPlanejamento() && cadastroPlan->IsPlanejamentoAberto())
    {
        // The stored answers are moved into the boxes: "1" means yes for abono and 13th salary,
        // "C" means cancelled. Other values, null included, fall back to no and active.
        TDataSet& r = *cadastroPlan->GetQueryPlanejamento();
        cmbAbonoPecuniario->ItemIndex = Trim(r.FieldByName("abonoPecuniario").AsString()) == "1" ? 0 : 1;
        cmbAdiantamento13->ItemIndex = Trim(r.FieldByName("adiantamento13").AsString()) == "1" ? 0 : 1;
        cmbStatus->ItemIndex = Trim(r.FieldByName("status").AsString()) == "C" ? 1 : 0;
        // Narrows what HabilitarCampos allowed: abono also needs podeAbonar, and the days sold
        // need the answer yes.
        cmbAbonoPecuniario->Enabled = fieldsEnabled && f->podeAbonar();
        txtDiasAbono->Enabled = cmbAbonoPecuniario->Enabled && cmbAbonoPecuniario->ItemIndex == 0;
        if (f->GetAvosFerias() && !f->GetAvosFerias()->getAdvertencias().empty())
        {
            std::string texto;
            for (const std::string& a : f->GetAvosFerias()->getAdvertencias())
                texto += a + "\n";
            UserMessage(Trim(texto), "Aviso");
        }
    }
    // Last, so the labels and dates reflect the plan object once it is fully set up.
    AjustarInfoForms();
}

// Shows a question the plan object raises and handles the answer in a callback. For movements,
// "no" leaves the page and other answers stay; for the other questions, "yes" moves the return
// date and the rest change nothing.
void TWebPlanejamentoFeriasRecesso::Perguntar(TPerguntaPlanejamento tipo, const TIWPergunta& pergunta)
{
    TWebModeloHomeGestor::Perguntar(pergunta, [this, tipo](TIWResposta resposta) {
        if (tipo == TPerguntaPlanejamento::Movimentacoes)
        {
            if (resposta == TIWResposta::Nao)
                voltar();
            return;
        }
        // The answer arrives after this method has returned, so the plan object is tested here and
        // not before asking.
        if (resposta != TIWResposta::Sim || !cadastroPlan)
            return;
        // The return moves to the next working day of the date in its box.
        TDateTime retorno;
        if (!lerData(txtDataRetorno, retorno) || retorno.value() <= 0)
            return;
        retorno = cadastroPlan->GetProxDataUtil(retorno, false);
        cadastroPlan->SetDataRetorno(retorno, false);
        cadastroPlan->SetDataInicioGozoAtual(cadastroPlan->GetDataInicioGozo());
        AjustarInfoForms();
    });
}

void TWebPlanejamentoFeriasRecesso::Alerta(const std::string& texto, const std::string& titulo)
{
    UserMessage(texto, titulo);
}

// Besides switching the inputs, it records the state in fieldsEnabled. Code that later opens a
// single box combines its own condition with that flag, so a closed period stays closed.
void TWebPlanejamentoFeriasRecesso::HabilitarCampos(bool habilitar)
{
    for (TIWControl* c : std::initializer_list<TIWControl*>{txtDiasAbono, cmbAbonoPecuniario, cmbAdiantamento13,
                                                            txtInicioGozo, cmbNumDiasGozo, txtDataRetorno, txtDataAviso,
                                                            txtDataRecibo, cmbStatus, cmbMeses, txtAno})
        c->Enabled = habilitar;
    lnkSalvar->Visible = habilitar;
    fieldsEnabled = habilitar;
}

void TWebPlanejamentoFeriasRecesso::MostrarExcluir(bool mostrar)
{
    lnkExcluir->Visible = mostrar;
}

// Fills in the two answers on behalf of the plan object. Locking works one way: with travarAbono
// false the abono box keeps the state it had.
void TWebPlanejamentoFeriasRecesso::EscolhasSolicitacao(bool abono, bool adiantamento13, bool travarAbono)
{
    cmbAbonoPecuniario->ItemIndex = abono ? 0 : 1;
    cmbAdiantamento13->ItemIndex = adiantamento13 ? 0 : 1;
    if (travarAbono)
        cmbAbonoPecuniario->Enabled = false;
}

// Copies the plan object's state to the page, the opposite direction of getup. It follows changes
// made through the setters because one date or day count can shift others. Text typed but not yet
// passed to the plan object is overwritten.
void TWebPlanejamentoFeriasRecesso::AjustarInfoForms()
{
    if (!cadastroPlan)
        return;
    const auto e = cadastroPlan.get();
    const TRotulosPlanejamento r = e->GetRotulos();
    lblDataInicioAquisicao->Caption = r.dataInicioAquisicaoAnt;
    lblDataFimAquisicao->Caption = r.dataFimAquisicaoAnt;
    lblUltimoPeriodoAquisitivo->Caption = r.ultimoPeriodoAquisitivo;
    lblDataInicioGozo->Caption = r.dataInicioGozoAnt;
    lblDataFimGozo->Caption = r.dataFimGozoAnt;
    lblNumDiasGozo->Caption = r.numDiasGozoAnt;
    lblUltimoGozo->Caption = r.ultimoGozo;
    lblInicioAquisicao->Caption = r.inicioAquisicao;
    lblFimAquisicao->Caption = r.fimAquisicao;
    lblFaltas->Caption = r.faltas;
    lblPlanejamento->Caption = r.planejamento;
    txtInicioGozo->Text = data(e->GetDataInicioGozo());
    txtDataAviso->Text = data(e->GetDataAviso());
    txtDataRetorno->Text = data(e->GetDataRetorno());
    lbInicioGozo->Caption = DiaDaSemana(e->GetDataInicioGozo());
    lbDataAviso->Caption = DiaDaSemana(e->GetDataAviso());
    lbDataRetorno->Caption = DiaDaSemana(e->GetDataRetorno());
    // Day counts outside 1 to 30 have no item, so the box keeps its previous choice; 20 days
    // selects index 19.
    if (e->GetDiasGozo() >= 1 && e->GetDiasGozo() <= 30)
        cmbNumDiasGozo->ItemIndex = e->GetDiasGozo() - 1;
    if (TPlanFeriasCadastro* f = ferias())
    {
        txtDataRecibo->Text = data(f->getDataRecibo());
        lbDataRecibo->Caption = DiaDaSemana(f->getDataRecibo());
        // Here r is the plan's dataset and hides the labels' r above. The days sold show blank
        // when the plan is not open or the field is null.
        TDataSet* r = e->GetQueryPlanejamento();
        txtDiasAbono->Text = r && e->IsPlanejamentoAberto() && !r->FieldByName("diasAbonoPecuniario").IsNull()
                                 ? r->FieldByName("diasAbonoPecuniario").AsString()
                                 : "";
    }
}

// Returns false just for text that is no valid date, after telling the manager. An empty box
// returns true with a zero date, so callers that need a real date must also test value() > 0.
bool TWebPlanejamentoFeriasRecesso::lerData(TIWEditRH* caixa, TDateTime& data)
{
    const TDataDigitada lida = lerDataDigitada(caixa->Text);
    data = lida.valida() ? lida.data : TDateTime();
    if (lida.estado != TEstadoDataDigitada::Invalida)
        return true;
    UserMessage(lida.texto + " não é uma data válida", "Atenção");
    return false;
}

// Moves the page's fields into the plan object, and must succeed before validating or saving. The
// start date is not among them, since it enters through its box's change handler.
bool TWebPlanejamentoFeriasRecesso::getup()
{
    if (!cadastroPlan || !cadastroPlan->IsPlanejamentoAberto() ||
        !membroEquipePlanejamento(idGestor(), fIDPessoa, fTipo))
        return false;
    TDateTime retorno, aviso, recibo;
    // The dates are read before anything is written, so a mistyped one leaves the plan object as
    // it was. The receipt is read for vacations alone.
    if (!lerData(txtDataRetorno, retorno) || !lerData(txtDataAviso, aviso) ||
        (fTipo == tpFerias && !lerData(txtDataRecibo, recibo)))
        return false;
    if (fTipo == tpRecesso)
    {
        int mes = 0, ano = 0;
        if (!lerMesAno(mes, ano))
            return false;
        // A month or year typed without its change reaching the page yet counts as chosen.
        if (mes != cadastroPlan->GetMes() || ano != cadastroPlan->GetAno())
        {
            cadastroPlan->GetQueryPlanejamento()->FieldByName("ano").setAsInteger(ano);
            cadastroPlan->SetProcessamentoGozo(mes, ano, false);
        }
    }
    setDiasAbono();
    cadastroPlan->SetDiasGozo(cmbNumDiasGozo->ItemIndex + 1);
    if (TPlanFeriasCadastro* f = ferias())
    {
        f->setAdiantamento13(cmbAdiantamento13->ItemIndex == 0);
        f->setPagaAbonoPecuniario(cmbAbonoPecuniario->ItemIndex == 0);
        f->setDataRecibo(recibo);
        f->setStatus(cmbStatus->ItemIndex == 1 ? "C" : "A");
    }
    // The typed return and notice dates go in after the day count and the vacation choices, so
    // whatever those setters work out, the manager's dates are the last written before
    // ProcessarInformacoes runs.
    cadastroPlan->SetDataRetorno(retorno, false);
    cadastroPlan->SetDataAviso(aviso);
    cadastroPlan->ProcessarInformacoes();
    return true;
}

void TWebPlanejamentoFeriasRecesso::setDiasAbono()
{
    // The days sold as the manager typed them; a text that is no number clears them.
    if (!ferias() || !cadastroPlan->IsPlanejamentoAberto() || !txtDiasAbono->Enabled)
        return;
    // A disabled box is passed over above, so the stored days stay untouched when the manager
    // could not have edited them.
    TField& dias = cadastroPlan->GetQueryPlanejamento()->FieldByName("diasAbonoPecuniario");
    Currency valor;
    if (TryStrToCurr(Trim(txtDiasAbono->Text), valor))
        dias.setAsCurrency(valor);
    else
        dias.Clear();
}

// Zero stands for "not chosen": an unselected month gives 0, and so does an empty year, both
// without a message. A year must be a whole number from 0 to 9999; "20a5" brings a message and
// false, leaving ano unset.
bool TWebPlanejamentoFeriasRecesso::lerMesAno(int& mes, int& ano)
{
    mes = cmbMeses->ItemIndex >= 0 ? cmbMeses->ItemIndex + 1 : 0;
    const std::string texto = Trim(txtAno->Text);
    int64_t valor = 0;
    if (texto.empty())
        ano = 0;
    else if (TryStrToInt(texto, valor) && valor >= 0 && valor <= 9999)
        ano = static_cast<int>(valor);
    else
    {
        UserMessage(texto + " não é um ano válido", "Atenção");
        return false;
    }
    return true;
}

// Handles a change of either the month or the year. A half-made choice is passed on too: March
// with an empty year goes in as 3 and 0.
void TWebPlanejamentoFeriasRecesso::checarCampos()
{
    int mes = 0, ano = 0;
    if (fTipo != tpRecesso || !cadastroPlan || !cadastroPlan->IsPlanejamentoAberto() || !lerMesAno(mes, ano))
        return;
    // The year is put into the plan's row before the month and year are processed; getup follows
    // the same order.
    cadastroPlan->GetQueryPlanejamento()->FieldByName("ano").setAsInteger(ano);
    cadastroPlan->SetProcessamentoGozo(mes, ano, false);
}

// Returns true when there are neither errors nor warnings. Errors stop the save; warnings turn
// into a question, and then the save goes on from the answer.
bool TWebPlanejamentoFeriasRecesso::validar()
{
    const bool semErros = cadastroPlan->ValidarInformacoes();
    std::string erros, avisos;
    for (const std::string& e : cadastroPlan->GetErros())
        erros += e + "\n";
    for (const std::string& a : cadastroPlan->GetAvisos())
        avisos += a + "\n";
    // Both signs count: a listed error, or a failed validation that listed none. Warnings are
    // added to the same message so the manager sees everything at once.
    if (!cadastroPlan->GetErros().empty() || !semErros)
    {
        std::string texto = erros;
        for (const std::string& a : cadastroPlan->GetAvisos())
            texto += "\r" + a;
        UserMessage(Trim(texto), "Erro");
        return false;
    }
    if (!cadastroPlan->GetAvisos().empty())
    {
        // The warnings, then the question the manager answers, as the entry words its other questions. A confirmed
        // save is checked again: only warnings may stand.
        Perguntar({avisos + "Continuar mesmo assim?"}, [this](TIWResposta resposta) {
            if (resposta == TIWResposta::Sim && getup() && cadastroPlan->ValidarInformacoes())
                doSalvar();
        });
        // False although the save may still happen: the callback above does it after a yes, and
        // returning true would let salvar save without waiting for the answer.
        return false;
    }
    return true;
}

// The order matters, since validar judges what getup has just put into the plan object.
void TWebPlanejamentoFeriasRecesso::salvar()
{
    if (getup() && validar())
        doSalvar();
}

// Both ways of saving end here. The fields are read once more right before writing, and if that
// fails nothing is written and the page stays open.
void TWebPlanejamentoFeriasRecesso::doSalvar()
{
    if (!getup())
        return;
    cadastroPlan->Gravar();
    voltar();
}

void TWebPlanejamentoFeriasRecesso::excluir()
{
    if (!cadastroPlan || !membroEquipePlanejamento(idGestor(), fIDPessoa, fTipo))
        return;
    // The plan the page opened, whatever month the recess page now shows.
    const std::string recusa = ExcluirPlanejamento(fIDPessoa, fMes, fAno, fTipo);
    // An empty text means the plan was deleted; otherwise it holds the reason for the refusal, and
    // the page stays open.
    if (!recusa.empty())
    {
        UserMessage(recusa, "Atenção");
        return;
    }
    voltar();
}

// Opens a fresh chart of the same plan type. It restores the filters clickCell saved and processes
// itself, so changes made here show at once.
void TWebPlanejamentoFeriasRecesso::voltar()
{
    CreateWebForm(fTipo == tpFerias ? "TWebHomeGestorPlanejamentoFeriasLista"
                                    : "TWebHomeGestorPlanejamentoRecessoLista")
        ->Show();
}

void TWebPlanejamentoFeriasRecesso::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    // Who planned it and when makes sense for a plan already stored, so a new plan leaves this
    // section alone.
    if (cadastroPlan && cadastroPlan->IsPlanejamentoAberto() && !cadastroPlan->IsInserindo())
        TWebModeloHomeGestor::AddToInitProc("fieldsetControl('infoGestor');");
    // The previous period's section is addressed when at least one of its two headings has text.
    if (!lblUltimoPeriodoAquisitivo->Caption.empty() || !lblUltimoGozo->Caption.empty())
        TWebModeloHomeGestor::AddToInitProc("fieldsetControl('gozoAnterior');");
    if (lnkSalvar->Visible)
        TWebModeloHomeGestor::AddToInitProc("fieldsetControl('botoes-plan');");
    // The template holds the sections of both plan types, so the one that does not apply is
    // hidden.
    TWebModeloHomeGestor::AddToInitProc(fTipo == tpFerias ? "controlVisibleFalse('planoRecesso');"
                                                          : "controlVisibleFalse('planoFerias');");
}
