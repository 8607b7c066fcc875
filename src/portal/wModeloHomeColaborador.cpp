/*
 * Gives the employee pages their person record and their side menu. The record, one joined row for
 * the employee logged in, hangs on DataSource1, where the user's photo and the page's bound
 * controls read it. A render makes sure the record is open, runs the base render and builds the
 * menu from a fixed table, the viewer's access points and the pending counts. After the template
 * is processed both record and menu are let go, and colaborador() and setMenu make them again on
 * demand. The counts in fContagens outlive them, so later renders need not count again.
 */
#include "wModeloHomeColaborador.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "IWApplication.h"
#include "IWDBImageRH.h"
#include "IWLinkRH.h"
#include "IWRenderContext.h"
#include "IWTHTMLListRH.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "uMenu.h"
#include "uPoolConexao.h"
#include "wAcessoWeb.h"
#include "wConstantes.h"
#include "wContextoPortal.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

namespace
{

// Ties a menu line to its number and its colour: quantidade in setMenu gives the first and
// corBadge the second. A new member needs a case in both, otherwise it falls to their defaults, 0
// and no colour.
enum class TBadge
{
    nenhum,
    avisos,
    ferias,
    recessos,
    avaliacoes,
    pesquisas,
    questionarios,
    solicitacoes
};

// One line of the employee menu: a group (no access point, no class), the home, an entry or the logout entry.
struct TEntradaMenu
{
    enum TTipo
    {
        tHome,
        tGrupo,
        tEntrada,
        tLogout
    } tipo;
    const char* pontoAcesso;
    // The page class a click opens, found by name in the form registry; empty for groups and the
    // logout entry.
    const char* classe;
    // The titulo of the group line the entry belongs under, empty at the top level. The two texts
    // are equal in every grouped line, so a renamed group has to be renamed in its entries as
    // well.
    const char* grupo;
    const char* icone;
    TBadge badge;
    const char* titulo;
    // Person types the entry is for (empty: all).
    const char* tipos = "";
};

// Lines are added to the menu in this order, each group ahead of its entries. The two
// ferias_Planejamento lines share an access point and differ in tipos: type F or S gets the
// vacation page, type E the recess page, and no person gets both.
const TEntradaMenu kMenu[] = {
    {TEntradaMenu::tHome, "home_colaborador", "TWebHomeColaborador", "", "fa-home", TBadge::nenhum, "Home Colaborador"},
    {TEntradaMenu::tEntrada, "quadro_avisos", "TWebHomeColaboradorQuadroAvisos", "", "fa-bullhorn", TBadge::avisos,
     "Quadro de avisos"},
    {TEntradaMenu::tEntrada, "quadro_aniversariantes", "TwebHomeColaboradorQuadroAniversariantes", "",
     "fa-birthday-cake", TBadge::nenhum, "Aniversariantes"},
    {TEntradaMenu::tGrupo, "", "", "", "fa-folder-open", TBadge::nenhum, "Dados"},
    {TEntradaMenu::tEntrada, "dados_pessoais", "TWebHomeColaboradorDadosPessoais", "Dados", "fa-user", TBadge::nenhum,
     "Pessoais"},
    {TEntradaMenu::tEntrada, "dados_profissionais", "TWebHomeColaboradorDadosProfissionais", "Dados", "fa-suitcase",
     TBadge::nenhum, "Profissionais"},
    {TEntradaMenu::tEntrada, "dados_documentos", "TWebHomeColaboradorDadosDocumentos", "Dados", "fa-folder-open",
     TBadge::nenhum, "Documentos"},
    {TEntradaMenu::tEntrada, "dados_salariais", "TwebHomeColaboradorDadosSalariais", "Dados", "fa-usd", TBadge::nenhum,
     "Salariais"},
    {TEntradaMenu::tEntrada, "dados_treinamento", "TwebHomeColaboradorDadosTreinamentos", "Dados", "fa-graduation-cap",
     TBadge::nenhum, "Treinamentos"},
    {TEntradaMenu::tGrupo, "", "", "", "fa-calendar", TBadge::ferias, "Folha Pagamento"},
    {TEntradaMenu::tEntrada, "rel_recibo_pagamento", "TWebHomeColaboradorEmissaoReciboPagamento", "Folha Pagamento",
     "fa-list-alt", TBadge::nenhum, "Recibo pagamento"},
    {TEntradaMenu::tEntrada, "rel_recibo_ferias", "TWebHomeColaboradorEmissaoReciboFerias", "Folha Pagamento",
     "fa-clipboard", TBadge::nenhum, "Recibo férias"},
    {TEntradaMenu::tEntrada, "rel_rendimentos", "TWebHomeColaboradorEmissaoRendimentos", "Folha Pagamento", "fa-money",
     TBadge::nenhum, "Informe rendimentos"},
    {TEntradaMenu::tEntrada, "fol_movimentacoes", "TWebHomeColaboradorMovimentacoes", "Folha Pagamento", "fa-arrows",
     TBadge::nenhum, "Movimentações"},
    {TEntradaMenu::tEntrada, "ferias_Planejamento", "TWebHomeColaboradorPlanejamentoFeriasLista", "Folha Pagamento",
     "fa-plane", TBadge::ferias, "Férias planejadas", "FS"},
    {TEntradaMenu::tEntrada, "ferias_Planejamento", "TWebHomeColaboradorPlanejamentoRecessoLista", "Folha Pagamento",
     "fa-plane", TBadge::recessos, "Recessos planejados", "E"},
    {TEntradaMenu::tGrupo, "", "", "", "fa-gift", TBadge::nenhum, "Benefícios"},
    {TEntradaMenu::tEntrada, "beneficios", "TwebHomeColaboradorListaBeneficios", "Benefícios", "fa-gift",
     TBadge::nenhum, "Benefícios"},
    {TEntradaMenu::tGrupo, "", "", "", "fa-clock-o", TBadge::nenhum, "Ponto"},
    {TEntradaMenu::tEntrada, "espelho_ponto", "TWebHomeColaboradorEspelhoPonto", "Ponto", "fa-files-o", TBadge::nenhum,
     "Espelho de ponto"},
    {TEntradaMenu::tEntrada, "batimento_ponto", "TWebHomeColaboradorBatimentoPonto", "Ponto", "fa-pencil-square",
     TBadge::nenhum, "Batimento de ponto"},
    {TEntradaMenu::tGrupo, "", "", "", "fa-file-text", TBadge::questionarios, "Questionários"},
    {TEntradaMenu::tEntrada, "aval_desempenho", "TWebHomeColaboradorAvalDesempenhoLista", "Questionários",
     "fa-bar-chart", TBadge::avaliacoes, "Aval. Desempenho"},
    {TEntradaMenu::tEntrada, "pesquisa_clima", "TWebHomeColaboradorPesquisaClima", "Questionários", "fa-comments-o",
     TBadge::pesquisas, "Pesquisa de clima"},
    {TEntradaMenu::tGrupo, "", "", "", "fa-book", TBadge::nenhum, "Históricos"},
    {TEntradaMenu::tEntrada, "historico_avaliacao", "TWebHomeColaboradorHistoricoAvaliacao", "Históricos",
     "fa-bar-chart", TBadge::nenhum, "Avaliações"},
    {TEntradaMenu::tGrupo, "", "", "", "fa-graduation-cap", TBadge::nenhum, "Treinamento"},
    {TEntradaMenu::tEntrada, "cursos_interesse", "TWebHomeColaboradorCursosInteresse", "Treinamento",
     "fa-pencil-square", TBadge::nenhum, "Cursos de interesse"},
    {TEntradaMenu::tGrupo, "", "", "", "fa-sitemap", TBadge::solicitacoes, "Solicitações/Fluxos"},
    {TEntradaMenu::tEntrada, "qdm_solicitacao_fluxos", "TWebHomeColaboradorQDMSolicitacao", "Solicitações/Fluxos",
     "fa-list-alt", TBadge::nenhum, "Nova solicitação"},
    {TEntradaMenu::tEntrada, "qdm_solicitacoes_ativas", "TWebHomeColaboradorQDMSolicitacoesAtivas",
     "Solicitações/Fluxos", "fa-pencil-square-o", TBadge::solicitacoes, "Solicitações ativas"},
    {TEntradaMenu::tEntrada, "qdm_minhas_solicitacoes", "TWebHomeColaboradorQDMMinhasSolicitacoes",
     "Solicitações/Fluxos", "fa-tasks", TBadge::nenhum, "Minhas solicitações"},
    {TEntradaMenu::tGrupo, "", "", "", "fa-desktop", TBadge::nenhum, "Quorinax"},
    {TEntradaMenu::tEntrada, "lista_contatos", "TWebHomeColaboradorListaContatos", "Quorinax", "fa-list-ul",
     TBadge::nenhum, "Lista de contatos"},
    {TEntradaMenu::tEntrada, "alterar_senha", "TWebAlterarSenhaLogado", "Quorinax", "fa-lock", TBadge::nenhum,
     "Alterar Senha"},
    {TEntradaMenu::tLogout, "logOut_Colaborador", "", "Quorinax", "fa-sign-out", TBadge::nenhum, "Efetuar Logout"},
};

const char* corBadge(TBadge b)
{
    switch (b)
    {
    case TBadge::avisos:
        return "yellow";
    case TBadge::ferias:
    case TBadge::recessos:
        return "blue";
    case TBadge::avaliacoes:
    case TBadge::pesquisas:
    case TBadge::questionarios:
        return "green";
    case TBadge::solicitacoes:
        return "gray";
    default:
        return "";
    }
}

} // namespace

