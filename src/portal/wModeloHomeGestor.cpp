/*
 * Shared behaviour of the manager pages: it admits the login, opens the manager's own record,
 * offers the team filter and builds the side menu. CheckAccess turns away a login without access
 * points, then IWAppFormCreate opens the record and, on pages with the filter, the team list.
 * After each drawing soltarDados lets go of the record and the menu, and the next render or a menu
 * click makes them again. The manager's id and chosen team live in the session's web user, so a
 * team picked on one page is still picked on the next. The team and member checks start from that
 * id, never from one handed in by the caller.
 */
#include "wModeloHomeGestor.h"

#include "CustomQuery.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWDBImageRH.h"
#include "IWLinkRH.h"
#include "IWRenderContext.h"
#include "IWTHTMLListRH.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uMenu.h"
#include "wAcessoWeb.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <algorithm>
#include <array>

namespace
{

const char* const kSemPermissao = "Você não tem permissão para acessar essa funcionalidade";

// The pages that offer a team filter and so need the manager's teams.
constexpr std::array<const char*, 7> kPaginasComFiltroEquipe = {
    "TWebHomeGestorPerfilEquipe",
    "TWebHomeGestorEspelhoPontoEquipe",
    "TWebHomeGestorConsultaIrregularidades",
    "TWebHomeGestorEmissaoReciboPagamentoEquipe",
    "TWebHomeGestorEmissaoReciboFeriasEquipe",
    "TWebHomeGestorRequisicaoEPI",
    "TWebHomeGestorEmissaoRelacaoSalariosEquipe",
};

// One entry of the manager menu: a group (no class), or an entry opening a page class behind an access point.
struct TEntradaMenu
{
    // For a group this is also its key: its entries repeat this exact text in grupo.
    const char* titulo;
    // Empty for a group; otherwise the name setMenu looks up in the manager's view.
    const char* pontoAcesso;
    const char* icone;
    const char* grupo;
    // Empty marks the row as a group, the test setMenu uses to choose between addParent and add.
    const char* classe;
};

// Rows are added in this order, so a group stands before the entries that name it. setMenu finds
// the badge rows by comparing the texts "Questionários" and "aval_desempenho"; changing either
// here without changing it there loses the badge.
constexpr TEntradaMenu kMenu[] = {
    {"Equipe", "", "fa-users", "", ""},
    {"Perfil da equipe", "perfil_equipe_gestor", "fa-users", "Equipe", "TWebHomeGestorPerfilEquipe"},
    {"Anotações", "gestor_anotacoes", "fa-pencil-square-o", "Equipe", "TWebHomeGestorAnotacoes"},
    {"Espelho ponto", "espelho_ponto_equipe", "fa-files-o", "Equipe", "TWebHomeGestorEspelhoPontoEquipe"},
    {"Irreg./Justificativas", "irregularidades_equipe", "fa-exclamation-circle", "Equipe",
     "TWebHomeGestorConsultaIrregularidades"},
    {"Planejamento de escala", "planejamento_escala", "fa-table", "Equipe", "TWebHomeGestorPlanejamentoEscala"},
    {"Planejamento de férias", "ferias_Planejamento_equipe", "fa-plane", "Equipe",
     "TWebHomeGestorPlanejamentoFeriasLista"},
    {"Colaboradores com direito a férias", "ferias_a_vencer_equipe", "fa-plane", "Equipe",
     "TWebGestorVencimentoFeriaslEquipe"},
    {"Planejamento de recesso", "planejamento_recesso", "fa-briefcase", "Equipe",
     "TWebHomeGestorPlanejamentoRecessoLista"},
    {"Gestão de metas", "metas_individuais_coletivas", "fa-usd", "Equipe", "TWebHomeGestorMetas"},
    {"Cursos de interesse", "cursos_interesse", "fa-pencil-square", "Equipe", "TWebHomeGestorCursosInteresse"},
    {"Requisição de EPI", "requisicao_epi", "fa-shield", "Equipe", "TWebHomeGestorRequisicaoEPI"},
    {"Questionários", "", "fa-file-text", "", ""},
    {"Aval. Desempenho", "aval_desempenho", "fa-bar-chart", "Questionários", "TWebHomeGestorAvalDesempenhoLista"},
    {"Resultado avaliação", "hist_result_avaliacao", "fa-bar-chart", "Questionários",
     "TWebHomeGestorHistResultAvaliacao"},
    {"Relatórios", "", "fa-print", "", ""},
    {"Recibos pagto. equipe", "rel_recibo_pagamento_equipe", "fa-money", "Relatórios",
     "TWebHomeGestorEmissaoReciboPagamentoEquipe"},
    {"Recibos férias equipe", "rel_recibo_ferias_equipe", "fa-file-text-o", "Relatórios",
     "TWebHomeGestorEmissaoReciboFeriasEquipe"},
    {"Relação de salários", "relacao_salarios", "fa-list-alt", "Relatórios",
     "TWebHomeGestorEmissaoRelacaoSalariosEquipe"},
};

// A missing view, a missing list and an empty list all count as no access.
bool temPontoValido(const TAcessoWeb* visao)
{
    const std::vector<std::string>* validos = visao ? visao->getAcessosValidos() : nullptr;
    return validos && !validos->empty();
}

} // namespace

