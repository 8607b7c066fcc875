#pragma once
// The time clock as the payslip sees it: the mirror datasets and the synthetic hour-bank statement of the time-clock
// subsystem behind the payslip's interface. The program's start-up registers it under NOME_PONTO_RECIBO.
#include "uPontoRecibo.h"

#include <memory>

std::unique_ptr<IPontoRecibo> criarPontoReciboPonto();
void registrarPontoReciboPonto();
