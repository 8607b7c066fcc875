/*
 * Shows finished evaluations (status 'F') to an employee or to a manager, and opens one of them in
 * a viewer. A list page queries its rows, binds them to grids through data sources, and puts the
 * row's id in the Hint of its link; a click locates that row again, creates the viewer form and
 * hands it the ids. The viewer checks those ids against the database in setPropriedades and builds
 * the questionnaire on its first render, so setPropriedades has to come before Show. The
 * employee's evaluation choice travels to the viewer and back, while the manager's chosen member
 * is kept in his user object. Queries are owned here and data sources hold plain pointers to them,
 * so a source is detached before its query is replaced.
 */
#include "wHistoricoAvaliacao.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWComboboxRH.h"
#include "IWDBComboboxGroupRH.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"
#include "uListas.h"
#include "uPerfilAvaliado.h"
#include "uVisualizarResultadoAvaliacao.h"
#include "wAvaliacaoDesempenho.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

namespace
{
// A display column's text from a value list, empty without a row or a value.
TFieldGetTextEvent descricaoDaLista(TDataSet* ds, void (*lista)(TStrings&))
{
    // The handler keeps a plain pointer to the dataset whose field it is attached to, so it must
    // not be given to a field of another, longer-lived query.
    return [ds, lista](TField& f, std::string& texto, bool) {
        texto = ds->IsEmpty() || f.IsNull() ? std::string() : descricaoLista(lista, Trim(f.AsString()));
    };
}

TFieldGetTextEvent descricaoCalculo(TDataSet* ds)
{
    return [ds](TField& f, std::string& texto, bool) {
        texto = ds->IsEmpty() || f.IsNull() ? std::string() : getDescTipoCalculo(Trim(f.AsString()));
    };
}

// Reads the id that a grid link carries in its Hint. A missing sender or a text that is not a
// number gives 0, which the click handlers turn away because they accept positive ids alone.
int idReferencia(TIWControl* sender)
{
    return sender ? static_cast<int>(StrToIntDef(sender->Hint, 0)) : 0;
}
} // namespace

// Loads the final results of one person, the latest deadline first. The inner join leaves out
// evaluations without a stored result for him. Assigning qrResultados at the end destroys the
// previous query, so the caller must detach its data source first and attach dados() again
// afterwards.
void TResultadosFinais::consultar(int idPessoa)
{
    auto q = std::make_unique<TExADOQuery>();
    // Some columns are selected twice: the plain name keeps the stored code, while the desc alias
    // is a separate field whose text a handler replaces. Without the alias, code that reads
    // tipoCalculoMedia or media would get the display text.
    q->setSQL("select av.id, av.nome, av.status, av.dataLimite, av.tipoAvaliacao, av.tipoCalculoMedia, "
              "av.codTabelaConceito, r.media, av.colabRespostaAberta, av.tipoAvaliacao as descTipoAval, "
              "av.tipoCalculoMedia as descTipoCalc, r.media as descResultFinal from avaliacoes_desempenho av "
              "join aval_resultadoFinal r on r.idAvaliacao = av.id where r.idPessoa = :pessoa and av.status = 'F' "
              "order by av.dataLimite desc, av.nome");
    q->ParamByName("pessoa").setValue(Variant(int64_t{idPessoa}));
    q->Open();
    q->FieldByName("dataLimite").DisplayFormat = "dd/mm/yyyy";
    TExADOQuery* ds = q.get();
    q->FieldByName("descTipoAval").OnGetText = descricaoDaLista(ds, putTipoAvaliacoes);
    q->FieldByName("descTipoCalc").OnGetText = descricaoCalculo(ds);
    q->FieldByName("descResultFinal").OnGetText = [this, ds](TField& f, std::string& texto, bool) {
        if (ds->IsEmpty())
            texto.clear();
        else
        {
            // A null average is not left blank: a default Currency goes both to the concept lookup
            // and to the text.
            const Currency media = f.IsNull() ? Currency() : f.AsCurrency();
            texto = textoResultadoConceito(media,
                                           conceitos.conceito(ds->FieldByName("codTabelaConceito").AsString(), media));
        }
    };
    qrResultados = std::move(q);
}

TDataSet* TResultadosFinais::dados() const
{
    return qrResultados.get();
}

