// Punch fitting against the tables: punches assigned by CPF and provisional badge, fitted and ignored punches and
// pre-marked interval punches written to the mirror, and the punch group's controls.
#include "CustomQuery.h"
#include "DataSet.h"
#include "Transacao.h"
#include "support/CadeiaTeste.h"
#include "support/PontoLidoDb.h"
#include "uExceptions.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
std::string q(const std::string& s)
{
    return "'" + s + "'";
}

class AjusteBatimentosLidoDb : public PontoLidoDb
{
protected:
    // Schedule 1 08:00-12:00-13:00-17:00 with a pre-marked first interval, on a weekly scale of seven days; group 1
    // with a repetition tolerance of 5 minutes. Person 1 (CPF 111) and person 2 (CPF 222) in March 2024.
    void cenario()
    {
        inserir("horariotrabalho", {{"id", "1"},
                                    {"horariofolga", "'0'"},
                                    {"entrada1", "'1899-12-30 08:00'"},
                                    {"saida1", "'1899-12-30 12:00'"},
                                    {"entrada2", "'1899-12-30 13:00'"},
                                    {"saida2", "'1899-12-30 17:00'"},
                                    {"intervalo1", "'P'"},
                                    {"ch_diaria", "'1899-12-30 08:00'"}});
        inserir("pt_escalas",
                {{"codigo", "'SEM'"}, {"status", "'A'"}, {"tipoescala", "'S'"}, {"usatabelaferiado", "'N'"}});
        for (int i = 1; i <= 7; ++i)
            inserir("pt_escalas_formacao", {{"codescala", "'SEM'"}, {"idhorario", "1"}, {"ordem", std::to_string(i)}});
        inserir("pt_grupos_batimentos", {{"id", "1"},
                                         {"controlaponto", "'S'"},
                                         {"controlaacesso", "'N'"},
                                         {"geraeventofolha", "'S'"},
                                         {"tipogrupo", "'F'"},
                                         {"controleintervalo", "'N'"},
                                         {"interv_tipo", "'1'"},
                                         {"toleranciarepeticao", "'1899-12-30 00:05:40'"},
                                         {"carencia_atraso", "'1899-12-30 00:10'"}});
        periodoMarco2024();
        for (const char* id : {"1", "2"})
        {
            inserir("pessoas", {{"id", id},
                                {"codigo", q(id)},
                                {"tipopessoa", "'F'"},
                                {"dataadmissao", "'2020-01-01'"},
                                {"cpf", q(std::string(3, id[0]))}});
            inserir("pt_grupos_batimentos_pessoas",
                    {{"idpessoa", id}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-01'"}});
            inserir("pt_periodos_pessoas", {{"idpessoa", id}, {"idperiodo", "10"}, {"bloqueado", "'0'"}});
            inserir("pt_pessoas_escalas", {{"idpessoa", id}, {"codescala", "'SEM'"}, {"datainicio", "'2024-01-01'"}});
        }
    }
    void batida(const char* cracha, const char* data, const char* hora, const char* info = "0",
                const char* pessoa = "null")
    {
        inserir("pt_batimentos", {{"numcracha", q(cracha)},
                                  {"idpessoa", pessoa},
                                  {"databatimento", q(data)},
                                  {"horabatimento", q(std::string("1899-12-30 ") + hora)},
                                  {"info_usuario", q(info)}});
    }
    // The day's realised slots 1 to 4 with their marks, then its ignored punches.
    std::string dia(int pessoa, const char* data)
    {
        return um("select concat_ws(' ', to_char(real_horarioentrada, 'HH24:MI') || coalesce(real_horarioentrada_alt, "
                  "''), to_char(real_interventrada, 'HH24:MI') || coalesce(real_interventrada_alt, ''), "
                  "to_char(real_intervsaida, 'HH24:MI') || coalesce(real_intervsaida_alt, ''), "
                  "to_char(real_horariosaida, 'HH24:MI') || coalesce(real_horariosaida_alt, ''), '/', "
                  "to_char(ignorado1, 'HH24:MI') || coalesce(ignorado1_alt, ''), to_char(ignorado2, 'HH24:MI')) "
                  "from pt_espelhoponto where idpessoa = " +
                  std::to_string(pessoa) + " and dataponto = " + q(data));
    }
};

TEST_F(AjusteBatimentosLidoDb, punchesAreFittedIgnoredAndPreMarked)
{
    cenario();
    // Monday: entry, a repeat within the tolerance, and the exit; the pre-marked interval fills slots 2 and 3.
    batida("111", "2024-03-04", "07:58");
    batida("111", "2024-03-04", "08:02");
    batida("111", "2024-03-04", "17:05");
    // A pre-marked punch of an earlier run: deleted on loading, written again when still due.
    batida("111", "2024-03-04", "12:00", "2", "1");
    // Tuesday: four punches, the lunch exit informed by a user; the provisional badge's punch inside its window
    // belongs to person 2, the one after it stays with nobody.
    batida("111", "2024-03-05", "07:59");
    batida("111", "2024-03-05", "12:01", "1");
    batida("111", "2024-03-05", "12:58");
    batida("111", "2024-03-05", "17:00");
    inserir("pt_pessoas_crachasprovisorios", {{"idpessoa", "2"},
                                              {"numcracha", "'PROV'"},
                                              {"datainicio", "'2024-03-01'"},
                                              {"datafim", "'2024-03-31'"},
                                              {"horainicio", "'1899-12-30 06:00'"},
                                              {"horafim", "'1899-12-30 18:00'"}});
    batida("PROV", "2024-03-05", "08:00");
    batida("PROV", "2024-03-05", "19:00");
    // Wednesday: a user's punch whose raw punch is gone, and one whose raw punch exists.
    inserir("pt_espelhoponto", {{"idpessoa", "1"},
                                {"dataponto", "'2024-03-06'"},
                                {"prog_idhorario", "1"},
                                {"real_horarioentrada", "'2024-03-06 08:10'"},
                                {"real_horarioentrada_alt", "'U'"},
                                {"real_horariosaida", "'2024-03-06 17:10'"},
                                {"real_horariosaida_alt", "'U'"}});
    batida("111", "2024-03-06", "17:10", "1", "1");

    for (int vez = 0; vez < 2; ++vez)
    {
        AjusteTeste a(*c, EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 6), 1, 10);
        a.rodar();
        EXPECT_EQ(dia(1, "2024-03-04"), "07:58 12:00P 13:00P 17:05 / 08:02") << vez;
        EXPECT_EQ(dia(1, "2024-03-05"), "07:59 12:01I 12:58 17:00 /") << vez;
        // Without an entry the interval's exit has nothing before it; its entry is closed by the exit.
        EXPECT_EQ(dia(1, "2024-03-06"), "13:00P 17:10U /") << vez;
        EXPECT_EQ(dia(2, "2024-03-05"), "08:00 12:00P /") << vez;
        // Rerunning writes the same pre-marked punches again, once each.
        EXPECT_EQ(um("select string_agg(to_char(databatimento, 'DD') || ' ' || to_char(horabatimento, 'HH24:MI'), "
                     "', ' order by databatimento, horabatimento) from pt_batimentos where info_usuario = '2'"),
                  "04 12:00, 04 13:00, 05 12:00, 06 13:00")
            << vez;
    }
    EXPECT_EQ(um("select string_agg(to_char(horabatimento, 'HH24:MI') || '=' || coalesce(idpessoa::text, '-'), ' ' "
                 "order by horabatimento) from pt_batimentos where numcracha = 'PROV'"),
              "08:00=2 12:00=2 19:00=-");
}

TEST_F(AjusteBatimentosLidoDb, groupControlsAndTheBadgeWarning)
{
    cenario();
    c->Execute("update pessoas set cpf = null where id = 2");
    batida("222", "2024-03-04", "08:00", "1", "2");
    AjusteTeste a(*c, EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 4), 1, 10);
    a.setColaborador(2);
    a.rodar();
    const TControles& k = a.getControles();
    const auto minutos = [](const TValorLimite& v) { return std::llround(v.asDateTime().value() * 24 * 60); };
    EXPECT_EQ(minutos(k.carencia.repeticao), 5); // cut to the minute
    EXPECT_EQ(minutos(k.carencia.atraso), 10);
    EXPECT_EQ(k.carencia.extra.asInteger(), 1); // unset
    EXPECT_EQ(k.carencia.regra, "1");
    EXPECT_TRUE(k.processarPonto && k.calcularEventos && k.horarioFlexivel);
    EXPECT_FALSE(k.intervaloFlexivel); // only with interval control
    // Without a CPF the person gets no pre-marked punch, and one warning for the run.
    ASSERT_EQ(a.getAdvertencias().size(), 2u);
    EXPECT_EQ(a.getAdvertencias()[1].texto,
              "Batimento pré-assinalado não inserido, pois o colaborador não possui um número de CPF");
    EXPECT_EQ(dia(2, "2024-03-04"), "08:00I /");
}
// A stage that fails part-way leaves nothing behind once its caller rolls back.
class AjusteQueFalha : public AjusteTeste
{
public:
    using AjusteTeste::AjusteTeste;

protected:
    void setDiaProgramado(TField* i1, TField* i2, TField* i3, TField* d) override
    {
        AjusteTeste::setDiaProgramado(i1, i2, i3, d);
        if (DateOf(espDataPonto->AsDateTime()) == EncodeDate(2024, 3, 5))
            throw EBaseException("falha simulada");
    }
};

TEST_F(AjusteBatimentosLidoDb, aFailingRunLeavesNothingOnceRolledBack)
{
    cenario();
    batida("111", "2024-03-04", "07:58", "0", "1");
    batida("111", "2024-03-04", "17:05", "0", "1");
    const auto estado = [&] {
        return um("select count(*) from pt_espelhoponto") + " " +
               um("select count(*) from pt_batimentos where info_usuario = '2'");
    };
    // A whole run first, so that the failing one has days and pre-marked punches to rewrite.
    AjusteTeste(*c, EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 6), 1, 10).rodar();
    const std::string antes = estado();
    EXPECT_EQ(antes, "6 2");
    {
        TTransacao transacao(*c);
        c->Execute("delete from pt_espelhoponto");
        AjusteQueFalha a(*c, EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 6), 1, 10);
        EXPECT_THROW(a.rodar(), EBaseException);
    }
    EXPECT_EQ(estado(), antes);
}
} // namespace
