#include "wHomeGestorAnotacoes.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataDigitada.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWCheckboxRH.h"
#include "IWComboboxRH.h"
#include "IWDBComboboxGroupRH.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessor.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "funcoes.h"
#include "uDrawPopUpGrid.h"
#include "uListas.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"

namespace
{

const char* const kCssGrade = "table table-striped table-bordered table-hover";

// The number of characters (not bytes) of a UTF-8 text.
size_t caracteres(const std::string& s)
{
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

void comDatas(TDataSet& ds)
{
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i).DataType() == TFieldType::ftDate || ds.Fields(i).DataType() == TFieldType::ftDateTime)
            ds.Fields(i).DisplayFormat = "dd/mm/yyyy";
}

} // namespace

TWebHomeGestorAnotacoes::TWebHomeGestorAnotacoes(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsAnotacoes(std::make_unique<TDataSource>()),
      dsPessoa(std::make_unique<TDataSource>()), dsUltimasAnotacoes(std::make_unique<TDataSource>())
{
    Title = "Anotações";
    processor->Template = "webHomeGestorAnotacoes.html";
    RenderInvisibleControls = true;
    lnkAdicionarAnotacao =
        criarBotao(*this, "lnkAdicionarAnotacao", "Adicionar", "btn btn-primary btn-add-anotacao", "fa fa-plus",
                   TIconPosition::ipLeft, [this](TIWControl*) { lnkAdicionarAnotacaoClick(); });
    cmbPessoas = Create<TIWDBComboboxGroupRH>("cmbPessoas");
    cmbPessoas->Css = "form-control";
    cmbPessoas->OnChange = [this](TIWControl*) { cmbPessoasChange(); };
    cmbFiltro = Create<TIWComboboxRH>("cmbFiltro");
    cmbFiltro->Css = "form-control";
    cmbFiltro->OnChange = [this](TIWControl*) { cmbFiltroChange(); };
    auto rotuloDb = [this](const char* nome, const char* campo) {
        auto* l = Create<TIWDBLabelRH>(nome);
        l->DataSource = dsPessoa.get();
        l->DataField = campo;
        return l;
    };
    lblNome = rotuloDb("lblNome", "colab_nome");
    lblApelido = rotuloDb("lblApelido", "colab_apelido");
    lblDataNascimento = rotuloDb("lblDataNascimento", "colab_dataNascimento");
    lblEscolaridade = rotuloDb("lblEscolaridade", "colab_grauEsc");
    lblEstadoCivil = Create<TIWLabelRH>("lblEstadoCivil");
    imgProfile = Create<TIWDBImageRH>("imgProfile");
    imgProfile->DataSource = dsPessoa.get();
    imgProfile->DataField = "colab_foto";
    imgProfile->Css = "profile-img";
    imgProfile->AltText = "Foto do colaborador";

    regionAnotacoes =
        criarModal(*this, "regionAnotacoes",
                   {.modelo = "regionHomeGestorAnotacoes.html",
                    .titulo = "Anotações do Colaborador",
                    .informacao = true,
                    .aviso = "Todos os campos em <span class=\"text-warning\">amarelo</span> são obrigatórios."});
    txtNomePessoa = regionAnotacoes->Create<TIWEditRH>("txtNomePessoa");
    txtNomePessoa->Css = "form-control";
    txtDescricao = regionAnotacoes->Create<TIWMemoRH>("txtDescricao");
    txtDescricao->Css = "modal-textarea input-modal";
    txtDescricao->ExtraTagParams = {"maxlength=" + std::to_string(kTamanhoMaximo)};
    txtDataAnotacao = regionAnotacoes->Create<TIWEditRH>("txtDataAnotacao");
    auto radio = [this](const char* nome, const char* texto, const char* valor) {
        auto* r = regionAnotacoes->Create<TIWRadioButtonRH>(nome);
        r->Caption = texto;
        r->Value = valor;
        r->Group = "cadastros";
        r->Css = "radio";
        return r;
    };
    rabTipoElogio = radio("rabTipoElogio", "Elogio", "E");
    rabTipoElogio->Checked = true;
    rabTipoRepreensao = radio("rabTipoRepreensao", "Repreensão", "R");
    rabTipoComentario = radio("rabTipoComentario", "Comentário", "C");

    dbgAnotacoes = Create<TIWDBGridRH>("dbgAnotacoes");
    dbgAnotacoes->Css = kCssGrade;
    dbgAnotacoes->DataSource = dsAnotacoes.get();
    dbgAnotacoes->Columns = {{"", "", {}},
                             {"", "", {}},
                             {"descTipoAnotacao", "Tipo Anotação", {}},
                             {"dataAnotacao", "Data Anotação", {}},
                             {"", "Descrição", {}},
                             {"nome", "Responsável", {}},
                             {"", "Responsável", {}},
                             {"", "Excluir", {}}};
    dbgAnotacoes->OnRenderCell = [this](TIWGridCell& c, int r, int col) { dbgAnotacoesRenderCell(c, r, col); };
    dbgAnotacoes->OnHTMLHeadCol = [](int, TIWHTMLTag& tag) { tag.AddStringParam("data-class", "expand"); };
    dbgUltimasAnotacoes = Create<TIWDBGridRH>("dbgUltimasAnotacoes");
    dbgUltimasAnotacoes->Css = kCssGrade;
    dbgUltimasAnotacoes->DataSource = dsUltimasAnotacoes.get();
    dbgUltimasAnotacoes->Columns = {{"", "", {}},
                                    {"descTipoAnotacao", "Tipo Anotação", {}},
                                    {"", "", {}},
                                    {"dataAnotacao", "Data Anotação", {}},
                                    {"dataAnotacao", "Data", {}},
                                    {"descricao", "Descrição", {}},
                                    {"nome", "Colaborador", {}}};
    dbgUltimasAnotacoes->OnRenderCell = [this](TIWGridCell& c, int r, int col) {
        dbgUltimasAnotacoesRenderCell(c, r, col);
    };
    dbgUltimasAnotacoes->OnHTMLHeadCol = [](int, TIWHTMLTag& tag) { tag.AddStringParam("data-class", "expand"); };
}

TWebHomeGestorAnotacoes::~TWebHomeGestorAnotacoes()
{
    dsAnotacoes->DataSet = nullptr;
    dsPessoa->DataSet = nullptr;
    dsUltimasAnotacoes->DataSet = nullptr;
}

TGuardaPagina TWebHomeGestorAnotacoes::guarda() const
{
    return {aGestor, "gestor_anotacoes", true};
}

int32_t TWebHomeGestorAnotacoes::membroGuardado() const
{
    return static_cast<int32_t>(StrToIntDef(idPessoa, 0));
}

void TWebHomeGestorAnotacoes::IWAppFormCreate()
{
    TWebModeloHomeGestor::IWAppFormCreate();
    regionAnotacoes->addButton("Adicionar", "pull-left btn btn-primary", [this](TIWControl*) { clickAdicionar(); });
    regionAnotacoes->addButton("Cancelar", "pull-left btn btn-default", [this](TIWControl*) { clickCancelar(); });
    lblEstadoCivil->Caption.clear();
    txtDataAnotacao->Text = DateToStr(getDataHoraServidor());
    txtDataAnotacao->Css = "form-control datepicker mask-data";
    putPessoas();
    putFiltro();
    txtNomePessoa->Enabled = false;
    carregarUltimasAnotacoes();
    addCssExtraHeader(this, "user-profile-header.css");
    addCssExtraHeader(this, "gestorEquipeAnotacoes.css");
    imgProfile->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-big.png";
}

void TWebHomeGestorAnotacoes::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    const bool escolhido = !idPessoa.empty();
    cmbFiltro->Enabled = escolhido;
    if (escolhido)
    {
        addReadyLine("fieldsetControl('dadosPessoais');");
        addReadyLine("fieldsetControl('anotacoesColaborador');");
    }
    const bool temAnotacoes = qryAnotacoes && !qryAnotacoes->IsEmpty();
    dbgAnotacoes->Visible = temAnotacoes;
    if (temAnotacoes)
        addReadyLine("$('#semInformacaoColab').hide();");
    const bool temUltimas = qryUltimas && !qryUltimas->IsEmpty();
    dbgUltimasAnotacoes->Visible = temUltimas;
    if (temUltimas)
        addReadyLine("$('#semInformacaoGestor').hide();");
}

