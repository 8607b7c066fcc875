#pragma once
// The demo company's time clock: schedules, scales, punch groups, the periods of last month (closed) and this month
// (open), holidays, an external exam, an external training class and a launched absence of this month, the
// justification types and the punches of every working person up to yesterday, so that the mirror pages show real
// days.
#include "DateTime.h"

#include <string>
#include <utility>
#include <vector>

class TADOConnection;
class TGravador;
struct TEmpresaDemo;

// Runs inside the demo's transaction, after the people (with their badges) and the payroll months are written.
void gravarRelogioDemo(TADOConnection& conexao, TGravador& g, const TEmpresaDemo& e, const std::vector<int>& ids,
                       TDateTime hoje);

// The demo company's own holidays for a load on `hoje`, with their names: a company day last month, the city's
// anniversary this month and a saint's day three months ahead, none on a national holiday.
std::vector<std::pair<std::string, TDateTime>> feriadosEmpresaDemo(TDateTime hoje);
