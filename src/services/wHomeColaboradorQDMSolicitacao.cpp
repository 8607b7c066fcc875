#include "wHomeColaboradorQDMSolicitacao.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "IWApplication.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uDrawPopUpGrid.h"
#include "uQDMPaginas.h"
#include "uQDMUserSession.h"
#include "uRestWSUtils.h"
#include "wFuncoesWeb.h"
#include "wHomeColaboradorQDMForm.h"

#include <set>

TWebHomeColaboradorQDMSolicitacao::TWebHomeColaboradorQDMSolicitacao(TIWApplication& app)
    : TWebModeloHomeColaboradorQDM(app), dsFluxos(std::make_unique<TDataSource>())
{
    Title = "Nova solicitação";
    processor->Template = "webHomeColaboradorQDMSolicitacao.html";
    lblInformacao = Create<TIWLabelRH>("lblInformacao");
    dbgFluxo = Create<TIWDBGridRH>("dbgFluxo");
    dbgFluxo->Css = "table table-striped table-bordered table-hover";
    dbgFluxo->DataSource = dsFluxos.get();
    dbgFluxo->Columns = {
        {"", "", {}}, {"nome", "Nome", {}}, {"descricao", "Descrição", {}}, {"", "", {}}, {"", "", {}}};
    dbgFluxo->OnRenderCell = [this](TIWGridCell& c, int r, int col) { dbgFluxoRenderCell(c, r, col); };
    dbgFluxo->OnHTMLHeadCol = [](int aCol, TIWHTMLTag& tag) {
        if (aCol == 0)
            tag.AddStringParam("data-hide", "phone");
        else
            tag.AddStringParam("data-class", "expand");
    };
    txtdescricaoFluxo->OnHTMLTag = [](TIWControl*, TIWHTMLTag& tag) { tag.ClearParams(); };
}

TWebHomeColaboradorQDMSolicitacao::~TWebHomeColaboradorQDMSolicitacao()
{
    dsFluxos->DataSet = nullptr;
}

void TWebHomeColaboradorQDMSolicitacao::IWAppFormCreate()
{
    TWebModeloHomeColaboradorQDM::IWAppFormCreate();
    // "Iniciar" first, then the base's "Fechar".
    regionFluxo->clearButtons();
    regionFluxo->addButton("Iniciar", "pull-left btn btn-primary", [this](TIWControl* s) { lnkIniciarFluxo(s); });
    regionFluxo->addButton("Fechar", "pull-left btn btn-default", [this](TIWControl*) { regionFluxo->HideModal(); });
}

void TWebHomeColaboradorQDMSolicitacao::IWAppFormRender()
{
    TWebModeloHomeColaboradorQDM::IWAppFormRender();
    carregarFluxos();
}

bool TWebHomeColaboradorQDMSolicitacao::temLinha() const
{
    return dsFluxos->DataSet && dsFluxos->DataSet->Active() && !dsFluxos->DataSet->IsEmpty();
}

void TWebHomeColaboradorQDMSolicitacao::carregarFluxos()
{
    dsFluxos->DataSet = nullptr;
    fFluxos.reset();
    try
    {
        TQDMUserSession& s = qdm();
        auto ws = s.cliente("TsrvApiFluxos", "listarFluxosDefinicoes");
        ws->addParametro(0, s.getTokenAcesso());
        ws->addParametro(4, s.getID());
        ws->addParametroJson(5, TJson::array({"A"}));
        const std::unique_ptr<TJson> resposta = ws->doRequest("POST");
        TResultQDM resultado(*resposta);
        if (resultado.getReturn())
        {
            fFluxos = resultado.getDataSetResult(true);
            if (fFluxos->Active() && fFluxos->FindField("id"))
            {
                TQueryBuilder builder("portal_qdm_fluxos", "", true);
                builder.setFields("*");
                const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
                std::set<std::string> oferecidos;
                for (q->First(); !q->Eof(); q->Next())
                    oferecidos.insert(q->FieldByName("id_fluxo").AsString());
                fFluxos->First();
                while (!fFluxos->Eof())
                {
                    if (oferecidos.count(Trim(fFluxos->FieldByName("id").AsString())))
                        fFluxos->Next();
                    else
                        fFluxos->Delete();
                }
                fFluxos->First();
            }
            else if (fFluxos->Active() && !fFluxos->IsEmpty())
                fFluxos = std::make_unique<TDataSet>();
            dsFluxos->DataSet = fFluxos.get();
        }
        else
            mostrarRecusaQDM("Não foi possível carregar a lista de fluxos, por conta do seguinte motivo: ", resultado);
    }
    catch (const std::exception& e)
    {
        mostrarFalhaQDM(e);
    }
    if (!temLinha())
    {
        if (lblInformacao->Caption.empty())
            lblInformacao->Caption = "Não há informações disponíveis";
        mostrarSemInformacao();
    }
    dbgFluxo->Visible = temLinha();
}