void TWebHomeGestorAnotacoes::putPessoas()
{
    putPessoasEquipe(cmbPessoas, false, false, {}, {}, 0);
    cmbPessoas->ItemIndex = -1;
    const TWebUser* gestor = usuarioGestor();
    const int32_t lembrado = gestor ? gestor->getIdPessoa() : 0;
    if (lembrado > 0)
        if (const int i = cmbPessoas->getItemIndice(std::to_string(lembrado)); i >= 0)
        {
            cmbPessoas->ItemIndex = i;
            cmbPessoasChange();
        }
}

void TWebHomeGestorAnotacoes::putFiltro()
{
    cmbFiltro->Clear();
    for (const auto& [codigo, nome] : std::initializer_list<std::pair<const char*, const char*>>{
             {"", "Todos"}, {"E", "Elogio"}, {"R", "Repreensão"}, {"C", "Comentário"}})
        cmbFiltro->AddItem(nome, std::make_unique<TItem>(codigo, nome));
    cmbFiltro->ItemIndex = 0;
}

void TWebHomeGestorAnotacoes::cmbPessoasChange()
{
    const std::string escolhido = cmbPessoas->ItemIndex >= 0 ? cmbPessoas->getItemCodigo(0) : std::string();
    const auto id = static_cast<int32_t>(StrToIntDef(escolhido, 0));
    // The list holds only his members; a member who left his teams since is not taken.
    if (!membroDoGestor(id))
    {
        limparEscolha();
        return;
    }
    cmbFiltro->ItemIndex = 0;
    idPessoa = std::to_string(id);
    carregarAnotacoes(idPessoa, {});
    carregarDadosPessoais();
    if (TWebUser* gestor = usuarioGestor())
        gestor->setIdPessoa(id);
}

