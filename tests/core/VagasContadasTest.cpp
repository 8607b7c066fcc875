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

// Bytes are counted as places as large as they are (the answers waiting for their clients): a place fits only whole
// within its client's share and the total, none is empty, and each gives back exactly its size.
TEST(VagasContadas, APlaceLargerThanOneFitsWholeOrNotAtAll)
{
    TVagasContadas bytes(10, 15);
    TVagasContadas::TVaga seis = bytes.Ocupar("192.0.2.1", 6);
    EXPECT_TRUE(seis);
    EXPECT_FALSE(bytes.Ocupar("192.0.2.1", 5)) << "past the client's share";
    TVagasContadas::TVaga quatro = bytes.Ocupar("192.0.2.1", 4);
    EXPECT_TRUE(quatro);
    EXPECT_EQ(bytes.DoCliente("192.0.2.1"), 10u);
    EXPECT_FALSE(bytes.Ocupar("192.0.2.2", 6)) << "past the total";
    EXPECT_FALSE(bytes.Ocupar("192.0.2.2", 11)) << "past any share";
    EXPECT_FALSE(bytes.Ocupar("192.0.2.2", 0)) << "an empty place";
    TVagasContadas::TVaga cinco = bytes.Ocupar("192.0.2.2", 5);
    EXPECT_TRUE(cinco);
    EXPECT_EQ(bytes.Ocupadas(), 15u);
    seis.Liberar();
    EXPECT_EQ(bytes.DoCliente("192.0.2.1"), 4u);
    EXPECT_EQ(bytes.Ocupadas(), 9u);
    EXPECT_TRUE(bytes.Ocupar("192.0.2.2", 5)) << "room given back";
    quatro = {};
    cinco = {};
    EXPECT_EQ(bytes.Ocupadas(), 0u);
}
