#include "ADOQuery.h"
#include "PgTeste.h"
#include "uArquivoConexao.h"
#include "uConnection.h"

#include <fstream>
#include <gtest/gtest.h>

namespace
{

class ArquivoConexaoDb : public PgTeste
{
protected:
    void TearDown() override
    {
        if (admin && !papel.empty())
            admin->Execute("drop role if exists " + papel);
        if (!pasta.empty())
            std::filesystem::remove_all(pasta);
        PgTeste::TearDown();
    }
    std::string papel;
    std::filesystem::path pasta;
};

TEST_F(ArquivoConexaoDb, OArquivoGravadoConectaComASenhaQueOServidorConfere)
{
    // A login the cluster checks by password over TCP, with a password the scrambler must carry in code page 1252.
    papel = "r_" + esquema;
    admin->Execute("create role " + papel + " login password 'Senha-ção@1' in role qx_com_senha");
    TParametrosConexao p = parametros();
    p.servidor = variavelAmbiente("QX_PG_TCP_HOST", "127.0.0.1");
    p.usuario = papel;
    p.senha = "Senha-ção@1";
    pasta = std::filesystem::temp_directory_path() / ("qx-conexao-" + esquema);
    const auto arquivo = pasta / "sub" / "WebConfig.ini";
    gravarArquivoConexao(arquivo, p);

    EXPECT_EQ(std::filesystem::status(arquivo).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ifstream in(arquivo);
    const std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(texto.find("ção"), std::string::npos) << "a senha não fica legível no arquivo";

    setConnectionFile(arquivo);
    TConnection def;
    ASSERT_TRUE(def.connect(p.database));
    EXPECT_EQ(def.password(), p.senha);
    EXPECT_EQ(def.getSchema(), esquema);
    TADOQuery q(def.ObjConexao());
    q.setSQL("select current_user as u");
    q.Open();
    EXPECT_EQ(q.FieldByName("u").AsString(), papel);
    setConnectionFile({});
}

} // namespace