void TWebHomeGestorAnotacoes::limparEscolha()
{
    idPessoa.clear();
    cmbPessoas->ItemIndex = -1;
    cmbFiltro->ItemIndex = 0;
    dsAnotacoes->DataSet = nullptr;
    qryAnotacoes.reset();
    dsPessoa->DataSet = nullptr;
    qryPessoa.reset();
}

void TWebHomeGestorAnotacoes::esquecerMembroGuardado()
{
    // The list is read again so that he is no longer offered, and a dialog open about him closes.
    putPessoasEquipe(cmbPessoas, false, false, {}, {}, 0);
    limparEscolha();
    limparcampos();
    regionAnotacoes->HideModal();
}

void TWebHomeGestorAnotacoes::cmbFiltroChange()
{
    const int i = cmbFiltro->ItemIndex;
    const TItemBase* item = i >= 0 ? cmbFiltro->Objects(i) : nullptr;
    if (!idPessoa.empty())
        carregarAnotacoes(idPessoa, item ? item->getCodigo() : std::string());
}

void TWebHomeGestorAnotacoes::carregarAnotacoes(const std::string& idColab, const std::string& filtro)
{
    dsAnotacoes->DataSet = nullptr;
    TQueryBuilder builder("pessoas_anotacoes", "pa");
    builder.setFields("pa.*, pr.nome, cast(null as varchar(20)) descTipoAnotacao");
    builder.addLeftJoin("pessoas", "pr", "pr.id = pa.idPessoaResponsavel");
    builder.addWhere("(pa.tipoAnotacao <> 'A') and (pa.idPessoaAnotacao = :P0)");
    builder.setParameter(0, Variant(StrToIntDef(idColab, 0)), TFieldType::ftInteger);
    if (!filtro.empty())
    {
        builder.addWhere("and (pa.tipoAnotacao = :P1)");
        builder.setParameter(1, Variant(filtro), TFieldType::ftString);
    }
    builder.setOrderBy("pa.dataAnotacao desc, pa.id desc");
    qryAnotacoes = builder.CreateQuery(true);
    comDatas(*qryAnotacoes);
    qryAnotacoes->FieldByName("descTipoAnotacao").OnGetText = [](TField& f, std::string& t, bool) {
        t = f.DataSet().IsEmpty() ? std::string()
                                  : textTipoAnotacao(f.DataSet().FieldByName("tipoAnotacao").AsString());
    };
    dsAnotacoes->DataSet = qryAnotacoes.get();
}

