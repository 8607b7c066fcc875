/*
 * Hands each libFuzzer input, byte for byte, to exercitarRelatorio as text.
 */
#include "RelatorioFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    exercitarRelatorio(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
