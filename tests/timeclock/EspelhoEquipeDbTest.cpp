// The manager's team mirror and team print pages as the browser gets them: a member of his team with the days of the
// chosen competence, the day links that may open a justification, nothing of another team's member, and the print of
// the whole team without a template.
#include "LinkGrade.h"
#include "ObservadorProcesso.h"
#include "support/PaginaPontoDb.h"

#include <atomic>
#include <gtest/gtest.h>
#include <regex>

namespace
{

// Mariana (1) leads team 10, where Bruno (2) works; Otavio (3) is in team 30. Punch group 1 has March 2024 (period
// 10, open) for both; Bruno has an absent day on the 6th and a worked day on the 5th, Otavio a day of his own.
class EspelhoEquipeDb : public PaginaPontoDb
{
protected:
    // Seeds both employees alike in group, period and rows, so that the team alone separates what
    // the manager may see from what she may not.
    void SetUp() override
    {
        PaginaPontoDb::SetUp();
        // A fatal failure in the base SetUp does not stop this function by itself; the inserts
        // need what the base prepared.
        if (HasFatalFailure())
            return;
        conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf, dataAdmissao) values "
                         "(1, '1', 'MARIANA GESTORA SOUZA', 'F', '0', '52998224725', '2019-01-01'), "
                         "(2, '2', 'BRUNO MEMBRO DA EQUIPE', 'F', '0', '39053344705', '2019-01-01'), "
                         "(3, '3', 'OTAVIO DE OUTRA EQUIPE', 'F', '0', '71428793860', '2019-01-01')");
        conexao->Execute("insert into gpe_equipes (id, codigo, nome) values (10, '01', 'Vendas'), (30, '03', 'Outra')");
        conexao->Execute("insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0)");
        conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (2, 10), (3, 30)");
        inserir("competencias", {{"id", "1"}, {"mes", "3"}, {"ano", "2024"}});
        inserir("pt_grupos_batimentos", {{"id", "1"}, {"controlaponto", "'S'"}, {"controlaacesso", "'N'"}});
        // Open, unlocked and released to the portal. Tests that need another state update this row
        // before the page is opened.
        inserir("pt_periodos", {{"id", "10"},
                                {"idgrupobatimento", "1"},
                                {"idcompetencia", "1"},
                                {"idcompetenciafolha", "1"},
                                {"datainicio", "'2024-03-01'"},
                                {"datafim", "'2024-03-31'"},
                                {"fechado", "'0'"},
                                {"bloqueado", "'0'"},
                                {"liberadoportal", "'1'"}});
        // Only the two employees are in the punch group; the manager has no days or period row of
        // her own. The period rows get the ids 102 and 103.
        for (const char* id : {"2", "3"})
        {
            inserir("pt_grupos_batimentos_pessoas",
                    {{"idpessoa", id}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-01'"}});
            inserir("pt_periodos_pessoas", {{"id", std::string("10") + id},
                                            {"idpessoa", id},
                                            {"idperiodo", "10"},
                                            {"bloqueado", "'0'"},
                                            {"processado", "'1'"}});
        }
        dia("2", "2024-03-05", "'1899-12-30 08:00'", "null", "0");
        dia("2", "2024-03-06", "null", "'1899-12-30 08:00'", "256");
        // 06:17 appears nowhere else in the data, so finding it in a page means a day of Otavio's
        // leaked into it.
        dia("3", "2024-03-05", "'1899-12-30 06:17'", "null", "0");
        // The day links need a justification type released to the portal; without this row they
        // would not be enabled.
        inserir("pt_tabela_justificativas",
                {{"id", "1"}, {"nome", "'Atestado'"}, {"acaojustificativa", "'A'"}, {"liberadoportal", "'1'"}});
        // Grants the team mirror only. Tests of the irregularities page replace the list of
        // permissions before they log in.
        loginTeste() = {1, "MARIANA GESTORA SOUZA", "52998224725", {"espelho_ponto_equipe"}};
    }
    // The two time arguments go into the SQL as they are, so a caller passes either null or a time
    // with its own quotes. The irregularity is a bit mask with one bit per code: 256 is 1 << 8,
    // code 8, "Falta".
    void dia(const char* pessoa, const char* data, const char* trab, const char* falta, const char* irregularidade)
    {
        inserir("pt_espelhoponto", {{"idpessoa", pessoa},
                                    {"dataponto", std::string("'") + data + "'"},
                                    {"prog_idhorario", "0"},
                                    {"qtdhorastrab", trab},
                                    {"qtdhorasfalta", falta},
                                    {"irregularidade", irregularidade}});
    }
    // Opens the page and picks Bruno (the only member listed) and March.
    std::string brunoEmMarco(NavegadorSessao& b)
    {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a string. The values posted afterwards are positions in the
        // lists: 0 is March as long as it is the only competence, and 0 is Bruno. Each event is
        // sent with the page the previous one produced.
        EXPECT_EQ(b.abrir("TWebHomeGestorEspelhoPontoEquipe"), "aberta");
        std::string pagina = b.get();
        pagina = depoisDe(b, b.evento("DBLOOKUPCOMBOBOXPERIODO", "change", {{"DBLOOKUPCOMBOBOXPERIODO", "0"}}, pagina));
        return depoisDe(b, b.evento("CMBPESSOAS", "change", {{"CMBPESSOAS", "0"}}, pagina));
    }
};

TEST_F(EspelhoEquipeDb, TheManagerSeesHisMembersDaysAndCanOpenTheIrregularDay)
{
    NavegadorSessao b = entrar("gestor");
    const std::string pagina = brunoEmMarco(b);
    EXPECT_NE(pagina.find("BRUNO MEMBRO DA EQUIPE"), std::string::npos) << pagina;
    EXPECT_EQ(pagina.find("OTAVIO"), std::string::npos);
    EXPECT_EQ(pagina.find("06:17"), std::string::npos) << "Otavio's day";
    EXPECT_NE(pagina.find("05/ter"), std::string::npos);
    EXPECT_NE(pagina.find("(período aberto)"), std::string::npos);
    // Totals are padded to seven characters, so the two leading spaces tell this total from the
    // 08:00 in the day's own row.
    EXPECT_NE(pagina.find("  08:00"), std::string::npos) << "the totals";
    EXPECT_NE(pagina.find("Falta"), std::string::npos) << "the absent day's link";
    // The day links are enabled: the period and Bruno's row are open and a justification type is released.
    const std::string falta = link_grade::linkQueMostra(pagina, "Falta");
    // Stops here when the link is missing, since looking up the opening tag of an empty name would
    // prove nothing.
    ASSERT_FALSE(falta.empty()) << pagina;
    EXPECT_EQ(link_grade::aberturaDoLink(pagina, falta).find("disabled"), std::string::npos);
}

// A punch typed in or changed by hand ("I" or "X", in either case) carries a "*" after its time; one the clock
// recorded does not, nor does a column without an origin.
TEST_F(EspelhoEquipeDb, APunchTypedOrChangedByHandIsMarked)
{
    // Covers both letters that mark a punch, one of them in lower case, a letter that does not,
    // and an exit whose origin is left unset.
    conexao->Execute("update pt_espelhoponto set real_horarioentrada = '1899-12-30 08:01', "
                     "real_horarioentrada_alt = 'i', real_interventrada = '1899-12-30 12:02', "
                     "real_interventrada_alt = 'U', real_intervsaida = '1899-12-30 13:03', real_intervsaida_alt = 'X', "
                     "real_horariosaida = '1899-12-30 17:04' where idpessoa = 2 and dataponto = '2024-03-05'");
    NavegadorSessao b = entrar("gestor");
    const std::string pagina = brunoEmMarco(b);
    const struct
    {
        const char* hora;
        bool marcada;
    } casos[] = {{"08:01", true}, {"12:02", false}, {"13:03", true}, {"17:04", false}};
    for (const auto& c : casos)
    {
        // The character after the time decides: an unmarked time must be followed at once by "<",
        // so "12:02*" would fail just as a marked time without its "*" would.
        EXPECT_NE(pagina.find(std::string(">") + c.hora + (c.marcada ? "*<" : "<")), std::string::npos)
            << c.hora << "\n"
            << pagina;
    }
}

// A period change asks the server once whether Bruno is in her teams, for the event and the render after it; the
// next request asks again, so once he leaves the team his days are no longer shown.
TEST_F(EspelhoEquipeDb, ThePageOpensOnTheCurrentCompetenceAndAMemberPickedShowsHisDays)
{
    // April, listed first, has an open period too: March, the earliest open one, is the current competence.
    inserir("competencias", {{"id", "2"}, {"mes", "4"}, {"ano", "2024"}});
    // Listed first, April takes position 0 and moves March to 1, the value that must come selected
    // before anything is chosen. Neither employee has a period row for it.
    inserir("pt_periodos", {{"id", "11"},
                            {"idgrupobatimento", "1"},
                            {"idcompetencia", "2"},
                            {"idcompetenciafolha", "2"},
                            {"datainicio", "'2024-04-01'"},
                            {"datafim", "'2024-04-30'"},
                            {"fechado", "'0'"},
                            {"bloqueado", "'0'"},
                            {"liberadoportal", "'1'"}});
    NavegadorSessao b = entrar("gestor");
    ASSERT_EQ(b.abrir("TWebHomeGestorEspelhoPontoEquipe"), "aberta");
    std::string pagina = b.get();
    EXPECT_NE(pagina.find("<option value=\"1\" selected>Março/2024<"), std::string::npos) << pagina;
    // The browser posts the competence shown with the member picked.
    pagina =
        depoisDe(b, b.evento("CMBPESSOAS", "change", {{"CMBPESSOAS", "0"}, {"DBLOOKUPCOMBOBOXPERIODO", "1"}}, pagina));
    EXPECT_NE(pagina.find("05/ter"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("(período aberto)"), std::string::npos);
}

// Counts the membership queries by watching the SQL of the process. The first change must ask
// exactly once; the second, made after Bruno left the team, must ask again and hide his days.
TEST_F(EspelhoEquipeDb, TheMembershipIsAskedOncePerRequest)
{
    NavegadorSessao b = entrar("gestor");
    std::string pagina = brunoEmMarco(b);
    std::atomic<int> perguntas{0};
    // Installed only after the page was opened and Bruno picked, so the queries of those steps are
    // not counted.
    setObservadorInstrucoesProcesso([&](const std::string& sql, int, const char* const*, bool) {
        // These two pieces of text pick the membership query out from the others. If its SQL is
        // reworded, they must follow, or the count stays at zero.
        if (sql.find("equipes_v") != std::string::npos && sql.find("id <> idGestor") != std::string::npos)
            ++perguntas;
    });
    // Posts the position already selected; the event is still handled and answers with the whole
    // page, which is why its body is read directly.
    const TIWResponse troca = b.evento("DBLOOKUPCOMBOBOXPERIODO", "change", {{"DBLOOKUPCOMBOBOXPERIODO", "0"}}, pagina);
    // Copied now because the counter keeps running during the second request, and the two values
    // are compared at the end.
    const int naTroca = perguntas;
    ASSERT_FALSE(troca.body.empty()) << "the change answers with the page";
    EXPECT_NE(troca.body.find("05/ter"), std::string::npos);
    EXPECT_EQ(naTroca, 1);
    conexao->Execute("delete from gpe_equipes_pessoas where idPessoa = 2");
    // The page sent back is the one from before the removal, still showing Bruno as picked, so
    // only a new query can find out that he left.
    pagina = depoisDe(b, b.evento("DBLOOKUPCOMBOBOXPERIODO", "change", {{"DBLOOKUPCOMBOBOXPERIODO", "0"}}, troca.body));
    setObservadorInstrucoesProcesso(nullptr);
    EXPECT_GT(perguntas, naTroca);
    // The absence of the 5th shows that the new answer was used and not merely asked for.
    EXPECT_EQ(pagina.find("05/ter"), std::string::npos);
}

TEST_F(EspelhoEquipeDb, ADayLinkOpensThatDaysJustificationAndVoltarComesBackToTheCompetence)
{
    NavegadorSessao b = entrar("gestor");
    std::string pagina = brunoEmMarco(b);
    const std::string falta = link_grade::linkQueMostra(pagina, "Falta");
    ASSERT_FALSE(falta.empty()) << pagina;
    pagina = depoisDe(b, b.evento(falta, "click", {}, pagina));
    // The link leads to the justification page with its own day already chosen; the option's value
    // may be any number, so only the date is matched.
    EXPECT_TRUE(std::regex_search(pagina, std::regex("<option value=\"[0-9]+\" selected>06/03/2024 "))) << pagina;
    EXPECT_NE(pagina.find("BRUNO MEMBRO DA EQUIPE"), std::string::npos);
    EXPECT_NE(pagina.find(">Atestado</option>"), std::string::npos) << "the types offered for the day";
    pagina = depoisDe(b, b.evento("LNKVOLTAR", "click", {}, pagina));
    // Going back must keep both choices: the open period is March and 06/qua is one of Bruno's
    // days.
    EXPECT_NE(pagina.find("(período aberto)"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("06/qua"), std::string::npos);
}

TEST_F(EspelhoEquipeDb, ABlockedPeriodDisablesEveryDayLinkAndRefusesItsClick)
{
    // Locks the period for the whole group and leaves Bruno's own row unlocked, so it is the
    // period alone that disables the links.
    conexao->Execute("update pt_periodos set bloqueado = '1' where id = 10");
    NavegadorSessao b = entrar("gestor");
    const std::string pagina = brunoEmMarco(b);
    const std::string falta = link_grade::linkQueMostra(pagina, "Falta");
    // A disabled link is still drawn with its text, so it must be found before its tag is checked.
    ASSERT_FALSE(falta.empty()) << pagina;
    EXPECT_NE(link_grade::aberturaDoLink(pagina, falta).find("disabled"), std::string::npos);
    // A forged click on it leaves the page where it was.
    const std::string depois = depoisDe(b, b.evento(falta, "click", {}, pagina));
    EXPECT_NE(depois.find("BRUNO MEMBRO DA EQUIPE"), std::string::npos);
}

// The page holds the member it showed; the print asks again whether he is still hers, as every print of a member's
// documents does.
TEST_F(EspelhoEquipeDb, TheMemberPrintIsRefusedOnceTheMemberLeftTheTeamWhileThePageWasOpen)
{
    // Chooses a print template. Without one the print ends in the missing template message, and
    // the permission answer could not be told apart from it.
    conexao->Execute("update portal_configuracao set idModeloEspelhoPonto = (select min(id) from relatorios where "
                     "sistema = '1' and nomeArquivo = 'RptEspelhoPonto')");
    NavegadorSessao b = entrar("gestor");
    std::string pagina = brunoEmMarco(b);
    ASSERT_NE(pagina.find("LNKIMPRIMIRESPELHO"), std::string::npos) << pagina;
    // Removed after the page was drawn, so the page still offers the print for someone who is no
    // longer in the team.
    conexao->Execute("delete from gpe_equipes_pessoas where idPessoa = 2");
    pagina = depoisDe(b, b.evento("LNKIMPRIMIRESPELHO", "click", {}, pagina));
    EXPECT_NE(pagina.find("Você não tem permissão para acessar essa funcionalidade"), std::string::npos) << pagina;
    // The refusal must also produce no document, not only show the message.
    EXPECT_EQ(pagina.find("viewer.html?file="), std::string::npos);

    // Back in her team, the same step prints.
    conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (2, 10)");
    // A new session opens the page from the start, so nothing of the refused one is carried into
    // the print that must work.
    NavegadorSessao c = entrar("gestor");
    pagina = brunoEmMarco(c);
    pagina = depoisDe(c, c.evento("LNKIMPRIMIRESPELHO", "click", {}, pagina));
    EXPECT_NE(pagina.find("viewer.html?file="), std::string::npos) << pagina;
}

TEST_F(EspelhoEquipeDb, TheTeamPrintWithoutATemplateSaysSo)
{
    NavegadorSessao b = entrar("gestor");
    ASSERT_EQ(b.abrir("TWebHomeGestorEmissaoEspelhoPonto"), "aberta");
    std::string pagina = b.get();
    EXPECT_NE(pagina.find("Março/2024 *"), std::string::npos) << "open period marked" << pagina;
    // Nothing chosen, nothing printed.
    pagina = depoisDe(b, b.evento("LNKIMPRIMIRESPELHO", "click", {}, pagina));
    EXPECT_EQ(pagina.find("Não foi definido nenhum modelo"), std::string::npos);
    // With the competence at position 0 posted, the print gets as far as the template, which the
    // fixture never sets.
    pagina = depoisDe(b, b.evento("LNKIMPRIMIRESPELHO", "click", {{"DBLOOKUPCOMBOBOXPERIODO", "0"}}, pagina));
    EXPECT_NE(pagina.find("Não foi definido nenhum modelo para impressão do espelho de ponto"), std::string::npos)
        << pagina;
}

} // namespace

namespace
{

// Runs the irregularities query page on the same team data. The tests set its permission
// themselves, and buscar sends one search from the page already open, which must therefore be
// opened first.
class IrregularidadesDb : public EspelhoEquipeDb
{
protected:
    // Fetches the current page before posting, so searches can follow one another in a session.
    // The irregularity is a position in the list, and the default 0 is "Todas". Dates go as typed,
    // which lets a test send invalid or empty ones.
    std::string buscar(NavegadorSessao& b, const std::string& inicio, const std::string& fim,
                       const std::string& irregularidade = "0")
    {
        const std::string pagina = b.get();
        return depoisDe(
            b, b.evento("LNKPROCESSAR", "click",
                        {{"TXTDATAINICIAL", inicio}, {"TXTDATAFINAL", fim}, {"CMBIRREGULARIDADE", irregularidade}},
                        pagina));
    }
};

TEST_F(IrregularidadesDb, TheIrregularDaysOfHisMembersComeUnderEachMembersHeader)
{
    // An irregular day outside her team, on a date Bruno has no row for: 07/qui could only come
    // from Otavio.
    dia("3", "2024-03-07", "null", "'1899-12-30 08:00'", "256");
    // Code 22 alone is left out of "Todas".
    dia("2", "2024-03-08", "'1899-12-30 08:00'", "null", std::to_string(1 << 22).c_str());
    NavegadorSessao b = entrar("gestor");
    loginTeste().pontos = {"irregularidades_equipe"};
    // Logs in again because the first session was opened with the team mirror permission only.
    b = entrar("gestor");
    ASSERT_EQ(b.abrir("TWebHomeGestorConsultaIrregularidades"), "aberta");
    std::string pagina = buscar(b, "01/03/2024", "31/03/2024");
    EXPECT_NE(pagina.find("2-BRUNO MEMBRO DA EQUIPE"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("06/qua"), std::string::npos);
    EXPECT_NE(pagina.find("Falta"), std::string::npos);
    EXPECT_EQ(pagina.find("08/sex"), std::string::npos) << "code 22 alone";
    EXPECT_EQ(pagina.find("05/ter"), std::string::npos) << "a regular day";
    EXPECT_EQ(pagina.find("OTAVIO"), std::string::npos);
    EXPECT_EQ(pagina.find("07/qui"), std::string::npos) << "Otavio's day";

    // "Interjornada irregular" (code 22) is the eleventh item after "Todas".
    pagina = buscar(b, "01/03/2024", "31/03/2024", "11");
    EXPECT_NE(pagina.find("08/sex"), std::string::npos) << pagina;
    // Bruno's absence has code 8 alone, so the filter on another code must drop it.
    EXPECT_EQ(pagina.find("06/qua"), std::string::npos);
}

TEST_F(IrregularidadesDb, ADayLinkOpensThatDaysJustificationOverTheSearchedRange)
{
    // Replaces the fixture's permissions before the login, which would otherwise hold only the
    // team mirror.
    loginTeste().pontos = {"irregularidades_equipe"};
    NavegadorSessao b = entrar("gestor");
    ASSERT_EQ(b.abrir("TWebHomeGestorConsultaIrregularidades"), "aberta");
    std::string pagina = buscar(b, "01/03/2024", "31/03/2024");
    const std::string falta = link_grade::linkQueMostra(pagina, "Falta");
    ASSERT_FALSE(falta.empty()) << pagina;
    pagina = depoisDe(b, b.evento(falta, "click", {}, pagina));
    EXPECT_TRUE(std::regex_search(pagina, std::regex("<option value=\"[0-9]+\" selected>06/03/2024 "))) << pagina;
    // The 5th is a regular day and not in the search's list, yet it is offered: the choice covers
    // the days of the range, not only the irregular ones.
    EXPECT_NE(pagina.find(">05/03/2024 "), std::string::npos) << "the other days of the range";
    // "Voltar" comes back to the search's list, run again, and only this once.
    pagina = depoisDe(b, b.evento("LNKVOLTAR", "click", {}, pagina));
    EXPECT_NE(pagina.find("2-BRUNO MEMBRO DA EQUIPE"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("06/qua"), std::string::npos);
    // The end date typed in the search is back in its field, so the list shown matches the range
    // on the page.
    EXPECT_NE(pagina.find("value=\"31/03/2024\""), std::string::npos);
    EXPECT_EQ(pagina.find("fieldsetControl('semInformacoes')"), std::string::npos);
    // Opening the page anew must not run the former search again; the return from the
    // justification is used up by the first display.
    ASSERT_EQ(b.abrir("TWebHomeGestorConsultaIrregularidades"), "aberta");
    EXPECT_EQ(b.get().find("06/qua"), std::string::npos);
}

TEST_F(IrregularidadesDb, NothingIsSaidToBeMissingBeforeASearch)
{
    loginTeste().pontos = {"irregularidades_equipe"};
    NavegadorSessao b = entrar("gestor");
    ASSERT_EQ(b.abrir("TWebHomeGestorConsultaIrregularidades"), "aberta");
    std::string pagina = b.get();
    // Before any search neither the "nothing found" notice nor the grid is shown.
    EXPECT_EQ(pagina.find("fieldsetControl('semInformacoes')"), std::string::npos) << pagina;
    EXPECT_EQ(pagina.find("fieldsetControl('divGrid')"), std::string::npos);
    // A search that finds nothing says so; a refused one says only why.
    pagina = buscar(b, "01/02/2024", "29/02/2024");
    EXPECT_NE(pagina.find("fieldsetControl('semInformacoes')"), std::string::npos) << pagina;
    pagina = buscar(b, "01/03/2024", "31/12/2099");
    EXPECT_NE(pagina.find("Data final do período superior à data atual"), std::string::npos) << pagina;
    // No search was made for the refused range, so the page must not claim that nothing was found.
    EXPECT_EQ(pagina.find("fieldsetControl('semInformacoes')"), std::string::npos);
}

TEST_F(IrregularidadesDb, TheRangeIsCheckedBeforeAnySearch)
{
    loginTeste().pontos = {"irregularidades_equipe"};
    NavegadorSessao b = entrar("gestor");
    ASSERT_EQ(b.abrir("TWebHomeGestorConsultaIrregularidades"), "aberta");
    // The limit counts both ends: 01/03 to 29/04 is 31 + 29 = 60 days and passes, while 30/04
    // makes 61. The range up to 2099 breaks the limit too, but the alert expected is the one about
    // the future date.
    const struct
    {
        const char* inicio;
        const char* fim;
        const char* alerta; // empty: accepted
    } casos[] = {
        {"01/03/2024", "29/04/2024", ""},
        {"01/03/2024", "30/04/2024", "Período filtrado excede o limite de 60 dias"},
        {"10/03/2024", "09/03/2024", "A data final deve ser igual ou superior à data inicial"},
        {"01/03/2024", "31/12/2099", "Data final do período superior à data atual"},
        {"32/03/2024", "31/03/2024", "Data inicial do período inválida"},
        {"01/03/2024", "", "Data final do período inválida"},
    };
    // All cases share one session, so a refused search must leave the page able to take the next.
    for (const auto& c : casos)
    {
        // Adds the range to any failure message, since the checks below are the same lines for
        // every case.
        SCOPED_TRACE(std::string(c.inicio) + " a " + c.fim);
        const std::string pagina = buscar(b, c.inicio, c.fim);
        if (*c.alerta)
            EXPECT_NE(pagina.find(c.alerta), std::string::npos) << pagina;
        else
        {
            // An accepted range shows no alert and does run the search, which Bruno's header
            // proves.
            EXPECT_EQ(pagina.find("Atenção"), std::string::npos);
            EXPECT_NE(pagina.find("2-BRUNO MEMBRO DA EQUIPE"), std::string::npos) << pagina;
        }
    }
}

} // namespace
