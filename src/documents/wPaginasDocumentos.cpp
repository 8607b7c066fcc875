#include "wPaginasDocumentos.h"

#include "IWAppForm.h"
#include "uEmissaoRelatorioPortal.h"
#include "uVinculosDocumentos.h"
#include "wModeloHomeGestor.h"
#include "wMostrarPDFGestor.h"

void registrarPaginasDocumentos()
{
    TIWFormRegistry::Register<TWebMostrarPDFGestor>(nomePaginaVisualizador(TUsuarioTipo::utGestor));
    registrarVinculosDocumentos();
    registrarBasesVisualizador(
        &isPaginaGestor, [](const TIWAppForm& p) { return dynamic_cast<const TWebModeloSelecao*>(&p) != nullptr; });
}
