/*
 * Implements the candidate's path through a selection process: the detail of an open process, the
 * enrolment form, the list of the candidate's enrolments and the detail of one enrolment. Both
 * details hand their controls to preencherComum, which fills the stages, the vacancy and the
 * general data in the same way. The process id is set on a page before it is shown, and each
 * render queries by it again. The enrolment rules are checked when the button is drawn, when it is
 * clicked and once more before writing. Queries belong to the pages and data sources merely point
 * at them, so a source is detached before its query is replaced.
 */
#include "wHomeCandidatoDetalheProcesso.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWDBGridsRH.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWModalRH.h"
#include "IWServer.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"
#include "uConnection.h"
#include "uDrawPopUpGrid.h"
#include "uListas.h"
#include "wFuncoesWeb.h"

namespace
{

const char* const kCssGrade = "table table-striped table-bordered table-hover";
const char* const kEstiloTexto = "z-index: 100; font-style: normal; font-weight: normal; font-size: 13px; "
                                 "text-decoration: auto; margin:12; padding-bottom:10px";

// A block of text from the data: written escaped, its line breaks kept by the page's style.
TIWLabelRH* blocoTexto(TWebModelo& pagina, const char* nome)
{
    auto* l = pagina.Create<TIWLabelRH>(nome);
    // ClearParams drops every attribute set so far, so the class and the id have to be written
    // again, the id as the control's name in upper case. The lambda keeps only the pointer to the
    // name, so callers must pass text that outlives the label, such as a literal.
    l->OnHTMLTag = [nome](TIWControl*, TIWHTMLTag& tag) {
        tag.ClearParams();
        tag.AddStringParam("class", "TIWLABELRHCSS");
        tag.AddStringParam("id", UpperCase(nome));
        tag.AddStringParam("style", kEstiloTexto);
    };
    return l;
}

// Common base of this file's grids: the column list is moved in, and each heading is marked with
// data-class "expand". The grid only refers to the data source, which the page must keep alive.
TIWDBGridRH* grade(TWebModelo& pagina, const char* nome, TDataSource* ds, std::vector<TIWDBGridColumn> colunas)
{
    auto* g = pagina.Create<TIWDBGridRH>(nome);
    g->Css = kCssGrade;
    g->DataSource = ds;
    g->Columns = std::move(colunas);
    g->OnHTMLHeadCol = [](int, TIWHTMLTag& tag) { tag.AddStringParam("data-class", "expand"); };
    return g;
}

// The stage grid: the mobile pop-up, the name, the dates, the responsible person and the status.
TIWDBGridRH* gradeEtapas(TWebModeloHomeCandidato& pagina, TDataSource* ds)
{
    auto* g = grade(pagina, "dbgEtapas", ds,
                    {{"", "", ""},
                     {"nome", "Nome", ""},
                     {"datainicio", "Início", ""},
                     {"dataFim", "Fim", ""},
                     {"nomeResponsavel", "Responsável", ""},
                     {"statusEtapa", "Status", ""}});
    // The hook holds the data source rather than a query, because the page replaces the stage
    // query on each render; the dataset is looked up when a cell is drawn.
    g->OnRenderCell = [&pagina, ds](TIWGridCell& cell, int aRow, int aCol) {
        // Six classes for the six columns, indexed without a range check. The last two are hidden
        // on extra-small screens, which is why the pop-up of column 0 repeats the responsible
        // person and the status.
        static const char* const classes[] = {"visible-xs", "", "", "", "hidden-xs", "hidden-xs"};
        cell.Css = classes[aCol];
        // Only data cells of column 0 go further. The source may be detached or its dataset empty,
        // and then there is no row to read for the pop-up.
        if (aRow == 0 || aCol != 0 || !ds->DataSet || ds->DataSet->IsEmpty())
            return;
        cell.Css = "visible-xs btn-container";
        TDrawPopUpGrid popup(true);
        popup.addInfo("Responsável:", ds->DataSet->FieldByName("nomeResponsavel").AsString());
        // DisplayText is needed to get the description that descreverEtapas supplies through
        // OnGetText.
        popup.addInfo("Status", ds->DataSet->FieldByName("statusEtapa").DisplayText());
        cell.Markup = popup.getHTML(true);
    };
    return g;
}

// Makes statusEtapa show the description of the code held in the status column. It has to be
// called for each newly opened stage query, since the hook lives on that query's field.
void descreverEtapas(TExADOQuery& etapas)
{
    etapas.FieldByName("statusEtapa").OnGetText = [](TField& f, std::string& t, bool) {
        t = f.DataSet().IsEmpty()
                ? std::string()
                : descricaoCodigo(putStatusEtapaProcessoSeletivo, f.DataSet().FieldByName("status").AsString());
    };
}

// The display columns of a section, each the description of its code column.
void descreverSecao(TExADOQuery& q)
{
    struct TDescricao
    {
        const char* campo;
        const char* origem;
        void (*lista)(TStrings&);
    };
    // Ties a display column to its code column and to the list that translates it. FindField gives
    // null for a column the section does not have, so one function serves all sections and each
    // takes only the hooks that apply to it. For a new coded column, a row here is enough.
    static const TDescricao descricoes[] = {
        {"descObrigatoriedade", "nivelObrig", putObrigatoriedade},
        {"descTipoBeneficio", "tipoBeneficio", putTipoBeneficio},
        {"descTipoCompetencia", "tipoCompetencia", putTipoCompetencia},
        {"descNivelMinimoIdioma", "nivelMinimo", putNivelIdioma},
    };
    for (const TDescricao& d : descricoes)
        if (TField* f = q.FindField(d.campo))
            f->OnGetText = [d](TField& campo, std::string& t, bool) {
                TDataSet& ds = campo.DataSet();
                t = ds.IsEmpty() ? std::string() : descricaoCodigo(d.lista, ds.FieldByName(d.origem).AsString());
            };
    if (TField* f = q.FindField("descSituacao"))
        f->OnGetText = [](TField& campo, std::string& t, bool) {
            // The code is trimmed before it is compared, so "A " still reads as "Ativo". An empty
            // code, or one other than A and I, shows nothing.
            const std::string s =
                campo.DataSet().IsEmpty() ? "" : Trim(campo.DataSet().FieldByName("status").AsString());
            t = s == "A" ? "Ativo" : s == "I" ? "Inativo" : "";
        };
    // This text is built from two columns, the level's code and its name, so it does not fit the
    // table above.
    if (TField* f = q.FindField("descNivelAlcada"))
        f->OnGetText = [](TField& campo, std::string& t, bool) {
            TDataSet& ds = campo.DataSet();
            t = ds.IsEmpty() ? std::string()
                             : textoNivelAlcada(ds.FieldByName("codNivelAlcadaPadrao").AsString(),
                                                ds.FieldByName("nomeAlcada").AsString());
        };
}

// Reads a column as text without needing a row or even the column itself: an empty result, or a
// name the query lacks, gives empty text. Null and empty text cannot be told apart this way; nulo
// does that.
std::string campo(TExADOQuery& q, const char* nome)
{
    const TField* f = q.IsEmpty() ? nullptr : q.FindField(nome);
    return f ? f->AsString() : std::string();
}

// True when there is no row, no such column, or a null value. Callers can therefore use it alone
// to decide whether a block has something to show.
bool nulo(TExADOQuery& q, const char* nome)
{
    const TField* f = q.IsEmpty() ? nullptr : q.FindField(nome);
    return !f || f->IsNull();
}

// Needs both dates: a process with a start but no end gives empty text rather than half a period.
std::string periodo(TExADOQuery& q)
{
    if (nulo(q, "dataInicio") || nulo(q, "dataFim"))
        return {};
    return DateToStr(q.FieldByName("dataInicio").AsDateTime()) + " à " +
           DateToStr(q.FieldByName("dataFim").AsDateTime());
}

// What both process details show the same way: the stages, the vacancy, the period, the places, the responsible
// person, the observation and the status.
struct TDetalheComum
{
    // The struct is filled by position at both call sites. The labels share one type, so a changed
    // order here would still compile and put captions on the wrong controls. It holds references
    // and plain pointers, so it is meant to live only for the call.
    TWebModelo& pagina;
    TIWLabelRH *lblNome, *lblPeriodo, *lblQtdVagasDetalhe, *lblResponsavel, *lblStatusProcesso, *lblConuntEtapas,
        *txtObservacao;
    TIWDBGridRH* dbgEtapas;
    TIWLinkRH* lnkDetalheVaga;
    TDialogoVaga& dialogo;
    TDataSource& dsEtapas;
};

// `etapas`: the process's stages, open.
void preencherComum(TDetalheComum& d, TExADOQuery& p, TExADOQuery* etapas, const char* colunaExtras)
{
    // The hook goes on before the source is attached, so the grid does not read the field without
    // its description. The query pointer is dereferenced at once and must not be null.
    descreverEtapas(*etapas);
    d.dsEtapas.DataSet = etapas;
    d.lblConuntEtapas->Caption = std::to_string(etapas->RecordCount());
    d.dbgEtapas->Visible = !etapas->IsEmpty();
    if (!etapas->IsEmpty())
        d.pagina.addReadyLine("fieldsetControl('etapas');");
    // Without a requisition the link is hidden and the dialog is neither loaded nor filled.
    const bool comRequisicao = !nulo(p, "idRequisicao");
    d.lnkDetalheVaga->Visible = comRequisicao;
    if (comRequisicao)
    {
        d.pagina.addReadyLine("fieldsetControl('vaga');");
        // The vacancy is read once per page.
        if (!d.dialogo.carregado())
            d.dialogo.carregar(static_cast<int32_t>(p.FieldByName("idRequisicao").AsInteger()), colunaExtras);
        // The rows are kept between renders, but the labels and start-up calls are set again each
        // time. The second argument also opens the second description block found on the detail
        // pages.
        d.dialogo.preencher(false, true);
    }
    d.lblNome->Caption = campo(p, "nome");
    d.lblPeriodo->Caption = periodo(p);
    d.lblQtdVagasDetalhe->Caption = campo(p, "qtdVagas");
    // Trimmed first, so that a name made only of spaces does not make the responsible person's
    // block visible.
    const std::string responsavel = Trim(campo(p, "nome_responsavel"));
    d.lblResponsavel->Caption = responsavel;
    if (!responsavel.empty())
        d.pagina.addReadyLine("visibilidadeComponente('responsavel',true);");
    d.txtObservacao->Caption = campo(p, "obs");
    // The test is for null, not for empty text, so the block depends on whether the column has a
    // value at all.
    if (!nulo(p, "obs"))
        d.pagina.addReadyLine("fieldsetControl('observacao');");
    d.lblStatusProcesso->Caption =
        p.IsEmpty() ? std::string() : descricaoCodigo(putStatusProcessoSelet, campo(p, "status"));
}

} // namespace

