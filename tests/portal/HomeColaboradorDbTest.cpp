// The employee home, its notice and birthday boards and the employee menu on a small company: two companies, the
// employee (1) of the first, a colleague (2), someone of the second company (3), a candidate (5). Rules are checked on
// fixed dates through the calculation functions; the pages are read as the employee's browser gets them, on the
// database's today.
#include "CustomQuery.h"
#include "DataSet.h"
#include "DateTime.h"
#include "IWApplication.h"
#include "LinkGrade.h"
#include "ObservadorProcesso.h"
#include "Texto.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoTeste.h"
#include "uHomeColaborador.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace
{
// The number on the side menu's notices entry; "" when it shows none (nothing unread).
std::string badgeAvisos(const std::string& pagina)
{
    static const std::regex badge(R"(id="LNKMENUQUADROAVISOS">(?:(?!</a>)[^])*?<span class="badge[^>]*>([0-9]+)<)");
    std::smatch m;
    return std::regex_search(pagina, m, badge) ? m[1].str() : std::string();
}

const std::vector<std::string> kPontosColaborador = {"quadro_avisos", "quadro_aniversariantes", "dados_pessoais",
                                                     "ferias_Planejamento"};

// The rows every test starts from.
void inserirBase(TADOConnection& c)
{
    c.Execute("insert into hierarquias (codigo, nome) values ('01', 'Matriz'), ('02', 'Filial')");
    c.Execute(
        "insert into pessoas (id, codigo, nome, apelido, tipoPessoa, inativo, cpf, codHierarquia, dataNascimento) "
        "values (1, '1', 'MARIANA FERREIRA SOUZA', 'Mari', 'F', '0', '52998224725', '01', '1990-03-10'), "
        "(2, '2', 'BRUNO COLEGA LIMA', 'Bruno', 'F', '0', '39053344705', '01', '1985-07-20'), "
        "(3, '3', 'OTAVIO DA FILIAL', 'Otavio', 'F', '0', '71428793860', '02', '1980-01-02'), "
        "(5, '5', 'EVELINA CANDIDATA', 'Evelina', 'C', '0', '11144477735', null, '1999-12-20')");
    loginTeste() = {1, "MARIANA FERREIRA SOUZA", "52998224725", kPontosColaborador};
}

// A notice; its dates are SQL expressions.
void inserirAviso(TADOConnection& c, int id, const std::string& titulo, const std::string& inicio,
                  const std::string& fim, const std::string& hierarquia = "null",
                  const std::string& texto = "Texto do aviso")
{
    c.Execute("insert into portal_quadroAvisos (id, dataCadastro, dataInicio, dataFim, publica, titulo, texto, "
              "codHierarquia) values (" +
              std::to_string(id) + ", current_date, " + inicio + ", " + fim + ", 'S', '" + titulo + "', '" + texto +
              "', " + hierarquia + ")");
}

// The pages as the employee's browser gets them, on the database's today; the rules on fixed dates, inside a request
// as the pages run them.
class HomeColaboradorDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        inserirBase(*conexao);
        registrarRotasTeste();
    }
    void aviso(int id, const std::string& titulo, const std::string& inicio, const std::string& fim,
               const std::string& hierarquia = "null", const std::string& texto = "Texto do aviso")
    {
        inserirAviso(*conexao, id, titulo, inicio, fim, hierarquia, texto);
    }
    // Two unread notices, and the employee logged in with `pagina` open.
    void doisAvisosEAberta(NavegadorSessao& b, const std::string& pagina)
    {
        aviso(1, "Campanha de vacinação", "current_date - 1", "null");
        aviso(2, "Festa junina", "current_date - 1", "null");
        ASSERT_EQ(b.entrar("colaborador"), "logado");
        ASSERT_EQ(b.abrir(pagina), "aberta");
    }
    void executar(std::function<void()> acao) { NavegadorSessao().executar(std::move(acao)); }
    std::string valor(const std::string& sql) { return conexao->executar(sql).valor(0, 0); }
};

std::string cabecalho(const TIWResponse& r, const std::string& nome)
{
    for (const auto& [k, v] : r.headers)
        if (SameText(k, nome))
            return v;
    return {};
}

std::vector<std::string> titulos(TExADOQuery& q)
{
    std::vector<std::string> t;
    for (q.First(); !q.Eof(); q.Next())
        t.push_back(q.FieldByName("titulo").AsString());
    return t;
}

