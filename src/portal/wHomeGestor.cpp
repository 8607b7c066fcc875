#include "wHomeGestor.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "IWApplication.h"
#include "IWDBImageRH.h"
#include "IWDrawDbListRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "OrdemNomes.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uDrawPopUpGrid.h"
#include "uListas.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"
#include "wHomeGestorPerfilEquipeDetalhe.h"

namespace
{

constexpr int kPorVez = 10;

// The text with its first letter in upper case (an accented one too) and the rest as it is.
std::string primeiraMaiuscula(const std::string& texto)
{
    if (texto.empty())
        return texto;
    const auto c = static_cast<unsigned char>(texto[0]);
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return AnsiUpperCase(texto.substr(0, n)) + texto.substr(std::min(n, texto.size()));
}

} // namespace

TWebHomeGestor::TWebHomeGestor(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsEquipe(std::make_unique<TDataSource>())
{
    Title = "Home Gestor";
    processor->Template = "webHomeGestor.html";
    criarControlesHome();
    dbgEquipe = Create<TIWDrawDbListRH>("dbgEquipe");
    dbgEquipe->Css = "fade in active";
    dbgEquipe->DataSource = dsEquipe.get();
    dbgEquipe->OnDrawRow = [this](TIWHTMLTag& tag, TIWRenderContext& context) { dbgEquipeDrawRow(tag, context); };
}

void TWebHomeGestor::criarControlesHome()
{
    lblDepartamento = Create<TIWDBLabelRH>("lblDepartamento");
    lblDepartamento->DataSource = DataSource1.get();
    lblDepartamento->DataField = "depart_nome";
    lblNivel = Create<TIWLabelRH>("lblNivel");
    lblCargo = Create<TIWDBLabelRH>("lblCargo");
    lblCargo->DataSource = DataSource1.get();
    lblCargo->DataField = "cargo_nome";
    lblDataAdmissao = Create<TIWDBLabelRH>("lblDataAdmissao");
    lblDataAdmissao->DataSource = DataSource1.get();
    lblDataAdmissao->DataField = "dataadmissao";
    imgGestor = Create<TIWDBImageRH>("imgGestor");
    imgGestor->DataSource = DataSource1.get();
    imgGestor->DataField = "foto";
    imgGestor->Css = "profile-img";
    imgGestor->AltText = "Foto do gestor";
    lblCountEquipe = Create<TIWLabelRH>("lblCountEquipe");
    lblCountEquipe->Css = "date-range";
    lnkMostrarMais = criarBotao(*this, "lnkMostrarMais", "Mostrar mais ...", "btn btn-default btn-show-more",
                                "fa fa-plus", TIconPosition::ipLeft, [this](TIWControl*) { lnkMostrarMaisClick(); });
    lnkMostrarTodos =
        criarBotao(*this, "lnkMostrarTodos", "Mostrar todos", "btn btn-default btn-show-more",
                   "fa fa-angle-double-down", TIconPosition::ipLeft, [this](TIWControl*) { lnkMostrarTodosClick(); });
    lnkImgCoverGestor = Create<TIWLinkRH>("lnkImgCoverGestor");
    lblPrimeiroNome = Create<TIWLabelRH>("lblPrimeiroNome");
    lblPrimeiroNome->Css = "semi-bold";
    lblSegundoNome = Create<TIWLabelRH>("lblSegundoNome");
}

TWebHomeGestor::~TWebHomeGestor()
{
    dsEquipe->DataSet = nullptr;
}

TGuardaPagina TWebHomeGestor::guarda() const
{
    return {aGestor, {}, false};
}

void TWebHomeGestor::IWAppFormCreate()
{
    TWebModeloHomeGestor::IWAppFormCreate();
    tiposPessoa = std::make_unique<TStrings>();
    putTipo_PessoaGPE(*tiposPessoa);
    addCssExtraHeader(this, "colaboradorHome.css");
    addCssExtraHeader(this, "gestorHome.css");
    ligarControlesHome();
}

// What the create handler gives the controls that refazerControles makes again.
void TWebHomeGestor::ligarControlesHome()
{
    lnkImgCoverGestor->ImageOptions.URL = URL_BASE() + "/files/kv9/img/superbox/s1.png";
    lnkImgCoverGestor->ImageOptions.AltText = "Capa do perfil";
    lnkImgCoverGestor->ImageOptions.ImageClass = "hidden-xs img-responsive profile-header-img";
    imgGestor->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-big.png";
    disableTitle();
}

void TWebHomeGestor::soltarControles()
{
    soltar(lblDepartamento, lblNivel, lblCargo, lblDataAdmissao, imgGestor, lblCountEquipe, lnkMostrarMais,
           lnkMostrarTodos, lnkImgCoverGestor, lblPrimeiroNome, lblSegundoNome);
    TWebModeloHomeGestor::soltarControles();
}

void TWebHomeGestor::refazerControles()
{
    TWebModeloHomeGestor::refazerControles();
    criarControlesHome();
    ligarControlesHome();
}

// An idle session on the home keeps the page's state (how many members it shows, kept by the manager's login) and
// little else: the data sets and the menu go as on every page of the area, and the controls refazerControles makes
// again.
void TWebHomeGestor::RequestFinished()
{
    soltarDados();
    soltarPagina();
}

void TWebHomeGestor::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    TWebUser* gestor = usuarioGestor();
    fPaginaEquipe = gestor ? gestor->getPagHomeGestor() : 0;
    if (fPaginaEquipe == 0)
        fPaginaEquipe = kPorVez;

    // One statement counts the members and reads the page: the ids once each with the names the view already holds,
    // the first ones by name with the number of all of them, and only then their records, job titles and photos, so
    // a large team costs one pass over its ids and names.
    TQueryBuilder membros("equipes_v", "ev");
    TQueryBuilder pagina(&membros, "m");
    pagina.setFields("m.id, m.nome, count(*) over () as totMembros");
    pagina.setOrderBy(ordemNome("m.nome") + ", m.id");
    pagina.setLimit(fPaginaEquipe);
    TQueryBuilder builder(&pagina, "ev");
    selecionarMembrosGestor(membros, builder, 0, idGestor(), 0, "ev.id, ev.nome");
    builder.setFields("ev.id, p.codigo, ev.nome, p.tipoPessoa, p.inativo, c.nome cargo, f.nome funcao, pf.foto, "
                      "pf.idPessoa, ev.totMembros");
    builder.addLeftJoin("pessoas", "p", "p.id = ev.id");
    builder.addLeftJoin("cargos", "c", "c.codigo = p.codCargo");
    builder.addLeftJoin("funcoes", "f", "f.codigo = p.codFuncao");
    builder.addLeftJoin("pessoas_fotos", "pf", "pf.idPessoa = ev.id");
    builder.setOrderBy(ordemNome("ev.nome") + ", ev.id");
    dsEquipe->DataSet = nullptr;
    qryEquipe = builder.CreateQuery(true);
    fTotalPaginas = qryEquipe->IsEmpty() ? 0 : static_cast<int>(qryEquipe->FieldByName("totMembros").AsInteger());
    dsEquipe->DataSet = qryEquipe.get();
    carregarSituacoes();

    getNivel();
    lblCountEquipe->Caption =
        std::to_string(std::min(fPaginaEquipe, fTotalPaginas)) + " de " + std::to_string(fTotalPaginas);
    lnkMostrarMais->Visible = fPaginaEquipe < fTotalPaginas;
    lnkMostrarTodos->Visible = lnkMostrarMais->Visible;
    const std::string nome = DataSource1->DataSet && DataSource1->DataSet->Active() && !DataSource1->DataSet->IsEmpty()
                                 ? DataSource1->DataSet->FieldByName("gestor_nome").AsString()
                                 : std::string();
    lblPrimeiroNome->Caption = PrimeiraLetraMaiscula(getPrimeiroNome(nome));
    lblSegundoNome->Caption = PrimeiraLetraMaiscula(getSegundoNome(nome));
}

