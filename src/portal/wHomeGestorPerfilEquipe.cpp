#include "wHomeGestorPerfilEquipe.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DateTime.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "OrdemNomes.h"
#include "QueryBuilder.h"
#include "funcoes.h"
#include "uColaboradoresSituacoes.h"
#include "uDrawPopUpGrid.h"
#include "uListas.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"
#include "wHomeGestorPerfilEquipeDetalhe.h"

TWebHomeGestorPerfilEquipe::TWebHomeGestorPerfilEquipe(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsEquipe(std::make_unique<TDataSource>())
{
    Title = "Perfil da equipe";
    processor->Template = "webHomeGestorPerfilEquipe.html";
    lblCountEquipe = Create<TIWLabelRH>("lblCountEquipe");
    cmbEquipes = Create<TIWComboboxRH>("cmbEquipes");
    cmbEquipes->Css = "form-control";
    cmbEquipes->RequireSelection = false;
    cmbEquipes->NoSelectionText = "-- TODAS --";
    cmbEquipes->OnChange = [this](TIWControl*) { cmbEquipesChange(); };
    dbgEquipe = Create<TIWDBGridRH>("dbgEquipe");
    dbgEquipe->Css = "table table-striped table-bordered table-hover";
    dbgEquipe->DataSource = dsEquipe.get();
    dbgEquipe->Columns = {{"", "Foto", {}},
                          {"", "Foto", {}},
                          {"codigo", "Matrícula", {}},
                          {"", "Nome", {}},
                          {"cargo", "Cargo", {}},
                          {"funcao", "Função", {}},
                          {"tipo", "Tipo", {}},
                          {"colab_situacao", "Situação", {}}};
    dbgEquipe->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) { dbgEquipeRenderCell(cell, aRow, aCol); };
    dbgEquipe->OnHTMLHeadCol = [this](int aCol, TIWHTMLTag& tag) { dbgEquipeHTMLHeadCol(aCol, tag); };
}

TWebHomeGestorPerfilEquipe::~TWebHomeGestorPerfilEquipe()
{
    dsEquipe->DataSet = nullptr;
}

TGuardaPagina TWebHomeGestorPerfilEquipe::guarda() const
{
    return {aGestor, "perfil_equipe_gestor", false};
}

void TWebHomeGestorPerfilEquipe::IWAppFormCreate()
{
    // The kinds and the situations are there before the base create asks for the member list.
    tiposPessoa = std::make_unique<TStrings>();
    putTipo_PessoaGPE(*tiposPessoa);
    // The situation over the month of the page's creation: a vacation that ended on the 3rd still marks the month.
    if (!funcionariosSituacoes)
    {
        const TDateTime hoje = getDataHoraServidor();
        funcionariosSituacoes = std::make_unique<TFuncionariosSituacoes>(MonthOf(hoje), YearOf(hoje), 0, nullptr, 0);
    }
    TWebModeloHomeGestor::IWAppFormCreate();
    addCssExtraHeader(this, "gestorEquipePerfilEquipe.css");
}

void TWebHomeGestorPerfilEquipe::CarregarColaboradores()
{
    const int32_t equipe = preencherFiltroEquipes(*cmbEquipes, idsEquipes);
    cmbEquipes->Enabled = !idsEquipes.empty();

    dsEquipe->DataSet = nullptr;
    TQueryBuilder membros("equipes_v", "ev");
    TQueryBuilder builder(&membros, "m");
    builder.setFields("p.id, p.codigo, p.nome, p.tipoPessoa, p.inativo, c.nome cargo, f.nome funcao, pf.foto, "
                      "pf.idPessoa, cast(null as varchar(60)) tipo, cast(null as varchar(60)) colab_situacao");
    selecionarMembros(membros, builder, 0, equipe);
    builder.addLeftJoin("cargos", "c", "c.codigo = p.codCargo");
    builder.addLeftJoin("funcoes", "f", "f.codigo = p.codFuncao");
    builder.addLeftJoin("pessoas_fotos", "pf", "pf.idPessoa = p.id");
    builder.setOrderBy(ordemNome("p.nome") + ", p.id");
    qryEquipe = builder.CreateQuery(true);
    qryEquipe->FieldByName("tipo").OnGetText = [this](TField& f, std::string& t, bool d) { textTipoColab(f, t, d); };
    qryEquipe->FieldByName("colab_situacao").OnGetText = [this](TField& f, std::string& t, bool d) {
        textSituacaoColab(f, t, d);
    };
    dsEquipe->DataSet = qryEquipe.get();
    lblCountEquipe->Caption = std::to_string(qryEquipe->RecordCount());
}

