// The payroll module's step: its tables, in the order in which later declarations and the other modules rely on
// them, and what it adds to core tables along the way.
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"

void TEstruturaRH::montarEstruturaFolha()
{
    if (estruturasMontadas.estruturaFolha)
        return;
    estruturasMontadas.estruturaFolha = true;
    fEstrutura->addModulo("FP");

    // First part: reference tables, events, processes, vouchers, vacations and terminations, variable pay.
    folhaEventosGrupos(*this);
    folhaCentrosCustoProcessos(*this);
    folhaValesEventosFixos(*this);
    folhaFeriasRescisoes(*this);
    folhaRendimentosSalarioVariavel(*this);
    // Second part: the calculated movement, general parameters, eSocial and cessions.
    folhaCalculado(*this);
    folhaParametrosGerais(*this);
    folhaQualificacaoCessoes(*this);
    // The method's own tables.
    folhaRepassesSefipRais(*this);
    folhaBancos(*this);
    folhaGrrfIntegracoes(*this);
    folhaEmprestimosRecibos(*this);
    // The later additions: income-statement years to labour lawsuits, and last the other entities.
    folhaDirfPreAdmissao(*this);
    folhaProcessosTrabalhistas(*this);
}
