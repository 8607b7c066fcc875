// The calculation run on the demo company's time clock, as loaded for 15/03/2024: one person's run, its lock, its
// transaction and partial marker, and the collective run on its own thread. The runs commit, so the suite works on a
// demo schema of its own, built once.
#include "../data/support/PoolTeste.h"
#include "EsquemaLido.h"
#include "Formatacao.h"
#include "funcoesBanco.h"
#include "uCalculoPonto.h"
#include "uCalculoPontoColetivo.h"
#include "uEstruturaRH.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

namespace
{
// The texts of a run's error or warning lines after the person's header line.
std::vector<std::string> textosCritica(const TLinhasCritica& linhas)
{
    // Starting at index 1 also covers an empty list: the loop does not run and the result is
    // empty.
    std::vector<std::string> textos;
    for (size_t i = 1; i < linhas.size(); ++i)
        textos.push_back(linhas[i].texto);
    return textos;
}

// Rows that one test commits are still there for the next, so a new test has to remove what it
// adds. Each test gets its own connection c and starts in the session "sessao-gestor";
// "sessao-outra" plays the other holder of a lock.
class CalculoPontoDb : public PoolTeste
{
protected:
    // The suite's setup and teardown are static and have no fixture object, so the schema name and
    // the saved structure live in function-local statics.
    static std::string& esquemaSuite()
    {
        static std::string nome;
        return nome;
    }
    static std::unique_ptr<TEstruturaAbstract>& anterior()
    {
        static std::unique_ptr<TEstruturaAbstract> guardado;
        return guardado;
    }
    static void SetUpTestSuite()
    {
        // dbStruct is shared by the whole process. The exchange installs the new structure and
        // keeps the old one, which teardown puts back for the suites that follow.
        anterior() = std::exchange(dbStruct, std::make_unique<TEstruturaRH>());
        // The process id keeps two test processes that run at the same time on one machine from
        // building the same schema.
        esquemaSuite() = "calc_ponto_" + std::to_string(getpid());
        TADOConnection admin;
        admin.setParametros(parametrosPgTeste(""));
        admin.Open();
        montarEsquemaLido(admin, esquemaSuite(), TEsquemaLido::Demo);
    }
    static void TearDownTestSuite()
    {
        TADOConnection admin;
        admin.setParametros(parametrosPgTeste(""));
        admin.Open();
        // "if exists" lets the teardown pass when the schema was never made, and cascade takes its
        // tables along.
        admin.Execute("drop schema if exists " + esquemaSuite() + " cascade");
        dbStruct = std::move(anterior());
    }
    std::string esquemaCompartilhado() override { return esquemaSuite(); }

    void SetUp() override
    {
        PoolTeste::SetUp();
        if (HasFatalFailure())
            return;
        // Fixes today at 15 March 2024, 10:30. The partial marker, the choice of days left
        // unprocessed and the expected missing punches of the 15th depend on it.
        contexto.relogio = [] { return EncodeDateTime(2024, 3, 15, 10, 30, 0); };
        c = conectar();
        ContextoTeste::entrar("sessao-gestor");
    }
    void TearDown() override
    {
        // A test that stops early leaves its lock with the session that took it, so each noted
        // routine is finished under both sessions. Routines that a test has already released go
        // through here once more.
        for (const char* sessao : {"sessao-gestor", "sessao-outra"})
        {
            ContextoTeste::entrar(sessao);
            for (const auto& rotina : travadas)
                finalizarProcessamento(rotina);
        }
        c.reset();
        PoolTeste::TearDown();
    }

    // First column of the first row, as text. Many queries here are aggregates because those
    // return a row even when nothing matches, and coalesce then replaces the null by a text that
    // can be compared.
    std::string um(const std::string& sql) { return c->executar(sql).valor(0, 0); }

    // The first person on office hours of the fixed group.
    int pessoa()
    {
        // min() makes the choice the same in each test, and stoi throws when the text is no
        // number, so a demo without such a person stops the test here.
        return std::stoi(um("select min(p.id) from pessoas p join pt_pessoas_escalas e on e.idpessoa = p.id and "
                            "e.codescala = 'SEMC' join pt_grupos_batimentos_pessoas g on g.idpessoa = p.id join "
                            "pt_grupos_batimentos gb on gb.id = g.idgrupobatimento and gb.tipogrupo = 'N'"));
    }
    int grupo(int idPessoa)
    {
        // Counts on one assignment for the person: with several, the row read would be whichever
        // the database returns first.
        return std::stoi(um("select idgrupobatimento from pt_grupos_batimentos_pessoas where idpessoa = " +
                            std::to_string(idPessoa)));
    }
    // The group's open period, March 2024.
    int periodo(int idGrupo)
    {
        return std::stoi(um("select id from pt_periodos where datainicio = '2024-03-01' and idgrupobatimento = " +
                            std::to_string(idGrupo)));
    }
    // The run is only prepared, so a test can ask isParcial() before it or read the error and
    // warning lists after it. The period is looked up through the person's group, so that group
    // needs a period starting on 1 March 2024.
    std::unique_ptr<TCalculoPonto> individual(int idPessoa, TDateTime inicio, TDateTime fim)
    {
        auto calculo = std::make_unique<TCalculoPonto>(*c, periodo(grupo(idPessoa)), inicio, fim);
        calculo->setColaborador(idPessoa);
        calculo->setIndividual(true);
        calculo->setGrupoBatimento(std::to_string(grupo(idPessoa)));
        return calculo;
    }
    // What the run writes, as one fingerprint per table.
    std::string retrato()
    {
        // The rows are sorted as text before hashing, so their physical order does not matter, and
        // an empty table gives an empty hash. Each hash follows its table's name, so a failed
        // comparison shows which table changed. The lock table is included, so a lock left behind
        // shows as well.
        std::string r;
        for (const char* tabela : {"pt_espelhoponto", "pt_periodos_pessoas", "pt_bh_movimentacoes", "pt_calculado",
                                   "pt_movim_refeicao", "pt_batimentos", "controle_processamento"})
            r += std::string(tabela) + "=" +
                 um(std::string("select coalesce( md5( string_agg( t::text, '|' order by t::text ) ), '' ) from ") +
                    tabela + " t") +
                 "\n";
        return r;
    }
    // The mirror days of the person as "day:trab/extras/faltas/irregularidade".
    std::string dias(int idPessoa, int de, int ate)
    {
        // A missing time prints as "-" and a missing irregularity as 0, so "9:-/-/-/0" is a day
        // with no figures at all. The lower date bound keeps the same day numbers of earlier
        // months out.
        return um("select string_agg( extract( day from dataponto ) || ':' || coalesce( to_char( qtdhorastrab, "
                  "'HH24:MI' ), '-' ) || '/' || coalesce( to_char( qtdhorasextras, 'HH24:MI' ), '-' ) || '/' || "
                  "coalesce( to_char( qtdhorasfalta, 'HH24:MI' ), '-' ) || '/' || coalesce( irregularidade, 0 ), "
                  "' ' order by dataponto ) from pt_espelhoponto where idpessoa = " +
                  std::to_string(idPessoa) + " and extract( day from dataponto ) between " + std::to_string(de) +
                  " and " + std::to_string(ate) + " and dataponto >= '2024-03-01'");
    }

