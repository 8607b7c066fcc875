#pragma once
// What the fuzzer drives: any bytes through the picture readers and, when they read, the photo's whole path.
#include <string_view>

// Reads the bytes as a picture (refusing over a million pixels); a picture read is stretched, written as JPEG, read
// back and written as a bitmap. Only EImagemInvalida may leave.
void exercitarImagem(std::string_view bytes);
