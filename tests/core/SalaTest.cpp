#include "Sala.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

struct TLugar
{
    int id;
    const char* cliente;
    uint64_t tamanho = 1;
    uint64_t peso = 1;
    const char* sessao = "";
};

// A room with its places taken in order, and what the rule does for one newcomer: whether it gets in, and which places
// it takes back, in order.
struct TCaso
{
    const char* nome;
    TSala<int>::TLimites limites;
    std::vector<TLugar> antes;
    TLugar novo;
    bool entra;
    std::vector<int> cedidos;
    // Places that cannot be taken now (in use).
    std::set<int> presos = {};
};

} // namespace

TEST(Sala, TheClientHoldingTheMostGivesUpItsOldestAndNoOneIsPushedOutByAnEqual)
{
    const TCaso casos[] = {
        {"room with space: nobody gives way", {.total = 4}, {{1, "10.0.0.1"}, {2, "10.0.0.2"}}, {3, "10.0.0.3"}, true, {}},
        {"full: the address holding the most gives up its oldest",
         {.total = 4},
         {{1, "10.0.0.1"}, {2, "10.0.0.2"}, {3, "10.0.0.2"}, {4, "10.0.0.2"}},
         {5, "10.0.0.3"},
         true,
         {2}},
        {"full of single places: a newcomer is refused rather than push out an equal",
         {.total = 3},
         {{1, "10.0.0.1"}, {2, "10.0.0.2"}, {3, "10.0.0.3"}},
         {4, "10.0.0.4"},
         false,
         {}},
        {"full: the newcomer's own address holds the most and gives up its own oldest",
         {.total = 3},
         {{1, "10.0.0.1"}, {2, "10.0.0.2"}, {3, "10.0.0.2"}},
         {4, "10.0.0.2"},
         true,
         {2}},
        {"a person's one heavy place is not 'the most' while another holds many lighter ones",
         {.total = 100},
         {{1, "10.0.0.1", 60, 60}, {2, "10.0.0.2", 20, 20}, {3, "10.0.0.2", 20, 20}},
         {4, "10.0.0.3", 10, 10},
         true,
         {2}},
        {"among single places the heaviest gives way, to a lighter newcomer only",
         {.total = 100},
         {{1, "10.0.0.1", 30, 30}, {2, "10.0.0.2", 60, 60}},
         {3, "10.0.0.3", 20, 20},
         true,
         {2}},
        {"a newcomer heavier than every single place is refused",
         {.total = 100},
         {{1, "10.0.0.1", 50, 50}, {2, "10.0.0.2", 50, 50}},
         {3, "10.0.0.3", 50, 50},
         false,
         {}},
        {"the weight, not the units, says who holds the most",
         {.total = 100},
         {{1, "10.0.0.1", 50, 1}, {2, "10.0.0.2", 40, 900}},
         {3, "10.0.0.3", 30, 10},
         true,
         {2}},
        {"as many places as it takes go, the most's oldest each time",
         {.total = 6},
         {{1, "10.0.0.1"}, {2, "10.0.0.1"}, {3, "10.0.0.1"}, {4, "10.0.0.2"}, {5, "10.0.0.2"}, {6, "10.0.0.3"}},
         {7, "10.0.0.4", 3, 3},
         true,
         {1, 2, 4}},
        {"a place that cannot be taken now is passed over for its client's next",
         {.total = 3},
         {{1, "10.0.0.1"}, {2, "10.0.0.1"}, {3, "10.0.0.1"}},
         {4, "10.0.0.2"},
         true,
         {2},
         {1}},
        {"at its share an address is refused",
         {.porCliente = 2},
         {{1, "10.0.0.1"}, {2, "10.0.0.1"}},
         {3, "10.0.0.1"},
         false,
         {}},
        {"at its share an address gives up its own oldest where the room says so",
         {.porCliente = 2, .proprioCede = true},
         {{1, "10.0.0.1"}, {2, "10.0.0.1"}, {3, "10.0.0.2"}},
         {4, "10.0.0.1"},
         true,
         {1}},
        {"the addresses of one IPv6 /64 are one client",
         {.porCliente = 2},
         {{1, "2001:db8::1"}, {2, "2001:db8::2"}},
         {3, "2001:db8::3"},
         false,
         {}},
        {"at its session's share a browser is refused, whatever its address holds",
         {.porSessao = 2},
         {{1, "10.0.0.1", 1, 1, "s1"}, {2, "10.0.0.2", 1, 1, "s1"}},
         {3, "10.0.0.3", 1, 1, "s1"},
         false,
         {}},
        {"larger than the whole room: refused", {.total = 10}, {}, {1, "10.0.0.1", 11, 11}, false, {}},
    };
    for (const TCaso& caso : casos)
    {
        TSala<int> sala(caso.limites);
        const auto nada = [](int) { return false; };
        for (const TLugar& l : caso.antes)
            ASSERT_TRUE(sala.Entrar(l.id, l.cliente, l.tamanho, l.peso, nada, l.sessao)) << caso.nome << ": " << l.id;
        std::vector<int> cedidos;
        const bool entrou = sala.Entrar(
            caso.novo.id, caso.novo.cliente, caso.novo.tamanho, caso.novo.peso,
            [&](int id) {
                if (caso.presos.contains(id))
                    return false;
                cedidos.push_back(id);
                return true;
            },
            caso.novo.sessao);
        EXPECT_EQ(entrou, caso.entra) << caso.nome;
        EXPECT_EQ(cedidos, caso.cedidos) << caso.nome;
        EXPECT_EQ(sala.Contem(caso.novo.id), caso.entra) << caso.nome;
        for (int id : cedidos)
            EXPECT_FALSE(sala.Contem(id)) << caso.nome;
        // What is held is what was taken, less what was given back.
        uint64_t total = caso.entra ? caso.novo.tamanho : 0;
        for (const TLugar& l : caso.antes)
            if (std::find(cedidos.begin(), cedidos.end(), l.id) == cedidos.end())
                total += l.tamanho;
        EXPECT_EQ(sala.Total(), total) << caso.nome;
        EXPECT_LE(sala.Total(), caso.limites.total) << caso.nome;
    }
}

