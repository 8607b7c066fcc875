#include "wHomeColaboradorQDMSolicitacoesAtivas.h"

#include "IWDBGridsRH.h"
#include "IWLabelRH.h"
#include "IWTemplateProcessor.h"
#include "uQDMUserSession.h"
#include "uRestWSUtils.h"

TWebHomeColaboradorQDMSolicitacoesAtivas::TWebHomeColaboradorQDMSolicitacoesAtivas(TIWApplication& app)
    : TWebModeloHomeColaboradorQDMTarefas(app, "Solicitações ativas", "fa-pencil-square-o")
{
    dbgTarefas->Columns = {{"", "", "visible-xs btn-container"},
                           {"nome_def_fluxo", "Fluxo", "hidden-xs"},
                           {"", "Assunto", ""},
                           {"status", "Status", "hidden-xs"},
                           {"nomeusuario", "Atribuição ", "hidden-xs"},
                           {"data_criacao", "Criação", "hidden-xs"},
                           {"data_expiracao", "Expiração", "hidden-xs"},
                           {"data_prazo", "Prazo", "hidden-xs"},
                           {"", "", "btn-container"}};
}

void TWebHomeColaboradorQDMSolicitacoesAtivas::carregarTarefasAtivas()
{
    carregarLista("listarTarefasAtivas", [](TRestWS& ws, TQDMUserSession& s) {
        ws.addParametroJson(3, TJson::array({s.getID()}));
        ws.addParametroJson(4, TJson::array({"data_expiracao", "data_prazo", TJson{{"data_criacao", "DESC"}}}));
    });
}

void TWebHomeColaboradorQDMSolicitacoesAtivas::listaRecebida(TQDMUserSession& s, const TResultQDM& resultado)
{
    s.guardarContagem(resultado);
}

void TWebHomeColaboradorQDMSolicitacoesAtivas::celula(TIWGridCell& cell, int aCol)
{
    TDataSet& ds = *dsTarefas->DataSet;
    switch (aCol)
    {
    case 0:
        cell.Markup = popup({{"Fluxo", getTextFluxo()},
                             {"Status", ds.FieldByName("status").AsString()},
                             {"Atribuição", ds.FieldByName("nomeusuario").AsString()},
                             {"Criação", getTextCriacao()},
                             {"Expiração", getTextExpiracao()},
                             {"Prazo", getTextPrazo()}});
        break;
    case 2:
        cell.Link = linkAssunto();
        break;
    case 8:
        cell.Link = botaoFluxo();
        break;
    default:
        break;
    }
}