void TWebHomeColaboradorQDMSolicitacao::dbgFluxoRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    static const char* const classes[] = {"visible-xs btn-container", "", "hidden-xs", "btn-container",
                                          "btn-container"};
    cell.Css = classes[aCol];
    if (aRow == 0 || !temLinha())
        return;
    TDataSet& ds = *dsFluxos->DataSet;
    const std::string id = ds.FieldByName("id").AsString();
    switch (aCol)
    {
    case 0: {
        TDrawPopUpGrid p(true);
        p.addInfo("Descrição", ds.FieldByName("descricao").AsString());
        cell.Markup = p.getHTML(false);
        break;
    }
    case 3: {
        cell.Link = TIWGridLink{.Hint = id,
                                .Caption = "Iniciar",
                                .Css = "btn btn-primary",
                                .OnClick = [this](TIWControl* s) { lnkIniciarFluxo(s); },
                                .Icon = {"fa fa-play", TIconPosition::ipLeft}};
        break;
    }
    case 4: {
        cell.Link = TIWGridLink{.Hint = id,
                                .Css = "btn btn-default",
                                .OnClick = [this](TIWControl* s) { lnkVisualizarFluxo(s); },
                                .Icon = {"fa fa-code-fork", TIconPosition::ipOnly},
                                .Attributes = {{"aria-label", "Visualizar fluxo"}}};
        break;
    }
    default:
        break;
    }
}

bool TWebHomeColaboradorQDMSolicitacao::fluxoListado(const std::string& idFluxo)
{
    return fFluxos && !idFluxo.empty() && fFluxos->Active() && fFluxos->FindField("id") &&
           fFluxos->Locate("id", Variant(idFluxo));
}

void TWebHomeColaboradorQDMSolicitacao::lnkVisualizarFluxo(TIWControl* sender)
{
    if (!sender || !fluxoListado(sender->Hint))
        return;
    fIDFluxoSel = sender->Hint;
    carregarImagemFluxo(fIDFluxoSel);
}

void TWebHomeColaboradorQDMSolicitacao::carregarImagemFluxo(const std::string& idFluxo)
{
    TQDMUserSession& s = qdm();
    auto ws = s.cliente("TsrvApiFluxos", "getImgFluxoDefinicao");
    ws->addParametro(0, s.getTokenAcesso());
    ws->addParametro(1, idFluxo);
    const std::unique_ptr<TJson> resposta = ws->doRequest("POST");
    const TResultQDM resultado(*resposta);
    if (!resultado.getReturn())
    {
        mostrarRecusaQDM("Não foi possível carregar os detalhes do fluxo, por conta do seguinte motivo: ", resultado);
        return;
    }
    lblNomeFluxo->Caption = resultado.getStringResult("nome_fluxo");
    txtdescricaoFluxo->Caption = fluxoListado(idFluxo) ? fFluxos->FieldByName("descricao").AsString() : std::string();
    mostrarImagemFluxo(resultado.getStringResult("imagem"));
    regionFluxo->ShowModal();
}

void TWebHomeColaboradorQDMSolicitacao::lnkIniciarFluxo(TIWControl* sender)
{
    // The grid's button names its row; the dialog's starts the flow whose diagram it shows.
    const std::string id = sender && !sender->Hint.empty() ? sender->Hint : fIDFluxoSel;
    if (fluxoListado(id))
        instanciarFluxo(id);
}

void TWebHomeColaboradorQDMSolicitacao::instanciarFluxo(const std::string& idFluxo)
{
    TQDMUserSession& s = qdm();
    auto ws = s.cliente("TsrvApiFluxos", "instanciarFluxo");
    ws->addParametro(0, s.getTokenAcesso());
    ws->addParametro(1, idFluxo);
    ws->addParametro(2, s.getID());
    ws->addParametroJson(3, TJson::array());
    const std::unique_ptr<TJson> resposta = ws->doRequest("POST");
    const TResultQDM resultado(*resposta);
    if (!resultado.getReturn())
    {
        mostrarRecusaQDM("Não foi possível instanciar o fluxo selecionado, por conta do seguinte motivo: ", resultado);
        return;
    }
    const std::string dono = resultado.getStringResult("id_usuario_instancia_tarefa");
    lblInformacao->Caption = "Fluxo iniciado com sucesso!";
    mostrarSemInformacao();
    regionFluxo->HideModal();
    if (!dono.empty() && (dono == s.getID() || (!s.getIDGrupo().empty() && dono == "G" + s.getIDGrupo())))
    {
        auto* form = static_cast<TWebHomeColaboradorQDMForm*>(CreateWebForm("TWebHomeColaboradorQDMForm"));
        form->setIDTarefa(resultado.getStringResult("id_instancia_tarefa"), "solicitacoesativas");
        form->Show();
    }
}