    std::unique_ptr<TADOConnection> c;
    // Names of the locks a test has taken, for TearDown to release.
    std::vector<std::string> travadas;
};

// Runs that fail on the second person they calculate.
class TCalculoComFalha : public TCalculoPonto
{
public:
    using TCalculoPonto::TCalculoPonto;
    // The count goes up before the check, so the second call throws before the base class sees
    // that person, while the first person has gone through. The rollback therefore has work to
    // undo.
    void setPessoaProc(int idPessoa) override
    {
        if (++pessoas == 2)
            throw EBaseException("falha provocada no segundo colaborador");
        TCalculoPonto::setPessoaProc(idPessoa);
    }
    int pessoas = 0;
};

TEST_F(CalculoPontoDb, aPersonsMonthEndsInItsMirrorAndStatusRow)
{
    const int id = pessoa();
    auto calculo = individual(id, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    // The irregularity is a bit mask, and the numbers in brackets below are bit positions. Day 8
    // has bits 1, 2, 3 and 8: 2 + 4 + 8 + 256 = 270. Day 6 has 3 and 28: 8 + 268435456 =
    // 268435464. Day 11 has 7 and 26: 128 + 67108864 = 67108992. Bit 11 alone is 2048.
    calculo->processar();
    EXPECT_TRUE(calculo->getErros().empty());
    // Office hours 08:00-12:00 13:00-17:00 with a one-hour break; tolerances of 10 min, a daily overtime limit of
    // 2:00 and a daily delay limit of 0:30. Worked out by hand from the demo's punches:
    // 1st: 08:04-12:03 13:03-17:04, 8:00 worked, every deviation within tolerance.
    // 6th: 08:01-12:00 12:25-17:01, 8:35 worked; a 25-min break: irregular break (3) and intra-day rest (28).
    // 8th and 15th (today): no punches: the day missed (8), no entry (1), no exit (2), break punches missing (3).
    // 11th: 07:58-12:01 13:02-19:18, 10:19 worked; 2:20 of overtime beyond the daily limit, all of it counts, above
    // the regular limit (7) and above two hours (26).
    // Weekends have no schedule; days after today are not processed (11).
    EXPECT_EQ(dias(id, 1, 17), "1:08:00/-/-/0 2:-/-/-/0 3:-/-/-/0 4:07:59/-/-/0 5:07:58/-/-/0 "
                               "6:08:35/-/-/268435464 7:08:03/-/-/0 8:-/-/08:00/270 9:-/-/-/0 10:-/-/-/0 "
                               "11:10:19/02:20/-/67108992 12:08:00/-/-/0 13:07:59/-/-/0 14:07:56/-/-/0 "
                               "15:-/-/08:00/270 16:-/-/-/2048 17:-/-/-/2048");
    // The range runs to the 31st, so the rest of the month has to look like the 16th: bit 11 alone
    // and no worked hours.
    EXPECT_EQ(um("select count(*) from pt_espelhoponto where idpessoa = " + std::to_string(id) +
                 " and dataponto > '2024-03-15' and ( irregularidade <> 2048 or qtdhorastrab is not null )"),
              "0");
    // The two literals below join into "1015/03/2024 10:30": processado 1, processadoCritica 0,
    // and then the partial marker, which holds the fixed clock because the range ends after today.
    EXPECT_EQ(um("select processado || processadoCritica || coalesce( to_char( processadoParcial, "
                 "'DD/MM/YYYY HH24:MI' ), '-' ) from pt_periodos_pessoas where idpessoa = " +
                 std::to_string(id) + " and idperiodo = " + std::to_string(periodo(grupo(id)))),
              "10"
              "15/03/2024 10:30");
    // A finished run leaves no lock row behind.
    EXPECT_EQ(um("select count(*) from controle_processamento"), "0");
}

TEST_F(CalculoPontoDb, aRangeEndingAfterTodayIsPartial)
{
    const int id = pessoa();
    // The ends lie one day after today, on it and one day before it; only the first makes the run
    // partial. The order matters: the partial case writes the marker, so the "-" of the next case
    // shows that a full run clears it.
    const struct
    {
        TDateTime fim;
        bool parcial;
        const char* marcador;
    } casos[] = {
        {EncodeDate(2024, 3, 16), true, "15/03/2024 10:30"},
        {EncodeDate(2024, 3, 15), false, "-"},
        {EncodeDate(2024, 3, 14), false, "-"},
    };
    for (const auto& caso : casos)
    {
        auto calculo = individual(id, EncodeDate(2024, 3, 1), caso.fim);
        EXPECT_EQ(calculo->isParcial(), caso.parcial);
        calculo->processar();
        EXPECT_EQ(um("select coalesce( to_char( processadoParcial, 'DD/MM/YYYY HH24:MI' ), '-' ) from "
                     "pt_periodos_pessoas where idpessoa = " +
                     std::to_string(id) + " and idperiodo = " + std::to_string(periodo(grupo(id)))),
                  caso.marcador)
            << DateToStr(caso.fim);
    }
}

TEST_F(CalculoPontoDb, aRunHeldBySomeoneElseIsRefusedAndChangesNothing)
{
    const int id = pessoa();
    const int idPeriodo = periodo(grupo(id));
    // The name given here is the one the refusal has to show.
    contexto.atual = {"bruno", "Bruno Dias", 9};
    // A person's run must give way to two locks: the one on that person in the period and the
    // collective one on the whole period.
    for (const bool individualOutro : {true, false})
    {
        SCOPED_TRACE(individualOutro ? "the person's lock" : "the period's collective lock");
        ContextoTeste::entrar("sessao-outra");
        iniciarProcessamentoPonto(individualOutro, idPeriodo, id);
        // The lock is released by name, so the name is built here: for period 10 and person 7,
        // "processamento_ponto_10_7" for the person and "processamento_ponto_10" for the
        // collective run.
        const std::string rotina =
            "processamento_ponto_" + std::to_string(idPeriodo) + (individualOutro ? "_" + std::to_string(id) : "");
        // Noted before the run is tried, so TearDown releases the lock even if the test ends
        // early.
        travadas.push_back(rotina);
        ContextoTeste::entrar("sessao-gestor");
        // Taken while the other session holds the lock, because the lock table is part of the
        // fingerprint.
        const std::string antes = retrato();
        auto calculo = individual(id, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15));
        // A try block instead of EXPECT_THROW, because the message is checked too. Only its
        // beginning is compared, as the machine name that follows differs from place to place.
        try
        {
            calculo->processar();
            ADD_FAILURE() << "the run was not refused";
        }
        catch (const TExceptionProcessoPonto& e)
        {
            EXPECT_EQ(std::string(e.what()).rfind("O processamento do ponto está sendo executado por Bruno Dias na "
                                                  "máquina ",
                                                  0),
                      0u)
                << e.what();
        }
        EXPECT_EQ(retrato(), antes);
        // The lock is released by the session that took it, and before the next case, which must
        // meet only its own lock.
        ContextoTeste::entrar("sessao-outra");
        finalizarProcessamento(rotina);
    }
}

TEST_F(CalculoPontoDb, aFailingRunLeavesMirrorPunchesAndStatusRowsAsTheyWere)
{
    const int idGrupo = grupo(pessoa());
    // Two different people of the group: the mirror row is altered on one and the punches on the
    // other, so the rollback is checked on two tables and two people.
    const std::string primeiro = um("select min(idpessoa) from pt_grupos_batimentos_pessoas where idgrupobatimento = " +
                                    std::to_string(idGrupo));
    const std::string segundo = um("select min(idpessoa) from pt_grupos_batimentos_pessoas where idgrupobatimento = " +
                                   std::to_string(idGrupo) + " and idpessoa > " + primeiro);
    // The group's days laid down once; then a stale figure on the first person's day that any run rewrites, and
    // punches of the second person not yet assigned to anybody, which any run assigns.
    TCalculoPonto inicial(*c, periodo(idGrupo), EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15));
    inicial.setGrupoBatimento(std::to_string(idGrupo));
    inicial.processar();
    // Times of day are stored on 1899-12-30, day zero of TDateTime, so one hour is written as
    // 01:00 on that date.
    c->Execute("update pt_espelhoponto set qtdhorastrab = '1899-12-30 01:00' where idpessoa = " + primeiro +
               " and dataponto = '2024-03-04'");
    c->Execute("update pt_batimentos set idpessoa = null where idpessoa = " + segundo +
               " and databatimento = '2024-03-04'");
    // Taken after both changes, so equality later means that the stale 01:00 and the unassigned
    // punches are back, and not merely that the figures are right.
    const std::string antes = retrato();