// The open-process detail.

TWebHomeCandidatoDetalheProcesso::TWebHomeCandidatoDetalheProcesso(TIWApplication& app)
    : TWebModeloHomeCandidato(app), dsProcesso(std::make_unique<TDataSource>()),
      dsEtapasProcesso(std::make_unique<TDataSource>())
{
    Title = "Processo seletivo";
    processor->Template = "webHomeCandidatoDetalheProcesso.html";
    for (auto [campo, nome] : {std::pair{&lblNome, "lblNome"},
                               {&lblPeriodo, "lblPeriodo"},
                               {&lblQtdVagasDetalhe, "lblQtdVagasDetalhe"},
                               {&lblResponsavel, "lblResponsavel"},
                               {&lblStatusProcesso, "lblStatusProcesso"},
                               {&lblConuntEtapas, "lblConuntEtapas"},
                               {&lblNomeCargo, "lblNomeCargo"},
                               {&lblEscolaridadeCargo, "lblEscolaridadeCargo"},
                               {&lblMesexperienciaCargo, "lblMesexperienciaCargo"},
                               {&lblNomeFamiliaCargo, "lblNomeFamiliaCargo"},
                               {&lblInfoProcesso, "lblInfoProcesso"}})
        *campo = Create<TIWLabelRH>(nome);
    txtObservacao = blocoTexto(*this, "txtObservacao");
    txtDescricaoCargo = blocoTexto(*this, "txtDescricaoCargo");
    txtDescricaoResumidaCargo = blocoTexto(*this, "txtDescricaoResumidaCargo");
    txtAtividadesCargo = blocoTexto(*this, "txtAtividadesCargo");
    txtResponsabilidadeCargo = blocoTexto(*this, "txtResponsabilidadeCargo");
    txtDescricaoFamilia = blocoTexto(*this, "txtDescricaoFamilia");
    dbgEtapas = gradeEtapas(*this, dsEtapasProcesso.get());
    // These names, the column lists below and the values of TSecaoProcesso must follow the same
    // order. The constructor pairs names and columns by index, and the render uses the section
    // value itself as the index; competenciasFamilia, for instance, has to match
    // dbgFamiliaCompetencias.
    static const char* const nomes[] = {
        "dbgFormacoesCargo",      "dbgBeneficiosCargo",    "dbgCompetencias",   "dbgHabilidades",
        "dbgFamiliaCompetencias", "dbgFamiliaHabilidades", "dbgFamiliaIdiomas", "dbgFamilia"};
    // Columns beginning with "desc" are display columns whose text comes from the hooks of
    // descreverSecao, so a renamed column must be changed in both places.
    const std::vector<TIWDBGridColumn> colunas[] = {
        {{"nome", "Formação", ""}, {"descObrigatoriedade", "Obrigatoriedade", ""}},
        {{"nome", "Benefício", ""}, {"descTipoBeneficio", "Modalidade", ""}},
        {{"nome", "Competências", ""},
         {"descTipoCompetencia", "Tipo", ""},
         {"descObrigatoriedade", "Obrigatoriedade", ""}},
        {{"nome", "Habilidades", ""}, {"descObrigatoriedade", "Obrigatoriedade", ""}},
        {{"nome", "Competências", ""},
         {"descTipoCompetencia", "Tipo", ""},
         {"descObrigatoriedade", "Obrigatoriedade", ""}},
        {{"nome", "Habilidades", ""}, {"descObrigatoriedade", "Obrigatoriedade", ""}},
        {{"nome", "Idiomas", ""},
         {"descNivelMinimoIdioma", "Nível Mínimo", ""},
         {"descObrigatoriedade", "Obrigatoriedade", ""}},
        {{"codigo", "Código", ""},
         {"nome", "Nome", ""},
         {"codCBO", "CBO", ""},
         {"descNivelAlcada", "Nível de alçada padrão", ""},
         {"descSituacao", "Situação", ""}},
    };
    // The loop runs to the size of dbgSecoes, so both lists above need at least that many entries.
    // Each grid gets its own data source, created just before it.
    for (size_t i = 0; i < dbgSecoes.size(); ++i)
    {
        dsSecoes[i] = std::make_unique<TDataSource>();
        dbgSecoes[i] = grade(*this, nomes[i], dsSecoes[i].get(), colunas[i]);
    }
    lnkVoltar = criarBotao(*this, "lnkVoltar", "Voltar", "btn btn-default", "fa fa-reply");
    lnkVoltar->OnClick = [this](TIWControl*) { lnkVoltarClick(); };
    lnkParticiparProcesso = criarBotao(*this, "lnkParticiparProcesso", "Inscrever-se no processo", "btn btn-default",
                                       "fa fa-plus-square-o");
    lnkParticiparProcesso->OnClick = [this](TIWControl*) { lnkParticiparProcessoClick(); };
    lnkDetalheVaga = criarBotao(*this, "lnkDetalheVaga", "Detalhes da vaga", "btn btn-primary", "fa fa-search");
    // The click only shows the dialog, as its labels were already filled by the render. The dialog
    // is created on the next line, but the lambda looks it up when clicked.
    lnkDetalheVaga->OnClick = [this](TIWControl*) { dialogo->regionVagas->ShowModal(); };
    dialogo = std::make_unique<TDialogoVaga>(*this);
}

