#pragma once
// The one-time links of the password reminder. A link carries 128 random bits from the system's generator as 32
// hexadecimal digits; the database keeps only their SHA-256 digest, the user and an expiry one hour ahead. A link opens
// the change page while it is valid and is spent by the change it makes: a second use, or one after the hour, is
// refused.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr const char* scRaizSenha = "/redefinirsenha/";

struct TTokenSenha
{
    std::string tipoUsuario; // "COL" (pessoas) or "CAN" (candidatos)
    int32_t idUsuario = 0;
};

// Issues a link token for the user; the user's earlier unspent links stop working (only the newest mail opens the
// change page). Links expired for more than a day are deleted on the way.
std::string emitirTokenSenha(const std::string& tipoUsuario, int32_t idUsuario);
// The user of a valid, unspent token; nothing for any other text.
std::optional<TTokenSenha> lerTokenSenha(const std::string& token);
// Spends the token and stores the new password (scrambled) for its user in one transaction; for an employee the change
// and expiry dates are set, and the remember-me tokens revoked, as a change on the change page does. Nothing when the
// token is no longer valid.
std::optional<TTokenSenha> trocarSenhaPorToken(const std::string& token, const std::string& senha, int diasExpiracao);
// Whether the text has the form of a token (32 lower-case hexadecimal digits).
bool formatoTokenSenha(const std::string& token);
