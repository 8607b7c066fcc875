#include "wProgramas.h"

#include <gtest/gtest.h>

namespace
{

TEST(Programas, ActiveModulesAlwaysHoldTheCoreModule)
{
    TWProgramas p;
    EXPECT_FALSE(p.temModuloAtivo("RH"));
    p.carregarModulosAtivos({});
    EXPECT_EQ(p.getModulosAtivos(), std::vector<std::string>{"RH"});

    p.carregarModulosAtivos({{"PTE", "1"}, {"BEN", "0"}, {"FP", "1"}, {"RH", "1"}});
    EXPECT_EQ(p.getModulosAtivos(), (std::vector<std::string>{"FP", "PTE", "RH"}));
    EXPECT_TRUE(p.temModuloAtivo("pte"));
    EXPECT_FALSE(p.temModuloAtivo("BEN"));
    // Reloading replaces the list rather than adding to it.
    p.carregarModulosAtivos({{"PTE", "1"}, {"FP", "1"}});
    EXPECT_EQ(p.getModulosAtivos().size(), 3u);
}

TEST(Programas, ModuleNamesAreFoundByTheExactCode)
{
    TWProgramas p;
    EXPECT_EQ(p.getNomeModulo("SMT"), "Segurança e medicina do trabalho");
    EXPECT_EQ(p.getNomeModulo("smt"), "");
    EXPECT_EQ(p.getNomeModulo("XYZ"), "");
    EXPECT_EQ(p.getNomeModulo("RH"), "Cadastros básicos");
}

} // namespace
