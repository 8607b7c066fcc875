#include "wCadastroCandidatoCatalogo.h"

#include "CustomQuery.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLinkRH.h"
#include "IWListboxRH.h"
#include "IWModalRH.h"
#include "IWServer.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "uListas.h"
#include "wFuncoesWeb.h"

#include <algorithm>

namespace
{

int32_t inteiro(const TField& f)
{
    return f.IsNull() ? 0 : static_cast<int32_t>(f.AsInteger());
}

// The description of a code in a value list ("" when absent).
std::string descricaoLista(void (*lista)(TStrings&), const std::string& codigo)
{
    TStrings itens;
    lista(itens);
    std::string nome;
    for (int i = 0; i < itens.Count(); ++i)
        if (const TItemBase* item = itens.Objects(i); item && Trim(item->getCodigo()) == Trim(codigo))
        {
            nome = item->getNome();
            break;
        }
    freeListItems(&itens);
    return nome;
}

const TPassoCatalogo kHabilidades{
    "cadastro_habilidades",
    "webCadastroCandidatoHabilidades.html",
    "cand_habilidades",
    "idHabilidade",
    "tabela_habilidades",
    "idHabilidade",
    "lnkSelecionarHab",
    "Selecionar habilidade",
    "regionHabilidades",
    "regionCadastroCandidatoHabilidades.html",
    "Habilidades",
    "Selecione a habilidade desejada.",
    "lstHabilidades",
    "Habilidade não informada",
    "Habilidade já cadastrada",
    "candidatoCadastroHabilidades.css",
    {"Habilidade(s)", "Excluir"},
};

const TPassoCatalogo kCompetencias{
    "cadastro_competencias",
    "webCadastroCandidatoCompetencias.html",
    "cand_competencias",
    "idCompetencia",
    "tabela_competencias",
    "tmpid",
    "lnkSelecionar",
    "Selecionar competência",
    "regionCompetencias",
    "regionCadastroCandidatoCompetencias.html",
    "Competências",
    "Selecione a competência desejada.",
    "lstCompetencias",
    "Competência não informada",
    "Competência já selecionada",
    "candidatoCadastroCompetencias.css",
    {"Competência(s)", "Tipo", "Excluir"},
};

const TPassoCatalogo kIdiomas{
    "cadastro_idiomas",
    "webCadastroCandidatoIdiomas.html",
    "cand_idiomas",
    "idIdioma",
    "tabela_idiomas",
    "idIdioma",
    "lnkSelecionarIdi",
    "Selecionar idioma",
    "regionIdiomas",
    "regionCadastroCandidatoIdiomas.html",
    "Idiomas",
    "Selecione o idioma e o nível desejado.",
    "lstIdiomas",
    "Idioma não informado",
    "Idioma já selecionado",
    "candidatoCadastroIdiomas.css",
    {"Idioma(s)", "Nível", "Excluir"},
};

} // namespace

TwebCadastroCandidatoCatalogo::TwebCadastroCandidatoCatalogo(TIWApplication& app, const TPassoCatalogo& passo)
    : TwebCadastroCandidato(app), fPasso(passo), lista(passo.tabela, "idCandidato")
{
    processor->Template = passo.modelo;
    dsLista.DataSet = &lista.memoria();

    grid = Create<TIWDBGridRH>("grid" + std::string(passo.nomeJanela).substr(6));
    grid->Css = "table table-striped table-bordered table-hover";
    grid->DataSource = &dsLista;
    for (const char* titulo : passo.titulos)
        grid->Columns.push_back({"", titulo, ""});
    grid->OnHTMLHeadCol = [](int, TIWHTMLTag& tag) { tag.AddStringParam("data-class", "expand"); };
    grid->OnRenderCell = [this](TIWGridCell& c, int r, int col) { renderCell(c, r, col); };

    // Beside its caption: an icon alone would leave the button without a name.
    lnkSelecionar =
        criarBotao(*this, passo.nomeLink, passo.textoLink, "btn btn-default btn-perquisar",
                   "glyphicon glyphicon-search", TIconPosition::ipLeft, [this](TIWControl*) { lnkSelecionarClick(); });

    busca = criarJanelaPesquisa(
        *this,
        {passo.nomeJanela, passo.modeloJanela, passo.tituloJanela, passo.mensagemJanela, passo.nomeLista, "txtPesquisa",
         "lnkPesquisar", passo.catalogo, "id", "nome", true},
        [this](TIWControl*) { lnkPesquisarAsyncClick(); }, [this](TIWControl*) { adicionar(); });
}

