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
        lista += (lista.empty() ? ":P" : ", :P") + std::to_string(marcador);
        builder.setParameter(marcador++, Variant(StrToIntDef(id, 0)), TFieldType::ftInteger);
    }
    return lista;
}
} // namespace

TWebHomeGestorEmissaoReciboFeriasEquipe::TWebHomeGestorEmissaoReciboFeriasEquipe(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsReciboFerias(std::make_unique<TDataSource>()),
      dsConfigPortal(std::make_unique<TDataSource>()), vtRecibo(std::make_unique<TDataSet>()),
      vtFerias(TConsultaReciboFerias::criarDataSetFerias()), vtBases(TConsultaReciboFerias::criarDataSetBases())
{
    Title = "Recibos de férias da equipe";
    processor->Template = "webHomeGestorEmissaoReciboFeriasEquipe.html";
    lblEquipe = Create<TIWLabelRH>("lblEquipe");
    lblEquipe->Caption = "Equipe";
    cmbEquipes = Create<TIWComboboxRH>("cmbEquipes");
    cmbEquipes->Css = "form-control";
    cmbEquipes->RequireSelection = false;
    cmbEquipes->NoSelectionText = "-- TODAS --";
    cmbEquipes->OnChange = [this](TIWControl*) { cmbEquipesChange(); };
    cmbColaboradores = Create<TIWDBComboboxGroupRH>("cmbColaboradores");
    cmbColaboradores->Css = "form-control";
    cmbColaboradores->OnChange = [this](TIWControl*) { cmbColaboradoresChange(); };
    cmbPeriodos = Create<TIWComboboxRH>("cmbPeriodos");
    cmbPeriodos->Css = "form-control";
    cmbPeriodos->OnChange = [this](TIWControl*) { cmbPeriodosChange(); };
    gridReciboFerias = Create<TIWDBGridRH>("gridReciboFerias");
    gridReciboFerias->Css = "table table-striped table-bordered table-hover";
    gridReciboFerias->DataSource = dsReciboFerias.get();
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
    cmbColaboradoresChange();
    addCssExtraHeader(this, "gestorFolhaReciboFerias.css");
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::CarregarColaboradores()
{
    const int32_t equipe = preencherFiltroEquipes(*cmbEquipes, idsEquipes);
    cmbEquipes->Enabled = !idsEquipes.empty();
    putPessoasEquipe(cmbColaboradores, true, false, "", {}, equipe);
    cmbColaboradores->ItemIndex = cmbColaboradores->Items.empty() ? -1 : 0;
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::cmbEquipesChange()
{
    escolherEquipe(*cmbEquipes, idsEquipes);
    CarregarColaboradores();
    cmbColaboradoresChange();
}

std::string TWebHomeGestorEmissaoReciboFeriasEquipe::codigoColaborador() const
{
    const int i = cmbColaboradores->ItemIndex;
    auto* item = i >= 0 ? dynamic_cast<TGroupItem*>(cmbColaboradores->Objects(i)) : nullptr;
    return item ? item->getCodigo() : std::string();
}

std::string TWebHomeGestorEmissaoReciboFeriasEquipe::codigoPeriodo() const
{
    const int i = cmbPeriodos->ItemIndex;
    return i >= 0 && i < static_cast<int>(codigosPeriodos.size()) ? codigosPeriodos[static_cast<size_t>(i)]
                                                                  : std::string();
}

std::vector<std::string> TWebHomeGestorEmissaoReciboFeriasEquipe::membrosEscolhidos() const
{
    const std::string escolhido = codigoColaborador();
    if (!escolhido.empty() && escolhido != "0")
        return {escolhido};
    std::vector<std::string> membros;
    for (int i = 0; i < static_cast<int>(cmbColaboradores->Items.size()); ++i)
        if (auto* item = dynamic_cast<TGroupItem*>(cmbColaboradores->Objects(i)); item && !item->isItemTodos())
            if (std::find(membros.begin(), membros.end(), item->getCodigo()) == membros.end())
                membros.push_back(item->getCodigo());
    return membros;
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::cmbColaboradoresChange()
{
    std::string periodo;
    if (ultimoFormAcessado == UpperCase(nomePaginaVisualizador(TUsuarioTipo::utGestor)))
    {
        ultimoFormAcessado.clear();
        Variant guardado;
        if (TUserSession* s = UserSession(); s && s->tryGetValorParametro(kClasse, cmbPeriodos->Name(), guardado))
            periodo = guardado.asString();
    }
    else
        periodo = codigoPeriodo();
    putCompetenciasEquipe();
    const auto it = std::find(codigosPeriodos.begin(), codigosPeriodos.end(), periodo);
    cmbPeriodos->ItemIndex = it != codigosPeriodos.end() ? static_cast<int>(it - codigosPeriodos.begin())
                             : codigosPeriodos.empty()   ? -1
                                                         : 0;
    carregarRecibos();
    if (cmbColaboradores->ItemIndex >= 0)
        if (TWebUser* gestor = usuarioGestor())
            gestor->setIdPessoa(static_cast<int32_t>(StrToIntDef(codigoColaborador(), 0)));
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::putCompetenciasEquipe()
{
    cmbPeriodos->Clear();
    codigosPeriodos.clear();
    const std::vector<std::string> membros = membrosEscolhidos();
    if (membros.empty())
        return;
    TQueryBuilder builder("competencias", "o");
    builder.setFields("o.id, o.ano, o.mes");
    builder.addLeftJoin("fp_processos", "p", "p.idcompetencia = o.id");
    builder.addLeftJoin("ferias", "f", "f.idprocesso = p.id");
    builder.addLeftJoin("equipes_v", "e", "e.id = f.idpessoa");
    int marcador = 0;
    builder.setParameter(marcador++, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    builder.addWhere("e.idgestor = :P0 and f.liberadoportal = '1'");
    builder.addWhere("and e.id in (" + marcadoresIds(builder, membros, marcador) + ")");
    builder.setGroupBy("o.id, o.ano, o.mes");
    builder.setOrderBy("o.ano desc, o.mes desc");
    const auto q = builder.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
    {
        codigosPeriodos.push_back(q->FieldByName("id").AsString());
        cmbPeriodos->AddItem(nomeMes(static_cast<int>(q->FieldByName("mes").AsInteger())) + "/" +
                             q->FieldByName("ano").AsString());
    }
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::cmbPeriodosChange()
{
    carregarRecibos();
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::carregarRecibos()
{
    dsReciboFerias->DataSet = nullptr;
    const char* const campos = "f.id, f.idpessoa, f.idprocesso, f.dataInicioAquisicao, f.dataFimAquisicao, "
                               "f.datainiciogozo, f.dataFimgozo, f.dataretorno, f.numDiasGozo, p.fechado, "
                               "p.bloqueado, x.nome";
    TQueryBuilder builder("ferias", "f");
    builder.setFields(std::string(campos) + " as nomeColaborador");
    builder.addLeftJoin("fp_processos", "p", "f.idProcesso=p.id");
    builder.addLeftJoin("equipes_v", "v", "v.id = f.idpessoa");
    builder.addLeftJoin("pessoas", "x", "x.id = f.idpessoa");
    builder.setParameter(0, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    builder.addWhere("v.idgestor = :P0 and f.liberadoportal = '1'");
    const std::string membro = codigoColaborador();
    const bool umMembro = cmbColaboradores->ItemIndex > 0 && !membro.empty();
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
    if (aCol == 0)
        tag.AddClass("btn-container visible-xs");
    else if (aCol >= 2 && aCol <= 4)
        tag.AddClass("hidden-xs");
}

void TWebHomeGestorEmissaoReciboFeriasEquipe::gridReciboFeriasRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    if (aRow == 0 || !qryReciboFerias || qryReciboFerias->IsEmpty())
        return;
    TExADOQuery& q = *qryReciboFerias;
    const std::string periodo = textoDataFerias(q.FieldByName("datainicioaquisicao")) + " a " +
                                textoDataFerias(q.FieldByName("datafimaquisicao"));
    switch (aCol)
    {
    case 0: {
        cell.Css = "visible-xs btn-container";
        TDrawPopUpGrid popup(true);
        popup.addInfo("Período de aquisição", periodo);
        popup.addInfo("Início do gozo", textoDataFerias(q.FieldByName("datainiciogozo")));
        popup.addInfo("Fim do gozo", textoDataFerias(q.FieldByName("datafimgozo")));
        cell.Control = criarRotuloHtml(*this, popup.getHTML(false));
        break;
    }
    case 1: {
        TIWLinkRH* link =
            criarLinkGrid(this, q.FieldByName("id").AsString() + "&" + q.FieldByName("idpessoa").AsString(),
                          UpperCase(q.FieldByName("nomeColaborador").AsString()), {},
                          [this](TIWControl* sender) { ImprimirClick(sender); });
        link->SetParent(nullptr);
        link->Enabled = temModeloReciboFerias(qryConfigPortal.get()) && !q.FieldByName("idProcesso").IsNull();
        cell.Control = link;
        break;
    }
    case 2:
        cell.Css = "hidden-xs";
        cell.Text = periodo;
        break;
    case 3:
    case 4:
        cell.Css = "hidden-xs";
        break;
    default:
        break;
    }
}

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
            if (std::find(ids.begin(), ids.end(), id) != ids.end() &&
                std::find(daLista.begin(), daLista.end(), id) == daLista.end())
                daLista.push_back(id);
        }
    if (daLista.empty())
        return {};
    TQueryBuilder builder("ferias", "f");
    builder.setFields("distinct f.id");
    builder.addLeftJoin("equipes_v", "v", "v.id = f.idPessoa");
    int marcador = 0;
    // Each marker is bound once: the builder numbers its values by position.
    builder.setParameter(marcador++, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    builder.setParameter(marcador++, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    builder.addWhere("v.idGestor = :P0 and f.idPessoa <> :P1 and v.inativo <> '1' and f.liberadoPortal = '1' and "
                     "f.idProcesso is not null");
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
    const auto configuracao = configuracaoReciboFerias();
    if (!temModeloReciboFerias(configuracao.get()))
    {
        UserMessage(kSemModeloReciboFerias, "Atenção");
        return;
    }
    TEmissaoRelatorioPortal emissao("Recibo de férias", *this);
    {
        TConexaoLease conexao = wPoolConexao().obter(true);
        TConsultaReciboFerias consulta(*conexao, vtBases.get(), vtRecibo.get(), vtFerias.get(), false);
        consulta.setFeriasIndividual(true);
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
        ordenarDataSet(*vtRecibo, partido ? "nome, idFerias, mesano, tipo DESC" : "idFerias, nome, evento");
        vtRecibo->setOnFilterRecord([](TDataSet& d) {
            const std::string tipo = d.FieldByName("tipo").AsString();
            return tipo == "V" || tipo == "D";
        });
        vtRecibo->setFiltered(true);
        vtRecibo->First();
        vtFerias->setIndexFieldNames("idFerias");
        vtBases->setIndexFieldNames("idFerias");
        bool rearranjar = false;
        const int idModelo = idModeloReciboFerias(
            *conexao, partido ? TModeloReciboFerias::mrPartido : TModeloReciboFerias::mrIntegral, rearranjar);
        const auto parametros = consulta.getParametrosPadrao();
        TBrevantoReportBuilder builder;
        if (!builder.ImprimeRelatorio({vtRecibo.get(), vtFerias.get(), vtBases.get(),
                                       &consulta.getDataSetResumoFaltas(), &consulta.getDataSetDemonstrativo()},
                                      parametros.get(), TLocalRelatorio::lDatabase, idModelo, "", "idFerias",
                                      "idFerias", "idFerias", "idFerias", "", "", "", "", "", 1, emissao.getArquivo(),
                                      false))
            return;
    }
    emissao.show();
}
