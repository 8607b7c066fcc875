#pragma once
// Server-side tokens of "Manter conectado". The browser keeps only an opaque random token; the server keeps its
// SHA-256 digest with the person, an expiry 60 days ahead and a revoked mark (table portal_manter_conectado), so a
// token read from a cookie, a log or a backup of the table is worth nothing once revoked, and the table alone gives
// no token away.
#include <cstdint>
#include <string>
#include <string_view>

// 128 random bits from the operating system, as 32 lower-case hexadecimal digits.
std::string novoTokenAleatorio();
// The SHA-256 digest of the text, as 64 lower-case hexadecimal digits.
std::string digestoSha256(std::string_view texto);
// Whether the text has the form of a token (32 hexadecimal digits), before anything is looked up.
bool tokenBemFormado(std::string_view token);

inline constexpr int DIAS_MANTER_CONECTADO = 60;

// Issues a token for the person, revoking the person's earlier ones; the token is returned, only its digest kept.
std::string emitirTokenManterConectado(int32_t idPessoa);
// The person of a token that is kept, not revoked and not expired; 0 for any other text.
int32_t pessoaDoTokenManterConectado(const std::string& token);
// Takes the token for an automatic login: the person of a valid token, which is revoked by the same statement, so that
// of two requests racing with one token (on any process of the database) one logs in; 0 for any other text.
int32_t gastarTokenManterConectado(const std::string& token);
// Gives a token taken by gastarTokenManterConectado back when its login ended without logging in, unless the person
// has a newer token since.
void devolverTokenManterConectado(const std::string& token);
// Revokes the token (nothing for an unknown or malformed text).
void revogarTokenManterConectado(const std::string& token);
