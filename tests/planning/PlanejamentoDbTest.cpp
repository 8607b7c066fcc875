// The work-scale roster's model and its actions. The model's cases run on a small fixture of the shared catalogue
// schema; the actions, which recalculate the mirror, on the demo company loaded for 15/03/2024. Each test works on
// the session's isolated connection in a transaction that it rolls back, as the roster page does in a request.
#include "CustomQuery.h"
#include "DataSet.h"
#include "EsquemaLido.h"
#include "Formatacao.h"
#include "LinhaTeste.h"
#include "QueryBuilder.h"
#include "funcoesBanco.h"
#include "support/PlanejamentoDbBase.h"
#include "uAlteracaoPlanejamento.h"
#include "uApiCommonsFP.h"
#include "uCompetenciaPonto.h"
#include "uEstruturaRH.h"
#include "uExceptionProcessoPonto.h"
#include "uListaPlanejamentoColaborador.h"
#include "uPlanejamentoEscala.h"
#include "uPontoProgramado.h"

#include <gtest/gtest.h>

namespace
{
std::string q(const std::string& s)
{
    return "'" + s + "'";
}

TDateTime marco(int d)
{
    return EncodeDate(2024, 3, d);
}

// Manager 90 leads team 1 with people 1 and 2 on the weekly scale "SEM": Monday 8 h 30, Tuesday 8 h, Wednesday a
// schedule of 00:00 (a whole day), Thursday a day off, Friday to Sunday 8 h. Person 1 is in punch group 1 all along;
// person 2 moves from group 1 to group 2 on Thursday 07/03/2024. March 2024 is open in both groups.
class PlanejamentoLidoDb : public PlanejamentoDbBase
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Catalogo); }

    void SetUp() override
    {
        PlanejamentoDbBase::SetUp();
        if (HasFatalFailure())
            return;
        inserir("competencias", {{"id", "1"}, {"mes", "3"}, {"ano", "2024"}});
        const auto horario = [&](const char* id, const char* folga, const char* carga, const char* entrada) {
            inserir("horariotrabalho",
                    {{"id", id},
                     {"horario", q(std::string("H") + id)},
                     {"horariofolga", q(folga)},
                     {"ch_diaria", carga ? q(std::string("1899-12-30 ") + carga) : "null"},
                     {"entrada1", entrada ? q(std::string("1899-12-30 ") + entrada) : "null"},
                     {"saida1", entrada ? "'1899-12-30 17:30'" : "null"}});
        };
        horario("1", "0", "08:30", "08:00");
        horario("2", "0", "08:00", "08:00");
        horario("3", "0", "00:00", "08:00");
        horario("9", "1", nullptr, nullptr);
        inserir("pt_escalas", {{"codigo", "'SEM'"}, {"nome", "'Semanal'"}, {"status", "'A'"}, {"tipoescala", "'S'"},
                               {"usatabelaferiado", "'N'"}});
        int ordem = 1;
        for (const char* h : {"1", "2", "3", "9", "2", "2", "2"})
            inserir("pt_escalas_formacao", {{"codescala", "'SEM'"}, {"idhorario", h}, {"ordem", std::to_string(ordem++)}});
        for (const char* g : {"1", "2"})
        {
            inserir("pt_grupos_batimentos",
                    {{"id", g}, {"nome", q(std::string("Grupo ") + g)}, {"controlaponto", "'S'"}, {"controlaacesso", "'N'"}});
            inserir("pt_periodos", {{"id", std::string("1") + g},
                                    {"idgrupobatimento", g},
                                    {"idcompetencia", "1"},
                                    {"datainicio", "'2024-03-01'"},
                                    {"datafim", "'2024-03-31'"},
                                    {"fechado", "'0'"},
                                    {"bloqueado", "'0'"}});
        }
        inserir("gpe_equipes", {{"id", "1"}, {"codigo", "'01'"}, {"nome", "'Equipe'"}});
        inserir("gpe_equipes_gestores", {{"idequipe", "1"}, {"idpessoa", "90"}, {"gestorsubniveis", "'0'"}});
        for (const char* id : {"1", "2", "90"})
        {
            inserir("pessoas", {{"id", id},
                                {"codigo", q(std::string("P") + id)},
                                {"nome", q(std::string("Pessoa ") + id)},
                                {"tipopessoa", "'F'"},
                                {"inativo", "'0'"},
                                {"dataadmissao", "'2020-01-01'"}});
            inserir("pt_pessoas_escalas", {{"idpessoa", id}, {"codescala", "'SEM'"}, {"datainicio", "'2020-01-01'"}});
        }
        for (const char* id : {"1", "2"})
            inserir("gpe_equipes_pessoas", {{"idequipe", "1"}, {"idpessoa", id}});
        inserir("pt_grupos_batimentos_pessoas", {{"idpessoa", "1"}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-01'"}});
        inserir("pt_grupos_batimentos_pessoas", {{"idpessoa", "2"},
                                                 {"idgrupobatimento", "1"},
                                                 {"datainicio", "'2020-01-01'"},
                                                 {"datafim", "'2024-03-06'"}});
        inserir("pt_grupos_batimentos_pessoas", {{"idpessoa", "2"}, {"idgrupobatimento", "2"}, {"datainicio", "'2024-03-07'"}});
        inserir("pt_grupos_batimentos_pessoas", {{"idpessoa", "90"}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-01'"}});
        for (const auto& [pessoa, periodo] : std::vector<std::pair<const char*, const char*>>{{"1", "11"}, {"2", "11"}, {"2", "12"}})
            inserir("pt_periodos_pessoas", {{"idpessoa", pessoa}, {"idperiodo", periodo}, {"bloqueado", "'0'"}});
    }

    // The manager's roster of the week 04/03/2024 to 10/03/2024 with the daily value given.
    std::unique_ptr<TDataSet> semana(TPlanejamento& p, const std::string& valor, const std::string& agrupamento = "H")
    {
        p.setFiltroPeriodo(marco(4), marco(10));
        p.setFiltroIDGestor(90);
        p.setCampoDiario(valor);
        p.setAgrupamento(agrupamento);
        p.Processar(0);
        return p.getPlanejamento();
    }
    const std::vector<std::string> dias{"04_03", "05_03", "06_03", "07_03", "08_03", "09_03", "10_03"};
};

TEST_F(PlanejamentoLidoDb, dailyHoursAsTheRosterShowsThem)
{
    struct Caso
    {
        const char *horas, *minutos, *esperado;
    };
    for (const Caso& caso : std::vector<Caso>{{"00", "", "24"}, {"", "", "0"}, {"08", "30", "8:30"}, {"08", "", "8"}})
        EXPECT_EQ(TPlanejamento::getCargaHorariaFormatada(caso.horas, caso.minutos), caso.esperado)
            << caso.horas << ":" << caso.minutos;

    // Through the roster: the schedule of 00:00 reads 24 and the day-off schedule, which has no hours, 0.
    TPlanejamentoEscala p;
    auto ds = semana(p, "ch_Diaria");
    ASSERT_TRUE(ds);
    EXPECT_EQ(linhas(*ds, dias), "1| - |8:30|8|24|0|8|8|8\n2| - |8:30|8|24|0|8|8|8");
    // Every daily value is in the row: the schedule code and the day-off mark of Thursday.
    ds->First();
    EXPECT_EQ(ds->FieldByName("idHorario_07_03").AsString(), "9");
    EXPECT_EQ(ds->FieldByName("horarioFolga_07_03").AsString(), "1");
    EXPECT_EQ(ds->FieldByName("codNomeEscala_04_03").AsString(), "SEM - Semanal");
    EXPECT_EQ(ds->FieldByName("idNomeHorario_04_03").AsString(), "1 - H1");
    EXPECT_EQ(p.getIndiceInicioDias() + 17 * 7, ds->FieldCount());
}

TEST_F(PlanejamentoLidoDb, planGroupingAndTheManagersOwnRow)
{
    // A plan from before the range to after it marks every day of it.
    inserir("ferias_planejamento", {{"idpessoa", "1"}, {"datainiciogozo", "'2024-03-01'"}, {"numdiasgozo", "20"},
                                    {"status", "'A'"}, {"mes", "3"}, {"ano", "2024"}});
    TPlanejamentoEscala p;
    auto ds = semana(p, "idHorario", "B");
    ASSERT_TRUE(ds);
    // Grouped by punch group, person 2 has a row for each group, each holding its own days; the manager has none.
    EXPECT_EQ(linhas(*ds, dias), "1|1 - Grupo 1|1|2|3|9|2|2|2\n2|1 - Grupo 1|1|2|3||||\n2|2 - Grupo 2||||9|2|2|2");
    for (ds->First(); !ds->Eof(); ds->Next())
    {
        if (ds->FieldByName("idPessoa").AsInteger() != 1)
            continue;
        for (const std::string& k : dias)
            EXPECT_EQ(ds->FieldByName("planejamento_ferias_" + k).AsString(), "Período: 01/03/2024 a 20/03/2024");
    }
}

TEST_F(PlanejamentoLidoDb, daysThatCannotBeChosen)
{
    TPlanejamentoEscala p;
    ASSERT_TRUE(semana(p, "idHorario"));
    inserir("ferias_planejamento", {{"idpessoa", "1"}, {"datainiciogozo", "'2024-03-08'"}, {"numdiasgozo", "2"},
                                    {"status", "'A'"}, {"mes", "3"}, {"ano", "2024"}});
    inserir("smt_agenda", {{"idpessoa", "1"}, {"dataagenda", "'2024-03-05 09:00'"}, {"tipoagenda", "'E'"},
                           {"codsituacaosmt", "'1'"}});
    inserir("treinamentos", {{"id", "1"}, {"nome", "'Brigada'"}, {"tiponatureza", "'E'"}});
    inserir("treinamento_aulas", {{"id", "1"}, {"idtreinamento", "1"}, {"dataaula", "'2024-03-06'"},
                                  {"descricaoaula", "'Teoria'"}, {"horainicio", "'1899-12-30 08:00'"},
                                  {"horafim", "'1899-12-30 12:30'"}});
    inserir("treinamento_participantes", {{"idtreinamento", "1"}, {"idpessoa", "1"}});
    inserir("tabela_movimentacoes", {{"codigo", "'15'"}, {"descricaoresumida", "'Licença'"}});
    c->Execute("update pt_espelhoponto set codmovimentacao = '15' where idpessoa = 1 and dataponto = '2024-03-07'");
    TAlteracaoPlanejamento alteracao(p, 90);
    struct Caso
    {
        int pessoa, dia;
        const char* motivo;
    };
    const std::vector<Caso> casos = {
        {1, 4, ""},
        {1, 5, "o dia tem exame externo"},
        {1, 6, "o dia tem treinamento externo"},
        {1, 7, "o dia tem movimentação"},
        {1, 8, "o dia tem férias planejadas"},
        {90, 4, "O colaborador não pertence às equipes do gestor"},
        {3, 4, "O colaborador não pertence às equipes do gestor"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(alteracao.motivoRecusa(*c, caso.pessoa, marco(caso.dia)), caso.motivo) << caso.pessoa << " " << caso.dia;
    // A closed period, or the person blocked in it, closes the day too; the block is read once, for the model's life.
    EXPECT_FALSE(p.colabBloqueado(2, 2, marco(8)));
    c->Execute("update pt_periodos_pessoas set bloqueado = '1' where idpessoa = 2 and idperiodo = 12");
    EXPECT_EQ(alteracao.motivoRecusa(*c, 2, marco(8)), "o dia tem período fechado ou bloqueado");
    EXPECT_FALSE(p.colabBloqueado(2, 2, marco(8)));
    TPlanejamentoEscala outro;
    ASSERT_TRUE(semana(outro, "idHorario"));
    EXPECT_TRUE(outro.colabBloqueado(2, 2, marco(8)));
    EXPECT_FALSE(outro.colabBloqueado(2, 1, marco(5)));
    c->Execute("update pt_periodos set fechado = '1' where id = 11");
    EXPECT_EQ(alteracao.motivoRecusa(*c, 1, marco(4)), "o dia tem período fechado ou bloqueado");
    // The exam and the training are the roster's side texts of their days (the projection takes the movement off the
    // day again: nothing in the personnel movements holds it).
    auto ds = semana(outro, "idHorario");
    ASSERT_TRUE(ds);
    ds->First();
    EXPECT_EQ(ds->FieldByName("exame_externo_05_03").AsString(), "Periódico");
    EXPECT_EQ(ds->FieldByName("treinamento_externo_06_03").AsString(), "Brigada\rAula: Teoria - Horário: 08h às 12h30\r\n");
}

TEST_F(PlanejamentoLidoDb, theEmployeesPlansStillToComeAreListed)
{
    const auto ferias = [&](const char* inicio, const char* aquisicao, const char* status, const char* gestor) {
        inserir("ferias_planejamento", {{"idpessoa", "1"}, {"datainiciogozo", q(inicio)}, {"numdiasgozo", "10"},
                                        {"datainicioaquisicao", q(aquisicao)}, {"status", q(status)},
                                        {"idgestor", gestor}, {"mes", "3"}, {"ano", "2024"}});
    };
    // Today is 15/03/2024: a plan of February goes, one on March's last day stays; a cancelled plan stays even
    // though a vacation took it up; the personnel department's plan has no planner.
    ferias("2024-02-28", "2022-01-01", "A", "90");
    ferias("2024-03-31", "2023-01-01", "A", "90");
    ferias("2024-05-02", "2021-01-01", "C", "null");
    ferias("2024-06-03", "2020-01-01", "A", "90");
    inserir("ferias", {{"idpessoa", "1"}, {"datainicioaquisicao", "'2021-01-01'"}, {"datainiciogozo", "'2024-05-02'"}});
    inserir("ferias", {{"idpessoa", "1"}, {"datainicioaquisicao", "'2020-01-01'"}, {"datainiciogozo", "'2024-06-03'"}});
    const auto lista = [](std::unique_ptr<TQueryBuilder> b) {
        const auto qy = b->CreateQuery(true);
        std::string r;
        for (qy->First(); !qy->Eof(); qy->Next())
            r += (r.empty() ? "" : " ") + FormatDateTime("dd/mm", qy->FieldByName("dataInicioGozo").AsDateTime()) + ":" +
                 TWebListaPlanejamentoColaborador::txtGestor(qy->FieldByName("nomeGestor").AsString(),
                                                             qy->FieldByName("nomeGestor").IsNull(), true) +
                 ":" + TWebListaPlanejamentoColaborador::txtStatus(qy->FieldByName("descStatus").AsString());
        return r;
    };
    EXPECT_EQ(lista(consultaFeriasPlanejadas(1, marco(15))), "02/05:(DP):Cancelado 31/03:Pessoa 90:Ativo");
    EXPECT_EQ(TWebListaPlanejamentoColaborador::txtSimNao("1") + TWebListaPlanejamentoColaborador::txtSimNao("0") +
                  TWebListaPlanejamentoColaborador::txtSimNao(""),
              "SimNão");

    // A recess plan goes once any recess has its acquisition start, whatever the recess's dates and time of day.
    inserir("recessos_planejamento", {{"idpessoa", "1"}, {"datainicioaquisicao", "'2023-08-01'"},
                                      {"datainiciogozo", "'2024-04-01'"}, {"numdiasgozo", "15"}, {"idgestor", "90"},
                                      {"mes", "4"}, {"ano", "2024"}});
    const auto recessos = [&] { return consultaRecessosPlanejados(1)->CreateQuery(true)->RecordCount(); };
    EXPECT_EQ(recessos(), 1);
    inserir("recessos", {{"idpessoa", "1"}, {"datainicioaquisicao", "'2023-08-01 10:30'"},
                         {"datainiciogozo", "'2024-09-01'"}, {"numdiasgozo", "5"}});
    EXPECT_EQ(recessos(), 0);
}

TEST_F(PlanejamentoLidoDb, teamVacationsFallingDueFromTenTwelfths)
{
    // Without an open payroll competence the list is empty.
    EXPECT_TRUE(TApiCommonsFP::getColaboradoresVencimentoFerias(90)->IsEmpty());
    inserir("fp_grupos_pagamento", {{"id", "1"}, {"nome", "'Folha'"}, {"tipofolha", "'M'"}});
    inserir("fp_processos", {{"id", "1"}, {"idcompetencia", "1"}, {"processo", "'fol'"}, {"idgrupopagamento", "1"},
                             {"fechado", "'0'"}, {"datainicio", "'2024-03-01'"}, {"datafim", "'2024-03-31'"}});
    // Person 1 has 9 twelfths, person 2 ten, and 90 (the manager, in his own team for this) and 3 (an intern) twelve.
    inserir("pessoas", {{"id", "3"}, {"codigo", "'P3'"}, {"nome", "'Pessoa 3'"}, {"tipopessoa", "'E'"}, {"inativo", "'0'"}});
    inserir("gpe_equipes_pessoas", {{"idequipe", "1"}, {"idpessoa", "3"}});
    inserir("gpe_equipes_pessoas", {{"idequipe", "1"}, {"idpessoa", "90"}});
    for (const auto& [pessoa, avos] : std::vector<std::pair<const char*, const char*>>{{"1", "9"}, {"2", "10"}, {"3", "12"}, {"90", "12"}})
        inserir("pessoas_periodos_aquisitivos", {{"idpessoa", pessoa}, {"mes", "3"}, {"ano", "2024"},
                                                 {"dataini", "'2023-06-01'"}, {"avos", avos}});
    inserir("ferias", {{"idpessoa", "2"}, {"datainicioaquisicao", "'2023-06-01'"}, {"datafimaquisicao", "'2024-05-31'"},
                       {"datainiciogozo", "'2024-01-08'"}, {"saldo", "10"}});
    auto ds = TApiCommonsFP::getColaboradoresVencimentoFerias(90);
    ASSERT_EQ(ds->RecordCount(), 1);
    ds->First();
    EXPECT_EQ(ds->FieldByName("idPessoa").AsString() + "|" + ds->FieldByName("AVOS").AsString() + "|" +
                  ds->FieldByName("status").AsString() + "|" +
                  FormatDateTime("dd/mm/yyyy", ds->FieldByName("FimPeriodoAquisitivo").AsDateTime()) + "|" +
                  FormatDateTime("dd/mm/yyyy", ds->FieldByName("INICIOGOZO").AsDateTime()),
              "2|10|SIM|31/05/2024|08/01/2024");
}

// Manager 3 of the demo and the first member of his on the commercial weekly scale in the fixed punch group (March
// 2024 open, February closed). Each test first lays the member's programmed days of March and April.
class AlteracaoPlanejamentoDemoDb : public PlanejamentoDbBase
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }

    void SetUp() override
    {
        PlanejamentoDbBase::SetUp();
        if (HasFatalFailure())
            return;
        contexto.atual = {"gestor", "Gestor da demonstração", 3};
        membro = std::stoi(um("select min(ev.id) from equipes_v ev join pt_pessoas_escalas pe on pe.idpessoa = ev.id "
                              "and pe.codescala = 'SEMC' join pt_grupos_batimentos_pessoas gp on gp.idpessoa = ev.id "
                              "and gp.idgrupobatimento = 1 where ev.idgestor = 3 and ev.id <> 3 and not exists "
                              "(select 1 from ferias_planejamento fp where fp.idpessoa = ev.id and fp.datainiciogozo "
                              "between '2024-01-01' and '2024-04-30')"));
        periodoMarco = std::stoi(um("select id from pt_periodos where idgrupobatimento = 1 and datainicio = "
                                    "'2024-03-01'"));
        modelo.setFiltroPeriodo(marco(1), EncodeDate(2024, 4, 30));
        modelo.setFiltroIDGestor(3);
        modelo.setCampoDiario("idHorario");
        modelo.Processar(membro);
    }
    void TearDown() override
    {
        ContextoTeste::entrar("sessao-outra");
        for (const auto& rotina : travadas)
            finalizarProcessamento(rotina);
        PlanejamentoDbBase::TearDown();
    }
    TDiaSelecionado dia(int pessoa, TDateTime data)
    {
        const std::string id = std::to_string(pessoa);
        return {pessoa, um("select codigo from pessoas where id = " + id),
                um("select nome from pessoas where id = " + id), data, EncodeTime(8, 0, 0)};
    }
    // "day:schedule:mark" of the member's (or another person's) mirror over the days.
    std::string programado(int de, int ate, int mes = 3, int pessoa = 0)
    {
        return um("select string_agg(extract(day from dataponto) || ':' || coalesce(prog_idhorario::text, '-') || ':' "
                  "|| coalesce(prog_idhorario_alt, '-'), ' ' order by dataponto) from pt_espelhoponto where idpessoa "
                  "= " + std::to_string(pessoa ? pessoa : membro) + " and dataponto between '2024-0" +
                  std::to_string(mes) + "-" + std::to_string(de) + "' and '2024-0" + std::to_string(mes) + "-" +
                  std::to_string(ate) + "'");
    }
    // Another member of the manager's on the commercial scale, with his March mirror laid out.
    int outroMembro()
    {
        const int outro = std::stoi(um(
            "select min(ev.id) from equipes_v ev join pt_pessoas_escalas pe on pe.idpessoa = ev.id and pe.codescala = "
            "'SEMC' join pt_grupos_batimentos_pessoas gp on gp.idpessoa = ev.id and gp.idgrupobatimento = 1 where "
            "ev.idgestor = 3 and ev.id not in (3, " + std::to_string(membro) + ") and not exists (select 1 from "
            "ferias_planejamento fp where fp.idpessoa = ev.id and fp.datainiciogozo between '2024-01-01' and "
            "'2024-04-30')"));
        modelo.Processar(outro);
        return outro;
    }

    TPlanejamentoEscala modelo;
    int membro = 0, periodoMarco = 0;
    std::vector<std::string> travadas;
};

// The roster lays a person's days together (the new days in one insert, the changed ones in one update): what it
// stores is what laying and writing each day by itself stores, over the team's March (rows to change, one of them
// with a schedule the user chose, one on a programmed day off) and April (no rows yet).
TEST_F(AlteracaoPlanejamentoDemoDb, theTeamsDaysAreStoredAsWhenEachDayIsWrittenByItself)
{
    const std::string m = std::to_string(membro);
    c->Execute("update pt_espelhoponto set prog_idhorario = 3, prog_idhorario_alt = 'U' where idpessoa = " + m +
               " and dataponto = '2024-03-12'");
    c->Execute("update pt_espelhoponto set prog_idhorario = 3, prog_horarioentrada = null where idpessoa = " + m +
               " and dataponto = '2024-03-13'");
    inserir("pt_ausencias",
            {{"idpessoa", m}, {"datainicio", "'2024-03-14'"}, {"datafim", "'2024-03-14'"}, {"idhorario", "0"}});
    // Every stored column but the id, by person and day.
    const auto retrato = [&](const std::string& pessoas) {
        return um("select string_agg((to_jsonb(t) - 'id')::text, E'\\n' order by t.idpessoa, t.dataponto) from "
                  "pt_espelhoponto t where t.dataponto between '2024-03-01' and '2024-04-30' and t.idpessoa in (" +
                  pessoas + ")");
    };
    c->Execute("savepoint um_a_um");
    TPlanejamentoEscala juntos;
    juntos.setFiltroPeriodo(marco(1), EncodeDate(2024, 4, 30));
    juntos.setFiltroIDGestor(3);
    juntos.setCampoDiario("idHorario");
    juntos.Processar(0);
    std::string pessoas;
    const std::unique_ptr<TDataSet> roster = juntos.getPlanejamento();
    ASSERT_TRUE(roster);
    for (roster->First(); !roster->Eof(); roster->Next())
        pessoas += (pessoas.empty() ? "" : ", ") + roster->FieldByName("idPessoa").AsString();
    ASSERT_NE(pessoas.find(m), std::string::npos);
    const std::string depois = retrato(pessoas);
    EXPECT_EQ(um("select prog_idhorario || prog_idhorario_alt from pt_espelhoponto where idpessoa = " + m +
                 " and dataponto = '2024-03-12'"),
              "3U");
    EXPECT_EQ(
        um("select prog_idhorario_alt from pt_espelhoponto where idpessoa = " + m + " and dataponto = '2024-03-14'"),
        "F");
    c->Execute("rollback to savepoint um_a_um");

    // Each person's stretch in each punch group, each day written as it is posted.
    const TPgResult trechos = c->executar(
        "select idpessoa, to_char(greatest(datainicio, '2024-03-01'), 'DD/MM/YYYY'), to_char(coalesce(datafim, "
        "'2024-04-30'), 'DD/MM/YYYY') from "
        "pt_grupos_batimentos_pessoas where idpessoa in (" +
        pessoas +
        ") and datainicio <= '2024-04-30' and "
        "(datafim is null or datafim >= '2024-03-01') order by idpessoa, datainicio");
    for (int i = 0; i < trechos.linhas(); ++i)
    {
        TPontoProgramado projecao(*c, StrToDate(trechos.valor(i, 1)), StrToDate(trechos.valor(i, 2)));
        projecao.setColaborador(std::stoi(trechos.valor(i, 0)));
        projecao.SetPodeApagarEspelho(false);
        projecao.processar();
    }
    EXPECT_EQ(depois, retrato(pessoas));
    // April's days were new, March's were there already.
    EXPECT_NE(um("select count(*) from pt_espelhoponto where idpessoa = " + m + " and dataponto >= '2024-04-01'"), "0");
}

TEST_F(AlteracaoPlanejamentoDemoDb, aChangeRunsPerStretchAndRecalculatesEachPeriodOnce)
{
    ASSERT_EQ(programado(11, 15), "11:2:- 12:2:- 13:2:- 14:2:- 15:2:-");
    c->Execute("update pt_espelhoponto set qtdhorastrab = null where idpessoa = " + std::to_string(membro));
    TAlteracaoPlanejamento alteracao(modelo, 3);
    // Monday, Tuesday and Thursday: two stretches, each undone and changed on its own, and one recalculation.
    EXPECT_EQ(alteracao.alterar({dia(membro, marco(14)), dia(membro, marco(11)), dia(membro, marco(12))}, "3"), "");
    const std::string m = std::to_string(membro);
    EXPECT_EQ(alteracao.getTrechos(), (std::vector<std::string>{m + ":11/03-12/03", m + ":14/03-14/03"}));
    EXPECT_EQ(alteracao.getRecalculos(), std::vector<std::string>{m + ":" + std::to_string(periodoMarco)});
    EXPECT_EQ(programado(11, 15), "11:3:U 12:3:U 13:2:- 14:3:U 15:2:-");
    // The recalculation wrote the days' hours again.
    EXPECT_NE(um("select count(qtdhorastrab) from pt_espelhoponto where idpessoa = " + m +
                 " and dataponto between '2024-03-01' and '2024-03-15'"),
              "0");
    // An unknown schedule is said and writes nothing.
    EXPECT_EQ(alteracao.alterar({dia(membro, marco(13))}, "999"), "Horário inválido");
    EXPECT_EQ(programado(13, 13), "13:2:-");
    // The undo brings the scale's schedule back on the day.
    EXPECT_EQ(alteracao.desfazer({dia(membro, marco(11))}), "");
    modelo.Processar(membro);
    EXPECT_EQ(programado(11, 12), "11:2:- 12:3:U");
}

TEST_F(AlteracaoPlanejamentoDemoDb, twoMembersSwapOrCopyTheirSchedulesDayByDay)
{
    const int outro = outroMembro();
    ASSERT_EQ(programado(11, 13, 3, outro), "11:2:- 12:2:- 13:2:-");
    TAlteracaoPlanejamento alteracao(modelo, 3);
    ASSERT_EQ(alteracao.alterar({dia(membro, marco(11)), dia(membro, marco(12))}, "3"), "");
    const TDiaSelecionado a = dia(membro, marco(11)), b = dia(outro, marco(11));
    // The swap covers the range only: each takes the other's schedule, marked as changed.
    modelo.TrocarPlanejamento(membro, a.matricula, a.nome, outro, b.matricula, b.nome, marco(12), marco(13));
    EXPECT_EQ(programado(11, 13), "11:3:U 12:2:U 13:2:U");
    EXPECT_EQ(programado(11, 13, 3, outro), "11:2:- 12:3:U 13:2:U");
    // The copy leaves the origin as it was.
    modelo.CopiarPlanejamento(membro, a.matricula, a.nome, outro, b.matricula, b.nome, marco(11), marco(11));
    EXPECT_EQ(programado(11, 11), "11:3:U");
    EXPECT_EQ(programado(11, 13, 3, outro), "11:3:U 12:3:U 13:2:U");
}

TEST_F(AlteracaoPlanejamentoDemoDb, twoMembersSwapOrCopyTheirScalesOverTheRange)
{
    const int outro = outroMembro();
    // The scale in force on each day from the 10th to the 13th.
    const auto escalas = [&](int pessoa) {
        return um("select string_agg((select codescala from pt_pessoas_escalas where idpessoa = " +
                  std::to_string(pessoa) +
                  " and datainicio <= d order by datainicio desc limit 1), ' ' order by d) from "
                  "generate_series('2024-03-10'::date, '2024-03-13', '1 day') d");
    };
    modelo.setCampoDiario("codigoEscala");
    TAlteracaoPlanejamento alteracao(modelo, 3);
    ASSERT_EQ(alteracao.alterar({dia(membro, marco(11)), dia(membro, marco(12))}, "SEMP"), "");
    ASSERT_EQ(escalas(membro), "SEMC SEMP SEMP SEMC");
    const TDiaSelecionado a = dia(membro, marco(11)), b = dia(outro, marco(11));
    modelo.TrocarPlanejamento(membro, a.matricula, a.nome, outro, b.matricula, b.nome, marco(11), marco(12));
    EXPECT_EQ(escalas(membro), "SEMC SEMC SEMC SEMC");
    EXPECT_EQ(escalas(outro), "SEMC SEMP SEMP SEMC");
    // The copy writes the destination only.
    modelo.CopiarPlanejamento(outro, b.matricula, b.nome, membro, a.matricula, a.nome, marco(12), marco(12));
    EXPECT_EQ(escalas(outro), "SEMC SEMP SEMP SEMC");
    EXPECT_EQ(escalas(membro), "SEMC SEMC SEMP SEMC");
}

TEST_F(AlteracaoPlanejamentoDemoDb, aChangeInNextMonthRecalculatesNextMonth)
{
    inserir("pt_periodos", {{"id", "900"},
                            {"idgrupobatimento", "1"},
                            {"idcompetencia", um("select idcompetencia from pt_periodos where id = " +
                                                 std::to_string(periodoMarco))},
                            {"datainicio", "'2024-04-01'"},
                            {"datafim", "'2024-04-30'"},
                            {"fechado", "'0'"},
                            {"bloqueado", "'0'"}});
    TAlteracaoPlanejamento alteracao(modelo, 3);
    EXPECT_EQ(alteracao.alterar({dia(membro, EncodeDate(2024, 4, 2))}, "3"), "");
    EXPECT_EQ(alteracao.getRecalculos(), std::vector<std::string>{std::to_string(membro) + ":900"});
    EXPECT_EQ(programado(1, 2, 4), "1:2:- 2:3:U");
}

TEST_F(AlteracaoPlanejamentoDemoDb, aLockHeldElsewhereRefusesTheChangeAndKeepsEverything)
{
    const std::string m = std::to_string(membro);
    const auto retrato = [&] {
        return um("select md5(string_agg(t::text, '|' order by t::text)) from pt_espelhoponto t where idpessoa = " + m) +
               um("select md5(string_agg(t::text, '|' order by t::text)) from pt_pessoas_escalas t where idpessoa = " + m);
    };
    ContextoTeste::entrar("sessao-outra");
    iniciarProcessamentoPonto(true, periodoMarco, membro);
    travadas.push_back("processamento_ponto_" + std::to_string(periodoMarco) + "_" + m);
    ContextoTeste::entrar("sessao-gestor");
    const std::string antes = retrato();
    for (const char* valor : {"idHorario", "codigoEscala"})
    {
        modelo.setCampoDiario(valor);
        TAlteracaoPlanejamento alteracao(modelo, 3);
        EXPECT_THROW(alteracao.alterar({dia(membro, marco(11)), dia(membro, marco(12))},
                                       std::string(valor) == "idHorario" ? "2" : "SEMP"),
                     TExceptionProcessoPonto)
            << valor;
        EXPECT_TRUE(alteracao.getTrechos().empty());
        EXPECT_EQ(retrato(), antes) << valor;
    }
}

TEST_F(AlteracaoPlanejamentoDemoDb, aDayOffSkipsWhoAlreadyHasAnAbsence)
{
    const int outro = std::stoi(um("select min(ev.id) from equipes_v ev join pt_grupos_batimentos_pessoas gp on "
                                   "gp.idpessoa = ev.id and gp.idgrupobatimento = 1 where ev.idgestor = 3 and ev.id "
                                   "not in (3, " + std::to_string(membro) + ") and not exists "
                                   "(select 1 from pessoas_movimentacoes pm where pm.idpessoa = ev.id and pm.datainicial <= '2024-04-30' and "
                                   "(pm.datafinal is null or pm.datafinal >= '2024-03-01')) and not exists (select 1 from "
                                   "ferias_planejamento fp where fp.idpessoa = ev.id and fp.datainiciogozo between "
                                   "'2024-01-01' and '2024-04-30')"));
    modelo.Processar(outro);
    const std::string m = std::to_string(membro), o = std::to_string(outro);
    inserir("pt_ausencias", {{"idpessoa", m}, {"datainicio", "'2024-03-12'"}, {"datafim", "'2024-03-12'"}});
    const auto ausencias = [&](const std::string& pessoa) {
        return um("select count(*) from pt_ausencias where idpessoa = " + pessoa + " and datainicio >= '2024-03-11'");
    };
    const auto justificativas = [&] {
        return um("select count(*) from pt_justificativas where idpessoa in (" + m + ", " + o +
                  ") and dataespelhoponto >= '2024-03-11'");
    };
    const std::string antes = justificativas();
    TAlteracaoPlanejamento alteracao(modelo, 3);
    const std::string aviso = alteracao.lancarFolga(
        {dia(membro, marco(11)), dia(membro, marco(12)), dia(outro, marco(11)), dia(outro, marco(12))}, Variant(0),
        Variant::Null());
    EXPECT_EQ(aviso.rfind("Já existe um lançamento no período selecionado para o colaborador:\n", 0), 0u) << aviso;
    EXPECT_EQ(std::count(aviso.begin(), aviso.end(), '\n'), 1) << aviso;
    EXPECT_EQ(ausencias(m), "1");
    EXPECT_EQ(ausencias(o), "2");
    // Without a justification only the absences are written.
    EXPECT_EQ(justificativas(), antes);
    EXPECT_EQ(alteracao.getRecalculos(), std::vector<std::string>{o + ":" + std::to_string(periodoMarco)});
}
} // namespace
