/*
 * Ties page classes to the names they are registered under and then registers the workflow
 * session, so that both are known to the program once registrarPaginasServicos has run. It has to
 * be called explicitly at start-up, before any of these pages is asked for by name.
 */
#include "wPaginasServicos.h"

#include "IWAppForm.h"
#include "uQDMUserSession.h"
#include "wHomeColaboradorQDMForm.h"
#include "wHomeColaboradorQDMMinhasSolicitacoes.h"
#include "wHomeColaboradorQDMSolicitacao.h"
#include "wHomeColaboradorQDMSolicitacoesAtivas.h"
#include "wHomeGestorRequisicaoEPI.h"
#include "wHomeGestorRequisicaoEPIDetalhe.h"
#include "wHomeGestorRequisicaoEPIItem.h"

void registrarPaginasServicos()
{
    TIWFormRegistry::Register<TWebHomeGestorRequisicaoEPI>("TWebHomeGestorRequisicaoEPI");
    // The name follows the class's own spelling, which here has a lower-case w, unlike the other
    // pages.
    TIWFormRegistry::Register<TwebHomeGestorRequisicaoEPIDetalhe>("TwebHomeGestorRequisicaoEPIDetalhe");
    TIWFormRegistry::Register<TWebHomeGestorRequisicaoEPIItem>("TWebHomeGestorRequisicaoEPIItem");
    TIWFormRegistry::Register<TWebHomeColaboradorQDMSolicitacoesAtivas>("TWebHomeColaboradorQDMSolicitacoesAtivas");
    TIWFormRegistry::Register<TWebHomeColaboradorQDMMinhasSolicitacoes>("TWebHomeColaboradorQDMMinhasSolicitacoes");
    TIWFormRegistry::Register<TWebHomeColaboradorQDMSolicitacao>("TWebHomeColaboradorQDMSolicitacao");
    TIWFormRegistry::Register<TWebHomeColaboradorQDMForm>("TWebHomeColaboradorQDMForm");
    // The portal session reaches the employee's workflow session through the interface the portal declares.
    registrarQDMUserSession();
}