TEST_F(HomeColaboradorDb, ANoticeReachesTheEmployeeWhileInForceAddressedAndUnread)
{
    const std::string hoje = "'2026-12-15'";
    aviso(1, "Para todos", "'2026-12-01'", "null");
    aviso(2, "Acabou ontem", "'2026-12-01'", "'2026-12-14'");
    aviso(3, "Termina hoje", "'2026-12-01'", hoje);
    aviso(4, "Começa amanhã", "'2026-12-16'", "null");
    aviso(5, "Só da filial", "'2026-12-01'", "null", "'02'");
    aviso(6, "Da matriz", "'2026-12-01'", "null", "'01'");
    aviso(7, "Para outra pessoa", "'2026-12-01'", "null");
    aviso(8, "Para ela e outro", "'2026-12-01'", "null");
    conexao->Execute("insert into portal_avisos_pessoas (idAviso, idPessoa) values (7, 3), (8, 1), (8, 3)");
    executar([&] {
        TLotacaoColaborador eu;
        eu.id = 1;
        eu.codHierarquia = "01";
        const TDateTime dia = EncodeDateTime(2026, 12, 15, 23, 59, 0);
        using V = std::vector<std::string>;
        const V esperados = {"Da matriz", "Para ela e outro", "Para todos", "Termina hoje"};
        EXPECT_EQ(titulos(*abrirAvisosColaborador(eu, dia, true, "qa.titulo")), esperados);
        EXPECT_EQ(contarAvisosNaoLidos(eu, dia), 4);

        // Read twice, one receipt; the home list and the badge drop it, the board keeps it.
        EXPECT_TRUE(registrarLeituraAviso(1, 1, dia));
        EXPECT_FALSE(registrarLeituraAviso(1, 1, dia));
        EXPECT_EQ(valor("select count(*) from portal_avisos_lidos where idAviso = 1"), "1");
        EXPECT_EQ(contarAvisosNaoLidos(eu, dia), 3);
        EXPECT_EQ(titulos(*abrirAvisosColaborador(eu, dia, false, "qa.titulo")), esperados);
        EXPECT_EQ(avisosLidos(1), std::vector<int32_t>{1});

        // The colleague of the other company sees neither the company's nor her personal notices.
        TLotacaoColaborador outro;
        outro.id = 3;
        outro.codHierarquia = "02";
        EXPECT_EQ(titulos(*abrirAvisosColaborador(outro, dia, true, "qa.titulo")),
                  (V{"Para ela e outro", "Para outra pessoa", "Para todos", "Só da filial", "Termina hoje"}));
    });
}

TEST_F(HomeColaboradorDb, BirthdaysOfTheWindowComeInCalendarOrderOncePerPerson)
{
    // On 15 December the window runs from 14/12 to 13/01.
    conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf, codHierarquia, dataNascimento, "
                     "portal_exibirListaAniversario) values "
                     "(10, '10', 'ANA DEZEMBRO', 'F', '0', '11111111111', '01', '1990-12-14', null), "
                     "(11, '11', 'BIA JANEIRO', 'E', '0', '22222222222', '01', '1991-01-13', '1'), "
                     "(12, '12', 'CAIO ANTES', 'F', '0', '33333333333', '01', '1992-12-13', '1'), "
                     "(13, '13', 'DUDA DEPOIS', 'F', '0', '44444444444', '01', '1993-01-14', '1'), "
                     "(14, '14', 'ELIS OCULTA', 'F', '0', '55555555555', '01', '1994-12-20', '0'), "
                     "(15, '15', 'FABIO INATIVO', 'F', '1', '66666666666', '01', '1994-12-21', '1'), "
                     "(16, '16', 'GIL DOIS REGISTROS', 'F', '0', '77777777777', '01', '1980-12-25', '1'), "
                     "(17, '17', 'GIL DOIS REGISTROS', 'F', '0', '77777777777', '01', '1980-12-25', '1'), "
                     "(18, '18', 'HELO DA FILIAL', 'F', '0', '88888888888', '02', '1981-01-05', '1'), "
                     "(19, '19', 'IVO ESTATUTARIO', 'S', '0', '99999999999', '01', '1982-12-31', '1')");
    executar([&] {
        const TJanelaAniversario janela = janelaAniversario(EncodeDate(2026, 12, 15));
        auto lista = [&](const TFiltroAniversario& filtro) {
            std::vector<std::string> nomes;
            const auto q = abrirAniversariantes(janela, filtro);
            for (q->First(); !q->Eof(); q->Next())
                nomes.push_back(q->FieldByName("id").AsString() + " " + q->FieldByName("dataniver").AsString());
            return nomes;
        };
        using V = std::vector<std::string>;
        // The candidate (20/12) never shows; the person with two records shows once, through the newest.
        EXPECT_EQ(lista({}), (V{"10 14/12", "17 25/12", "19 31/12", "3 02/01", "18 05/01", "11 13/01"}));
        TFiltroAniversario empresa;
        empresa.codHierarquia = "01";
        EXPECT_EQ(lista(empresa), (V{"10 14/12", "17 25/12", "19 31/12", "11 13/01"}));
        TFiltroAniversario estagiarios;
        estagiarios.tiposPessoa = {"E"};
        EXPECT_EQ(lista(estagiarios), V{"11 13/01"});
        conexao->Execute("update pessoas set dataNascimento = '1990-12-16' where id in (2, 3)");
        TFiltroAniversario cinco;
        cinco.limite = 5;
        EXPECT_EQ(lista(cinco).size(), 5u);

        // Hiding one's name covers every record of the CPF.
        gravarExibirAniversario(16, false);
        EXPECT_EQ(valor("select count(*) from pessoas where cpf = '77777777777' and "
                        "portal_exibirListaAniversario = '0'"),
                  "2");
    });
}

