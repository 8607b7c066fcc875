#include "wPaginasPonto.h"

#include "IWAppForm.h"
#include "wHomeColaboradorBatimentoPonto.h"
#include "wHomeColaboradorEspelhoPonto.h"

void registrarPaginasPonto()
{
    TIWFormRegistry::Register<TWebHomeColaboradorBatimentoPonto>("TWebHomeColaboradorBatimentoPonto");
    TIWFormRegistry::Register<TWebHomeColaboradorEspelhoPonto>("TWebHomeColaboradorEspelhoPonto");
}