// Releases the sources from the queries first, so that no source is left pointing at a destroyed
// query while the page's members go away.
TWebHomeCandidatoDetalheProcesso::~TWebHomeCandidatoDetalheProcesso()
{
    dsProcesso->DataSet = nullptr;
    dsEtapasProcesso->DataSet = nullptr;
    for (auto& ds : dsSecoes)
        ds->DataSet = nullptr;
}

void TWebHomeCandidatoDetalheProcesso::IWAppFormCreate()
{
    TWebModeloHomeCandidato::IWAppFormCreate();
    // The list of open processes is the default place to return to, both for the page class and
    // for formOrigem.
    setClasseRetorno(TIWFormRegistry::Find("TWebHomeCandidatoListaProcesso"));
    formOrigem = "TWebHomeCandidatoListaProcesso";
    lblInfoProcesso->Visible = false;
    addCssExtraHeader(this, "candidatoSelecaoProcessosAtivosDetalhes.css");
}

// The process has to be read before the enrolment controls are worked out, because
// controlesInscricao takes its row.
void TWebHomeCandidatoDetalheProcesso::IWAppFormRender()
{
    TWebModeloHomeCandidato::IWAppFormRender();
    if (desconectado())
        return;
    preencherDadosProcesso();
    const TControlesInscricao c = controlesInscricao(*processo, candidato());
    // The notice and the button are decided separately: the notice block appears only with text,
    // while the button follows podeInscrever.
    lblInfoProcesso->Visible = !c.aviso.empty();
    lblInfoProcesso->Caption = c.aviso;
    if (lblInfoProcesso->Visible)
        AddReadyLine("fieldsetControl('aviso');");
    lnkParticiparProcesso->Visible = c.podeInscrever;
}