// Besides answering whether the evaluation is in the loaded list, this leaves the cursor on its
// row, and the click handlers rely on that when they read dados() next. It is false for ids of
// zero or less and before the first consultar.
bool TResultadosFinais::localizar(int idAvaliacao) const
{
    return idAvaliacao > 0 && qrResultados && qrResultados->Locate("id", Variant(int64_t{idAvaliacao}));
}

// Sets up the results grid shared by the employee's and the manager's pages; they differ in the
// click handler they pass. The handlers go by column position, so moving a column means changing
// the numbers 0, 1 and 4 below as well.
void TResultadosFinais::configurarGrade(TIWDBGridRH& grade, TDataSource& fonte, TNotifyEvent click)
{
    grade.Css = "table table-striped table-bordered table-hover";
    grade.DataSource = &fonte;
    grade.Columns = {{"", "Avaliação", ""},
                     {"descTipoAval", "Forma de avaliação", ""},
                     {"dataLimite", "Finalizada em", ""},
                     {"descResultFinal", "Resultado", ""},
                     {"descTipoCalc", "Forma de cálculo", ""}};
    // The dataset is looked up at each call instead of being captured, because consultar replaces
    // the query after the grid has been configured. Column 0 has no field of its own: its cell
    // becomes a link showing the name and carrying the evaluation's id.
    grade.OnRenderCell = [this, click](TIWGridCell& cell, int aRow, int aCol) {
        if (aCol == 1 || aCol == 4)
            cell.Css = "hidden-xs";
        TDataSet* ds = qrResultados.get();
        if (aRow == 0 || aCol != 0 || !ds || ds->IsEmpty())
            return;
        cell.Link = TIWGridLink{
            .Hint = ds->FieldByName("id").AsString(), .Caption = ds->FieldByName("nome").AsString(), .OnClick = click};
    };
    // The heading hides the same columns as the cells do; if the two tests differed, headings and
    // data would no longer line up on narrow screens.
    grade.OnHTMLHeadCol = [](int aCol, TIWHTMLTag& tag) {
        tag.AddStringParam("data-class", "expand");
        if (aCol == 1 || aCol == 4)
            tag.AddClass("hidden-xs");
    };
}

// The employee's history.

TWebHomeColaboradorHistoricoAvaliacao::TWebHomeColaboradorHistoricoAvaliacao(TIWApplication& app)
    : TWebModeloHomeColaborador(app), resultadosFinais(*this), dsMatriz(std::make_unique<TDataSource>()),
      dsResultados(std::make_unique<TDataSource>())
{
    Title = "Histórico de avaliações";
    processor->Template = "webHomeColaboradorHistoricoAvaliacao.html";
    cmbAvalParticipacao = Create<TIWComboboxRH>("cmbAvalParticipacao");
    cmbAvalParticipacao->Css = "form-control btn-pesquisa";
    // An empty selection is allowed here, so ItemIndex may be -1 and the code that reads it has to
    // check the range.
    cmbAvalParticipacao->NoSelectionText.clear();
    cmbAvalParticipacao->RequireSelection = false;
    cmbAvalParticipacao->OnChange = [this](TIWControl*) { cmbAvalParticipacaoChange(); };
    dbgAvaliacoesRespondidas = Create<TIWDBGridRH>("dbgAvaliacoesRespondidas");
    dbgAvaliacoesRespondidas->Css = "table table-striped table-bordered table-hover";
    dbgAvaliacoesRespondidas->DataSource = dsMatriz.get();
    dbgAvaliacoesRespondidas->Visible = false;
    // Columns 0 to 2 have no field because eventoRenderCell draws them. Columns 4 and 5 show the
    // same field under a long and a short title: the first is hidden on narrow screens and the
    // second appears only there, so one of the two is seen at a time.
    dbgAvaliacoesRespondidas->Columns = {{"", "", ""},
                                         {"", "Colaborador avaliado", ""},
                                         {"", "Avaliador / Avaliado", ""},
                                         {"descResultado", "Resultado", ""},
                                         {"descTipoCalc", "Forma de cálculo", ""},
                                         {"descTipoCalc", "Cálculo", ""}};
    dbgAvaliacoesRespondidas->OnRenderCell = [this](TIWGridCell& cell, int r, int c) { eventoRenderCell(cell, r, c); };
    dbgAvaliacoesRespondidas->OnHTMLHeadCol = [](int c, TIWHTMLTag& tag) {
        tag.AddStringParam("data-class", "expand");
        if (c == 2 || c == 4)
            tag.AddClass("hidden-xs");
        else if (c == 5)
            tag.AddClass("visible-xs");
    };
    dbgResultados = Create<TIWDBGridRH>("dbgResultados");
    resultadosFinais.configurarGrade(*dbgResultados, *dsResultados, [this](TIWControl* s) { resultadoClick(s); });
}

