/*
 * Tests a reversible scrambling of text that depends on a 16-bit key, two constants and an
 * alphabet of 64 symbols. Criptografar and Descriptografar must be given the same key and settings
 * to return the original bytes. Most tests pass the settings explicitly; the last one replaces
 * those of the whole process, which the short forms use, and puts the earlier ones back.
 */
#include "uEncrypt.h"
#include "uExceptions.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>

namespace
{

TConfiguracaoCripto configuracaoPropria()
{
    // Another installation: its own constants and a reversed alphabet.
    return {4321, 1111, 3333, "_-9876543210zyxwvutsrqponmlkjihgfedcbaZYXWVUTSRQPONMLKJIHGFEDCBA"};
}

} // namespace

TEST(Encrypt, KnownValuesUnderTheDefaults)
{
    const auto cfg = configuracaoCriptoPadrao();
    // Fixed results: if one changes, text scrambled before the change no longer reads back.
    EXPECT_EQ(Criptografar("a", cfg.chave, cfg), "wA");
    EXPECT_EQ(Criptografar("Senha@123", cfg.chave, cfg), "CY8Fcp9vE_yr");
    // Works on bytes, not on characters: two bytes above 127 and one letter give four symbols.
    EXPECT_EQ(Criptografar("\xE7\xE3o", 1234, cfg), "jfXl");
    EXPECT_EQ(Descriptografar("CY8Fcp9vE_yr", cfg.chave, cfg), "Senha@123");
    EXPECT_EQ(Criptografar("", cfg.chave, cfg), "");
    EXPECT_EQ(Descriptografar("", cfg.chave, cfg), "");
}

TEST(Encrypt, LengthsOfTheScrambledText)
{
    const auto cfg = configuracaoCriptoPadrao();
    // Each symbol carries 6 bits and nothing is padded, so n bytes take 8n / 6 symbols, rounded
    // up: 4 bytes are 32 bits, hence 6 symbols.
    const std::pair<const char*, std::size_t> casos[] = {{"a", 2}, {"ab", 3}, {"abc", 4}, {"abcd", 6}, {"abcdef", 8}};
    for (const auto& [plano, simbolos] : casos)
        EXPECT_EQ(Criptografar(plano, cfg.chave, cfg).size(), simbolos) << plano;
}

TEST(Encrypt, RoundTripsEveryByteUnderAnyKeyAndSettings)
{
    // A fixed seed, so each run tries the same texts; their lengths go from 0 to 39 and cover
    // complete and partial groups of three bytes.
    std::mt19937 gerador(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const auto& cfg : {configuracaoCriptoPadrao(), configuracaoPropria()})
        for (int n = 0; n < 40; ++n)
        {
            std::string plano;
            for (int i = 0; i < n; ++i)
                plano += static_cast<char>(byte(gerador));
            // The conversion keeps the low 16 bits, which is the range of a key.
            const auto chave = static_cast<std::uint16_t>(gerador());
            const std::string cifrado = Criptografar(plano, chave, cfg);
            for (char ch : cifrado)
                EXPECT_NE(cfg.alfabeto.find(ch), std::string::npos);
            EXPECT_EQ(Descriptografar(cifrado, chave, cfg), plano);
        }
}

TEST(Encrypt, KeyAndSettingsChangeTheResult)
{
    const auto padrao = configuracaoCriptoPadrao();
    const std::string a = Criptografar("segredo", 1, padrao);
    EXPECT_NE(Criptografar("segredo", 2, padrao), a);
    EXPECT_NE(Criptografar("segredo", 1, configuracaoPropria()), a);
    // A wrong key raises nothing here; it just yields a different text.
    EXPECT_NE(Descriptografar(a, 2, padrao), "segredo");
}

TEST(Encrypt, ChangingOneByteKeepsTheEarlierGroups)
{
    const auto cfg = configuracaoCriptoPadrao();
    // The texts differ in the seventh byte. The first six bytes fill exactly 8 symbols, which stay
    // equal; the change shows only from the third group on.
    const std::string a = Criptografar("abcdefghi", 99, cfg);
    const std::string b = Criptografar("abcdefXhi", 99, cfg);
    EXPECT_EQ(a.substr(0, 8), b.substr(0, 8));
    EXPECT_NE(a.substr(8), b.substr(8));
}

TEST(Encrypt, MalformedScrambledTextRaises)
{
    const auto cfg = configuracaoCriptoPadrao();
    // The equals sign is not in the alphabet, so padded text is refused.
    EXPECT_THROW(Descriptografar("wA=", cfg.chave, cfg), EArgumentoInvalido);
    // Five symbols leave one over after a group of four, and its 6 bits cannot hold a byte.
    EXPECT_THROW(Descriptografar("wAbcd", cfg.chave, cfg), EArgumentoInvalido);
}

TEST(Encrypt, SettingsReadFromNamedValues)
{
    // Spaces around a number are accepted. ALFABETO is left out, so the default alphabet must be
    // used.
    std::map<std::string, std::string> valores = {{"CHAVE", "4321"}, {"A", " 1111 "}, {"B", "3333"}};
    auto ler = [&](const std::string& nome) -> std::optional<std::string> {
        if (auto it = valores.find(nome); it != valores.end())
            return it->second;
        return std::nullopt;
    };
    auto cfg = lerConfiguracaoCripto(ler);
    EXPECT_EQ(cfg.chave, 4321);
    EXPECT_EQ(cfg.A, 1111);
    EXPECT_EQ(cfg.B, 3333);
    EXPECT_EQ(cfg.alfabeto, configuracaoCriptoPadrao().alfabeto);

    valores["ALFABETO"] = configuracaoPropria().alfabeto;
    EXPECT_EQ(lerConfiguracaoCripto(ler).alfabeto, configuracaoPropria().alfabeto);

    // In turn: above the 16-bit limit of 65535, negative, not a number, an alphabet that is too
    // short, and one of the right length whose symbols repeat.
    for (const auto& [nome, valor] : std::vector<std::pair<std::string, std::string>>{
             {"CHAVE", "70000"}, {"A", "-1"}, {"B", "x"}, {"ALFABETO", "ABC"}, {"ALFABETO", std::string(64, 'A')}})
    {
        // Starts from the valid values, so the replaced entry alone causes the exception.
        auto errado = valores;
        errado[nome] = valor;
        EXPECT_THROW(lerConfiguracaoCripto([&](const std::string& n) -> std::optional<std::string> {
                         if (auto it = errado.find(n); it != errado.end())
                             return it->second;
                         return std::nullopt;
                     }),
                     EArgumentoInvalido)
            << nome << "=" << valor;
    }
}

TEST(Encrypt, ProcessWideSettingsServeTheShortForms)
{
    // Kept so that the last line can restore it; other tests in the process share these settings.
    const auto anterior = getConfiguracaoCripto();
    setConfiguracaoCripto(configuracaoPropria());
    EXPECT_EQ(getChaveCripto(), 4321);
    EXPECT_EQ(Criptografar("x", getChaveCripto()), Criptografar("x", 4321, configuracaoPropria()));
    // The same key gives another result than under the defaults, so the short form does use the
    // settings just installed.
    EXPECT_NE(Criptografar("x", 4321), Criptografar("x", 4321, configuracaoCriptoPadrao()));
    EXPECT_EQ(Descriptografar(Criptografar("x", 5), 5), "x");
    EXPECT_THROW(setConfiguracaoCripto({1, 2, 3, "curto"}), EArgumentoInvalido);
    setConfiguracaoCripto(anterior);
}
