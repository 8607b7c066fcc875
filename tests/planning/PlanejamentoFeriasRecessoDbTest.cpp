// The vacation and recess charts and plan entries on a small fixture of the shared catalogue schema, on 15/03/2024.
#include "CalculoAvosFerias.h"
#include "CustomQuery.h"
#include "EsquemaLido.h"
#include "Formatacao.h"
#include "support/PlanejamentoDbBase.h"
#include "uCompetenciaFolha.h"
#include "uPlanFeriasCadastro.h"
#include "uPlanejamentoFeriasRecesso.h"
#include "uPlanejamentoRecessoCadastro.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
// Makes a quoted SQL literal. The fixture passes column values to inserir as pieces of SQL, so
// texts and dates carry their own quotes while numbers such as "9100" do not. Nothing is escaped
// here, so the value must contain no apostrophe.
std::string q(const std::string& s)
{
    return "'" + s + "'";
}

// What the entry asked of its page.
class FormGravado : public IFormPlanejamento
{
public:
    // Keeps the text and kind of each question in the order asked and gives no answer. To the
    // entry the manager has therefore not accepted yet, which is why the tests expect a questioned
    // date to stay as it was.
    void Perguntar(TPerguntaPlanejamento tipo, const TIWPergunta& pergunta) override
    {
        perguntas.push_back(pergunta.texto);
        tipos.push_back(tipo);
    }
    // Title and text are joined into one string, so a check on an alert has to include the title
    // and the colon.
    void Alerta(const std::string& texto, const std::string& titulo) override
    {
        alertas.push_back(titulo + ": " + texto);
    }
    void HabilitarCampos(bool h) override { habilitado = h; }
    void MostrarExcluir(bool m) override { excluir = m; }
    void AjustarInfoForms() override {}
    // Of the three choices just the first is kept; the other two are dropped on arrival.
    void EscolhasSolicitacao(bool a, bool, bool) override { abono = a; }

    std::vector<std::string> perguntas, alertas;
    std::vector<TPerguntaPlanejamento> tipos;
    bool habilitado = false, excluir = false, abono = false;
};

// Manager 90 leads team 1: employee 1 (admitted 10/01/2022) and intern 2 (admitted 10/01/2023). Employee 3 is in
// manager 91's team. Payroll group 1 closed February 2024 and has March 2024 open.
class PlanejamentoFeriasRecessoDb : public PlanejamentoDbBase
{
protected:
    // The base fixture takes its schema from this override; the tables filled in SetUp belong to
    // the catalogue schema it names.
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Catalogo); }

    // Builds the rows that all tests below start from. The order matters: the base must run first
    // because it provides the connection and the context used here, and the payroll months, teams
    // and people are then inserted from the referenced row to the referring one.
    void SetUp() override
    {
        PlanejamentoDbBase::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // inserts would go on with a fixture that is half prepared.
        if (HasFatalFailure())
            return;
        // Code that needs the payroll month gets a fresh TCompetenciaFolha from this factory at
        // each call, so no state passes between callers through it.
        contexto.criarFolha = [] { return std::make_unique<TCompetenciaFolha>(false); };
        // The table is emptied first so that the row inserted next is the single set of
        // parameters, whatever the schema came with. portal_configuracao gets the same treatment
        // below.
        c->Execute("delete from fp_parametros_gerais");
        inserir("fp_parametros_gerais", {{"computarsuspfermp936", "'0'"},
                                         {"apuracaofaltasponto", "'0'"},
                                         {"feriasfracionadas", "'1'"},
                                         {"feriasdobrocontratosuspenso", "0"}});
        c->Execute("delete from portal_configuracao");
        // The lead time of 2 months is what closes the chart through April when February is the
        // last closed month. The '0' is the stricter setting for a vacation after the concession
        // period; the test of the refusals changes it to '1' to get a warning instead.
        inserir("portal_configuracao", {{"qtdmesespermiteplanejamento", "2"}, {"planferposperconcessivo", "'0'"}});
        inserir("cargahoraria", {{"id", "9100"}, {"ch_dsr", "8"}, {"ch_semanal", "44"}, {"ch_mensal", "220"}});
        inserir("fp_grupos_pagamento", {{"id", "1"}, {"nome", "'Mensal'"}});
        // One id serves both the month and its process, so a process number in this fixture also
        // names a month: 1 is February 2024 and 2 is March 2024. feriasCalculadas relies on this.
        const auto competencia = [&](int id, int mes, int fechado) {
            inserir("competencias", {{"id", std::to_string(id)}, {"mes", std::to_string(mes)}, {"ano", "2024"}});
            inserir("fp_processos", {{"id", std::to_string(id)},
                                     {"idcompetencia", std::to_string(id)},
                                     {"idgrupopagamento", "1"},
                                     {"processo", "'fol'"},
                                     {"fechado", q(std::to_string(fechado))},
                                     {"bloqueado", "'0'"}});
        };
        competencia(1, 2, 1);
        competencia(2, 3, 0);
        inserir("gpe_equipes", {{"id", "1"}, {"codigo", "'01'"}, {"nome", "'Equipe'"}});
        inserir("gpe_equipes", {{"id", "2"}, {"codigo", "'02'"}, {"nome", "'Outra'"}});
        // Each manager leads one team directly, with gestorsubniveis at '0'. The membership checks
        // count on 90 and 91 having no person in common.
        inserir("gpe_equipes_gestores", {{"idequipe", "1"}, {"idpessoa", "90"}, {"gestorsubniveis", "'0'"}});
        inserir("gpe_equipes_gestores", {{"idequipe", "2"}, {"idpessoa", "91"}, {"gestorsubniveis", "'0'"}});
        // One row per person. The type separates employees ("F") from the intern ("E"), which
        // decides between the vacation and the recess chart. A null equipe stands for somebody who
        // belongs to no team.
        const struct
        {
            const char *id, *tipo, *admissao, *equipe;
        } pessoas[] = {{"1", "F", "2022-01-10", "1"},
                       {"2", "E", "2023-01-10", "1"},
                       {"3", "F", "2022-01-10", "2"},
                       {"90", "F", "2020-01-01", nullptr},
                       {"91", "F", "2020-01-01", nullptr}};
        for (const auto& p : pessoas)
        {
            inserir("pessoas", {{"id", p.id},
                                {"codigo", q(std::string("P") + p.id)},
                                {"nome", q(std::string("Pessoa ") + p.id)},
                                {"tipopessoa", q(p.tipo)},
                                {"inativo", "'0'"},
                                {"dataadmissao", q(p.admissao)},
                                {"idgrupopagamento", "1"},
                                {"idcargahoraria", "9100"},
                                {"codcategoriaesocial", "'101'"}});
            // The two managers get no membership row, so manager 90 does not count as a member of
            // his own team. Testing the pointer also keeps a null out of the string map.
            if (p.equipe)
                inserir("gpe_equipes_pessoas", {{"idequipe", p.equipe}, {"idpessoa", p.id}});
        }
    }

    // Inserts a plan straight into the given table, past the checks of the entry classes, so the
    // caller must pass consistent values. The default acquisition period is the first one of a
    // person admitted on 10/01/2022; for the intern it has to be given explicitly.
    void plano(const char* tabela, int pessoa, int mes, const char* inicio, int dias, const char* status = "A",
               const char* inicioAq = "2022-01-10", const char* fimAq = "2023-01-09")
    {
        std::map<std::string, std::string> v = {{"idpessoa", std::to_string(pessoa)},
                                                {"mes", std::to_string(mes)},
                                                {"ano", "2024"},
                                                {"datainiciogozo", q(inicio)},
                                                {"numdiasgozo", std::to_string(dias)},
                                                {"datainicioaquisicao", q(inicioAq)},
                                                {"datafimaquisicao", q(fimAq)}};
        // The status is written just for vacation plans. Recess callers still pass "A", because
        // the acquisition dates come after it in the argument list, but the value is ignored for
        // their table.
        if (std::string(tabela) == "ferias_planejamento")
            v["status"] = q(status);
        inserir(tabela, v);
    }
    // A vacation the payroll computed in the process of a month.
    void feriasCalculadas(int pessoa, int processo, const char* inicio, const char* fim, int dias, int saldo = 0)
    {
        inserir("ferias", {{"idpessoa", std::to_string(pessoa)},
                           {"idprocesso", std::to_string(processo)},
                           {"datainicioaquisicao", "'2022-01-10'"},
                           {"datafimaquisicao", "'2023-01-09'"},
                           {"datainiciogozo", q(inicio)},
                           {"datafimgozo", q(fim)},
                           {"numdiasgozo", std::to_string(dias)},
                           {"saldo", std::to_string(saldo)},
                           {"abonopecuniario", "'0'"},
                           {"bloqueada", "'0'"}});
    }
    // Prepares manager 90's chart for January to June 2024 by month, which gives six columns
    // numbered from 0. Processar has already run when the chart is returned, yet callers may still
    // change filters or the lead time, since these take effect in PutPlanejamento.
    std::unique_ptr<TPlanejamentoFerias> semestre()
    {
        auto p = std::make_unique<TPlanejamentoFerias>();
        p->SetFiltroPeriodo(EncodeDate(2024, 1, 1), EncodeDate(2024, 6, 30));
        p->SetFiltroIDGestor(90);
        p->SetVisualizacao("M");
        p->Processar(0);
        return p;
    }
    // Reads a single value as a number. A result that is not numeric makes std::stoi throw, which
    // fails the test.
    int conta(const std::string& sql) { return std::stoi(um(sql)); }
};