// The data sources point to queries that they do not own, so they are detached before the members
// are destroyed, whatever the order of that destruction.
TWebHomeColaboradorHistoricoAvaliacao::~TWebHomeColaboradorHistoricoAvaliacao()
{
    dsMatriz->DataSet = nullptr;
    dsResultados->DataSet = nullptr;
}

// Fills the combo and idsAvaliacoes side by side: the item at position i stands for
// idsAvaliacoes[i], so nothing may be added to or sorted in one without the other. The grouping
// gives one item per evaluation even when the person answered about several colleagues in it.
void TWebHomeColaboradorHistoricoAvaliacao::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    TExADOQuery q;
    q.setSQL("select av.id, av.nome, av.dataLimite from avaliacoes_desempenho av "
             "join avaliacao_matriz_pessoas m on m.idAvaliacao = av.id where m.idPessoaAvaliador = :pessoa "
             "and av.dataCarregamento is not null and av.status = 'F' and m.statusResposta = 3 "
             "group by av.id, av.nome, av.dataLimite order by av.dataLimite desc, av.nome");
    q.ParamByName("pessoa").setValue(Variant(int64_t{idColaborador()}));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
    {
        idsAvaliacoes.push_back(static_cast<int>(q.FieldByName("id").AsInteger()));
        cmbAvalParticipacao->AddItem(textoComDataLimite(q.FieldByName("nome").AsString(), q, true));
    }
    // With a single evaluation there is nothing to choose, so it is selected and its rows are
    // loaded at once by calling the change handler directly.
    if (idsAvaliacoes.size() == 1)
    {
        cmbAvalParticipacao->ItemIndex = 0;
        cmbAvalParticipacaoChange();
    }
    addCssExtraHeader(this, "colaboradorHistoricoAvaliacoes.css");
}

// Turns the combo position into an evaluation id, with 0 for no selection, and reloads the rows.
// With ids {12, 9}, position 1 gives 9 and position -1 gives 0. The id is kept in idAvaliacao so
// that a later render can restore the choice.
void TWebHomeColaboradorHistoricoAvaliacao::cmbAvalParticipacaoChange()
{
    const int i = cmbAvalParticipacao->ItemIndex;
    idAvaliacao = i >= 0 && i < static_cast<int>(idsAvaliacoes.size()) ? idsAvaliacoes[static_cast<size_t>(i)] : 0;
    consultarMatrizAvaliacao(idAvaliacao);
}

