// The programmed day laid on the mirror: schedules from weekly and rotating scales, holidays, programmed absences,
// user and movement schedules, and what a rebuilt day keeps.
#include "CustomQuery.h"
#include "DataSet.h"
#include "support/PontoLidoDb.h"
#include "uPontoProgramado.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{
class PontoProgramadoTeste : public TPontoProgramado
{
public:
    PontoProgramadoTeste(TADOConnection& c, TDateTime inicio, TDateTime fim) : TPontoProgramado(c, inicio, fim)
    {
        fIdCompetenciaPonto = 1;
    }
    std::string textos(const TLinhasCritica& linhas)
    {
        std::string r;
        for (const auto& l : linhas)
            r += (r.empty() ? "" : "|") + l.texto;
        return r;
    }
};

std::string q(const std::string& s)
{
    return "'" + s + "'";
}

// The full calculation's use, which alone marks periods for review.
class CalculoTeste : public PontoProgramadoTeste
{
public:
    using PontoProgramadoTeste::PontoProgramadoTeste;

protected:
    bool isCalculoPonto() const override { return true; }
};

class PontoProgramadoLidoDb : public PontoLidoDb
{
protected:
    // Schedules: 0 day off; 1 08:00-12:00-13:00-17:00 of 8 h; 2 night 22:00-02:00; 3 a 24-hour stretch
    // 08:00-08:00; 4 a working schedule without workload. Scales: "SEM" weekly with five entries (Monday to Friday
    // on schedule 1), "ROT" rotating over schedules 1, 2, 3 and 0, "FER" weekly over all seven days whose holidays
    // are days off. Group 1 controls punches; period 10 of competence 1 is March 2024.
    void cenario()
    {
        const auto horario = [&](const char* id, const char* folga, std::vector<const char*> h, const char* carga) {
            std::map<std::string, std::string> v{{"id", id}, {"horariofolga", q(folga)}, {"ch_diaria", carga}};
            const char* cols[] = {"entrada1", "saida1", "entrada2", "saida2"};
            for (size_t i = 0; i < h.size(); ++i)
                v[cols[i]] = q(std::string("1899-12-30 ") + h[i]);
            inserir("horariotrabalho", v);
        };
        horario("0", "1", {}, "null");
        horario("1", "0", {"08:00", "12:00", "13:00", "17:00"}, "'1899-12-30 08:00'");
        horario("2", "0", {"22:00", "02:00"}, "'1899-12-30 04:00'");
        horario("3", "0", {"08:00", "08:00"}, "'1899-12-30 12:00'");
        horario("4", "0", {"09:00", "10:00"}, "null");
        const auto escala = [&](const char* codigo, const char* tipo, const char* feriado,
                                std::vector<const char*> horarios) {
            inserir(
                "pt_escalas",
                {{"codigo", q(codigo)}, {"status", "'A'"}, {"tipoescala", q(tipo)}, {"usatabelaferiado", q(feriado)}});
            for (size_t i = 0; i < horarios.size(); ++i)
                inserir("pt_escalas_formacao",
                        {{"codescala", q(codigo)}, {"idhorario", horarios[i]}, {"ordem", std::to_string(i + 1)}});
        };
        escala("SEM", "S", "N", {"1", "1", "1", "1", "1"});
        escala("ROT", "T", "N", {"1", "2", "3", "0"});
        escala("FER", "S", "S", {"1", "1", "1", "1", "1", "0", "0"});
        inserir("pt_grupos_batimentos", {{"id", "1"}, {"controlaponto", "'S'"}, {"controlaacesso", "'N'"}});
        periodoMarco2024();
    }
    void pessoa(const char* id, const char* bloqueado = "0")
    {
        inserir("pessoas", {{"id", id},
                            {"codigo", q(std::string("P") + id)},
                            {"nome", q(std::string("Pessoa ") + id)},
                            {"tipopessoa", "'F'"},
                            {"dataadmissao", "'2020-01-01'"}});
        inserir("pt_grupos_batimentos_pessoas",
                {{"idpessoa", id}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-01'"}});
        inserir("pt_periodos_pessoas", {{"idpessoa", id}, {"idperiodo", "10"}, {"bloqueado", q(bloqueado)}});
    }
    void escalaDe(const char* pessoa, const char* codigo, const char* inicio)
    {
        inserir("pt_pessoas_escalas", {{"idpessoa", pessoa}, {"codescala", q(codigo)}, {"datainicio", q(inicio)}});
    }
    void rodar(int pessoa, int de, int ate, PontoProgramadoTeste* p = nullptr)
    {
        PontoProgramadoTeste proprio(*c, EncodeDate(2024, 3, de), EncodeDate(2024, 3, ate));
        PontoProgramadoTeste& run = p ? *p : proprio;
        run.setColaborador(pessoa);
        run.processar();
    }
    // "day:schedule" of the person's mirror rows, in day order.
    std::string dias(int pessoa)
    {
        return um("select coalesce(string_agg(extract(day from dataponto) || ':' || prog_idhorario, ' ' order by "
                  "dataponto, id), '') from pt_espelhoponto where idpessoa = " +
                  std::to_string(pessoa));
    }
    std::string coluna(int pessoa, const char* dia, const std::string& expr)
    {
        return um("select coalesce((" + expr + ")::text, '-') from pt_espelhoponto where idpessoa = " +
                  std::to_string(pessoa) + " and dataponto = '" + dia + "'");
    }
};

TEST_F(PontoProgramadoLidoDb, rotatingScaleCountsItsCycleFromTheAssignment)
{
    cenario();
    pessoa("1");
    escalaDe("1", "ROT", "2024-01-01");
    rodar(1, 1, 8);
    // 2024-03-01 is day 60 of the cycle begun 2024-01-01: entry 0; the 6th of January would be entry 1.
    EXPECT_EQ(dias(1), "1:1 2:2 3:3 4:0 5:1 6:2 7:3 8:0");
    // The night schedule's exit falls on the next day; the 24-hour stretch ends a day after it starts; a day off
    // has no programmed times.
    EXPECT_EQ(coluna(1, "2024-03-02", "prog_horarioentrada || ' ' || prog_interventrada"),
              "2024-03-02 22:00:00 2024-03-03 02:00:00");
    EXPECT_EQ(coluna(1, "2024-03-03", "prog_horarioentrada || ' ' || prog_interventrada"),
              "2024-03-03 08:00:00 2024-03-04 08:00:00");
    EXPECT_EQ(
        coluna(1, "2024-03-01",
               "prog_horarioentrada || ' ' || prog_interventrada || ' ' || prog_intervsaida || ' ' || "
               "prog_horariosaida || ' ' || prog_codescala || ' ' || cargahoraria"),
        "2024-03-01 08:00:00 2024-03-01 12:00:00 2024-03-01 13:00:00 2024-03-01 17:00:00 ROT 1899-12-30 08:00:00");
    EXPECT_EQ(coluna(1, "2024-03-04", "coalesce(prog_horarioentrada::text, 'vazio')"), "vazio");
}

TEST_F(PontoProgramadoLidoDb, weeklyScaleWithFiveEntriesLeavesTheWeekendWithoutRows)
{
    cenario();
    pessoa("1");
    pessoa("2");
    escalaDe("1", "SEM", "2024-01-01");
    escalaDe("2", "SEM", "2024-01-01");
    PontoProgramadoTeste p(*c, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 10));
    p.processar();
    // Friday 1st, then Monday 4th to Friday 8th.
    EXPECT_EQ(dias(1), "1:1 4:1 5:1 6:1 7:1 8:1");
    // Reported once per person, under each person's header; the people are calculated at once, so their blocks come
    // in the order they end.
    std::vector<std::string> blocos;
    const TLinhasCritica& erros = p.getErros();
    for (size_t i = 0; i + 1 < erros.size(); i += 2)
        blocos.push_back(erros[i].texto + "|" + erros[i + 1].texto);
    std::sort(blocos.begin(), blocos.end());
    EXPECT_EQ(erros.size(), 4u) << p.textos(erros);
    EXPECT_EQ(blocos, (std::vector<std::string>{"P1 - Pessoa 1|Formação indefinida ou inválida para a escala \"SEM\"",
                                                "P2 - Pessoa 2|Formação indefinida ou inválida para a escala \"SEM\""}));
}

TEST_F(PontoProgramadoLidoDb, scaleChangesInsideAndBeforeThePeriod)
{
    cenario();
    // Two assignments before the period: the later one holds from the first day; a new one from the 6th.
    pessoa("1");
    escalaDe("1", "ROT", "2024-01-01");
    escalaDe("1", "SEM", "2024-02-01");
    escalaDe("1", "ROT", "2024-03-06");
    // Only from the 10th: the days before keep what they had.
    pessoa("2");
    escalaDe("2", "SEM", "2024-03-10");
    inserir("pt_espelhoponto", {{"idpessoa", "2"}, {"dataponto", "'2024-03-05'"}, {"prog_idhorario", "2"}});
    // No scale at all: its rows in the range go, with a warning.
    pessoa("3");
    inserir("pt_espelhoponto", {{"idpessoa", "3"}, {"dataponto", "'2024-03-05'"}, {"prog_idhorario", "1"}});
    // Locked in the period: left alone.
    pessoa("4", "1");
    escalaDe("4", "SEM", "2024-01-01");

    PontoProgramadoTeste p(*c, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 12));
    p.processar();
    EXPECT_EQ(dias(1), "1:1 4:1 5:1 6:1 7:2 8:3 9:0 10:1 11:2 12:3");
    EXPECT_EQ(dias(2), "5:2 11:1 12:1");
    EXPECT_EQ(dias(3), "");
    EXPECT_EQ(dias(4), "");
    EXPECT_EQ(p.textos(p.getAdvertencias()), "P3 - Pessoa 3|O colaborador não possui escala de trabalho neste período");
}

