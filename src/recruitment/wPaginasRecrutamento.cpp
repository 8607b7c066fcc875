#include "wPaginasRecrutamento.h"

#include "IWAppForm.h"
#include "uEmissaoRelatorioPortal.h"
#include "wHomeCandidato.h"
#include "wHomeCandidatoDetalheProcesso.h"
#include "wModeloHomeGestor.h"
#include "wMostrarPDFCandidato.h"
#include "wPortalCandidato.h"

void registrarPaginasRecrutamento()
{
    TIWFormRegistry::Register<TWebPortalCandidato>("TWebPortalCandidato");
    TIWFormRegistry::Register<TWebHomeCandidato>("TWebHomeCandidato");
    TIWFormRegistry::Register<TWebHomeCandidatoListaProcesso>("TWebHomeCandidatoListaProcesso");
    TIWFormRegistry::Register<TWebHomeCandidatoDetalheProcesso>("TWebHomeCandidatoDetalheProcesso");
    TIWFormRegistry::Register<TWebHomeCandidatoParticiparProcesso>("TWebHomeCandidatoParticiparProcesso");
    TIWFormRegistry::Register<TWebHomeCandidatoProcessos>("TWebHomeCandidatoProcessos");
    TIWFormRegistry::Register<TWebHomeCandidatoDetalheProcessoCandidato>("TWebHomeCandidatoDetalheProcessoCandidato");
    TIWFormRegistry::Register<TWebMostrarPDFCandidato>(nomePaginaVisualizador(TUsuarioTipo::utCandidato));
    // Documents printed from a candidate page open in the candidate viewer.
    registrarBasesVisualizador(&isPaginaGestor, [](const TIWAppForm& p) {
        return dynamic_cast<const TWebModeloHomeCandidato*>(&p) != nullptr;
    });
    registrarAtalhosCandidato();
}
