/*
 * Scrambles and restores short texts in two stages. Criptografar XORs the text with the high byte
 * of a 16-bit running key, then writes the bytes as six-bit symbols of a 64-character alphabet;
 * Descriptografar undoes the stages in reverse order. The constants and alphabet come from
 * process-wide settings under a mutex, filled from the environment on first use unless
 * setConfiguracaoCripto came before. Reading a text back needs the key, constants and alphabet
 * that scrambled it.
 */
#include "uEncrypt.h"

#include "Formatacao.h"
#include "Texto.h"
#include "uExceptions.h"

#include <array>
#include <cstdlib>
#include <mutex>

namespace
{

// Computes A - (K + c) * B modulo 65536, where c is the scrambled byte, known in both directions.
// With A 10, B 3, K 1 and c 4, 10 - 15 wraps to 65531.
std::uint16_t proximaChave(std::uint16_t K, unsigned char c, const TConfiguracaoCripto& cfg)
{
    // Unsigned 32-bit arithmetic: the product exceeds int, and only its low 16 bits matter.
    return static_cast<std::uint16_t>(std::uint32_t(cfg.A) - (std::uint32_t(K) + c) * std::uint32_t(cfg.B));
}

void validarAlfabeto(const std::string& alfabeto)
{
    // A repeated symbol would give two values a single entry in the inverse table, so the text
    // could not be restored reliably.
    bool valido = alfabeto.size() == 64;
    std::array<bool, 256> visto{};
    for (char ch : alfabeto)
    {
        const auto b = static_cast<unsigned char>(ch);
        if (b <= ' ' || b == 0x7F || visto[b])
            valido = false;
        visto[b] = true;
    }
    if (!valido)
        throw EArgumentoInvalido("Configuração de criptografia inválida: ALFABETO deve ter 64 caracteres imprimíveis "
                                 "distintos.");
}

std::uint16_t lerNumero16(const std::string& nome, const std::string& texto, std::uint16_t padrao)
{
    const std::string t = Trim(texto);
    if (t.empty())
        return padrao;
    // Text that is no number becomes -1 and so meets the same refusal as a value out of range.
    const int64_t v = StrToIntDef(t, -1);
    if (v < 0 || v > 0xFFFF)
        throw EArgumentoInvalido("Configuração de criptografia inválida: " + nome +
                                 " deve ser um número de 0 a 65535.");
    return static_cast<std::uint16_t>(v);
}

// The inverse table: the 6-bit value of each symbol, -1 for bytes outside the alphabet.
std::array<int, 256> tabelaInversa(const std::string& alfabeto)
{
    std::array<int, 256> inversa;
    inversa.fill(-1);
    // Reads 64 symbols without checking the length, so the alphabet must be validated first.
    for (int v = 0; v < 64; ++v)
        inversa[static_cast<unsigned char>(alfabeto[v])] = v;
    return inversa;
}

std::mutex travaConfiguracao;
std::optional<TConfiguracaoCripto> configuracaoProcesso;

} // namespace