// Loads the answered rows in which the logged person is the evaluator, for one evaluation. The
// source is detached first, since the old query is destroyed further down. The grid stays hidden
// when nothing is found.
void TWebHomeColaboradorHistoricoAvaliacao::consultarMatrizAvaliacao(int id)
{
    dsMatriz->DataSet = nullptr;
    auto q = std::make_unique<TExADOQuery>();
    // descResultado is really the matrix row's id under another name: its text handler uses that
    // number as the key into resultados. A row with no entry there shows an empty result.
    q->setSQL("select m.id, m.idAvaliacao, m.idPessoaAvaliado, p.nome, m.statusResposta, av.nome as nomeAvaliacao, "
              "av.tipoAvaliacao, av.status, av.dataLimite, av.tipoCalculoIndividual, av.codTabelaConceitoIndividual, "
              "m.gestorAvaliador, m.gestorAvaliado, av.colabRespostaAberta, m.id as descResultado, "
              "av.tipoCalculoIndividual as descTipoCalc from avaliacao_matriz_pessoas m "
              "left join pessoas p on p.id = m.idPessoaAvaliado "
              "left join avaliacoes_desempenho av on av.id = m.idAvaliacao "
              "where av.dataCarregamento is not null and av.status = 'F' and m.statusResposta = 3 and "
              "m.idPessoaAvaliador = :pessoa and m.idAvaliacao = :avaliacao order by av.dataLimite desc, p.nome");
    q->ParamByName("pessoa").setValue(Variant(int64_t{idColaborador()}));
    q->ParamByName("avaliacao").setValue(Variant(int64_t{id}));
    q->Open();
    TExADOQuery* ds = q.get();
    q->FieldByName("descTipoCalc").OnGetText = descricaoCalculo(ds);
    q->FieldByName("descResultado").OnGetText = [this, ds](TField& f, std::string& texto, bool) {
        texto.clear();
        const auto it = resultados.find(static_cast<int>(f.AsInteger()));
        if (!ds->IsEmpty() && it != resultados.end())
            texto = it->second.texto(ds->FieldByName("tipoCalculoIndividual").AsString(),
                                     ds->FieldByName("codTabelaConceitoIndividual").AsString(), conceitos);
    };
    // The answers behind the results, once per load.
    resultados = q->IsEmpty() ? std::map<int, TResultadoAvaliador>{} : resultadosDaAvaliacao(id, idColaborador(), 0);
    // The new query is attached only after resultados has been filled, so that the text handler
    // finds the results of these rows and not those of the evaluation shown before.
    qrMatriz = std::move(q);
    dsMatriz->DataSet = qrMatriz.get();
    dbgAvaliacoesRespondidas->Visible = !qrMatriz->IsEmpty();
}

// Draws the cells that have no field and sets the column classes. The classes come before the
// early return, so row 0 and an empty grid receive them too; they must match the ones given in
// OnHTMLHeadCol.
void TWebHomeColaboradorHistoricoAvaliacao::eventoRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    if (aCol == 2 || aCol == 4)
        cell.Css = "hidden-xs";
    else if (aCol == 5)
        cell.Css = "visible-xs";
    TDataSet* ds = qrMatriz.get();
    if (aRow == 0 || !ds || ds->IsEmpty())
        return;
    const auto texto = [ds](const char* campo) { return Trim(ds->FieldByName(campo).AsString()); };
    // The order of the tests matters: a row about the logged person gets "U" even if
    // gestorAvaliado is "1". For other people "1" gives "G" and "0" gives "X"; with a null or
    // different value the cell has no badge.
    if (aCol == 0)
    {
        cell.Css = "badge-container";
        std::string tipo;
        if (ds->FieldByName("idPessoaAvaliado").AsInteger() == idColaborador())
            tipo = "U";
        else if (texto("gestorAvaliado") == "1")
            tipo = "G";
        else if (texto("gestorAvaliado") == "0")
            tipo = "X";
        if (!tipo.empty())
            cell.Markup = badgeAvaliacao(tipo);
    }
    else if (aCol == 1)
    {
        // The Hint holds the matrix row's id, not the evaluation's, because one evaluation can
        // have several rows here and eventoClick must find the exact one.
        cell.Link = TIWGridLink{.Hint = ds->FieldByName("id").AsString(),
                                .Caption = ds->FieldByName("nome").AsString(),
                                .OnClick = [this](TIWControl* s) { eventoClick(s); }};
    }
    else if (aCol == 2)
        cell.Markup = "<div class=\"relation-container\">" +
                      relacaoAvaliacao(texto("gestorAvaliador") == "1", texto("gestorAvaliado") == "1") + "</div>";
}

// Queries the results again at each render and restores the evaluation last chosen or handed back
// by a viewer.
void TWebHomeColaboradorHistoricoAvaliacao::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    dsResultados->DataSet = nullptr;
    resultadosFinais.consultar(idColaborador());
    dsResultados->DataSet = resultadosFinais.dados();
    const bool comResultados = !resultadosFinais.dados()->IsEmpty();
    dbgResultados->Visible = comResultados;
    AddToInitProc(comResultados ? "fieldsetControl('resultListados');" : "fieldsetControl('semInformacao');");
    if (idAvaliacao > 0)
    {
        // Finds the combo position from the id, the reverse of the change handler. With ids {12,
        // 9}, an idAvaliacao of 9 selects position 1 and loads 9 again. An id that is not listed
        // gives -1, and the handler then resets idAvaliacao to 0.
        const auto it = std::find(idsAvaliacoes.begin(), idsAvaliacoes.end(), idAvaliacao);
        cmbAvalParticipacao->ItemIndex = it == idsAvaliacoes.end() ? -1 : static_cast<int>(it - idsAvaliacoes.begin());
        cmbAvalParticipacaoChange();
    }
}

