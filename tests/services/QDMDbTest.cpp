// The employee's workflow session and pages against the workflow server's stand-in, on a real schema: which e-mail
// logs in, what a missing address or e-mail says before any call, one new login for an expired token, the token
// checked before every call; the active tasks and the requests as the browser gets them, the flows the portal
// offers, the start of a flow that opens its first task's form, and the connection message with the server stopped.
#include "IWHTMLTag.h"
#include "LinkGrade.h"
#include "ServidorQdm.h"
#include "Texto.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoTeste.h"
#include "uEncrypt.h"
#include "uQDMUserSession.h"
#include "uRestWSUtils.h"
#include "wPaginasServicos.h"
#include "wServerController.h"
#include "wUserSession.h"

#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <regex>

namespace
{

const nlohmann::json kFixture = {
    {"usuarios",
     {{{"id", "7"}, {"email", "mari@empresa.com"}, {"senha", "segredo"}, {"grupo", "3"}, {"nome", "Mariana"}},
      {{"id", "8"}, {"email", "mari@casa.com"}, {"senha", "segredo"}, {"grupo", "4"}, {"nome", "Mariana"}},
      {{"id", "9"}, {"email", "bruno@empresa.com"}, {"senha", "outra"}, {"grupo", "5"}, {"nome", "Bruno"}}}},
    {"fluxos",
     {{{"id", "1"}, {"nome", "Reembolso"}, {"descricao", "Pedido de reembolso"}, {"primeiro", "G3"}},
      {{"id", "2"}, {"nome", "Compra"}, {"descricao", "Pedido de compra"}, {"primeiro", "9"}},
      {{"id", "3"}, {"nome", "Fora do portal"}, {"descricao", "Não listado"}}}},
    {"tarefas",
     {{{"id", "15"}, {"usuario", "9"}, {"solicitante", "7"}, {"assunto", "Reembolsar táxi"}, {"status", "Finalizada"},
       {"nomeusuario", "Bruno"}, {"nome_def_fluxo", "Reembolso"}, {"id_instancia_fluxo", "55"},
       {"data_criacao", "@-9d"}, {"data_expiracao", ""}, {"data_prazo", ""}, {"data_finalizacao", "@-1d"}},
      {{"id", "11"}, {"usuario", "7"}, {"solicitante", "7"}, {"assunto", "Aprovar viagem"}, {"status", "Pendente"},
       {"nomeusuario", "Mariana"}, {"nome_def_fluxo", "Viagem"}, {"id_instancia_fluxo", "51"},
       {"data_criacao", "@-2h"}, {"data_expiracao", "@-3d"}, {"data_prazo", "@+2h"}, {"data_finalizacao", ""}},
      {{"id", "12"}, {"usuario", "G3"}, {"solicitante", "7"}, {"assunto", "Conferir nota"}, {"status", "Aberta"},
       {"nomeusuario", "Grupo"}, {"nome_def_fluxo", "Compra"}, {"id_instancia_fluxo", "52"},
       {"data_criacao", "@-1d"}, {"data_expiracao", ""}, {"data_prazo", ""}, {"data_finalizacao", ""}},
      {{"id", "13"}, {"usuario", "9"}, {"solicitante", "7"}, {"assunto", "Pagar fornecedor"}, {"status", "Pendente"},
       {"nomeusuario", "Bruno"}, {"nome_def_fluxo", "Compra"}, {"id_instancia_fluxo", "53"},
       {"data_criacao", "@-5d"}, {"data_expiracao", ""}, {"data_prazo", ""}, {"data_finalizacao", ""}},
      {{"id", "14"}, {"usuario", "9"}, {"solicitante", "9"}, {"assunto", "Tarefa do Bruno"}, {"status", "Pendente"},
       {"nomeusuario", "Bruno"}, {"nome_def_fluxo", "Compra"}, {"id_instancia_fluxo", "54"},
       {"data_criacao", "@-5d"}, {"data_expiracao", ""}, {"data_prazo", ""}, {"data_finalizacao", ""}}}},
    {"formulario", {{{"nome", "parecer"}, {"rotulo", "Parecer"}, {"tipo", "area"}}}}};

// The room the badge gets in these tests unless one puts its own deadline back: the page's time-out.
constexpr std::chrono::milliseconds kPrazoFolgado{TRestWS::TIMEOUT_CHAMADA_MS};

const std::vector<std::string> kPontos = {"qdm_solicitacao_fluxos", "qdm_solicitacoes_ativas",
                                          "qdm_minhas_solicitacoes"};

class QDMDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginasServicos();
        registrarRotasTeste();
        TRestWS::esquecerFalhas();
        // A server that answers is counted whatever the machine's load: the badge gets the page's time-out. The tests
        // of a server that lets the badge wait put its own deadline back (PrazoDoMenu).
        TQDMUserSession::setPrazoContagem(kPrazoFolgado);
        servidor = std::make_unique<TServidorQdm>(kFixture);
        servidor->iniciar();
        conexao->Execute("update portal_configuracao set qdm_url_service = 'http://127.0.0.1:" +
                         std::to_string(servidor->porta()) + "/wf'");
        conexao->Execute("insert into portal_qdm_fluxos (id_fluxo) values (1), (2)");
        conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf) values "
                         "(1, '1', 'MARIANA FERREIRA SOUZA', 'F', '0', '52998224725')");
        loginTeste() = {1, "MARIANA FERREIRA SOUZA", "52998224725", kPontos};
    }
    void TearDown() override
    {
        servidor.reset();
        TQDMUserSession::setPrazoContagem(TQDMUserSession::PRAZO_CONTAGEM);
        ServidorPortalDb::TearDown();
    }

    // An employee logged in with these e-mails and the portal password "segredo".
    NavegadorSessao colaborador(const std::string& pessoal, const std::string& profissional,
                                const std::string& senha = "segredo")
    {
        NavegadorSessao b;
        b.entrar("colaborador");
        b.executar([=] {
            TWebUser* u = UserSession()->getWebUser(aColaborador);
            u->setEmail(pessoal);
            u->setEmailProf(profissional);
            u->setSenha(AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto())));
        });
        return b;
    }

    // The methods the server was asked for, in order.
    std::vector<std::string> metodos() const
    {
        std::vector<std::string> m;
        for (const TChamadaQdm& c : servidor->chamadas())
            m.push_back(c.metodo);
        return m;
    }

    std::unique_ptr<TServidorQdm> servidor;
};

