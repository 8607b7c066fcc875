#include "wPaginasPlanejamento.h"

#include "IWAppForm.h"
#include "wHomeGestorPlanejamentoEscala.h"

void registrarPaginasPlanejamento()
{
    TIWFormRegistry::Register<TWebHomeGestorPlanejamentoEscala>("TWebHomeGestorPlanejamentoEscala");
}
