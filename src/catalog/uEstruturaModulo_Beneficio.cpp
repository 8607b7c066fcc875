// The benefits module's tables.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

void TEstruturaRH::montarEstruturaBeneficio()
{
    if (estruturasMontadas.estruturaBeneficio)
        return;
    estruturasMontadas.estruturaBeneficio = true;
    fEstrutura->addModulo("BEN");
}