// Puts one case into nearly every month of the half year and then compares the cells: a plan
// across two months, a plan already taken, an empty month, a cancelled plan and a leave.
TEST_F(PlanejamentoFeriasRecessoDb, theTeamsVacationChart)
{
    // Thirty days from 20/01 end on 18/02, so this one plan has to show up in both the January and
    // the February cell, each time with its full 30 days.
    plano("ferias_planejamento", 1, 1, "2024-01-20", 30);
    plano("ferias_planejamento", 1, 3, "2024-03-04", 10);
    plano("ferias_planejamento", 1, 5, "2024-05-06", 15, "C");
    // The same dates for employee 3, who is in the other team. If the filter by manager failed,
    // the record count below would be 2.
    plano("ferias_planejamento", 3, 1, "2024-01-20", 30);
    // Covers exactly the days of the March plan above. The cell must then take the colour of the
    // vacation taken and not that of the plan.
    feriasCalculadas(1, 2, "2024-03-04", "2024-03-13", 10);
    inserir(
        "tabela_movimentacoes",
        {{"codigo", "'LI'"}, {"descricaoresumida", "'Licença'"}, {"permitecolisao", "'1'"}, {"caracteristica", "'A'"}});
    // From 03/06 to 10/06 is 8 days counting both ends, hence the "8d" expected in June. The text
    // of a leave comes without the heading markup that plans have.
    inserir("pessoas_movimentacoes", {{"idpessoa", "1"},
                                      {"codmovimentacao", "'LI'"},
                                      {"datainicial", "'2024-06-03'"},
                                      {"datafinal", "'2024-06-10'"}});
    inserir("tabela_feriados", {{"id", "1"}, {"nome", "'Tiradentes'"}, {"dia", "21"}, {"mes", "4"}});

    auto p = semestre();
    // Turns on the lead time for this chart. It has to be set before PutPlanejamento, which is
    // where the closed months are worked out.
    p->SetPrazoMarcado(true);
    TDataSet* ds = nullptr;
    ASSERT_TRUE(p->PutPlanejamento(ds));
    // Only the manager's employee: neither the intern nor another team's member.
    EXPECT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName("idPessoa").AsInteger(), 1);
    ASSERT_EQ(p->GetCampos().size(), 6u);
    const TCoresPlanejamento& cores = p->GetCores();
    // One expected cell for each month. The empty text with the white colour describes a month
    // with nothing in it, whose cell must exist all the same.
    struct Caso
    {
        int coluna;
        const char* texto;
        TCor cor;
        bool fechado;
    };
    // February closed in payroll and a lead time of 2: closed through April.
    const std::vector<Caso> casos = {
        {0, "<h6><b>30d</b></h6>", cores.planejado, true},           {1, "<h6><b>30d</b></h6>", cores.planejado, true},
        {2, "<h6><b>10d</b></h6>", cores.feriasRecesso, true},       {3, "", COR_BRANCA, true},
        {4, "<h6><b>15d</b></h6>", cores.planejadoCancelado, false}, {5, "8d", cores.movimentacao, false},
    };
    for (const Caso& caso : casos)
    {
        // The first index is the person's id, not the row number: the recess test reads its single
        // row with 2. The pointer is asserted before use because the lines after it dereference
        // it.
        const TDado* d = p->GetDado(1, caso.coluna);
        ASSERT_NE(d, nullptr) << caso.coluna;
        EXPECT_EQ(d->text, caso.texto) << caso.coluna;
        EXPECT_EQ(d->color, caso.cor) << caso.coluna;
        EXPECT_EQ(d->campo.inPeriodoFechado, caso.fechado) << caso.coluna;
    }
    // The taken vacation's tooltip comes first, then the plan of the same days.
    EXPECT_NE(p->GetDado(1, 2)->hint.find("férias (período aquisitivo: 10/01/2022 à 09/01/2023)"), std::string::npos);
    EXPECT_NE(p->GetDado(1, 2)->hint.find("planejamento (período aquisitivo"), std::string::npos);
    EXPECT_NE(p->GetDado(1, 4)->hint.find(" [cancelado]"), std::string::npos);
    EXPECT_EQ(p->GetDado(1, 0)->planejamento.mes, 1);
    EXPECT_TRUE(p->GetDado(1, 5)->movimentacao.permiteColisao);
    EXPECT_EQ(p->GetDado(1, 5)->movimentacao.dataFim, EncodeDate(2024, 6, 10));
    // The holiday is stored as day and month without a year, so the 2024 in the text comes from
    // the period asked for.
    EXPECT_EQ(p->GetFeriado(EncodeDate(2024, 4, 1), EncodeDate(2024, 4, 30)), "Feriado: 21/04/2024 - Tiradentes");
    // The acquisition period starting on 10/01/2024 marks January.
    EXPECT_TRUE(p->GetDado(1, 0)->periodoAquisitivo.iniciando);

    // Without the access point the lead time does not count: April is open.
    auto semPrazo = semestre();
    ASSERT_TRUE(semPrazo->PutPlanejamento(ds));
    // Without the lead time the limit is the payroll itself: February, column 1, is closed and
    // March, column 2, is open. The same March cell was closed in the chart above.
    EXPECT_TRUE(semPrazo->GetDado(1, 1)->campo.inPeriodoFechado);
    EXPECT_FALSE(semPrazo->GetDado(1, 2)->campo.inPeriodoFechado);

    // Nobody: the alert and no result.
    auto vazio = semestre();
    // Both filters are replaced after Processar. The department matches nobody, so PutPlanejamento
    // returns false and the reason is read from GetAlerta.
    vazio->SetFiltroIDGestor(91);
    vazio->SetFiltroDepartamento("ZZ");
    EXPECT_FALSE(vazio->PutPlanejamento(ds));
    EXPECT_EQ(vazio->GetAlerta(), "Não foram encontrados dados com os filtros selecionados");
}