TEST_F(HomeColaboradorDb, PlannedLeaveCountsOnlyWhatIsStillOpen)
{
    conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf) values "
                     "(20, '20', 'ESTAGIARIA', 'E', '0', '12312312312')");
    conexao->Execute("insert into ferias_planejamento (idPessoa, mes, ano, adiantamento13, dataInicioAquisicao, "
                     "dataInicioGozo, status) values (1, 12, 2026, '0', '2026-01-01', '2026-12-20', 'A'), "
                     "(1, 11, 2026, '0', '2025-01-01', '2026-11-20', 'A')");
    conexao->Execute("insert into recessos_planejamento (idPessoa, mes, ano, dataInicioAquisicao, dataInicioGozo) "
                     "values (20, 1, 2027, '2026-01-01', '2027-01-10')");
    executar([&] {
        EXPECT_EQ(contarFeriasPlanejadas(1, EncodeDate(2026, 12, 15)), 1);
        EXPECT_EQ(contarRecessosPlanejados(20, EncodeDate(2026, 12, 15)), 1);
        EXPECT_EQ(contarRecessosPlanejados(20, EncodeDate(2027, 2, 1)), 0);
    });
}

TEST_F(HomeColaboradorDb, TheEmployeeHomeShowsHerUnreadNoticesAndReadingOneDropsIt)
{
    aviso(1, "Campanha de vacinação", "current_date - 1", "null", "null", "Primeira linha\nSegunda <b>linha</b>");
    aviso(2, "Só da filial", "current_date - 1", "null", "'02'");
    conexao->Execute("insert into portal_quadroAvisos_anexos (id, idportal_quadroAvisos, nomeAnexo, dataAnexo, "
                     "usuarioAnexo, arquivoAnexo) values (1, 1, 'calendario.pdf', current_date, 'rh', 'PDF-BYTES')");
    conexao->Execute("update pessoas set dataNascimento = current_date + 3 - interval '30 years' where id in (2, 3)");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeColaborador"), "aberta");
    std::string pagina = b.get();
    EXPECT_NE(pagina.find("Campanha de vacinação"), std::string::npos) << pagina;
    EXPECT_EQ(pagina.find("Só da filial"), std::string::npos);
    EXPECT_NE(pagina.find("Quadro de avisos"), std::string::npos);
    // The menu carries the unread count, and shows no entry the view does not allow.
    EXPECT_NE(pagina.find("bg-color-yellow\">1<"), std::string::npos);
    EXPECT_EQ(pagina.find("Recibo pagamento"), std::string::npos);
    // The colleague's birthday is listed, the other company's too (no company limit configured).
    EXPECT_NE(pagina.find("Bruno Colega Lima"), std::string::npos);

    const TIWResponse aberto = b.evento("LNKAVISO1");
    EXPECT_NE(aberto.body.find("Primeira linha<br>Segunda &lt;b&gt;linha&lt;/b&gt;"), std::string::npos) << aberto.body;
    EXPECT_NE(aberto.body.find("calendario.pdf"), std::string::npos);
    EXPECT_EQ(valor("select count(*) from portal_avisos_lidos where idPessoa = 1 and idAviso = 1"), "1");
    // The download is a one-time address of this session, named after the attachment.
    const std::string pedido = b.evento("LNKANEXO1").body;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(pedido, m, std::regex("qx.download\\(\"([^\"]+)\"\\)"))) << pedido;
    EXPECT_NE(pedirPagina(NavegadorSessao().cookie, m[1].str()).status, 200) << "outra sessão";
    const TIWResponse arquivo = pedirPagina(b.cookie, m[1].str());
    EXPECT_EQ(arquivo.body, "PDF-BYTES");
    EXPECT_NE(cabecalho(arquivo, "content-disposition").find("calendario.pdf"), std::string::npos);
    EXPECT_NE(pedirPagina(b.cookie, m[1].str()).status, 200);

    // The board opened next has no badge and marks the notice as read.
    ASSERT_EQ(b.abrir("TWebHomeColaboradorQuadroAvisos"), "aberta");
    pagina = b.get();
    EXPECT_EQ(pagina.find("bg-color-yellow"), std::string::npos);
    EXPECT_NE(pagina.find("class=\"lido"), std::string::npos) << pagina;
}