// Opens the person's own answers for the clicked row. An id that is no longer among the loaded
// rows is ignored.
void TWebHomeColaboradorHistoricoAvaliacao::eventoClick(TIWControl* sender)
{
    const int id = idReferencia(sender);
    if (!qrMatriz || id <= 0 || !qrMatriz->Locate("id", Variant(int64_t{id})))
        return;
    auto* viewer = dynamic_cast<TWebHomeColaboradorVisualizarHistAvaliacao*>(
        CreateWebForm("TWebHomeColaboradorVisualizarHistAvaliacao"));
    if (!viewer)
        return;
    TDataSet& d = *qrMatriz;
    const int avaliacao = static_cast<int>(d.FieldByName("idAvaliacao").AsInteger());
    viewer->setClasseRetorno(TIWFormRegistry::Find("TWebHomeColaboradorHistoricoAvaliacao"));
    // The evaluation is passed twice: first as the one to show, then as the one to select in the
    // combo on return. The final false asks for a single answer row, not a final result.
    viewer->setPropriedades(avaliacao, avaliacao, id, static_cast<int>(d.FieldByName("idPessoaAvaliado").AsInteger()),
                            d.FieldByName("nomeAvaliacao").AsString(),
                            Trim(d.FieldByName("colabRespostaAberta").AsString()) == "1", false);
    viewer->Show();
}

// Opens the logged person's final result. The evaluation to return to is the one selected in the
// combo, not the one clicked, so that the upper list comes back as it was; it is 0 when nothing is
// selected. No matrix row is involved, hence the 0 passed for it.
void TWebHomeColaboradorHistoricoAvaliacao::resultadoClick(TIWControl* sender)
{
    const int id = idReferencia(sender);
    if (!resultadosFinais.localizar(id))
        return;
    auto* viewer = dynamic_cast<TWebHomeColaboradorVisualizarHistAvaliacao*>(
        CreateWebForm("TWebHomeColaboradorVisualizarHistAvaliacao"));
    if (!viewer)
        return;
    TDataSet& d = *resultadosFinais.dados();
    const int i = cmbAvalParticipacao->ItemIndex;
    const int voltar = i >= 0 && i < static_cast<int>(idsAvaliacoes.size()) ? idsAvaliacoes[static_cast<size_t>(i)] : 0;
    viewer->setClasseRetorno(TIWFormRegistry::Find("TWebHomeColaboradorHistoricoAvaliacao"));
    viewer->setPropriedades(id, voltar, 0, idColaborador(), d.FieldByName("nome").AsString(),
                            Trim(d.FieldByName("colabRespostaAberta").AsString()) == "1", true);
    viewer->Show();
}

// The manager's result history.

TWebHomeGestorHistResultAvaliacao::TWebHomeGestorHistResultAvaliacao(TIWApplication& app)
    : TWebModeloHomeGestor(app), resultadosFinais(*this), dsResultados(std::make_unique<TDataSource>())
{
    Title = "Resultado avaliação";
    processor->Template = "webHomeGestorHistResultAvaliacao.html";
    cmbPessoas = Create<TIWDBComboboxGroupRH>("cmbPessoas");
    cmbPessoas->Css = "form-control";
    cmbPessoas->NoSelectionText = "-- Selecione --";
    cmbPessoas->RequireSelection = false;
    cmbPessoas->OnChange = [this](TIWControl*) { cmbPessoasChange(); };
    dbgResultados = Create<TIWDBGridRH>("dbgResultados");
    dbgResultados->Visible = false;
    resultadosFinais.configurarGrade(*dbgResultados, *dsResultados, [this](TIWControl* s) { resultadoClick(s); });
    perfil = std::make_unique<TPerfilAvaliado>(*this);
}

TWebHomeGestorHistResultAvaliacao::~TWebHomeGestorHistResultAvaliacao()
{
    dsResultados->DataSet = nullptr;
}