void TWebHomeCandidatoDetalheProcesso::preencherDadosProcesso()
{
    // Both sources are detached before their queries are assigned again further down, which
    // destroys the rows of the previous render.
    dsProcesso->DataSet = nullptr;
    dsEtapasProcesso->DataSet = nullptr;
    // The sections read again are the position's and the family's the process names; the others keep their rows
    // and stay hidden.
    std::vector<TSecaoProcesso> lidas;
    {
        // The process and its stages go to the server in one round trip, the sections its row names in another; the
        // connection goes back to the pool before anything else the render reads.
        TConexaoLease lease = getConnection();
        // The two queries are only prepared here and are opened together by abrirJuntas. No field
        // of the process may be read before that call.
        processo = consultarProcesso(fIdProcesso, lease.get());
        etapas = consultarEtapas(fIdProcesso, lease.get());
        TADOQuery::abrirJuntas(*lease, {processo.get(), etapas.get()});
        TExADOQuery& p = *processo;
        // Prepares one section: detaches its source, replaces its query and records it in lidas.
        // The query is opened later with the others, so its rows cannot be read yet.
        const auto ler = [&](TSecaoProcesso s, const std::string& codigo) {
            const size_t i = static_cast<size_t>(s);
            dsSecoes[i]->DataSet = nullptr;
            secoes[i] = abrirSecaoProcesso(s, codigo, lease.get());
            lidas.push_back(s);
        };
        // Without a position the four position sections are skipped. The benefits are looked up by
        // the package code, while the other three use the position's code.
        if (!nulo(p, "codCargo"))
        {
            ler(TSecaoProcesso::formacoesCargo, campo(p, "codCargo"));
            ler(TSecaoProcesso::beneficiosCargo, campo(p, "codPacoteBeneficio"));
            ler(TSecaoProcesso::competenciasCargo, campo(p, "codCargo"));
            ler(TSecaoProcesso::habilidadesCargo, campo(p, "codCargo"));
        }
        // The four family sections share one key and are read together or not at all,
        // independently of the position.
        if (!nulo(p, "FAMILIACARGO_CODIGO"))
            for (TSecaoProcesso s : {TSecaoProcesso::competenciasFamilia, TSecaoProcesso::habilidadesFamilia,
                                     TSecaoProcesso::idiomasFamilia, TSecaoProcesso::cargosFamilia})
                ler(s, campo(p, "FAMILIACARGO_CODIGO"));
        std::vector<TADOQuery*> juntas;
        // Plain pointers are enough for opening the batch, since secoes keeps ownership. The order
        // follows lidas.
        for (TSecaoProcesso s : lidas)
            juntas.push_back(secoes[static_cast<size_t>(s)].get());
        TADOQuery::abrirJuntas(*lease, juntas);
        // What stays with the page no longer points at the connection lent.
        processo->setConnection(nullptr);
        etapas->setConnection(nullptr);
        // Every section query read now is released from the connection while the lease still holds
        // it; one left out would keep pointing at a connection that has gone back to the pool.
        for (TADOQuery* q : juntas)
            q->setConnection(nullptr);
    }
    dsProcesso->DataSet = processo.get();
    TExADOQuery& p = *processo;
    // The order must be that of the fields in TDetalheComum: the page, seven labels ending with
    // the observation, the stage grid, the link, the dialog and the stage source.
    TDetalheComum comum{*this,          lblNome,           lblPeriodo,      lblQtdVagasDetalhe,
                        lblResponsavel, lblStatusProcesso, lblConuntEtapas, txtObservacao,
                        dbgEtapas,      lnkDetalheVaga,    *dialogo,        *dsEtapasProcesso};
    preencherComum(comum, p, etapas.get(), "camposAdicionaisProcAtivos");
    // All section grids start hidden, and the loop below shows only those read in this render that
    // have rows. This is what keeps the old rows of a skipped section off the page.
    for (auto* g : dbgSecoes)
        g->Visible = false;
    if (!nulo(p, "codCargo"))
        AddReadyLine("fieldsetControl('cargo');");
    for (TSecaoProcesso s : lidas)
    {
        // The family block is opened once, at the first of its four sections. They are read
        // together, so this one stands for them all, and the block opens even if the section has
        // no rows.
        if (s == TSecaoProcesso::competenciasFamilia)
            AddReadyLine("fieldsetControl('familiaCargo');");
        const size_t i = static_cast<size_t>(s);
        // Hooks first, then the source, so the grid finds the descriptions ready when it reads the
        // rows.
        descreverSecao(*secoes[i]);
        dsSecoes[i]->DataSet = secoes[i].get();
        dbgSecoes[i]->Visible = !secoes[i]->IsEmpty();
        if (!secoes[i]->IsEmpty())
            AddReadyLine(std::string("fieldsetControl('") + fieldsetSecao(s) + "');");
    }
    lblNomeFamiliaCargo->Caption = campo(p, "FAMILIACARGO_NOME");
    lblNomeCargo->Caption = campo(p, "cargo_nome");
    lblEscolaridadeCargo->Caption = campo(p, "escolaridade_nome");
    // Ties each text block to its column and to the fieldset that opens when the column is not
    // null. The caption is set in every case, so text from an earlier render does not remain.
    const struct
    {
        TIWLabelRH* bloco;
        const char* coluna;
        const char* fieldset;
    } blocos[] = {{txtDescricaoResumidaCargo, "descricao", "descricaoResumida"},
                  {txtDescricaoCargo, "descricaoCompleta", "descricaoCompleta"},
                  {txtAtividadesCargo, "descAtividades", "atividades"},
                  {txtResponsabilidadeCargo, "descResponsabilidades", "responsabilidades"},
                  {txtDescricaoFamilia, "descricaoFamilia", "descricaoFamilia"}};
    for (const auto& b : blocos)
    {
        b.bloco->Caption = campo(p, b.coluna);
        if (!nulo(p, b.coluna))
            AddReadyLine(std::string("fieldsetControl('") + b.fieldset + "');");
    }
    // Null, zero and negative values leave the label empty: 18 shows as "18", while 0 shows
    // nothing.
    const int64_t meses = nulo(p, "mesexperiencia") ? 0 : p.FieldByName("mesexperiencia").AsInteger();
    lblMesexperienciaCargo->Caption = meses > 0 ? std::to_string(meses) : std::string();
}