TwebCadastroCandidatoCatalogo::~TwebCadastroCandidatoCatalogo()
{
    dsLista.DataSet = nullptr;
}

void TwebCadastroCandidatoCatalogo::IWAppFormCreate()
{
    TwebCadastroCandidato::IWAppFormCreate();
    addCssExtraHeader(this, fPasso.css);
}

void TwebCadastroCandidatoCatalogo::load()
{
    mostrarPopUp = false;
}

void TwebCadastroCandidatoCatalogo::setup()
{
    if (MontarQuery)
        return;
    lista.carregar(Id);
    MontarQuery = true;
}

void TwebCadastroCandidatoCatalogo::IWAppFormRender()
{
    // The window's state is written with the page's start-up lines, during the frame's render.
    if (mostrarPopUp)
    {
        busca.janela->ShowModal();
        mostrarPopUp = false;
    }
    TwebCadastroCandidato::IWAppFormRender();
    lerCatalogo();
}

void TwebCadastroCandidatoCatalogo::lerCatalogo()
{
    fCatalogo.clear();
    if (!MontarQuery || memoria().IsEmpty())
        return;
    const std::vector<std::string> extras = colunasCatalogo();
    std::string campos = "id, nome";
    for (const std::string& c : extras)
        campos += ", " + c;
    TQueryBuilder builder(fPasso.catalogo);
    builder.setFields(campos);
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
    {
        auto& linha = fCatalogo[inteiro(q->FieldByName("id"))];
        linha["nome"] = q->FieldByName("nome").AsString();
        for (const std::string& c : extras)
            linha[c] = q->FieldByName(c).AsString();
    }
}

std::string TwebCadastroCandidatoCatalogo::valorCatalogo(const std::string& coluna)
{
    const auto linha = fCatalogo.find(inteiro(memoria().FieldByName(fPasso.colunaItem)));
    if (linha == fCatalogo.end())
        return {};
    const auto valor = linha->second.find(coluna);
    return valor == linha->second.end() ? std::string() : valor->second;
}

std::string TwebCadastroCandidatoCatalogo::nomeItem()
{
    return valorCatalogo("nome");
}

std::string TwebCadastroCandidatoCatalogo::textoCelula(int coluna)
{
    return coluna == 0 ? nomeItem() : std::string();
}

void TwebCadastroCandidatoCatalogo::renderCell(TIWGridCell& cell, int aRow, int aCol)
{
    if (aRow == 0 || memoria().IsEmpty())
        return;
    const int botao = static_cast<int>(fPasso.titulos.size()) - 1;
    if (aCol != botao)
    {
        cell.Text = textoCelula(aCol);
        return;
    }
    cell.Css = "btn-container";
    const int32_t chave = inteiro(memoria().FieldByName(fPasso.chave));
    if (chave == 0)
        return;
    cell.Link = TIWGridLink{.Hint = std::to_string(chave),
                            .Css = "btn btn-danger",
                            .Confirmation = "Confirmar exclusão de registro?",
                            .OnClick = [this](TIWControl* s) { excluir(s); },
                            .Icon = {"fa fa-trash-o", TIconPosition::ipOnly}};
}

void TwebCadastroCandidatoCatalogo::lnkSelecionarClick()
{
    busca.abrir();
    depoisDeListar();
}

void TwebCadastroCandidatoCatalogo::lnkPesquisarAsyncClick()
{
    busca.pesquisar();
    depoisDeListar();
}

void TwebCadastroCandidatoCatalogo::adicionar()
{
    busca.janela->HideModal();
    if (!MontarQuery)
        setup();
    const std::string codigo = busca.escolhido();
    if (codigo.empty())
    {
        Application().ShowMessage(fPasso.itemFaltando);
        mostrarPopUp = true;
        return;
    }
    if (!podeAdicionar())
    {
        mostrarPopUp = true;
        return;
    }
    const int32_t item = std::atoi(codigo.c_str());
    TDataSet& m = memoria();
    if (m.Locate(fPasso.colunaItem, Variant(static_cast<int64_t>(item))))
    {
        Application().ShowMessage(fPasso.itemRepetido);
        mostrarPopUp = true;
        return;
    }
    lista.novo();
    m.FieldByName("idCandidato").setAsInteger(std::max<int32_t>(Id, 0));
    m.FieldByName(fPasso.colunaItem).setAsInteger(item);
    preencherLinha(m);
    m.Post();
}

