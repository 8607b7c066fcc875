/*
 * Tests how TConnection takes its parameters from a connection file and opens a PostgreSQL session
 * with them, covering the password, schema search path, SSL mode and default values. A failure
 * carries two texts, a general message and the underlying cause, and the tests check both. Tests
 * that need a password login call comSenha for a role of their own, which TearDown drops.
 */
#include "support/PoolTeste.h"
#include "uConnection.h"

#include <gtest/gtest.h>

namespace
{
class ConnectionDb : public PoolTeste
{
protected:
    // A login that the cluster checks by password over TCP.
    TParametrosConexao comSenha(const std::string& senha)
    {
        // The role is named after the test's schema. It is dropped first so that a second call in
        // the same test, or a role left by an interrupted run, does not make the create fail.
        papel = "r_" + esquema;
        admin->Execute("drop role if exists " + papel + "; create role " + papel +
                       " login password 'S3nh@-certa' in role qx_com_senha");
        TParametrosConexao p = parametros();
        // The environment variable may point to another host; otherwise the loopback address is
        // used, which makes libpq connect over TCP instead of a local socket.
        p.servidor = variavelAmbiente("QX_PG_TCP_HOST", "127.0.0.1");
        p.usuario = papel;
        p.senha = senha;
        return p;
    }
    void TearDown() override
    {
        PoolTeste::TearDown();
        // Roles belong to the whole cluster and would outlive the test. papel stays empty unless
        // comSenha ran, and then there is nothing to drop.
        if (admin && !papel.empty())
            admin->Execute("drop role if exists " + papel);
    }
    std::string papel;
};

// Both texts of a failed connection; they stay empty when no exception was raised.
struct Falha
{
    std::string mensagem, interna;
};

// Only EConnectionException is turned into a result; any other exception reaches the test. A
// connect that merely returns false also gives an empty Falha.
Falha tentarConectar(TConnection& def, const std::string& db)
{
    try
    {
        def.connect(db);
    }
    catch (const EConnectionException& e)
    {
        return {e.what(), e.originalMessage()};
    }
    return {};
}
} // namespace

TEST_F(ConnectionDb, ConectaPeloWebConfigComSenhaEmbaralhada)
{
    escreverIni(comSenha("S3nh@-certa"));
    TConnection def;
    ASSERT_TRUE(def.connect(parametros().database));
    EXPECT_EQ(def.password(), "S3nh@-certa");
    EXPECT_EQ(def.provider(), "ORACLE10") << "sem banco no arquivo, vale o código conectável";
    EXPECT_EQ(def.getSchema(), esquema);
    TADOQuery q(def.ObjConexao());
    // Asks the server itself, so the role and search path compared are those in force in the
    // session.
    q.setSQL("select current_user as u, current_setting('search_path') as caminho");
    q.Open();
    EXPECT_EQ(q.FieldByName("u").AsString(), papel);
    EXPECT_EQ(q.FieldByName("caminho").AsString(), esquema + ", public, oracle");
}

TEST_F(ConnectionDb, MensagensDeSenhaErradaProvedorDesconhecidoEEsquemaInexistente)
{
    // The role is created with the right password while the file carries another, so the refusal
    // comes from the server.
    escreverIni(comSenha("errada"));
    TConnection senhaErrada;
    const Falha f1 = tentarConectar(senhaErrada, parametros().database);
    EXPECT_EQ(f1.mensagem, "Falha tentando conectar-se ao banco de dados.");
    EXPECT_NE(f1.interna.find("password authentication failed"), std::string::npos) << f1.interna;

    escreverIni(parametros(), "MSSQL2K");
    TConnection provedor;
    const Falha f2 = tentarConectar(provedor, parametros().database);
    EXPECT_EQ(f2.mensagem, "Falha tentando conectar-se ao banco de dados.");
    EXPECT_EQ(f2.interna, "Provedor de banco de dados \"MSSQL2K\" não suportado");

    // The login succeeds and only the later step of applying the schema fails, which is why the
    // connection is still open afterwards.
    escreverIni(parametros(esquema + "_ausente"));
    TConnection semEsquema;
    const Falha f3 = tentarConectar(semEsquema, parametros().database);
    EXPECT_EQ(f3.mensagem, "Falha tentando conectar-se ao banco de dados.");
    EXPECT_EQ(f3.interna, "Falha aplicando o esquema de dados.");
    EXPECT_TRUE(semEsquema.ObjConexao()->Connected()) << "a conexão em si fica aberta";

    TConnection teste;
    EXPECT_THROW(teste.test("MSSQL2K", parametros().database, parametros().servidor, parametros().porta,
                            parametros().usuario, esquema, ""),
                 EConnectionException);
}

TEST_F(ConnectionDb, ModoSslDoArquivoChegaAoLibpq)
{
    // The test cluster speaks no TLS: a file that requires it cannot connect, one that disables it can.
    escreverIni(comSenha("S3nh@-certa"), "", "sslmode=require\n");
    TConnection exigeSsl;
    const Falha f = tentarConectar(exigeSsl, parametros().database);
    EXPECT_EQ(f.mensagem, "Falha tentando conectar-se ao banco de dados.");
    EXPECT_NE(f.interna.find("SSL"), std::string::npos) << f.interna;

    escreverIni(comSenha("S3nh@-certa"), "", "sslmode=disable\n");
    TConnection semSsl;
    EXPECT_TRUE(semSsl.connect(parametros().database));
}

TEST_F(ConnectionDb, ArquivoAusenteEValoresPadrao)
{
    // A missing file is reported by a false result, not by an exception.
    setConnectionFile(pasta / "nao-existe.ini");
    TConnection def;
    EXPECT_FALSE(def.loadConfig("x"));
    EXPECT_FALSE(def.connect("x"));

    // The section name has spaces around it and is still found as RH; the schema holds only
    // blanks, and no server or provider is given, so all three take their defaults.
    std::ofstream(pasta / "rh.ini") << "[ RH ]\nusuario=RH\nschema=   \n";
    setConnectionFile(pasta / "rh.ini");
    ASSERT_TRUE(def.loadConfig("RH"));
    EXPECT_EQ(def.getSchema(), "RH") << "esquema em branco é o do usuário";
    EXPECT_EQ(def.provider(), "ORACLE10");
    EXPECT_FALSE(def.server().empty()) << "o nome do computador";
    // Nothing was ever connected here; the answer is false instead of an exception.
    EXPECT_FALSE(def.tableExists("pessoas"));

    EXPECT_EQ(providerIndex(3), "ORACLE10");
    EXPECT_EQ(providerIndex(0), "MSSQL7");
    // The last valid index is 3; one past it and a negative one both give an empty code.
    EXPECT_EQ(providerIndex(4), "");
    EXPECT_EQ(providerIndex(-1), "");
}