void TWebHomeGestorAnotacoes::carregarUltimasAnotacoes()
{
    dsUltimasAnotacoes->DataSet = nullptr;
    TQueryBuilder builder("pessoas_anotacoes", "pa");
    builder.setFields("pa.*, pr.nome, cast(null as varchar(20)) descTipoAnotacao");
    builder.addLeftJoin("pessoas", "pr", "pr.id = pa.idPessoaAnotacao");
    builder.addWhere("(pa.tipoAnotacao <> 'A') and (pa.idPessoaResponsavel = :P0)");
    builder.setParameter(0, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    builder.setOrderBy("pa.dataAnotacao desc, pa.id desc");
    builder.setLimit(10);
    qryUltimas = builder.CreateQuery(true);
    comDatas(*qryUltimas);
    qryUltimas->FieldByName("descTipoAnotacao").OnGetText = [](TField& f, std::string& t, bool) {
        t = f.DataSet().IsEmpty() ? std::string()
                                  : textTipoAnotacao(f.DataSet().FieldByName("tipoAnotacao").AsString());
    };
    dsUltimasAnotacoes->DataSet = qryUltimas.get();
}

void TWebHomeGestorAnotacoes::carregarDadosPessoais()
{
    dsPessoa->DataSet = nullptr;
    TQueryBuilder builder("pessoas", "p");
    builder.setFields("p.nome colab_nome, p.apelido colab_apelido, p.dataNascimento colab_dataNascimento, "
                      "p.estadoCivil colab_estadocivil, pf.foto colab_foto, tg.nome colab_grauEsc");
    builder.addLeftJoin("pessoas_fotos", "pf", "pf.idPessoa = p.id");
    builder.addLeftJoin("tabela_grauEscolaridades", "tg", "tg.id = p.idEscolaridade");
    builder.addWhere("p.id = :P0");
    builder.setParameter(0, Variant(StrToIntDef(idPessoa, 0)), TFieldType::ftInteger);
    qryPessoa = builder.CreateQuery(true);
    comDatas(*qryPessoa);
    dsPessoa->DataSet = qryPessoa.get();
    TStrings estados;
    putEstadoCivil(estados);
    lblEstadoCivil->Caption = qryPessoa->IsEmpty()
                                  ? std::string()
                                  : getDescricao(qryPessoa->FieldByName("colab_estadocivil").AsString(), &estados);
}

std::string TWebHomeGestorAnotacoes::textTipoAnotacao(const std::string& tipo)
{
    if (tipo == "E")
        return "Elogio";
    if (tipo == "R")
        return "Repreensão";
    if (tipo == "C")
        return "Comentário";
    return {};
}

std::string TWebHomeGestorAnotacoes::getSpanAnotacao(const std::string& tipo)
{
    const char* icone = tipo == "E"   ? "fa-thumbs-o-up"
                        : tipo == "R" ? "fa-thumbs-o-down"
                        : tipo == "C" ? "fa-comment-o"
                                      : "";
    if (!*icone)
        return {};
    // The tooltip's HTML names the kind; it is the page's own text, escaped once more as the attribute's value.
    const std::string dica = "<h6><b>" + textTipoAnotacao(tipo) + "</b></h6>";
    TIWHTMLTag a("a");
    a.AddStringParam("class", "badge inbox-badge bg-color-white user-badge user-badge-aposentado");
    a.AddStringParam("rel", "tooltip");
    a.AddStringParam("data-placement", "right");
    a.AddStringParam("data-html", "true");
    a.AddStringParam("data-original-title", dica);
    a.AddTag("span").AddStringParam("class", std::string("fa ") + icone).AddStringParam("style", "padding-top:4px;");
    return a.Render();
}

void TWebHomeGestorAnotacoes::dbgAnotacoesRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    static const char* const classes[] = {
        "visible-xs", "", "hidden-xs", "hidden-xs", "hidden-xs field-descricao", "hidden-xs", "visible-xs", ""};
    cell.Css = classes[aCol];
    if (aRow == 0)
        return;
    TDataSet& ds = *dsAnotacoes->DataSet;
    const std::string id = ds.FieldByName("id").AsString();
    const bool propria = ds.FieldByName("idPessoaResponsavel").AsInteger() == idGestor();
    switch (aCol)
    {
    case 0: {
        cell.Css += " btn-container";
        TDrawPopUpGrid popup(true);
        popup.addInfo("Descrição", ds.FieldByName("descricao").AsString());
        popup.addInfo("Data Anotação", ds.FieldByName("dataAnotacao").DisplayText());
        cell.Markup = popup.getHTML(false);
        break;
    }
    case 1:
        cell.Css = "icon-container btn-container";
        cell.Markup = getSpanAnotacao(ds.FieldByName("tipoAnotacao").AsString());
        break;
    case 4:
    case 6:
        if (id != "0")
        {
            cell.Link = TIWGridLink{.Hint = id,
                                    .Caption = ds.FieldByName(aCol == 4 ? "descricao" : "nome").AsString(),
                                    .OnClick = [this](TIWControl* s) { lnkGridEditar(s); }};
        }
        break;
    case 7:
        cell.Css = "btn-container";
        if (id != "0")
        {
            cell.Link = TIWGridLink{.Hint = id,
                                    .Css = "btn btn-danger",
                                    .Confirmation = "Confirmar exclusão de registro?",
                                    .OnClick = [this](TIWControl* s) { lnkGridExcluir(s); },
                                    .Enabled = propria,
                                    .Icon = {"fa fa-trash-o", TIconPosition::ipOnly},
                                    .Attributes = {{"title", "Excluir"}, {"aria-label", "Excluir"}}};
        }
        break;
    default:
        break;
    }
}

