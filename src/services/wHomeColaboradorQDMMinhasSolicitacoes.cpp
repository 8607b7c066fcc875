#include "wHomeColaboradorQDMMinhasSolicitacoes.h"

#include "IWDBGridsRH.h"
#include "IWLabelRH.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"
#include "uQDMUserSession.h"
#include "uRestWSUtils.h"
#include "wFuncoesWeb.h"

TWebHomeColaboradorQDMMinhasSolicitacoes::TWebHomeColaboradorQDMMinhasSolicitacoes(TIWApplication& app)
    : TWebModeloHomeColaboradorQDMTarefas(app, "Minhas solicitações", "fa-tasks")
{
    dbgTarefas->Columns = {{"", "", "visible-xs btn-container"},
                           {"", "", ""},
                           {"nome_def_fluxo", "Fluxo", "hidden-xs"},
                           {"", "Assunto", ""},
                           {"status", "Status", "hidden-xs"},
                           {"data_criacao", "Criação", "hidden-xs"},
                           {"data_finalizacao", "Finalização", "hidden-xs"},
                           {"nomeusuario", "Atribuição ", "hidden-xs"},
                           {"", "", "btn-container"}};
}

void TWebHomeColaboradorQDMMinhasSolicitacoes::carregarTarefasUsuario()
{
    carregarLista("listarTarefasInstancias", [](TRestWS& ws, TQDMUserSession& s) {
        ws.addParametroJson(4, TJson::array({s.getID()}));
        ws.addParametroJson(6, TJson::array({TJson{{"data_finalizacao", "DESC"}}, TJson{{"data_criacao", "DESC"}}}));
    });
}

void TWebHomeColaboradorQDMMinhasSolicitacoes::prepararLista(TDataSet& lista)
{
    TField* fim = lista.FindField("data_finalizacao");
    if (!fim || lista.IsEmpty())
        return;
    // The running instances take row number 0, so that the index puts them first and keeps the others' order.
    for (lista.First(); !lista.Eof(); lista.Next())
        if (Trim(fim->AsString()).empty())
        {
            lista.Edit();
            lista.FieldByName("idRestReg").setAsInteger(0);
            lista.Post();
        }
    lista.setIndexFieldNames("idRestReg");
}

void TWebHomeColaboradorQDMMinhasSolicitacoes::celula(TIWGridCell& cell, int aCol)
{
    TDataSet& ds = *dsTarefas->DataSet;
    const TField* fim = ds.FindField("data_finalizacao");
    const bool finalizado = fim && !Trim(fim->AsString()).empty();
    switch (aCol)
    {
    case 0:
        cell.Markup = popup({{"Fluxo", getTextFluxo()},
                             {"Status", ds.FieldByName("status").AsString()},
                             {"Criação", getTextCriacao()},
                             {"Finalização", getTextFinalizacao()},
                             {"Atribuição", ds.FieldByName("nomeusuario").AsString()}});
        break;
    case 1:
        cell.Markup = finalizado ? "<span class=\"label label-success\">Finalizado</span>"
                                 : "<span class=\"label label-warning\">Execução</span>";
        break;
    case 3:
        cell.Link = linkAssunto();
        break;
    case 8:
        cell.Link = botaoFluxo();
        break;
    default:
        break;
    }
}
