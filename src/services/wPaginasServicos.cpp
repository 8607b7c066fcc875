#include "wPaginasServicos.h"

#include "IWAppForm.h"
#include "wHomeGestorRequisicaoEPI.h"
#include "wHomeGestorRequisicaoEPIDetalhe.h"
#include "wHomeGestorRequisicaoEPIItem.h"

void registrarPaginasServicos()
{
    TIWFormRegistry::Register<TWebHomeGestorRequisicaoEPI>("TWebHomeGestorRequisicaoEPI");
    TIWFormRegistry::Register<TwebHomeGestorRequisicaoEPIDetalhe>("TwebHomeGestorRequisicaoEPIDetalhe");
    TIWFormRegistry::Register<TWebHomeGestorRequisicaoEPIItem>("TWebHomeGestorRequisicaoEPIItem");
}