void TwebCadastroCandidatoCatalogo::excluir(TIWControl* sender)
{
    if (!sender || !MontarQuery)
        return;
    const int chave = std::atoi(sender->Hint.c_str());
    TDataSet& m = memoria();
    if (chave == 0 || !m.Locate(fPasso.chave, Variant(static_cast<int64_t>(chave))))
        return;
    lista.excluir(static_cast<int>(m.FieldByName("tmpid").AsInteger()));
}

void TwebCadastroCandidatoCatalogo::salvar()
{
    TwebCadastroCandidato::salvar();
    if (salvou)
        gravarLista();
}

void TwebCadastroCandidatoCatalogo::gravarLista()
{
    if (!MontarQuery)
        return;
    try
    {
        lista.gravar(Id, colunasGravadas());
    }
    catch (const EBaseException& e)
    {
        salvou = false;
        UserMessage("Erro no cadastro: as informações deste passo não foram gravadas.\n\rErro ocorrido: " +
                        TIWServer::UserErrorMessage(e, "cadastro em " + ClassName()),
                    "Erro no cadastro", 16);
    }
}

// Skills.

TWebCadastroCandidatoHabilidades::TWebCadastroCandidatoHabilidades(TIWApplication& app)
    : TwebCadastroCandidatoCatalogo(app, kHabilidades)
{
}

void TWebCadastroCandidatoHabilidades::SalvarHabilidades()
{
    gravarLista();
}

// Competences.

TwebCadastroCandidatoCompetencias::TwebCadastroCandidatoCompetencias(TIWApplication& app)
    : TwebCadastroCandidatoCatalogo(app, kCompetencias)
{
}

std::string TwebCadastroCandidatoCompetencias::textoCelula(int coluna)
{
    return coluna == 1 ? descricaoLista(putTipoCompetencia, valorCatalogo("tipoCompetencia"))
                       : TwebCadastroCandidatoCatalogo::textoCelula(coluna);
}

void TwebCadastroCandidatoCompetencias::SalvarCompetencias()
{
    gravarLista();
}

// Languages.

TwebCadastroCandidatoIdiomas::TwebCadastroCandidatoIdiomas(TIWApplication& app)
    : TwebCadastroCandidatoCatalogo(app, kIdiomas)
{
    cmbNivelIdioma = busca.janela->Create<TIWComboboxRH>("cmbNivelIdioma");
    cmbNivelIdioma->Css = "form-control";
}

void TwebCadastroCandidatoIdiomas::load()
{
    TwebCadastroCandidatoCatalogo::load();
    preencherCombo(cmbNivelIdioma, putNivelIdioma);
}

void TwebCadastroCandidatoIdiomas::depoisDeListar()
{
    cmbNivelIdioma->Enabled = !busca.lista->Items.empty();
}

bool TwebCadastroCandidatoIdiomas::podeAdicionar()
{
    if (!codigoCombo(cmbNivelIdioma).empty())
        return true;
    Application().ShowMessage("Nível não informado");
    erro = cmbNivelIdioma;
    return false;
}

void TwebCadastroCandidatoIdiomas::preencherLinha(TDataSet& linha)
{
    linha.FieldByName("nivel").setAsInteger(std::atoi(codigoCombo(cmbNivelIdioma).c_str()));
}

std::string TwebCadastroCandidatoIdiomas::textoCelula(int coluna)
{
    if (coluna != 1)
        return TwebCadastroCandidatoCatalogo::textoCelula(coluna);
    // The level as the window's level box names it.
    const std::string nivel = memoria().FieldByName("nivel").AsString();
    for (int i = 0; i < static_cast<int>(cmbNivelIdioma->Items.size()); ++i)
        if (const TItemBase* item = cmbNivelIdioma->Objects(i); item && Trim(item->getCodigo()) == Trim(nivel))
            return item->getNome();
    return {};
}

void TwebCadastroCandidatoIdiomas::SalvarIdiomas()
{
    gravarLista();
}
