#include "wPaginasDocumentos.h"

#include "IWAppForm.h"
#include "uEmissaoRelatorioPortal.h"
#include "uPontoReciboPonto.h"
#include "uVinculosDocumentos.h"
#include "wModeloHomeGestor.h"
#include "wMostrarPDFGestor.h"

void registrarPaginasDocumentos()
{
    TIWFormRegistry::Register<TWebMostrarPDFGestor>(nomePaginaVisualizador(TUsuarioTipo::utGestor));
    registrarVinculosDocumentos();
    registrarPontoReciboPonto();
    registrarBasesVisualizador(
        &isPaginaGestor, [](const TIWAppForm& p) { return dynamic_cast<const TWebModeloSelecao*>(&p) != nullptr; });
}
