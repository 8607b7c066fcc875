/*
 * Runs the shared connections against a real PostgreSQL server: TSafeConnection for the portal's
 * database and TSafeConnectionMorvanta for the ERP's. The fixture creates the parameters table in
 * the test's own schema and then starts the pool. The ERP tests write one row into that table
 * before asking for an instance, and the row decides which database is reached and whether the
 * connection is valid. Instances are counted by requester address, so a test must release with the
 * same address it acquired with.
 */
#include "CustomQuery.h"
#include "support/PoolTeste.h"
#include "uSafeConnection.h"

#include <gtest/gtest.h>

namespace
{
class SafeConnectionDb : public PoolTeste
{
protected:
    void SetUp() override
    {
        PoolTeste::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the steps below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        admin->Execute("create table " + esquema +
                       ".fp_parametros_gerais (mrv_Senha varchar(60), mrv_Usuario varchar(60), "
                       "mrv_Host varchar(200), instanciaIntegracaoContabil varchar(60), intUsuSistema char(1))");
        pool->iniciarPool();
    }
    void TearDown() override
    {
        // erp stays empty unless criarErp ran, and admin may be missing after a failed set-up. The
        // drop uses admin, so it comes before the base TearDown; "force" ends sessions still open,
        // which would otherwise block it.
        if (!erp.empty() && admin)
            admin->Execute("drop database if exists " + erp + " with (force)");
        PoolTeste::TearDown();
    }
    // A second database standing for the ERP's.
    std::string criarErp(bool comTabelaDoErp)
    {
        // Set before the database is created, so that TearDown drops it even when a later step
        // here throws.
        erp = "erp_" + esquema;
        admin->Execute("drop database if exists " + erp + " with (force)");
        admin->Execute("create database " + erp);
        TParametrosConexao p = parametros("");
        p.database = erp;
        TADOConnection c;
        c.setParametros(p);
        c.Open();
        c.Execute("create schema contab");
        if (comTabelaDoErp)
            c.Execute("create table contab.mrv_aplicativo (id int)");
        return p.servidor + ":" + p.porta + "/" + erp;
    }
    void parametrosGerais(const std::string& host, const std::string& esquemaErp)
    {
        // The insert names no columns, so the values must follow the order of the create table in
        // SetUp: password, user, host, schema, flag.
        SQL("insert into fp_parametros_gerais values (:s, :u, :h, :e, '0')",
            std::vector<Variant>{Variant("qualquer"), Variant(parametros().usuario), Variant(host),
                                 Variant(esquemaErp)});
    }
    std::string erp;
};

// Only the addresses matter, as identities of three requesters; the values are not read.
int requerentes[3];
} // namespace

TEST_F(SafeConnectionDb, InstanciaCompartilhadaAteOUltimoRequerenteLiberar)
{
    TSafeConnection* a = TSafeConnection::GetInstance(&requerentes[0]);
    EXPECT_EQ(TSafeConnection::GetInstance(&requerentes[0]), a);
    EXPECT_EQ(TSafeConnection::GetInstance(&requerentes[1]), a);
    EXPECT_EQ(a->RefCount(), 2) << "o mesmo requerente conta uma vez";
    {
        auto uso = a->usar();
        TExADOQuery q(uso.get());
        q.setSQL("select current_schema() as s");
        q.Open();
        EXPECT_EQ(q.FieldByName("s").AsString(), esquema) << "no banco do portal, com o esquema do pool";
    }
    // This requester never acquired the instance, so its release must not lower the count: 2
    // becomes 1 only through the release of requerentes[0].
    TSafeConnection::ReleaseInstance(&requerentes[2]);
    TSafeConnection::ReleaseInstance(&requerentes[0]);
    EXPECT_EQ(a->RefCount(), 1);
    EXPECT_TRUE(a->Connected());
    TSafeConnection::ReleaseInstance(&requerentes[1]);
    TSafeConnection* b = TSafeConnection::GetInstance(&requerentes[0]);
    EXPECT_EQ(b->RefCount(), 1);
    TSafeConnection::ReleaseInstance(&requerentes[0]);
}

TEST_F(SafeConnectionDb, ErpSemCredenciaisUsaOBancoDoPortal)
{
    SQL("insert into fp_parametros_gerais values (null, 'erp', 'host/erp', null, '0')");
    auto* c = TSafeConnectionMorvanta::GetInstance(&requerentes[0]);
    EXPECT_TRUE(c->IsKV9Connection()) << "senha vazia";
    EXPECT_TRUE(c->ValidConnection());
    // Both use the portal's database here, yet the ERP instance is an object apart from the
    // portal's.
    EXPECT_NE(static_cast<TSafeConnection*>(c), TSafeConnection::GetInstance(&requerentes[1]));
    TSafeConnection::ReleaseInstance(&requerentes[1]);
    TSafeConnectionMorvanta::ReleaseInstance(&requerentes[0]);
}

TEST_F(SafeConnectionDb, ErpNoSegundoBancoComOEsquemaConferidoEmMaiusculas)
{
    // The schema is created as "contab" but configured in upper case, so validity must not depend
    // on its case.
    parametrosGerais(criarErp(true), "CONTAB");
    auto* c = TSafeConnectionMorvanta::GetInstance(&requerentes[0]);
    EXPECT_FALSE(c->IsKV9Connection());
    EXPECT_TRUE(c->ValidConnection());
    auto uso = c->usar();
    EXPECT_STREQ(uso->executar("select current_database()").valor(0, 0), erp.c_str());
    uso.liberar();
    TSafeConnectionMorvanta::ReleaseInstance(&requerentes[0]);
}

TEST_F(SafeConnectionDb, ErpSemATabelaDoAplicativoNaoEValido)
{
    parametrosGerais(criarErp(false), "contab");
    auto* c = TSafeConnectionMorvanta::GetInstance(&requerentes[0]);
    EXPECT_TRUE(c->Connected());
    EXPECT_FALSE(c->ValidConnection()) << "a resposta padrão da confirmação é Não";
    TSafeConnectionMorvanta::ReleaseInstance(&requerentes[0]);
}

TEST_F(SafeConnectionDb, FalhaAoConectarNoErpFicaFechadaComAMensagem)
{
    const TParametrosConexao p = parametros();
    // This database is never created, so GetInstance has to return a closed instance that carries
    // the error instead of throwing.
    parametrosGerais(p.servidor + ":" + p.porta + "/nao_existe_" + esquema, "contab");
    auto* c = TSafeConnectionMorvanta::GetInstance(&requerentes[0]);
    EXPECT_FALSE(c->Connected());
    EXPECT_FALSE(c->ValidConnection());
    const std::string inicio = "Caro usuário,\rO sistema não conseguiu conectar-se ao banco de dados " + p.servidor +
                               ":" + p.porta + "/nao_existe_" + esquema + "(" + p.usuario + ")\rErro: ";
    // A result of 0 from rfind with position 0 means "starts with"; the server's own error text
    // after the prefix is not compared.
    EXPECT_EQ(c->getMensagemErro().rfind(inicio, 0), 0u) << c->getMensagemErro();
    TSafeConnectionMorvanta::ReleaseInstance(&requerentes[0]);
}
