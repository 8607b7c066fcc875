#pragma once
#include <string>

// Random text through the scanner, the parser and, when it parses, the evaluator: whatever an administrator types
// into a stored formula must end in a value or in an error of the language, never in a crash or a hang.
void exercitarFormula(const std::string& texto);
