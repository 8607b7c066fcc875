// The manager's work-scale roster as the browser gets it: "Processar" lays out his team's month, and choosing another
// week redraws the roster from what the page already holds, without reading the time clock's tables again.
#include "LinhaTeste.h"
#include "ObservadorProcesso.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoTeste.h"
#include "wPaginasPlanejamento.h"

#include <atomic>
#include <gtest/gtest.h>
#include <regex>

namespace
{

// Manager 90 leads team 1 with members 1 and 2, all three on the weekly scale "SEM" (8:00 on weekdays, a day off on
// Sunday); punch group 1 has this month's period open. The roster shows one month.
class EscalaPaginaDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginasPlanejamento();
        registrarRotasTeste();
        conexao->Execute("update portal_configuracao set qtdMesesPlanejamento = '1', alterarEscalaHorario = '1', "
                         "lancarFolgaAusencia = '1', desfazerAlteracoes = '1'");
        inserir("competencias",
                {{"id", "1"}, {"mes", "extract(month from current_date)"}, {"ano", "extract(year from current_date)"}});
        inserir("horariotrabalho", {{"id", "1"},
                                    {"horario", "'H1'"},
                                    {"horariofolga", "'0'"},
                                    {"ch_diaria", "'1899-12-30 08:00'"},
                                    {"entrada1", "'1899-12-30 08:00'"},
                                    {"saida1", "'1899-12-30 17:00'"}});
        inserir("horariotrabalho", {{"id", "9"}, {"horario", "'H9'"}, {"horariofolga", "'1'"}});
        inserir("pt_escalas", {{"codigo", "'SEM'"},
                               {"nome", "'Semanal'"},
                               {"status", "'A'"},
                               {"tipoescala", "'S'"},
                               {"usatabelaferiado", "'N'"}});
        int ordem = 1;
        for (const char* h : {"1", "1", "1", "1", "1", "1", "9"})
            inserir("pt_escalas_formacao",
                    {{"codescala", "'SEM'"}, {"idhorario", h}, {"ordem", std::to_string(ordem++)}});
        inserir("pt_grupos_batimentos",
                {{"id", "1"}, {"nome", "'Grupo 1'"}, {"controlaponto", "'S'"}, {"controlaacesso", "'N'"}});
        inserir("pt_periodos", {{"id", "11"},
                                {"idgrupobatimento", "1"},
                                {"idcompetencia", "1"},
                                {"datainicio", "date_trunc('month', current_date)"},
                                {"datafim", "date_trunc('month', current_date) + interval '1 month - 1 day'"},
                                {"fechado", "'0'"},
                                {"bloqueado", "'0'"}});
        inserir("gpe_equipes", {{"id", "1"}, {"codigo", "'01'"}, {"nome", "'Equipe'"}});
        inserir("gpe_equipes_gestores", {{"idequipe", "1"}, {"idpessoa", "90"}, {"gestorsubniveis", "'0'"}});
        for (const auto& [id, nome] : std::vector<std::pair<const char*, const char*>>{
                 {"1", "ANA DA ESCALA"}, {"2", "BRUNO DA ESCALA"}, {"90", "GESTORA DA ESCALA"}})
        {
            inserir("pessoas", {{"id", id},
                                {"codigo", q(std::string("P") + id)},
                                {"nome", q(nome)},
                                {"tipopessoa", "'F'"},
                                {"inativo", "'0'"},
                                {"dataadmissao", "'2020-01-01'"}});
            inserir("pt_pessoas_escalas", {{"idpessoa", id}, {"codescala", "'SEM'"}, {"datainicio", "'2020-01-01'"}});
            inserir("pt_grupos_batimentos_pessoas",
                    {{"idpessoa", id}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-01'"}});
            inserir("pt_periodos_pessoas", {{"idpessoa", id}, {"idperiodo", "11"}, {"bloqueado", "'0'"}});
        }
        for (const char* id : {"1", "2"})
            inserir("gpe_equipes_pessoas", {{"idequipe", "1"}, {"idpessoa", id}});
        loginTeste() = {90, "GESTORA DA ESCALA", "52998224725", {"planejamento_escala"}};
    }
    void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*conexao, esquema, tabela, valores);
    }
    static std::string q(const std::string& s) { return "'" + s + "'"; }
    // The page the event answers with (or, after a redirect, the page shown next).
    static std::string depoisDe(NavegadorSessao& b, const TIWResponse& resposta)
    {
        return resposta.body.empty() ? b.get() : resposta.body;
    }
};

