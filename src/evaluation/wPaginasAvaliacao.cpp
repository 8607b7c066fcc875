#include "wPaginasAvaliacao.h"

#include "CustomQuery.h"
#include "IWAppForm.h"
#include "wHistoricoAvaliacao.h"
#include "wHomeAvalDesempenho.h"
#include "wHomeAvalDesempenhoLista.h"
#include "wHomeColaboradorPesquisaClima.h"

void registrarPaginasAvaliacao()
{
    TIWFormRegistry::Register<TWebHomeColaboradorAvalDesempenhoLista>("TWebHomeColaboradorAvalDesempenhoLista");
    TIWFormRegistry::Register<TWebHomeGestorAvalDesempenhoLista>("TWebHomeGestorAvalDesempenhoLista");
    TIWFormRegistry::Register<TWebHomeColaboradorAvalDesempenho>("TWebHomeColaboradorAvalDesempenho");
    TIWFormRegistry::Register<TWebHomeGestorAvalDesempenho>("TWebHomeGestorAvalDesempenho");
    TIWFormRegistry::Register<TWebHomeColaboradorPesquisaClima>("TWebHomeColaboradorPesquisaClima");
    TIWFormRegistry::Register<TWebHomeColaboradorHistoricoAvaliacao>("TWebHomeColaboradorHistoricoAvaliacao");
    TIWFormRegistry::Register<TWebHomeGestorHistResultAvaliacao>("TWebHomeGestorHistResultAvaliacao");
    TIWFormRegistry::Register<TWebHomeColaboradorVisualizarHistAvaliacao>(
        "TWebHomeColaboradorVisualizarHistAvaliacao");
    TIWFormRegistry::Register<TWebHomeGestorVisualizarHistAvaliacao>("TWebHomeGestorVisualizarHistAvaliacao");
}
