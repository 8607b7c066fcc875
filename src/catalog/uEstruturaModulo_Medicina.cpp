// The occupational health and safety module's step.
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"

void TEstruturaRH::montarEstruturaMedicina()
{
    if (estruturasMontadas.estruturaMedicina)
        return;
    // The flag is set before the declarations, so a repeated or nested call returns at once
    // instead of declaring twice.
    estruturasMontadas.estruturaMedicina = true;
    fEstrutura->addModulo("SMT");
    medicinaRiscosProgramas(*this);
    medicinaAcidentesEpiExames(*this);
    medicinaCipaVacinas(*this);
}