// A body grows as its bytes arrive and what it still costs changes: its growth asks for room by the same rule, it is
// never the one given up for itself, and a growth refused leaves it as it was.
TEST(Sala, APlaceGrowsByTheSameRuleAndNeverGivesItselfUp)
{
    TSala<int> sala({.total = 100, .porCliente = 80});
    std::vector<int> cedidos;
    const auto ceder = [&](int id) {
        cedidos.push_back(id);
        return true;
    };
    ASSERT_TRUE(sala.Entrar(1, "10.0.0.1", 10, 10, ceder));
    ASSERT_TRUE(sala.Entrar(2, "10.0.0.2", 40, 500, ceder));
    ASSERT_TRUE(sala.Entrar(3, "10.0.0.3", 40, 400, ceder));
    // Past its client's share: refused, unchanged.
    EXPECT_FALSE(sala.Mudar(1, 81, 1, ceder));
    EXPECT_EQ(sala.DoCliente("10.0.0.1"), 10u);
    // It grows past the room: the heaviest gives way, not the lighter one.
    EXPECT_TRUE(sala.Mudar(1, 50, 20, ceder));
    EXPECT_EQ(cedidos, std::vector<int>{2});
    EXPECT_EQ(sala.Total(), 90u);
    // Weighing more than the other single place now, it cannot push it out: refused, unchanged.
    EXPECT_FALSE(sala.Mudar(1, 70, 500, ceder));
    EXPECT_EQ(sala.DoCliente("10.0.0.1"), 50u);
    EXPECT_EQ(cedidos, std::vector<int>{2});
    // A weight may change without any growth, and the order follows it.
    EXPECT_TRUE(sala.Mudar(3, 40, 900, ceder));
    EXPECT_TRUE(sala.Mudar(1, 70, 20, ceder));
    EXPECT_EQ(cedidos, (std::vector<int>{2, 3}));
    // The client's other place goes before it, when its client is the one holding the most.
    ASSERT_TRUE(sala.Entrar(4, "10.0.0.1", 5, 10, ceder));
    ASSERT_TRUE(sala.Entrar(5, "10.0.0.5", 25, 1, ceder));
    EXPECT_TRUE(sala.Mudar(4, 10, 10, ceder));
    EXPECT_EQ(cedidos, (std::vector<int>{2, 3, 1}));
    EXPECT_TRUE(sala.Contem(4));
    EXPECT_EQ(sala.Total(), 35u);
    sala.Sair(4);
    sala.Sair(4);
    sala.Sair(5);
    EXPECT_EQ(sala.Total(), 0u);
    EXPECT_EQ(sala.Lugares(), 0u);
}
