#include "wHomeGestorEmissaoReciboFeriasEquipe.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "IWDBComboboxGroupRH.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "ReportBuilder.h"
#include "Texto.h"
#include "TextoExibicao.h"
#include "funcoes.h"
#include "uDrawPopUpGrid.h"
#include "uEmissaoRelatorioPortal.h"
#include "uImpressaoFerias.h"
#include "uPoolConexao.h"
#include "uReciboFeriasPortal.h"
#include "wFuncoesWeb.h"
#include "wServerController.h"
#include "wUserSession.h"

#include <algorithm>

namespace
{
const char* const kClasse = "TWebHomeGestorEmissaoReciboFeriasEquipe";
const char* const kSemInformacao = "Nenhuma informação disponível para impressão";

// The listed people's ids as the statement's markers, each bound as an integer from `marcador` on.
std::string marcadoresIds(TQueryBuilder& builder, const std::vector<std::string>& ids, int& marcador)
{
    std::string lista;
    for (const std::string& id : ids)
    {
        // With `marcador` at 2 and two ids this gives ":P2, :P3" and leaves the counter at 4 for
        // the caller. Ids travel as bound integers and never as statement text; one that is not a
        // number is bound as 0. An empty list gives empty text, so the caller has to rule that out
        // before writing an "in" clause.
        lista += (lista.empty() ? ":P" : ", :P") + std::to_string(marcador);
        builder.setParameter(marcador++, Variant(StrToIntDef(id, 0)), TFieldType::ftInteger);
    }
    return lista;
}
} // namespace

TWebHomeGestorEmissaoReciboFeriasEquipe::TWebHomeGestorEmissaoReciboFeriasEquipe(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsReciboFerias(std::make_unique<TDataSource>()),
      dsConfigPortal(std::make_unique<TDataSource>()), vtRecibo(std::make_unique<TDataSet>()),
      vtFerias(TConsultaReciboFerias::criarDataSetFerias()), vtBases(TConsultaReciboFerias::criarDataSetBases()),
      escolha(*this, TDocumentoEquipe::reciboFerias)
{
    Title = "Recibos de férias da equipe";
    processor->Template = "webHomeGestorEmissaoReciboFeriasEquipe.html";
    // The label and the combos belong to `escolha`; the page keeps pointers to them and attaches
    // its own change handlers, which call back into `escolha`.
    lblEquipe = escolha.lblEquipe;
    cmbEquipes = escolha.cmbEquipes;
    cmbEquipes->OnChange = [this](TIWControl*) { cmbEquipesChange(); };
    cmbColaboradores = escolha.cmbColaboradores;
    cmbColaboradores->OnChange = [this](TIWControl*) { cmbColaboradoresChange(); };
    cmbPeriodos = escolha.cmbPeriodos;
    cmbPeriodos->OnChange = [this](TIWControl*) { cmbPeriodosChange(); };
    gridReciboFerias = Create<TIWDBGridRH>("gridReciboFerias");
    gridReciboFerias->Css = "table table-striped table-bordered table-hover";
    gridReciboFerias->DataSource = dsReciboFerias.get();
    // The first three columns have no field and are filled by gridReciboFeriasRenderCell; the
    // others show their bound field. The render and header handlers both go by column position, so
    // a reordering has to be made in all three places.
    gridReciboFerias->Columns = {{"", "", ""},
                                 {"", "Colaborador", ""},
                                 {"", "Período de aquisição", ""},
                                 {"datainiciogozo", "Início do gozo", ""},
                                 {"datafimgozo", "Fim do gozo", ""},
                                 {"dataretorno", "Data de retorno", ""},
                                 {"numDiasGozo", "Dias", ""}};
    gridReciboFerias->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        gridReciboFeriasRenderCell(cell, aRow, aCol);
    };
    gridReciboFerias->OnHTMLHeadCol = [this](int aCol, TIWHTMLTag& tag) { gridReciboFeriasHTMLHeadCol(aCol, tag); };
    lnkVisualizarTodos = Create<TIWLinkRH>("lnkVisualizarTodos");
    lnkVisualizarTodos->Caption = "Visualizar todos";
    lnkVisualizarTodos->Css = "pull-left btn btn-default btn-visualization-toogle";
    lnkVisualizarTodos->OnClick = [this](TIWControl*) { lnkVisualizarTodosClick(); };
}