    TCalculoComFalha falha(*c, periodo(idGrupo), EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15));
    falha.setGrupoBatimento(std::to_string(idGrupo));
    EXPECT_THROW(falha.processar(), EBaseException);
    // Two calls show that the run got past the first person before it failed.
    EXPECT_EQ(falha.pessoas, 2);
    EXPECT_EQ(retrato(), antes);
    // The failure is thrown and also kept as the last error line, under a fixed heading and a
    // carriage return. The list lives in the object, so the rollback does not empty it.
    ASSERT_FALSE(falha.getErros().empty());
    EXPECT_EQ(falha.getErros().back().texto,
              "Ocorreu a seguinte falha no processamento do ponto:\rfalha provocada no segundo colaborador");

    // The same run without the failure changes both.
    TCalculoPonto calculo(*c, periodo(idGrupo), EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15));
    calculo.setGrupoBatimento(std::to_string(idGrupo));
    calculo.processar();
    // Without this second half, the equality above would also hold if a run never touched these
    // rows.
    EXPECT_NE(um("select to_char( qtdhorastrab, 'HH24:MI' ) from pt_espelhoponto where idpessoa = " + primeiro +
                 " and dataponto = '2024-03-04'"),
              "01:00");
    EXPECT_EQ(um("select count(*) from pt_batimentos where idpessoa is null and databatimento = '2024-03-04'"), "0");
}

