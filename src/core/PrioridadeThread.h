#pragma once

// Puts the calling thread below every other thread of the process, under the name given (for top, perf and the load
// bench): it runs only on what the other threads leave of the processor, and a page's worker that wakes takes the core
// from it at once. Where the idle scheduling class is not allowed, the lowest nice value does nearly as much.
void rodarAbaixoDeTudo(const char* nome);