void TWebHomeGestorAnotacoes::dbgUltimasAnotacoesRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    static const char* const classes[] = {
        "visible-xs", "hidden-xs", "visible-xs", "hidden-xs", "visible-xs", "hidden-xs field-descricao", ""};
    cell.Css = classes[aCol];
    if (aRow == 0)
        return;
    TDataSet& ds = *dsUltimasAnotacoes->DataSet;
    if (aCol == 0)
    {
        cell.Css += " btn-container";
        TDrawPopUpGrid popup(true);
        popup.addInfo("Descrição", ds.FieldByName("descricao").AsString());
        cell.Markup = popup.getHTML(false);
    }
    else if (aCol == 2)
    {
        cell.Css = "icon-container btn-container visible-xs";
        cell.Markup = getSpanAnotacao(ds.FieldByName("tipoAnotacao").AsString());
    }
}

void TWebHomeGestorAnotacoes::controleCampos(bool habilitar)
{
    for (TIWControl* c : std::initializer_list<TIWControl*>{txtDescricao, txtDataAnotacao, rabTipoElogio,
                                                            rabTipoRepreensao, rabTipoComentario})
        c->Enabled = habilitar;
}

void TWebHomeGestorAnotacoes::lnkAdicionarAnotacaoClick()
{
    if (idPessoa.empty())
    {
        UserMessage("Você deve selecionar um colaborador", "Atenção");
        return;
    }
    limparcampos();
    regionAnotacoes->getButton(0)->title = "Adicionar";
    regionAnotacoes->getButton(0)->enabled = true;
    edicao = false;
    idAnotacaoAberta = 0;
    txtNomePessoa->Text = cmbPessoas->getItemDescricao(0);
    txtDataAnotacao->Text = DateToStr(getDataHoraServidor());
    controleCampos(true);
    regionAnotacoes->ShowModal();
}

void TWebHomeGestorAnotacoes::lnkGridEditar(TIWControl* sender)
{
    TDataSet* ds = dsAnotacoes->DataSet;
    if (!sender || !ds || !ds->Locate("id", Variant(StrToIntDef(sender->Hint, 0))))
        return;
    txtNomePessoa->Text = cmbPessoas->getItemDescricao(0);
    txtDataAnotacao->Text = ds->FieldByName("dataAnotacao").DisplayText();
    txtDescricao->Text = ds->FieldByName("descricao").AsString();
    const std::string tipo = ds->FieldByName("tipoAnotacao").AsString();
    rabTipoElogio->Checked = tipo == "E";
    rabTipoRepreensao->Checked = tipo == "R";
    rabTipoComentario->Checked = tipo == "C";
    // He reads any note about his member but changes only his own.
    const bool propria = ds->FieldByName("idPessoaResponsavel").AsInteger() == idGestor();
    controleCampos(propria);
    regionAnotacoes->getButton(0)->title = "Salvar";
    regionAnotacoes->getButton(0)->enabled = propria;
    idAnotacaoAberta = ds->FieldByName("id").AsInteger();
    regionAnotacoes->ShowModal();
    edicao = true;
}

void TWebHomeGestorAnotacoes::clickAdicionar()
{
    if (lerDataDigitada(txtDataAnotacao->Text).estado == TEstadoDataDigitada::Vazia)
    {
        UserMessage("Data da anotação não informada", "Atenção");
        return;
    }
    if (!validaDataEdit(Trim(txtDataAnotacao->Text), "Data da anotação"))
        return;
    if (Trim(txtDescricao->Text).empty())
    {
        UserMessage("Anotação não descrita", "Atenção");
        return;
    }
    if (caracteres(txtDescricao->Text) > kTamanhoMaximo)
    {
        UserMessage("A anotação pode ter no máximo " + std::to_string(kTamanhoMaximo) + " caracteres", "Atenção");
        return;
    }
    adicionarEditarAnotacao(idPessoa, edicao ? std::to_string(idAnotacaoAberta) : std::string());
    regionAnotacoes->HideModal();
}

