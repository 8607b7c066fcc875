#pragma once
// Payroll lists the portal reads.
#include <memory>

class TDataSet;

class TApiCommonsFP
{
public:
    // The members of the manager's teams (never the manager, only employees and civil servants, none on an open
    // leave that started by the competence's end) who have 10 twelfths or more of vacation entitlement in the current
    // payroll competence: one row per person with status ("SIM" when a vacation of that acquisition period was
    // partly taken), idPessoa, matricula, nome, DataAdmissao, InicioPeriodoAquisitivo, FimPeriodoAquisitivo, AVOS and
    // INICIOGOZO, most twelfths first, then by name. Empty (with the columns) when no payroll competence is open.
    static std::unique_ptr<TDataSet> getColaboradoresVencimentoFerias(int idGestor);
};
