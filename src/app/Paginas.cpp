#include "Paginas.h"

#include "IWServer.h"
#include "uExceptions.h"
#include "wPaginasAvaliacao.h"
#include "wPaginasDocumentos.h"
#include "wPaginasPlanejamento.h"
#include "wPaginasPonto.h"
#include "wPaginasPortal.h"
#include "wPaginasRecrutamento.h"
#include "wPaginasServicos.h"

#ifdef QX_PAGINAS_TESTE
// The pages that only the browser-test build compiles in; they may choose another start page.
void registrarPaginasTeste();
#endif

void registrarPaginas()
{
    registrarPaginasPortal();
    registrarPaginasDocumentos();
    registrarPaginasPonto();
    registrarPaginasPlanejamento();
    registrarPaginasAvaliacao();
    registrarPaginasRecrutamento();
    registrarPaginasServicos();
#ifdef QX_PAGINAS_TESTE
    registrarPaginasTeste();
#endif
    if (!TIWFormRegistry::Find(TIWServer::MainForm()))
        throw EBaseException("Nenhuma página inicial foi registrada.");
}