using Metodos = std::vector<std::string>;

// The badge's own deadline, for the checks of a server that lets the badge wait; the fixture's room comes back after.
struct PrazoDoMenu
{
    PrazoDoMenu() { TQDMUserSession::setPrazoContagem(TQDMUserSession::PRAZO_CONTAGEM); }
    ~PrazoDoMenu() { TQDMUserSession::setPrazoContagem(kPrazoFolgado); }
    PrazoDoMenu(const PrazoDoMenu&) = delete;
    PrazoDoMenu& operator=(const PrazoDoMenu&) = delete;
};

TEST_F(QDMDb, TheSessionLogsInWithTheProfessionalEmailFirstAndSaysWhyItCannot)
{
    struct Caso
    {
        const char* pessoal;
        const char* profissional;
        const char* idEsperado; // "" for a failure
        const char* mensagem;
    } casos[] = {
        {"mari@casa.com", "mari@empresa.com", "7", ""},
        {"mari@casa.com", "", "8", ""},
        {"", "", "",
         "Não é possível carregar as informações do KV9 Workflow, porque você não possui um e-mail cadastrado. Favor "
         "entrar em contato com o departamento responsável"},
        {"bruno@empresa.com", "", "",
         "Não foi possível carregar as informações do usuário no KV9 Workflow pelo seguinte motivo: erro : Usuário ou "
         "senha inválidos\r"},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(std::string(c.pessoal) + "/" + c.profissional);
        servidor->limparChamadas();
        NavegadorSessao b = colaborador(c.pessoal, c.profissional);
        std::string id, mensagem;
        b.executar([&] {
            try
            {
                id = sessaoQDM(*UserSession()).getID();
            }
            catch (const std::exception& e)
            {
                mensagem = e.what();
            }
        });
        EXPECT_EQ(id, c.idEsperado);
        EXPECT_EQ(mensagem, c.mensagem);
        if (*c.pessoal == '\0' && *c.profissional == '\0')
        {
            EXPECT_TRUE(servidor->chamadas().empty()) << "no call without an e-mail";
        }
        else if (*c.idEsperado)
        {
            EXPECT_EQ(metodos(), (Metodos{"loginUsuario", "isAlive", "carregarDadosUsuario"}));
        }
    }

    // Without the service's address the session says so before it looks at the e-mails.
    conexao->Execute("update portal_configuracao set qdm_url_service = null");
    servidor->limparChamadas();
    NavegadorSessao b = colaborador("", "");
    std::string mensagem;
    b.executar([&] {
        try
        {
            sessaoQDM(*UserSession());
        }
        catch (const std::exception& e)
        {
            mensagem = e.what();
        }
    });
    EXPECT_EQ(mensagem, "Não é possível carregar as informações do KV9 Workflow, porque a URL de acesso ao serviço não "
                        "foi informado nas configurações do portal. Favor entrar em contato com o departamento "
                        "responsável");
    EXPECT_TRUE(servidor->chamadas().empty());
}