TEST_F(CalculoPontoDb, insideACallersTransactionTheCommitIsTheCallers)
{
    const int id = pessoa();
    const std::string dia = "select coalesce( to_char( qtdhorastrab, 'HH24:MI' ), '-' ) from pt_espelhoponto where "
                            "idpessoa = " +
                            std::to_string(id) + " and dataponto = '2024-03-04'";
    // This run commits the right figure, 07:59. The update after it commits a wrong 01:00, so each
    // later reading tells whether a recalculation is visible.
    individual(id, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15))->processar();
    c->Execute("update pt_espelhoponto set qtdhorastrab = '1899-12-30 01:00' where idpessoa = " + std::to_string(id) +
               " and dataponto = '2024-03-04'");
    // A second connection sees only what has been committed, so comparing it with c tells a
    // written figure from a committed one.
    auto outra = conectar();
    c->BeginTrans();
    individual(id, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15))->processar();
    // Inside the transaction c reads the recalculated 07:59, while the other connection still
    // reads 01:00.
    EXPECT_EQ(um(dia), "07:59");
    EXPECT_EQ(outra->executar(dia).valor(0, 0), std::string("01:00")); // not committed by the run
    // No lock row is visible from outside either, although the caller's transaction is still open.
    EXPECT_EQ(outra->executar("select count(*) from controle_processamento").valor(0, 0), std::string("0"));
    // The caller's rollback takes the run's figures with it, and the day goes back to 01:00.
    c->RollbackTrans();
    EXPECT_EQ(um(dia), "01:00");
    // On its own it commits.
    individual(id, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15))->processar();
    EXPECT_EQ(outra->executar(dia).valor(0, 0), std::string("07:59"));
}

TEST_F(CalculoPontoDb, aWeekWithoutADayOfRestIsMarkedOnItsSeventhDay)
{
    // The second office-hours person works every day of the week from the last week of February on. The mirror holds
    // nothing before March, so the count starts on Friday the 1st: its seventh day is Thursday the 7th, which also
    // has other irregularities of its own, and the 14th.
    const std::string id = um("select min(p.id) from pessoas p join pt_pessoas_escalas e on e.idpessoa = p.id and "
                              "e.codescala = 'SEMC' where p.id > " +
                              std::to_string(pessoa()));
    // max() skips nulls, so a row of the scale without a schedule does not disturb the choice.
    const std::string horario = um("select max(idhorario) from pt_escalas_formacao where codescala = 'SEMC'");
    c->Execute("insert into pt_escalas (codigo, nome, tipoEscala, status, usaTabelaFeriado, dataVigenciaInicio) "
               "values ('SETE', 'Sete dias', 'S', 'A', 'N', '2024-01-01')");
    // All seven places of the scale get the same working schedule, so no day of the week is left
    // for rest.
    for (int ordem = 1; ordem <= 7; ++ordem)
        c->Execute("insert into pt_escalas_formacao (codEscala, ordem, idHorario) values ('SETE', " +
                   std::to_string(ordem) + ", " + horario + ")");
    // 26 February 2024 is a Monday, before the range, so the new scale already holds on 1 March.
    c->Execute("insert into pt_pessoas_escalas (idPessoa, codEscala, dataInicio) values (" + id +
               ", 'SETE', '2024-02-26')");
    auto calculo = individual(std::stoi(id), EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15));
    calculo->processar();
    // The & picks out bit 30, 1073741824, whatever other bits the day has, which the 7th needs.
    // Counting from the 1st, the seventh day is the 7th; the count then starts over on the 8th and
    // reaches seven on the 14th.
    const std::string marcados = um("select string_agg( extract( day from dataponto )::text, ',' order by dataponto ) "
                                    "from pt_espelhoponto where idpessoa = " +
                                    id + " and dataponto between '2024-03-01' and '2024-03-15' and irregularidade & " +
                                    std::to_string(1 << 30) + " <> 0");
    // The marks have been read by now. The assignment is removed first, then the person is
    // calculated again on the usual scale, so the mirror no longer shows the seven-day week. Only
    // after that are the scale's places and the scale itself deleted.
    c->Execute("delete from pt_pessoas_escalas where codEscala = 'SETE'");
    individual(std::stoi(id), EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15))->processar();
    c->Execute("delete from pt_escalas_formacao where codEscala = 'SETE'; delete from pt_escalas where codigo = "
               "'SETE'");
    EXPECT_EQ(marcados, "7,14");
}