void TWebHomeCandidatoDetalheProcesso::lnkVoltarClick()
{
    if (verificarCandExiste() && !formOrigem.empty())
        abrirPagina(formOrigem);
}

// Reads the process again instead of relying on the rendered row, since the process may have
// changed while the page was open. If entry through the portal is not "1" or a rule refuses the
// candidate, the click does nothing and the page stays.
void TWebHomeCandidatoDetalheProcesso::lnkParticiparProcessoClick()
{
    if (!verificarCandExiste())
        return;
    const std::unique_ptr<TExADOQuery> p = consultarProcesso(fIdProcesso);
    if (Trim(campo(*p, "entradaCandPortal")) != "1" || !validarInscricao(*p, candidato()).aceita)
        return;
    // The id and the origin are copied so that the callback does not depend on this page while it
    // prepares the next one. The origin travels along so that the detail reopened after enrolling
    // still returns to the right place.
    const int32_t id = fIdProcesso;
    const std::string origem = formOrigem;
    abrirPagina("TWebHomeCandidatoParticiparProcesso", [id, origem](TIWAppForm& pagina) {
        if (auto* inscricao = dynamic_cast<TWebHomeCandidatoParticiparProcesso*>(&pagina))
        {
            inscricao->fIdProcesso = id;
            inscricao->formOrigem = origem;
        }
    });
}