TEST_F(QDMDb, AnExpiredTokenGivesOneNewLoginAndEveryCallIsCheckedFirst)
{
    NavegadorSessao b = colaborador("", "mari@empresa.com");
    std::string primeiro, segundo, terceiro;
    b.executar([&] { primeiro = sessaoQDM(*UserSession()).getTokenAcesso(); });
    ASSERT_FALSE(primeiro.empty());

    servidor->expirarTokens();
    servidor->limparChamadas();
    b.executar([&] { segundo = sessaoQDM(*UserSession()).getTokenAcesso(); });
    EXPECT_NE(segundo, primeiro);
    EXPECT_EQ(metodos(), (Metodos{"isAlive", "loginUsuario", "isAlive", "carregarDadosUsuario"}));

    // Any other refusal keeps the token the session holds.
    servidor->setRecusar(true);
    servidor->limparChamadas();
    b.executar([&] { terceiro = sessaoQDM(*UserSession()).getTokenAcesso(); });
    EXPECT_EQ(terceiro, segundo);
    EXPECT_EQ(metodos(), (Metodos{"isAlive"}));
    servidor->setRecusar(false);

    // The badge's count asks whether the token holds, then lists.
    servidor->limparChamadas();
    int ativas = -1;
    b.executar([&] { ativas = UserSession()->contarSolicitacoesAtivas(); });
    EXPECT_EQ(ativas, 2);
    EXPECT_EQ(metodos(), (Metodos{"isAlive", "listarTarefasAtivas"}));
}

TEST_F(QDMDb, AFailedCountShowsZeroAndWaitsBeforeAskingAgain)
{
    NavegadorSessao b = colaborador("", "mari@empresa.com");
    servidor->parar();
    int ativas = -1;
    b.executar([&] { ativas = UserSession()->contarSolicitacoesAtivas(); });
    EXPECT_EQ(ativas, 0);
    servidor->iniciar(servidor->porta());
    servidor->limparChamadas();
    b.executar([&] { ativas = UserSession()->contarSolicitacoesAtivas(); });
    EXPECT_EQ(ativas, 0);
    EXPECT_TRUE(servidor->chamadas().empty()) << "within the wait nothing is asked";
}

TEST_F(QDMDb, TheBadgeKeepsItsCountBrieflyAndAsksAgainOnceTheUserActsOnATask)
{
    NavegadorSessao b = colaborador("", "mari@empresa.com");
    auto contar = [&] {
        int ativas = -1;
        b.executar([&] { ativas = UserSession()->contarSolicitacoesAtivas(); });
        return ativas;
    };
    EXPECT_EQ(contar(), 2);
    servidor->limparChamadas();
    EXPECT_EQ(contar(), 2);
    EXPECT_TRUE(servidor->chamadas().empty()) << "the count just given is kept";

    // His task's form, opened and sent by the browser straight to the server with the token the page handed it.
    ASSERT_EQ(b.abrir("TWebHomeColaboradorQDMSolicitacoesAtivas"), "aberta");
    std::string pagina = b.get();
    const std::string tarefa = link_grade::linkDe(pagina, "#11 - Aprovar viagem");
    ASSERT_FALSE(tarefa.empty()) << pagina;
    b.evento(tarefa, "click", {}, pagina);
    servidor->limparChamadas();
    pagina = b.get();
    ASSERT_NE(pagina.find("carregarFormTarefa(\"7\", "), std::string::npos) << pagina;
    // The token as the page's last check sent it, already escaped for a path.
    std::string token;
    for (const TChamadaQdm& c : servidor->chamadas())
        if (c.metodo == "isAlive")
            token = c.alvo.substr(c.alvo.find("%22isAlive%22/") + 14);
    ASSERT_FALSE(token.empty());
    httplib::Client navegador("127.0.0.1", servidor->porta());
    const auto enviado = navegador.Post("/wf/QDMWS.dll/datasnap/rest/TsrvApiTarefas/%22finalizarTarefa%22/" + token +
                                            "11/",
                                        "{\"parecer\":\"De acordo.\"}", "text/plain;charset=UTF-8");
    ASSERT_TRUE(enviado);
    ASSERT_EQ(servidor->finalizadas().count("11"), 1U) << enviado->body;
    EXPECT_EQ(contar(), 1);

    // A flow started from the portal whose first task is his group's.
    ASSERT_EQ(b.abrir("TWebHomeColaboradorQDMSolicitacao"), "aberta");
    pagina = b.get();
    const std::string iniciar = link_grade::botaoDaLinha(pagina, "Reembolso", "btn btn-primary");
    ASSERT_FALSE(iniciar.empty()) << pagina;
    b.evento(iniciar, "click", {}, pagina);
    EXPECT_EQ(contar(), 2);
}