TEST_F(CalculoPontoDb, standbyHoursAndTheirClashesWithTheNormalDay)
{
    const int id = pessoa();
    const std::string pessoaId = std::to_string(id);
    // The standby schedule is set by updating mirror rows, so a first run has to create them.
    individual(id, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15))->processar();
    // Entry and exit are both written on 1899-12-30, also for 19:00 to 07:00, where the exit is
    // the earlier time of day and the schedule crosses midnight.
    const auto horario = [&](int idHorario, const char* nome, const char* entrada, const char* saida,
                             const char* carga) {
        c->Execute("insert into horariotrabalho (id, horario, horarioFolga, entrada, saida, entrada1, saida1, "
                   "ch_diaria) values (" +
                   std::to_string(idHorario) + ", '" + nome + "', '0', '1899-12-30 " + entrada + "', '1899-12-30 " +
                   saida + "', '1899-12-30 " + entrada + "', '1899-12-30 " + saida + "', '1899-12-30 " + carga + "')");
    };
    // The ids start at 990001 so that the cleanup can pick these schedules by range.
    horario(990001, "Sobreaviso noturno", "19:00", "07:00", "12:00");
    horario(990002, "Sobreaviso da tarde", "16:00", "20:00", "04:00");
    horario(990003, "Sobreaviso sem carga", "19:00", "23:00", "00:00");
    const auto sobreaviso = [&](const char* dia, int idHorario) {
        c->Execute("update pt_espelhoponto set prog_idHorarioSobreaviso = " + std::to_string(idHorario) +
                   " where idpessoa = " + pessoaId + " and dataponto = '" + dia + "'");
    };
    // One case for each day: the 4th is standby without work, the 5th standby with a call-out, the
    // 6th a standby from 16:00 that overlaps the normal day ending at 17:00, and the 7th a
    // schedule whose daily load is zero.
    sobreaviso("2024-03-04", 990001);
    sobreaviso("2024-03-05", 990001);
    sobreaviso("2024-03-06", 990002);
    sobreaviso("2024-03-07", 990003);
    // A call-out on the 5th from 22:00 to 23:30.
    const std::string cracha = um("select numcracha from pt_batimentos where idpessoa = " + pessoaId + " limit 1");
    for (const char* hora : {"22:00", "23:30"})
        c->Execute("insert into pt_batimentos (idpessoa, numcracha, databatimento, horabatimento) values (" + pessoaId +
                   ", '" + cracha + "', '2024-03-05', '1899-12-30 " + hora + "')");

    auto calculo = individual(id, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15));
    calculo->processar();
    const std::string horas =
        um("select string_agg( extract( day from dataponto ) || '=' || coalesce( to_char( qtdHorasSobreaviso, "
           "'HH24:MI' ), '-' ), ' ' order by dataponto ) from pt_espelhoponto where idpessoa = " +
           pessoaId + " and dataponto between '2024-03-04' and '2024-03-07'");
    // The hours have been read, so the setup can go before the checks. The lower limit of 22:00
    // removes the two call-out punches and keeps the ordinary ones of the 5th.
    c->Execute("update pt_espelhoponto set prog_idHorarioSobreaviso = null where prog_idHorarioSobreaviso >= 990001; "
               "delete from horariotrabalho where id >= 990001; delete from pt_batimentos where idpessoa = " +
               pessoaId + " and databatimento = '2024-03-05' and horabatimento >= '1899-12-30 22:00'");
    // The 4th gets the full 12:00. On the 5th the call-out from 22:00 to 23:30 takes 1:30 off,
    // which leaves 10:30. The clash on the 6th and the zero load on the 7th give no standby hours.
    EXPECT_EQ(horas, "4=12:00 5=10:30 6=- 7=-");
    const std::vector<std::string> erros = textosCritica(calculo->getErros());
    // The demo's group pays no standby event, which the events report.
    EXPECT_EQ(erros, (std::vector<std::string>{
                         "Evento de sobreaviso não informado no grupo de batimento",
                         "O horario de sobreaviso 990003 - Sobreaviso sem carga, está com a carga horária zerada",
                         "O horário definido para sobreaviso está em choque com o horário normal"}));
    // Three texts and the person's header line make four. It is an ASSERT because back() is read
    // next.
    ASSERT_EQ(calculo->getErros().size(), 4u);
    // The detail names the normal schedule by id and trimmed name, so the expected text is read
    // from the mirror row of the 6th instead of being fixed here.
    const std::string normal = um("select prog_idhorario || ' - ' || trim( h.horario ) from pt_espelhoponto e join "
                                  "horariotrabalho h on h.id = e.prog_idhorario where idpessoa = " +
                                  pessoaId + " and dataponto = '2024-03-06'");
    EXPECT_EQ(calculo->getErros().back().detalhe,
              std::vector<std::string>{"06/03/2024| Horário normal: " + normal +
                                       "| Horário de sobreaviso: 990002 - Sobreaviso da tarde"});
    // Searched for and not compared as a whole list, so further warnings on other days do not
    // matter.
    const std::vector<std::string> avisos = textosCritica(calculo->getAdvertencias());
    EXPECT_NE(std::find(avisos.begin(), avisos.end(),
                        "No dia 05/03/2024 o colaborador trabalhou durante o horário de sobreaviso, com isso foi "
                        "lançado 10:30 horas de sobreaviso"),
              avisos.end());
}

TEST_F(CalculoPontoDb, aBlockedPersonGetsOnlyTheWarningAndTheOthersAreCalculated)
{
    const int id = pessoa();
    const int idGrupo = grupo(id);
    const std::string status = "from pt_periodos_pessoas where idpessoa = " + std::to_string(id) +
                               " and idperiodo = " + std::to_string(periodo(idGrupo));
    // processado is set to 0 first, so a 1 after the run would show that the blocked person had
    // been calculated.
    c->Execute("update pt_periodos_pessoas set bloqueado = '1', processado = '0' where idpessoa = " +
               std::to_string(id) + " and idperiodo = " + std::to_string(periodo(idGrupo)));
    const std::string espelhoAntes = um("select coalesce( md5( string_agg( t::text, '|' order by t::text ) ), '' ) "
                                        "from pt_espelhoponto t where idpessoa = " +
                                        std::to_string(id));
    // No person is set here, so the run takes the whole group, and the blocked person is one among
    // others.
    TCalculoPonto calculo(*c, periodo(idGrupo), EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15));
    calculo.setGrupoBatimento(std::to_string(idGrupo));
    calculo.processar();
    const std::string processado = um("select processado " + status);
    const std::string espelhoDepois = um("select coalesce( md5( string_agg( t::text, '|' order by t::text ) ), '' ) "
                                         "from pt_espelhoponto t where idpessoa = " +
                                         std::to_string(id));
    // The person is unblocked before the checks, because the ASSERT below can leave the test early
    // and would otherwise leave the block to the following tests.
    c->Execute("update pt_periodos_pessoas set bloqueado = '0' where idpessoa = " + std::to_string(id));
    EXPECT_EQ(processado, "0");
    EXPECT_EQ(espelhoDepois, espelhoAntes);
    const auto& avisos = calculo.getAdvertencias();
    ASSERT_GE(avisos.size(), 2u);
    EXPECT_EQ(avisos[1].texto, "O espelho de ponto do colaborador está bloqueado");
    // Someone else in the same period was processed, so the block did not stop the run.
    EXPECT_NE(um("select count(*) from pt_periodos_pessoas where idperiodo = " + std::to_string(periodo(idGrupo)) +
                 " and processado = '1'"),
              "0");
}