// Once drawn, the home keeps neither the entries of its side menu nor their links, so an idle session holds little;
// a click on an entry still opens its page, and the page drawn after an event on the home has its whole menu again.
TEST_F(HomeColaboradorDb, TheHomeLetsGoOfItsMenuOnceDrawnAndItsEntriesStillOpenTheirPages)
{
    aviso(1, "Campanha de vacinação", "current_date - 1", "null");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeColaborador"), "aberta");
    const std::string pagina = b.get();
    ASSERT_NE(pagina.find("id=\"LNKMENUQUADROAVISOS\""), std::string::npos) << pagina;
    auto naPagina = [&b](std::string& classe) {
        size_t links = 0;
        b.executar([&] {
            const TIWAppForm* form = WebApplication()->ActiveForm();
            classe = form->ClassName();
            for (const auto& c : form->Components())
                links += c->Name().rfind("lnkMenu", 0) == 0 ? 1 : 0;
        });
        return links;
    };
    std::string classe;
    EXPECT_EQ(naPagina(classe), 0u);
    EXPECT_EQ(classe, "TWebHomeColaborador");

    // An event that stays on the home: the page drawn after it shows every entry, and the home lets go of them again.
    const TIWResponse aberto = b.evento("LNKAVISO1", "click", {}, pagina);
    for (const char* entrada : {"LNKMENUQUADROAVISOS", "LNKMENUDADOSPESSOAIS", "LNKMENUQUADROANIVERSARIANTES"})
        EXPECT_NE(aberto.body.find(std::string("id=\"") + entrada + "\""), std::string::npos) << entrada;
    EXPECT_EQ(naPagina(classe), 0u);

    // A click on an entry of the page as sent opens the entry's page.
    b.evento("LNKMENUQUADROAVISOS", "click", {}, aberto.body);
    naPagina(classe);
    EXPECT_EQ(classe, "TWebHomeColaboradorQuadroAvisos");
}

// The statements a request of the session runs, and how many of them count the unread notices (the menu's badge).
struct TInstrucoesPedido
{
    size_t todas = 0, contagensAvisos = 0;
};

template <class F> TInstrucoesPedido instrucoesDe(F&& pedido)
{
    TInstrucoesPedido n;
    setObservadorInstrucoesProcesso([&n](const std::string& sql, int, const char* const*, bool) {
        ++n.todas;
        n.contagensAvisos += sql.find("qtdavisos") != std::string::npos ? 1 : 0;
    });
    pedido();
    setObservadorInstrucoesProcesso(nullptr);
    return n;
}

// The side menu's badges are counted once per page, at its first render: the home drawn again counts nothing. Its
// notices' badge is the length of the home's own list of unread notices, so the page drawn after a notice is read
// counts it read without asking for the count. An event answered without a page (the session's timer) reads nothing,
// and a click on a menu entry that opens another page counts nothing for the page it leaves.
TEST_F(HomeColaboradorDb, TheMenuBadgesAreCountedOnceWhenDrawnAndAnEventWithoutAPageReadsNothing)
{
    NavegadorSessao b;
    ASSERT_NO_FATAL_FAILURE(doisAvisosEAberta(b, "TWebHomeColaborador"));
    const std::string pagina = b.get();
    EXPECT_EQ(badgeAvisos(pagina), "2") << pagina;
    // The planned vacations' badge is counted at the first render only.
    size_t ferias = 0;
    setObservadorInstrucoesProcesso([&ferias](const std::string& sql, int, const char* const*, bool) {
        ferias += sql.find("qtdplanejamentos") != std::string::npos ? 1 : 0;
    });
    const std::string deNovo = b.get();
    setObservadorInstrucoesProcesso(nullptr);
    EXPECT_EQ(ferias, 0u);
    EXPECT_EQ(badgeAvisos(deNovo), "2") << deNovo;

    TIWResponse timer;
    const TInstrucoesPedido doTimer = instrucoesDe([&] {
        timer = b.evento("TIMERSESSION", "timer", {{"qx_async", "1"}}, pagina);
    });
    EXPECT_EQ(timer.status, 200);
    EXPECT_EQ(timer.body.find("redirect"), std::string::npos) << timer.body;
    EXPECT_EQ(doTimer.todas, 0u);

    TIWResponse lido;
    const TInstrucoesPedido daLeitura = instrucoesDe([&] { lido = b.evento("LNKAVISO1", "click", {}, pagina); });
    EXPECT_EQ(daLeitura.contagensAvisos, 0u) << "the home's list gives the count";
    EXPECT_EQ(badgeAvisos(lido.body), "1") << lido.body << "the notice just read is not counted";

    const TInstrucoesPedido doMenu = instrucoesDe([&] { b.evento("LNKMENUQUADROAVISOS", "click", {}, lido.body); });
    EXPECT_EQ(doMenu.contagensAvisos, 0u);
    std::string classe;
    b.executar([&] { classe = WebApplication()->ActiveForm()->ClassName(); });
    EXPECT_EQ(classe, "TWebHomeColaboradorQuadroAvisos");
}