void TWebHomeGestor::soltarDados()
{
    TWebModeloHomeGestor::soltarDados();
    dsEquipe->DataSet = nullptr;
    qryEquipe.reset();
    situacoes.clear();
}

void TWebHomeGestor::carregarSituacoes()
{
    situacoes.clear();
    std::string ids;
    for (qryEquipe->First(); !qryEquipe->Eof(); qryEquipe->Next())
        ids += (ids.empty() ? "" : ",") + qryEquipe->FieldByName("id").AsString();
    qryEquipe->First();
    if (ids.empty())
        return;
    // One statement for the members shown, whatever their number: the movement covering today that started last.
    TQueryBuilder builder("pessoas_movimentacoes", "m");
    builder.setFields("distinct on (m.idPessoa) m.idPessoa, s.descricao");
    builder.addLeftJoin("tabela_situacoes", "s", "s.codigo = m.codSituacao");
    builder.addWhere("m.idPessoa = any(string_to_array(:P0, ',')::integer[]) and m.dataInicial <= :P1 "
                     "and (m.dataFinal is null or m.dataFinal >= :P2)");
    const TDateTime hoje = DateOf(getDataHoraServidor());
    builder.setParameter(0, Variant(ids), TFieldType::ftString);
    builder.setParameter(1, Variant(hoje), TFieldType::ftDate);
    builder.setParameter(2, Variant(hoje), TFieldType::ftDate);
    builder.setOrderBy("m.idPessoa, m.dataInicial desc, m.id desc");
    const auto q = builder.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
        situacoes[static_cast<int32_t>(q->FieldByName("idPessoa").AsInteger())] =
            q->FieldByName("descricao").AsString();
}