TEST_F(CalculoPontoDb, theCollectiveRunReportsItsProgressOnItsOwnThread)
{
    // The callback runs on the job's thread, so what it collects is guarded. The job is declared
    // after the variables the callback captures and is therefore destroyed before them.
    std::mutex trava;
    std::vector<std::pair<int, int>> progresso;
    std::set<std::thread::id> threads;
    TCalculoPontoColetivo job(periodo(grupo(pessoa())), EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15));
    job.setPartes(1);
    job.OnProgress = [&](int feitos, int total) {
        std::lock_guard g(trava);
        progresso.emplace_back(feitos, total);
        threads.insert(std::this_thread::get_id());
    };
    job.Start();
    // The lists are read without the mutex from here on, which is right only because the job has
    // ended.
    job.WaitFor();
    // A failure on the job's thread does not reach the test as an exception; it is kept in the job
    // and asked for with falhou() and getFalha().
    EXPECT_FALSE(job.falhou()) << job.getFalha();
    ASSERT_FALSE(progresso.empty());
    const int total = progresso.back().second;
    EXPECT_EQ(progresso.back().first, total);
    EXPECT_EQ(static_cast<int>(progresso.size()), total);
    // The counts must rise by one without gap or repeat: with a total of 3, the calls are (1,3),
    // (2,3), (3,3).
    for (size_t i = 0; i < progresso.size(); ++i)
        EXPECT_EQ(progresso[i], std::make_pair(static_cast<int>(i) + 1, total));
    // The calls came from one thread, and it is not the thread of the test.
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_FALSE(threads.count(std::this_thread::get_id()));
    // Every person of the two groups was calculated in the period of the group, and the lock is gone.
    EXPECT_EQ(um("select count(*) from pt_periodos_pessoas pp join pt_periodos p on p.id = pp.idperiodo where "
                 "p.datainicio = '2024-03-01' and pp.processado = '1'"),
              um("select count(distinct idpessoa) from pt_grupos_batimentos_pessoas"));
    EXPECT_EQ(um("select count(*) from controle_processamento"), "0");
}

// The collective run shared among parts, each on a thread and connection of its own, writes what the run on one
// connection writes and reports the same lines in the same order; the identities of new rows aside, which follow the
// order in which the parts wrote them.
TEST_F(CalculoPontoDb, theCollectiveRunInPartsWritesAndReportsWhatTheRunOnOneConnectionDoes)
{
    const int idPeriodo = periodo(grupo(pessoa()));
    // Like retrato(), but it turns each row into jsonb and drops the key 'id' before sorting and
    // hashing, so two runs that write the same rows under other ids compare equal. It also covers
    // pt_periodos.
    const auto retratoSemIds = [&] {
        std::string r;
        for (const char* tabela : {"pt_espelhoponto", "pt_periodos_pessoas", "pt_periodos", "pt_bh_movimentacoes",
                                   "pt_calculado", "pt_movim_refeicao", "pt_batimentos", "controle_processamento"})
            r += std::string(tabela) + "=" +
                 um(std::string("select coalesce( md5( string_agg( ( to_jsonb( t ) - 'id' )::text, '|' order by ( "
                                "to_jsonb( t ) - 'id' )::text ) ), '' ) from ") +
                    tabela + " t") +
                 "\n";
        return r;
    };
    // Keeps the header lines, which textosCritica() leaves out, and adds the first detail, so a
    // line reported under the wrong person or in another place makes the lists differ.
    const auto textos = [](const TLinhasCritica& linhas) {
        std::vector<std::string> r;
        for (const auto& l : linhas)
            r.push_back(l.texto + (l.detalhe.empty() ? "" : " | " + l.detalhe.front()));
        return r;
    };
    struct TResultado
    {
        std::string retrato;
        std::vector<std::string> erros, advertencias;
        std::set<std::thread::id> threads;
        std::pair<int, int> ultimo;
    };
    // Runs the job once with the given number of parts and collects what can be compared: the
    // table contents, both lists of lines, the threads that reported and the last progress.
    const auto rodar = [&](int partes) {
        TResultado r;
        std::mutex trava;
        TCalculoPontoColetivo job(idPeriodo, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15));
        job.setPartes(partes);
        job.OnProgress = [&](int feitos, int total) {
            // With several parts the callback is called from several threads, so this lock
            // protects both the last progress and the set of threads.
            std::lock_guard g(trava);
            r.ultimo = {feitos, total};
            r.threads.insert(std::this_thread::get_id());
        };
        job.Start();
        job.WaitFor();
        EXPECT_FALSE(job.falhou()) << job.getFalha();
        // Read only after WaitFor(), when the parts have stopped writing.
        r.retrato = retratoSemIds();
        r.erros = textos(job.getErros());
        r.advertencias = textos(job.getAdvertencias());
        return r;
    };
    // Both runs start from the same rows: what the runs write is copied aside first and put back between them.
    const std::vector<std::string> escritas = {
        "pt_espelhoponto", "pt_periodos_pessoas", "pt_periodos",   "pt_bh_movimentacoes",     "pt_bh_compensacoes",
        "pt_calculado",    "pt_movim_refeicao",   "pt_batimentos", "log_emissao_comprovantes"};
    // Temporary tables belong to the session of c: the job's own connections do not see them, and
    // they vanish when c closes.
    for (const auto& t : escritas)
        c->Execute("create temporary table copia_" + t + " as select * from " + t);
    const TResultado umaConexao = rodar(1);
    // In the replica role this session skips ordinary triggers and foreign key checks, so the
    // tables can be emptied and refilled one by one in list order. The role goes back to origin at
    // the end of each table's batch.
    for (const auto& t : escritas)
        c->Execute("set session_replication_role = replica; delete from " + t + "; insert into " + t +
                   " select * from copia_" + t + "; set session_replication_role = origin");
    const TResultado partes = rodar(3);
    EXPECT_EQ(partes.retrato, umaConexao.retrato);
    EXPECT_EQ(partes.erros, umaConexao.erros);
    EXPECT_EQ(partes.advertencias, umaConexao.advertencias);
    // Three different threads reported, so none of the three parts was left without a person to
    // calculate.
    EXPECT_EQ(partes.threads.size(), 3u);
    // Adding up the progress of the parts has to reach the total, which must be the same as on one
    // connection.
    EXPECT_EQ(partes.ultimo.first, partes.ultimo.second);
    EXPECT_EQ(partes.ultimo, umaConexao.ultimo);
    EXPECT_EQ(um("select count(*) from controle_processamento"), "0");
}