TEST_F(PontoProgramadoLidoDb, holidaysAbsencesAndChosenSchedules)
{
    cenario();
    pessoa("1");
    escalaDe("1", "FER", "2024-01-01");
    pessoa("2");
    escalaDe("2", "SEM", "2024-01-01");
    inserir("tabela_feriados", {{"id", "7"}, {"nome", "'Data Magna'"}, {"dia", "5"}, {"mes", "3"}});
    // A month-long programmed absence on schedule 0 that spans the whole run.
    inserir("pt_ausencias", {{"idpessoa", "2"},
                             {"datainicio", "'2024-02-15'"},
                             {"datafim", "'2024-03-20'"},
                             {"idhorario", "0"},
                             {"datacadastro", "'2024-02-01'"}});
    // A user's schedule stays; an "F" whose absence is gone returns to the scale.
    inserir("pt_espelhoponto",
            {{"idpessoa", "1"}, {"dataponto", "'2024-03-06'"}, {"prog_idhorario", "2"}, {"prog_idhorario_alt", "'U'"}});
    inserir("pt_espelhoponto",
            {{"idpessoa", "1"}, {"dataponto", "'2024-03-07'"}, {"prog_idhorario", "0"}, {"prog_idhorario_alt", "'F'"}});
    rodar(1, 4, 7);
    rodar(2, 4, 5);
    // The holiday on a scale that takes holidays off gets schedule 0 and keeps the holiday.
    EXPECT_EQ(dias(1), "4:1 5:0 6:2 7:1");
    EXPECT_EQ(coluna(1, "2024-03-05", "idferiado"), "7");
    EXPECT_EQ(coluna(1, "2024-03-06", "prog_idhorario_alt"), "U");
    EXPECT_EQ(coluna(1, "2024-03-07", "coalesce(prog_idhorario_alt, 'vazio')"), "vazio");
    // On a scale that works holidays the day follows the scale and still records the holiday.
    EXPECT_EQ(dias(2), "4:0 5:0");
    EXPECT_EQ(coluna(2, "2024-03-05", "idferiado || prog_idhorario_alt"), "7F");
}

