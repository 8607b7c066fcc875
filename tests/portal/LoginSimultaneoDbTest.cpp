// Logins sent at the same moment, each on a thread of its own through the login service, as a shift start or a guesser
// sends them: every correct one gets in on the default pool while a logged-in employee keeps reading pages, and the
// per-login attempt limit holds however many guesses arrive together.
#include "ObservadorProcesso.h"
#include "support/LoginPortalDb.h"
#include "support/NavegadorTeste.h"
#include "support/ViagensDoLimite.h"
#include "uPoolConexao.h"
#include "uWebLogin.h"
#include "wLembrarSenha.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace
{

// "/login-simultaneo-teste/" logs in the login and password of its headers through the employee login service, in
// the request's own session, and answers what happened.
void registrarRotaLogin()
{
    static const bool registrado = [] {
        TIWServer::RegisterContentHandler(
            "/login-simultaneo-teste/", [](TIWApplication& app, const TIWRequest& request, TIWResponse& response) {
                const std::string tipo = request.Header("x-tipo");
                if (tipo == "LEM")
                {
                    // A reminder for the CPF of x-login and the e-mail of x-senha.
                    const TLembreteSenha r =
                        enviarLembreteSenha("COL", request.Header("x-login"), request.Header("x-senha"),
                                            "http://portal.example/", enderecoClienteAtual());
                    response.body = r == TLembreteSenha::enviado         ? "enviado"
                                    : r == TLembreteSenha::naoEncontrado ? "não encontrado"
                                                                         : "bloqueado";
                    return true;
                }
                const bool entrou = TWebLogin(tipo.empty() ? "COL" : tipo, true)
                                        .login(request.Header("x-login"), request.Header("x-senha"));
                std::string alertas;
                for (const std::string& linha : app.TakeInitProc())
                    alertas += linha;
                response.body = entrou ? "entrou"
                                : alertas.find(JavaScriptString(MSG_MUITAS_TENTATIVAS)) != std::string::npos
                                    ? "bloqueado"
                                    : "recusado: " + alertas;
                return true;
            });
        return true;
    }();
    (void)registrado;
}

// Threads held at a gate and let go together.
class Largada
{
public:
    void esperar()
    {
        std::unique_lock t(fTrava);
        fMudou.wait(t, [&] { return fAberta; });
    }
    void abrir()
    {
        {
            std::lock_guard t(fTrava);
            fAberta = true;
        }
        fMudou.notify_all();
    }

private:
    std::mutex fTrava;
    std::condition_variable fMudou;
    bool fAberta = false;
};

class LoginSimultaneoDb : public LoginPortalDb
{
protected:
    void SetUp() override
    {
        LoginPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarRotaLogin();
        // As installed: the pool's debug lines, one file write per step, are for looking into one request.
        getDebug().configurar("", pasta);
    }

    void TearDown() override
    {
        setObservadorInstrucoesProcesso(nullptr);
        LoginPortalDb::TearDown();
    }

    // One login from a browser of its own (no session yet) at its own address; answers the handler's answer and
    // leaves the session's cookie in `cookie`.
    static std::string logar(const std::string& login, const std::string& senha, const std::string& peer,
                             std::string* cookie = nullptr, const std::string& tipo = "COL")
    {
        TIWRequest request;
        request.method = "GET";
        request.path = "/login-simultaneo-teste/";
        request.headers["host"] = "localhost";
        request.headers["x-login"] = login;
        request.headers["x-senha"] = senha;
        request.headers["x-tipo"] = tipo;
        request.peerAddress = peer;
        TIWResponse response;
        HttpExtensionProc(request, response);
        if (cookie)
            for (const TIWCookie& c : response.cookies)
                if (c.name == "QXSID")
                    *cookie = c.value;
        return response.status == 200 ? response.body : "status " + std::to_string(response.status);
    }

    static std::string cpf(int id) { return std::to_string(10000000000LL + id); }
    static std::string senha(int id) { return "Turno#" + std::to_string(id); }
};

// 200 correct logins of 60 people at once on the pool's default size: each request keeps to the one connection it
// took, so none of them fails for want of another (which the pool refuses only after its configured waits), and an
// employee who is already in gets the pages asked for meanwhile.
TEST_F(LoginSimultaneoDb, ABurstOfCorrectLoginsAllGetInAndAReaderGetsItsPages)
{
    constexpr int PESSOAS = 60, LOGINS = 200;
    for (int id = 1; id <= PESSOAS; ++id)
        pessoa(id, cpf(id), senha(id));
    NavegadorTeste leitor;
    leitor.peer = "203.0.113.200";
    ASSERT_EQ(logar(cpf(1), senha(1), leitor.peer, &leitor.cookie), "entrou");
    const auto naHome = [](const TIWResponse& r) {
        return r.status == 200 && r.body.find("LNKMENUHOMECOLABORADOR") != std::string::npos;
    };
    ASSERT_TRUE(naHome(leitor.abrir("/colab/"))) << leitor.ultima.status << leitor.ultima.body.substr(0, 300);
    TPoolConexao& pool = wPoolConexao();
    ASSERT_EQ(pool.limite(), 50) << "the installation's default";
    // The installation waits a few seconds for a free connection, which a burst's logins may outlast on a loaded
    // machine for reasons that are not the portal's; how long they take is the load bench's to measure. A wait of a
    // minute keeps what this test holds: were a login to hold one connection and wait for a second, every worker
    // would end up waiting on the others and the burst would still fail.
    TDataSet espera;
    espera.addFieldDef("tempoEsperaConexao", TFieldType::ftInteger);
    espera.CreateDataSet();
    espera.Append();
    espera.Fields(0).setAsInteger(60 / (pool.tentativas() - 1));
    espera.Post();
    pool.configurarPool(&espera);
    ASSERT_GE(pool.espera() * (pool.tentativas() - 1), 60);

    Largada largada;
    std::vector<std::string> respostas(LOGINS);
    std::atomic<int> terminados{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < LOGINS; ++i)
        threads.emplace_back([&, i] {
            const int id = 1 + i % PESSOAS;
            largada.esperar();
            respostas[static_cast<size_t>(i)] =
                logar(cpf(id), senha(id), "10.0." + std::to_string(i / 100) + "." + std::to_string(i % 100));
            ++terminados;
        });
    int paginas = 0;
    std::vector<std::string> falhasLeitor;
    std::thread leitura([&] {
        largada.esperar();
        do
        {
            const TIWResponse& r = leitor.abrir("/colab/");
            ++paginas;
            if (!naHome(r))
                falhasLeitor.push_back(std::to_string(r.status) + ": " + r.body.substr(0, 300));
        } while (terminados < LOGINS);
    });
    largada.abrir();
    for (auto& t : threads)
        t.join();
    leitura.join();

    std::map<std::string, int> desfechos;
    for (const std::string& r : respostas)
        ++desfechos[r];
    EXPECT_EQ(desfechos, (std::map<std::string, int>{{"entrou", LOGINS}}));
    EXPECT_GE(paginas, 1);
    EXPECT_EQ(falhasLeitor, std::vector<std::string>{});
    EXPECT_LE(pool.quantidade(), pool.limite());
    EXPECT_EQ(conexao->executar("select count(*) from log_ocorrencias where operacao = 'Login'").valor(0, 0),
              std::to_string(LOGINS + 1))
        << "every login wrote its audit row";
}

// Wrong passwords for one login sent together: the limit is counted before the comparison and in one step with its
// check, so exactly the limit's number of them reach the database, whoever is first.
TEST_F(LoginSimultaneoDb, GuessesSentTogetherAreComparedOnlyUpToTheLimit)
{
    pessoa(1, cpf(1), senha(1));
    std::atomic<int> comparadas{0};
    setObservadorInstrucoesProcesso([&](const std::string& sql, int, const char* const*, bool) {
        if (sql.find("portal_senha =") != std::string::npos)
            ++comparadas;
    });
    constexpr int PALPITES = 40;
    Largada largada;
    std::vector<std::string> respostas(PALPITES);
    std::vector<std::thread> threads;
    for (int i = 0; i < PALPITES; ++i)
        threads.emplace_back([&, i] {
            largada.esperar();
            respostas[static_cast<size_t>(i)] =
                logar(cpf(1), "Palpite#" + std::to_string(i), "198.51.100." + std::to_string(i + 1));
        });
    largada.abrir();
    for (auto& t : threads)
        t.join();
    setObservadorInstrucoesProcesso(nullptr);

    EXPECT_EQ(comparadas, static_cast<int>(TTentativasLogin::LIMITE_LOGIN));
    std::map<std::string, int> desfechos;
    for (const std::string& r : respostas)
        ++desfechos[r];
    EXPECT_EQ(desfechos,
              (std::map<std::string, int>{{"bloqueado", PALPITES - static_cast<int>(TTentativasLogin::LIMITE_LOGIN)},
                                          {"recusado: " + alerta("Usuário/senha não foram encontrados") + ", " +
                                               JavaScriptString("Atenção") + ");",
                                           static_cast<int>(TTentativasLogin::LIMITE_LOGIN)}}));
    EXPECT_EQ(logar(cpf(1), senha(1), "198.51.100.200"), "bloqueado")
        << "the right password too, until the window ends";
}

// The limit costs a login that is not limited no round trip of its own: its attempt goes to the database with the
// login's first read and comes back with the read that finds the person, so a login that gets in leaves no count; a
// refused one leaves its failure, and the next that gets in starts the login's count again. So for the employee's and
// the candidate's logins; a password reminder counts against the address in the round trip of its own read.
TEST_F(LoginSimultaneoDb, TheLimitRidesOnTheLoginsOwnRoundTrips)
{
    pessoa(1, cpf(1), senha(1));
    conexao->Execute("insert into candidatos (id, nome, cpf, emailPessoal, portal_senha, dataCadastro, status, "
                     "sinalizado) values (7, 'EVELINA CANDIDATA', '11144477735', 'evelina@casa.example', '" +
                     senhaArmazenada("Cand#123") + "', current_date, 'A', '0')");
    TViagensDoLimite viagens;
    const auto contagem = [&] { return std::string(conexao->executar(TViagensDoLimite::CONTAR).valor(0, 0)); };
    struct Caso
    {
        const char* tipo;
        std::string login, senha;
    };
    for (const Caso& caso : {Caso{"COL", cpf(1), senha(1)}, Caso{"CAN", "111.444.777-35", "Cand#123"}})
    {
        SCOPED_TRACE(caso.tipo);
        conexao->Execute("delete from portal_tentativas_login");
        viagens.tomar();
        EXPECT_EQ(logar(caso.login, caso.senha, "192.0.2.10", nullptr, caso.tipo), "entrou");
        EXPECT_EQ(viagens.tomar(), 0);
        EXPECT_EQ(contagem(), "0");

        EXPECT_NE(logar(caso.login, "Errada#1", "192.0.2.10", nullptr, caso.tipo), "entrou");
        EXPECT_NE(logar(caso.login, "Errada#2", "192.0.2.10", nullptr, caso.tipo), "entrou");
        EXPECT_EQ(viagens.tomar(), 0) << "a wrong password is counted in the login's own round trips too";
        EXPECT_EQ(contagem(), "4") << "two failures of the login and two of the address";
        EXPECT_EQ(logar(caso.login, caso.senha, "192.0.2.10", nullptr, caso.tipo), "entrou");
        EXPECT_EQ(contagem(), "2") << "the login's count starts again; the address keeps its failures";
    }

    conexao->Execute("delete from portal_tentativas_login");
    viagens.tomar();
    EXPECT_EQ(logar(cpf(1), "ninguem@empresa.example", "192.0.2.11", nullptr, "LEM"), "não encontrado");
    EXPECT_EQ(viagens.tomar(), 0);
    EXPECT_EQ(contagem(), "1") << "the reminder counts against the address";
    for (size_t i = 1; i < TTentativasLogin::LIMITE_ENDERECO; ++i)
        logar(cpf(1), "ninguem@empresa.example", "192.0.2.11", nullptr, "LEM");
    EXPECT_EQ(logar(cpf(1), "ninguem@empresa.example", "192.0.2.11", nullptr, "LEM"), "bloqueado");
    EXPECT_EQ(contagem(), std::to_string(TTentativasLogin::LIMITE_ENDERECO)) << "a refused one counts nothing";
}

} // namespace