TConfiguracaoCripto configuracaoCriptoPadrao()
{
    return {20815, 42071, 18439, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"};
}

TConfiguracaoCripto lerConfiguracaoCripto(const std::function<std::optional<std::string>(const std::string&)>& ler)
{
    TConfiguracaoCripto cfg = configuracaoCriptoPadrao();
    cfg.chave = lerNumero16("CHAVE", ler("CHAVE").value_or(""), cfg.chave);
    cfg.A = lerNumero16("A", ler("A").value_or(""), cfg.A);
    cfg.B = lerNumero16("B", ler("B").value_or(""), cfg.B);
    // The count of 64 is taken on code page 1252 bytes, so conversion comes before validation: an
    // accented letter takes two bytes in UTF-8 but one here.
    if (const auto alfabeto = ler("ALFABETO"); alfabeto && !alfabeto->empty())
        cfg.alfabeto = Utf8ParaAnsi(*alfabeto);
    validarAlfabeto(cfg.alfabeto);
    return cfg;
}

TConfiguracaoCripto getConfiguracaoCripto()
{
    std::lock_guard trava(travaConfiguracao);
    // If the environment holds a malformed value, the exception leaves this empty and the next
    // call reads the environment again.
    if (!configuracaoProcesso)
        configuracaoProcesso = lerConfiguracaoCripto([](const std::string& nome) -> std::optional<std::string> {
            if (const char* v = std::getenv(("QUORINAX_CRIPTO_" + nome).c_str()))
                return std::string(v);
            return std::nullopt;
        });
    return *configuracaoProcesso;
}

void setConfiguracaoCripto(const TConfiguracaoCripto& configuracao)
{
    // Validation comes first, so a refused alphabet leaves the current settings in place.
    validarAlfabeto(configuracao.alfabeto);
    std::lock_guard trava(travaConfiguracao);
    configuracaoProcesso = configuracao;
}

std::uint16_t getChaveCripto()
{
    return getConfiguracaoCripto().chave;
}

std::string Criptografar(std::string_view S, std::uint16_t Key, const TConfiguracaoCripto& cfg)
{
    validarAlfabeto(cfg.alfabeto);
    // Byte stage: the running key advances with each scrambled byte.
    std::string bytes;
    bytes.reserve(S.size());
    std::uint16_t K = Key;
    for (char ch : S)
    {
        const auto c = static_cast<unsigned char>(static_cast<unsigned char>(ch) ^ (K >> 8));
        bytes += static_cast<char>(c);
        K = proximaChave(K, c, cfg);
    }
    // Symbol stage: each group of up to three bytes becomes 2, 3 or 4 symbols, least significant six bits first.
    std::string r;
    r.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3)
    {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t I = 0;
        for (std::size_t k = 0; k < n; ++k)
            I |= std::uint32_t(static_cast<unsigned char>(bytes[i + k])) << (8 * k);
        // n bytes need n + 1 symbols: a lone byte 200 gives the values 8 (200 & 63) and 3 (200 >>
        // 6).
        for (std::size_t k = 0; k <= n; ++k)
            r += cfg.alfabeto[(I >> (6 * k)) & 0x3F];
    }
    return r;
}

std::string Descriptografar(std::string_view S, std::uint16_t Key, const TConfiguracaoCripto& cfg)
{
    validarAlfabeto(cfg.alfabeto);
    // Groups are written as 2, 3 or 4 symbols, and one leftover symbol has too few bits for a
    // byte.
    if (S.size() % 4 == 1)
        throw EArgumentoInvalido("Texto criptografado inválido: tamanho incorreto.");
    const auto inversa = tabelaInversa(cfg.alfabeto);
    std::string bytes;
    bytes.reserve(S.size() / 4 * 3 + 2);
    for (std::size_t i = 0; i < S.size(); i += 4)
    {
        const std::size_t n = std::min<std::size_t>(4, S.size() - i);
        std::uint32_t I = 0;
        for (std::size_t k = 0; k < n; ++k)
        {
            const int d = inversa[static_cast<unsigned char>(S[i + k])];
            if (d < 0)
                throw EArgumentoInvalido("Texto criptografado inválido: caractere fora do alfabeto.");
            I |= std::uint32_t(d) << (6 * k);
        }
        // n symbols carry n - 1 bytes: the values 8 and 3 rebuild 8 + 3 * 64 = 200, and the spare
        // high bits are dropped.
        for (std::size_t k = 0; k + 1 < n; ++k)
            bytes += static_cast<char>((I >> (8 * k)) & 0xFF);
    }
    std::string r;
    r.reserve(bytes.size());
    std::uint16_t K = Key;
    for (char ch : bytes)
    {
        const auto c = static_cast<unsigned char>(ch);
        r += static_cast<char>(c ^ (K >> 8));
        // The key advances with the scrambled byte c, as in Criptografar; using the restored byte
        // instead could spoil the text from the second character on.
        K = proximaChave(K, c, cfg);
    }
    return r;
}

std::string Criptografar(std::string_view S, std::uint16_t Key)
{
    return Criptografar(S, Key, getConfiguracaoCripto());
}

std::string Descriptografar(std::string_view S, std::uint16_t Key)
{
    return Descriptografar(S, Key, getConfiguracaoCripto());
}