// The days the roster's header shows, "dd/weekday" in order.
std::vector<std::string> diasDoCabecalho(const std::string& pagina)
{
    std::vector<std::string> dias;
    const std::regex dia("<th class=\"day[^\"]*\"><span class=\"hidden-xs\">([^<]+)</span>");
    for (auto it = std::sregex_iterator(pagina.begin(), pagina.end(), dia); it != std::sregex_iterator(); ++it)
        dias.push_back((*it)[1].str());
    return dias;
}

TEST_F(EscalaPaginaDb, ProcessingShowsTheTeamAndAnotherWeekIsDrawnWithoutAskingTheDatabase)
{
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("gestor"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeGestorPlanejamentoEscala"), "aberta");
    std::atomic<int> instrucoes = 0;
    const auto contar = [&](const std::string&, int, const char* const*, bool) { ++instrucoes; };
    setObservadorInstrucoesProcesso(contar);
    const std::string processada = depoisDe(b, b.evento("LNKPROCESSAR", "click", {}, b.get()));
    setObservadorInstrucoesProcesso(nullptr);
    EXPECT_GT(instrucoes.load(), 0) << "the count sees the page's statements";
    EXPECT_NE(processada.find("ANA DA ESCALA"), std::string::npos);
    EXPECT_NE(processada.find("BRUNO DA ESCALA"), std::string::npos);
    const std::vector<std::string> primeira = diasDoCabecalho(processada);
    ASSERT_EQ(primeira.size(), 7u) << processada;

    // The week's days come from what the page holds: nothing of the time clock (its scales, schedules, mirror and
    // periods, the "pt_" tables) is read again. The page's frame may read the manager's own record for its header.
    instrucoes = 0;
    setObservadorInstrucoesProcesso([&](const std::string& sql, int, const char* const*, bool) {
        if (sql.find("pt_") != std::string::npos || sql.find("horariotrabalho") != std::string::npos)
            ++instrucoes;
    });
    const TIWResponse resposta = b.evento("CMBSEMANAS", "change", {{"CMBSEMANAS", "1"}}, processada);
    setObservadorInstrucoesProcesso(nullptr);
    const std::string segunda = depoisDe(b, resposta);
    EXPECT_EQ(instrucoes.load(), 0);
    const std::vector<std::string> dias = diasDoCabecalho(segunda);
    ASSERT_EQ(dias.size(), 7u) << segunda;
    EXPECT_NE(dias, primeira);
    EXPECT_NE(segunda.find("BRUNO DA ESCALA"), std::string::npos);
}

// "Desfazer alterações" without a day refuses at once, before any question: the server, which holds the selection,
// asks for the manager's word only when there are days to undo.
TEST_F(EscalaPaginaDb, TheUndoWithoutADayRefusesBeforeAsking)
{
    const std::string semDia = "Você deve selecionar pelo menos um dia para fazer a alteração.";
    const std::string pergunta = "Deseja realmente desfazer as alterações dos dias selecionados?";
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("gestor"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeGestorPlanejamentoEscala"), "aberta");
    std::string pagina = depoisDe(b, b.evento("LNKPROCESSAR", "click", {}, b.get()));
    pagina = depoisDe(b, b.evento("CMBVALORESDIARIOS", "change", {{"CMBVALORESDIARIOS", "0"}}, pagina));
    ASSERT_NE(pagina.find("id=\"LNKDESFAZERALTERACOES\""), std::string::npos) << pagina;
    // The browser is told of no confirmation of its own: the server decides whether to ask.
    EXPECT_EQ(pagina.find(JavaScriptString(pergunta)), std::string::npos);

    std::string resposta = depoisDe(b, b.evento("LNKDESFAZERALTERACOES", "click", {}, pagina));
    EXPECT_NE(resposta.find(JavaScriptString(semDia)), std::string::npos) << resposta;
    EXPECT_EQ(resposta.find(JavaScriptString(pergunta)), std::string::npos);
}

} // namespace
