// The recruitment module's tables.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

void TEstruturaRH::montarEstruturaSelecao()
{
    if (estruturasMontadas.estruturaSelecao)
        return;
    estruturasMontadas.estruturaSelecao = true;
    fEstrutura->addModulo("SEL");
}
