#pragma once
// What the employee's and the manager's vacation receipt pages share: the receipt settings of the portal, the choice
// of the split template and the text templates that fill the notice.
#include "uConsultaReciboFerias.h"

#include <memory>
#include <string>

class TADOConnection;
class TExADOQuery;
class TField;

// The alert of both pages when the settings name no template.
extern const char* const kSemModeloReciboFerias;

// A date column of the vacation list as the pages show it (empty when null).
std::string textoDataFerias(const TField& campo);

// The portal's receipt settings: idModeloReciboFerias, idModeloReciboFeriasPartidas, exibirFaltasFerias and
// exibirSalarioVariavelFerias.
std::unique_ptr<TExADOQuery> configuracaoReciboFerias();
// Whether the settings name the integral template (the pages print nothing without it).
bool temModeloReciboFerias(TExADOQuery* configuracao);
// A setting that is "1".
bool opcaoReciboFerias(TExADOQuery* configuracao, const std::string& campo);

// A vacation calculated split over its months, with a split receipt, prints on the split template when the portal
// names one; any other prints on the integral template.
bool usaReciboFeriasPartido(TADOConnection& conexao, int idFerias);

// The portal's text templates, for the placeholders of the notice text.
TConversorConstantes conversorConstantesPortal();
TConversorTexto conversorTextoPortal();
