// The payroll module's tables.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

void TEstruturaRH::montarEstruturaFolha()
{
    if (estruturasMontadas.estruturaFolha)
        return;
    estruturasMontadas.estruturaFolha = true;
    fEstrutura->addModulo("FP");
}
