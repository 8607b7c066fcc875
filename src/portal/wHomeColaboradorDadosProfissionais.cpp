/*
 * Builds three read-only pages: contract data, salary and trainings. The constructors create the
 * labels and grids once and tie them to data sources; each render runs the base step first and
 * then refreshes the contents. Fields that can be shown as stored are bound by name, while coded
 * ones are turned into text through descricaoLista. The salary and training pages own their
 * queries and reopen them by employee id on every render, unlinking the data source before the old
 * query is replaced.
 */
#include "wHomeColaboradorDadosProfissionais.h"

#include "Constantes.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "uListas.h"
#include "wFuncoesWeb.h"

namespace
{

// Each column is given as field name, title and CSS class. The grid is handed the bare data source
// pointer, so the page that owns the source has to keep it alive while the grid uses it.
TIWDBGridRH* grade(TWebModelo& pagina, const std::string& nome, TDataSource* ds, std::vector<TIWDBGridColumn> colunas)
{
    auto* g = pagina.Create<TIWDBGridRH>(nome);
    g->Css = "table table-striped table-bordered table-hover";
    g->DataSource = ds;
    g->Columns = std::move(colunas);
    // The first column folds away on phones; the others expand.
    g->OnHTMLHeadCol = [](int col, TIWHTMLTag& tag) {
        tag.AddStringParam(col == 0 ? "data-hide" : "data-class", col == 0 ? "phone" : "expand");
    };
    return g;
}

// Which label shows which field of the employee record.
void rotulos(TWebModeloHomeColaborador& pagina, TDataSource* ds,
             std::initializer_list<std::pair<const char*, const char*>> campos)
{
    // The labels find their values by field name, so the second name of a pair must match a column
    // of the record behind ds.
    for (const auto& [nome, campo] : campos)
    {
        auto* l = pagina.Create<TIWDBLabelRH>(nome);
        l->DataSource = ds;
        l->DataField = campo;
    }
}

} // namespace

// Professional data.

TWebHomeColaboradorDadosProfissionais::TWebHomeColaboradorDadosProfissionais(TIWApplication& app)
    : TWebModeloHomeColaborador(app)
{
    Title = "Dados profissionais";
    processor->Template = "webHomeColaboradorDadosProfissionais.html";
    // These values are shown as stored, so the labels are bound to the base's DataSource1. The
    // labels created below hold codes or depend on them, and get their captions at each render.
    rotulos(*this, DataSource1,
            {{"lblHierarquia", "hiera_nome"},
             {"lblDepartamento", "depart_nome"},
             {"lblFuncao", "func_nome"},
             {"lblCargo", "cargo_nome"},
             {"lblCodigo", "codigo"},
             {"lblDataAdmissao", "dataadmissao"},
             {"lblDataOpcaoFgts", "fgts_dataopcao"},
             {"lblSindicato", "nome_sindicato"}});
    lblTipoAdmissao = Create<TIWLabelRH>("lblTipoAdmissao");
    lblVinculo = Create<TIWLabelRH>("lblVinculo");
    lblCategoria = Create<TIWLabelRH>("lblCategoria");
    lblOcorrencia = Create<TIWLabelRH>("lblOcorrencia");
    lblMesDesconto = Create<TIWLabelRH>("lblMesDesconto");
    lblTipoPessoa = Create<TIWLabelRH>("lblTipoPessoa");
}

void TWebHomeColaboradorDadosProfissionais::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    addCssExtraHeader(this, "colaboradorDadosProfissionais.css");
}

