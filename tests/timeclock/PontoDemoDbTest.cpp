// The demo company's time clock, as loaded for 15/03/2024, laid down and fitted by the chain: every punch lands in
// a slot or among the ignored ones, weekends rest and the company holiday is a day off.
#include "EsquemaLido.h"
#include "Formatacao.h"
#include "support/CadeiaTeste.h"
#include "support/PontoLidoDb.h"
#include "uConsultaEspelhoPonto.h"
#include "uSqlRels.h"

#include <gtest/gtest.h>

namespace
{
class PontoDemoLidoDb : public PontoLidoDb
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }

    // The first person on office hours of the fixed group, and that group's period starting on the day.
    std::string pessoa()
    {
        return um("select min(p.id) from pessoas p join pt_pessoas_escalas e on e.idpessoa = p.id and e.codescala = "
                  "'SEMC' join pt_grupos_batimentos_pessoas g on g.idpessoa = p.id join pt_grupos_batimentos gb on "
                  "gb.id = g.idgrupobatimento and gb.tipogrupo = 'N'");
    }
    void rodar(const std::string& id, TDateTime inicio, TDateTime fim)
    {
        const std::string periodo = "from pt_periodos pe join pt_grupos_batimentos_pessoas g on g.idgrupobatimento = "
                                    "pe.idgrupobatimento and g.idpessoa = " +
                                    id + " where pe.datainicio = '" +
                                    FormatDateTime("yyyy-mm-dd", StartOfTheMonth(inicio)) + "'";
        AjusteTeste a(*c, inicio, fim, std::stoi(um("select pe.idcompetencia " + periodo)),
                      std::stoi(um("select pe.id " + periodo)));
        a.setColaborador(std::stoi(id));
        a.rodar();
        EXPECT_EQ(a.getErros().size(), 0u);
    }
};

TEST_F(PontoDemoLidoDb, everyPunchOfTheMonthFindsItsPlace)
{
    const std::string id = pessoa();
    ASSERT_NE(id, "");
    rodar(id, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 14));
    const std::string dias =
        " from pt_espelhoponto where idpessoa = " + id + " and dataponto between '2024-03-01' and '2024-03-14'";
    EXPECT_EQ(um("select count(*)" + dias), "14");
    EXPECT_EQ(um("select string_agg(extract(day from dataponto)::text, ',' order by dataponto)" + dias +
                 " and prog_idhorario = 0"),
              "2,3,9,10");
    // Each raw punch of the days is fitted to a slot or set aside as ignored.
    std::string colunas;
    for (const char* c : {"real_horarioentrada", "real_interventrada", "real_intervsaida", "real_horariosaida",
                          "ignorado1", "ignorado2"})
        colunas += std::string(colunas.empty() ? "" : " + ") + "count(" + c + ")";
    EXPECT_EQ(um("select " + colunas + dias), um("select count(*) from pt_batimentos where idpessoa = " + id +
                                                 " and databatimento between '2024-03-01' and '2024-03-14'"));
    EXPECT_NE(um("select count(*)" + dias + " and real_horarioentrada is not null"), "0");
}

TEST_F(PontoDemoLidoDb, nightShiftsEndOnTheNextDay)
{
    // One whose nights are not taken off by a movement.
    const std::string id = um("select min(s.idpessoa) from pt_pessoas_escalas s where s.codescala = 'REVN' and not "
                              "exists (select 1 from pessoas_movimentacoes m where m.idpessoa = s.idpessoa and "
                              "m.datainicial <= '2024-03-13' and coalesce(m.datafinal, 'infinity') >= '2024-03-04')");
    ASSERT_NE(id, "");
    rodar(id, EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 13));
    const std::string noites = " from pt_espelhoponto where idpessoa = " + id +
                               " and dataponto between '2024-03-04' and '2024-03-13' and real_horarioentrada is not "
                               "null and real_horariosaida is not null";
    EXPECT_GE(std::stoi(um("select count(*)" + noites)), 5);
    // Entered in the evening, left the next morning, the break in between.
    EXPECT_EQ(um("select count(*)" + noites +
                 " and (extract(hour from real_horarioentrada) < 21 or real_horariosaida::date <> dataponto + 1 or "
                 "real_interventrada::date <> dataponto + 1)"),
              "0");
}