TWebHomeGestorEmissaoReciboFeriasEquipe::~TWebHomeGestorEmissaoReciboFeriasEquipe()
{
    // Detached before the members are destroyed, so that neither source points at a dataset
    // already gone, whatever the order of destruction.
    dsReciboFerias->DataSet = nullptr;
    dsConfigPortal->DataSet = nullptr;
}

TGuardaPagina TWebHomeGestorEmissaoReciboFeriasEquipe::guarda() const
{
    return {aGestor, "rel_recibo_ferias_equipe", false};
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::IWAppFormCreate()
{
    // The page shown before this one: back from the viewer, the choices of the print are shown again.
    TUserSession* s = UserSession();
    ultimoFormAcessado = s && s->getActiveForm() ? UpperCase(s->getActiveForm()->ClassName()) : std::string();
    cmbColaboradores->NoSelectionText.clear();
    cmbPeriodos->NoSelectionText.clear();
    TWebModeloHomeGestor::IWAppFormCreate();

    // Back from the viewer the stored member is chosen again; from any other page the manager's
    // own id is looked up. If the viewer was the last page but nothing was stored, the code stays
    // empty and the combo keeps the index it has.
    const bool doVisualizador = ultimoFormAcessado == UpperCase(nomePaginaVisualizador(TUsuarioTipo::utGestor));
    std::string codigo;
    Variant guardado;
    TWebUser* gestor = usuarioGestor();
    if (doVisualizador && s && s->tryGetValorParametro(kClasse, cmbColaboradores->Name(), guardado))
        codigo = guardado.asString();
    else if (!doVisualizador && gestor && gestor->getIdPessoa() > 0)
        codigo = std::to_string(gestor->getIdPessoa());
    if (!codigo.empty())
        cmbColaboradores->ItemIndex = cmbColaboradores->getItemIndice(codigo);
    // Setting the index above is not relied on to load anything: the handler is called directly to
    // fill the periods and the receipts. It also uses up ultimoFormAcessado, so it must run after
    // the check for the viewer.
    cmbColaboradoresChange();
    addCssExtraHeader(this, "gestorFolhaReciboFerias.css");
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::CarregarColaboradores()
{
    escolha.carregarColaboradores();
    cmbEquipes->Enabled = escolha.temEquipes();
}

// A new team changes the members on offer, so the member handler runs next and reloads the periods
// and the list in turn.
void TWebHomeGestorEmissaoReciboFeriasEquipe::cmbEquipesChange()
{
    escolha.escolherEquipe();
    cmbColaboradoresChange();
}

// Gives empty text when nothing is selected or the entry carries no TGroupItem; guardarEscolhas
// then stores that empty text.
std::string TWebHomeGestorEmissaoReciboFeriasEquipe::codigoColaborador() const
{
    const int i = cmbColaboradores->ItemIndex;
    auto* item = i >= 0 ? dynamic_cast<TGroupItem*>(cmbColaboradores->Objects(i)) : nullptr;
    return item ? item->getCodigo() : std::string();
}

std::string TWebHomeGestorEmissaoReciboFeriasEquipe::codigoPeriodo() const
{
    return escolha.codigoPeriodo();
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::cmbColaboradoresChange()
{
    std::string periodo;
    if (ultimoFormAcessado == UpperCase(nomePaginaVisualizador(TUsuarioTipo::utGestor)))
    {
        // Cleared on first use, so the stored period is restored once, on the return from the
        // viewer. Later changes of member take the other branch and try to keep the period
        // currently chosen.
        ultimoFormAcessado.clear();
        Variant guardado;
        if (TUserSession* s = UserSession(); s && s->tryGetValorParametro(kClasse, cmbPeriodos->Name(), guardado))
            periodo = guardado.asString();
    }
    else
        periodo = codigoPeriodo();
    // The periods must be filled before the receipts are loaded, because carregarRecibos reads the
    // chosen period from the combo.
    escolha.putCompetenciasEquipe(periodo);
    carregarRecibos();
    escolha.lembrarMembro();
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::cmbPeriodosChange()
{
    carregarRecibos();
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::carregarRecibos()
{
    // The grid's source lets go of the old query before the assignment further down destroys it.
    dsReciboFerias->DataSet = nullptr;
    // The same list serves as the selected columns and as the grouping, so a column added here
    // lands in both, as the grouping requires. The alias for the name is added to the select
    // alone.
    const char* const campos = "f.id, f.idpessoa, f.idprocesso, f.dataInicioAquisicao, f.dataFimAquisicao, "
                               "f.datainiciogozo, f.dataFimgozo, f.dataretorno, f.numDiasGozo, p.fechado, "
                               "p.bloqueado, x.nome";
    TQueryBuilder builder("ferias", "f");
    builder.setFields(std::string(campos) + " as nomeColaborador");
    builder.addLeftJoin("fp_processos", "p", "f.idProcesso=p.id");
    builder.addLeftJoin("equipes_v", "v", "v.id = f.idpessoa");
    builder.addLeftJoin("pessoas", "x", "x.id = f.idpessoa");
    builder.setParameter(0, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    // The test on v.idgestor turns the left join to the teams into a filter: a vacation whose
    // person is in none of this manager's teams drops out.
    builder.addWhere("v.idgestor = :P0 and f.liberadoportal = '1'");
    const std::string membro = escolha.membroEscolhido();
    const bool umMembro = !membro.empty();
    // One marker serves both cases. With member 57 chosen the condition reads idpessoa = 57; with
    // none chosen and a manager whose id is 12 it reads idpessoa <> 12, which lists the whole team
    // without the manager.
    builder.addWhere(umMembro ? "and f.idpessoa = :P1" : "and f.idpessoa <> :P1");
    builder.setParameter(1, Variant(umMembro ? StrToIntDef(membro, 0) : int64_t{idGestor()}), TFieldType::ftInteger);
    // Without a competence nothing is listed.
    builder.addWhere("and p.idcompetencia = :P2");
    builder.setParameter(2, Variant(StrToIntDef(codigoPeriodo(), 0)), TFieldType::ftInteger);
    // A member of several of the manager's teams is listed once.
    builder.setGroupBy(campos);
    builder.setOrderBy("f.idPessoa, f.dataInicioAquisicao desc");
    qryReciboFerias = builder.CreateQuery(true);
    dsReciboFerias->DataSet = qryReciboFerias.get();
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    dsConfigPortal->DataSet = nullptr;
    qryConfigPortal = configuracaoReciboFerias();
    dsConfigPortal->DataSet = qryConfigPortal.get();
    const bool temFerias = qryReciboFerias && !qryReciboFerias->IsEmpty();
    gridReciboFerias->Visible = temFerias;
    lnkVisualizarTodos->Visible = temFerias;
    AddToInitProc(temFerias ? "fieldsetControl('visualizarTodos');" : "fieldsetControl('semInformacao');");
    if (temFerias && !temModeloReciboFerias(qryConfigPortal.get()))
        UserMessage(kSemModeloReciboFerias, "Atenção");
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::gridReciboFeriasHTMLHeadCol(int aCol, TIWHTMLTag& tag)
{
    tag.AddStringParam("data-class", "expand");
    // These classes must match those set on the cells. On extra-small screens the first column,
    // with its pop-up, takes the place of columns 2 to 4; on wider ones it is hidden and they are
    // shown.
    if (aCol == 0)
        tag.AddClass("btn-container visible-xs");
    else if (aCol >= 2 && aCol <= 4)
        tag.AddClass("hidden-xs");
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::gridReciboFeriasRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    // Row 0 is the header; without a record there is nothing to read for the others.
    if (aRow == 0 || !qryReciboFerias || qryReciboFerias->IsEmpty())
        return;
    TExADOQuery& q = *qryReciboFerias;
    const std::string periodo = textoDataFerias(q.FieldByName("datainicioaquisicao")) + " a " +
                                textoDataFerias(q.FieldByName("datafimaquisicao"));
    switch (aCol)
    {
    case 0: {
        cell.Css = "visible-xs btn-container";
        // The pop-up repeats exactly the values of the columns hidden on small screens, so a
        // column hidden there later should be added here too.
        TDrawPopUpGrid popup(true);
        popup.addInfo("Período de aquisição", periodo);
        popup.addInfo("Início do gozo", textoDataFerias(q.FieldByName("datainiciogozo")));
        popup.addInfo("Fim do gozo", textoDataFerias(q.FieldByName("datafimgozo")));
        cell.Markup = popup.getHTML(false);
        break;
    }
    case 1: {
        // The hint has the form "vacation&person", for example "812&45", and ImprimirClick depends
        // on it. A vacation without a payroll process shows a disabled link, in line with
        // feriasPermitidas, which refuses it.
        cell.Link = TIWGridLink{.Hint = q.FieldByName("id").AsString() + "&" + q.FieldByName("idpessoa").AsString(),
                                .Caption = Maiusculas(q.FieldByName("nomeColaborador").AsString()),
                                .OnClick = [this](TIWControl* sender) { ImprimirClick(sender); },
                                .Enabled = temModeloReciboFerias(qryConfigPortal.get()) &&
                                           !q.FieldByName("idProcesso").IsNull()};
        break;
    }
    case 2:
        cell.Css = "hidden-xs";
        cell.Text = periodo;
        break;
    // The text of these two columns comes from their bound fields; just the class is set here.
    case 3:
    case 4:
        cell.Css = "hidden-xs";
        break;
    default:
        break;
    }
}

// Called before each print, because printing leads to the viewer page. IWAppFormCreate and
// cmbColaboradoresChange read the values back under the same class and control names.
void TWebHomeGestorEmissaoReciboFeriasEquipe::guardarEscolhas()
{
    if (TUserSession* s = UserSession())
    {
        s->addParametro(kClasse, cmbColaboradores->Name(), Variant(codigoColaborador()));
        s->addParametro(kClasse, cmbPeriodos->Name(), Variant(codigoPeriodo()));
    }
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::ImprimirClick(TIWControl* sender)
{
    const std::string referencia = sender ? sender->Hint : std::string();
    const size_t e = referencia.find('&');
    // Both sides of the separator must be present: "&45" and "812&" are refused. The person part
    // is not used beyond this; only the vacation id goes on, and its owner is checked in the
    // database.
    if (e == std::string::npos || e == 0 || e + 1 >= referencia.size())
        return;
    guardarEscolhas();
    imprimirRecibo({referencia.substr(0, e)});
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::lnkVisualizarTodosClick()
{
    if (!temModeloReciboFerias(qryConfigPortal.get()))
        return;
    std::vector<std::string> ids;
    // This walk moves the cursor of the query the grid is attached to and leaves it at the end.
    // feriasPermitidas starts again with First, so it does not depend on the position.
    if (qryReciboFerias)
        for (qryReciboFerias->First(); !qryReciboFerias->Eof(); qryReciboFerias->Next())
            if (!qryReciboFerias->FieldByName("id").IsNull())
                ids.push_back(qryReciboFerias->FieldByName("id").AsString());
    if (ids.empty())
    {
        UserMessage(kSemInformacao, "Atenção");
        return;
    }
    guardarEscolhas();
    imprimirRecibo(ids);
}

std::vector<std::string>
TWebHomeGestorEmissaoReciboFeriasEquipe::feriasPermitidas(const std::vector<std::string>& ids) const
{
    // Only vacations of this page's own list, and of them only those that are, now, released, calculated and of a
    // member of one of the manager's teams.
    std::vector<std::string> daLista;
    if (qryReciboFerias)
        for (qryReciboFerias->First(); !qryReciboFerias->Eof(); qryReciboFerias->Next())
        {
            const std::string id = qryReciboFerias->FieldByName("id").AsString();
            // Keeps the ids that are both asked for and listed, each of them once. An id outside
            // the list is dropped without a message; the caller reports only when none is left.
            if (std::find(ids.begin(), ids.end(), id) != ids.end() &&
                std::find(daLista.begin(), daLista.end(), id) == daLista.end())
                daLista.push_back(id);
        }
    if (daLista.empty())
        return {};
    TQueryBuilder builder("ferias", "f");
    // Distinct, because a member of several of the manager's teams matches the join once per team.
    builder.setFields("distinct f.id");
    builder.addLeftJoin("equipes_v", "v", "v.id = f.idPessoa");
    int marcador = 0;
    // Each marker is bound once: the builder numbers its values by position.
    builder.setParameter(marcador++, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    builder.setParameter(marcador++, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    builder.addWhere("v.idGestor = :P0 and f.idPessoa <> :P1 and v.inativo <> '1' and f.liberadoPortal = '1' and "
                     "f.idProcesso is not null");
    // Markers 0 and 1 are taken by the manager's id, so the listed ids start at :P2. The list
    // cannot be empty here, thanks to the return above.
    builder.addWhere("and f.id in (" + marcadoresIds(builder, daLista, marcador) + ")");
    builder.setOrderBy("f.id");
    const auto q = builder.CreateQuery(true);
    std::vector<std::string> permitidas;
    for (q->First(); !q->Eof(); q->Next())
        permitidas.push_back(q->FieldByName("id").AsString());
    return permitidas;
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::imprimirRecibo(const std::vector<std::string>& listFerias)
{
    const std::vector<std::string> ids = feriasPermitidas(listFerias);
    if (ids.empty())
    {
        UserMessage(kSemInformacao, "Atenção");
        return;
    }
    // Read anew and not taken from the last render, so the print follows the configuration as it
    // stands now.
    const auto configuracao = configuracaoReciboFerias();
    if (!temModeloReciboFerias(configuracao.get()))
    {
        UserMessage(kSemModeloReciboFerias, "Atenção");
        return;
    }
    // Declared outside the block below because it has to outlive it: the report is written to its
    // file inside, and the viewer opens after the block has ended and the connection lease with
    // it.
    TEmissaoRelatorioPortal emissao("Recibo de férias", *this);
    {
        TConexaoLease conexao = wPoolConexao().obter(true);
        TConsultaReciboFerias consulta(*conexao, vtBases.get(), vtRecibo.get(), vtFerias.get(), false);
        consulta.setFeriasIndividual(true);
        // The query object is given the address of `ids`, so that vector has to stay alive and
        // unchanged until the report is done; it does, being declared outside this block.
        consulta.setListIdFerias(&ids);
        consulta.setConversores(conversorConstantesPortal(), conversorTextoPortal());
        // Only a single vacation prints on the split template.
        const bool partido = ids.size() == 1 && usaReciboFeriasPartido(*conexao, std::stoi(ids.front()));
        consulta.setImprimirDemonstrativoFaltas(opcaoReciboFerias(configuracao.get(), "exibirFaltasFerias"));
        consulta.setEmitirDemonstrativoSalarioVariavel(
            opcaoReciboFerias(configuracao.get(), "exibirSalarioVariavelFerias"));
        if (partido)
            consulta.executarConsultaPartidas();
        else
            consulta.executarConsulta(false);
        // The rows are sorted after the query has filled them. The split receipt goes by name,
        // vacation and month with the type descending, the whole one by vacation, name and event.
        ordenarDataSet(*vtRecibo, partido ? "nome, idFerias, mesano, tipo DESC" : "idFerias, nome, evento");
        // Rows of any other type stay in the dataset but are kept out of the report. First comes
        // after the filter is switched on, so the cursor starts on a row that passes it.
        vtRecibo->setOnFilterRecord([](TDataSet& d) {
            const std::string tipo = d.FieldByName("tipo").AsString();
            return tipo == "V" || tipo == "D";
        });
        vtRecibo->setFiltered(true);
        vtRecibo->First();
        // Ordered by the same key that is named in the report call, so these rows can be matched
        // to the receipt of each vacation.
        vtFerias->setIndexFieldNames("idFerias");
        vtBases->setIndexFieldNames("idFerias");
        bool rearranjar = false;
        // The template follows the same `partido` that chose the query and the order above; the
        // three must agree, or the layout would meet data prepared for the other form.
        const int idModelo = idModeloReciboFerias(
            *conexao, partido ? TModeloReciboFerias::mrPartido : TModeloReciboFerias::mrIntegral, rearranjar);
        const auto parametros = consulta.getParametrosPadrao();
        TBrevantoReportBuilder builder;
        // The datasets returned by `consulta` are its own, so the report has to be finished before
        // that object leaves the block. When it returns false the method ends here and the viewer
        // does not open.
        if (!builder.ImprimeRelatorio({vtRecibo.get(), vtFerias.get(), vtBases.get(),
                                       &consulta.getDataSetResumoFaltas(), &consulta.getDataSetDemonstrativo()},
                                      parametros.get(), TLocalRelatorio::lDatabase, idModelo, "", "idFerias",
                                      "idFerias", "idFerias", "idFerias", "", "", "", "", "", 1, emissao.getArquivo(),
                                      false))
            return;
    }
    emissao.show();
}