void TWebHomeGestorHistResultAvaliacao::IWAppFormCreate()
{
    TWebModeloHomeGestor::IWAppFormCreate();
    putPessoasEquipe(cmbPessoas, false, false, {}, {}, 0);
    // No member is preselected here; the render may select the one remembered in the manager's
    // user object.
    cmbPessoas->ItemIndex = -1;
    addCssExtraHeader(this, "gestorQuestionariosAvaliacaoDesempenho.css");
    addCssExtraHeader(this, "questionario.css");
    addCssExtraHeader(this, "gestorQuestionariosHistoricoAvalDetalhes.css");
}

// Loads the chosen member and remembers him in the manager's user object. jaProcessou is set last,
// after a successful check and load, to tell the render of the same request that the work is done.
void TWebHomeGestorHistResultAvaliacao::cmbPessoasChange()
{
    const int id = static_cast<int>(StrToIntDef(cmbPessoas->getItemCodigo(0), 0));
    // Only a member of his teams, as the combo lists them.
    if (cmbPessoas->ItemIndex < 0 || id <= 0 || !membroDoGestor(id))
        return;
    carregar(id);
    if (TWebUser* gestor = usuarioGestor())
        gestor->setIdPessoa(id);
    jaProcessou = true;
}

// Replaces the results and the profile together, so that both belong to idPessoaEquipe. The source
// is detached around consultar because that call destroys the old query.
void TWebHomeGestorHistResultAvaliacao::carregar(int idPessoa)
{
    idPessoaEquipe = idPessoa;
    dsResultados->DataSet = nullptr;
    resultadosFinais.consultar(idPessoa);
    dsResultados->DataSet = resultadosFinais.dados();
    perfil->consultarDadosAvaliado(idPessoa);
}

// Handles both a render that follows a change of the combo and one that arrives with a remembered
// member. After a change to member 42, the handler has loaded him and set jaProcessou, so the
// render reselects 42 without loading again. On a fresh page the flag is false and the render
// calls the handler itself.
void TWebHomeGestorHistResultAvaliacao::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    const TWebUser* gestor = usuarioGestor();
    const int32_t lembrado = gestor ? gestor->getIdPessoa() : 0;
    if (lembrado > 0)
        cmbPessoas->ItemIndex = cmbPessoas->getItemIndice(std::to_string(lembrado));
    if (cmbPessoas->ItemIndex >= 0 && !jaProcessou)
        cmbPessoasChange();
    // Cleared so that the flag covers one render; left set, the next render would skip loading.
    jaProcessou = false;
    if (idPessoaEquipe <= 0 || cmbPessoas->ItemIndex < 0)
    {
        dbgResultados->Visible = false;
        return;
    }
    AddToInitProc("fieldsetControl(\"dadosColab\");");
    AddToInitProc("fieldsetControl(\"dadosAval\");");
    const bool comResultados = resultadosFinais.dados() && !resultadosFinais.dados()->IsEmpty();
    dbgResultados->Visible = comResultados;
    if (!comResultados)
        AddToInitProc("fieldsetControl(\"semInformacao\");");
}

// Passes idPessoaEquipe, the person whose results were loaded into the grid, instead of reading
// the combo again.
void TWebHomeGestorHistResultAvaliacao::resultadoClick(TIWControl* sender)
{
    const int id = idReferencia(sender);
    if (idPessoaEquipe <= 0 || !resultadosFinais.localizar(id))
        return;
    auto* viewer =
        dynamic_cast<TWebHomeGestorVisualizarHistAvaliacao*>(CreateWebForm("TWebHomeGestorVisualizarHistAvaliacao"));
    if (!viewer)
        return;
    TDataSet& d = *resultadosFinais.dados();
    viewer->setClasseRetorno(TIWFormRegistry::Find("TWebHomeGestorHistResultAvaliacao"));
    viewer->setPropriedades(id, 0, Trim(d.FieldByName("colabRespostaAberta").AsString()) == "1",
                            d.FieldByName("nome").AsString(), idPessoaEquipe);
    viewer->Show();
}

// The viewers.

