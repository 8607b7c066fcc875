// The training module's step, the last of the module steps.
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"

void TEstruturaRH::montarEstruturaTreinamento()
{
    if (estruturasMontadas.estruturaTreinamento)
        return;
    estruturasMontadas.estruturaTreinamento = true;
    fEstrutura->addModulo("TRE");
    treinamentoTabelas(*this);
}
