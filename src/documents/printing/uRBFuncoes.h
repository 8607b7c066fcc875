#pragma once
// The portal's own functions for report templates: formatting of codes, addresses, registration and phone numbers,
// month names, eSocial category and disability texts, time-clock irregularities, an employee's admission date, the
// database and version in use. Each is registered with its declaration text, from which a template's calls are
// checked when it loads.
#include "ExpressaoRelatorio.h"

// The registry with the twenty-two functions, filled on first use (start-up) and only read afterwards.
const TRegistroFuncoesRelatorio& funcoesRelatorioPortal();

// An edit mask applied to a code, cut before the first ". " so that trailing groups without digits disappear.
std::string formatMaskClean(const std::string& mascara, const std::string& valor);