TEST_F(PontoProgramadoLidoDb, aRebuiltDayKeepsOnlyWhatIsProtected)
{
    cenario();
    pessoa("1");
    escalaDe("1", "SEM", "2024-01-01");
    // Monday 4th: laid down before on schedule 2, with a user's punch, a fitted punch, ignored punches, hours and a
    // duplicate row.
    inserir("pt_espelhoponto", {{"id", "41"},
                                {"idpessoa", "1"},
                                {"dataponto", "'2024-03-04'"},
                                {"prog_idhorario", "2"},
                                {"real_horarioentrada", "'2024-03-04 07:55'"},
                                {"real_horarioentrada_alt", "'U'"},
                                {"real_interventrada", "'2024-03-04 12:02'"},
                                {"real_interventrada_alt", "'I'"},
                                {"real_intervsaida", "'2024-03-04 13:00'"},
                                {"ignorado1", "'2024-03-04 07:56'"},
                                {"ignorado1_alt", "'I'"},
                                {"ignorado2", "'2024-03-04 07:57'"},
                                {"qtdhorastrab", "'1899-12-30 08:00'"},
                                {"irregularidade", "256"},
                                {"bh_qtdcreditoreal", "'1899-12-30 01:00'"}});
    inserir("pt_espelhoponto",
            {{"id", "42"}, {"idpessoa", "1"}, {"dataponto", "'2024-03-04'"}, {"prog_idhorario", "1"}});

    // The roster's use: the programmed part changes, the rest stays.
    PontoProgramadoTeste semApagar(*c, EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 4));
    semApagar.SetPodeApagarEspelho(false);
    rodar(1, 4, 4, &semApagar);
    const std::string realizado = "coalesce(real_horarioentrada::text, '-') || ' ' || coalesce(real_interventrada::"
                                  "text, '-') || ' ' || coalesce(real_intervsaida::text, '-') || ' ' || "
                                  "coalesce(ignorado1::text, '-') || ' ' || coalesce(ignorado2::text, '-') || ' ' || "
                                  "coalesce(qtdhorastrab::text, '-') || ' ' || coalesce(irregularidade::text, '-') || "
                                  "' ' || coalesce(bh_qtdcreditoreal::text, '-')";
    EXPECT_EQ(um("select count(*) from pt_espelhoponto where idpessoa = 1"), "1");
    EXPECT_EQ(coluna(1, "2024-03-04", "prog_idhorario || ' ' || prog_horarioentrada"), "1 2024-03-04 08:00:00");
    EXPECT_EQ(coluna(1, "2024-03-04", realizado),
              "2024-03-04 07:55:00 2024-03-04 12:02:00 2024-03-04 13:00:00 2024-03-04 07:56:00 2024-03-04 07:57:00 "
              "1899-12-30 08:00:00 256 1899-12-30 01:00:00");

    // The calculation's use: only the user's punch, the user's ignored punch and the real bank credit survive.
    rodar(1, 4, 4);
    EXPECT_EQ(coluna(1, "2024-03-04", realizado),
              "2024-03-04 07:55:00 - - 2024-03-04 07:56:00 - - - 1899-12-30 01:00:00");
    EXPECT_EQ(coluna(1, "2024-03-04", "coalesce(real_interventrada_alt, '-')"), "-");
}

