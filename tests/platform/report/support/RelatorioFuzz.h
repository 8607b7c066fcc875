#pragma once
#include <string>

// Random text through the expression compiler and evaluator and, as a whole template, through the loader and the
// layout over a small data set: whatever is stored in relatorios must end in a display list or in an error of the
// engine, never in a crash or a hang.
void exercitarRelatorio(const std::string& texto);