bool TWebHomeGestorAnotacoes::anotacaoPropria(int64_t idAnotacao)
{
    TQueryBuilder builder("pessoas_anotacoes");
    builder.setFields("idPessoaAnotacao, idPessoaResponsavel");
    builder.addWhere("id = :P0");
    builder.setParameter(0, Variant(idAnotacao), TFieldType::ftInteger);
    const auto q = builder.CreateQuery(true);
    return !q->IsEmpty() && q->FieldByName("idPessoaResponsavel").AsInteger() == idGestor() &&
           membroDoGestor(static_cast<int32_t>(q->FieldByName("idPessoaAnotacao").AsInteger()));
}

bool TWebHomeGestorAnotacoes::adicionarEditarAnotacao(const std::string& idPessoa, const std::string& idAnotacao)
{
    const auto membro = static_cast<int32_t>(StrToIntDef(idPessoa, 0));
    // Whatever the dialog held, a note is written only about a member of his teams, and changed only when his own.
    if (!membroDoGestor(membro))
        return false;
    const int64_t id = StrToIntDef(idAnotacao, 0);
    if (!idAnotacao.empty() && !anotacaoPropria(id))
        return false;
    const TDataDigitada lida = lerDataDigitada(txtDataAnotacao->Text);
    if (!lida.valida())
        return false;
    const TDateTime data = lida.data;
    const std::string tipo = rabTipoRepreensao->Checked ? "R" : rabTipoComentario->Checked ? "C" : "E";
    const TDateTime hoje = DateOf(getDataHoraServidor());
    if (idAnotacao.empty())
        SQL("insert into pessoas_anotacoes (idPessoaAnotacao, idPessoaResponsavel, dataAnotacao, descricao, "
            "tipoAnotacao, dataCadastro) values (:P0, :P1, :P2, :P3, :P4, :P5)",
            {Variant(int64_t{membro}), Variant(int64_t{idGestor()}), Variant(data), Variant(txtDescricao->Text),
             Variant(tipo), Variant(hoje)});
    else
        SQL("update pessoas_anotacoes set idPessoaAnotacao = :P0, dataAnotacao = :P1, descricao = :P2, "
            "tipoAnotacao = :P3, dataCadastro = :P4 where id = :P5 and idPessoaResponsavel = :P6",
            {Variant(int64_t{membro}), Variant(data), Variant(txtDescricao->Text), Variant(tipo), Variant(hoje),
             Variant(id), Variant(int64_t{idGestor()})});
    limparcampos();
    const int i = cmbFiltro->ItemIndex;
    const TItemBase* item = i >= 0 ? cmbFiltro->Objects(i) : nullptr;
    carregarAnotacoes(idPessoa, item ? item->getCodigo() : std::string());
    carregarUltimasAnotacoes();
    return true;
}

void TWebHomeGestorAnotacoes::limparcampos()
{
    txtNomePessoa->Text.clear();
    txtDataAnotacao->Text.clear();
    txtDescricao->Text.clear();
    rabTipoElogio->Checked = true;
    rabTipoRepreensao->Checked = false;
    rabTipoComentario->Checked = false;
    regionAnotacoes->getButton(0)->title = "Adicionar";
}

void TWebHomeGestorAnotacoes::clickCancelar()
{
    limparcampos();
    const int i = cmbFiltro->ItemIndex;
    const TItemBase* item = i >= 0 ? cmbFiltro->Objects(i) : nullptr;
    if (!idPessoa.empty())
        carregarAnotacoes(idPessoa, item ? item->getCodigo() : std::string());
    regionAnotacoes->HideModal();
}

void TWebHomeGestorAnotacoes::lnkGridExcluir(TIWControl* sender)
{
    TDataSet* ds = dsAnotacoes->DataSet;
    if (sender && ds && ds->Locate("id", Variant(StrToIntDef(sender->Hint, 0))))
    {
        const int64_t id = ds->FieldByName("id").AsInteger();
        if (anotacaoPropria(id))
            SQL("delete from pessoas_anotacoes where id = :P0 and idPessoaResponsavel = :P1",
                {Variant(id), Variant(int64_t{idGestor()})});
    }
    const int i = cmbFiltro->ItemIndex;
    const TItemBase* item = i >= 0 ? cmbFiltro->Objects(i) : nullptr;
    if (!idPessoa.empty())
        carregarAnotacoes(idPessoa, item ? item->getCodigo() : std::string());
    carregarUltimasAnotacoes();
}
