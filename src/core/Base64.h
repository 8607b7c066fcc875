#pragma once
// Base64 text (the standard alphabet) back to its bytes. Line breaks and blanks are skipped; padding may only end the
// text. Empty when the text is not base64.
#include <optional>
#include <string>
#include <string_view>

std::optional<std::string> decodificarBase64(std::string_view texto);
