// The landing page on a real schema, served by the running server to new browser sessions. The page reaches the
// server only through registrarPaginasPortal (the portal is a static library and this test names nothing of the
// page), and its boxes follow the access views that allow at least one access point.
#include "support/PedidoTeste.h"
#include "support/ServidorPortalDb.h"

#include <gtest/gtest.h>

namespace
{

class PrincipalDb : public ServidorPortalDb
{
protected:
    // What a browser without a session gets at the portal's address.
    std::string paginaNova()
    {
        const TIWResponse response = pedirPagina();
        EXPECT_EQ(response.status, 200) << response.body;
        return response.body;
    }
};

TEST_F(PrincipalDb, ShowsTheBoxOfEachKindOfUserWhoseAccessViewAllowsSomePoint)
{
    struct Caso
    {
        const char* descricao;
        const char* acessos; // (codVisao, rotina, acesso)
        bool colaborador;
        bool candidato;
    };
    const Caso casos[] = {
        {"every view allowed", "('COL','dados','1'),('GES','equipe','1'),('CAN','curriculo','1')", true, true},
        {"only the candidates' view", "('COL','dados','0'),('GES','equipe','0'),('CAN','curriculo','1')", false, true},
        {"a manager's point opens the employees' box", "('COL','dados','0'),('GES','equipe','1')", true, false},
        {"one allowed point among refused ones", "('COL','dados','0'),('COL','recibo','1'),('CAN','curriculo','0')",
         true, false},
        {"every point refused", "('COL','dados','0'),('GES','equipe','0'),('CAN','curriculo','0')", false, false},
        {"no rows at all", "", false, false},
    };
    for (const Caso& caso : casos)
    {
        SCOPED_TRACE(caso.descricao);
        conexao->Execute("delete from portal_visao_acessos");
        if (*caso.acessos)
            conexao->Execute("insert into portal_visao_acessos (codVisao, rotina, acesso) values " +
                             std::string(caso.acessos));
        const std::string pagina = paginaNova();
        ASSERT_NE(pagina.find("id=\"box-colab\""), std::string::npos) << pagina;
        EXPECT_NE(pagina.find(">Portal do Colaborador<"), std::string::npos);
        EXPECT_NE(pagina.find(">Portal do Candidato<"), std::string::npos);
        EXPECT_NE(pagina.find("Versão 19.2.1"), std::string::npos);
        EXPECT_EQ(pagina.find("fieldsetControl('box-colab');") != std::string::npos, caso.colaborador);
        EXPECT_EQ(pagina.find("fieldsetControl('box-cand');") != std::string::npos, caso.candidato);
    }
}

} // namespace
