#pragma once
// Sees the statements of every connection of the process, the pool's included, after each connection's own observer
// (the load bench of the test build and the database benches record what a piece of work ran, to replay it on plain
// libpq with the same round trips). `comAnterior` is true for a statement that goes to the server in the same round
// trip as the one seen just before it (statements sent together). Set while no connection runs a statement.
#include "ADOConnection.h"

#include <functional>
#include <string>

using TObservadorInstrucoesProcesso =
    std::function<void(const std::string& sql, int n, const char* const* valores, bool comAnterior)>;
void setObservadorInstrucoesProcesso(TObservadorInstrucoesProcesso observador);