// An empty result or an unknown column gives an empty text instead of an error, which lets setMenu
// ask for the person type even when no row was found.
std::string textoCampo(TExADOQuery& q, const std::string& nome)
{
    const TField* f = q.IsEmpty() ? nullptr : q.FindField(nome);
    return f ? f->AsString() : std::string();
}

// The filler loads a temporary list and the code is looked up in it. The description is held as a
// string of its own before the items are freed, and they are freed here because the list ends with
// this call.
std::string descricaoLista(const std::function<void(TStrings&)>& lista, const std::string& codigo)
{
    TStrings itens;
    lista(itens);
    std::string d = getDescricao(codigo, &itens);
    TWebModelo::freeItemsLista(&itens);
    return d;
}

TWebModeloHomeColaborador::TWebModeloHomeColaborador(TIWApplication& app) : TWebModeloPessoas(app)
{
    fDataSource = std::make_unique<TDataSource>();
    DataSource1 = fDataSource.get();
    // The record and the menu serve one drawing of the page, so they are dropped as soon as the
    // template has been processed.
    processor->OnAfterProcess = [this](std::string&) { soltarDados(); };
}

TWebModeloHomeColaborador::~TWebModeloHomeColaborador()
{
    // The source is detached before the members go, so it is not left pointing at a freed query.
    // The menu goes here too, while the page and the list it was built on still exist.
    DataSource1->DataSet = nullptr;
    fMenuPortal.reset();
}

