/*
 * Three pages of the employee's area: personal data with contacts that can be edited, documents,
 * and the history of movements. Each runs the base class's create and render handlers before its
 * own, and the first two fill their labels from the record colaborador() gives. Edited contacts go
 * from the boxes through validation to the database, after which the record is read again so that
 * the labels follow. The movements page runs its own query when created, and its grid turns each
 * row into text cell by cell.
 */
#include "wHomeColaboradorDadosPessoais.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uListas.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"

namespace
{

// The record's number with its hyphen when it has eight or nine characters, as shown and as edited.
std::string numeroTelefone(TExADOQuery& q, const std::string& numero)
{
    const std::string n = Trim(textoCampo(q, numero));
    // In these masks a backslash marks the next character as literal, and the 0 after the
    // semicolon says the value comes without the literals. So "32654321" becomes "3265-4321" and
    // "987654321" becomes "98765-4321"; a number of another length, such as "12345", is returned
    // as it is, only trimmed.
    if (n.size() == 8)
        return FormatMaskText("9999\\-9999;0;_", n);
    if (n.size() == 9)
        return FormatMaskText("99999\\-9999;0;_", n);
    return n;
}

// The telephone as the record has it: "(ddd) " when there is an area code, the number with its hyphen.
std::string telefone(TExADOQuery& q, const std::string& ddd, const std::string& numero)
{
    // With area code "11" and number "987654321" the result is "(11) 98765-4321"; without an area
    // code just "98765-4321".
    const std::string n = numeroTelefone(q, numero);
    const std::string d = Trim(textoCampo(q, ddd));
    return d.empty() ? n : "(" + d + ") " + n;
}

// Gives the description of a code from one of the system's lists, the filling function being
// passed in so that marital status and states share the code. The list is built for this one
// lookup, and the description is copied out before the list's items are freed.
std::string descricaoLista(void (*lista)(TStrings&), const std::string& codigo)
{
    TStrings itens;
    lista(itens);
    std::string d = getDescricao(codigo, &itens);
    TWebModelo::freeItemsLista(&itens);
    return d;
}

} // namespace

// Personal data.

TWebHomeColaboradorDadosPessoais::TWebHomeColaboradorDadosPessoais(TIWApplication& app) : TWebModeloHomeColaborador(app)
{
    Title = "Dados pessoais";
    processor->Template = "webHomeColaboradorDadosPessoais.html";
    imgColaborador = Create<TIWDBImageRH>("imgColaborador");
    imgColaborador->Css = "profile-img";
    imgColaborador->AltText = "Foto do colaborador";
    imgColaborador->DataSource = DataSource1;
    imgColaborador->DataField = "foto";
    // These labels need no member: the binding to the record fills them, and the code does not
    // refer to them again. The names have to match those the page template uses.
    for (const auto& [nome, campo] :
         std::initializer_list<std::pair<const char*, const char*>>{{"lblNome", "colab_nome"},
                                                                    {"lblApelido", "apelido"},
                                                                    {"lblDataNascimento", "datanascimento"},
                                                                    {"lblEscolaridade", "grau_nome"},
                                                                    {"lblLogradouro", "end_logradouro"},
                                                                    {"lblCidade", "end_cidade"},
                                                                    {"lblBairro", "end_bairro"},
                                                                    {"lblNumero", "end_numero"},
                                                                    {"lblCep", "end_cep"},
                                                                    {"lblEmailProfissional", "emailempresa"},
                                                                    {"lblComplemento", "end_complemento"}})
        rotulo(nome, campo);
    // Kept as members, unlike the labels above, because setEdicao hides them while their boxes are
    // shown.
    lblEmailPessoal = rotulo("lblEmailPessoal", "email");
    lblRamal = rotulo("lblRamal", "ramal");
    // Not bound to a field: their text is put together at each render, from two fields for the
    // telephones and from a list for the marital status.
    lblEstadoCivil = Create<TIWLabelRH>("lblEstadoCivil");
    lblTelefone = Create<TIWLabelRH>("lblTelefone");
    lblCelular = Create<TIWLabelRH>("lblCelular");
    txtEmailPessoal = caixa("txtEmailPessoal", "form-control", 60);
    txtEmailPessoal->InputType = "email";
    txtTelefoneDDD = caixa("txtTelefoneDDD", "form-control input-phone-ddd", 2);
    // Ten characters leave room for nine digits and the hyphen numeroTelefone adds, as in
    // "98765-4321"; a smaller limit would not fit the value the box starts with.
    txtTelefoneNumero = caixa("txtTelefoneNumero", "form-control input-phone", 10);
    txtCelularDDD = caixa("txtCelularDDD", "form-control input-phone-ddd", 2);
    txtCelularNumero = caixa("txtCelularNumero", "form-control input-phone", 10);
    txtRamal = caixa("txtRamal", "form-control input-phone", 5);
    lnkAlterar = criarBotao(*this, "lnkAlterar", "Alterar", "btn btn-primary", {}, TIconPosition::ipLeft,
                            [this](TIWControl*) { setEdicao(true); });
    lnkSalvar = criarBotao(*this, "lnkSalvar", "Salvar", "btn btn-primary", {}, TIconPosition::ipLeft,
                           [this](TIWControl*) { lnkSalvarClick(); });
    // Cancelling only leaves edit mode. What was typed stays in the hidden boxes until editing
    // begins again, when setEdicao loads them from the record.
    lnkCancelar = criarBotao(*this, "lnkCancelar", "Cancelar", "btn btn-default", {}, TIconPosition::ipLeft,
                             [this](TIWControl*) { setEdicao(false); });
}

