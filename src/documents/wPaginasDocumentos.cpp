#include "wPaginasDocumentos.h"

#include "IWAppForm.h"
#include "uEmissaoRelatorioPortal.h"
#include "uPontoReciboPonto.h"
#include "uVinculosDocumentos.h"
#include "wHomeColaboradorEmissaoReciboPagamento.h"
#include "wHomeGestorEmissaoReciboPagamentoEquipe.h"
#include "wHomeColaboradorEmissaoReciboFerias.h"
#include "wHomeGestorEmissaoReciboFeriasEquipe.h"
#include "wHomeColaboradorEmissaoReciboRendimento.h"
#include "wHomeGestorEmissaoRelacaoSalariosEquipe.h"
#include "wModeloHomeGestor.h"
#include "wMostrarPDFColaborador.h"
#include "wMostrarPDFGestor.h"
#include "wRepositorioRelatorios.h"

void registrarPaginasDocumentos()
{
    TIWFormRegistry::Register<TWebMostrarPDFGestor>(nomePaginaVisualizador(TUsuarioTipo::utGestor));
    TIWFormRegistry::Register<TWebMostrarPDFColaborador>(nomePaginaVisualizador(TUsuarioTipo::utColaborador));
    TIWFormRegistry::Register<TWebHomeColaboradorEmissaoReciboPagamento>("TWebHomeColaboradorEmissaoReciboPagamento");
    TIWFormRegistry::Register<TWebHomeGestorEmissaoReciboPagamentoEquipe>("TWebHomeGestorEmissaoReciboPagamentoEquipe");
    TIWFormRegistry::Register<TWebHomeColaboradorEmissaoReciboFerias>("TWebHomeColaboradorEmissaoReciboFerias");
    TIWFormRegistry::Register<TWebHomeGestorEmissaoReciboFeriasEquipe>("TWebHomeGestorEmissaoReciboFeriasEquipe");
    TIWFormRegistry::Register<TWebHomeColaboradorEmissaoRendimentos>("TWebHomeColaboradorEmissaoRendimentos");
    TIWFormRegistry::Register<TWebHomeGestorEmissaoRelacaoSalariosEquipe>("TWebHomeGestorEmissaoRelacaoSalariosEquipe");
    registrarVinculosDocumentos();
    registrarPaginasRepositorio();
    registrarPontoReciboPonto();
    registrarBasesVisualizador(
        &isPaginaGestor, [](const TIWAppForm& p) { return dynamic_cast<const TWebModeloSelecao*>(&p) != nullptr; });
}