// A render of the home reads in three round trips: the employee's record with the server's clock, the lists those give
// together, the company's logo. Every piece still shows: the unread notice with its attachment's icon, the colleague's
// birthday and the logo in the header.
TEST_F(HomeColaboradorDb, TheHomeDrawnAgainReadsInThreeRoundTripsAndShowsEachPiece)
{
    aviso(1, "Campanha de vacinação", "current_date - 1", "null");
    conexao->Execute("insert into portal_quadroAvisos_anexos (id, idportal_quadroAvisos, nomeAnexo, dataAnexo, "
                     "usuarioAnexo, arquivoAnexo) values (1, 1, 'calendario.pdf', current_date, 'rh', 'PDF-BYTES')");
    conexao->Execute("update pessoas set dataNascimento = current_date + 3 - interval '30 years' where id = 2");
    ASSERT_EQ(valor("select count(*) from portal_configuracao"), "1");
    conexao->Execute("update portal_configuracao set logomarca = decode('89504e470d0a1a0a0000', 'hex')");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeColaborador"), "aberta");
    b.get();
    size_t instrucoes = 0, viagens = 0;
    setObservadorInstrucoesProcesso([&](const std::string&, int, const char* const*, bool comAnterior) {
        ++instrucoes;
        viagens += comAnterior ? 0 : 1;
    });
    const std::string pagina = b.get();
    setObservadorInstrucoesProcesso(nullptr);
    EXPECT_EQ(viagens, 3u);
    EXPECT_EQ(instrucoes, 6u) << "the record, the clock, the notices, their attachments, the birthdays, the logo";
    EXPECT_NE(pagina.find("id=\"LNKAVISO1\""), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("Possui anexos"), std::string::npos);
    EXPECT_NE(pagina.find("<span class=\"birthday-name\">Bruno Colega Lima</span>"), std::string::npos);
    EXPECT_NE(pagina.find("<img id=\"LNKIMGLOGOBAR\" class=\"img-responsive\" src=\"/qx/cache/"), std::string::npos);
    EXPECT_NE(pagina.find("fieldsetControl('logo-footer');"), std::string::npos);
}

// The notices' board keeps its menu's badge between renders and counts it again once a notice is read there.
TEST_F(HomeColaboradorDb, ReadingANoticeOnTheBoardUpdatesTheMenuBadge)
{
    NavegadorSessao b;
    ASSERT_NO_FATAL_FAILURE(doisAvisosEAberta(b, "TWebHomeColaboradorQuadroAvisos"));
    std::string pagina;
    const TInstrucoesPedido primeira = instrucoesDe([&] { pagina = b.get(); });
    EXPECT_EQ(badgeAvisos(pagina), "2") << pagina;
    EXPECT_LE(primeira.contagensAvisos, 1u);
    const TInstrucoesPedido deNovo = instrucoesDe([&] { pagina = b.get(); });
    EXPECT_EQ(deNovo.contagensAvisos, 0u);
    EXPECT_EQ(badgeAvisos(pagina), "2") << pagina;

    const std::string link = link_grade::linkDe(pagina, "Festa junina");
    ASSERT_FALSE(link.empty()) << pagina;
    const TIWResponse lido = b.evento(link, "click", {}, pagina);
    ASSERT_EQ(valor("select count(*) from portal_avisos_lidos where idPessoa = 1 and idAviso = 2"), "1");
    EXPECT_EQ(badgeAvisos(lido.body), "1") << lido.body;
    const std::string depois = b.get();
    EXPECT_EQ(badgeAvisos(depois), "1") << depois;
}

