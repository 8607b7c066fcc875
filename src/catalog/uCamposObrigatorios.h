#pragma once
// The mandatory fields configured for a screen (table camposobrigatorios), checked on a record about to be saved.
#include <string>

class TDataSet;
class TStrings;

// Appends to `erros` "<column description> não informado" for each field configured for `rotina` (only
// `campoAValidar` when given) that the current record of `ds` leaves NULL or, for a text, blank. `tabela` names the
// catalogue table whose column descriptions are shown (empty: the table the data set writes to); `campos_ignorados`
// lists fields never reported, separated by ";" and compared without regard to case.
void putValidarCamposObrigatorios(TStrings& erros, const std::string& rotina, TDataSet& ds, std::string tabela,
                                  const std::string& campoAValidar, const std::string& campos_ignorados);
