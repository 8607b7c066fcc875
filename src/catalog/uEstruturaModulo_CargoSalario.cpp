// The positions and salaries module's tables.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

void TEstruturaRH::montarEstruturaCargoSalario()
{
    if (estruturasMontadas.estruturaCargoSalarios)
        return;
    estruturasMontadas.estruturaCargoSalarios = true;
    fEstrutura->addModulo("CS");
}