void TWebHomeGestorPerfilEquipe::cmbEquipesChange()
{
    escolherEquipe(*cmbEquipes, idsEquipes);
    CarregarColaboradores();
}

void TWebHomeGestorPerfilEquipe::textTipoColab(TField& sender, std::string& text, bool displayText)
{
    (void)displayText;
    TDataSet& ds = sender.DataSet();
    text = ds.IsEmpty() ? std::string() : getDescricao(ds.FieldByName("tipoPessoa").AsString(), tiposPessoa.get());
}

void TWebHomeGestorPerfilEquipe::textSituacaoColab(TField& sender, std::string& text, bool displayText)
{
    (void)displayText;
    text.clear();
    TDataSet& ds = sender.DataSet();
    if (ds.IsEmpty() || !funcionariosSituacoes || !ds.FindField("id") || !ds.FindField("inativo"))
        return;
    const bool ativo = ds.FieldByName("inativo").AsString() == "0";
    const int pos =
        funcionariosSituacoes->getPosSituacoesMovimentacoes(static_cast<int32_t>(ds.FieldByName("id").AsInteger()));
    if (pos < 0)
    {
        text = ativo ? "Ativo" : "Inativo";
        return;
    }
    const auto& situacao = funcionariosSituacoes->fSituacoesColaboradores[static_cast<size_t>(pos)].situacao;
    if (situacao[0] && !ativo)
        text = "Inativo";
    else if (situacao[1])
        text = "Férias";
    else if (situacao[2])
        text = "Afastado";
    else
        text = "Ativo";
}

void TWebHomeGestorPerfilEquipe::dbgEquipeHTMLHeadCol(int aCol, TIWHTMLTag& tag)
{
    tag.AddStringParam("data-class", "expand");
    if (aCol == 0 || aCol == 2 || aCol == 4 || aCol == 6 || aCol == 7)
        tag.AddClass("hidden-xs");
    else if (aCol == 1)
        tag.AddClass("visible-xs");
}

TIWDBImageRH& TWebHomeGestorPerfilEquipe::foto()
{
    TIWDBImageRH& imagem = fotoDaLinha(dsEquipe.get(), "img-responsive person-img");
    imagem.ExtraTagParams = {"width=60", "height=80"};
    imagem.AltText = "Foto de " + dsEquipe->DataSet->FieldByName("nome").AsString();
    return imagem;
}

void TWebHomeGestorPerfilEquipe::dbgEquipeRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    if (aRow == 0)
        return;
    TDataSet& ds = *dsEquipe->DataSet;
    switch (aCol)
    {
    case 0:
        cell.Css = "hidden-xs";
        cell.Markup = marcacaoDaFoto(*this, foto());
        break;
    case 1: {
        cell.Css = "visible-xs";
        TIWDBImageRH& imagem = foto();
        TDrawPopUpGrid popup(false);
        popup.addInfo("Cargo", ds.FieldByName("cargo").AsString());
        popup.addInfo("Tipo", ds.FieldByName("tipo").DisplayText());
        popup.addInfo("Situação", ds.FieldByName("colab_situacao").DisplayText());
        imagem.Container = popup.getHTMLObj();
        cell.Markup = marcacaoDaFoto(*this, imagem);
        break;
    }
    case 3:
        if (ds.FieldByName("id").AsInteger() != 0)
        {
            cell.Link = TIWGridLink{.Hint = ds.FieldByName("id").AsString(),
                                    .Caption = ds.FieldByName("nome").AsString(),
                                    .OnClick = [this](TIWControl* s) { lnkGridEditar(s); }};
        }
        break;
    case 2:
    case 4:
    case 6:
    case 7:
        cell.Css = "hidden-xs";
        break;
    default:
        break;
    }
}

void TWebHomeGestorPerfilEquipe::lnkGridEditar(TIWControl* sender)
{
    abrirPerfilMembro(*this, static_cast<int32_t>(StrToIntDef(sender ? sender->Hint : std::string(), 0)));
}