// The enrolment page.

TWebHomeCandidatoParticiparProcesso::TWebHomeCandidatoParticiparProcesso(TIWApplication& app)
    : TWebModeloHomeCandidato(app)
{
    Title = "Inscrição no processo seletivo";
    processor->Template = "webHomeCandidatoParticiparProcesso.html";
    txtIndicacao = Create<TIWEditRH>("txtIndicacao");
    txtIndicacao->Css = "form-control";
    // The same property is the limit checked again on the server when the form is sent, so
    // changing it here changes both.
    txtIndicacao->MaxLength = 70;
    lnkParticiparProcesso = Create<TIWLinkRH>("lnkParticiparProcesso");
    lnkParticiparProcesso->Caption = "Inscrever";
    lnkParticiparProcesso->Css = "btn btn-primary margin-top-10";
    lnkParticiparProcesso->OnClick = [this](TIWControl*) { lnkParticiparProcessoClick(); };
    lnkCancelar = Create<TIWLinkRH>("lnkCancelar");
    lnkCancelar->Caption = "Cancelar";
    lnkCancelar->Css = "btn btn-default margin-top-10";
    lnkCancelar->OnClick = [this](TIWControl*) { lnkCancelarClick(); };
    lblNomeProcesso = Create<TIWLabelRH>("lblNomeProcesso");
}

void TWebHomeCandidatoParticiparProcesso::IWAppFormCreate()
{
    TWebModeloHomeCandidato::IWAppFormCreate();
    setClasseRetorno(TIWFormRegistry::Find("TWebHomeCandidatoDetalheProcesso"));
    addCssExtraHeader(this, "candidatoParticiparProcesso.css");
}

void TWebHomeCandidatoParticiparProcesso::IWAppFormRender()
{
    TWebModeloHomeCandidato::IWAppFormRender();
    if (desconectado())
        return;
    // The query is needed only for the name and is released when the render ends; an unknown
    // process leaves the caption empty.
    const std::unique_ptr<TExADOQuery> p = consultarProcesso(fIdProcesso);
    lblNomeProcesso->Caption = campo(*p, "nome");
}

void TWebHomeCandidatoParticiparProcesso::reabrirDetalhe()
{
    // Without a process there is no detail to go back to: the home opens.
    if (fIdProcesso <= 0)
    {
        abrirPagina("TWebHomeCandidato");
        return;
    }
    // The origin received from the detail is handed back to it; if none came, the list of open
    // processes takes its place.
    abrirDetalheProcesso(fIdProcesso, formOrigem.empty() ? "TWebHomeCandidatoListaProcesso" : formOrigem);
}

void TWebHomeCandidatoParticiparProcesso::lnkCancelarClick()
{
    if (verificarCandExiste())
        reabrirDetalhe();
}

// Checks the candidate, the process, the rules and the length of the name in that order, then
// writes the enrolment and sends the notice. Nothing is written unless all the checks pass, and
// every way out after the candidate check gives a message, reopens a page, or does both.
void TWebHomeCandidatoParticiparProcesso::lnkParticiparProcessoClick()
{
    if (!verificarCandExiste())
        return;
    if (fIdProcesso <= 0)
    {
        reabrirDetalhe();
        return;
    }
    // Taken once, so the rules, the write and the notice all refer to the same candidate.
    const TCandidatoSessao c = candidato();
    {
        // The rules are asked again: a rule that fails now writes nothing, and the detail tells why.
        const std::unique_ptr<TExADOQuery> p = consultarProcesso(fIdProcesso);
        if (Trim(campo(*p, "entradaCandPortal")) != "1" || !validarInscricao(*p, c).aceita)
        {
            reabrirDetalhe();
            return;
        }
    }
    // The box stops typing at the column's size; a longer name comes only from a post and is refused, not cut.
    if (Utf8ParaU32(Trim(txtIndicacao->Text)).size() > static_cast<size_t>(txtIndicacao->MaxLength))
    {
        // The length is counted in characters after decoding, not in bytes: "ção" counts as 3
        // although it takes 5 bytes in UTF-8. With the limit at 70, a name of 70 characters passes
        // and one of 71 stops here, with the form left open for correction.
        UserMessage("O nome de quem indicou excede o limite de " + std::to_string(txtIndicacao->MaxLength) +
                        " caracteres",
                    "Atenção");
        return;
    }
    bool gravada = false;
    try
    {
        gravada = gravarInscricao(c.idCandidato, fIdProcesso, txtIndicacao->Text, getDataHoraServidor());
    }
    catch (const std::exception& e)
    {
        // The log gets the ids and the cause, while the candidate sees only a general message. The
        // return keeps a failed write from reaching the notice and the success message.
        TIWServer::Log("inscrição do candidato " + std::to_string(c.idCandidato) + " no processo " +
                       std::to_string(fIdProcesso) + " não gravada: " + e.what());
        reabrirDetalhe();
        UserMessage("Ocorreu um erro ao tentar salvar a inscrição, por favor tente novamente mais tarde", "Atenção");
        return;
    }
    // A false result without an exception also means that nothing was recorded: no notice is sent,
    // and the candidate goes back to the detail without the success message.
    if (gravada)
    {
        // The notice never touches the enrolment.
        try
        {
            enviarAvisoInscricao(c.idCandidato, fIdProcesso);
        }
        catch (const std::exception& e)
        {
            // The enrolment is already recorded at this point, so a failed notice is only logged
            // and the candidate still gets the success message.
            TIWServer::Log("aviso da inscrição no processo " + std::to_string(fIdProcesso) +
                           " não enviado: " + e.what());
        }
    }
    reabrirDetalhe();
    if (gravada)
        UserMessage("Inscrição realizada com sucesso!", "Atenção");
}