TGuardaPagina TWebModeloHomeColaborador::guarda() const
{
    // No team check is asked for: the record shown is that of the login itself, not of a member
    // someone else chose.
    return {aColaborador, pontoAcesso(), false};
}

void TWebModeloHomeColaborador::IWAppFormCreate()
{
    TWebModeloPessoas::IWAppFormCreate();
    abaDefault = "CO";
    // Opening the record now means that a derived page's create code finds it bound once this
    // handler has returned.
    reabrirColaborador();
    ligarFotoUsuario();
}

// Runs at creation and again each time the controls are made anew, since a new picture control has
// none of these settings. It is bound to DataSource1 and not to the query, so reopening the record
// does not require binding it again.
void TWebModeloHomeColaborador::ligarFotoUsuario()
{
    imgFotoUsuario->DataSource = DataSource1;
    imgFotoUsuario->DataField = "foto";
    imgFotoUsuario->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-mini.png";
}

void TWebModeloHomeColaborador::refazerControles()
{
    // The parent comes first because it makes the picture control that is bound next.
    TWebModeloPessoas::refazerControles();
    ligarFotoUsuario();
}

// Gives 0 without a session or an employee login; the record is then looked up with id 0.
int32_t TWebModeloHomeColaborador::idColaborador() const
{
    const TWebUser* u = sessao() ? sessao()->getWebUser(aColaborador) : nullptr;
    return u ? u->getId() : 0;
}

