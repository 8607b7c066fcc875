#include "ADOQuery.h"
#include "IWControls.h"
#include "PgTeste.h"
#include "support/ServidorTeste.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{

TADOConnection* gConexao = nullptr;

// A page whose button reads a table the database does not have, as a page would after a bad upgrade.
class TPaginaConsulta : public TIWAppForm
{
public:
    explicit TPaginaConsulta(TIWApplication& app) : TIWAppForm(app)
    {
        Create<TIWLink>("lnkConsultar")->OnClick = [](TIWControl*) {
            TADOQuery q(gConexao);
            q.setSQL("select salario from folha_inexistente where id = :id");
            q.ParamByName("id").setValue(Variant(7));
            q.Open();
        };
    }
};

class ErroBancoDb : public PgTeste, protected ServidorTeste
{
protected:
    void SetUp() override
    {
        PgTeste::SetUp();
        if (HasFatalFailure())
            return;
        conexao = conectar();
        gConexao = conexao.get();
        TIWFormRegistry::Register<TPaginaConsulta>("TPaginaConsulta");
        TIWServer::SetMainForm("TPaginaConsulta");
        start(std::make_unique<TIWServerControllerBase>());
    }

    void TearDown() override
    {
        stop();
        gConexao = nullptr;
        conexao.reset();
        PgTeste::TearDown();
    }

    std::unique_ptr<TADOConnection> conexao;
};

TEST_F(ErroBancoDb, TheServersTextGoesToTheLogAndTheUserGetsAnIncident)
{
    const std::string s = get("/").cookie;
    Answer a = event(s, "LNKCONSULTAR", "click", {}, true);
    const std::string& corpo = a.response.body;
    EXPECT_EQ(a.response.status, 200);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        corpo, m,
        std::regex("Ocorreu um erro inesperado no sistema\\. Informe ao suporte o incidente ([0-9A-F]{8})\\.")))
        << corpo;
    for (const char* bruto : {"folha_inexistente", "relation", "does not exist", "42P01"})
        EXPECT_EQ(corpo.find(bruto), std::string::npos) << bruto;
    const std::vector<std::string> linhas = logLines();
    ASSERT_FALSE(linhas.empty());
    EXPECT_NE(linhas.back().find("[incidente " + m[1].str() + "]"), std::string::npos) << linhas.back();
    EXPECT_NE(linhas.back().find("relation \"folha_inexistente\" does not exist"), std::string::npos) << linhas.back();
}

} // namespace