// Checks that the recess chart takes the intern and leaves out the employee of the same team, then
// asks the membership function the same question directly.
TEST_F(PlanejamentoFeriasRecessoDb, theInternsRecessChartAndTeamMembership)
{
    // The intern was admitted on 10/01/2023, so the first acquisition period ends on 09/01/2024.
    // Fifteen days from 05/02 end on 19/02, the range expected in the tooltip.
    plano("recessos_planejamento", 2, 2, "2024-02-05", 15, "A", "2023-01-10", "2024-01-09");
    TPlanejamentoRecesso p;
    p.SetFiltroPeriodo(EncodeDate(2024, 1, 1), EncodeDate(2024, 6, 30));
    p.SetFiltroIDGestor(90);
    p.SetVisualizacao("M");
    p.Processar(0);
    TDataSet* ds = nullptr;
    ASSERT_TRUE(p.PutPlanejamento(ds));
    EXPECT_EQ(ds->RecordCount(), 1);
    const TDado* d = p.GetDado(2, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->text, "<h6><b>15d</b></h6>");
    EXPECT_EQ(d->color, p.GetCores().planejado);
    EXPECT_NE(d->hint.find("05/02/2024 a 19/02/2024"), std::string::npos);

    // Membership depends on the team and on the kind of plan. With manager 90, employee 1 counts
    // for vacations alone and intern 2 for recess alone, so each is tried with both kinds.
    struct Caso
    {
        int gestor, pessoa;
        TTipoPlanejamento tipo;
        bool membro;
    };
    for (const Caso& caso : std::vector<Caso>{{90, 1, tpFerias, true},
                                              {90, 2, tpFerias, false},
                                              {90, 2, tpRecesso, true},
                                              {90, 1, tpRecesso, false},
                                              {90, 3, tpFerias, false},
                                              {90, 90, tpFerias, false},
                                              {91, 3, tpFerias, true}})
        EXPECT_EQ(membroEquipePlanejamento(caso.gestor, caso.pessoa, caso.tipo), caso.membro)
            << caso.gestor << " " << caso.pessoa;
}

// The two plans differ in one thing: the payroll has computed a vacation for March and none for
// April. The first deletion must therefore be refused and the second must go through.
TEST_F(PlanejamentoFeriasRecessoDb, deletingAPlan)
{
    plano("ferias_planejamento", 1, 3, "2024-03-04", 10);
    plano("ferias_planejamento", 1, 4, "2024-04-08", 10);
    // Process 2 is the one of March 2024, the month of the first plan. This row is what blocks its
    // deletion.
    feriasCalculadas(1, 2, "2024-03-04", "2024-03-13", 10);
    // The result is the message to show: a text means refused, an empty string means deleted. The
    // row count afterwards confirms that a refusal leaves the plan in place.
    EXPECT_EQ(ExcluirPlanejamento(1, 3, 2024, tpFerias),
              "Planejamento não pode ser excluído: a folha já calculou as férias deste mês.");
    EXPECT_EQ(conta("select count(*) from ferias_planejamento where idpessoa = 1 and mes = 3"), 1);
    // The log is compared with its size just before the deletion, so entries written earlier do
    // not disturb the check that a deletion logs exactly one row.
    const int antes = conta("select count(*) from log_ocorrencias");
    EXPECT_EQ(ExcluirPlanejamento(1, 4, 2024, tpFerias), "");
    EXPECT_EQ(conta("select count(*) from ferias_planejamento where idpessoa = 1 and mes = 4"), 0);
    EXPECT_EQ(conta("select count(*) from log_ocorrencias"), antes + 1);
}