TEST_F(PontoProgramadoLidoDb, theCalculationMarksAProcessedPeriodForReview)
{
    cenario();
    pessoa("1");
    escalaDe("1", "SEM", "2024-01-01");
    inserir("competencias", {{"id", "1"}}); // the period's row is updated, so its keys are checked
    c->Execute("update pt_periodos_pessoas set processado = '1', id = 501 where idpessoa = 1");
    inserir("log_emissao_comprovantes", {{"idpessoa", "1"}, {"rotina", "'ESPPTO'"}, {"chave", "'501'"}});
    inserir("log_emissao_comprovantes", {{"idpessoa", "1"}, {"rotina", "'ESPPTO'"}, {"chave", "'502'"}});

    // The roster's plain run changes neither.
    rodar(1, 4, 4);
    EXPECT_EQ(um("select count(*) from log_emissao_comprovantes"), "2");
    EXPECT_EQ(um("select processadocritica from pt_periodos_pessoas where id = 501"), "0");

    CalculoTeste calculo(*c, EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 4));
    rodar(1, 4, 4, &calculo);
    // The issued mirror of this period goes; another period's stays.
    EXPECT_EQ(um("select string_agg(chave, ',') from log_emissao_comprovantes"), "502");
    EXPECT_EQ(um("select processadocritica from pt_periodos_pessoas where id = 501"), "1");
    EXPECT_EQ(um("select processadocritica from pt_periodos where id = 10"), "1");
}
} // namespace