void TWebHomeColaboradorDadosProfissionais::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    TExADOQuery& q = colaborador();
    // The person type is used twice: for its own caption and to pick the admission types that
    // putTiposAdmissao lists. The admission code is therefore looked up among the types that
    // belong to this kind of person.
    const std::string tipo = textoCampo(q, "tipopessoa");
    lblTipoPessoa->Caption = getTipoContratoColaborador(tipo);
    lblTipoAdmissao->Caption =
        descricaoLista([&tipo](TStrings& l) { putTiposAdmissao(l, tipo); }, textoCampo(q, "tipoadmissao"));
    lblVinculo->Caption = descricaoLista(putVinculosFuncionario, textoCampo(q, "codvinculo"));
    lblCategoria->Caption = descricaoLista(putCategoriasFuncionario, textoCampo(q, "codcategoria"));
    // An empty occurrence is the code of a worker never exposed to a harmful agent.
    const std::string ocorrencia = textoCampo(q, "codOcorrencia");
    // An empty value is looked up as two blanks; a value that is not empty goes to the list
    // unchanged.
    lblOcorrencia->Caption = descricaoLista(putOcorrencias, ocorrencia.empty() ? "  " : ocorrencia);
    lblMesDesconto->Caption = descricaoLista([](TStrings& l) { putMeses(l); }, textoCampo(q, "sindicato_MesDesconto"));
}

// Salary data.

TwebHomeColaboradorDadosSalariais::TwebHomeColaboradorDadosSalariais(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsComposicaoSalarial(std::make_unique<TDataSource>()),
      dsAlteracaoSalarial(std::make_unique<TDataSource>())
{
    Title = "Dados salariais";
    processor->Template = "webHomeColaboradorDadosSalariais.html";
    rotulos(*this, DataSource1, {{"lblGrupoPagamento", "nome_grupo_pagamento"}});
    lblTipoSalario = Create<TIWLabelRH>("lblTipoSalario");
    lblRemuneracao = Create<TIWLabelRH>("lblRemuneracao");
    lblPercRemuneracao = Create<TIWLabelRH>("lblPercRemuneracao");
    dbgComposicao = grade(*this, "dbgComposicao", dsComposicaoSalarial.get(),
                          {{"evento", "Evento", ""},
                           {"nome", "Nome", ""},
                           {"", "Origem", "hidden-xs"},
                           {"dataincorporacao", "Data de Incorporação", ""},
                           {"valor", "Valor", "text-right"}});
    // The third column has no field behind it, so its text is written here. Row 0 keeps the title
    // "Origem" and every later row gets the same word; the CSS class goes on both, so the whole
    // column disappears on phones.
    dbgComposicao->OnRenderCell = [](TIWGridCell& cell, int row, int col) {
        if (col == 2)
        {
            cell.Css = "hidden-xs";
            if (row > 0)
                cell.Text = "Funcionário";
        }
    };
    dbgAlteracaoSalarial = grade(*this, "dbgAlteracaoSalarial", dsAlteracaoSalarial.get(),
                                 {{"dataalteracao", "Data", ""},
                                  {"salarioanterior", "De", "text-right"},
                                  {"salarionovo", "Para", "text-right"},
                                  {"nome", "Motivo", "hidden-xs"}});
    // Adds to the classes set by grade() instead of replacing them, giving "horizon-scroll table
    // table-striped table-bordered table-hover".
    dbgAlteracaoSalarial->Css = "horizon-scroll " + dbgAlteracaoSalarial->Css;
    dbgAlteracaoSalarial->OnRenderCell = [](TIWGridCell& cell, int, int col) {
        if (col == 3)
            cell.Css = "hidden-xs";
    };
}

// The queries are declared after the data sources and so are destroyed before them. Clearing the
// links here keeps a source from pointing at a query that is already gone.
TwebHomeColaboradorDadosSalariais::~TwebHomeColaboradorDadosSalariais()
{
    dsComposicaoSalarial->DataSet = nullptr;
    dsAlteracaoSalarial->DataSet = nullptr;
}

void TwebHomeColaboradorDadosSalariais::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    addCssExtraHeader(this, "colaboradorDadosSalariais.css");
}

