/*
 * Runs the page on which a person answers one performance evaluation pair, written once as a
 * template and instantiated for the employee and manager home pages. Nothing is shown until
 * setPropriedades has accepted a pair; it stores the ids that rendering depends on. The first
 * render then builds the evaluee's data and the questionnaire control, and each render that has a
 * pair goes on to the results section, which fills in only for a manager of the evaluee. The
 * questionnaire and the evaluee object hold pointers to each other's data, so their lifetimes and
 * teardown order are tied together. Leaving the page hands the evaluation id back to a list that
 * can select it.
 */
#include "wHomeAvalDesempenho.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessor.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "uControlQuestionarioAvaliacao.h"
#include "uPerfilAvaliado.h"
#include "wAvaliacaoDesempenho.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

// Creates the controls for both variants; what differs by Base here is the modal's icon and the
// extra style sheets. The results grid and the details link start hidden, and montarResultados
// decides whether they appear.
template <class Base>
TRespostaAvalDesempenho<Base>::TRespostaAvalDesempenho(TIWApplication& app)
    : Base(app), dsResultados(std::make_unique<TDataSource>())
{
    this->Title = "Avaliação de desempenho";
    this->processor->Template = "webHomeAvalDesempenho.html";
    const auto rotulo = [this](const char* nome, const char* css = "") {
        auto* l = this->template Create<TIWLabelRH>(nome);
        l->Css = css;
        return l;
    };
    lblAvaliacao = rotulo("lblAvaliacao");
    lblResultadoFinal = rotulo("lblResultadoFinal", "label-number-resultado-parcial");
    lblDescResultadoFinal = rotulo("lblDescResultadoFinal");
    lblDescConceitoResultadoFinal = rotulo("lblDescConceitoResultadoFinal", "label-resultado-parcial");
    lblPaginacao = rotulo("lblPaginacao");
    lnkVoltar = criarLinkVoltar(*this, [this](TIWControl*) { lnkVoltarClick(); });
    lnkDetalhesResultado = this->template Create<TIWLinkRH>("lnkDetalhesResultado");
    lnkDetalhesResultado->Caption = "Resultado por pergunta";
    lnkDetalhesResultado->Css = "btn btn-default btn-resultado-parcial";
    lnkDetalhesResultado->Visible = false;
    grdResultados = this->template Create<TIWDBGridRH>("grdResultados");
    grdResultados->Css = "table table-striped table-bordered table-hover";
    grdResultados->DataSource = dsResultados.get();
    grdResultados->Visible = false;
    modalResultado =
        criarModal(*this, "modalResultado",
                   {.modelo = "regionAvaliacao.html",
                    .icone = std::is_same_v<Base, TWebModeloHomeGestor> ? "fa fa-bullhorn" : "fa fa-bar-chart",
                    .fechar = true});
    // These labels are created on the modal rather than on the page, unlike the ones made by
    // rotulo.
    const auto rotuloModal = [this](const char* nome) { return modalResultado->template Create<TIWLabelRH>(nome); };
    lblNomeAvaliador = rotuloModal("lblNomeAvaliador");
    lblHierarquiaAvaliador = rotuloModal("lblHierarquiaAvaliador");
    lblDepartamentoAvaliador = rotuloModal("lblDepartamentoAvaliador");
    lblCargoAvaliador = rotuloModal("lblCargoAvaliador");
    lblNivelAlcadaAvaliador = rotuloModal("lblNivelAlcadaAvaliador");
    resultadoCorpo = modalResultado->template Create<TIWRegion>("resultadoCorpo");
    // ClearParams also drops the id, so it is put back, upper-cased, before the class is added.
    resultadoCorpo->OnHTMLTag = [](TIWControl* sender, TIWHTMLTag& tag) {
        tag.ClearParams();
        tag.AddStringParam("id", UpperCase(sender->Name()));
        tag.AddClass("widget-body no-padding modal-widget-body");
    };
    perfil = std::make_unique<TPerfilAvaliado>(*this);
    addCssExtraHeader(this, "colaboradorQuestAvaliacaoDesempenhoDetalhes.css");
    if (std::is_same_v<Base, TWebModeloHomeGestor>)
    {
        addCssExtraHeader(this, "gestorQuestionarioAvaliacaoDesempenhoDetalhes.css");
        addCssExtraHeader(this, "user-profile-header.css");
    }
    addCssExtraHeader(this, "questionario.css");
}

// The evaluation id is handed on only when it is above zero, so a page that never accepted a pair
// leaves the active list's choice alone.
template <class Base> TRespostaAvalDesempenho<Base>::~TRespostaAvalDesempenho()
{
    // The grid's source is detached first because its dataset was obtained from dadosAvaliado,
    // which is released below.
    dsResultados->DataSet = nullptr;
    // A list reached by the questionnaire's own buttons or the menu keeps the evaluation chosen.
    if (TUserSession* s = this->sessao())
        if (auto* lista = dynamic_cast<ISelecaoAvaliacao*>(s->getActiveForm()); lista && idAvaliacao > 0)
            lista->setAvaliacao(idAvaliacao);
    // The questionnaire may have been given the dataset of dadosAvaliado through
    // setDataSetResultados, so it is released before that object.
    avaliacao.reset();
    dadosAvaliado.reset();
}

