#pragma once
// The photos of candidates and of the people they become: the sent picture (GIF, PNG, JPEG or BMP, by its content)
// cut around its centre to the photo's proportions and scaled to its size, passed through a JPEG of quality 100 and
// stored as a 24-bit Windows bitmap.
#include "Imagem.h"

#include <cstdint>
#include <string>
#include <string_view>

// The most pixels a sent picture may declare; a larger one is refused before it is decoded.
inline constexpr uint64_t kMaxPixelsFoto = 50'000'000;
// What one photo's conversion may spend decoding: 48 MiB at once (a 16-million-pixel PNG, or a progressive JPEG of as
// many, whose coefficients the decoder keeps whole) and the work of a dozen passes over such a picture.
inline constexpr uint64_t kMemoriaFoto = 48ull << 20;
inline constexpr uint64_t kTrabalhoFoto = 200'000'000;
inline constexpr int kLarguraFoto = 89;
inline constexpr int kAlturaFoto = 112;

// The picture as a JPEG of quality 100: when both sizes are above 0, its largest centred part with the proportions of
// Largura × Altura scaled to exactly that size (nothing is stretched); at its own size otherwise.
std::string ConvertToJPG(const TImagemRGB& Imagem, int Largura, int Altura);

// The stored photo made from the bytes sent: decoded (EImagemGrande over kMaxPixelsFoto, kMemoriaFoto or
// kTrabalhoFoto, EImagemInvalida when not a picture), converted at 89 × 112, decoded again and written as a 24-bit
// bitmap. `orcamento` counts the work of both decodings, for whoever wants to see it.
std::string converterFoto(std::string_view bytes);
std::string converterFoto(std::string_view bytes, TOrcamentoImagem& orcamento);
