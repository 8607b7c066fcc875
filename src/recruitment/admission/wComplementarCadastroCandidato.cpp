/*
 * Carries a logged-in candidate through the admission steps, each step being a page built on this
 * class. Show takes the candidate from the session, opens the person row in edit with its audit
 * log and then lets the base page appear; saving goes through gravar, which posts the row and the
 * step's own data in one transaction. Moving to another step passes through validarEstado first,
 * and concluding sends the checklist and opens the home page. List steps share the grid helpers,
 * which work on rows held in memory and identified by `tmpid`, with IdEdit telling whether the
 * next write changes a row or adds one.
 */
#include "wComplementarCadastroCandidato.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWEditRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "Log.h"
#include "Texto.h"
#include "Transacao.h"
#include "uComplementoCadastro.h"
#include "uConnection.h"
#include "uCurriculoCandidato.h"
#include "uDrawPopUpGrid.h"
#include "uListaPasso.h"
#include "uMenu.h"
#include "uProcessosCandidato.h"
#include "wAcessoWeb.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

namespace
{

constexpr const char* kSemPermissao = "Você não tem permissão para acessar essa funcionalidade";

// Describes one step of the side menu. The click is a pointer to a member, so the table can be
// constant and setMenu binds it to the page being shown.
struct TPassoComplemento
{
    const char* classe;
    const char* titulo;
    const char* icone;
    // The access point of the candidate view; none for the personal data, always present.
    const char* ponto;
    void (TWebComplementarCadastroCandidato::*click)();
};

// The position matters twice: it is the order of the menu, and the click methods below read their
// class by fixed index, 0 for the personal data up to 4 for the pensioners. Inserting or moving an
// entry means adjusting those indexes.
const TPassoComplemento kPassos[] = {
    {kClasseComplemento, "Dados pessoais", "fa-user", nullptr, &TWebComplementarCadastroCandidato::clickDadosPessoais},
    {kClasseComplementoEndereco, "Endereço/Contato", "fa-building", "complemento_endereco_contato",
     &TWebComplementarCadastroCandidato::clickEnderecoContato},
    {kClasseComplementoDocumentos, "Documentos", "fa-list-alt", "complemento_docs_filiacao",
     &TWebComplementarCadastroCandidato::clickDocumentosFiliacao},
    {kClasseComplementoDependentes, "Dependentes", "fa-users", "complemento_dependetes",
     &TWebComplementarCadastroCandidato::clickDependentes},
    {kClasseComplementoPensionistas, "Pensionistas", "fa-female", "complemento_pensionistas",
     &TWebComplementarCadastroCandidato::clickPensionistas},
};

bool editando(const TDataSet* ds)
{
    return ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
}

// Gives 0 when there is no session or no candidate in it, so callers need no separate test for a
// missing login.
int32_t candidatoDaSessao(const TUserSession* s)
{
    const TWebUser* u = s ? s->getWebUser(aCandidato) : nullptr;
    return u ? u->getId() : 0;
}

} // namespace

TWebComplementarCadastroCandidato::TWebComplementarCadastroCandidato(TIWApplication& app) : TWebModeloCadastro(app)
{
    Title = "Cadastro complementar";
}

TWebComplementarCadastroCandidato::~TWebComplementarCadastroCandidato()
{
    // The audit writer gives the query its events back before the query goes.
    log.reset();
    // DataSource1 belongs to the base class and outlives the query owned here, so it must let go
    // of the dataset before the members are destroyed.
    DataSource1.DataSet = nullptr;
    dsFotoCand.DataSet = nullptr;
    dsLista.DataSet = nullptr;
    menu.reset();
}