// The active-task list is the badge's own call: a render of its page asks the server for it once, and the next page's
// badge counts what it gave.
TEST_F(QDMDb, TheActiveTaskPageListsOncePerRenderAndItsListIsTheBadgesCount)
{
    NavegadorSessao b = colaborador("", "mari@empresa.com");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorQDMSolicitacoesAtivas"), "aberta");
    b.get(); // the first render logs in
    for (int render = 0; render < 2; ++render)
    {
        servidor->limparChamadas();
        const std::string pagina = b.get();
        EXPECT_NE(pagina.find("#12 - Conferir nota"), std::string::npos);
        EXPECT_EQ(metodos(), (Metodos{"isAlive", "listarTarefasAtivas"})) << "render " << render;
    }
    servidor->limparChamadas();
    int ativas = -1;
    b.executar([&] { ativas = UserSession()->contarSolicitacoesAtivas(); });
    EXPECT_EQ(ativas, 2);
    EXPECT_TRUE(servidor->chamadas().empty()) << "the list just given is the count";
}

// Each row's pop-up and columns show that row's own texts, whatever the row before it showed.
TEST_F(QDMDb, EachActiveTaskRowShowsItsOwnTextsInItsPopupAndColumns)
{
    NavegadorSessao b = colaborador("", "mari@empresa.com");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorQDMSolicitacoesAtivas"), "aberta");
    const std::string pagina = b.get();
    auto linha = [&](const std::string& assunto) {
        const size_t at = pagina.find(assunto + "<");
        if (at == std::string::npos)
            return std::string();
        const size_t inicio = pagina.rfind("<tr", at);
        return pagina.substr(inicio, pagina.find("</tr>", at) - inicio);
    };
    auto vezes = [](const std::string& texto, const std::string& parte) {
        size_t n = 0;
        for (size_t at = texto.find(parte); at != std::string::npos; at = texto.find(parte, at + 1))
            ++n;
        return n;
    };
    const std::string viagem = linha("#11 - Aprovar viagem"), nota = linha("#12 - Conferir nota");
    ASSERT_FALSE(viagem.empty()) << pagina;
    ASSERT_FALSE(nota.empty()) << pagina;
    EXPECT_EQ(vezes(viagem, "#51 - Viagem"), 2U) << viagem;
    EXPECT_EQ(vezes(viagem, "Expirou há 3 dias"), 2U) << viagem;
    EXPECT_EQ(vezes(nota, "#52 - Compra"), 2U) << nota;
    EXPECT_EQ(vezes(nota, "Viagem"), 0U) << nota;
    EXPECT_EQ(vezes(nota, "Expirou"), 0U) << nota;
}