TIWDBLabelRH* TWebHomeColaboradorDadosPessoais::rotulo(const std::string& nome, const std::string& campo)
{
    // Binds to DataSource1, so the label follows the employee's record, also after it is read
    // again.
    auto* l = Create<TIWDBLabelRH>(nome);
    l->DataSource = DataSource1;
    l->DataField = campo;
    return l;
}

TIWEditRH* TWebHomeColaboradorDadosPessoais::caixa(const std::string& nome, const std::string& css, int tamanho)
{
    auto* e = Create<TIWEditRH>(nome);
    e->Css = css;
    // The limit acts on what is typed in the browser; the contents are checked by validar.
    e->MaxLength = tamanho;
    return e;
}

void TWebHomeColaboradorDadosPessoais::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    addCssExtraHeader(this, "colaboradorDadosPessoais.css");
    imgColaborador->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-big.png";
    // The page opens read-only. With false, setEdicao does not touch the record and only sets what
    // is visible.
    setEdicao(false);
}

void TWebHomeColaboradorDadosPessoais::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    TExADOQuery& q = colaborador();
    // Put together at each render, so the new numbers show as soon as lnkSalvarClick has read the
    // record again.
    lblTelefone->Caption = telefone(q, "fone_ddd", "fone_numero");
    lblCelular->Caption = telefone(q, "celular_ddd", "celular_numero");
    // The mask goes on the field because lblCep is bound to it and gets no caption here:
    // "01310100" shows as "01.310-100". It is set at each render, since reading the record again
    // may bring new field objects, and a record without the field is passed over.
    if (TField* cep = q.FindField("end_cep"))
        cep->EditMask = "00\\.000\\-000;0;_";
    lblEstadoCivil->Caption = descricaoLista(putEstadoCivil, textoCampo(q, "estadocivil"));
    // While editing, the boxes stand in for the contacts they change: their read-only list goes, titles and all.
    if (fEdicao)
    {
        AddToInitProc("fieldsetControl('divEdicaoContato');");
        AddToInitProc("controlVisibleFalse('dlContato');");
    }
}

void TWebHomeColaboradorDadosPessoais::setEdicao(bool edicao)
{
    // The boxes start from the record when editing begins and keep what is typed until it is saved or cancelled: a
    // refused save shows its reason over the employee's own entry, to be mended.
    if (edicao && !fEdicao)
    {
        TExADOQuery& q = colaborador();
        txtTelefoneDDD->Text = textoCampo(q, "fone_ddd");
        txtTelefoneNumero->Text = numeroTelefone(q, "fone_numero");
        txtCelularDDD->Text = textoCampo(q, "celular_ddd");
        txtCelularNumero->Text = numeroTelefone(q, "celular_numero");
        txtEmailPessoal->Text = textoCampo(q, "email");
        txtRamal->Text = textoCampo(q, "ramal");
    }
    // Changed only after the test above, which needs the previous state to tell the start of
    // editing from a repeated call that must not overwrite what was typed.
    fEdicao = edicao;
    lnkAlterar->Visible = !edicao;
    for (TIWControl* c :
         std::initializer_list<TIWControl*>{lnkSalvar, lnkCancelar, txtEmailPessoal, txtTelefoneDDD, txtTelefoneNumero,
                                            txtCelularDDD, txtCelularNumero, txtRamal})
        c->Visible = edicao;
    // Exactly the labels whose values have a box; the rest of the page looks the same in both
    // states.
    for (TIWControl* c : std::initializer_list<TIWControl*>{lblEmailPessoal, lblTelefone, lblRamal, lblCelular})
        c->Visible = !edicao;
}