// The candidate's enrolments.

TWebHomeCandidatoProcessos::TWebHomeCandidatoProcessos(TIWApplication& app)
    : TWebModeloHomeCandidato(app), dsCandProcessos(std::make_unique<TDataSource>())
{
    Title = "Meus processos";
    processor->Template = "webHomeCandidatoProcessos.html";
    lblCountCandProc = Create<TIWLabelRH>("lblCountCandProc");
    dbgCandProcessos = grade(*this, "dbgCandProcessos", dsCandProcessos.get(),
                             {{"", "Processo", ""},
                              {"SelStatus", "Status processo", ""},
                              {"dataInicio", "Início", ""},
                              {"CandStatus", "Meu status", ""}});
    // Only data cells of the first column are changed: they become a link showing the process name
    // and carrying its id for clickDetalhes.
    dbgCandProcessos->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        if (aRow == 0 || aCol != 0 || !inscricoes || inscricoes->IsEmpty())
            return;
        cell.Link = linkCelula(inscricoes->FieldByName("id").AsString(), inscricoes->FieldByName("nome").AsString(), {},
                               [this](TIWControl* s) { clickDetalhes(s); });
    };
}

// The source is detached before the query it points at is destroyed with the page.
TWebHomeCandidatoProcessos::~TWebHomeCandidatoProcessos()
{
    dsCandProcessos->DataSet = nullptr;
}

TGuardaPagina TWebHomeCandidatoProcessos::guarda() const
{
    return {aCandidato, "processos_candidato", false};
}

void TWebHomeCandidatoProcessos::IWAppFormCreate()
{
    TWebModeloHomeCandidato::IWAppFormCreate();
    addCssExtraHeader(this, "candidatoSelecaoProcessosAtivos.css");
}

void TWebHomeCandidatoProcessos::IWAppFormRender()
{
    TWebModeloHomeCandidato::IWAppFormRender();
    if (!desconectado())
        consultarProcessos();
}

// Repeats the open lists' order: detach, replace, hook, attach. The new query is bound only after
// both status columns have their hooks.
void TWebHomeCandidatoProcessos::consultarProcessos()
{
    dsCandProcessos->DataSet = nullptr;
    inscricoes = abrirInscricoesCandidato(candidato().idCandidato);
    // The rows hold two codes: status is the candidate's own situation in the process, and
    // statusprocessos is that of the process itself. Each is translated with its own list.
    inscricoes->FieldByName("CandStatus").OnGetText = [](TField& f, std::string& t, bool) {
        t = f.DataSet().IsEmpty()
                ? std::string()
                : descricaoCodigo(putStatusCandidatoProcesso, f.DataSet().FieldByName("status").AsString());
    };
    mostrarStatusProcesso(*inscricoes, "SelStatus", "statusprocessos");
    dsCandProcessos->DataSet = inscricoes.get();
    dbgCandProcessos->Visible = !inscricoes->IsEmpty();
    if (inscricoes->IsEmpty())
        AddReadyLine("fieldsetControl(\"semInformacao\");");
    lblCountCandProc->Caption = std::to_string(inscricoes->RecordCount());
}

// A missing sender stops here. A Hint that is not a number becomes id 0, and the page is still
// opened with it.
void TWebHomeCandidatoProcessos::clickDetalhes(TIWControl* sender)
{
    if (!verificarCandExiste() || !sender)
        return;
    const int32_t id = static_cast<int32_t>(StrToIntDef(sender->Hint, 0));
    // The callback receives the page as its base type, so it is cast before the id is set; a page
    // of another class is left untouched.
    abrirPagina("TWebHomeCandidatoDetalheProcessoCandidato", [id](TIWAppForm& pagina) {
        if (auto* detalhe = dynamic_cast<TWebHomeCandidatoDetalheProcessoCandidato*>(&pagina))
            detalhe->fIdProcesso = id;
    });
}

