/*
 * Hands each libFuzzer input to exercitarFormula, keeping embedded zero bytes.
 */
#include <cstddef>
#include <cstdint>

#include "FormulaFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    exercitarFormula(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
