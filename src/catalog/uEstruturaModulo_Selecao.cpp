// The recruitment and selection module's step.
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"

void TEstruturaRH::montarEstruturaSelecao()
{
    if (estruturasMontadas.estruturaSelecao)
        return;
    estruturasMontadas.estruturaSelecao = true;
    fEstrutura->addModulo("SEL");
    selecaoTabelas(*this);
}
