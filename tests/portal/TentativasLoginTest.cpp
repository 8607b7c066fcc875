// The attempt limits, the client address they count by, and the token helpers of "Manter conectado".
#include "IWRequest.h"
#include "wManterConectado.h"
#include "wTentativasLogin.h"

#include <gtest/gtest.h>
#include <set>

namespace
{

TEST(EnderecoCliente, TheForwardedAddressCountsOnlyFromATrustedProxy)
{
    const std::vector<std::string> proxies = {"10.0.0.1", "10.0.0.2"};
    struct Caso
    {
        const char* par;
        const char* encaminhado;
        const char* esperado;
    };
    for (const Caso caso : {
             Caso{"192.0.2.1", "", "192.0.2.1"},
             Caso{"192.0.2.1", "203.0.113.9", "192.0.2.1"}, // anyone can write the header
             Caso{"10.0.0.1", "", "10.0.0.1"},
             Caso{"10.0.0.1", "203.0.113.9", "203.0.113.9"},
             Caso{"10.0.0.1", "198.51.100.1, 203.0.113.9", "203.0.113.9"}, // the first is the client's to write
             Caso{"10.0.0.1", "203.0.113.9, 10.0.0.2", "203.0.113.9"},
             Caso{"10.0.0.1", " 10.0.0.2 ,10.0.0.1", "10.0.0.1"},
         })
    {
        SCOPED_TRACE(std::string(caso.par) + " / " + caso.encaminhado);
        TIWRequest request;
        request.peerAddress = caso.par;
        if (*caso.encaminhado)
            request.headers["x-forwarded-for"] = caso.encaminhado;
        EXPECT_EQ(enderecoCliente(request, proxies), caso.esperado);
    }
}

class Tentativas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.setRelogio([this] { return agora; });
    }

    TTentativasLogin t;
    std::chrono::steady_clock::time_point agora{};
};

TEST_F(Tentativas, FiveFailuresOfALoginInFifteenMinutesStopIt)
{
    for (int i = 0; i < 4; ++i)
    {
        t.registrarFalha("COL:A", "192.0.2.1");
        agora += std::chrono::minutes(3);
    }
    EXPECT_FALSE(t.bloqueado("COL:A", "192.0.2.1"));
    t.registrarFalha("COL:A", "192.0.2.1");
    EXPECT_TRUE(t.bloqueado("COL:A", "192.0.2.2"));
    EXPECT_FALSE(t.bloqueado("COL:B", "192.0.2.1"));
    // The first failure leaves the window 15 minutes after it happened.
    agora += std::chrono::minutes(3);
    EXPECT_FALSE(t.bloqueado("COL:A", "192.0.2.1"));
    t.registrarFalha("COL:A", "192.0.2.1");
    EXPECT_TRUE(t.bloqueado("COL:A", "192.0.2.1"));
    t.registrarSucesso("COL:A");
    EXPECT_FALSE(t.bloqueado("COL:A", ""));
}

TEST_F(Tentativas, TwentyFailuresOfAnAddressStopItWhateverTheLogin)
{
    for (int i = 0; i < 19; ++i)
        t.registrarFalha("COL:" + std::to_string(i), "192.0.2.1");
    EXPECT_FALSE(t.bloqueado("COL:novo", "192.0.2.1"));
    t.registrarFalha("", "192.0.2.1");
    EXPECT_TRUE(t.bloqueado("COL:novo", "192.0.2.1"));
    EXPECT_TRUE(t.bloqueado("", "192.0.2.1"));
    EXPECT_FALSE(t.bloqueado("COL:novo", "192.0.2.9"));
    // A success keeps the address's count.
    t.registrarSucesso("COL:1");
    EXPECT_TRUE(t.bloqueado("", "192.0.2.1"));
    agora += std::chrono::minutes(15);
    EXPECT_FALSE(t.bloqueado("", "192.0.2.1"));
}

// An attempt is counted when it starts; it stays a failure unless the login succeeds (the login's count starts again
// and the address gets its attempt back) or is taken back (neither outcome).
TEST_F(Tentativas, AttemptsCountWhenTheyStartAndOnlyRefusalsStayCounted)
{
    for (size_t i = 0; i < TTentativasLogin::LIMITE_LOGIN; ++i)
        EXPECT_TRUE(t.iniciarTentativa("COL:A", "192.0.2.1")) << i;
    EXPECT_FALSE(t.iniciarTentativa("COL:A", "192.0.2.2")) << "the limit is reached by attempts still under way";
    EXPECT_TRUE(t.bloqueado("COL:A", ""));
    EXPECT_FALSE(t.bloqueado("", "192.0.2.2")) << "a refused start counts nothing";

    t.desfazerTentativa("COL:A", "192.0.2.1");
    EXPECT_FALSE(t.bloqueado("COL:A", ""));
    EXPECT_TRUE(t.iniciarTentativa("COL:A", "192.0.2.1"));
    t.registrarSucesso("COL:A", "192.0.2.1");
    EXPECT_FALSE(t.bloqueado("COL:A", ""));

    // The address holds the four attempts that stayed counted: 16 more of other logins reach its limit of 20.
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(t.iniciarTentativa("COL:" + std::to_string(i), "192.0.2.1")) << i;
    EXPECT_FALSE(t.iniciarTentativa("COL:novo", "192.0.2.1"));
}

TEST(TokenManterConectado, FormAndDigest)
{
    EXPECT_EQ(digestoSha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(digestoSha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    std::set<std::string> tokens;
    for (int i = 0; i < 100; ++i)
    {
        const std::string token = novoTokenAleatorio();
        EXPECT_TRUE(tokenBemFormado(token)) << token;
        tokens.insert(token);
    }
    EXPECT_EQ(tokens.size(), 100u);
    for (const char* malformado : {"", "none", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0",
                                   "0123456789abcdef0123456789abcdeg", "52998224725#@0123456789abcdef"})
        EXPECT_FALSE(tokenBemFormado(malformado)) << malformado;
    EXPECT_TRUE(tokenBemFormado("0123456789ABCDEF0123456789abcdef"));
}

} // namespace
