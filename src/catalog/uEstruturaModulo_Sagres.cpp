// The public-sector payroll export tables. The step opens no module section of its own: they are filed under the
// section current when it runs.
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"

void TEstruturaRH::montarEstruturaSagres()
{
    sagresTabelas(*this);
}
