#pragma once
// The reversible scrambling that the whole suite shares for the secrets it stores: the database password of
// WebConfig.ini, portal passwords, the integration logins. A value scrambled by one program must read back in every
// other program of the same installation, so the key, the two constants of the running key and the 64-symbol alphabet
// are settings of the installation, never code.
//
// Plain and scrambled texts are 8-bit texts in code page 1252, as the suite stores them: callers convert with
// Utf8ParaAnsi before scrambling and AnsiParaUtf8 after unscrambling (Texto.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct TConfiguracaoCripto
{
    std::uint16_t chave;
    std::uint16_t A;
    std::uint16_t B;
    // 64 distinct printable 8-bit characters: the symbol of each 6-bit value 0..63.
    std::string alfabeto;
};

// The values this project ships with. An installation that shares scrambled values with the rest of the suite sets
// the suite's own.
TConfiguracaoCripto configuracaoCriptoPadrao();

// Builds the settings from named values: "CHAVE", "A", "B" (decimal 0..65535) and "ALFABETO" (UTF-8 text of 64
// characters of code page 1252). A value that `ler` does not give, or gives empty, keeps its default. A malformed
// value raises EArgumentoInvalido naming the setting.
TConfiguracaoCripto lerConfiguracaoCripto(const std::function<std::optional<std::string>(const std::string&)>& ler);

// The process-wide settings. Until set, they are the defaults overlaid by the environment variables
// QUORINAX_CRIPTO_CHAVE, QUORINAX_CRIPTO_A, QUORINAX_CRIPTO_B and QUORINAX_CRIPTO_ALFABETO.
TConfiguracaoCripto getConfiguracaoCripto();
// Replaces the process-wide settings (e.g. from the connection file); validates them like lerConfiguracaoCripto.
void setConfiguracaoCripto(const TConfiguracaoCripto& configuracao);
// The installation's key, which every caller passes to Criptografar/Descriptografar.
std::uint16_t getChaveCripto();

// Scrambles `S` under `Key`: 1, 2, 3, 4 bytes give 2, 3, 4, 6 symbols of the alphabet.
std::string Criptografar(std::string_view S, std::uint16_t Key);
// Restores the plain text. A symbol outside the alphabet or a lone trailing symbol (which no scrambled text has)
// raises EArgumentoInvalido.
std::string Descriptografar(std::string_view S, std::uint16_t Key);

// The same with explicit settings instead of the process-wide ones.
std::string Criptografar(std::string_view S, std::uint16_t Key, const TConfiguracaoCripto& configuracao);
std::string Descriptografar(std::string_view S, std::uint16_t Key, const TConfiguracaoCripto& configuracao);