void TWebHomeGestor::getNivel()
{
    TDataSet* ds = DataSource1->DataSet;
    const bool definido = ds && ds->Active() && !ds->IsEmpty() && !ds->FieldByName("nome_nivel_alcada").IsNull();
    lblNivel->Caption = definido ? ds->FieldByName("nome_nivel_alcada").AsString() : "Não definido";
}

void TWebHomeGestor::lnkMostrarMaisClick()
{
    fPaginaEquipe += kPorVez;
    lnkMostrarMais->Visible = fPaginaEquipe < fTotalPaginas;
    lnkMostrarTodos->Visible = lnkMostrarMais->Visible;
    if (TWebUser* gestor = usuarioGestor())
        gestor->setPagHomeGestor(std::min(fPaginaEquipe, fTotalPaginas));
}

void TWebHomeGestor::lnkMostrarTodosClick()
{
    fPaginaEquipe = fTotalPaginas;
    lnkMostrarMais->Visible = false;
    lnkMostrarTodos->Visible = false;
    if (TWebUser* gestor = usuarioGestor())
        gestor->setPagHomeGestor(fTotalPaginas);
}

void TWebHomeGestor::lnkGridEditar(TIWControl* sender)
{
    abrirPerfilMembro(*this, StrToIntDef(sender ? sender->Hint : std::string(), 0));
}

void TWebHomeGestor::dbgEquipeDrawRow(TIWHTMLTag& tag, TIWRenderContext& context)
{
    TDataSet& ds = *dsEquipe->DataSet;
    tag.AddClass("row");
    auto& item = tag.AddTag("div");
    item.AddStringParam("class", "table-list-item col-xs-3 col-sm-2 col-md-2 col-lg-2 news-complement");
    auto& foto = item.AddTag("div");
    foto.AddStringParam("class", "table-list-img-container col-xs-6 col-sm-6 col-md-6 col-lg-6");
    TDrawPopUpGrid popup(false);
    popup.setCSS("table-list-img align-middle btn btn-default btn-more-info");
    popup.addInfo("Código", ds.FieldByName("codigo").AsString());
    popup.addInfo("Cargo", ds.FieldByName("cargo").AsString());
    popup.addInfo("Tipo", getDescricao(ds.FieldByName("tipoPessoa").AsString(), tiposPessoa.get()));
    auto botao = popup.getHTMLObj();
    TIWDBImageRH& imagem = fotoDaLinha(dsEquipe.get(), "mg-responsive person-img");
    imagem.ExtraTagParams = {"width=60", "height=70"};
    imagem.AltText = "Foto de " + ds.FieldByName("nome").AsString();
    botao->AddRawHTML(marcacaoDaFoto(*this, imagem));
    foto.AddTag(std::move(botao));
    auto& selo = item.AddTag("div");
    selo.AddStringParam("class", "badge-container col-xs-6 col-sm-6 col-md-6 col-lg-6");
    // The badge is the portal's own markup for a one-letter kind code.
    selo.AddRawHTML(getSpanTipoPessoa(ds.FieldByName("tipoPessoa").AsString(), "table-list-picture-icon"));

    auto& texto = tag.AddTag("div");
    texto.AddStringParam("class", "col-xs-9 col-sm-10 col-md-10 col-lg-10");
    auto& titulo = texto.AddTag("h6");
    titulo.AddStringParam("class", "list-item-main-e");
    dbgEquipe->linkDaLinha(titulo,
                           TIWGridLink{.Hint = ds.FieldByName("id").AsString(),
                                       .Caption = ds.FieldByName("nome").AsString(),
                                       .OnClick = [this](TIWControl* s) { lnkGridEditar(s); }},
                           context);
    auto& situacao = texto.AddTag("p");
    situacao.AddStringParam("class", "list-item-e");
    situacao.AddTag("span").AddStringParam("class", "status").AddText("Status: ");
    // No movement covering today, or one whose situation has no description, reads "Ativo".
    const auto it = situacoes.find(static_cast<int32_t>(ds.FieldByName("id").AsInteger()));
    situacao.AddText(it == situacoes.end() || it->second.empty() ? std::string("Ativo")
                                                                 : primeiraMaiuscula(it->second));
    tag.AddTag("div").AddStringParam("class", "col-xs-12 col-sm-12 col-md-12 col-lg-12").AddTag("hr");
}
