#pragma once
// Base64 (the standard alphabet, with padding): bytes to text, in one line or in the lines of 76 characters that
// MIME bodies and stored documents use, and text back to bytes.
#include <optional>
#include <string>
#include <string_view>

// Base64 text back to its bytes. Line breaks and blanks are skipped; padding may only end the text. Empty when the
// text is not base64.
std::optional<std::string> decodificarBase64(std::string_view texto);

// The bytes as base64 text, in one line.
std::string base64(std::string_view dados);

// Whether a line break follows the last line too (as a MIME part's body ends) or only goes between lines.
enum class TQuebraFinal
{
    nao,
    sim
};
// The bytes as base64 text in lines of 76 characters, joined by CR LF.
std::string base64EmLinhas(std::string_view dados, TQuebraFinal quebraFinal);