// Returns 0 when there is no session or no employee user in it. The pair query in setPropriedades
// then searches for evaluator 0 instead of failing.
template <class Base> int TRespostaAvalDesempenho<Base>::idColaboradorSessao() const
{
    const TUserSession* s = this->sessao();
    const TWebUser* u = s ? s->getWebUser(aColaborador) : nullptr;
    return u ? u->getId() : 0;
}

// Returns 0 when there is no session or no manager user; montarResultados takes that as a reason
// to show no results.
template <class Base> int TRespostaAvalDesempenho<Base>::idGestorSessao() const
{
    const TUserSession* s = this->sessao();
    const TWebUser* u = s ? s->getWebUser(aGestor) : nullptr;
    return u ? u->getId() : 0;
}

// Must run before the first render, since the questionnaire is built once from the ids stored
// here. The last parameter is ignored. The evaluator is the session's employee user on the manager
// page too.
template <class Base>
void TRespostaAvalDesempenho<Base>::setPropriedades(int avaliacaoId, int matrizId, bool resultados,
                                                    const std::string& nomeAvaliacao, int)
{
    // The pair is read again: it must be the session's employee's, in an evaluation open for answers today.
    TExADOQuery q;
    q.setSQL("select m.idPessoaAvaliado, av.nome from avaliacao_matriz_pessoas m "
             "join avaliacoes_desempenho av on av.id = m.idAvaliacao where m.id = :matriz and m.idAvaliacao = "
             ":avaliacao and m.idPessoaAvaliador = :avaliador and av.status = 'I' and av.dataCarregamento is not null "
             "and av.dataLimite >= :hoje");
    q.ParamByName("matriz").setValue(Variant(int64_t{matrizId}));
    q.ParamByName("avaliacao").setValue(Variant(int64_t{avaliacaoId}));
    q.ParamByName("avaliador").setValue(Variant(int64_t{idColaboradorSessao()}));
    // DateOf drops the time, so the deadline day itself still counts: with a limit stored as the
    // 10th at 00:00, opening the page on the 10th at 15:30 compares 00:00 with 00:00 and passes.
    q.ParamByName("hoje").setValue(Variant(DateOf(getDataHoraServidor())));
    q.Open();
    // A refused pair leaves every field as it was, so on a new page idMatriz stays unset and the
    // render shows the no-information section.
    if (q.IsEmpty())
        return;
    idAvaliacao = avaliacaoId;
    idMatriz = matrizId;
    // The evaluee comes from the row found, not from the caller, so it always belongs to the pair
    // just checked.
    idAvaliado = static_cast<int>(q.Fields(0).AsInteger());
    gestorResultado = resultados;
    lblAvaliacao->Caption = nomeAvaliacao.empty() ? q.Fields(1).AsString() : nomeAvaliacao;
}

template <class Base> void TRespostaAvalDesempenho<Base>::IWAppFormRender()
{
    Base::IWAppFormRender();
    if (idMatriz <= 0)
    {
        this->AddToInitProc("fieldsetControl('semInformacao');");
        return;
    }
    this->AddToInitProc("fieldsetControl('questionario');");
    // Built on the first render with a pair and kept for later ones; only the results section is
    // refreshed each time. The ids, labels and target forms are set before carregarControles runs
    // on the control.
    if (!avaliacao)
    {
        perfil->consultarDadosAvaliado(idAvaliado);
        dadosAvaliado = std::make_unique<TAvaliado>(idAvaliado, this);
        avaliacao = std::make_unique<TControlQuestionarioAvaliacao>(idAvaliacao, idMatriz, "avaliacoes_desempenho",
                                                                    "avaliacao_matriz_pessoas", "aval", "idAvaliacao",
                                                                    "codQuestionario", *this);
        avaliacao->setIdAvaliado(idAvaliado);
        avaliacao->setCampoStatusResposta("statusResposta");
        avaliacao->setFormOrigemClass(classeLista());
        avaliacao->setFormDestinoClass(classeLista());
        avaliacao->setlabelResultadoFinal(lblResultadoFinal, lblDescConceitoResultadoFinal);
        avaliacao->setLabelPaginacao(lblPaginacao);
        avaliacao->carregarControles();
    }
    montarResultados();
}

