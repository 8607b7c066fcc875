// The positions-and-salaries module's step.
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"

// Registers the CS module and its tables once; the flag is raised first, so re-entry returns
// immediately.
void TEstruturaRH::montarEstruturaCargoSalario()
{
    if (estruturasMontadas.estruturaCargoSalarios)
        return;
    estruturasMontadas.estruturaCargoSalarios = true;
    fEstrutura->addModulo("CS");
    cargoSalarioTabelas(*this);
}
