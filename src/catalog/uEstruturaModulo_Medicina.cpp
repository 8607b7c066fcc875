// The occupational health and safety module's tables.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

void TEstruturaRH::montarEstruturaMedicina()
{
    if (estruturasMontadas.estruturaMedicina)
        return;
    estruturasMontadas.estruturaMedicina = true;
    fEstrutura->addModulo("SMT");
}