// The checks run from the general to the particular: login, the complement as a whole, this step,
// and the admission itself. A missing login gets its own message, while the other three share the
// no-permission text.
void TWebComplementarCadastroCandidato::CheckAccess()
{
    TUserSession* s = sessao();
    if (!s || !s->isAcessivel(aCandidato))
        throw EIWAccessDenied(mensagemLoginRequerido(aCandidato), true);
    const TAcessoWeb* visao = s->getAcessosCandidato();
    if (!TPontosAcesso("complementar_cadastro").abertoPor(visao))
        throw EIWAccessDenied(kSemPermissao, false);
    // An empty access point skips this test, which is how the personal data step stays open. The
    // menu already leaves out closed steps, but this also covers a page opened by another route.
    if (const std::string ponto = pontoAcessoPasso(); !ponto.empty() && !TPontosAcesso(ponto).abertoPor(visao))
        throw EIWAccessDenied(kSemPermissao, false);
    // Only a candidate being admitted has a person row to complete.
    if (!candidatoEmAdmissao(candidatoDaSessao(s)))
        throw EIWAccessDenied(kSemPermissao, false);
}

void TWebComplementarCadastroCandidato::IWAppFormCreate()
{
    // The tab is set before the base creates the page and again afterwards, so it holds during
    // that work and whatever the base leaves in it.
    abaDefault = "CA";
    TWebModeloCadastro::IWAppFormCreate();
    abaDefault = "CA";
    disableTitle();
    imgFotoUsuario->DataSource = &dsFotoCand;
    imgFotoUsuario->DataField = "foto";
    imgFotoUsuario->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-mini.png";
    // The desktop and mobile links share one action, which makes the candidate the session's
    // current user before the home page is created.
    for (TIWLinkRH* l : {lnkCandidato, lnkCandidatoMobile})
        l->OnClick = [this](TIWControl*) {
            if (TUserSession* s = sessao())
                s->setAtualUser(aCandidato);
            CreateWebForm("TWebHomeCandidato")->Show();
        };
    for (TIWLinkRH* l : {lnkColaborador, lnkColaboradorMobile, lnkGestor, lnkGestorMobile})
        l->ConfirmationText = "Ao sair algumas informações podem ser perdidas. Deseja continuar?";
}

void TWebComplementarCadastroCandidato::IWAppFormRender()
{
    TWebModeloCadastro::IWAppFormRender();
    enableAba("CA");
    drawAbasEnabled();
}

// The order matters when a row is already open: the audit log is attached to the old query and the
// data source points to it, so both are released before the assignment destroys it. Without a
// person row nothing is put in edit, and pessoa() then answers null.
void TWebComplementarCadastroCandidato::abrirPessoa()
{
    log.reset();
    DataSource1.DataSet = nullptr;
    qryPessoa = abrirPessoaAdmissao(id);
    DataSource1.DataSet = qryPessoa.get();
    // Every post and delete of the person row reaches the audit log under the step's form.
    log = std::make_unique<TLog>(qryPessoa.get(), "", ClassName());
    if (!qryPessoa->IsEmpty())
        qryPessoa->Edit();
}

// The row and the photo are opened before the base Show, so the page appears with its data in
// place. Without a person row idPessoa() is 0, and the photo falls back to the résumé's when the
// first query finds nothing.
void TWebComplementarCadastroCandidato::Show()
{
    // The session decides whose row this is, whatever id the opener set.
    id = candidatoDaSessao(sessao());
    abrirPessoa();
    dsFotoCand.DataSet = nullptr;
    // The side shows the photo of the admission's form once there is one, the résumé's until then.
    qryFotoCand = abrirFotoPessoa(idPessoa());
    if (qryFotoCand->IsEmpty())
        qryFotoCand = abrirFotoCandidato(id);
    dsFotoCand.DataSet = qryFotoCand.get();
    TWebModeloCadastro::Show();
}

// A post leaves the row browsing, so a step that goes on after a save gets it back in edit here.
// Callers have to test for null before writing.
TDataSet* TWebComplementarCadastroCandidato::pessoa()
{
    TDataSet* ds = DataSource1.DataSet;
    if (!ds || !ds->Active() || ds->IsEmpty())
        return nullptr;
    if (!editando(ds))
        ds->Edit();
    return ds;
}

