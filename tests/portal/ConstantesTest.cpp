#include "IWServer.h"
#include "IWServerController.h"
#include "wConstantes.h"

#include <gtest/gtest.h>

// Addresses of the portal's images come from its configuration, or are relative to the page: a request's Host header
// is chosen by whoever sends it.
TEST(Constantes, ImageAddressesFollowTheConfiguredBaseNeverTheRequest)
{
    struct Caso
    {
        const char* baseConfigurada;
        std::string base;
    };
    const Caso casos[] = {
        {"", ""},
        {"https://portal.empresa.com.br/", "https://portal.empresa.com.br"},
        {"https://portal.empresa.com.br/rh//", "https://portal.empresa.com.br/rh"},
    };
    for (const Caso& caso : casos)
    {
        TIWServerOptions opcoes;
        opcoes.baseURL = caso.baseConfigurada;
        TIWServer server(opcoes, std::make_unique<TIWServerControllerBase>());
        EXPECT_EQ(CAMINHO_IMAGENS(), caso.base + "/files/img/") << caso.baseConfigurada;
        EXPECT_EQ(CAMINHO_ICONES(), caso.base + "/files/css/img/icones/") << caso.baseConfigurada;
    }
    EXPECT_EQ(CAMINHO_IMAGENS(), "/files/img/");
}
