#include "wPaginasPortal.h"

#include "IWServer.h"
#include "wAcessoNegado.h"
#include "wAtalhoInexistente.h"
#include "wConexao.h"
#include "wIndex.h"
#include "wManutencao.h"
#include "wPrincipal.h"
#include "wRedirecionamento.h"

void registrarPaginasPortal()
{
    TIWFormRegistry::Register<TWebIndex>("TWebIndex");
    TIWFormRegistry::Register<TWebPrincipal>("TWebPrincipal");
    TIWFormRegistry::Register<TWebConexao>("TWebConexao");
    TIWFormRegistry::Register<TWebManutencao>("TWebManutencao");
    TIWFormRegistry::Register<TWebAcessoNegado>("TWebAcessoNegado");
    TIWFormRegistry::Register<TWebAtalhoInexistente>("TWebAtalhoInexistente");
    registrarAtalhosPortal();
    TIWServer::SetMainForm("TWebIndex");
}
