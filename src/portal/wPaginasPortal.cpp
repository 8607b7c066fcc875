#include "wPaginasPortal.h"

#include "IWServer.h"
#include "wPrincipal.h"

void registrarPaginasPortal()
{
    TIWFormRegistry::Register<TWebPrincipal>("TWebPrincipal");
    TIWServer::SetMainForm("TWebPrincipal");
}
