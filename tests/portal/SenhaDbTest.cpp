// Passwords on the running portal: the rule sentence, the change and its dates, the forced change after a login with
// the installation's password, the reminder link sent through the batch e-mail sender to a loopback SMTP server, and
// a shortcut that asked for the login.
#include "../support/SmtpSink.h"
#include "IWApplication.h"
#include "IWControls.h"
#include "IWHTMLTag.h"
#include "IWTemplateProcessor.h"
#include "ObservadorProcesso.h"
#include "Texto.h"
#include "support/NavegadorTeste.h"
#include "support/ServidorPortalDb.h"
#include "uAlterarSenha.h"
#include "uEncrypt.h"
#include "uInicializacao.h"
#include "uThreadEmailLote.h"
#include "uTokenSenha.h"
#include "wRedirecionamento.h"
#include "wTentativasLogin.h"
#include "wUserSession.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{

std::string embaralhar(const std::string& senha)
{
    return AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto()));
}

// A page that names itself, standing for a page that other parts of the portal bring.
template <const char* Nome> class TPaginaNomeada : public TIWAppForm
{
public:
    explicit TPaginaNomeada(TIWApplication& app) : TIWAppForm(app)
    {
        auto* processor = Create<TIWTemplateProcessorHTML>("processor");
        processor->MasterTemplate = "default-no-menu.html";
        TemplateProcessor = processor;
        Create<TIWLabel>("lblPagina")->Caption = std::string("Página ") + Nome;
    }
};
constexpr char kHome[] = "TWebHomeColaborador";
constexpr char kRecibo[] = "TWebHomeColaboradorEmissaoReciboPagamento";

class SenhaDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        // The base fixture registers the portal's pages at each start: the stand-ins take their place each time.
        TIWFormRegistry::Register<TPaginaNomeada<kHome>>(kHome);
        TIWFormRegistry::Register<TPaginaNomeada<kRecibo>>(kRecibo);
        TTentativasLogin::instancia().limpar();
        conexao->Execute(
            "insert into modelo_emails (codigo, nome, rotina, assunto, texto) values ('LEMB', "
            "'Lembrete', 'Lembrete de senha', 'Sua senha', 'Olá, <pessoas.nome>: <pessoas.portal_senha>')");
        conexao->Execute("update portal_configuracao set campologin = 'cpf', senha_tamanhoMin = 8, "
                         "senha_qtdMinNumero = 1, senha_qtdMinCaracEsp = 1, diasexpiracaosenha = 90, "
                         "diasAcessoRescisao = 0, codEmailColaborador = 'LEMB', codEmailCandidato = 'LEMB'");
        conexao->Execute("insert into configuracoes (id, SMTP_servidor, SMTP_porta, SMTP_requerAutenticacao, "
                         "email_remetente, numeroTentativas) values (1, '127.0.0.1', " +
                         std::to_string(sink.porta()) + ", '0', 'rh@empresa.com.br', 1)");
        // 1 changed the password already; 2 never did; 3 is inactive.
        conexao->Execute(
            "insert into pessoas (id, codigo, nome, apelido, tipoPessoa, inativo, cpf, email, emailEmpresa, "
            "portal_senha, portal_dataAltSenha) values "
            "(1, '1', 'MARIANA SOUZA', 'Mariana', 'F', '0', '52998224725', 'mariana@casa.com', "
            "'mariana@empresa.com.br', " +
            QuotedStr(embaralhar("Antiga@123")) +
            ", '2024-01-10'), "
            "(2, '2', 'BRUNO LIMA', 'Bruno', 'F', '0', '39053344705', 'bruno@casa.com', null, " +
            QuotedStr(embaralhar("Inicial@1")) +
            ", null), "
            "(3, '3', 'OTAVIO ANTIGO', 'Otavio', 'F', '1', '71428793860', 'otavio@casa.com', null, null, null)");
        conexao->Execute("insert into portal_visao_acessos (codVisao, rotina, operacao, acesso) values "
                         "('COL', 'dados_pessoais', 'ACE', '1'), ('COL', 'rel_recibo_pagamento', 'ACE', '1')");
        navegador.abrir();
    }

    void TearDown() override
    {
        finalizar();
        setTipoBancoSchema(tbTeste);
        ServidorPortalDb::TearDown();
    }

    std::string valor(const std::string& sql)
    {
        const TPgResult r = conexao->executar(sql);
        return r.linhas() == 0 || r.nulo(0, 0) ? "<null>" : r.valor(0, 0);
    }

    void entrar(const std::string& login, const std::string& senha, bool manter = false)
    {
        entrar(navegador, login, senha, manter);
    }
    // Logs the browser in on the employee login page, opened from the landing page (a shortcut that asked for the
    // login would be followed after it instead of the home page).
    static void entrar(NavegadorTeste& n, const std::string& login, const std::string& senha, bool manter = false)
    {
        if (n.ultima.body.find("TXTUSUARIOCOLABORADOR") == std::string::npos)
        {
            n.abrir("/");
            n.evento("LNKPORTALCOLABORADOR");
        }
        std::map<std::string, std::string> campos = {{"TXTUSUARIOCOLABORADOR", login}, {"TXTSENHACOLABORADOR", senha}};
        if (manter)
            campos["CHKLEMBRARSENHA"] = "on";
        n.evento("LNKLOGIN", campos);
    }

    // Asks for Mariana's reminder on the fixture's browser and answers the link of the mail, the `n`-th to arrive.
    std::string pedirLink(size_t n)
    {
        navegador.abrir("/");
        navegador.evento("LNKPORTALCOLABORADOR");
        navegador.evento("LNKESQUECEUSENHA");
        navegador.evento("LNKENVIAR", {{"TXTCPF", "529.982.247-25"}, {"TXTEMAIL", "Mariana@Empresa.com.br"}});
        if (!sink.aguardar(n))
            return {};
        const TMensagemRecebida m = sink.mensagens().at(n - 1);
        const std::string texto = sink::decodificar64(m.dados.substr(m.dados.find("\r\n\r\n") + 4));
        std::smatch link;
        if (!std::regex_search(texto, link, std::regex("/redefinirsenha/[0-9a-f]{32}")))
            return {};
        return link[0].str();
    }

    static bool mostra(const NavegadorTeste& n, const std::string& texto)
    {
        return n.ultima.body.find(texto) != std::string::npos;
    }
    bool mostra(const std::string& texto) const { return mostra(navegador, texto); }
    bool alerta(const std::string& texto) const { return mostra("qx.mensagem(" + JavaScriptString(texto) + ","); }

    SmtpSink sink;
    NavegadorTeste navegador;
};