TEST_F(PlanejamentoFeriasRecessoDb, aNewVacationPlanIsSuggested)
{
    // 18 of the first period's 30 days taken, 12 left.
    feriasCalculadas(1, 1, "2023-02-06", "2023-02-23", 18, 12);
    // The form is declared before the entry because the entry calls back into it; it has to
    // outlive the entry.
    FormGravado form;
    TPlanFeriasCadastro e(form, 1, 4, 2024, 90, false, true);
    // Loads the person and, as there is no plan for April 2024, fills in the suggestion. All the
    // values read below come from this call.
    e.SetIdPessoa(1);
    ASSERT_TRUE(e.IsInserindo());
    EXPECT_EQ(e.GetDataInicioAquisicao(), EncodeDate(2022, 1, 10));
    // The suggested length is the balance of the oldest period that still has days: 30 - 18 = 12.
    // This is also why the acquisition period stays the one of 2022.
    EXPECT_EQ(e.GetDiasGozo(), 12);
    EXPECT_EQ(e.GetDataInicioGozo(), EncodeDate(2024, 4, 1));
    // Monday 01/04/2024: notice on the weekday on or before Saturday 02/03, receipt on Friday 29/03.
    EXPECT_EQ(e.GetDataAviso(), EncodeDate(2024, 3, 1));
    EXPECT_EQ(e.getDataRecibo(), EncodeDate(2024, 3, 29));
    // Monday + 12 days is a Saturday: the manager is asked, and the date stays until he accepts.
    EXPECT_EQ(e.GetDataRetorno(), EncodeDate(2024, 4, 13));
    ASSERT_EQ(form.perguntas.size(), 1u);
    // rfind with position 0 can match just at the start of the text, so this compares the
    // beginning of the question and leaves the suggested next day to other tests.
    EXPECT_EQ(form.perguntas[0].rfind("A data de retorno (13/04/2024) calculada é um Sábado", 0), 0u);
}

// Tries each limit of the plan on both sides, writing the fields of the record directly so that
// the setters do not adjust the other dates along the way.
TEST_F(PlanejamentoFeriasRecessoDb, vacationPlanRules)
{
    FormGravado form;
    TPlanFeriasCadastro e(form, 1, 4, 2024, 90, false, false);
    e.SetIdPessoa(1);
    ASSERT_TRUE(e.IsInserindo());
    TDataSet& r = *e.GetQueryPlanejamento();
    // Sets all the fields the checks depend on, so no case inherits a value from the one before.
    // The receipt is always two days before the start, which keeps it out of the way of the rule
    // being tried.
    const auto definir = [&](TDateTime inicio, int dias, TDateTime aviso, TDateTime retorno) {
        r.FieldByName("datainiciogozo").setAsDateTime(inicio);
        r.FieldByName("numdiasgozo").setAsInteger(dias);
        r.FieldByName("dataavisoferias").setAsDateTime(aviso);
        r.FieldByName("datareciboferias").setAsDateTime(IncDay(inicio, -2));
        r.FieldByName("dataretorno").setAsDateTime(retorno);
        r.FieldByName("datainicioaquisicao").setAsDateTime(EncodeDate(2023, 1, 10));
        r.FieldByName("datafimaquisicao").setAsDateTime(EncodeDate(2024, 1, 9));
        r.FieldByName("numdiasgozoori").setAsInteger(30);
    };
    // Compares whole messages. A changed wording would make a case that expects absence pass
    // unnoticed, so the same text appears in a case that expects it.
    const auto tem = [](const std::vector<std::string>& l, const std::string& m) {
        return std::find(l.begin(), l.end(), m) != l.end();
    };
    const TDateTime inicio = EncodeDate(2024, 4, 2); // a Tuesday
    // diasAviso counts days before the start and diasRetorno days after it. erro tells which list
    // to search, errors or warnings, and presente whether the message must be there. Other
    // messages that the same values cause are not looked at.
    struct Caso
    {
        const char* nome;
        int dias, diasAviso, diasRetorno;
        const char* mensagem;
        bool erro, presente;
    };
    const std::vector<Caso> casos = {
        {"30 days", 30, 30, 30, "Dias de gozo inválido", true, false},
        {"0 days", 0, 30, 30, "Dias de gozo inválido", true, true},
        {"31 days", 31, 30, 31, "Dias de gozo inválido", true, true},
        {"notice 30 days before", 30, 30, 30, "Data do aviso menor que 30 dias para o início do gozo", false, false},
        {"notice 29 days before", 30, 29, 30, "Data do aviso menor que 30 dias para o início do gozo", false, true},
        {"notice on the start day", 30, 0, 30, "Data do aviso deve ser menor que a data de início do gozo", true, true},
        {"return = start + days", 30, 30, 30, "Data de retorno não pode estar dentro do período de gozo", true, false},
        {"return a day early", 30, 30, 29, "Data de retorno não pode estar dentro do período de gozo", true, true},
        {"13 days", 13, 30, 13,
         "De acordo com a reforma trabalhista  Lei Nº (13.429/17), as férias precisam possuir pelo menos um dos "
         "perídos de gozo maior ou igual a 14 dias.",
         false, true},
        {"14 days", 14, 30, 14,
         "De acordo com a reforma trabalhista  Lei Nº (13.429/17), as férias precisam possuir pelo menos um dos "
         "perídos de gozo maior ou igual a 14 dias.",
         false, false},
    };
    for (const Caso& caso : casos)
    {
        // With the start on 02/04 and 30 for both distances, the notice falls on 03/03 and the
        // return on 02/05, the first day after the vacation. A return 29 days after the start is
        // 01/05, still the last day of it.
        definir(inicio, caso.dias, IncDay(inicio, -caso.diasAviso), IncDay(inicio, caso.diasRetorno));
        // Each call builds its lists anew: the warning of the 13-day case must be gone in the
        // 14-day case that follows.
        e.ValidarInformacoes();
        EXPECT_EQ(tem(caso.erro ? e.GetErros() : e.GetAvisos(), caso.mensagem), caso.presente) << caso.nome;
    }

    // Selling a third of 30 days: 10 sold, 20 enjoyed; 11 is refused.
    definir(inicio, 30, IncDay(inicio, -30), IncDay(inicio, 30));
    // The sale is taken out of the days enjoyed: 30 / 3 = 10 sold and 30 - 10 = 20 left.
    e.setPagaAbonoPecuniario(true);
    EXPECT_EQ(r.FieldByName("diasabonopecuniario").AsInteger(), 10);
    EXPECT_EQ(e.GetDiasGozo(), 20);
    const std::string terco = "O número de dias de abono pecuniário não pode ser superior a 1/3 dos dias de férias aos "
                              "quais o colaborador tem direito";
    e.ProcessarInformacoes();
    // The limit is a third of the days the person is entitled to, so the base is set to 30 again
    // after processing. That makes 10 the highest number accepted and 11 the first one refused.
    r.FieldByName("numdiasgozoori").setAsInteger(30);
    e.ValidarInformacoes();
    EXPECT_FALSE(tem(e.GetErros(), terco));
    r.FieldByName("diasabonopecuniario").setAsInteger(11);
    e.ValidarInformacoes();
    EXPECT_TRUE(tem(e.GetErros(), terco));
    // Switching the sale off restores the full 30 days, even though the days sold were last set to
    // 11.
    e.setPagaAbonoPecuniario(false);
    EXPECT_EQ(e.GetDiasGozo(), 30);
}