// Runs on each render with a pair, after the questionnaire exists, because it passes that object
// on and reads the final result from it.
template <class Base> void TRespostaAvalDesempenho<Base>::montarResultados()
{
    // Only for the evaluee's manager, as the evaluation allows.
    const int gestor = idGestorSessao();
    // A manager evaluating himself is turned away as well: with manager 12 and evaluee 12, the
    // method returns before any result is queried.
    if (!gestorResultado || gestor <= 0 || !dadosAvaliado || gestor == idAvaliado ||
        !this->membroNasEquipes(gestor, idAvaliado))
        return;
    // Drops the table bound by an earlier render before the query runs again, so the grid does not
    // point at it meanwhile.
    dsResultados->DataSet = nullptr;
    dadosAvaliado->consultarResultadosAvaliado(idAvaliacao, idMatriz, gestor, *modalResultado, *resultadoCorpo);
    dadosAvaliado->setLabelsInfoAvaliador(lblNomeAvaliador, lblHierarquiaAvaliador, lblNivelAlcadaAvaliador,
                                          lblCargoAvaliador, lblDepartamentoAvaliador);
    dadosAvaliado->setLabelPaginacao(lblPaginacao);
    dadosAvaliado->setAvaliacao(avaliacao.get());
    lblDescResultadoFinal->Caption = dadosAvaliado->descResultadoFinal();
    TDataSet* tabela = dadosAvaliado->getDataSetResultados();
    dsResultados->DataSet = tabela;
    // The handlers copy this raw pointer and do not own the object. They rely on dadosAvaliado
    // being created once and released only in the destructor.
    TAvaliado* a = dadosAvaliado.get();
    grdResultados->OnRenderCell = [a](TIWGridCell& cell, int r, int c) { a->eventoRenderCell(cell, r, c); };
    grdResultados->OnHTMLHeadCol = [a](int c, TIWHTMLTag& tag) { a->eventoRenderHeadCol(c, tag); };
    avaliacao->setLinkDetalhes(lnkDetalhesResultado);
    grdResultados->Visible = tabela && !tabela->IsEmpty();
    if (!tabela || tabela->IsEmpty())
        return;
    if (dadosAvaliado->verResultadosAvaliadores())
        this->AddToInitProc("fieldsetControl('resultados');");
    // The table goes to the questionnaire only when the final result may be seen, and this happens
    // before getResultadoFinal is read below.
    if (dadosAvaliado->verReulstadoFinal())
        avaliacao->setDataSetResultados(tabela);
    // Currency() is zero, so a final result of 0 keeps this block and its details link from being
    // set up, while 0.01 is enough to show them.
    if (avaliacao->getResultadoFinal() > Currency())
    {
        this->AddToInitProc("fieldsetControl('resultadoFinal');");
        lnkDetalhesResultado->Visible = dadosAvaliado->verDetalheResultadoFinal();
        lnkDetalhesResultado->OnClick = [a](TIWControl*) { a->clickDetalhesResultados(); };
        if (avaliacao->GetExibirNotasMedia())
            this->AddToInitProc("fieldsetControl( 'containerResultado' );");
    }
}

// The evaluation is selected before Show, so the list opens on it. If no form is created, the cast
// yields null too and nothing happens.
template <class Base> void TRespostaAvalDesempenho<Base>::lnkVoltarClick()
{
    TIWAppForm* lista = CreateWebForm(classeLista());
    if (auto* selecao = dynamic_cast<ISelecaoAvaliacao*>(lista))
        selecao->setAvaliacao(idAvaliacao);
    if (lista)
        lista->Show();
}

// The member definitions live in this source file, so other units can link only against the
// instantiations listed here; another Base needs its own line.
template class TRespostaAvalDesempenho<TWebModeloHomeColaborador>;
template class TRespostaAvalDesempenho<TWebModeloHomeGestor>;

TWebHomeColaboradorAvalDesempenho::TWebHomeColaboradorAvalDesempenho(TIWApplication& app) : TRespostaAvalDesempenho(app)
{
    lnkVoltar->Caption = " Voltar";
    // The caption is read when the tag is rendered, so text set after construction is picked up.
    // It is encoded by hand before being wrapped, which keeps characters such as < in a
    // description from being taken as markup.
    lblDescConceitoResultadoFinal->OnHTMLTag = [this](TIWControl*, TIWHTMLTag& tag) {
        tag.ClearContents();
        tag.Contents().emplace_back(
            TIWHTMLTag::Text{"<em>" + HTMLEncode(lblDescConceitoResultadoFinal->Caption) + "</em>", true});
    };
    // The result field is bound twice, under a full and a shortened title. Cell and header
    // handlers receive the column index, so moving a column changes what they are told.
    grdResultados->Columns = {{"", "", ""},
                              {"matricula", "Matrícula", ""},
                              {"", "Avaliador", ""},
                              {"descStatusResp", "Status", ""},
                              {"descResultado", "Resultado", ""},
                              {"descResultado", "Result.", ""}};
}

TWebHomeGestorAvalDesempenho::TWebHomeGestorAvalDesempenho(TIWApplication& app) : TRespostaAvalDesempenho(app)
{
    // Five columns instead of the employee's six: the shortened result column is absent, and the
    // status field is titled "Andamento".
    grdResultados->Columns = {{"", "", ""},
                              {"matricula", "Matrícula", ""},
                              {"", "Avaliador", ""},
                              {"descStatusResp", "Andamento", ""},
                              {"descResultado", "Resultado", ""}};
}
