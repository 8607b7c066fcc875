#include "wHomeColaboradorListaContatos.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "OrdemNomes.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Util.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"

namespace
{

const char* const kNaoInformado = "Não informado";
const char* const kNaoDisponivel = "Não disponível";
constexpr int kLimite = 50;

std::string ouNaoInformado(const std::string& valor)
{
    return Trim(valor).empty() ? kNaoInformado : valor;
}

// "(ddd) number" for a number of 8 or 9 characters; empty otherwise.
std::string telefoneContato(const std::string& ddd, const std::string& numero)
{
    if (numero.size() == 8)
        return "(" + ddd + ") " + FormatMaskText("9999\\-9999;0;_", numero);
    if (numero.size() == 9)
        return "(" + ddd + ") " + FormatMaskText("99999\\-9999;0;_", numero);
    return {};
}

// The active people whose lower-cased name matches the pattern.
void filtroPessoas(TQueryBuilder& builder, const std::string& alias, const std::string& padrao)
{
    builder.addWhere(alias + "inativo = '0' and lower(" + alias + "nome) like :P0 escape '\\'");
    builder.setParameter(0, Variant(padrao), TFieldType::ftString);
}

} // namespace

TContatoDivulgado contatoDivulgado(const std::string& dadosListaRamais, const std::string& fone,
                                   const std::string& celular, const std::string& email, const std::string& ramal,
                                   const std::string& emailEmpresa)
{
    const char modo = dadosListaRamais.empty() ? ' ' : dadosListaRamais[0];
    TContatoDivulgado c;
    const bool pessoais = modo == 'A' || modo == 'P', profissionais = modo == 'A' || modo == 'F';
    c.fone = pessoais ? ouNaoInformado(fone) : kNaoDisponivel;
    c.celular = pessoais ? ouNaoInformado(celular) : kNaoDisponivel;
    c.email = pessoais ? ouNaoInformado(email) : kNaoDisponivel;
    c.ramal = profissionais ? ouNaoInformado(ramal) : kNaoDisponivel;
    c.emailEmpresa = profissionais ? ouNaoInformado(emailEmpresa) : kNaoDisponivel;
    return c;
}

std::string padraoPesquisa(const std::string& texto)
{
    std::string padrao = "%";
    for (const char c : AnsiLowerCase(texto))
    {
        if (c == '%' || c == '_' || c == '\\')
            padrao += '\\';
        padrao += c;
    }
    return padrao + "%";
}

TWebHomeColaboradorListaContatos::TWebHomeColaboradorListaContatos(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsPessoas(std::make_unique<TDataSource>())
{
    Title = "Lista de contatos";
    processor->Template = "webHomeColaboradorListaContatos.html";
    txtPesquisar = Create<TIWEditRH>("txtPesquisar");
    txtPesquisar->Css = "form-control";
    txtPesquisar->PlaceHolder = "Nome do colaborador";
    lnkPesquisar = Create<TIWLinkRH>("lnkPesquisar");
    lnkPesquisar->Caption = "Pesquisar";
    lnkPesquisar->Css = "btn btn-primary";
    lnkPesquisar->OnClick = [this](TIWControl*) {
        consultaPessoas(true);
        if (!Trim(txtPesquisar->Text).empty() && (!qryPessoas || qryPessoas->IsEmpty()))
        {
            UserMessage("Não foi localizado nenhum colaborador com este nome.");
            consultaPessoas(false);
        }
    };
    grdPessoas = Create<TIWDBGridRH>("grdPessoas");
    grdPessoas->Css = "table table-striped table-hover";
    grdPessoas->ShowTitles = false;
    grdPessoas->DataSource = dsPessoas.get();
    grdPessoas->Columns = {{"", "Foto", ""}, {"", "Nome", ""}};
    grdPessoas->OnRenderCell = [this](TIWGridCell& cell, int, int col) {
        if (col == 0)
        {
            cell.Css = "birthday-img-container";
            TIWDBImageRH& foto = fotoDaLinha(dsPessoas.get(), "img-responsive birthday-person-img");
            foto.AltText = "Foto de " + qryPessoas->FieldByName("nome").AsString();
            cell.Markup = marcacaoDaFoto(*this, foto);
            return;
        }
        cell.Css = "birthday-person-name";
        cell.Link = TIWGridLink{.Hint = qryPessoas->FieldByName("id").AsString(),
                                .Caption = qryPessoas->FieldByName("nome").AsString(),
                                .OnClick = [this](TIWControl* s) { MostrarDadosClick(s); }};
    };

    regionListaRamais = criarModal(*this, "regionListaRamais",
                                   {.modelo = "regionListaContatos.html", .titulo = "Informações do Colaborador"});
    for (auto [campo, nome] : {std::pair{&lblNome, "lblNome"},
                               {&lblApelido, "lblApelido"},
                               {&lblDepartamento, "lblDepartamento"},
                               {&lblCargo, "lblCargo"},
                               {&lblFone, "lblFone"},
                               {&lblCelular, "lblCelular"},
                               {&lblEmail, "lblEmail"},
                               {&lblRamal, "lblRamal"},
                               {&lblEmailProfi, "lblEmailProfi"}})
        *campo = regionListaRamais->Create<TIWLabelRH>(nome);
    imgFotoColab = regionListaRamais->Create<TIWDBImageRH>("imgFotoColab");
    imgFotoColab->Css = "profile-img";
    imgFotoColab->DataSource = dsPessoas.get();
    imgFotoColab->DataField = "foto";
}

TWebHomeColaboradorListaContatos::~TWebHomeColaboradorListaContatos()
{
    dsPessoas->DataSet = nullptr;
}

void TWebHomeColaboradorListaContatos::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    regionListaRamais->addButton("Fechar", "btn btn-default");
    TQueryBuilder builder("portal_configuracao");
    builder.setFields("id, dadosListaRamais");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    configurado = !q->IsEmpty() && !q->FieldByName("dadosListaRamais").IsNull();
    dadosListaRamais = configurado ? Trim(q->FieldByName("dadosListaRamais").AsString()) : "";
    consultaPessoas(false);
    addCssExtraHeader(this, "colaboradorPortalListaContatos.css");
    imgFotoColab->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-big.png";
}