std::string TWebModeloHomeColaborador::camposColaborador() const
{
    // The year and month of admission come as columns of their own: 15 March 2019 gives anopessoa
    // 2019 and mespessoa 3.
    return "p.id, p.nome, p.apelido, p.cpf, p.tipoPessoa, p.codHierarquia, p.codDepartamento, p.codCargo, "
           "p.codFuncao, p.dataAdmissao, p.dataNascimento, p.estadoCivil, p.portal_exibirListaAniversario, pf.foto, "
           "c.nome cargo_nome, tg.nome grau_nome, extract(year from p.dataadmissao) anopessoa, "
           "extract(month from p.dataadmissao) mespessoa";
}

// Besides p, pf, c and tg this list uses the aliases h, d, f, s and gp. They resolve only because
// reabrirColaborador joins those tables, so its joins must stay even where the shorter list has no
// use for them.
std::string TWebModeloHomeColaborador::camposCadastroCompleto()
{
    return "pf.foto, p.*, h.nome hiera_nome, d.nome depart_nome, p.nome colab_nome, tg.nome grau_nome, "
           "c.nome cargo_nome, f.nome func_nome, s.nome nome_sindicato, gp.nome nome_grupo_pagamento, "
           "extract(year from p.dataadmissao) anopessoa, extract(month from p.dataadmissao) mespessoa";
}

// Without a connection the query is opened here. With one it is only prepared on that connection
// and bound, and the caller has to open it, as lerColaboradorEDataHora does.
void TWebModeloHomeColaborador::reabrirColaborador(TADOConnection* conexao)
{
    TQueryBuilder builder("pessoas", "p");
    builder.setFields(camposColaborador());
    // Left joins keep the person's row when a code, the photo or the schooling is missing; the
    // joined columns are then null.
    builder.addLeftJoin("hierarquias", "h", "h.codigo = p.codhierarquia");
    builder.addLeftJoin("departamentos", "d", "d.codigo = p.coddepartamento");
    builder.addLeftJoin("cargos", "c", "c.codigo = p.codcargo");
    builder.addLeftJoin("funcoes", "f", "f.codigo = p.codfuncao");
    builder.addLeftJoin("sindicatos", "s", "s.id = p.idsindicato");
    builder.addLeftJoin("pessoas_fotos", "pf", "pf.idpessoa = p.id");
    builder.addLeftJoin("tabela_grauEscolaridades", "tg", "tg.id = p.idEscolaridade");
    builder.addLeftJoin("fp_grupos_pagamento", "gp", "gp.id = p.idgrupopagamento");
    builder.addWhere("p.id = :P0");
    builder.setParameter(0, Variant(int64_t{idColaborador()}), TFieldType::ftInteger);
    // Detached first, because the assignment to qryColaborador below frees the query the source
    // may still point to.
    DataSource1->DataSet = nullptr;
    if (conexao)
        builder.setConexaoInterna(conexao);
    qryColaborador = builder.CreateQuery(false);
    // A join of many tables by their keys, one of them wide and with many indexes: costly to plan, and its plan is the
    // same for every person, so it is planned once per connection instead of for each person at its first runs.
    qryColaborador->setPlanoGenerico(true);
    if (!conexao)
        qryColaborador->Open();
    DataSource1->DataSet = qryColaborador.get();
}

void TWebModeloHomeColaborador::lerColaboradorEDataHora()
{
    auto lease = wPoolConexao().obter(false);
    std::unique_ptr<TExADOQuery> relogio = TContextoPortal::consultaDataHoraPendente(*lease);
    // With the record at hand and no time query pending there is nothing to read.
    if (qryColaborador && !relogio)
        return;
    if (!qryColaborador)
        reabrirColaborador(lease.get());
    // The record stays with the page after the lease goes back, also when it failed.
    try
    {
        // Record and server time are opened in one call on the leased connection; relogio is null
        // here when only the record was missing.
        TADOQuery::abrirJuntas(*lease, {qryColaborador.get(), relogio.get()});
    }
    catch (const std::exception&)
    {
        qryColaborador->setConnection(nullptr);
        throw;
    }
    qryColaborador->setConnection(nullptr);
    // The query was detached just above, so the connection can go back to the pool before the time
    // is stored.
    lease.liberar();
    if (relogio)
        TContextoPortal::guardarDataHora(*relogio);
}

// Opens the record on first use after soltarDados dropped it. The cast lets const methods such as
// lotacao trigger that. The reference holds until the record is dropped or reopened, so it should
// not be kept across either.
TExADOQuery& TWebModeloHomeColaborador::colaborador() const
{
    if (!qryColaborador)
        const_cast<TWebModeloHomeColaborador*>(this)->reabrirColaborador();
    return *qryColaborador;
}

