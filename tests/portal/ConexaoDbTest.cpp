// The portal without its connection file: a browser on the server itself, with the code the program printed, writes
// the file; anyone else reads the maintenance notice.
#include "IWHTMLTag.h"
#include "IWProxies.h"
#include "Texto.h"
#include "support/NavegadorTeste.h"
#include "PgTeste.h"
#include "support/ServidorPortalDb.h"
#include "uArquivoConexao.h"
#include "uConnection.h"
#include "wConexao.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace
{

class ConexaoDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        arquivo = pasta / "nova" / "WebConfig.ini";
        setConnectionFile(arquivo);
        setAvisoCodigoConfiguracao([this](const std::string& c) { avisados.push_back(c); });
        codigo = novoCodigoConfiguracao();
    }

    void TearDown() override
    {
        setRelogioCodigoConfiguracao({});
        setAvisoCodigoConfiguracao({});
        setConnectionFile(arquivoIni);
        ServidorPortalDb::TearDown();
    }

    // `p`: the cluster's connection, read before a test changes the environment.
    const TIWResponse& ok(NavegadorTeste& n, const std::string& codigoDigitado)
    {
        return ok(n, codigoDigitado, parametros());
    }
    const TIWResponse& ok(NavegadorTeste& n, const std::string& codigoDigitado, const TParametrosConexao& p)
    {
        return n.evento("LNKOK", {{"TXTSERVIDOR", variavelAmbiente("QX_PG_TCP_HOST", "127.0.0.1")},
                                  {"TXTPORTA", p.porta},
                                  {"TXTDATABASE", p.database},
                                  {"TXTUSUARIO", p.usuario},
                                  {"TXTSCHEMA", esquema},
                                  {"TXTSENHA", ""},
                                  {"TXTCODIGO", codigoDigitado}});
    }

    std::filesystem::path arquivo;
    std::string codigo;
    std::vector<std::string> avisados;
};

TEST_F(ConexaoDb, AnotherMachineOrABrowserBehindAProxyReadsTheMaintenanceNoticeAndCannotPostToTheSetupPage)
{
    struct Caso
    {
        const char* nome;
        std::string peer;
        std::map<std::string, std::string> cabecalhos;
        std::vector<std::string> proxies;
    };
    const std::vector<Caso> casos{
        {"another machine", "192.0.2.10", {}, {}},
        {"a proxy on the server that forwards X-Forwarded-For", "127.0.0.1", {{"x-forwarded-for", "192.0.2.10"}}, {}},
        {"a proxy on the server that forwards Forwarded", "::1", {{"forwarded", "for=192.0.2.10"}}, {}},
        {"a proxy on the server that says X-Real-IP", "127.0.0.1", {{"x-real-ip", "192.0.2.10"}}, {}},
        {"the configured proxy itself", "127.0.0.1", {}, {"127.0.0.1"}},
    };
    for (const Caso& caso : casos)
    {
        SCOPED_TRACE(caso.nome);
        SetTrustedProxies(caso.proxies);
        NavegadorTeste remoto;
        remoto.peer = caso.peer;
        remoto.cabecalhos = caso.cabecalhos;
        const std::string pagina = remoto.abrir().body;
        EXPECT_NE(pagina.find("O Quorinax encontra-se em manutenção. Tente acessá-lo mais tarde."), std::string::npos)
            << pagina;
        EXPECT_EQ(pagina.find("TXTCODIGO"), std::string::npos);
        ok(remoto, codigo);
        EXPECT_FALSE(std::filesystem::exists(arquivo));
    }
    SetTrustedProxies({});
}