// Moves a 10-day vacation across the due date and checks that double pay counts just the days
// after it, not the whole vacation.
TEST_F(PlanejamentoFeriasRecessoDb, doublePayAfterTheConcessionPeriod)
{
    FormGravado form;
    TPlanFeriasCadastro e(form, 1, 4, 2024, 90, false, false);
    e.SetIdPessoa(1);
    TAvosFerias* avos = e.GetAvosFerias();
    ASSERT_NE(avos, nullptr);
    // Guards the access to index 1 below. Periods are numbered from 0, so at least two are needed.
    ASSERT_GE(avos->getQuantidadePeriodos(), 2);
    // The first period's vacation is due by the end of the second period.
    const TDateTime limite = DateOf(avos->getPeriodoAquisitivo(1).dataFim);
    TDataSet& r = *e.GetQueryPlanejamento();
    for (const auto& [diasDepois, dobro] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {5, 5}})
    {
        r.FieldByName("numdiasgozo").setAsInteger(10);
        // A vacation of 10 days ends 9 days after its start, so subtracting 9 puts the last day
        // exactly diasDepois days after the limit. Ending on the limit gives 0 double days, ending
        // 5 days later gives 5.
        r.FieldByName("datainiciogozo").setAsDateTime(IncDay(limite, diasDepois - 9));
        EXPECT_EQ(e.calcularFeriasDobro(), dobro) << diasDepois;
    }
}

TEST_F(PlanejamentoFeriasRecessoDb, aReturnOnSaturdayIsQuestioned)
{
    FormGravado form;
    TPlanFeriasCadastro e(form, 1, 4, 2024, 90, false, true);
    e.SetIdPessoa(1);
    // Loading the person may already have raised a question about the suggested return date.
    // Clearing the texts makes the count below refer to SetDataRetorno alone.
    form.perguntas.clear();
    // 13/04/2024 is a Saturday. The proposal has to pass over the Sunday too and arrive at Monday
    // 15/04.
    e.SetDataRetorno(EncodeDate(2024, 4, 13), true);
    ASSERT_EQ(form.perguntas.size(), 1u);
    EXPECT_EQ(form.perguntas[0],
              "A data de retorno (13/04/2024) calculada é um Sábado\nAlterar para o próximo dia útil "
              "(15/04/2024 - segunda-feira)?");
    EXPECT_EQ(form.tipos[0], TPerguntaPlanejamento::DataRetorno);
}

