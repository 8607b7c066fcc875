// The people-management module's step.
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"

// Builds the module once: the flag goes up before the tables, so a nested call returns at once.
void TEstruturaRH::montarEstruturaGestaoPessoas()
{
    if (estruturasMontadas.estruturaGestaoPessoas)
        return;
    estruturasMontadas.estruturaGestaoPessoas = true;
    fEstrutura->addModulo("GPE");
    gestaoPessoasTabelas(*this);
}