TContatoColaborador TWebHomeColaboradorDadosPessoais::contatoDigitado() const
{
    // The values go by position, so their order has to follow the fields of TContatoColaborador;
    // as they are all texts, the compiler would not notice two swapped. They are passed as typed,
    // hyphen included.
    return {txtTelefoneDDD->Text,   txtTelefoneNumero->Text, txtCelularDDD->Text,
            txtCelularNumero->Text, txtEmailPessoal->Text,   txtRamal->Text};
}

bool TWebHomeColaboradorDadosPessoais::validar()
{
    // An empty answer means the contacts are accepted. Otherwise the reason is shown and the
    // caller stops, leaving the page in edit mode with the entry intact.
    const std::string erro = validarContato(contatoDigitado());
    if (!erro.empty())
        UserMessage(erro);
    return erro.empty();
}

void TWebHomeColaboradorDadosPessoais::lnkSalvarClick()
{
    // Outside editing the boxes may be empty or hold a cancelled entry, so a click arriving then
    // must not save them over the record.
    if (!fEdicao || !validar())
        return;
    // Leaving edit mode does not change the boxes' text, so contatoDigitado still gives the values
    // validar has just accepted.
    setEdicao(false);
    gravarContato(idColaborador(), contatoDigitado());
    // The labels read from the record in memory, which would go on showing the old contacts
    // without this.
    reabrirColaborador();
}

// Documents.

TWebHomeColaboradorDadosDocumentos::TWebHomeColaboradorDadosDocumentos(TIWApplication& app)
    : TWebModeloHomeColaborador(app)
{
    Title = "Documentos";
    processor->Template = "webHomeColaboradorDadosDocumentos.html";
    // Each label is paired with its field and kept in fCampos, which the render walks through.
    // Another plain field needs only a new pair here and its label in the template.
    for (const auto& [nome, campo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"lblNumeroIdentidade", "rg_numero"},
             {"lblEmissao", "rg_dataEmissao"},
             {"lblIdentidadeOrgao", "rg_Orgao"},
             {"lblReservista", "reservista_numero"},
             {"lblCTPSNumero", "ctps_numero"},
             {"lblCTPSSerie", "ctps_serie"},
             {"lblTituloEleitoralNumero", "eleitor_Numero"},
             {"lblTituloEleitoralZona", "eleitor_Zona"},
             {"lblTituloEleitoralSecao", "eleitor_Secao"},
             {"lblTituloEleitoralMunicipio", "eleitor_Municipio"},
             {"lblCNHNumero", "habilitacao_Numero"},
             {"lblCNHCategoria", "habilitacao_Categoria"},
             {"lblCNHEmissao", "habilitacao_dataEmissao"},
             {"lblCNHValidade", "habilitacao_dataValidade"},
             {"lblCNHPrimeiraHabi", "habilitacao_dataprimeira"}})
        fCampos.emplace_back(Create<TIWLabelRH>(nome), campo);
    // Left out of fCampos because their values are not shown as stored: the two states are looked
    // up in a list, and the CPF and PIS numbers get a mask.
    lblIdentidadeEstado = Create<TIWLabelRH>("lblIdentidadeEstado");
    lblCTPSEstado = Create<TIWLabelRH>("lblCTPSEstado");
    lblCPF = Create<TIWLabelRH>("lblCPF");
    lblPIS = Create<TIWLabelRH>("lblPIS");
}

void TWebHomeColaboradorDadosDocumentos::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    addCssExtraHeader(this, "colaboradorDadosDocumentos.css");
}

void TWebHomeColaboradorDadosDocumentos::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    TExADOQuery& q = colaborador();
    for (auto& [label, campo] : fCampos)
    {
        // An employee without a record, or a record without the field, gives a blank label instead
        // of an error.
        TField* f = q.IsEmpty() ? nullptr : q.FindField(campo);
        // DisplayText gives the value as the field formats it for display, which matters for the
        // dates among these fields.
        label->Caption = f ? f->DisplayText() : std::string();
    }
    lblIdentidadeEstado->Caption = descricaoLista(putEstados, textoCampo(q, "rg_uf"));
    lblCTPSEstado->Caption = descricaoLista(putEstados, textoCampo(q, "ctps_Uf"));
    // The masks are for eleven digits without punctuation: "01234567890" becomes "012.345.678-90"
    // as a CPF and "012.34567.89-0" as a PIS.
    lblCPF->Caption = FormatMaskText("000\\.000\\.000\\-00;0;_", textoCampo(q, "cpf"));
    lblPIS->Caption = FormatMaskText("000\\.00000\\.00\\-0;0;_", textoCampo(q, "pis"));
}

// Movements.