TEST_F(PlanejamentoFeriasRecessoDb, theReturnDateFollowsRealWorkingDays)
{
    // 01/05/2024 (a Wednesday) is a holiday everywhere; the person's mirror starts only on Monday 03/06/2024 and
    // gives Monday 10/06 a day-off schedule.
    inserir("tabela_feriados", {{"id", "7"}, {"nome", "'Dia do Trabalho'"}, {"dia", "1"}, {"mes", "5"}});
    // The two schedules differ in horariofolga: 71 is a working schedule and 72 a day off. The
    // name of 72 is what the question to the manager quotes.
    inserir("horariotrabalho", {{"id", "71"}, {"horario", "'Trabalho'"}, {"horariofolga", "'0'"}});
    inserir("horariotrabalho", {{"id", "72"}, {"horario", "'Folga semanal'"}, {"horariofolga", "'1'"}});
    // The series gives nine days, from 02/06 + 1 = 03/06 to 02/06 + 9 = 11/06. Only g = 8, which
    // is 10/06, gets the day-off schedule; 11/06 has to be in the mirror as the working day that
    // follows it.
    inserirLinhaTeste(*c, esquema, "pt_espelhoponto",
                      {{"id", "1000 + g"},
                       {"idpessoa", "1"},
                       {"dataponto", "date '2024-06-02' + g"},
                       {"prog_idhorario", "case when g = 8 then 72 else 71 end"}},
                      "from generate_series(1, 9) g");
    FormGravado form;
    TPlanFeriasCadastro e(form, 1, 4, 2024, 90, false, true);
    e.SetIdPessoa(1);
    ASSERT_TRUE(e.IsInserindo());
    // For a working day proximo equals retorno. For the others it is the day the question must
    // propose.
    struct Caso
    {
        TDateTime retorno, proximo;
        const char* pergunta; // empty: a working day, nothing is asked
    };
    const Caso casos[] = {
        // A plain Tuesday long before the mirror's first day is a working day: nothing moves it there.
        {EncodeDate(2024, 4, 30), EncodeDate(2024, 4, 30), ""},
        {EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 2),
         "A data de retorno (01/05/2024) calculada é um feriado\nAlterar para o próximo dia útil (02/05/2024 - "
         "quinta-feira)?"},
        {EncodeDate(2024, 5, 4), EncodeDate(2024, 5, 6),
         "A data de retorno (04/05/2024) calculada é um Sábado\nAlterar para o próximo dia útil (06/05/2024 - "
         "segunda-feira)?"},
        {EncodeDate(2024, 6, 10), EncodeDate(2024, 6, 11),
         "A data de retorno calculada (10/06/2024) equivale a: Folga semanal\nAlterar para o próximo dia útil "
         "(11/06/2024 - terça-feira)?"},
        // A working day of the mirror.
        {EncodeDate(2024, 6, 4), EncodeDate(2024, 6, 4), ""},
    };
    for (const Caso& caso : casos)
    {
        const std::string data = FormatDateTime("dd/mm/yyyy", caso.retorno);
        // The same date is tried in three ways that have to agree: the next working day, the plain
        // yes or no, and the question asked when the date is set.
        EXPECT_EQ(e.GetProxDataUtil(caso.retorno, false), caso.proximo) << data;
        EXPECT_EQ(e.ChecarDataUtil(caso.retorno), std::string(caso.pergunta).empty()) << data;
        form.perguntas.clear();
        e.SetDataRetorno(caso.retorno, true);
        EXPECT_EQ(e.GetDataRetorno(), caso.retorno) << data; // the date stays until the manager accepts
        if (std::string(caso.pergunta).empty())
        {
            EXPECT_TRUE(form.perguntas.empty()) << data;
        }
        else
        {
            ASSERT_EQ(form.perguntas.size(), 1u) << data;
            // Searches within the text rather than comparing all of it, so words around the
            // expected sentence do not fail the case.
            EXPECT_NE(form.perguntas[0].find(caso.pergunta), std::string::npos) << form.perguntas[0];
        }
    }
    // A typed start whose return falls on a plain working day long before the mirror keeps that return, unasked.
    form.perguntas.clear();
    // Length first, then start: the return is the start plus the days, and 02/04 + 28 is Tuesday
    // 30/04. With the suggested start of 01/04 the length alone gives Monday 29/04, so neither
    // call has a reason to ask.
    e.SetDiasGozo(28);
    e.SetDataInicioGozo(EncodeDate(2024, 4, 2));
    EXPECT_EQ(e.GetDataRetorno(), EncodeDate(2024, 4, 30));
    EXPECT_TRUE(form.perguntas.empty());
}