// The caller's query must already have pessoas under the alias "p". The joins are left joins, so a
// person without a department, photo or pay group still yields a row, with nulls in those columns.
void juntarCadastroPessoa(TQueryBuilder& builder)
{
    builder.addLeftJoin("hierarquias", "h", "h.codigo = p.codHierarquia");
    builder.addLeftJoin("departamentos", "d", "d.codigo = p.codDepartamento");
    builder.addLeftJoin("cargos", "c", "c.codigo = p.codCargo");
    builder.addLeftJoin("funcoes", "f", "f.codigo = p.codFuncao");
    builder.addLeftJoin("sindicatos", "s", "s.id = p.idSindicato");
    builder.addLeftJoin("pessoas_fotos", "pf", "pf.idPessoa = p.id");
    builder.addLeftJoin("tabela_grauEscolaridades", "tg", "tg.id = p.idEscolaridade");
    builder.addLeftJoin("fp_grupos_pagamento", "gp", "gp.id = p.idGrupoPagamento");
    builder.addLeftJoin("niveis_alcadas", "n", "n.codigo = p.codNivelAlcada");
}

// Casting the pointer gives null for other pages, where casting the reference would throw; pages
// derived from the manager base match too.
bool isPaginaGestor(const TIWAppForm& pagina)
{
    return dynamic_cast<const TWebModeloHomeGestor*>(&pagina) != nullptr;
}

TWebModeloHomeGestor::TWebModeloHomeGestor(TIWApplication& app)
    : TWebModeloPessoas(app), DataSource1(std::make_unique<TDataSource>()),
      dsEquipesFiltro(std::make_unique<TDataSource>())
{
    // Runs once the template is processed, when the bound controls have already read the record;
    // releasing it earlier would draw them without data.
    processor->OnAfterProcess = [this](std::string&) { soltarDados(); };
}

TWebModeloHomeGestor::~TWebModeloHomeGestor()
{
    // The menu's links belong to the page: it goes while they still exist.
    fMenuPortal.reset();
}

TGuardaPagina TWebModeloHomeGestor::guarda() const
{
    return {aGestor, {}, false};
}

void TWebModeloHomeGestor::CheckAccess()
{
    TWebModeloPessoas::CheckAccess();
    // A manager login whose view allows nothing opens no manager page.
    TUserSession* s = sessao();
    // The session is tested first because the view is read through it.
    if (!s || !temPontoValido(s->getAcessosGestor()))
        throw EIWAccessDenied(kSemPermissao, false);
    // Before an event posted to an entry of the menu of the page shown (a page being made is not shown yet): the menu
    // it let go of once drawn, whose links take the click. Its badge is counted only should the page be drawn after
    // the click; any other event leaves the menu to the render.
    if (Application().ActiveForm() == this && TWebMenu::eventoNoMenu(Application()))
        setMenu(false);
}