int32_t TWebComplementarCadastroCandidato::idPessoa()
{
    if (!qryPessoa || !qryPessoa->Active() || qryPessoa->IsEmpty())
        return 0;
    return static_cast<int32_t>(qryPessoa->FieldByName("id").AsInteger());
}

// An exception in the post or in gravarPasso skips the confirmation, and the transaction is undone
// as it goes out of scope. It is declared after the lease, so it ends while the connection is
// still held.
void TWebComplementarCadastroCandidato::gravarNaTransacao(TDataSet& ds)
{
    TConexaoLease lease = getConnection();
    TTransacao transacao(*lease);
    ds.Post();
    gravarPasso();
    transacao.confirmar();
}

// The transaction lives in a separate method so that it has already been undone when the handler
// reads the row again. That reading replaces qryPessoa: a caller that catches the exception must
// not go on using `ds` if it was that query.
void TWebComplementarCadastroCandidato::gravar(TDataSet& ds)
{
    try
    {
        gravarNaTransacao(ds);
    }
    catch (const std::exception&)
    {
        // The transaction took the row's post back with it: the row is read again as the database holds it, and what
        // was typed stays in the controls for the next save.
        abrirPessoa();
        throw;
    }
}

// The result is false in all cases, so a validation can end with `return falhar(...)`. Without a
// control, `erro` is cleared.
bool TWebComplementarCadastroCandidato::falhar(const std::string& mensagem, TIWControl* controle)
{
    UserMessage(mensagem, "Atenção");
    erro = controle;
    return false;
}

TIWEditRH* TWebComplementarCadastroCandidato::caixa(const char* nome, int maximo, const std::string& css)
{
    auto* e = Create<TIWEditRH>(nome);
    e->Css = css;
    e->MaxLength = maximo;
    return e;
}

// Allowing no selection, with a blank text for it, lets a field stay unfilled instead of falling
// on the first option.
TIWComboboxRH* TWebComplementarCadastroCandidato::combo(const char* nome)
{
    auto* c = Create<TIWComboboxRH>(nome);
    c->Css = "form-control";
    c->RequireSelection = false;
    c->NoSelectionText = "";
    return c;
}

void TWebComplementarCadastroCandidato::setMenu()
{
    TWebModeloCadastro::setMenu();
    TUserSession* s = sessao();
    TAcessoWeb* visao = s ? s->getAcessosCandidato() : nullptr;
    // The old menu is destroyed before the new one is built. The assignment alone would construct
    // the second while the first still existed, both working on lstMenu.
    menu.reset();
    menu = std::make_unique<TWebMenu>(visao, this, lstMenu);
    const std::string grupo = "Cadastro complementar";
    menu->addParent(grupo, "fa-archive");
    for (const TPassoComplemento& p : kPassos)
    {
        // The member pointer is copied into the closure, so the handler does not depend on the
        // loop variable.
        TNotifyEvent click = [this, acao = p.click](TIWControl*) { (this->*acao)(); };
        if (!p.ponto)
        {
            menu->addWizard("dados_pessoais", p.classe, p.titulo, std::move(click), grupo, p.icone);
            continue;
        }
        const TPontoAcesso* ponto = visao ? visao->getPontoAcesso(p.ponto) : nullptr;
        if (menu->temAcesso(ponto))
            menu->addWizard(ponto, p.classe, p.titulo, std::move(click), grupo, p.icone);
    }
    menu->setConcluirClick([this](TIWControl*) { concluirCadastro(); });
    menu->montarMenu();
    processarWizardDiv();
}