// Starts each case from a plan that passes, changes one thing and expects the matching refusal
// with no new row. The unchanged case comes first and proves that the base plan really is
// accepted.
TEST_F(PlanejamentoFeriasRecessoDb, theStatedRefusalsRefuseAndNothingIsSaved)
{
    // Another plan of the person in May; a leave that allows no collision in early June; a dismissal in March.
    plano("ferias_planejamento", 1, 5, "2024-05-06", 10);
    // Both kinds of movement below refer to this situation, so it is inserted before them.
    inserir("tabela_situacoes", {{"codigo", "'AF'"}, {"descricao", "'Afastado'"}});
    // permitecolisao at '0' is what makes this leave block a vacation; in the chart test the same
    // code is created with '1'.
    inserir("tabela_movimentacoes", {{"codigo", "'LI'"},
                                     {"descricaoresumida", "'Licença'"},
                                     {"permitecolisao", "'0'"},
                                     {"caracteristica", "'A'"},
                                     {"codsituacao", "'AF'"}});
    inserir(
        "tabela_movimentacoes",
        {{"codigo", "'DM'"}, {"descricaoresumida", "'Demissão'"}, {"caracteristica", "'R'"}, {"codsituacao", "'AF'"}});
    inserir("pessoas_movimentacoes", {{"id", "501"},
                                      {"idpessoa", "1"},
                                      {"codmovimentacao", "'LI'"},
                                      {"datainicial", "'2024-06-03'"},
                                      {"datafinal", "'2024-06-10'"}});
    // Double pay is only a warning here, so that the plan below passes as it stands.
    c->Execute("update portal_configuracao set planferposperconcessivo = '1'");
    // Counts the person's plans in all months, so a plan saved in an unexpected month would be
    // noticed too. It starts at 1 because of the plan in May.
    const auto planos = [&] { return conta("select count(*) from ferias_planejamento where idpessoa = 1"); };
    const int antes = planos();
    // mudar is the one change made to the passing plan. erro is the message it must cause, and a
    // null there marks the case that has to be saved.
    struct Caso
    {
        const char* nome;
        std::function<void(TPlanFeriasCadastro&, TDataSet&)> mudar;
        const char* erro;
    };
    // The plan of May runs from 06/05 to 15/05, so the start on 20/05 shares no day with it and is
    // still refused: the month itself is taken. That start also reaches the leave in June, but
    // each case looks for its own message and tolerates others.
    const std::vector<Caso> casos = {
        {"as it stands", [](TPlanFeriasCadastro&, TDataSet&) {}, nullptr},
        {"31 days", [](TPlanFeriasCadastro&, TDataSet& r) { r.FieldByName("numdiasgozo").setAsInteger(31); },
         "Dias de gozo inválido"},
        {"start outside the payroll month",
         [](TPlanFeriasCadastro&, TDataSet& r) { r.FieldByName("mes").setAsInteger(3); },
         "O Período para processamento não corresponde com o início do gozo"},
        {"no notice", [](TPlanFeriasCadastro&, TDataSet& r) { r.FieldByName("dataavisoferias").Clear(); },
         "Data do aviso não informada"},
        {"return within the vacation",
         [](TPlanFeriasCadastro&, TDataSet& r) { r.FieldByName("dataretorno").setAsDateTime(EncodeDate(2024, 4, 20)); },
         "Data de retorno não pode estar dentro do período de gozo"},
        {"receipt on the start day",
         [](TPlanFeriasCadastro&, TDataSet& r) {
             r.FieldByName("datareciboferias").setAsDateTime(EncodeDate(2024, 4, 2));
         },
         "Data do pagamento deve ser inferior ao início do gozo e maior ou igual a data do aviso"},
        {"a third sold and more",
         [](TPlanFeriasCadastro&, TDataSet& r) {
             r.FieldByName("abonopecuniario").setAsString("1");
             r.FieldByName("diasabonopecuniario").setAsInteger(11);
         },
         "O número de dias de abono pecuniário não pode ser superior a 1/3 dos dias de férias aos quais o colaborador "
         "tem direito"},
        {"no eSocial category",
         [&](TPlanFeriasCadastro&, TDataSet&) {
             // Changes the table after the entry has loaded the person, so the refusal shows that
             // the check reads the category at validation time. The loop puts the value back.
             c->Execute("update pessoas set codcategoriaesocial = null where id = 1");
         },
         "Categoria eSocial não informada no cadastro do colaborador"},
        {"the month of another plan",
         [](TPlanFeriasCadastro& e, TDataSet&) { e.SetDataInicioGozo(EncodeDate(2024, 5, 20)); },
         "Já existe férias programadas no período especificado para esta matrícula"},
        {"a leave that allows no collision",
         [](TPlanFeriasCadastro& e, TDataSet&) { e.SetDataInicioGozo(EncodeDate(2024, 6, 4)); },
         "Período de gozo em colisão com outra movimentação"},
        {"dismissed in the payroll month",
         [&](TPlanFeriasCadastro&, TDataSet&) {
             // The dismissal lies in April, the payroll month of the plan. It is inserted after
             // the entry was loaded and removed again by its id, 502, at the end of the round.
             inserir("pessoas_movimentacoes",
                     {{"id", "502"}, {"idpessoa", "1"}, {"codmovimentacao", "'DM'"}, {"datainicial", "'2024-04-15'"}});
         },
         "Colaborador está com movimentação definitiva (demitido) para o mês/ano de processamento"},
    };
    for (const Caso& caso : casos)
    {
        FormGravado form;
        // A new entry for each case keeps messages and field values from passing to the next one.
        // It must find no plan for April, which the assertion on IsInserindo confirms.
        TPlanFeriasCadastro e(form, 1, 4, 2024, 90, false, false);
        e.SetIdPessoa(1);
        ASSERT_TRUE(e.IsInserindo());
        TDataSet& r = *e.GetQueryPlanejamento();
        // A plan that passes: Tuesday 02/04 for 30 days, notice and receipt in time, back on Thursday 02/05.
        e.SetDiasGozo(30);
        e.SetDataInicioGozo(EncodeDate(2024, 4, 2));
        // The fields are written after the two setters, since setting the start recalculates dates
        // that depend on it and would overwrite values put there earlier.
        r.FieldByName("datainicioaquisicao").setAsDateTime(EncodeDate(2023, 1, 10));
        r.FieldByName("datafimaquisicao").setAsDateTime(EncodeDate(2024, 1, 9));
        r.FieldByName("dataavisoferias").setAsDateTime(EncodeDate(2024, 3, 1));
        r.FieldByName("datareciboferias").setAsDateTime(EncodeDate(2024, 3, 29));
        r.FieldByName("dataretorno").setAsDateTime(EncodeDate(2024, 5, 2));
        r.FieldByName("numdiasgozoori").setAsInteger(30);
        // The change comes last so that nothing after it can repair the plan before it is
        // validated.
        caso.mudar(e, r);
        // The page posts only what the checks let through.
        const bool aceito = e.ValidarInformacoes();
        if (aceito)
        {
            // Same order as on the page: validate, process, save. Saving without the check would
            // add a row for the refused cases and break the count below.
            e.ProcessarInformacoes();
            e.Gravar();
        }
        if (!caso.erro)
        {
            EXPECT_TRUE(aceito) << ::testing::PrintToString(e.GetErros());
            EXPECT_EQ(planos(), antes + 1);
            // Removes the saved plan so that April is free again. Otherwise the next entry would
            // open this plan for editing and the count would no longer start from antes.
            c->Execute("delete from ferias_planejamento where idpessoa = 1 and mes = 4");
            continue;
        }
        EXPECT_FALSE(aceito) << caso.nome;
        // The message may be one of several, so its presence is enough. Together with the
        // unchanged count it shows that the refusal had the expected reason.
        EXPECT_NE(std::find(e.GetErros().begin(), e.GetErros().end(), caso.erro), e.GetErros().end()) << caso.nome;
        EXPECT_EQ(planos(), antes) << caso.nome;
        // Undoes the two changes that cases make in the database. It runs after each refused case,
        // where it does nothing if the case touched only the record.
        c->Execute("update pessoas set codcategoriaesocial = '101' where id = 1");
        c->Execute("delete from pessoas_movimentacoes where id = 502");
    }
    // The same dismissal keeps the manager from opening a plan of the person in the chart.
    EXPECT_FALSE(demitidoNaCompetencia(1));
    // This time the dismissal is in March 2024, the open payroll month. The id 502 is free again
    // because the loop deleted it.
    inserir("pessoas_movimentacoes",
            {{"id", "502"}, {"idpessoa", "1"}, {"codmovimentacao", "'DM'"}, {"datainicial", "'2024-03-15'"}});
    EXPECT_TRUE(demitidoNaCompetencia(1));
}