TEST_F(CalculoPontoDb, theCollectiveRunInPartsIsRefusedWhileSomeoneElseHoldsItsLock)
{
    const int idPeriodo = periodo(grupo(pessoa()));
    contexto.atual = {"bruno", "Bruno Dias", 9};
    ContextoTeste::entrar("sessao-outra");
    // A collective lock, so the person id is 0 and the name built below ends with the period.
    iniciarProcessamentoPonto(false, idPeriodo, 0);
    const std::string rotina = "processamento_ponto_" + std::to_string(idPeriodo);
    travadas.push_back(rotina);
    ContextoTeste::entrar("sessao-gestor");
    const std::string antes = retrato();
    TCalculoPontoColetivo job(idPeriodo, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15));
    job.setPartes(2);
    job.Start();
    job.WaitFor();
    // Start() and WaitFor() return normally although the run is refused; the refusal is found in
    // the job afterwards.
    EXPECT_TRUE(job.falhou());
    EXPECT_EQ(job.getFalha().rfind("O processamento do ponto está sendo executado por Bruno Dias", 0), 0u)
        << job.getFalha();
    // The equal fingerprint shows that neither of the two parts wrote anything, and that the other
    // session's lock is still there.
    EXPECT_EQ(retrato(), antes);
    ContextoTeste::entrar("sessao-outra");
    finalizarProcessamento(rotina);
}

// A person whose punch group has no period of its own: a run that takes each person's period from the periods warns
// and leaves the person alone; one told to keep the period it was given calculates the person in that period.
TEST_F(CalculoPontoDb, aGroupWithoutAPeriodIsCalculatedOnlyInTheGivenPeriodWhenTheRunKeepsIt)
{
    const int id = pessoa();
    const int idGrupo = grupo(id);
    const int idPeriodo = periodo(idGrupo);
    const std::string semPeriodo = "900001";
    // Copies the whole group without listing its columns: to_jsonb makes the row an object, ||
    // replaces id and name, and jsonb_populate_record turns it back into a row. The copy gets no
    // row in pt_periodos.
    c->Execute("insert into pt_grupos_batimentos select * from jsonb_populate_record(null::pt_grupos_batimentos, "
               "(select to_jsonb(g) || jsonb_build_object('id', " +
               semPeriodo +
               ", 'nome', 'Sem período') from pt_grupos_batimentos g where id = " + std::to_string(idGrupo) + "))");
    // With the group's overtime and night bands, so that only the period differs.
    for (const std::string faixas : {"pt_faixas_extra", "pt_faixas_adicnoturno"})
        c->Execute("insert into " + faixas + " select * from jsonb_populate_recordset(null::" + faixas +
                   ", (select jsonb_agg(to_jsonb(f) || jsonb_build_object('id', f.id + 900000, 'idgrupobatimento', " +
                   semPeriodo + ")) from " + faixas + " f where idgrupobatimento = " + std::to_string(idGrupo) + "))");
    // From here on the person belongs to the copied group, while idPeriodo is still the period of
    // the old one.
    c->Execute("update pt_grupos_batimentos_pessoas set idgrupobatimento = " + semPeriodo +
               " where idpessoa = " + std::to_string(id));
    const std::string pessoaSql = " where idpessoa = " + std::to_string(id);
    // Gives the period and its flag as one text: "10:1" would be period 10 processed, and "-"
    // means that there is no status row.
    const std::string status = "select coalesce( string_agg( idperiodo || ':' || processado, ' ' ), '-' ) from "
                               "pt_periodos_pessoas" +
                               pessoaSql + " and idperiodo = " + std::to_string(idPeriodo);
    // With forcar true the run looks for the period of the person's own group, finds none and
    // warns. With false it stays in the period it was given and calculates the person there.
    const struct
    {
        bool forcar;
        bool aviso;
        const char* processado;
    } casos[] = {{true, true, "0"}, {false, false, "1"}};
    for (const auto& caso : casos)
    {
        SCOPED_TRACE(caso.forcar ? "each person's period" : "the given period");
        // The mirror and the flag are cleared before each case, so the counts below come from this
        // run and not from an earlier one.
        c->Execute("delete from pt_espelhoponto" + pessoaSql);
        c->Execute("update pt_periodos_pessoas set processado = '0'" + pessoaSql);
        TCalculoPonto calculo(*c, idPeriodo, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 14));
        calculo.setColaborador(id);
        calculo.setIndividual(true);
        calculo.setGrupoBatimento(semPeriodo);
        calculo.SetForcarPeriodoAtual(caso.forcar);
        calculo.processar();
        const auto erros = textosCritica(calculo.getErros());
        EXPECT_TRUE(calculo.getErros().empty()) << (erros.empty() ? "" : erros.front());
        const auto avisos = textosCritica(calculo.getAdvertencias());
        EXPECT_EQ(std::count(avisos.begin(), avisos.end(),
                             "Período para o grupo de batimento do colaborador não localizado: " + semPeriodo),
                  caso.aviso ? 1 : 0);
        // The range of 1 to 14 March gives 14 mirror rows when the person is calculated and none
        // when left alone.
        EXPECT_EQ(um("select count(*) from pt_espelhoponto" + pessoaSql), caso.aviso ? "0" : "14");
        EXPECT_EQ(um(status), std::to_string(idPeriodo) + ":" + caso.processado);
    }
    EXPECT_EQ(um("select count(*) from controle_processamento"), "0");
    // The person goes back to the old group first and the copied bands are deleted next; the
    // copied group goes last, when nothing set up here refers to it.
    c->Execute("update pt_grupos_batimentos_pessoas set idgrupobatimento = " + std::to_string(idGrupo) + pessoaSql);
    c->Execute("delete from pt_faixas_extra where idgrupobatimento = " + semPeriodo +
               "; delete from pt_faixas_adicnoturno where idgrupobatimento = " + semPeriodo);
    c->Execute("delete from pt_grupos_batimentos where id = " + semPeriodo);
}
} // namespace

