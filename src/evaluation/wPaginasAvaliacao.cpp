/*
 * Fills the form registry with the evaluation-area pages, pairing each page class with a text
 * name. The class goes in as a template argument, which is why the page headers are included here
 * and why adding a page takes both an include and a Register line. In each line the text repeats
 * the class name exactly, but the compiler checks only the class: a misspelt text still builds and
 * leaves the page registered under the wrong name. When a class is renamed, its text has to be
 * changed by hand along with any code that looks the page up by name.
 */
#include "wPaginasAvaliacao.h"

#include "CustomQuery.h"
#include "IWAppForm.h"
#include "wHistoricoAvaliacao.h"
#include "wHomeAvalDesempenho.h"
#include "wHomeAvalDesempenhoLista.h"
#include "wHomeColaboradorCursosInteresse.h"
#include "wHomeColaboradorCursosInteresseDetalhe.h"
#include "wHomeColaboradorPesquisaClima.h"
#include "wHomeGestorCursosInteresse.h"
#include "wHomeGestorCursosInteresseDetalhe.h"
#include "wHomeGestorMetas.h"
#include "wHomeGestorMetasAfericao.h"

void registrarPaginasAvaliacao()
{
    TIWFormRegistry::Register<TWebHomeColaboradorAvalDesempenhoLista>("TWebHomeColaboradorAvalDesempenhoLista");
    TIWFormRegistry::Register<TWebHomeGestorAvalDesempenhoLista>("TWebHomeGestorAvalDesempenhoLista");
    TIWFormRegistry::Register<TWebHomeColaboradorAvalDesempenho>("TWebHomeColaboradorAvalDesempenho");
    TIWFormRegistry::Register<TWebHomeGestorAvalDesempenho>("TWebHomeGestorAvalDesempenho");
    TIWFormRegistry::Register<TWebHomeColaboradorPesquisaClima>("TWebHomeColaboradorPesquisaClima");
    TIWFormRegistry::Register<TWebHomeColaboradorHistoricoAvaliacao>("TWebHomeColaboradorHistoricoAvaliacao");
    TIWFormRegistry::Register<TWebHomeGestorHistResultAvaliacao>("TWebHomeGestorHistResultAvaliacao");
    TIWFormRegistry::Register<TWebHomeColaboradorVisualizarHistAvaliacao>("TWebHomeColaboradorVisualizarHistAvaliacao");
    TIWFormRegistry::Register<TWebHomeGestorVisualizarHistAvaliacao>("TWebHomeGestorVisualizarHistAvaliacao");
    TIWFormRegistry::Register<TWebHomeGestorMetas>("TWebHomeGestorMetas");
    TIWFormRegistry::Register<TWebHomeGestorMetasAfericao>("TWebHomeGestorMetasAfericao");
    TIWFormRegistry::Register<TWebHomeColaboradorCursosInteresse>("TWebHomeColaboradorCursosInteresse");
    TIWFormRegistry::Register<TWebHomeColaboradorCursosInteresseDetalhe>("TWebHomeColaboradorCursosInteresseDetalhe");
    TIWFormRegistry::Register<TWebHomeGestorCursosInteresse>("TWebHomeGestorCursosInteresse");
    TIWFormRegistry::Register<TWebHomeGestorCursosInteresseDetalhe>("TWebHomeGestorCursosInteresseDetalhe");
}