// One enrolment's process.

TWebHomeCandidatoDetalheProcessoCandidato::TWebHomeCandidatoDetalheProcessoCandidato(TIWApplication& app)
    : TWebModeloHomeCandidato(app), dsProcesso(std::make_unique<TDataSource>()),
      dsEtapasProcesso(std::make_unique<TDataSource>())
{
    Title = "Meu processo seletivo";
    processor->Template = "webHomeCandidatoDetalheProcessoCandidato.html";
    for (auto [campo, nome] : {std::pair{&lblNome, "lblNome"},
                               {&lblDescProcesso, "lblDescProcesso"},
                               {&lblPeriodo, "lblPeriodo"},
                               {&lblQtdVagasDetalhe, "lblQtdVagasDetalhe"},
                               {&lblResponsavel, "lblResponsavel"},
                               {&lblStatusProcesso, "lblStatusProcesso"},
                               {&lblConuntEtapas, "lblConuntEtapas"}})
        *campo = Create<TIWLabelRH>(nome);
    txtObservacao = blocoTexto(*this, "txtObservacao");
    dbgEtapas = gradeEtapas(*this, dsEtapasProcesso.get());
    lnkVoltar = criarBotao(*this, "lnkVoltar", "Voltar", "btn btn-default", "fa fa-reply");
    // Returns to the candidate's enrolments in every case; unlike the open-process detail, this
    // page does not use an origin.
    lnkVoltar->OnClick = [this](TIWControl*) {
        if (verificarCandExiste())
            abrirPagina("TWebHomeCandidatoProcessos");
    };
    lnkDetalheVaga = criarBotao(*this, "lnkDetalheVaga", "Detalhes da vaga", "btn btn-default",
                                "fa fa-search btn-detalhes-vaga-icon");
    lnkDetalheVaga->OnClick = [this](TIWControl*) { dialogo->regionVagas->ShowModal(); };
    dialogo = std::make_unique<TDialogoVaga>(*this);
}

TWebHomeCandidatoDetalheProcessoCandidato::~TWebHomeCandidatoDetalheProcessoCandidato()
{
    dsProcesso->DataSet = nullptr;
    dsEtapasProcesso->DataSet = nullptr;
}

// Returns the same values as the list of enrolments, so the two pages are guarded alike; a change
// in one should be repeated in the other.
TGuardaPagina TWebHomeCandidatoDetalheProcessoCandidato::guarda() const
{
    return {aCandidato, "processos_candidato", false};
}

void TWebHomeCandidatoDetalheProcessoCandidato::IWAppFormCreate()
{
    TWebModeloHomeCandidato::IWAppFormCreate();
    setClasseRetorno(TIWFormRegistry::Find("TWebHomeCandidatoProcessos"));
    addCssExtraHeader(this, "candidatoSelecaoProcessosAtivosDetalhes.css");
}

void TWebHomeCandidatoDetalheProcessoCandidato::IWAppFormRender()
{
    TWebModeloHomeCandidato::IWAppFormRender();
    if (!desconectado())
        preencherDadosProcesso();
}

// Fills the page from the enrolment's row and the stages. Both queries are replaced on each
// render, and the extra fields follow a different setting from the one used by the open-process
// detail.
void TWebHomeCandidatoDetalheProcessoCandidato::preencherDadosProcesso()
{
    dsProcesso->DataSet = nullptr;
    // The lookup takes the session's candidate as well as the process id, because the row also
    // carries data of the enrolment, such as its date and time.
    processo = consultarProcessoCandidato(fIdProcesso, candidato().idCandidato);
    dsProcesso->DataSet = processo.get();
    TExADOQuery& p = *processo;
    TDetalheComum comum{*this,          lblNome,           lblPeriodo,      lblQtdVagasDetalhe,
                        lblResponsavel, lblStatusProcesso, lblConuntEtapas, txtObservacao,
                        dbgEtapas,      lnkDetalheVaga,    *dialogo,        *dsEtapasProcesso};
    // Detached before the next line destroys the stages of the previous render; preencherComum
    // attaches the new ones.
    dsEtapasProcesso->DataSet = nullptr;
    etapas = consultarEtapas(fIdProcesso);
    preencherComum(comum, p, etapas.get(), "camposAdicionaisProcCandidato");
    // Cleared first, so that a process without a name does not keep the sentence of an earlier
    // render.
    lblDescProcesso->Caption.clear();
    if (!nulo(p, "nome"))
    {
        // For a process named Analista the label reads "Processo: Analista."; the second sentence,
        // with the enrolment's date and time, is added only when that value is not null.
        lblDescProcesso->Caption = "Processo: " + campo(p, "nome") + ".";
        if (!nulo(p, "inscricaoDataHora"))
            lblDescProcesso->Caption +=
                " Sua inscrição foi realizada em: " + DateTimeToStr(p.FieldByName("inscricaoDataHora").AsDateTime());
    }
}
