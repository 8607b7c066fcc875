// The portal's pages reach a program only through registrarPaginasPortal: this test links the portal's static library
// and names nothing of its pages, as the program does, so a page left to register itself would not be found here.
#include "IWApplication.h"
#include "IWServer.h"
#include "wPaginasPortal.h"

#include <gtest/gtest.h>

namespace
{

class PaginasPortal : public ::testing::Test
{
protected:
    void TearDown() override { TIWServer::SetMainForm(paginaInicialAnterior); }

    std::string paginaInicialAnterior = TIWServer::MainForm();
};

TEST_F(PaginasPortal, TheEntryPagesAreRegisteredUnderTheirOwnClassNamesAndTheMainFormOpensEveryNewSession)
{
    registrarPaginasPortal();
    EXPECT_EQ(TIWServer::MainForm(), "TWebIndex");
    for (const char* classe :
         {"TWebIndex", "TWebPrincipal", "TWebConexao", "TWebManutencao", "TWebAcessoNegado", "TWebAtalhoInexistente"})
        EXPECT_NE(TIWFormRegistry::Find(classe), nullptr) << classe;

    const TIWFormClass* principal = TIWFormRegistry::Find("twebprincipal");
    ASSERT_NE(principal, nullptr);
    TIWServer servidor(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>());
    TIWApplication sessao(servidor, "sessao-de-teste");
    // The name looked up for "Voltar" and for finding a session's page is the class's own: a page registered under
    // another name would be created but never found again.
    EXPECT_EQ(sessao.CreateForm(*principal)->ClassName(), "TWebPrincipal");
    EXPECT_NE(sessao.FindForm("TWebPrincipal"), nullptr);
    sessao.FreeAllForms();
    servidor.Stop();
}

} // namespace
