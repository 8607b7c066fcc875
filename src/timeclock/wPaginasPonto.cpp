/*
 * Puts the time-clock pages, two for the employee and four for the manager, into the form
 * registry, each under its class name as text.
 */
#include "wPaginasPonto.h"

#include "IWAppForm.h"
#include "uVinculosPonto.h"
#include "wHomeColaboradorBatimentoPonto.h"
#include "wHomeColaboradorEspelhoPonto.h"
#include "wHomeGestorConsultaIrregularidades.h"
#include "wHomeGestorEmissaoEspelhoPonto.h"
#include "wHomeGestorEspelhoPontoEquipe.h"
#include "wHomeGestorJustificativaPonto.h"

// A page added here also needs a row in the authorization test's kMatriz, which is checked against
// the registry's names.
void registrarPaginasPonto()
{
    registrarVinculosPonto();
    // The compiler does not tie the text to the template argument, so renaming a class means
    // changing both.
    TIWFormRegistry::Register<TWebHomeColaboradorBatimentoPonto>("TWebHomeColaboradorBatimentoPonto");
    TIWFormRegistry::Register<TWebHomeColaboradorEspelhoPonto>("TWebHomeColaboradorEspelhoPonto");
    TIWFormRegistry::Register<TWebHomeGestorEspelhoPontoEquipe>("TWebHomeGestorEspelhoPontoEquipe");
    TIWFormRegistry::Register<TWebHomeGestorEmissaoEspelhoPonto>("TWebHomeGestorEmissaoEspelhoPonto");
    TIWFormRegistry::Register<TWebHomeGestorConsultaIrregularidades>("TWebHomeGestorConsultaIrregularidades");
    TIWFormRegistry::Register<TWebHomeGestorJustificativaPonto>("TWebHomeGestorJustificativaPonto");
}
