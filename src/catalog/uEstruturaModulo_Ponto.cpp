// The time-clock module's step.
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"

void TEstruturaRH::montarEstruturaPontoEletronico()
{
    if (estruturasMontadas.estruturaPonto)
        return;
    // Set before the declarations run, so a second or nested call returns without declaring
    // anything twice.
    estruturasMontadas.estruturaPonto = true;
    fEstrutura->addModulo("PTE");
    pontoRelogiosGrupos(*this);
    pontoEspelhoBancoHoras(*this);
}
