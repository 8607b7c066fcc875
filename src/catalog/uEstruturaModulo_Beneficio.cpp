// The benefit module's step. It runs after the payroll step, whose payment groups it extends.
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"

void TEstruturaRH::montarEstruturaBeneficio()
{
    if (estruturasMontadas.estruturaBeneficio)
        return;
    estruturasMontadas.estruturaBeneficio = true;
    fEstrutura->addModulo("BEN");
    beneficioCatalogoPedidos(*this);
    beneficioEmprestimosReembolsos(*this);
}