void TwebHomeColaboradorDadosSalariais::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    const Variant id(int64_t{idColaborador()});
    TQueryBuilder composicao("fp_pessoas_composicaoSalario", "c");
    composicao.setFields("c.*, e.nome");
    // The left join keeps a composition line even when its event has no row in fp_eventos; the
    // name is then null.
    composicao.addLeftJoin("fp_eventos", "e", "e.codigo = c.evento");
    composicao.addWhere("c.idPessoa = :P0");
    composicao.setParameter(0, id, TFieldType::ftInteger);
    // The assignment below frees the query of the previous render, so the source must let go of it
    // first.
    dsComposicaoSalarial->DataSet = nullptr;
    qryComposicao = composicao.CreateQuery(true);
    // The mask is set before the grid's source receives the query. If the column is absent the
    // format is skipped and the page still renders.
    if (TField* valor = qryComposicao->FindField("valor"))
        valor->DisplayFormat = "###,###,##0.00";
    dsComposicaoSalarial->DataSet = qryComposicao.get();

    TExADOQuery& q = colaborador();
    // An empty record, an absent field and a null all lead to an empty caption, so an unknown
    // salary is not shown as 0.00. A stored zero does appear as a number.
    const TField* remuneracao = q.IsEmpty() ? nullptr : q.FindField("remuneracao");
    lblRemuneracao->Caption =
        remuneracao && !remuneracao->IsNull() ? FormatFloat("###,###,##0.00", remuneracao->AsFloat()) : "";
    lblPercRemuneracao->Caption = textoCampo(q, "percadiantamento");
    lblTipoSalario->Caption = descricaoLista(putTiposSalario, textoCampo(q, "tiposalario"));

    TQueryBuilder alteracoes("func_alteracaosalario", "fa");
    alteracoes.setFields("fa.*,ctm.nome");
    alteracoes.addLeftJoin("cs_tabela_motivos", "ctm", "ctm.id = fa.idMotivo");
    alteracoes.addWhere("fa.idpessoa = :P0");
    alteracoes.setParameter(0, id, TFieldType::ftInteger);
    // Newest change first; on the same date the higher new salary leads. Two changes on one day,
    // to 2000 and to 2500, list the 2500 first.
    alteracoes.setOrderBy("fa.dataalteracao desc,fa.salarionovo desc");
    // Same order as for the composition: unlink, replace the query, format its fields, link again.
    dsAlteracaoSalarial->DataSet = nullptr;
    qryAlteracao = alteracoes.CreateQuery(true);
    for (const char* campo : {"salarioanterior", "salarionovo"})
        if (TField* f = qryAlteracao->FindField(campo))
            f->DisplayFormat = std::string(MASK_REMUNERACAO);
    dsAlteracaoSalarial->DataSet = qryAlteracao.get();
}

// Trainings.

TWebHomeColaboradorDadosTreinamentos::TWebHomeColaboradorDadosTreinamentos(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsCursoFormHist(std::make_unique<TDataSource>())
{
    Title = "Treinamentos";
    processor->Template = "webHomeColaboradorDadosTreinamentos.html";
    dbGridHistoricoTreinamento = grade(
        *this, "dbGridHistoricoTreinamento", dsCursoFormHist.get(),
        {{"NOME", "Nome", ""}, {"DATAINICIO", "Data início", ""}, {"DATAFIM", "Data fim", ""}, {"NOTA", "Nota", ""}});
}

TWebHomeColaboradorDadosTreinamentos::~TWebHomeColaboradorDadosTreinamentos()
{
    dsCursoFormHist->DataSet = nullptr;
}

void TWebHomeColaboradorDadosTreinamentos::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    TQueryBuilder builder("treinamentos", "T");
    builder.setFields("P.APROVADO, P.NOTA, T.DATAINICIO, T.DATAFIM, T.NOME");
    builder.addLeftJoin("treinamento_participantes", "P", "P.IDTREINAMENTO = T.ID");
    // The filter is on the participant table, so only trainings in which this employee has a
    // participant row are listed.
    builder.addWhere("P.IDPESSOA = :P0");
    builder.setParameter(0, Variant(int64_t{idColaborador()}), TFieldType::ftInteger);
    builder.setOrderBy("T.DATAINICIO desc");
    dsCursoFormHist->DataSet = nullptr;
    qryTreinamentos = builder.CreateQuery(true);
    dsCursoFormHist->DataSet = qryTreinamentos.get();
    // Visible is set again at each render, so a grid hidden for lack of rows comes back once there
    // are some. With no rows, the page script is called with the id of the notice instead.
    dbGridHistoricoTreinamento->Visible = !qryTreinamentos->IsEmpty();
    if (!dbGridHistoricoTreinamento->Visible)
        AddToInitProc("fieldsetControl(\"semInformacaoMovimentacoes\");");
}