TEST_F(PontoDemoLidoDb, theCompanyHolidayIsADayOff)
{
    const std::string id = pessoa();
    rodar(id, EncodeDate(2024, 2, 12), EncodeDate(2024, 2, 16));
    EXPECT_EQ(um("select prog_idhorario || ' ' || coalesce(idferiado::text, '-') || ' ' || "
                 "coalesce(real_horarioentrada::text, '-') from pt_espelhoponto where idpessoa = " +
                 id + " and dataponto = '2024-02-15'"),
              um("select '0 ' || id || ' -' from tabela_feriados where mes = 2 and dia = 15"));
}
TEST_F(PontoDemoLidoDb, aLeaveTakesTheScheduleOffItsDays)
{
    const std::string id = um("select idpessoa from pessoas_movimentacoes where codmovimentacao = 'LM'");
    ASSERT_NE(id, "");
    rodar(id, EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 29));
    EXPECT_EQ(um("select string_agg(to_char(dataponto, 'DD') || prog_idhorario || prog_idhorario_alt || "
                 "codmovimentacao, ' ' order by dataponto) from pt_espelhoponto where idpessoa = " +
                 id + " and codmovimentacao is not null"),
              "120MLM 130MLM 140MLM");
}

// What the mirror reads back for a demo person with an hour bank: the days and totals the chain wrote, and the bank
// balance left by the three months before.
TEST_F(PontoDemoLidoDb, theMirrorReadsWhatTheChainWrote)
{
    const std::string id = um("select min(p.id) from pessoas p join pt_pessoas_escalas e on e.idpessoa = p.id and "
                              "e.codescala = 'SEMC' where p.bancohoras = '1'");
    ASSERT_NE(id, "");
    rodar(id, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 14));
    TConsultaEspelhoPonto e(*c);
    e.setPeriodo(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 14));
    e.setIdPessoa(std::stoi(id));
    e.espelhoResumido() = true;
    e.consultarEspelhoKV9();
    EXPECT_EQ(e.getQueryEspelho()->RecordCount(), 14);
    TDataSet& resumo = *e.getQueryResumoEspelho();
    ASSERT_EQ(resumo.RecordCount(), 1);
    resumo.First();
    const std::string dias =
        " from pt_espelhoponto where idpessoa = " + id + " and dataponto between '2024-03-01' and '2024-03-14'";
    EXPECT_EQ(std::to_string(resumo.FieldByName("horasNormais").AsInteger()),
              um("select coalesce(sum(extract(epoch from qtdhorastrab - date_trunc('day', qtdhorastrab)) / 60)::int, "
                 "0)" +
                 dias));
    EXPECT_EQ(e.parametros().Count(), 8);
    // The schedule of the resumed mirror: the two spells of office hours.
    TDataSet& horario = *e.getQueryHorarioProg();
    std::string jornadas;
    for (horario.First(); !horario.Eof(); horario.Next())
        jornadas += horario.FieldByName("descricao").AsString() + " " +
                    FormatDateTime("hh:nn", horario.FieldByName("entrada").AsDateTime()) + "-" +
                    FormatDateTime("hh:nn", horario.FieldByName("saida").AsDateTime()) + ";";
    EXPECT_EQ(jornadas, "1ª Jornada 08:00-12:00;2ª Jornada 13:00-17:00;");

    // Booked 2.5 h and -1 h in each of the three months before, the first month's credit paid: 4.5 h - 2.5 h.
    TDataSet extrato;
    extratoSinteticoBH(*c, extrato, std::stoi(id), EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31), 0, 0, "", false,
                       true);
    std::string linhas;
    for (extrato.First(); !extrato.Eof(); extrato.Next())
        linhas +=
            extrato.FieldByName("descricao").AsString() + "=" + extrato.FieldByName("qtdHorasBH").AsString() + ";";
    EXPECT_EQ(linhas, "Saldo anterior=02:00;Crédito banco de horas=00:00;Débito banco de horas=00:00;"
                      "Acerto de saldo**=00:00;Horas env. para Folha**=00:00;Saldo atual=02:00;");
}
} // namespace