template <class Base> TVisualizarHistAvaliacao<Base>::TVisualizarHistAvaliacao(TIWApplication& app) : Base(app)
{
    // The explicit this-> is needed for members inherited from Base: it is a template parameter,
    // so the compiler does not look there for unqualified names.
    this->Title = "Avaliação finalizada";
    this->processor->Template = "webHomeVisualizarHistAvaliacao.html";
    lblAvaliacao = this->template Create<TIWLabelRH>("lblAvaliacao");
    lnkVoltar = criarLinkVoltar(*this, [this](TIWControl*) { lnkVoltarClick(); });
    perfil = std::make_unique<TPerfilAvaliado>(*this);
    addCssExtraHeader(this, "questionario.css");
}

// The questionnaire view was built with this form as its page, so it is destroyed first, while the
// form's other members and its base still exist.
template <class Base> TVisualizarHistAvaliacao<Base>::~TVisualizarHistAvaliacao()
{
    avaliacao.reset();
}

// An idAvaliacao of 0 means that setPropriedades was not called or refused the ids, and the page
// then shows its no-information section. The section scripts are sent again at each render, but
// the profile and the questionnaire are built once.
template <class Base> void TVisualizarHistAvaliacao<Base>::IWAppFormRender()
{
    Base::IWAppFormRender();
    if (idAvaliacao <= 0)
    {
        this->AddToInitProc("fieldsetControl('semInformacao');");
        return;
    }
    this->AddToInitProc("fieldsetControl('questionario');");
    if (avaliacao)
        return;
    perfil->consultarDadosAvaliado(idAvaliado);
    avaliacao = criarVisao();
    // These settings are applied before carregarControles, which builds the controls from them.
    avaliacao->setIdAvaliado(idAvaliado);
    avaliacao->setCampoStatusResposta("statusResposta");
    avaliacao->setExibirRespAbertas(exibirRespAbertas);
    avaliacao->carregarControles();
}

// Creates the history page again and, for the employee's viewer, hands it the evaluation to select
// before it is shown. In the manager's viewer the cast of this gives null, so nothing is handed
// over; his page finds its member in the user object.
template <class Base> void TVisualizarHistAvaliacao<Base>::lnkVoltarClick()
{
    TIWAppForm* historico = CreateWebForm(classeHistorico());
    if (!historico)
        return;
    if (auto* selecao = dynamic_cast<ISelecaoAvaliacao*>(historico))
        if (auto* proprio = dynamic_cast<TWebHomeColaboradorVisualizarHistAvaliacao*>(this))
            selecao->setAvaliacao(proprio->getIdAvaliacaoResp());
    historico->Show();
}

// Builds the view of a person's final result for both viewers. The matrix row and the evaluator
// are 0 because the result is not tied to a single evaluator's answers. It reads idAvaliacao and
// idAvaliado, so setPropriedades must have accepted the ids already.
template <class Base>
std::unique_ptr<TVisualizarQuestionario> TVisualizarHistAvaliacao<Base>::visaoResultadoFinal(bool visaoGestor)
{
    auto v = std::make_unique<TVisualizarResultadoAvaliacao>(idAvaliacao, 0, "avaliacoes_desempenho",
                                                             "avaliacao_matriz_pessoas", "aval", "idAvaliacao",
                                                             "codQuestionario", *this);
    v->setResultadoFinal(true);
    v->SetExibirRespostasAbertas(exibirRespAbertas);
    v->setIdPessoaAvaliado(idAvaliado);
    v->setIdPessoaAvaliador(0);
    v->setVisaoGestor(visaoGestor);
    v->exibirResultadoFinal(true);
    v->contarApenasRespAvaliado(true);
    return v;
}

// The template's methods are defined in this source file, so the two instantiations are requested
// here for other files to link against. A viewer on another base class needs its own line.
template class TVisualizarHistAvaliacao<TWebModeloHomeColaborador>;
template class TVisualizarHistAvaliacao<TWebModeloHomeGestor>;

TWebHomeColaboradorVisualizarHistAvaliacao::TWebHomeColaboradorVisualizarHistAvaliacao(TIWApplication& app)
    : TVisualizarHistAvaliacao(app)
{
    addCssExtraHeader(this, "colaboradorDadosPessoais.css");
    addCssExtraHeader(this, "colaboradorHistoricoAvaliacaoAvaliado.css");
}