namespace
{
// The night premium as the run writes it into the mirror, window 22:00-05:00 of the punch groups: a night shift
// from 21:00 to 06:00 has 7 night hours, 8 when the window extends to the shift's end; an afternoon shift from 13:00
// to 22:30 has 30 minutes in the night that starts on its day. Asked for the reduced night hour, the hours are paid
// at 60 / 52.5, the factor the group states or, when it states none, the legal one.
TEST_F(CalculoPontoDb, nightHoursOfANightShiftAndOfAnAfternoonReachingIntoTheNight)
{
    // One on the rotating night scale whose nights no movement takes off, and one on office hours.
    const int noturno = std::stoi(um("select min(s.idpessoa) from pt_pessoas_escalas s where s.codescala = 'REVN' "
                                     "and not exists (select 1 from pessoas_movimentacoes m where m.idpessoa = "
                                     "s.idpessoa and m.datainicial <= '2024-03-14' and coalesce(m.datafinal, "
                                     "'infinity') >= '2024-03-01')"));
    const int diurno = pessoa();
    // Lays down the mirror of the night person, from which the next query picks a night.
    individual(noturno, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 14))->processar();
    // The night person's first programmed night of the 4th on, and a weekday of the office person.
    const std::string noite = um("select min(dataponto)::text from pt_espelhoponto where idpessoa = " +
                                 std::to_string(noturno) +
                                 " and dataponto >= '2024-03-04' and extract(hour from prog_horarioentrada) = 22");
    // Stops here if no programmed night was found, because the date is used to build SQL and is
    // cut into pieces below.
    ASSERT_NE(noite, "");
    const std::string tarde = "2024-03-05";

    // All changes from here on, to punches, group settings and mirror, are undone by the rollback
    // at the end. The runs inside leave the commit to this transaction.
    c->BeginTrans();
    // Leaves the person exactly two punches around the day: the existing ones from the day before
    // to two days after are deleted, so no other punch there can pair with the new ones. diaSaida
    // is the number of days to the exit, "1" for the next morning.
    const auto batidas = [&](int id, const std::string& dia, const char* entrada, const char* saida,
                             const char* diaSaida) {
        const std::string pessoaId = std::to_string(id);
        const std::string cracha = um("select numcracha from pt_batimentos where idpessoa = " + pessoaId + " limit 1");
        c->Execute("delete from pt_batimentos where idpessoa = " + pessoaId + " and databatimento between date '" +
                   dia + "' - 1 and date '" + dia + "' + 2");
        c->Execute("insert into pt_batimentos (idpessoa, numcracha, databatimento, horabatimento, info_usuario) "
                   "values (" +
                   pessoaId + ", '" + cracha + "', '" + dia + "', '1899-12-30 " + entrada + "', '0'), (" + pessoaId +
                   ", '" + cracha + "', date '" + dia + "' + " + diaSaida + ", '1899-12-30 " + saida + "', '0')");
    };
    batidas(noturno, noite, "21:00", "06:00", "1");
    batidas(diurno, tarde, "13:00", "22:30", "0");
    const auto noturnas = [&](int id, const std::string& dia) {
        return um("select coalesce(to_char(qtdhorasadicnoturno, 'HH24:MI'), '-') from pt_espelhoponto where "
                  "idpessoa = " +
                  std::to_string(id) + " and dataponto = '" + dia + "'");
    };
    // The reduced hour multiplies the time: 7 hours are 420 minutes, times 1.14286 about 480, so
    // 08:00; 30 minutes become about 34.3, shown as 00:34. Extending to the shift's end changes
    // only the night shift, since the afternoon leaves at 22:30, inside the window.
    const struct
    {
        const char* caso;
        const char* extensao;
        const char* reduzida;
        const char* fator;
        const char* noite;
        const char* tarde;
    } casos[] = {
        {"sem extensão", "0", "N", "null", "07:00", "00:30"},
        {"com extensão até a saída", "1", "N", "null", "08:00", "00:30"},
        {"hora reduzida com o fator do grupo", "0", "S", "1.14286", "08:00", "00:34"},
        {"hora reduzida sem fator no grupo", "0", "S", "null", "08:00", "00:34"},
    };
    for (const auto& caso : casos)
    {
        SCOPED_TRACE(caso.caso);
        // Has no where clause, so the settings reach the groups of both people whichever they are.
        // Each case sets all four columns again, so nothing is carried over from the case before.
        c->Execute(std::string("update pt_grupos_batimentos set interv_descAdicNoturno = 'N', extensaoAdNoturno = '") +
                   caso.extensao + "', adicNoturno_calc_valor = '" + caso.reduzida +
                   "', adicNoturno_valorHora = " + caso.fator);
        for (const auto& [id, dia] : {std::pair{noturno, noite}, std::pair{diurno, tarde}})
        {
            // The date arrives as year-month-day and is put together again as day/month/year for
            // StrToDate: "2024-03-05" becomes "05/03/2024".
            const TDateTime data = StrToDate(dia.substr(8, 2) + "/" + dia.substr(5, 2) + "/" + dia.substr(0, 4));
            // TDateTime counts in days, so the range takes in the day before and the day after, on
            // which the night shift's exit at 06:00 falls.
            individual(id, data - 1, data + 1)->processar();
        }
        EXPECT_EQ(noturnas(noturno, noite), caso.noite);
        EXPECT_EQ(noturnas(diurno, tarde), caso.tarde);
    }
    // Puts back the punches, the group settings and the mirror rows together, so the following
    // tests find the demo as it was before the transaction.
    c->RollbackTrans();
}
} // namespace