// A failed validation keeps the user on the current page, and a class that is not registered is
// ignored. Pages that accept a candidate receive the one from the session before they are shown.
void TWebComplementarCadastroCandidato::passo(const std::string& classe)
{
    if (!validarEstado())
        return;
    const TIWFormClass* registrada = TIWFormRegistry::Find(classe);
    if (!registrada)
        return;
    TIWAppForm* pagina = CreateWebForm(*registrada);
    if (auto* p = dynamic_cast<IPaginaCandidato*>(pagina))
        p->setIdCandidato(candidatoDaSessao(sessao()));
    pagina->Show();
}

void TWebComplementarCadastroCandidato::clickDadosPessoais()
{
    passo(kPassos[0].classe);
}
void TWebComplementarCadastroCandidato::clickEnderecoContato()
{
    passo(kPassos[1].classe);
}
void TWebComplementarCadastroCandidato::clickDocumentosFiliacao()
{
    passo(kPassos[2].classe);
}
void TWebComplementarCadastroCandidato::clickDependentes()
{
    passo(kPassos[3].classe);
}
void TWebComplementarCadastroCandidato::clickPensionistas()
{
    passo(kPassos[4].classe);
}

// Concluding does not depend on the e-mail: `concluido` is set and the home page opens either way,
// and the final text alone changes. With `emailEnviado` false, an empty `motivoNaoEnvio` means no
// sending was tried, and a filled one holds the failure.
void TWebComplementarCadastroCandidato::concluirCadastro()
{
    if (!validarEstado() || !qryPessoa || qryPessoa->IsEmpty())
        return;
    TUserSession* s = sessao();
    const TWebUser* u = s ? s->getWebUser(aCandidato) : nullptr;
    const TEnvioComplemento envio = enviarEmailComplemento(*qryPessoa, u ? u->getNome() : std::string());
    emailEnviado = envio.enviado;
    motivoNaoEnvio = envio.enviado ? std::string() : envio.motivo;
    concluido = true;
    // Copied before the home page is shown, so the choice of message no longer reads this page's
    // members after that.
    const bool enviado = emailEnviado;
    CreateWebForm("TWebHomeCandidato")->Show();
    UserMessage(enviado ? "Seu cadastro foi complementado com sucesso e um email foi enviado ao responsável"
                        : "Seu cadastro foi complementado com sucesso",
                "Alerta");
}

// The list steps.

void TWebComplementarCadastroCandidato::carregarLista()
{
    // A second call returns here, which keeps the rows the user has already changed in memory from
    // being replaced by the stored ones. Steps without a list have none to load.
    if (!lista || lista->carregado())
        return;
    lista->carregar(idPessoa());
    lista->auditar(ClassName());
    dsLista.DataSet = &lista->memoria();
}

// celulaLista expects the edit button at column 4 and the delete button at column 5. The blank
// first column is 0, so `colunas` has to bring three fields, at 1 to 3, for the buttons to land
// there.
TIWDBGridRH*
TWebComplementarCadastroCandidato::gradeLista(const char* nome,
                                              const std::vector<std::pair<std::string, std::string>>& colunas)
{
    auto* grade = Create<TIWDBGridRH>(nome);
    grade->Css = "table table-striped table-bordered table-hover";
    grade->DataSource = &dsLista;
    grade->Columns.push_back({"", "", {}});
    for (const auto& [campo, titulo] : colunas)
        grade->Columns.push_back({campo, titulo, {}});
    grade->Columns.push_back({"", "Editar", {}});
    grade->Columns.push_back({"", "Excluir", {}});
    return grade;
}

