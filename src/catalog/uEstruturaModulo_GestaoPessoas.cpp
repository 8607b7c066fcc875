// The people management module's tables.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

void TEstruturaRH::montarEstruturaGestaoPessoas()
{
    if (estruturasMontadas.estruturaGestaoPessoas)
        return;
    estruturasMontadas.estruturaGestaoPessoas = true;
    fEstrutura->addModulo("GPE");
}
