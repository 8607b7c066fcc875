// The time clock module's tables.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

void TEstruturaRH::montarEstruturaPontoEletronico()
{
    if (estruturasMontadas.estruturaPonto)
        return;
    estruturasMontadas.estruturaPonto = true;
    fEstrutura->addModulo("PTE");
}