TEST_F(QDMDb, TheActiveTasksAndTheRequestsAsTheBrowserGetsThem)
{
    NavegadorSessao b = colaborador("", "mari@empresa.com");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorQDMSolicitacoesAtivas"), "aberta");
    std::string pagina = b.get();
    EXPECT_NE(pagina.find("#11 - Aprovar viagem"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("#12 - Conferir nota"), std::string::npos) << "a task of his group";
    EXPECT_EQ(pagina.find("Tarefa do Bruno"), std::string::npos);
    EXPECT_NE(pagina.find("Expirou há 3 dias"), std::string::npos);
    EXPECT_NE(pagina.find("#51 - Viagem"), std::string::npos);
    EXPECT_EQ(pagina.find("fieldsetControl('msgInfo')"), std::string::npos);

    // The diagram of a row opens in the dialog with its subject.
    const std::string diagrama = link_grade::linkDaClasse(pagina, "btn btn-default");
    ASSERT_FALSE(diagrama.empty()) << pagina;
    pagina = b.evento(diagrama, "click", {}, pagina).body;
    EXPECT_NE(pagina.find("Detalhes do fluxo"), std::string::npos);
    EXPECT_NE(pagina.find("/qx/cache/"), std::string::npos) << "the picture";
    EXPECT_EQ(servidor->contar("getImgFluxoInstancia"), 1);

    // The subject opens the task form with its script call.
    pagina = b.get();
    const std::string tarefa = link_grade::linkDe(pagina, "#11 - Aprovar viagem");
    ASSERT_FALSE(tarefa.empty()) << pagina;
    b.evento(tarefa, "click", {}, pagina);
    pagina = b.get();
    EXPECT_NE(pagina.find("carregarFormTarefa(\"7\", "), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("\"11\", \"http://127.0.0.1:"), std::string::npos);
    EXPECT_NE(pagina.find("/colab/solicitacoesativas/\");"), std::string::npos);

    // His requests: the running ones first, although the server sent the finished one first.
    ASSERT_EQ(b.abrir("TWebHomeColaboradorQDMMinhasSolicitacoes"), "aberta");
    pagina = b.get();
    const size_t finalizado = pagina.find("Reembolsar táxi");
    ASSERT_NE(finalizado, std::string::npos) << pagina;
    for (const char* execucao : {"Aprovar viagem", "Conferir nota", "Pagar fornecedor"})
        EXPECT_LT(pagina.find(execucao), finalizado) << execucao;
    EXPECT_EQ(pagina.find("Tarefa do Bruno"), std::string::npos);
    EXPECT_NE(pagina.find(">Finalizado<"), std::string::npos);
    EXPECT_NE(pagina.find(">Execução<"), std::string::npos);
}

TEST_F(QDMDb, ATokenHoldingAQuoteReachesTheFormScriptIntact)
{
    NavegadorSessao b = colaborador("", "mari@empresa.com");
    std::string token;
    b.executar([&] { token = sessaoQDM(*UserSession()).getTokenAcesso(); });
    ASSERT_NE(token.find('\''), std::string::npos);
    ASSERT_EQ(b.abrir("TWebHomeColaboradorQDMSolicitacoesAtivas"), "aberta");
    std::string pagina = b.get();
    const std::string tarefa = link_grade::linkDe(pagina, "#11 - Aprovar viagem");
    ASSERT_FALSE(tarefa.empty()) << pagina;
    b.evento(tarefa, "click", {}, pagina);
    pagina = b.get();
    EXPECT_NE(pagina.find("carregarFormTarefa(\"7\", " + JavaScriptString(token) + ", \"11\""), std::string::npos)
        << pagina;
}

TEST_F(QDMDb, OnlyTheFlowsThePortalListsAreOfferedAndStartingOneOpensItsFirstTask)
{
    NavegadorSessao b = colaborador("", "mari@empresa.com");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorQDMSolicitacao"), "aberta");
    std::string pagina = b.get();
    EXPECT_NE(pagina.find(">Reembolso<"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find(">Compra<"), std::string::npos);
    EXPECT_EQ(pagina.find("Fora do portal"), std::string::npos);

    // A flow whose first task is somebody else's leaves him on the page with the information line.
    auto iniciar = [&](const std::string& fluxo) {
        const std::string botao = link_grade::botaoDaLinha(pagina, fluxo, "btn btn-primary");
        EXPECT_FALSE(botao.empty()) << fluxo;
        return b.evento(botao, "click", {}, pagina).body;
    };
    pagina = iniciar("Compra");
    EXPECT_NE(pagina.find("Fluxo iniciado com sucesso!"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("fieldsetControl('msgInfo')"), std::string::npos);
    EXPECT_EQ(pagina.find("carregarFormTarefa("), std::string::npos);

    // One whose first task is his group's opens its form.
    pagina = b.get();
    iniciar("Reembolso");
    pagina = b.get();
    EXPECT_NE(pagina.find("carregarFormTarefa(\"7\""), std::string::npos) << pagina;
    EXPECT_EQ(servidor->contar("instanciarFluxo"), 2);

    // An empty list of the portal offers nothing.
    conexao->Execute("delete from portal_qdm_fluxos");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorQDMSolicitacao"), "aberta");
    pagina = b.get();
    EXPECT_EQ(pagina.find(">Reembolso<"), std::string::npos);
    EXPECT_NE(pagina.find("Não há informações disponíveis"), std::string::npos);
}

TEST_F(QDMDb, WithTheServerStoppedThePagesShowTheConnectionMessage)
{
    NavegadorSessao b = colaborador("", "mari@empresa.com");
    servidor->parar();
    for (const char* classe : {"TWebHomeColaboradorQDMSolicitacoesAtivas", "TWebHomeColaboradorQDMMinhasSolicitacoes",
                               "TWebHomeColaboradorQDMSolicitacao"})
    {
        SCOPED_TRACE(classe);
        ASSERT_EQ(b.abrir(classe), "aberta");
        const std::string pagina = b.get();
        EXPECT_NE(pagina.find("A seguinte falha ocorreu ao conectar com o QDM: Não foi possível conectar ao KV9 "
                              "Workflow: Não foi possível conectar ao serviço."),
                  std::string::npos)
            << pagina;
        EXPECT_NE(pagina.find("fieldsetControl('msgInfo')"), std::string::npos);
        EXPECT_EQ(pagina.find("127.0.0.1:" + std::to_string(servidor->porta())), std::string::npos);
    }
}

// Hostile answers: the portal stays up, the menu's badge counts 0 and the page says the server could not be read. A
// slow answer that comes within the time-out is used by the page, which lists the tasks; the badge counts them only
// when its calls answer within its own deadline.
TEST_F(QDMDb, HostileAnswersLeaveThePortalUpAndThePageSaysTheServerCouldNotBeRead)
{
    const std::string profundo =
        "{\"result\":[{\"lista\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}]}";
    struct TCaso
    {
        const char* nome;
        std::function<void(TServidorQdm&)> preparar;
        std::string mensagem;
        int badge = 0;
    };
    const std::string inesperada = "O KV9 Workflow respondeu de forma inesperada.";
    const std::vector<TCaso> casos = {
        {"aninhado 100.000 níveis", [&](TServidorQdm& s) { s.setCorpoFixo(profundo); }, inesperada},
        {"lixo", [](TServidorQdm& s) { s.setCorpoFixo("\x01\xFFnão é JSON{{"); }, inesperada},
        {"100 MB", [](TServidorQdm& s) { s.setCorpoLongo(100u << 20); },
         "Não foi possível conectar ao KV9 Workflow: A resposta do serviço passa do tamanho permitido."},
        {"mudo", [](TServidorQdm& s) { s.setSilencio(true); },
         "Não foi possível conectar ao KV9 Workflow: O serviço não respondeu no tempo esperado."},
        {"lento, dentro do tempo da página", [](TServidorQdm& s) { s.setAtraso(TRestWS::TIMEOUT_CHAMADA_MS / 5); }, ""},
        {"lento, dentro do prazo do menu",
         [](TServidorQdm& s) { s.setAtraso(static_cast<int>(TQDMUserSession::PRAZO_CONTAGEM.count() / 20)); }, "", 2},
    };
    ASSERT_GT(TRestWS::TIMEOUT_CHAMADA_MS / 5, TQDMUserSession::PRAZO_CONTAGEM.count());
    for (const TCaso& c : casos)
    {
        SCOPED_TRACE(c.nome);
        TRestWS::esquecerFalhas();
        // The badge's deadline holds where the badge is to count nothing; a count is checked with the page's room.
        std::optional<PrazoDoMenu> prazoDoMenu;
        if (c.badge == 0)
            prazoDoMenu.emplace();
        c.preparar(*servidor);
        NavegadorSessao b = colaborador("", "mari@empresa.com");
        int ativas = -1;
        b.executar([&] { ativas = UserSession()->contarSolicitacoesAtivas(); });
        ASSERT_EQ(b.abrir("TWebHomeColaboradorQDMSolicitacoesAtivas"), "aberta");
        const std::string pagina = b.get();
        EXPECT_EQ(ativas, c.badge);
        if (c.mensagem.empty())
        {
            EXPECT_NE(pagina.find("#11 - Aprovar viagem"), std::string::npos) << pagina.substr(0, 2000);
            EXPECT_EQ(pagina.find("A seguinte falha ocorreu"), std::string::npos);
        }
        else
        {
            EXPECT_NE(pagina.find("A seguinte falha ocorreu ao conectar com o QDM: " + c.mensagem), std::string::npos)
                << pagina.substr(0, 2000);
        }
        servidor->setCorpoFixo("");
        servidor->setCorpoLongo(0);
        servidor->setSilencio(false);
        servidor->setAtraso(0);
    }
}

// A server that stays silent costs one time-out of a page: within the wait every other session fails at once without
// asking it.
TEST_F(QDMDb, ASilentServerCostsOneTimeOutForEverySession)
{
    const PrazoDoMenu prazoDoMenu;
    servidor->setSilencio(true);
    NavegadorSessao primeira = colaborador("", "mari@empresa.com");
    ASSERT_EQ(primeira.abrir("TWebHomeColaboradorQDMSolicitacoesAtivas"), "aberta");
    EXPECT_NE(primeira.get().find("O serviço não respondeu no tempo esperado."), std::string::npos);
    // The menu's badge asked within its own deadline, then the page with the client's time-out.
    const int perguntas = static_cast<int>(servidor->chamadas().size());
    EXPECT_EQ(metodos(), (Metodos{"loginUsuario", "loginUsuario"}));

    servidor->setSilencio(false);
    for (const char* email : {"mari@empresa.com", "bruno@empresa.com"})
    {
        NavegadorSessao outra = colaborador("", email, email == std::string("bruno@empresa.com") ? "outra" : "segredo");
        int ativas = -1;
        outra.executar([&] { ativas = UserSession()->contarSolicitacoesAtivas(); });
        EXPECT_EQ(ativas, 0);
        ASSERT_EQ(outra.abrir("TWebHomeColaboradorQDMSolicitacoesAtivas"), "aberta");
        EXPECT_NE(outra.get().find("O serviço não respondeu no tempo esperado."), std::string::npos) << email;
    }
    EXPECT_EQ(static_cast<int>(servidor->chamadas().size()), perguntas) << "no session asked within the wait";
}

// The menu's badge is drawn with the page, within a deadline of its own: against a silent server the employee's home
// comes back without the badge, the next session's badge asks nothing, and the workflow page still asks the server
// with the client's whole time-out and says it did not answer; against a server that answers the badge counts.
TEST_F(QDMDb, TheHomesBadgeCountsAnAnsweringServerAndLeavesASilentOneToTheWorkflowPages)
{
    const std::regex badge(R"(id="LNKMENUQDMSOLICITACOESATIVAS">(?:(?!</a>)[^])*?<span class="badge[^>]*>([0-9]+)<)");
    const auto home = [&](NavegadorSessao& b) {
        EXPECT_EQ(b.abrir("TWebHomeColaborador"), "aberta");
        const std::string pagina = b.get();
        EXPECT_NE(pagina.find("Solicitações ativas"), std::string::npos) << pagina.substr(0, 2000);
        std::smatch m;
        return std::regex_search(pagina, m, badge) ? m[1].str() : std::string("sem badge");
    };
    NavegadorSessao respondendo = colaborador("", "mari@empresa.com");
    EXPECT_EQ(home(respondendo), "2");

    const PrazoDoMenu prazoDoMenu;
    TRestWS::esquecerFalhas();
    servidor->setSilencio(true);
    servidor->limparChamadas();
    NavegadorSessao primeira = colaborador("", "mari@empresa.com");
    EXPECT_EQ(home(primeira), "sem badge");
    EXPECT_EQ(metodos(), (Metodos{"loginUsuario"}));
    NavegadorSessao outra = colaborador("", "bruno@empresa.com", "outra");
    EXPECT_EQ(home(outra), "sem badge");
    EXPECT_EQ(metodos(), (Metodos{"loginUsuario"})) << "the next badge does not ask the server that let one wait";

    ASSERT_EQ(outra.abrir("TWebHomeColaboradorQDMSolicitacoesAtivas"), "aberta");
    EXPECT_NE(outra.get().find("O serviço não respondeu no tempo esperado."), std::string::npos);
    EXPECT_EQ(metodos(), (Metodos{"loginUsuario", "loginUsuario"})) << "the page asks with its own time-out";
    servidor->setSilencio(false);
}

} // namespace
