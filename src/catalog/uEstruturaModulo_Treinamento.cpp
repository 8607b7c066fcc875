// The training module's tables.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

void TEstruturaRH::montarEstruturaTreinamento()
{
    if (estruturasMontadas.estruturaTreinamento)
        return;
    estruturasMontadas.estruturaTreinamento = true;
    fEstrutura->addModulo("TRE");
}