void TWebModeloHomeColaborador::CheckAccess()
{
    // The page's guard is asked before any work on the menu.
    TWebModeloPessoas::CheckAccess();
    // Before an event posted to an entry of the side menu of the page shown (a page being made is not shown yet): the
    // menu the page let go of once drawn, whose links take the click. Its badges are counted only should the page be
    // drawn after the click; any other event leaves the menu to the render.
    if (Application().ActiveForm() == this && TWebMenu::eventoNoMenu(Application()))
        setMenu(false);
}

// The side menu goes too, its list's entries and its links: setMenu makes it again for the next render, and the access
// check before an event for the event.
void TWebModeloHomeColaborador::soltarDados()
{
    // The source lets go of the query before it is freed. The counts in fContagens are left alone,
    // so the next menu can use them.
    DataSource1->DataSet = nullptr;
    qryColaborador.reset();
    soltarMenu(fMenuPortal);
}

TLotacaoColaborador TWebModeloHomeColaborador::lotacao() const
{
    TLotacaoColaborador l;
    l.id = idColaborador();
    // May open the record. When the person has no row, the id alone is filled in and the codes
    // keep their initial values.
    TExADOQuery& q = colaborador();
    if (q.IsEmpty())
        return l;
    l.codHierarquia = q.FieldByName("codHierarquia").AsString();
    l.codDepartamento = q.FieldByName("codDepartamento").AsString();
    l.codCargo = q.FieldByName("codCargo").AsString();
    l.codFuncao = q.FieldByName("codFuncao").AsString();
    return l;
}

int TWebModeloHomeColaborador::contarAvisosNaoLidos()
{
    // The leading :: is needed: inside the class the plain name finds this method and not the free
    // function that takes the posting and the time.
    return ::contarAvisosNaoLidos(lotacao(), getDataHoraServidor());
}

int TWebModeloHomeColaborador::ContarFeriasPlanejadas()
{
    // The free function differs from this method only by its small first letter; a capital here
    // would name the method itself.
    return contarFeriasPlanejadas(idColaborador(), getDataHoraServidor());
}

int TWebModeloHomeColaborador::ContarRecessosPlanejados()
{
    return contarRecessosPlanejados(idColaborador(), getDataHoraServidor());
}

int TWebModeloHomeColaborador::contarSolicitacoesAtivas()
{
    return sessao() ? sessao()->contarSolicitacoesAtivas() : 0;
}

void TWebModeloHomeColaborador::IWAppFormRender()
{
    // The controls bound to the record read it while the page is drawn.
    colaborador();
    TWebModeloPessoas::IWAppFormRender();
    // The person type the menu needs comes from the record opened above.
    setMenu();
}

void TWebModeloHomeColaborador::abrirPagina(const std::string& nomeClasse)
{
    // A class name the registry does not know is ignored and the user stays on the page.
    if (const TIWFormClass* classe = TIWFormRegistry::Find(nomeClasse))
        CreateWebForm(*classe)->Show();
}