TWebUser* TWebModeloHomeGestor::usuarioGestor() const
{
    TUserSession* s = sessao();
    return s ? s->getWebUser(aGestor) : nullptr;
}

// 0 stands for no manager logged in.
int32_t TWebModeloHomeGestor::idGestor() const
{
    const TWebUser* u = usuarioGestor();
    return u ? u->getId() : 0;
}

// Fills the combo and ids in step, so that row i of the combo is team ids[i], which escolherEquipe
// relies on. Returns the team to filter by, 0 meaning all of them. With ids 12, 15, 20 and 15
// remembered, it selects row 1 and returns 15; with 99 remembered, it selects nothing and returns
// 0. The remembered team itself is left as it was.
int32_t TWebModeloHomeGestor::preencherFiltroEquipes(TIWComboboxRH& combo, std::vector<int32_t>& ids) const
{
    combo.Clear();
    ids.clear();
    // Null on pages outside kPaginasComFiltroEquipe: the list stays empty and the result is 0.
    TDataSet* equipes = dsEquipesFiltro->DataSet;
    if (equipes && equipes->Active())
        for (equipes->First(); !equipes->Eof(); equipes->Next())
        {
            // DisplayText goes through textEquipesFiltro; the column itself is null in the query.
            combo.AddItem(equipes->FieldByName("descEquipeGestor").DisplayText());
            ids.push_back(static_cast<int32_t>(equipes->FieldByName("id").AsInteger()));
        }
    const TWebUser* gestor = usuarioGestor();
    int32_t equipe = gestor ? gestor->GetIDEquipe() : 0;
    // A team remembered from elsewhere that is not (or no longer) his shows all his teams.
    const auto escolhida = std::find(ids.begin(), ids.end(), equipe);
    if (equipe > 0 && escolhida == ids.end())
        equipe = 0;
    // The position is only worked out when the team was found; -1 leaves the combo without a
    // selection.
    combo.ItemIndex = equipe > 0 ? static_cast<int>(escolhida - ids.begin()) : -1;
    return equipe;
}

// Stores the pick in the session's user, where preencherFiltroEquipes finds it again. No selection
// (-1) or an index past the list becomes 0, all teams.
void TWebModeloHomeGestor::escolherEquipe(const TIWComboboxRH& combo, const std::vector<int32_t>& ids)
{
    const int i = combo.ItemIndex;
    const int32_t equipe = i >= 0 && i < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(i)] : 0;
    // The team is checked in the database again, since the list may have been filled well before
    // the pick; 0 skips that query.
    if (TWebUser* gestor = usuarioGestor())
        gestor->SetIDEquipe(equipe > 0 && equipeDoGestor(equipe) ? equipe : 0);
}

// An id of 0 or below is refused without a lookup.
bool TWebModeloHomeGestor::membroDoGestor(int32_t idPessoa) const
{
    return idPessoa > 0 && membroNasEquipes(idGestor(), idPessoa);
}

// The teams are loaded before CarregarColaboradores, so that it can already use the filter's list.
void TWebModeloHomeGestor::IWAppFormCreate()
{
    TWebModeloPessoas::IWAppFormCreate();
    abaDefault = "GE";
    abrirGestor();
    ligarFotoUsuario();
    CarregarEquipes();
    CarregarColaboradores();
}

// Binds to the data source and not to the query, so the link holds while abrirGestor and
// soltarDados change the data set behind it.
void TWebModeloHomeGestor::ligarFotoUsuario()
{
    imgFotoUsuario->DataSource = DataSource1.get();
    imgFotoUsuario->DataField = "foto";
    imgFotoUsuario->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-mini.png";
}

