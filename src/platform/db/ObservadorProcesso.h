#pragma once
// Sees the statements of every connection of the process, the pool's included, after each connection's own observer
// (the load bench of the test build counts and replays what one page event ran). Set before any connection is used
// and never changed while they run.
#include "ADOConnection.h"

void setObservadorInstrucoesProcesso(TADOConnection::TObservadorInstrucao observador);
