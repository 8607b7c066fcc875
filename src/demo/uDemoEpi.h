#pragma once
// The demo company's protective equipment (EPI): the request settings with the ERP link on, groups meant for a
// position, for a department and for nobody in particular, items with and without an ERP product code, warehouses of
// the company and of none (with and without an ERP depot), local balances, and the manager's requests for his
// members: one not sent, one sent to the ERP, one attended and one the ERP refused. The ERP's side (its database,
// stock and the two requisitions sent) is made by scripts/demo.
#include "DateTime.h"
#include "uDemoGravador.h"

#include <string>
#include <vector>

// `membros`: active members of the manager's first team; `codCargo` and `codDepartamento` those of the first of them.
void gravarEpiDemo(TGravador& g, int gestor, const std::vector<int>& membros, const std::string& codCargo,
                   const std::string& codDepartamento, TDateTime hoje);