TEST_F(ConexaoDb, TheServersOwnBrowserWritesTheFileOnlyWithTheCodeAndThenLandsOnTheLandingPage)
{
    NavegadorTeste local;
    local.peer = "127.0.0.1";
    ASSERT_NE(local.abrir().body.find("TXTCODIGO"), std::string::npos) << local.ultima.body;

    ok(local, "0000000000000000");
    EXPECT_NE(local.ultima.body.find("Código de configuração inválido"), std::string::npos) << local.ultima.body;
    EXPECT_FALSE(std::filesystem::exists(arquivo));

    // A failing test writes nothing either.
    local.evento("LNKOK", {{"TXTDATABASE", "banco_que_nao_existe"}, {"TXTUSUARIO", "ninguem"}, {"TXTCODIGO", codigo}});
    EXPECT_NE(local.ultima.body.find("\"Não foi possível estabelecer uma conexão. "), std::string::npos)
        << local.ultima.body;
    EXPECT_FALSE(std::filesystem::exists(arquivo));

    ok(local, codigo);
    ASSERT_TRUE(std::filesystem::exists(arquivo)) << local.ultima.body;
    EXPECT_EQ(std::filesystem::status(arquivo).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_NE(local.ultima.body.find("Portal do Colaborador"), std::string::npos) << local.ultima.body;

    // With the file in place the setup page is gone for everybody.
    NavegadorTeste outro;
    outro.peer = "127.0.0.1";
    EXPECT_EQ(outro.abrir().body.find("TXTCODIGO"), std::string::npos);
}

// The program's own environment names no server: the file must, so that `serve` reaches a cluster on another port.
class AmbienteSemServidor
{
public:
    AmbienteSemServidor() : host(variavelAmbiente("PGHOST")), porta(variavelAmbiente("PGPORT"))
    {
        setenv("PGHOST", "/nao/existe", 1);
        setenv("PGPORT", "1", 1);
    }
    ~AmbienteSemServidor()
    {
        setenv("PGHOST", host.c_str(), 1);
        setenv("PGPORT", porta.c_str(), 1);
    }

private:
    std::string host, porta;
};

TEST_F(ConexaoDb, TheFileNamesTheTypedServerAndPortAndAConnectionOpensFromIt)
{
    const TParametrosConexao p = parametros();
    NavegadorTeste local;
    local.peer = "127.0.0.1";
    const std::string pagina = local.abrir().body;
    ASSERT_NE(pagina.find("TXTPORTA"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find(">PostgreSQL</option>"), std::string::npos) << pagina;
    EXPECT_EQ(pagina.find("MS SQL"), std::string::npos) << pagina;
    const AmbienteSemServidor ambiente;
    const std::string host = variavelAmbiente("QX_PG_TCP_HOST", "127.0.0.1");
    auto testar = [&](const std::string& porta) {
        return local
            .evento("LNKTESTAR", {{"TXTSERVIDOR", host},
                                  {"TXTPORTA", porta},
                                  {"TXTDATABASE", p.database},
                                  {"TXTUSUARIO", p.usuario},
                                  {"TXTSCHEMA", esquema},
                                  {"TXTCODIGO", codigo}})
            .body;
    };
    EXPECT_NE(testar("porta").find(JavaScriptString("A porta deve ser um número de 1 a 65535.")), std::string::npos)
        << local.ultima.body;
    EXPECT_NE(testar(p.porta).find(JavaScriptString("Conexão efetuada com sucesso.")), std::string::npos)
        << local.ultima.body;

    ok(local, codigo, p);
    ASSERT_TRUE(std::filesystem::exists(arquivo)) << local.ultima.body;
    TConnection lida;
    ASSERT_TRUE(lida.loadConfig(p.database));
    EXPECT_EQ(lida.server(), host);
    EXPECT_EQ(lida.port(), p.porta);
    TConnection servidor;
    EXPECT_TRUE(servidor.connect(p.database));
}

// "Testar" names what the typed connection got wrong, each cause with its own text, and writes no file.
TEST_F(ConexaoDb, TestarNamesTheCauseOfAFailedConnection)
{
    const TParametrosConexao p = parametros();
    const std::string papel = "r_" + esquema;
    conexao->Execute("drop role if exists " + papel + "; create role " + papel +
                     " login password 'S3nh@-certa' in role qx_com_senha");
    NavegadorTeste local;
    local.peer = "127.0.0.1";
    local.abrir();
    const std::string host = variavelAmbiente("QX_PG_TCP_HOST", "127.0.0.1");
    const std::string semConexao = "Não foi possível estabelecer uma conexão. ";
    struct Caso
    {
        std::map<std::string, std::string> mudancas;
        std::string mensagem;
    };
    const std::vector<Caso> casos = {
        {{{"TXTUSUARIO", papel}, {"TXTSENHA", "errada"}, {"TXTSCHEMA", ""}},
         semConexao + "O servidor recusou a senha do usuário \"" + papel + "\": confira o usuário e a senha."},
        {{{"TXTDATABASE", "banco_que_nao_existe"}},
         semConexao + "O banco de dados \"banco_que_nao_existe\" não existe no servidor \"" + host + "\"."},
        {{{"TXTPORTA", "1"}},
         semConexao + "Nenhum PostgreSQL atende na porta 1 do servidor \"" + host +
             "\": confira a porta e se o banco está em execução."},
        {{{"TXTSCHEMA", "esquema_que_nao_existe"}},
         semConexao + "O schema \"esquema_que_nao_existe\" não existe no banco de dados \"" + p.database + "\"."},
        {{{"TXTUSUARIO", papel}, {"TXTSENHA", "S3nh@-certa"}, {"TXTSCHEMA", ""}}, "Conexão efetuada com sucesso."},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.mensagem);
        std::map<std::string, std::string> campos = {
            {"TXTSERVIDOR", host},  {"TXTPORTA", p.porta}, {"TXTDATABASE", p.database}, {"TXTUSUARIO", p.usuario},
            {"TXTSCHEMA", esquema}, {"TXTSENHA", ""},      {"TXTCODIGO", codigo}};
        for (const auto& [k, v] : c.mudancas)
            campos[k] = v;
        const std::string corpo = local.evento("LNKTESTAR", campos).body;
        EXPECT_NE(corpo.find(JavaScriptString(c.mensagem)), std::string::npos) << corpo;
    }
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    conexao->Execute("drop role if exists " + papel);
}

TEST_F(ConexaoDb, WrongCodesMakeTheirOwnSessionWaitUpToAMinuteAndNeverHoldAnotherSessionsRightCode)
{
    auto agora = std::chrono::steady_clock::now();
    setRelogioCodigoConfiguracao([&agora] { return agora; });
    NavegadorTeste local;
    local.peer = "127.0.0.1";
    local.abrir();
    const auto testar = [&](const std::string& digitado) {
        return local.evento("LNKTESTAR", {{"TXTDATABASE", "banco_que_nao_existe"}, {"TXTCODIGO", digitado}}).body;
    };
    const auto diz = [](const std::string& pagina, const std::string& texto) {
        return pagina.find(JavaScriptString(texto)) != std::string::npos;
    };
    const std::string invalido = "Código de configuração inválido. Use o código que o programa mostrou ao iniciar.";
    const auto aguarde = [](const std::string& quanto) {
        return "Muitas tentativas com código de configuração inválido. Aguarde " + quanto + " e tente novamente.";
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(diz(testar("errado"), invalido)) << i;
    // From the fifth, every code of that session waits, the right one too; the answer says how long, and comes at once.
    EXPECT_TRUE(diz(testar(codigo), aguarde("30 segundos"))) << local.ultima.body;
    // The installer's own session is read meanwhile, and keeps the code.
    EXPECT_TRUE(conferirCodigoConfiguracao(codigo, "instalador").aceito);
    agora += std::chrono::seconds(29);
    EXPECT_TRUE(diz(testar(codigo), aguarde("1 segundo")));
    // The wait over, one more wrong code doubles it, and the next ones never make it longer than a minute.
    agora += std::chrono::seconds(1);
    EXPECT_TRUE(diz(testar("errado"), invalido));
    EXPECT_TRUE(diz(testar(codigo), aguarde("1 minuto")));
    for (int i = 0; i < 3; ++i)
    {
        agora += std::chrono::seconds(60);
        EXPECT_TRUE(diz(testar("errado"), invalido)) << i;
        EXPECT_TRUE(diz(testar(codigo), aguarde("1 minuto"))) << i;
        EXPECT_TRUE(conferirCodigoConfiguracao(codigo, "instalador").aceito) << i;
    }
    // The code the installer read still works in that session too once its wait is over (the page goes on to the
    // connection, which fails), and no other was drawn.
    const auto aceito = [&](const std::string& pagina) {
        return pagina.find("Não foi possível estabelecer uma conexão") != std::string::npos;
    };
    agora += std::chrono::seconds(60);
    EXPECT_TRUE(aceito(testar(" " + LowerCase(codigo) + " "))) << local.ultima.body;
    EXPECT_EQ(avisados.size(), 1u);
    // Accepted, it starts the session's count again.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(diz(testar("errado"), invalido)) << i;
    EXPECT_TRUE(aceito(testar(codigo)));
}

TEST_F(ConexaoDb, ADatabaseThatCannotBeReachedGivesEveryBrowserTheMaintenanceNoticeWithoutItsDetail)
{
    TParametrosConexao p = parametros();
    p.porta = "1"; // nothing listens there
    std::filesystem::create_directories(arquivo.parent_path());
    gravarArquivoConexao(arquivo, p);
    std::vector<std::string> log;
    TIWServer::SetLogger([&log](const std::string& linha) { log.push_back(linha); });
    for (const char* peer : {"192.0.2.10", "127.0.0.1"})
    {
        SCOPED_TRACE(peer);
        NavegadorTeste n;
        n.peer = peer;
        const TIWResponse& r = n.abrir();
        EXPECT_EQ(r.status, 503);
        EXPECT_NE(r.body.find("O Quorinax encontra-se em manutenção. Tente acessá-lo mais tarde."), std::string::npos)
            << r.body;
        for (const char* interno : {"pool", "Impossível", "Detalhes", "conex"})
            EXPECT_EQ(r.body.find(interno), std::string::npos) << interno << "\n" << r.body;
    }
    TIWServer::SetLogger({});
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("Impossível inicializar o pool") != std::string::npos;
    })) << "the detail goes to the log";
}

} // namespace
