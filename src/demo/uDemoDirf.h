#pragma once
// What the demo company's income statements read: the last full year released to the portal, the DIRF event groups
// over the demo's payroll events with their eSocial income-tax codes, the income-tax tables since 2023, a
// profit-sharing payment and a dependant's deductions of an employee of the production team, a former
// self-employed registration of hers under the same CPF, the responsible person and the statement's and the salary
// list's template ids.
#include "DateTime.h"

#include <string>
#include <vector>

class TADOConnection;
class TGravador;
struct TPessoaDemo;

// Runs inside the demo's transaction, after the payroll's earnings and before its deductions and totals, which take
// the profit share and the services it pays too. Answers the number of person rows it added.
int gravarDirfDemo(TADOConnection& conexao, TGravador& g, const std::vector<TPessoaDemo>& pessoas,
                   const std::vector<int>& ids, TDateTime hoje);
