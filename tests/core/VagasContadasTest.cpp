#include "VagasContadas.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(VagasContadas, AnIPv6ClientCountsByItsSlash64AndAnyOtherKeyByItself)
{
    const struct
    {
        const char* endereco;
        const char* chave;
    } casos[] = {
        {"192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"2001:DB8:1:2:0:0:0:FFFF", "2001:db8:1:2::/64"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
        {"::1", "::/64"},
        // A session's id, or anything that is not an address, is its own key.
        {"9f86d081884c7d659a2feaa0c55ad015", "9f86d081884c7d659a2feaa0c55ad015"},
        {"2001:db8::zz", "2001:db8::zz"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ChaveDoEndereco(c.endereco), c.chave) << c.endereco;
}

TEST(VagasContadas, AClientHoldsItsShareAndAllTogetherTheTotalUntilEachPlaceEnds)
{
    TVagasContadas vagas(2, 3);
    std::vector<TVagasContadas::TVaga> dele;
    // Two addresses of one /64 are one client: its third place is refused, another client still gets one.
    dele.push_back(vagas.Ocupar("2001:db8::1"));
    dele.push_back(vagas.Ocupar("2001:db8::2"));
    EXPECT_TRUE(dele[0] && dele[1]);
    EXPECT_FALSE(vagas.Ocupar("2001:db8::3"));
    EXPECT_EQ(vagas.DoCliente("2001:db8::ffff"), 2u);
    TVagasContadas::TVaga outro = vagas.Ocupar("192.0.2.1");
    EXPECT_TRUE(outro);
    // All three are taken: a new client is refused until a place ends.
    EXPECT_FALSE(vagas.Ocupar("192.0.2.2"));
    outro.Liberar();
    outro.Liberar();
    EXPECT_EQ(vagas.Ocupadas(), 2u);
    TVagasContadas::TVaga novo = vagas.Ocupar("192.0.2.2");
    EXPECT_TRUE(novo);
    // A place moved keeps counting once; one overwritten by a move ends.
    TVagasContadas::TVaga movida = std::move(dele[0]);
    EXPECT_EQ(vagas.Ocupadas(), 3u);
    movida = std::move(novo);
    EXPECT_EQ(vagas.Ocupadas(), 2u);
    EXPECT_EQ(vagas.DoCliente("2001:db8::1"), 1u);
    dele.clear();
    movida = {};
    EXPECT_EQ(vagas.Ocupadas(), 0u);
    EXPECT_EQ(vagas.DoCliente("2001:db8::1"), 0u);
}