// Reads the current record of the list, so the grid must stand on the row being drawn. Row 0 is
// the heading and gets its style class but no content, as does a row whose `tmpid` is 0.
void TWebComplementarCadastroCandidato::celulaLista(TIWGridCell& cell, int aRow, int aCol,
                                                    const std::vector<std::pair<std::string, std::string>>& popup)
{
    // Indexed by column: the pop-up shows on phone widths alone, the first field at all widths,
    // the next two are hidden on phones, and the last two hold the buttons.
    static const char* const classes[] = {"visible-xs", "", "hidden-xs", "hidden-xs", "btn-container", "btn-container"};
    if (aCol >= 0 && aCol < 6)
        cell.Css = classes[aCol];
    TDataSet* ds = dsLista.DataSet;
    if (aRow == 0 || !ds || ds->IsEmpty())
        return;
    const int64_t tmpid = ds->FieldByName("tmpid").AsInteger();
    if (tmpid == 0)
        return;
    const std::string chave = std::to_string(tmpid);
    // The row's key travels in the link's Hint, which lnkGridEdit and lnkGridClick turn back into
    // a number to find the row.
    const auto link = [&](const std::string& caption, const std::string& css, const std::string& icone,
                          TNotifyEvent click, const std::string& confirmacao, const char* rotulo) {
        return TIWGridLink{.Hint = chave,
                           .Caption = caption,
                           .Css = css,
                           .Confirmation = confirmacao,
                           .OnClick = std::move(click),
                           .Icon = {icone, TIconPosition::ipOnly},
                           .Attributes = {{"title", rotulo}, {"aria-label", rotulo}}};
    };
    switch (aCol)
    {
    case 0: {
        TDrawPopUpGrid p(true);
        for (const auto& [titulo, texto] : popup)
            p.addInfo(titulo, texto);
        cell.Markup = p.getHTML(false);
        break;
    }
    case 4:
        cell.Link = link(
            "", "btn btn-default", "fa fa-pencil", [this](TIWControl* c) { lnkGridEdit(c); }, "", "Editar");
        break;
    case 5:
        cell.Link = link(
            "Excluir", "btn btn-danger", "fa fa-trash-o", [this](TIWControl* c) { lnkGridClick(c); },
            "Confirmar exclusão de registro?", "Excluir");
        break;
    default:
        break;
    }
}

// A hint that is not a number becomes 0. Here `editar` serves to find the row and stand on it;
// gravarLinha calls it again with the kept IdEdit when the user saves.
void TWebComplementarCadastroCandidato::lnkGridEdit(TIWControl* sender)
{
    const int tmpid = static_cast<int>(StrToIntDef(sender ? sender->Hint : std::string(), 0));
    if (!lista || !lista->editar(tmpid))
        return;
    TDataSet& m = lista->memoria();
    // The row is written only by "Salvar"; until then it stays as stored in the list.
    m.Cancel();
    lista->IdEdit = tmpid;
    IdEdit = tmpid;
    if (lnkAdicionar)
        lnkAdicionar->Caption = "Salvar";
    preencherControles(m);
}

void TWebComplementarCadastroCandidato::lnkGridClick(TIWControl* sender)
{
    const int tmpid = static_cast<int>(StrToIntDef(sender ? sender->Hint : std::string(), 0));
    if (!lista || !lista->excluir(tmpid))
        return;
    // Deleting the row being edited ends that edit, so the next save adds a row instead of looking
    // for the deleted one. Deleting another row leaves the edit as it is.
    if (IdEdit == tmpid)
    {
        IdEdit = 0;
        if (lnkAdicionar)
            lnkAdicionar->Caption = "Adicionar";
    }
}

// With IdEdit 0 a row is added; with IdEdit 3 row 3 is put in edit, and if it can no longer be
// found the data goes into a new row instead. `escrever` runs with the row already open for
// writing and must not post it, as that happens here.
void TWebComplementarCadastroCandidato::gravarLinha(const std::function<void(TDataSet&)>& escrever)
{
    if (!lista)
        return;
    TDataSet& m = lista->memoria();
    if (IdEdit <= 0 || !lista->editar(IdEdit))
        lista->novo();
    escrever(m);
    m.Post();
    IdEdit = 0;
    lista->IdEdit = 0;
    if (lnkAdicionar)
        lnkAdicionar->Caption = "Adicionar";
}
