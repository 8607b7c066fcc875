#pragma once
// What the manager's planning pages share: the departments of the manager's teams as their filter offers them
// ("Todos (n)" first, code "0", when there is more than one, then "code - name" of each).
#include <cstdint>
#include <string>
#include <vector>

class TIWComboboxRH;
class TIWLinkRH;
class TWebModelo;

void putDepartamentosGestor(TIWComboboxRH& cmbDepartamento, std::vector<std::string>& codigosDepartamento,
                            int32_t idGestor);