// Covers leaving the viewer without "Voltar": if the session's active form is already the
// employee's history, it receives the evaluation to select. With no session or another active
// form, nothing happens.
TWebHomeColaboradorVisualizarHistAvaliacao::~TWebHomeColaboradorVisualizarHistAvaliacao()
{
    // A history reached by the menu keeps the evaluation handed over.
    if (TUserSession* s = sessao())
        if (auto* historico = dynamic_cast<TWebHomeColaboradorHistoricoAvaliacao*>(s->getActiveForm()))
            historico->setAvaliacao(idAvaliacaoResp);
}

// Accepts the ids only if the logged person may see them. A final result must exist for him; a
// single answer must be a finished row of that evaluation with him as evaluator. On refusal the
// method returns early, idAvaliacao stays unset and the render shows no questionnaire, but
// idAvaliacaoResp is already stored, so the way back still works.
void TWebHomeColaboradorVisualizarHistAvaliacao::setPropriedades(int avaliacaoId, int avaliacaoResp, int matrizId, int,
                                                                 const std::string& nomeAvaliacao, bool abertas,
                                                                 bool resultado)
{
    idAvaliacaoResp = avaliacaoResp;
    TExADOQuery q;
    if (resultado)
    {
        if (!temResultadoFinal(avaliacaoId, idColaborador()))
            return;
    }
    else
    {
        q.setSQL("select m.idPessoaAvaliado from avaliacao_matriz_pessoas m join avaliacoes_desempenho av on "
                 "av.id = m.idAvaliacao where m.id = :matriz and m.idAvaliacao = :avaliacao and m.idPessoaAvaliador "
                 "= :pessoa and m.statusResposta = 3 and av.status = 'F'");
        q.ParamByName("matriz").setValue(Variant(int64_t{matrizId}));
        q.ParamByName("avaliacao").setValue(Variant(int64_t{avaliacaoId}));
        q.ParamByName("pessoa").setValue(Variant(int64_t{idColaborador()}));
        q.Open();
        if (q.IsEmpty())
            return;
    }
    idAvaliacao = avaliacaoId;
    idMatriz = resultado ? 0 : matrizId;
    // The evaluated person comes from the checked row, not from the caller, whose argument is
    // ignored. The query is read only in the single-answer case, as it is not opened for a final
    // result.
    idAvaliado = resultado ? idColaborador() : static_cast<int>(q.Fields(0).AsInteger());
    exibirRespAbertas = abertas;
    resultadoFinal = resultado;
    lblAvaliacao->Caption = nomeAvaliacao;
}

// Chooses the view by the kind accepted in setPropriedades: the answers of one matrix row, or the
// person's final result seen as the employee.
std::unique_ptr<TVisualizarQuestionario> TWebHomeColaboradorVisualizarHistAvaliacao::criarVisao()
{
    if (!resultadoFinal)
    {
        auto v = std::make_unique<TVisualizarQuestionario>(idAvaliacao, idMatriz, "avaliacoes_desempenho",
                                                           "avaliacao_matriz_pessoas", "aval", "idAvaliacao",
                                                           "codQuestionario", *this);
        v->setResultadoFinal(false);
        return v;
    }
    return visaoResultadoFinal(false);
}

TWebHomeGestorVisualizarHistAvaliacao::TWebHomeGestorVisualizarHistAvaliacao(TIWApplication& app)
    : TVisualizarHistAvaliacao(app)
{
    addCssExtraHeader(this, "gestorQuestionariosHistoricoAvalDetalhes.css");
    addCssExtraHeader(this, "user-profile-header.css");
}

// The person must belong to the manager's teams and have a final result in this evaluation;
// otherwise the fields stay untouched and the render shows the no-information section. The second
// argument is ignored, since this viewer handles final results alone and has no matrix row.
void TWebHomeGestorVisualizarHistAvaliacao::setPropriedades(int avaliacaoId, int, bool abertas,
                                                            const std::string& nomeAvaliacao, int avaliado)
{
    if (!membroDoGestor(avaliado) || !temResultadoFinal(avaliacaoId, avaliado))
        return;
    idAvaliacao = avaliacaoId;
    idMatriz = 0;
    idAvaliado = avaliado;
    exibirRespAbertas = abertas;
    lblAvaliacao->Caption = nomeAvaliacao;
}

std::unique_ptr<TVisualizarQuestionario> TWebHomeGestorVisualizarHistAvaliacao::criarVisao()
{
    return visaoResultadoFinal(true);
}
