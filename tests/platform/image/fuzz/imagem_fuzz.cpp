// libFuzzer entry over the picture layer.
#include "ImagemFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    exercitarImagem({reinterpret_cast<const char*>(dados), tamanho});
    return 0;
}