// Between its requests the home keeps its state, not its controls: no notice link, no birthday picture, none of the
// labels and links it makes again. The next request gets them back: a click on a notice, on the birthday board's link
// and on a menu entry runs, and a birthday's picture written before its control went is still served once.
TEST_F(HomeColaboradorDb, AnIdleHomeKeepsNoControlItMakesAgainAndEveryClickStillRuns)
{
    aviso(1, "Campanha de vacinação", "current_date - 1", "null");
    conexao->Execute("update pessoas set dataNascimento = current_date + 3 - interval '30 years' where id = 2");
    conexao->Execute("insert into pessoas_fotos (idPessoa, foto) values (2, decode('89504e470d0a1a0a0000', 'hex'))");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeColaborador"), "aberta");
    const std::string pagina = b.get();
    ASSERT_NE(pagina.find("id=\"LNKAVISO1\""), std::string::npos) << pagina;
    ASSERT_NE(pagina.find(">Mariana<"), std::string::npos) << pagina;
    auto naPagina = [&b]() {
        std::vector<std::string> nomes;
        b.executar([&] {
            for (const auto& c : WebApplication()->ActiveForm()->Components())
                nomes.push_back(c->Name());
        });
        return nomes;
    };
    const std::vector<std::string> mantidos = naPagina();
    for (const char* solto : {"lnkAviso1", "imgFotoLinha", "lblPrimeiroNome", "lnkAniversariantes",
                              "cmbExibirListaNiver", "lblVersao", "lnkLogOut", "lnkGestor", "lstMenu"})
        EXPECT_EQ(
            std::count_if(mantidos.begin(), mantidos.end(), [&](const std::string& n) { return SameText(n, solto); }),
            0)
            << solto;
    EXPECT_LE(mantidos.size(), 6u) << "processor, the logo, the notices' list and dialog, what they hold";

    // The picture of the birthday, written by the page's one control for its rows' pictures, which went with the
    // others.
    std::smatch foto;
    ASSERT_TRUE(std::regex_search(pagina, foto, std::regex("<img class=\"birthday-photo\" src=\"([^\"]+)\"")))
        << pagina;
    const TIWResponse imagem = pedirPagina(b.cookie, foto[1].str());
    EXPECT_EQ(imagem.status, 200);
    EXPECT_EQ(imagem.body.substr(0, 4), "\x89PNG");
    EXPECT_NE(pedirPagina(b.cookie, foto[1].str()).status, 200);

    // The notice opens in its dialog on the page drawn again whole, which lets go of its controls again; the dialog
    // stays open on the pages drawn after, until its button closes it.
    const auto dialogoAberto = [](const std::string& html) {
        return std::regex_search(html, std::regex("\\$\\(\"#REGIONAVISOS\"\\)[^;]*\\.modal\\(\"show\"\\)"));
    };
    EXPECT_FALSE(dialogoAberto(pagina));
    const TIWResponse aberto = b.evento("LNKAVISO1", "click", {}, pagina);
    EXPECT_TRUE(dialogoAberto(aberto.body)) << aberto.body;
    EXPECT_NE(aberto.body.find("Texto do aviso"), std::string::npos);
    EXPECT_NE(aberto.body.find(">Mariana<"), std::string::npos);
    EXPECT_NE(aberto.body.find("Bruno Colega Lima"), std::string::npos);
    EXPECT_EQ(naPagina(), mantidos);
    const std::string deNovo = b.get();
    EXPECT_TRUE(dialogoAberto(deNovo)) << deNovo;
    EXPECT_NE(deNovo.find("Campanha de vacinação"), std::string::npos);
    ASSERT_NE(deNovo.find("id=\"BTNREGIONAVISOS0\""), std::string::npos) << deNovo;
    const TIWResponse fechado = b.evento("BTNREGIONAVISOS0", "click", {}, deNovo);
    EXPECT_EQ(fechado.status, 200);
    EXPECT_FALSE(dialogoAberto(fechado.body)) << fechado.body;
    EXPECT_NE(fechado.body.find(">Mariana<"), std::string::npos);

    // The link to the birthday board, then a menu entry, each on the page as sent.
    b.evento("LNKANIVERSARIANTES", "click", {}, pagina);
    std::string classe;
    b.executar([&] { classe = WebApplication()->ActiveForm()->ClassName(); });
    EXPECT_EQ(classe, "TwebHomeColaboradorQuadroAniversariantes");
    ASSERT_EQ(b.abrir("TWebHomeColaborador"), "aberta");
    const std::string home = b.get();
    b.evento("LNKMENUDADOSPESSOAIS", "click", {}, home);
    b.executar([&] { classe = WebApplication()->ActiveForm()->ClassName(); });
    EXPECT_EQ(classe, "TWebHomeColaboradorDadosPessoais");
}

// The employee's photo is written once for all the renders that show it; a new photo shows on the next render.
TEST_F(HomeColaboradorDb, AChangedPhotoShowsOnTheNextRender)
{
    conexao->Execute("insert into pessoas_fotos (idPessoa, foto) values (1, decode('89504e470d0a1a0a0001', 'hex'))");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeColaborador"), "aberta");
    const auto fotoServida = [&b](const std::string& pagina) {
        std::smatch m;
        if (!std::regex_search(pagina, m, std::regex("<img id=\"IMGCOLABFOTO\"[^>]* src=\"([^\"]+)\"")))
            return std::string("(sem foto) ") + pagina;
        const TIWResponse r = pedirPagina(b.cookie, m[1].str());
        return r.status == 200 ? r.body : "(status " + std::to_string(r.status) + ")";
    };
    EXPECT_EQ(fotoServida(b.get()), std::string("\x89PNG\r\n\x1A\n\x00\x01", 10));
    EXPECT_EQ(fotoServida(b.get()), std::string("\x89PNG\r\n\x1A\n\x00\x01", 10)) << "the same file again";
    conexao->Execute("update pessoas_fotos set foto = decode('474946383961020002', 'hex') where idPessoa = 1");
    EXPECT_EQ(fotoServida(b.get()), std::string("GIF89a\x02\x00\x02", 9));
}

TEST_F(HomeColaboradorDb, EachRowOfTheBirthdayBoardShowsItsOwnPerson)
{
    conexao->Execute("update pessoas set dataNascimento = current_date + 2 - interval '30 years' where id = 2");
    conexao->Execute("update pessoas set dataNascimento = current_date + 5 - interval '40 years' where id = 3");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TwebHomeColaboradorQuadroAniversariantes"), "aberta");
    const std::string quadro = b.get();
    std::vector<std::string> nomes;
    const std::regex nome("<div class=\"name\">([^,<]*),");
    for (auto it = std::sregex_iterator(quadro.begin(), quadro.end(), nome); it != std::sregex_iterator(); ++it)
        nomes.push_back((*it)[1].str());
    EXPECT_EQ(nomes, (std::vector<std::string>{"Bruno Colega Lima", "Otavio Da Filial"})) << quadro;
}