// Two plans already use 10 + 10 = 20 days of the period. Another 11 would make 31 and is refused,
// while 10 reach the limit of 30 exactly and pass.
TEST_F(PlanejamentoFeriasRecessoDb, recessPlansHoldThirtyDaysPerPeriod)
{
    plano("recessos_planejamento", 2, 1, "2024-01-08", 10, "A", "2023-01-10", "2024-01-09");
    plano("recessos_planejamento", 2, 2, "2024-02-05", 10, "A", "2023-01-10", "2024-01-09");
    FormGravado form;
    TPlanejamentoRecessoCadastro e(form, 2, 4, 2024, 90, false, false);
    e.SetIdPessoa(2);
    ASSERT_TRUE(e.IsInserindo());
    TDataSet& r = *e.GetQueryPlanejamento();
    // The period must be the one of the two saved plans, because the sum is made for each
    // acquisition period.
    r.FieldByName("datainicioaquisicao").setAsDateTime(EncodeDate(2023, 1, 10));
    r.FieldByName("datafimaquisicao").setAsDateTime(EncodeDate(2024, 1, 9));
    const std::string limite = "Já existe planejamento de recesso ativo no período aquisitivo informado. A soma dos "
                               "dias de gozo de todos os recessos planejados, para o mesmo, não pode ultrapassar 30 "
                               "dias.";
    // The refused value goes first, so the second round also proves that an old error does not
    // stay in the list.
    for (const auto& [dias, recusado] : std::vector<std::pair<int, bool>>{{11, true}, {10, false}})
    {
        r.FieldByName("numdiasgozo").setAsInteger(dias);
        e.ValidarInformacoes();
        EXPECT_EQ(std::find(e.GetErros().begin(), e.GetErros().end(), limite) != e.GetErros().end(), recusado) << dias;
    }
    // The notice is exactly 30 days before the start.
    e.SetDataInicioGozo(EncodeDate(2024, 4, 8));
    // 08/04 less 30 days is 09/03, a Saturday. Unlike the notice of a vacation, it is not moved
    // back to a weekday.
    EXPECT_EQ(e.GetDataAviso(), EncodeDate(2024, 3, 9));
}
} // namespace

namespace
{
// Checks the texts shown beside the plan, first for somebody with two vacations taken from the
// same period and then for somebody with none.
TEST_F(PlanejamentoFeriasRecessoDb, theEntryShowsTheLastPeriodTaken)
{
    // The two rows use up one period step by step: 30 - 10 = 20 left, then 20 - 18 = 2 left. Both
    // are booked in process 1, so the last one has to be told by its dates and not by its process.
    feriasCalculadas(1, 1, "2022-12-01", "2022-12-10", 10, 20);
    feriasCalculadas(1, 1, "2023-02-06", "2023-02-23", 18, 2);
    FormGravado form;
    TPlanFeriasCadastro e(form, 1, 4, 2024, 90, false, false);
    e.SetIdPessoa(1);
    const TRotulosPlanejamento r = e.GetRotulos();
    EXPECT_EQ(r.ultimoPeriodoAquisitivo, "De  10/01/2022  à  09/01/2023");
    EXPECT_EQ(r.ultimoGozo, "De  06/02/2023  à  23/02/2023  -  18 dias");
    // Two days of the first period remain, so the new plan still belongs to that period and shows
    // the same dates as the last one taken.
    EXPECT_EQ(r.planejamento, "De  10/01/2022  à  09/01/2023");

    // Nothing taken: the texts of the last period are empty.
    TPlanFeriasCadastro outro(form, 3, 4, 2024, 91, false, false);
    // Employee 3 has no computed vacation and is opened by manager 91, who leads that team.
    outro.SetIdPessoa(3);
    EXPECT_EQ(outro.GetRotulos().ultimoPeriodoAquisitivo, "");
    EXPECT_EQ(outro.GetRotulos().ultimoGozo, "");
}

// Follows the start date through changes of the payroll month: it moves for a new plan when the
// month or year really changes, and stays for a plan already saved.
TEST_F(PlanejamentoFeriasRecessoDb, theRecessPayrollMonthMovesOnlyANewPlansStart)
{
    FormGravado form;
    TPlanejamentoRecessoCadastro e(form, 2, 4, 2024, 90, false, false);
    e.SetIdPessoa(2);
    ASSERT_TRUE(e.IsInserindo());
    TDataSet& r = *e.GetQueryPlanejamento();
    EXPECT_EQ(e.GetDataInicioGozo(), EncodeDate(2024, 4, 1));
    // Another month: the start goes to its first day and the notice 30 days before it.
    e.SetProcessamentoGozo(6, 2024, false);
    EXPECT_EQ(e.GetDataInicioGozo(), EncodeDate(2024, 6, 1));
    EXPECT_EQ(e.GetDataAviso(), EncodeDate(2024, 5, 2));
    // The same month again keeps a start the manager typed; another year moves it.
    e.SetDataInicioGozo(EncodeDate(2024, 6, 10));
    e.SetProcessamentoGozo(6, 2024, false);
    EXPECT_EQ(e.GetDataInicioGozo(), EncodeDate(2024, 6, 10));
    // The year is written to the record before the call, as an edited field would be. The entry
    // must still notice that 2025 is a change and move the start.
    r.FieldByName("ano").setAsInteger(2025);
    e.SetProcessamentoGozo(6, 2025, false);
    EXPECT_EQ(e.GetDataInicioGozo(), EncodeDate(2025, 6, 1));
    // Processing carries the chosen payroll month into the record; the check on mes reads it from
    // there.
    e.ProcessarInformacoes();
    EXPECT_EQ(r.FieldByName("mes").AsInteger(), 6);

    // A saved plan changes its payroll month, not its start.
    plano("recessos_planejamento", 2, 5, "2024-05-06", 10, "A", "2023-01-10", "2024-01-09");
    // Opens the plan just inserted for May, so this entry is in edit mode, as the assertion on
    // IsInserindo confirms.
    TPlanejamentoRecessoCadastro salvo(form, 2, 5, 2024, 90, false, false);
    salvo.SetIdPessoa(2);
    ASSERT_FALSE(salvo.IsInserindo());
    salvo.SetProcessamentoGozo(7, 2024, false);
    EXPECT_EQ(salvo.GetDataInicioGozo(), EncodeDate(2024, 5, 6));
    // After processing, the record has payroll month 7 while the vacation days still begin on
    // 06/05. The two may differ for a saved plan.
    salvo.ProcessarInformacoes();
    EXPECT_EQ(salvo.GetQueryPlanejamento()->FieldByName("mes").AsInteger(), 7);
}
} // namespace
