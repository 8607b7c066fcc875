#include "wPaginasPonto.h"

#include "IWAppForm.h"
#include "wHomeColaboradorBatimentoPonto.h"

void registrarPaginasPonto()
{
    TIWFormRegistry::Register<TWebHomeColaboradorBatimentoPonto>("TWebHomeColaboradorBatimentoPonto");
}