TEST_F(HomeColaboradorDb, HidingMyNameTakesMeOffTheBirthdayBoard)
{
    conexao->Execute("update pessoas set dataNascimento = current_date + 2 - interval '30 years' where id = 1");
    conexao->Execute("update portal_configuracao set acesso_painel_aniv = '''F'',''E'''");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TwebHomeColaboradorQuadroAniversariantes"), "aberta");
    EXPECT_NE(b.get().find("Mariana Ferreira Souza"), std::string::npos);
    ASSERT_EQ(b.abrir("TWebHomeColaborador"), "aberta");
    const std::string home = b.get();
    ASSERT_NE(home.find("CMBEXIBIRLISTANIVER"), std::string::npos) << home;
    b.evento("CMBEXIBIRLISTANIVER", "change", {{"CMBEXIBIRLISTANIVER", "0"}});
    EXPECT_EQ(valor("select portal_exibirListaAniversario from pessoas where id = 1"), "0");
    ASSERT_EQ(b.abrir("TwebHomeColaboradorQuadroAniversariantes"), "aberta");
    const std::string quadro = b.get();
    EXPECT_EQ(quadro.find("Mariana Ferreira Souza"), std::string::npos);
}

} // namespace

namespace
{

TEST_F(HomeColaboradorDb, TheEmployeeChangesHerContactsAndOnlyThose)
{
    loginTeste().pontos.push_back("dados_documentos");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorDadosPessoais"), "aberta");
    EXPECT_EQ(b.get().find("id=\"TXTTELEFONENUMERO\""), std::string::npos);
    const std::string edicao = b.evento("LNKALTERAR").body;
    ASSERT_NE(edicao.find("id=\"TXTTELEFONENUMERO\""), std::string::npos) << edicao;

    // A refused save writes nothing and keeps the page editing, with what was typed.
    const std::string recusado =
        b.evento("LNKSALVAR", "click", {{"TXTTELEFONENUMERO", "123-4567"}, {"TXTEMAILPESSOAL", "ana@exemplo.com"}})
            .body;
    EXPECT_NE(recusado.find("O número do telefone não é válido"), std::string::npos);
    EXPECT_NE(recusado.find("id=\"TXTTELEFONENUMERO\""), std::string::npos);
    EXPECT_NE(recusado.find("value=\"123-4567\""), std::string::npos) << recusado;
    EXPECT_NE(recusado.find("value=\"ana@exemplo.com\""), std::string::npos);
    EXPECT_EQ(valor("select coalesce(email, 'nulo') from pessoas where id = 1"), "nulo");
    // Ten digits fit the box but not the record: refused the same way, not an error page.
    const std::string telefone = valor("select coalesce(fone_numero, 'nulo') from pessoas where id = 1");
    const std::string longo = b.evento("LNKSALVAR", "click", {{"TXTTELEFONENUMERO", "1234567890"}}).body;
    EXPECT_NE(longo.find("O número do telefone não é válido"), std::string::npos) << longo;
    EXPECT_NE(longo.find("value=\"1234567890\""), std::string::npos);
    EXPECT_EQ(valor("select coalesce(fone_numero, 'nulo') from pessoas where id = 1"), telefone);

    const std::string salvo = b.evento("LNKSALVAR", "click",
                                       {{"TXTTELEFONEDDD", "11"},
                                        {"TXTTELEFONENUMERO", "3456-7890"},
                                        {"TXTCELULARNUMERO", "98765 4321"},
                                        {"TXTEMAILPESSOAL", "o'neil@exemplo.com"},
                                        {"TXTRAMAL", ""}})
                                  .body;
    EXPECT_EQ(valor("select fone_ddd || '|' || fone_numero || '|' || celular_numero || '|' || email || '|' || "
                    "coalesce(ramal, 'nulo') from pessoas where id = 1"),
              "11|34567890|987654321|o'neil@exemplo.com|nulo");
    EXPECT_NE(salvo.find("(11) 3456-7890"), std::string::npos);
    EXPECT_NE(salvo.find("o&#39;neil@exemplo.com"), std::string::npos);
    // Her colleague's row is untouched.
    EXPECT_EQ(valor("select coalesce(email, 'nulo') from pessoas where id = 2"), "nulo");

    ASSERT_EQ(b.abrir("TWebHomeColaboradorDadosDocumentos"), "aberta");
    EXPECT_NE(b.get().find("529.982.247-25"), std::string::npos);
}

TEST_F(HomeColaboradorDb, AMovementFromTheFirstToTheTenthShowsTenDays)
{
    loginTeste().pontos.push_back("fol_movimentacoes");
    // Only the dates matter here: the movement's other required columns are let go in this schema.
    for (const char* coluna : {"codSituacao", "codMovimentacao", "exameRetorno", "qtdDiasMesSaida", "qtdDiasMesRetorno",
                               "informadoUsuario", "importado", "dataAlteracao"})
        conexao->Execute(std::string("alter table pessoas_movimentacoes alter column ") + coluna + " drop not null");
    conexao->Execute("insert into pessoas_movimentacoes (idPessoa, dataInicial, dataFinal) values "
                     "(1, '2026-03-01', '2026-03-10'), (1, '2026-05-01', null), (2, '2026-04-01', '2026-04-30')");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorMovimentacoes"), "aberta");
    const std::string pagina = b.get();
    EXPECT_NE(pagina.find("<td class=\"hidden-xs\">10</td>"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("01/05/2026"), std::string::npos);
    EXPECT_EQ(pagina.find("30/04/2026"), std::string::npos);
}

} // namespace

namespace
{

TEST_F(HomeColaboradorDb, TheDirectoryListsFiftyOfFiftyOneMatchesAndSaysSo)
{
    loginTeste().pontos.push_back("lista_contatos");
    conexao->Execute("update portal_configuracao set dadosListaRamais = 'F'");
    conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf, email, ramal) "
                     "select 100 + n, (100 + n)::text, 'SILVA NUMERO ' || lpad(n::text, 2, '0'), 'F', '0', "
                     "lpad(n::text, 11, '0'), 'silva' || n || '@pessoal.com', '7' || n from generate_series(1, 51) n");
    conexao->Execute("update pessoas set inativo = '1' where id = 151");
    conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf) values "
                     "(200, '200', 'SILVA INATIVO', 'F', '1', '20000000000'), "
                     "(201, '201', 'CEM 100% SILVA', 'F', '0', '20100000000')");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorListaContatos"), "aberta");
    auto pesquisar = [&b](const std::string& texto) {
        return b.evento("LNKPESQUISAR", "click", {{"TXTPESQUISAR", texto}}).body;
    };
    auto linhas = [](const std::string& pagina) {
        size_t n = 0;
        for (size_t p = pagina.find("birthday-person-name"); p != std::string::npos;
             p = pagina.find("birthday-person-name", p + 1))
            ++n;
        return n;
    };
    // 50 active "silva numero" and the "100%" one: 51 matches, 50 listed, the notice shown.
    std::string pagina = pesquisar("silva");
    EXPECT_EQ(linhas(pagina), 50u);
    EXPECT_NE(pagina.find("fieldsetControl('aviso');"), std::string::npos);
    EXPECT_EQ(pagina.find("SILVA INATIVO"), std::string::npos);
    pagina = pesquisar("numero");
    EXPECT_EQ(linhas(pagina), 50u);
    EXPECT_NE(pagina.find("fieldsetControl('aviso','none');"), std::string::npos);
    // "%" and "_" are what they are, not wildcards.
    EXPECT_EQ(linhas(pesquisar("100%")), 1u);
    EXPECT_EQ(linhas(pesquisar("s_lva")), 0u);

    // With "F" the dialog never discloses the personal e-mail.
    const std::string lista = pesquisar("numero 07");
    const std::string silva = link_grade::linkDe(lista, "SILVA NUMERO 07");
    ASSERT_FALSE(silva.empty()) << lista;
    const std::string dialogo = b.evento(silva, "click", {}, lista).body;
    EXPECT_NE(dialogo.find("Informações do Colaborador"), std::string::npos);
    EXPECT_NE(dialogo.find(">77<"), std::string::npos) << dialogo;
    EXPECT_EQ(dialogo.find("silva7@pessoal.com"), std::string::npos);
}

} // namespace