void TWebHomeColaboradorListaContatos::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    if (dadosListaRamais == "P")
        AddToInitProc("fieldsetControl('DadosProfi');");
    else if (dadosListaRamais == "F")
        AddToInitProc("fieldsetControl('DadosPessoais');");
}

void TWebHomeColaboradorListaContatos::consultaPessoas(bool pesquisa)
{
    dsPessoas->DataSet = nullptr;
    qryPessoas.reset();
    const std::string texto = Trim(txtPesquisar->Text);
    if (texto.empty() || !pesquisa)
        return;
    const std::string padrao = padraoPesquisa(texto);
    TQueryBuilder contagem("pessoas");
    contagem.setFields("count(*) qtd");
    filtroPessoas(contagem, "", padrao);
    const int64_t qtd = contagem.CreateQuery(true)->FieldByName("qtd").AsInteger();
    if (qtd == 0)
        return;
    // The page's "aviso" says that only part of the result is listed.
    AddToInitProc(qtd > kLimite ? "fieldsetControl('aviso');" : "fieldsetControl('aviso','none');");
    TQueryBuilder builder("pessoas", "p");
    builder.setFields("p.id, p.codigo, d.nome departamento, p.nome, p.fone_ddd, p.fone_Numero fone, "
                      "p.celular_numero celular, p.celular_ddd, p.email, p.emailempresa, p.ramal, p.apelido, "
                      "pf.foto, c.nome cargo");
    builder.addLeftJoin("pessoas_fotos", "pf", "pf.idpessoa = p.id");
    builder.addLeftJoin("departamentos", "d", "d.codigo = p.coddepartamento");
    builder.addLeftJoin("cargos", "c", "c.codigo = p.codcargo");
    filtroPessoas(builder, "p.", padrao);
    builder.setOrderBy(ordemNome("p.nome"));
    builder.setLimit(kLimite);
    qryPessoas = builder.CreateQuery(true);
    dsPessoas->DataSet = qryPessoas.get();
}

void TWebHomeColaboradorListaContatos::MostrarDadosClick(TIWControl* sender)
{
    if (!configurado)
    {
        UserMessage("Há problemas com as configurações do servidor. Favor entrar em contato com o departamento "
                    "responsável.");
        return;
    }
    // Only a person the page itself listed.
    const int64_t id = sender ? StrToIntDef(sender->Hint, 0) : 0;
    if (id <= 0 || !qryPessoas || !qryPessoas->Locate("id", Variant(id)))
        return;
    auto campo = [this](const char* nome) { return qryPessoas->FieldByName(nome).AsString(); };
    lblNome->Caption = campo("nome");
    lblApelido->Caption = campo("apelido");
    lblDepartamento->Caption = campo("departamento");
    lblCargo->Caption = campo("cargo");
    if (dadosListaRamais.empty() || std::string("AFP").find(dadosListaRamais[0]) == std::string::npos)
    {
        regionListaRamais->ShowModal();
        return;
    }
    const TContatoDivulgado c =
        contatoDivulgado(dadosListaRamais, telefoneContato(campo("fone_ddd"), Trim(campo("fone"))),
                         telefoneContato(campo("celular_ddd"), Trim(campo("celular"))), campo("email"), campo("ramal"),
                         campo("emailempresa"));
    lblFone->Caption = c.fone;
    lblCelular->Caption = c.celular;
    lblEmail->Caption = c.email;
    lblRamal->Caption = c.ramal;
    lblEmailProfi->Caption = c.emailEmpresa;
    regionListaRamais->ShowModal();
}