TWebHomeColaboradorMovimentacoes::TWebHomeColaboradorMovimentacoes(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsMovimentacoes(std::make_unique<TDataSource>())
{
    Title = "Movimentações";
    processor->Template = "webHomeColaboradorMovimentacoes.html";
    dbgMovimentacoes = Create<TIWDBGridRH>("dbgMovimentacoes");
    dbgMovimentacoes->Css = "table table-striped table-bordered table-hover";
    dbgMovimentacoes->DataSource = dsMovimentacoes.get();
    // OnRenderCell goes by these positions, 0 to 5, so moving a column means changing its cases
    // too. Columns without a field name get their text there; only column 4 is bound. Columns 2
    // and 3 hold the same number of days, one for wider screens and the other, with a shorter
    // title, for phones.
    dbgMovimentacoes->Columns = {{"", "Data inicial", ""},          {"", "Data final", ""},
                                 {"", "Qtd. de dias", "hidden-xs"}, {"", "Dias", "visible-xs"},
                                 {"descSituacao", "Situação", ""},  {"", "Movimentação", "hidden-xs"}};
    dbgMovimentacoes->OnRenderCell = [this](TIWGridCell& cell, int row, int col) {
        // Set before the header row is left below, so that titles and cells of a column are hidden
        // or shown together.
        if (col == 2 || col == 5)
            cell.Css = "hidden-xs";
        else if (col == 3)
            cell.Css = "visible-xs";
        // Row 0 is the header, which keeps the titles given in Columns and has no record behind
        // it.
        if (row == 0)
            return;
        TExADOQuery& q = *qryMovimentacoes;
        const TField& ini = q.FieldByName("dataInicial");
        const TField& fim = q.FieldByName("dataFinal");
        // A movement still without a final date counts as 0 days, which the cases below show as a
        // blank cell and not as "0".
        const int dias = fim.IsNull() ? 0 : diasMovimentacao(ini.AsDateTime(), fim.AsDateTime());
        switch (col)
        {
        case 0:
            cell.Text = ini.IsNull() ? "" : DateToStr(ini.AsDateTime());
            break;
        case 1:
            cell.Text = fim.IsNull() ? "" : DateToStr(fim.AsDateTime());
            break;
        case 2:
        case 3:
            cell.Text = dias > 0 ? std::to_string(dias) : "";
            break;
        case 5:
            // Keeps a long description to its first 100 characters, so that one row does not
            // stretch the grid.
            cell.Text = Copy(q.FieldByName("descMovime").AsString(), 1, 100);
            break;
        // Column 4 keeps the text its bound field gave.
        default:
            break;
        }
    };
    dbgMovimentacoes->OnHTMLHeadCol = [](int col, TIWHTMLTag& tag) {
        if (col == 0)
            tag.AddStringParam("data-hide", "phone");
        else
            tag.AddStringParam("data-class", "expand");
    };
}

TWebHomeColaboradorMovimentacoes::~TWebHomeColaboradorMovimentacoes()
{
    // Unhooked before the members are destroyed, so that the source cannot be left pointing to a
    // deleted query.
    dsMovimentacoes->DataSet = nullptr;
}

void TWebHomeColaboradorMovimentacoes::IWAppFormCreate()
{
    // The base handler goes first, as the query below needs the employee's id.
    TWebModeloHomeColaborador::IWAppFormCreate();
    TQueryBuilder builder("pessoas_movimentacoes", "pm");
    builder.setFields("pm.dataInicial,pm.dataFinal,tm.descricaoresumida descMovime,ts.descricao descSituacao");
    // Left joins keep a movement in the list when its code has no entry in these tables; its
    // description is then empty.
    builder.addLeftJoin("tabela_movimentacoes", "tm", "pm.codmovimentacao = tm.codigo");
    builder.addLeftJoin("tabela_situacoes", "ts", "pm.codsituacao = ts.codigo");
    builder.addWhere("pm.idpessoa = :P0");
    // Parameter 0 is the :P0 of the condition above. It limits the history to the employee whose
    // page this is.
    builder.setParameter(0, Variant(int64_t{idColaborador()}), TFieldType::ftInteger);
    // The most recent movement comes first.
    builder.setOrderBy("pm.dataInicial desc");
    qryMovimentacoes = builder.CreateQuery(true);
    dsMovimentacoes->DataSet = qryMovimentacoes.get();
    addCssExtraHeader(this, "colaboradorMovimentacoes.css");
}

void TWebHomeColaboradorMovimentacoes::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    // The grid and the page's "semInformacao" element take turns: with no movements the grid is
    // hidden and the element is left alone, otherwise the script hides the element.
    dbgMovimentacoes->Visible = !qryMovimentacoes->IsEmpty();
    if (dbgMovimentacoes->Visible)
        AddReadyLine("$(\"#semInformacao\").hide();");
}