TEST(RegraSenha, TheSentenceFollowsTheFirstMatchingRowOfTheRule)
{
    const std::string P = "A senha pode conter caracteres alfa-numéricos e deve ter no mínimo ";
    const std::string C = "()!@#$%^&*";
    struct Caso
    {
        int n, d, s;
        std::string texto;
    };
    const Caso casos[] = {
        {8, 1, 1, P + "8 caracteres que tenha 1 número e 1 caracter especial do tipo " + C},
        {0, 0, 0, "Informe a senha e a confirmação da senha"},
        {2, 2, 1, "Informe a senha e a confirmação da senha"},
        {1, 0, 0, P + "1 caracter"},
        {6, 0, 0, P + "6 caracteres"},
        {2, 2, 0, P + "2 números"},
        {3, 2, 1, P + "2 números e 1 caracter especiais do tipo " + C},
        {9, 1, 2, P + "9 caracteres que tenha 1 número e 2 caracteres especias do tipo " + C},
        {9, 0, 3, P + "9 caracteres que tenha 3 caracteres especiais do tipo " + C},
        {9, 1, 0, P + "9 caracteres que tenha 1 número"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(textoRegraSenha(c.n, c.d, c.s), c.texto) << c.n << " " << c.d << " " << c.s;
}

// The longest password a column holds is the longest whose scrambled form fits it, for every width.
TEST(TamanhoSenha, TheLimitIsTheLongestPasswordWhoseScrambledFormFitsTheColumn)
{
    const struct
    {
        int coluna, maximo;
    } casos[] = {{35, 26}, {20, 15}, {1, 0}, {2, 1}, {4, 3}, {5, 3}, {0, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(maxCaracteresSenha(c.coluna), c.maximo) << c.coluna;
    for (int coluna = 1; coluna <= 40; ++coluna)
    {
        const int maximo = maxCaracteresSenha(coluna);
        EXPECT_LE(Criptografar(std::string(maximo, 'x'), getChaveCripto()).size(), size_t(coluna)) << coluna;
        EXPECT_GT(Criptografar(std::string(maximo + 1, 'x'), getChaveCripto()).size(), size_t(coluna)) << coluna;
    }
}

TEST_F(SenhaDb, AChangeSetsTheChangeDateAndTheExpiryOnlyWhenPasswordsExpire)
{
    gravarSenhaColaborador(*conexao, 1, "Nova@1234", EncodeDate(2025, 3, 1), 90);
    EXPECT_EQ(valor("select portal_dataAltSenha::date from pessoas where id = 1"), "2025-03-01");
    EXPECT_EQ(valor("select portal_dataexpiracao::date from pessoas where id = 1"), "2025-05-30");
    EXPECT_EQ(valor("select portal_senha from pessoas where id = 1"), embaralhar("Nova@1234"));

    gravarSenhaColaborador(*conexao, 1, "Outra@1234", EncodeDate(2025, 4, 2), 0);
    EXPECT_EQ(valor("select portal_dataAltSenha::date from pessoas where id = 1"), "2025-04-02");
    EXPECT_EQ(valor("select portal_dataexpiracao::date from pessoas where id = 1"), "2025-05-30");
}

TEST_F(SenhaDb, ALoginWithTheInstallationsPasswordIsSentToTheForcedChangeAndLandsHomeAfterIt)
{
    navegador.abrir("/colab/");
    ASSERT_TRUE(mostra("Digite seu CPF")) << navegador.ultima.body;
    entrar("39053344705", "Inicial@1");
    ASSERT_TRUE(alerta("Você está acessando com a senha padrão, uma nova senha deve ser definida"))
        << navegador.ultima.body;
    EXPECT_TRUE(mostra("8 caracteres que tenha 1 número e 1 caracter especial")) << navegador.ultima.body;

    navegador.evento("LNKSALVAR", {{"TXTSENHA", "Nova@1234"}, {"TXTCONFIRMARSENHA", "Nova@4321"}});
    EXPECT_TRUE(alerta("As senhas informadas não estão corretas"));
    navegador.evento("LNKSALVAR", {{"TXTSENHA", "curta1!"}, {"TXTCONFIRMARSENHA", "curta1!"}});
    EXPECT_TRUE(alerta("A senha deve conter um mínimo de 8 caracter(es)"));
    EXPECT_EQ(valor("select portal_senha from pessoas where id = 2"), embaralhar("Inicial@1"));

    navegador.evento("LNKSALVAR", {{"TXTSENHA", "Nova@1234"}, {"TXTCONFIRMARSENHA", "Nova@1234"}});
    EXPECT_TRUE(alerta("Senha cadastrada com sucesso!"));
    EXPECT_EQ(valor("select portal_senha from pessoas where id = 2"), embaralhar("Nova@1234"));
    EXPECT_NE(valor("select portal_dataAltSenha from pessoas where id = 2"), "<null>");
    // The shortcut "/colab/" asked for the login: the change goes back to it, and then nothing is pending.
    EXPECT_TRUE(mostra("window.location.assign(" + JavaScriptString("/colab/") + ")")) << navegador.ultima.body;
    navegador.abrir("/colab/");
    EXPECT_TRUE(mostra("Página TWebHomeColaborador")) << navegador.ultima.body;
    EXPECT_EQ(navegador.abrir("/colab/recibo/").status, 200);
    EXPECT_TRUE(mostra("Página TWebHomeColaboradorEmissaoReciboPagamento")) << navegador.ultima.body;
}

// The forced change is there to replace a password: the company's default, or the expired one, is refused as the new
// one, and nothing is stored.
TEST_F(SenhaDb, TheForcedChangeRefusesThePasswordItMustReplace)
{
    entrar("39053344705", "Inicial@1");
    ASSERT_TRUE(mostra("Cadastrar nova senha")) << navegador.ultima.body;
    navegador.evento("LNKSALVAR", {{"TXTSENHA", " Inicial@1"}, {"TXTCONFIRMARSENHA", "Inicial@1"}});
    EXPECT_TRUE(alerta("A nova senha não pode ser a senha padrão. Informe uma senha diferente."))
        << navegador.ultima.body;
    EXPECT_EQ(valor("select portal_dataAltSenha from pessoas where id = 2"), "<null>");

    conexao->Execute("update pessoas set portal_dataexpiracao = current_date - 1 where id = 1");
    NavegadorTeste expirada;
    entrar(expirada, "52998224725", "Antiga@123");
    ASSERT_TRUE(mostra(expirada, JavaScriptString("A sua senha expirou. Por favor cadastre uma nova senha")))
        << expirada.ultima.body;
    expirada.evento("LNKSALVAR", {{"TXTSENHA", "Antiga@123"}, {"TXTCONFIRMARSENHA", "Antiga@123"}});
    EXPECT_TRUE(mostra(expirada, JavaScriptString("A nova senha deve ser diferente da senha atual.")))
        << expirada.ultima.body;
    EXPECT_EQ(valor("select portal_dataAltSenha::date from pessoas where id = 1"), "2024-01-10");
    expirada.evento("LNKSALVAR", {{"TXTSENHA", "Nova@1234"}, {"TXTCONFIRMARSENHA", "Nova@1234"}});
    EXPECT_TRUE(mostra(expirada, JavaScriptString("Senha cadastrada com sucesso!"))) << expirada.ultima.body;
    EXPECT_EQ(valor("select portal_senha from pessoas where id = 1"), embaralhar("Nova@1234"));
}

// An employee's password is stored scrambled in a column of 35 characters, which holds 26 typed ones (accented
// letters count as one): the pages name that limit, the boxes take one character more, and a longer password is
// refused with the limit instead of failing the save.
TEST_F(SenhaDb, ThePasswordLimitComesFromTheColumnAndIsNamedOnTheChangePages)
{
    const std::string limite = "A senha deve ter no máximo 26 caracteres.";
    const auto caixasTomam27 = [](const NavegadorTeste& n) {
        for (const char* caixa : {"TXTSENHA", "TXTCONFIRMARSENHA"})
        {
            std::smatch tag;
            if (!std::regex_search(n.ultima.body, tag,
                                   std::regex(std::string("<input[^>]*name=\"") + caixa + "\"[^>]*>")) ||
                tag.str().find("maxlength=\"27\"") == std::string::npos)
                return false;
        }
        return true;
    };
    entrar("39053344705", "Inicial@1");
    ASSERT_TRUE(mostra("Cadastrar nova senha")) << navegador.ultima.body;
    EXPECT_TRUE(mostra(limite)) << navegador.ultima.body;
    EXPECT_TRUE(caixasTomam27(navegador)) << navegador.ultima.body;
    const std::string longa = "Ação@123456789012345678901"; // 26 characters, 29 bytes
    ASSERT_EQ(Length(longa), 26);
    navegador.evento("LNKSALVAR", {{"TXTSENHA", longa + "x"}, {"TXTCONFIRMARSENHA", longa + "x"}});
    EXPECT_TRUE(alerta(limite)) << navegador.ultima.body;
    EXPECT_EQ(valor("select portal_senha from pessoas where id = 2"), embaralhar("Inicial@1"));
    navegador.evento("LNKSALVAR", {{"TXTSENHA", longa}, {"TXTCONFIRMARSENHA", longa}});
    EXPECT_TRUE(alerta("Senha cadastrada com sucesso!")) << navegador.ultima.body;
    EXPECT_TRUE(mostra("Página TWebHomeColaborador")) << "logged in again with it: " << navegador.ultima.body;
    EXPECT_EQ(valor("select portal_senha from pessoas where id = 2"), embaralhar(longa));

    conexao->Execute("insert into portal_visao_acessos (codVisao, rotina, operacao, acesso) values "
                     "('COL', 'alterar_senha', 'ACE', '1')");
    NavegadorTeste logada;
    entrar(logada, "52998224725", "Antiga@123");
    logada.abrir("/colab/alterarsenha/");
    EXPECT_TRUE(mostra(logada, limite)) << logada.ultima.body;
    EXPECT_TRUE(caixasTomam27(logada)) << logada.ultima.body;
    const std::string longa27 = std::string(25, 'a') + "1@";
    logada.evento("LNKSALVAR", {{"TXTSENHA", longa27}, {"TXTCONFIRMARSENHA", longa27}});
    EXPECT_TRUE(mostra(logada, "qx.mensagem(" + JavaScriptString(limite) + ",")) << logada.ultima.body;
    EXPECT_EQ(valor("select portal_senha from pessoas where id = 1"), embaralhar("Antiga@123"));
}

TEST_F(SenhaDb, APendingShortcutToTheChangePageItselfIsNotFollowedAfterTheChange)
{
    navegador.abrir("/colab/alterarsenha/");
    entrar("39053344705", "Inicial@1");
    ASSERT_TRUE(mostra("Cadastrar nova senha")) << navegador.ultima.body;
    navegador.evento("LNKSALVAR", {{"TXTSENHA", "Nova@1234"}, {"TXTCONFIRMARSENHA", "Nova@1234"}});
    EXPECT_TRUE(alerta("Senha cadastrada com sucesso!"));
    EXPECT_FALSE(mostra("window.location.assign(")) << navegador.ultima.body;
    EXPECT_TRUE(mostra("Página TWebHomeColaborador")) << navegador.ultima.body;
}

TEST_F(SenhaDb, ALoggedInEmployeeChangesHerOwnPasswordFromTheEmployeeArea)
{
    conexao->Execute("insert into portal_visao_acessos (codVisao, rotina, operacao, acesso) values "
                     "('COL', 'alterar_senha', 'ACE', '1')");
    navegador.abrir("/colab/");
    entrar("52998224725", "Antiga@123");
    navegador.abrir("/colab/alterarsenha/");
    ASSERT_TRUE(mostra("8 caracteres que tenha 1 número e 1 caracter especial")) << navegador.ultima.body;
    EXPECT_FALSE(mostra("Cadastrar nova senha")) << "a página do colaborador logado, não a troca forçada";

    navegador.evento("LNKSALVAR", {{"TXTSENHA", "  "}, {"TXTCONFIRMARSENHA", "  "}});
    EXPECT_TRUE(alerta("Informe a senha e a confirmação da senha")) << navegador.ultima.body;
    navegador.evento("LNKSALVAR", {{"TXTSENHA", "Nova@1234"}, {"TXTCONFIRMARSENHA", "Nova@4321"}});
    EXPECT_TRUE(alerta("As senhas informadas não estão corretas"));
    navegador.evento("LNKSALVAR", {{"TXTSENHA", "semnumero!"}, {"TXTCONFIRMARSENHA", "semnumero!"}});
    std::string semNumero = JavaScriptString("A senha deve conter um mínimo de 1 número(s) e 1 caracter(es) do tipo ");
    semNumero.pop_back(); // the set of special characters follows
    EXPECT_TRUE(mostra("qx.mensagem(" + semNumero)) << navegador.ultima.body;
    EXPECT_EQ(valor("select portal_senha from pessoas where id = 1"), embaralhar("Antiga@123"));

    navegador.evento("LNKSALVAR", {{"TXTSENHA", " Nova@1234 "}, {"TXTCONFIRMARSENHA", "Nova@1234"}});
    EXPECT_TRUE(alerta("Senha cadastrada com sucesso!")) << navegador.ultima.body;
    EXPECT_TRUE(mostra("Página TWebHomeColaborador")) << navegador.ultima.body;
    EXPECT_EQ(valor("select portal_senha from pessoas where id = 1"), embaralhar("Nova@1234"));
    EXPECT_EQ(valor("select portal_dataAltSenha::date = current_date from pessoas where id = 1"), "t");
    EXPECT_EQ(valor("select portal_dataexpiracao::date = current_date + 90 from pessoas where id = 1"), "t");
    // Only her own row changed.
    EXPECT_EQ(valor("select portal_senha from pessoas where id = 2"), embaralhar("Inicial@1"));
}

TEST_F(SenhaDb, AShortcutOpenedLoggedOutReturnsToItsPathAfterTheLoginAndIsThenCleared)
{
    navegador.abrir("/colab/recibo/12/2024/fol");
    ASSERT_TRUE(mostra("Digite seu CPF")) << navegador.ultima.body;
    entrar("529.982.247-25", "errada@123");
    EXPECT_TRUE(alerta("Usuário/senha não foram encontrados")) << navegador.ultima.body;
    entrar("52998224725", "Antiga@123");
    ASSERT_TRUE(mostra("window.location.assign(" + JavaScriptString("/colab/recibo/12/2024/fol") + ")"))
        << navegador.ultima.body;
    // The payslip page of the shortcut's month needs the payslip page of the documents; the one standing in for it
    // here prints nothing, so the shortcut ends as a refusal and leaves nothing pending.
    navegador.abrir("/colab/recibo/12/2024/fol");
    EXPECT_TRUE(mostra("Você não tem permissão para acessar essa funcionalidade")) << navegador.ultima.body;
    navegador.abrir("/colab/recibo/");
    EXPECT_TRUE(mostra("Página TWebHomeColaboradorEmissaoReciboPagamento")) << navegador.ultima.body;
    // Typed in capitals, the option is the same shortcut, as the root is.
    navegador.abrir("/");
    navegador.abrir("/COLAB/RECIBO/");
    EXPECT_TRUE(mostra("Página TWebHomeColaboradorEmissaoReciboPagamento")) << navegador.ultima.body;
}

TEST_F(SenhaDb, TheReminderMailsAOneTimeLinkToTheWorkAddressThatChangesThePasswordOnce)
{
    setTipoBancoSchema(tbProducao);
    navegador.evento("LNKPORTALCOLABORADOR");
    navegador.evento("LNKESQUECEUSENHA");
    ASSERT_TRUE(mostra("Esqueceu sua senha?")) << navegador.ultima.body;

    navegador.evento("LNKENVIAR", {{"TXTCPF", "714.287.938-60"}, {"TXTEMAIL", "otavio@casa.com"}});
    EXPECT_TRUE(alerta("Não foi localizado nenhum usuário com o CPF e e-mail informados"));
    navegador.evento("LNKENVIAR", {{"TXTCPF", "111.111.111-12"}, {"TXTEMAIL", "a@b.com"}});
    EXPECT_TRUE(alerta("CPF informado não é válido."));

    // Without a configured address no link is mailed: the request's Host header must not choose where it points.
    navegador.urlBase.clear();
    navegador.evento("LNKENVIAR", {{"TXTCPF", "529.982.247-25"}, {"TXTEMAIL", "Mariana@Empresa.com.br"}});
    EXPECT_TRUE(alerta("Não foi possível enviar o lembrete de senha. Informe ao suporte."));
    EXPECT_EQ(valor("select count(*) from portal_tokens_senha"), "0");
    navegador.urlBase = "https://rh.empresa.com.br";

    navegador.evento("LNKENVIAR", {{"TXTCPF", "529.982.247-25"}, {"TXTEMAIL", "Mariana@Empresa.com.br"}});
    EXPECT_TRUE(alerta("Solicitação de senha enviada com sucesso. Será enviado um e-mail com um link para você "
                       "cadastrar uma nova senha."));
    EXPECT_TRUE(mostra("Digite seu CPF"));
    ASSERT_TRUE(sink.aguardar(1));
    const TMensagemRecebida m = sink.mensagens().at(0);
    ASSERT_EQ(m.rcptTo.size(), 1u);
    EXPECT_NE(m.rcptTo[0].find("mariana@empresa.com.br"), std::string::npos);
    const std::string texto = sink::decodificar64(m.dados.substr(m.dados.find("\r\n\r\n") + 4));
    std::smatch link;
    ASSERT_TRUE(std::regex_search(texto, link, std::regex("/redefinirsenha/([0-9a-f]{32})"))) << texto;
    EXPECT_NE(texto.find("Olá, MARIANA SOUZA: https://rh.empresa.com.br/redefinirsenha/"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("Antiga"), std::string::npos);
    // Only the digest is kept, and the queue's copy of the mail loses the link once it is sent.
    EXPECT_EQ(valor("select count(*) from portal_tokens_senha where digest = " + QuotedStr(link[1].str())), "0");
    finalizar();
    EXPECT_EQ(valor("select count(*) from email_lote where texto like " + QuotedStr("%" + link[1].str() + "%")), "0");
    EXPECT_EQ(valor("select count(*) from email_lote where status = 'E' and texto like '%/redefinirsenha/" +
                    std::string(MARCA_SIGILO) + "%'"),
              "1");

    NavegadorTeste outro;
    outro.abrir(link[0].str());
    ASSERT_NE(outro.ultima.body.find("Cadastrar nova senha"), std::string::npos) << outro.ultima.body;
    outro.evento("LNKSALVAR", {{"TXTSENHA", "Link@1234"}, {"TXTCONFIRMARSENHA", "Link@1234"}});
    EXPECT_NE(outro.ultima.body.find(JavaScriptString("Senha cadastrada com sucesso!")), std::string::npos);
    EXPECT_EQ(valor("select portal_senha from pessoas where id = 1"), embaralhar("Link@1234"));

    // A link works once.
    NavegadorTeste terceiro;
    terceiro.abrir(link[0].str());
    EXPECT_EQ(terceiro.ultima.body.find("Cadastrar nova senha"), std::string::npos);
    EXPECT_NE(terceiro.ultima.body.find("expirou ou j"), std::string::npos) << terceiro.ultima.body;
}

TEST_F(SenhaDb, APendingChangeHoldsEveryRouteOfTheSessionOnTheChangePage)
{
    navegador.abrir("/colab/");
    const std::string antes = navegador.cookie;
    entrar("39053344705", "Inicial@1");
    ASSERT_TRUE(mostra("Cadastrar nova senha")) << navegador.ultima.body;
    EXPECT_NE(navegador.cookie, antes) << "the login renews the session id on this path too";

    // Pages, shortcuts (in capitals too), a reminder link, a one-time file address, another page's event.
    for (const char* rota : {"/", "/colab/", "/gestor/", "/colab/recibo/", "/colab/dados/", "/COLAB/RECIBO/",
                             "/colab/recibo/12/2024/fol", "/colab/alterarsenha/", "/redefinirsenha/0123",
                             "/qx/cache/0123456789abcdef0123456789abcdef"})
    {
        SCOPED_TRACE(rota);
        navegador.abrir(rota);
        EXPECT_TRUE(mostra("Cadastrar nova senha")) << navegador.ultima.body;
        EXPECT_FALSE(mostra("Página TWebHome")) << navegador.ultima.body;
    }
    navegador.evento("LNKLOGIN", {{"TXTUSUARIOCOLABORADOR", "52998224725"}, {"TXTSENHACOLABORADOR", "Antiga@123"}});
    EXPECT_TRUE(mostra("Cadastrar nova senha")) << navegador.ultima.body;

    // A browser holding the id from before the login has a session of its own, not this one.
    NavegadorTeste outro;
    outro.cookie = antes;
    outro.abrir("/colab/");
    EXPECT_FALSE(mostra(outro, "Cadastrar nova senha")) << outro.ultima.body;
    EXPECT_TRUE(mostra(outro, "Digite seu CPF")) << outro.ultima.body;

    // "Cancelar" leaves: the session is free again, and logged out.
    navegador.evento("LNKVOLTAR");
    navegador.abrir("/colab/");
    EXPECT_TRUE(mostra("Digite seu CPF")) << navegador.ultima.body;
}

TEST_F(SenhaDb, AResetByLinkEndsTheRememberedLoginAndTheOtherSessionsAndOnlyTheNewestLinkWorks)
{
    setTipoBancoSchema(tbProducao);
    NavegadorTeste lembrado, outra;
    entrar(lembrado, "52998224725", "Antiga@123", true);
    ASSERT_TRUE(mostra(lembrado, "Página TWebHomeColaborador")) << lembrado.ultima.body;
    ASSERT_TRUE(std::regex_match(lembrado.lembrar, std::regex("[0-9a-f]{32}"))) << lembrado.lembrar;
    entrar(outra, "52998224725", "Antiga@123");
    ASSERT_TRUE(mostra(outra, "Página TWebHomeColaborador")) << outra.ultima.body;

    const std::string antigo = pedirLink(1);
    const std::string novo = pedirLink(2);
    ASSERT_FALSE(antigo.empty());
    ASSERT_FALSE(novo.empty());
    NavegadorTeste primeiro;
    primeiro.abrir(antigo);
    EXPECT_FALSE(mostra(primeiro, "Cadastrar nova senha")) << "a newer link voids the older one";
    EXPECT_TRUE(mostra(primeiro, "expirou ou j")) << primeiro.ultima.body;
    NavegadorTeste segundo;
    segundo.abrir(novo);
    ASSERT_TRUE(mostra(segundo, "Cadastrar nova senha")) << segundo.ultima.body;
    segundo.evento("LNKSALVAR", {{"TXTSENHA", "Link@1234"}, {"TXTCONFIRMARSENHA", "Link@1234"}});
    ASSERT_EQ(valor("select portal_senha from pessoas where id = 1"), embaralhar("Link@1234"));

    // Neither the session opened before the reset nor the remembered login (its session or a copy of its cookie in
    // a new browser) opens her pages any more.
    outra.abrir("/colab/");
    EXPECT_TRUE(mostra(outra, "Digite seu CPF")) << outra.ultima.body;
    lembrado.abrir("/colab/");
    EXPECT_FALSE(mostra(lembrado, "Página TWebHomeColaborador")) << lembrado.ultima.body;
    NavegadorTeste copia;
    copia.lembrar = lembrado.lembrar;
    copia.abrir("/colab/");
    EXPECT_FALSE(mostra(copia, "Página TWebHomeColaborador")) << copia.ultima.body;
    EXPECT_EQ(valor("select count(*) from portal_manter_conectado where idPessoa = 1 and revogado = '0'"), "0");
}

TEST_F(SenhaDb, AChangeOnTheLoggedInPageEndsHerOtherSessionsAndRememberedLogins)
{
    conexao->Execute("insert into portal_visao_acessos (codVisao, rotina, operacao, acesso) values "
                     "('COL', 'alterar_senha', 'ACE', '1')");
    NavegadorTeste lembrado, outra;
    entrar(lembrado, "52998224725", "Antiga@123", true);
    const std::string tokenAntigo = lembrado.lembrar;
    ASSERT_TRUE(std::regex_match(tokenAntigo, std::regex("[0-9a-f]{32}"))) << tokenAntigo;
    entrar(outra, "52998224725", "Antiga@123");
    ASSERT_TRUE(mostra(outra, "Página TWebHomeColaborador")) << outra.ultima.body;

    entrar("52998224725", "Antiga@123");
    navegador.abrir("/colab/alterarsenha/");
    navegador.evento("LNKSALVAR", {{"TXTSENHA", "Nova@1234"}, {"TXTCONFIRMARSENHA", "Nova@1234"}});
    ASSERT_TRUE(alerta("Senha cadastrada com sucesso!")) << navegador.ultima.body;

    for (NavegadorTeste* n : {&outra, &lembrado})
    {
        n->abrir("/colab/");
        EXPECT_FALSE(mostra(*n, "Página TWebHomeColaborador")) << n->ultima.body;
    }
    NavegadorTeste copia;
    copia.lembrar = tokenAntigo;
    copia.abrir("/colab/");
    EXPECT_FALSE(mostra(copia, "Página TWebHomeColaborador")) << copia.ultima.body;
    // The browser that changed it stays logged in.
    navegador.abrir("/colab/");
    EXPECT_TRUE(mostra("Página TWebHomeColaborador")) << navegador.ultima.body;
}

TEST_F(SenhaDb, ALoginThatFailsShowsAnIncidentNumberAndLogsWhatFailed)
{
    std::vector<std::string> log;
    TIWServer::SetLogger([&log](const std::string& linha) { log.push_back(linha); });
    navegador.abrir("/colab/");
    setObservadorInstrucoesProcesso([](const std::string& sql, int, const char* const*, bool) {
        if (sql.find("portal_senha") != std::string::npos && sql.find("equipes_v") != std::string::npos)
            throw std::runtime_error("falha forçada no servidor 10.0.0.5");
    });
    entrar("52998224725", "Antiga@123");
    setObservadorInstrucoesProcesso(nullptr);
    TIWServer::SetLogger({});
    EXPECT_EQ(navegador.ultima.status, 500);
    EXPECT_TRUE(mostra("Ocorreu um erro inesperado no sistema. Informe ao suporte o incidente"))
        << navegador.ultima.body;
    for (const char* interno : {"Detalhes", "falha forçada", "Ocorreu o seguinte erro"})
        EXPECT_FALSE(mostra(interno)) << interno;
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("incidente") != std::string::npos && l.find("falha forçada") != std::string::npos;
    }));
    navegador.abrir("/colab/");
    EXPECT_TRUE(mostra("Digite seu CPF")) << "nobody is logged in";
}

} // namespace