namespace
{

TEST_F(HomeColaboradorDb, SalaryChangesOfTheSameDayListTheHigherFirst)
{
    loginTeste().pontos.push_back("dados_salariais");
    loginTeste().pontos.push_back("dados_treinamento");
    conexao->Execute("insert into func_alteracaosalario (idPessoa, dataAlteracao, salarioAnterior, salarioNovo) "
                     "values (1, '2026-05-01', 3000, 3500), (1, '2026-05-01', 3500, 4200.5), "
                     "(1, '2025-01-01', 2500, 3000), (2, '2026-05-01', 9000, 9999.99)");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TwebHomeColaboradorDadosSalariais"), "aberta");
    const std::string pagina = b.get();
    // Rows: 3.500,00 to 4.200,50, then 3.000,00 to 3.500,00, then 2.500,00 to 3.000,00.
    const size_t maior = pagina.find("R$ 4.200,50"), menor = pagina.find("R$ 3.000,00"),
                 antiga = pagina.find("R$ 2.500,00");
    ASSERT_NE(maior, std::string::npos) << pagina;
    EXPECT_LT(maior, menor);
    EXPECT_LT(menor, antiga);
    EXPECT_EQ(pagina.find("9.999,99"), std::string::npos);

    // Without trainings the page shows its block instead of an empty grid.
    ASSERT_EQ(b.abrir("TWebHomeColaboradorDadosTreinamentos"), "aberta");
    EXPECT_EQ(b.get().find("id=\"DBGRIDHISTORICOTREINAMENTO\""), std::string::npos);
}

} // namespace
