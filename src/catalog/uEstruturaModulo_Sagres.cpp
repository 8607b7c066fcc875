// The public-sector payroll export tables; filed under the section current when the step runs.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

void TEstruturaRH::montarEstruturaSagres() {}