// The photo is bound again after the base has done its part, so the binding lands on the control
// the page now has.
void TWebModeloHomeGestor::refazerControles()
{
    TWebModeloPessoas::refazerControles();
    ligarFotoUsuario();
}

void TWebModeloHomeGestor::abrirGestor()
{
    // Detached first: assigning qryGestor below destroys the previous query, which the data source
    // would otherwise still point to.
    DataSource1->DataSet = nullptr;
    TQueryBuilder builder("pessoas", "p");
    builder.setFields("p.id, pf.foto, p.nome gestor_nome, p.dataAdmissao, n.nome nome_nivel_alcada, "
                      "d.nome depart_nome, c.nome cargo_nome");
    juntarCadastroPessoa(builder);
    builder.addWhere("p.id = :P0");
    builder.setParameter(0, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    qryGestor = builder.CreateQuery(true);
    DataSource1->DataSet = qryGestor.get();
}

void TWebModeloHomeGestor::IWAppFormRender()
{
    // The controls bound to the record read it while the page is drawn.
    if (!qryGestor)
        abrirGestor();
    TWebModeloPessoas::IWAppFormRender();
    setMenu();
}

// The side menu goes too, its list's entries and its links: setMenu makes it again for the next render, and the access
// check before an event for the event.
void TWebModeloHomeGestor::soltarDados()
{
    // Detached before the query is destroyed. The team list is not released here, so a later event
    // can still fill the combo from it.
    DataSource1->DataSet = nullptr;
    qryGestor.reset();
    soltarMenu(fMenuPortal);
}

// Runs the team query only for the page classes in kPaginasComFiltroEquipe, compared by exact
// name; a new page with the filter must be added there.
void TWebModeloHomeGestor::CarregarEquipes()
{
    const std::string classe = ClassName();
    bool comFiltro = false;
    for (const char* c : kPaginasComFiltroEquipe)
        comFiltro = comFiltro || classe == c;
    if (!comFiltro)
        return;
    dsEquipesFiltro->DataSet = nullptr;
    TQueryBuilder builder("equipes_v", "ev");
    // A member counts once per team, however many rows of the view (managers above, sub-levels) carry him.
    builder.setFields("e.id, e.codigo, e.nome, count(distinct ev.id) as totPessoas, "
                      "cast(null as varchar(200)) descEquipeGestor");
    builder.addLeftJoin("gpe_equipes", "e", "e.id = ev.idEquipe");
    // Leaves out the manager himself, inactive people and type 'C'. A team with nobody left after
    // this gives no row and is not offered. equipeDoGestor applies the same conditions, so a team
    // listed here also passes there; change both together.
    builder.addWhere("ev.idGestor = :P0 and ev.id <> ev.idGestor and ev.inativo <> '1' "
                     "and ev.tipoPessoa is not null and ev.tipoPessoa <> 'C'");
    builder.setParameter(0, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    builder.setGroupBy("e.id, e.codigo, e.nome");
    builder.setOrderBy("e.codigo, e.nome");
    qryEquipes = builder.CreateQuery(true);
    // The handler belongs to this query's field, so it is set each time the query is made.
    qryEquipes->FieldByName("descEquipeGestor").OnGetText = &TWebModeloHomeGestor::textEquipesFiltro;
    dsEquipesFiltro->DataSet = qryEquipes.get();
}

// Builds the label from the current row: code 10, name Vendas and 1 member give "10 - Vendas (1
// Colaborador)"; 4 members give "(4 Colaboradores)". With no open row the text stays empty.
void TWebModeloHomeGestor::textEquipesFiltro(TField& sender, std::string& text, bool displayText)
{
    (void)displayText;
    TDataSet& ds = sender.DataSet();
    text.clear();
    if (!ds.Active() || ds.IsEmpty())
        return;
    const int64_t total = ds.FieldByName("totPessoas").AsInteger();
    text = ds.FieldByName("codigo").AsString() + " - " + ds.FieldByName("nome").AsString() + " (" +
           std::to_string(total) + (total == 1 ? " Colaborador)" : " Colaboradores)");
}

// Joins the person's record to each member row "m" as "p", the alias juntarCadastroPessoa needs,
// then leaves the choice of members to selecionarMembrosGestor with the logged-in manager's id.
int TWebModeloHomeGestor::selecionarMembros(TQueryBuilder& membros, TQueryBuilder& consulta, int marcador,
                                            int32_t idEquipe) const
{
    consulta.addLeftJoin("pessoas", "p", "p.id = m.id");
    return selecionarMembrosGestor(membros, consulta, marcador, idGestor(), idEquipe, "ev.id");
}

// One matching member is enough to prove the team is his, hence the limit of 1.
bool TWebModeloHomeGestor::equipeDoGestor(int32_t idEquipe) const
{
    TQueryBuilder builder("equipes_v");
    builder.setFields("idEquipe");
    builder.addWhere("idGestor = :P0 and idEquipe = :P1 and id <> idGestor and inativo <> '1' and tipoPessoa <> 'C'");
    builder.setParameter(0, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    builder.setParameter(1, Variant(int64_t{idEquipe}), TFieldType::ftInteger);
    builder.setLimit(1);
    return !builder.CreateQuery(true)->IsEmpty();
}

void TWebModeloHomeGestor::abrir(const std::string& classe)
{
    CreateWebForm(classe)->Show();
}

void TWebModeloHomeGestor::setMenu(bool contagens)
{
    // A menu already built that meets the request is kept. One made without counts for a click is
    // built again when a render asks for them.
    if (TWebMenu::serve(fMenuPortal, contagens))
        return;
    // The old menu goes before the new one is built on the same lstMenu.
    fMenuPortal.reset();
    TUserSession* s = sessao();
    TAcessoWeb* visao = s ? s->getAcessosGestor() : nullptr;
    fMenuPortal = std::make_unique<TWebMenu>(visao, this, lstMenu);
    fMenuPortal->setContado(contagens);
    // The count is queried only when badges are wanted and the view grants that access point;
    // otherwise it is 0.
    const int avaliacoes =
        contagens && visao && visao->temAcesso("aval_desempenho") ? contarAvaliacoesDesempenho(idGestor()) : 0;
    fMenuPortal->addHome("home_gestor", "TWebHomeGestor", "Home Gestor",
                         [this](TIWControl*) { abrir("TWebHomeGestor"); }, "fa-home", {});
    for (const TEntradaMenu& e : kMenu)
    {
        const bool questionarios = std::string_view(e.titulo) == "Questionários";
        const bool avaliacao = std::string_view(e.pontoAcesso) == "aval_desempenho";
        if (!*e.classe)
        {
            // The group repeats its entry's count: 3 evaluations show a 3 on both "Questionários"
            // and "Aval. Desempenho".
            fMenuPortal->addParent(e.titulo, e.icone, questionarios ? avaliacoes : 0, questionarios ? "green" : "");
            continue;
        }
        const TPontoAcesso* ponto = visao ? visao->getPontoAcesso(e.pontoAcesso) : nullptr;
        // The handler keeps its own copy of the class name, because it runs on a later click, when
        // the loop is over.
        fMenuPortal->add(
            ponto, e.classe, e.titulo, [this, classe = std::string(e.classe)](TIWControl*) { abrir(classe); }, e.icone,
            e.grupo, avaliacao ? avaliacoes : 0, avaliacao ? "green" : "");
    }
    fMenuPortal->addParent("Quorinax", "fa-desktop");
    // Logout points at the page's existing lnkLogOut by its HTML name, so it is given no handler
    // of its own.
    fMenuPortal->add("logOut_gestor", lnkLogOut->HTMLName(), {}, "Efetuar Logout", "fa-sign-out", "Quorinax");
    // Comes after the last add, since the menu is put together from the entries gathered above.
    fMenuPortal->montarMenu();
    fMenuPortal->soltarItens();
}