// Keeps the menu at hand if it will do, otherwise builds a new one: the access view, the person
// type, the counts if asked for, then one call per line of kMenu.
void TWebModeloHomeColaborador::setMenu(bool contagens)
{
    if (TWebMenu::serve(fMenuPortal, contagens))
        return;
    // Freed ahead of make_unique, as a plain assignment would build the new menu on lstMenu while
    // the old one still existed.
    fMenuPortal.reset();
    TAcessoWeb* visao = sessao() ? sessao()->getAcessosColaborador() : nullptr;
    fMenuPortal = std::make_unique<TWebMenu>(visao, this, lstMenu);
    fMenuPortal->setContado(contagens);
    // Without a view every access point is null, and temAcesso decides on that null as it does on
    // a real point.
    auto ponto = [visao](const char* nome) { return visao ? visao->getPontoAcesso(nome) : nullptr; };
    auto tem = [&](const char* nome) { return fMenuPortal->temAcesso(ponto(nome)); };

    const std::string tipo = UpperCase(Trim(textoCampo(colaborador(), "tipoPessoa")));
    // The first letter decides: " f " is trimmed and raised to 'F' and counts as vacation. An
    // empty type gives '\0', which has neither vacation nor recess.
    const char letra = tipo.empty() ? '\0' : tipo[0];
    const bool ferias = letra == 'F' || letra == 'S';
    const bool recesso = letra == 'E';

    // The notices the page lists itself are counted from its list; the other counts are kept from the page's first
    // render until something the page does forgets them.
    const std::optional<int> listados = contagens ? avisosNaoLidosListados() : std::nullopt;
    if (contagens && !fContagens)
    {
        TContagensMenu c;
        // An entry the viewer has no access to counts as 0 without a query; the same holds for
        // each count below.
        c.avisos = !tem("quadro_avisos") ? 0 : listados ? *listados : contarAvisosNaoLidos();
        c.avaliacoes = tem("aval_desempenho") ? contarAvaliacoesDesempenho(idColaborador()) : 0;
        c.pesquisas = tem("pesquisa_clima") ? contarPesquisaClima(idColaborador()) : 0;
        const bool planejamento = tem("ferias_Planejamento");
        c.ferias = planejamento && ferias ? ContarFeriasPlanejadas() : 0;
        c.recessos = planejamento && !ferias && recesso ? ContarRecessosPlanejados() : 0;
        c.solicitacoes = tem("qdm_solicitacoes_ativas") ? contarSolicitacoesAtivas() : 0;
        // Stored after the last count, so if one of them raises, nothing partial is kept and the
        // next render counts afresh.
        fContagens = c;
    }
    // When counts are asked for, fContagens has been filled by now; otherwise zeros stand in and
    // the kept counts stay as they are.
    const TContagensMenu contado = contagens ? *fContagens : TContagensMenu{};
    // The page's own list wins over the kept number: with 3 kept and 1 unread notice now listed,
    // the badge shows 1.
    const int avisos = listados && tem("quadro_avisos") ? *listados : contado.avisos;
    const int avaliacoes = contado.avaliacoes, pesquisas = contado.pesquisas, qtdFerias = contado.ferias,
              qtdRecessos = contado.recessos, solicitacoes = contado.solicitacoes;
    auto quantidade = [&](TBadge b) {
        switch (b)
        {
        case TBadge::avisos:
            return avisos;
        case TBadge::ferias:
            return qtdFerias;
        case TBadge::recessos:
            return qtdRecessos;
        case TBadge::avaliacoes:
            return avaliacoes;
        case TBadge::pesquisas:
            return pesquisas;
        // A group's badge sums its entries: 2 appraisals and 1 survey show 3.
        case TBadge::questionarios:
            return avaliacoes + pesquisas;
        case TBadge::solicitacoes:
            return solicitacoes;
        default:
            return 0;
        }
    };

    for (const TEntradaMenu& e : kMenu)
    {
        const std::string classe = e.classe;
        // The class name is captured by value, since the click comes long after this loop has
        // ended.
        TNotifyEvent click = [this, classe](TIWControl*) { abrirPagina(classe); };
        const int qtd = quantidade(e.badge);
        switch (e.tipo)
        {
        case TEntradaMenu::tHome:
            fMenuPortal->addHome(e.pontoAcesso, classe, e.titulo, click, e.icone, e.grupo);
            break;
        case TEntradaMenu::tGrupo:
            fMenuPortal->addParent(e.titulo, e.icone, qtd, corBadge(e.badge));
            break;
        case TEntradaMenu::tEntrada:
            // Type E is not in "FS", so that line is skipped; an unknown type skips every line
            // that names types. The break leaves the switch, and the loop goes on with the next
            // line.
            if (*e.tipos && (letra == '\0' || std::string(e.tipos).find(letra) == std::string::npos))
                break;
            fMenuPortal->add(ponto(e.pontoAcesso), classe, e.titulo, click, e.icone, e.grupo, qtd, corBadge(e.badge));
            break;
        case TEntradaMenu::tLogout:
            // This entry has no click handler of its own: it is given the HTML name of lnkLogOut,
            // so that link must exist when the menu is built.
            fMenuPortal->add(e.pontoAcesso, lnkLogOut->HTMLName(), "", e.titulo, e.icone, e.grupo);
            break;
        }
    }
    // Called once the loop is over, so that the menu is put together from all its lines.
    fMenuPortal->montarMenu();
    fMenuPortal->soltarItens();
}
