// The hour-bank transfers that close a person's days in the calculation run.
#include "uCalculoPonto.h"

void TCalculoPonto::transferirBancoHorasSemOnus() {}

void TCalculoPonto::transferirBancoHorasSindicato() {}
