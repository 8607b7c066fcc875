/*
 * Binds each planning page class to a text name in TIWFormRegistry, in one plain function that
 * runs top to bottom. Each name is a literal spelled like its class, and the compiler does not
 * check that the two agree, so a renamed class needs its literal changed by hand.
 */
#include "wPaginasPlanejamento.h"

#include "IWAppForm.h"
#include "uListaPlanejamentoColaborador.h"
#include "wGestorVencimentoFeriaslEquipe.h"
#include "wHomeGestorPlanejamentoEscala.h"
#include "wHomeGestorPlanejamentoFeriasRecesso.h"

void registrarPaginasPlanejamento()
{
    TIWFormRegistry::Register<TWebHomeGestorPlanejamentoEscala>("TWebHomeGestorPlanejamentoEscala");
    TIWFormRegistry::Register<TWebHomeColaboradorPlanejamentoFeriasLista>("TWebHomeColaboradorPlanejamentoFeriasLista");
    TIWFormRegistry::Register<TWebHomeColaboradorPlanejamentoRecessoLista>(
        "TWebHomeColaboradorPlanejamentoRecessoLista");
    TIWFormRegistry::Register<TWebGestorVencimentoFeriaslEquipe>("TWebGestorVencimentoFeriaslEquipe");
    // The vacation and recess twins differ only in the tipo their constructors pass, tpFerias or
    // tpRecesso.
    TIWFormRegistry::Register<TWebHomeGestorPlanejamentoFeriasLista>("TWebHomeGestorPlanejamentoFeriasLista");
    TIWFormRegistry::Register<TWebHomeGestorPlanejamentoRecessoLista>("TWebHomeGestorPlanejamentoRecessoLista");
    TIWFormRegistry::Register<TWebHomeGestorPlanejamentoFerias>("TWebHomeGestorPlanejamentoFerias");
    TIWFormRegistry::Register<TWebHomeGestorPlanejamentoRecesso>("TWebHomeGestorPlanejamentoRecesso");
}
