/*
 * Checks the queries of TConsultaEspelhoPonto against a small set of rows whose results can be
 * worked out by hand. The fixture seeds two people, their calculated days, a schedule, a
 * justification and two overtime bands, then each test builds its own consultation on the
 * fixture's connection. Filters and output mode are set first, a consultar method runs next, and
 * the datasets are read from the getters last. Totals come back in minutes in the summary and as
 * hh:mm text in the band rows, so expected values differ in form between the tests. A change to a
 * seeded row shifts the expected figures of several tests at once.
 */
#include "ADOConnection.h"
#include "DataSet.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "support/PontoLidoDb.h"
#include "uConsultaEspelhoPonto.h"
#include "uExceptions.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
// One person of punch group 1 in March 2024 with three calculated days: Tuesday the 5th with 8 h worked, 3 h of
// overtime and a bank credit of 2 h and debit of 30 min; Wednesday the 6th absent (code 8) and justified; Thursday
// the 7th with 3 h of overtime. The group's weekday overtime goes to a band up to 2 h and a band up to 4 h.
class EspelhoPontoLidoDb : public PontoLidoDb
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only leaves that function, so the check after it is
        // what keeps the inserts from running on a half-prepared database.
        PontoLidoDb::SetUp();
        if (HasFatalFailure())
            return;
        // Values are given as SQL literals: numbers go bare, while text, dates and times bring
        // their own single quotes.
        inserir("competencias", {{"id", "1"}, {"mes", "3"}, {"ano", "2024"}});
        inserir("pt_grupos_batimentos", {{"id", "1"}, {"controlaponto", "'S'"}, {"controlaacesso", "'N'"}});
        periodoMarco2024();
        // Person 2 is a near copy of person 1, there so that a filter by person has somebody to
        // leave out.
        for (const char* id : {"1", "2"})
        {
            inserir("pessoas", {{"id", id},
                                {"codigo", std::string("'") + id + "'"},
                                {"nome", std::string("'Pessoa ") + id + "'"},
                                {"tipopessoa", "'F'"},
                                {"bancohoras", "'1'"},
                                {"dataadmissao", "'2020-01-01'"},
                                {"cpf", std::string("'") + id + id + id + "'"}});
            inserir("pt_grupos_batimentos_pessoas",
                    {{"idpessoa", id}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-01'"}});
            // The id is "10" followed by the person's id, giving 101 and 102. The summary test
            // expects 101 as idEspelho, so the value shown there comes from this link and not from
            // the day's row.
            inserir("pt_periodos_pessoas",
                    {{"id", std::string("10") + id}, {"idpessoa", id}, {"idperiodo", "10"}, {"bloqueado", "'0'"}});
        }
        // Day 1899-12-30 is the zero date of TDateTime, so these values carry only a time of day;
        // the same form holds durations elsewhere. The two inner pairs, 08:00-12:00 and
        // 13:00-17:00, are what the schedule query turns into journeys.
        inserir("horariotrabalho", {{"id", "5"},
                                    {"horario", "'Comercial'"},
                                    {"horariofolga", "'0'"},
                                    {"entrada", "'1899-12-30 08:00'"},
                                    {"saida", "'1899-12-30 17:00'"},
                                    {"entrada1", "'1899-12-30 08:00'"},
                                    {"saida1", "'1899-12-30 12:00'"},
                                    {"entrada2", "'1899-12-30 13:00'"},
                                    {"saida2", "'1899-12-30 17:00'"}});
        // Credit of 120 min less debit of 30 min gives the bank balance of 90 expected for this
        // day. It is also the one day with a schedule, so the schedule query has a single source
        // for its journeys.
        dia("1", "2024-03-05",
            {{"prog_idhorario", "5"},
             {"qtdhorastrab", "'1899-12-30 08:00'"},
             {"qtdhorasextras", "'1899-12-30 03:00'"},
             {"bh_qtdcredito", "'1899-12-30 02:00'"},
             {"bh_qtddebito", "'1899-12-30 00:30'"}});
        // The absence code is stored as a bit: 256 is 2 to the power 8. The 8 h missing here feed
        // horasFaltas.
        dia("1", "2024-03-06", {{"irregularidade", "256"}, {"qtdhorasfalta", "'1899-12-30 08:00'"}});
        dia("1", "2024-03-07", {{"qtdhorasextras", "'1899-12-30 03:00'"}});
        // This single day of person 2 raises the total from 3 rows to 4 when no person filter
        // applies.
        dia("2", "2024-03-05", {{"qtdhorastrab", "'1899-12-30 04:00'"}});
        inserir("pt_tabela_justificativas", {{"id", "1"}, {"nome", "'Atestado'"}, {"acaojustificativa", "'AF'"}});
        // Tied to the absence by person and dataespelhoponto, not by the id of the day. The 8 h
        // appear in the full report as "Atestado (08:00)".
        inserir("pt_justificativas", {{"idpessoa", "1"},
                                      {"idjustificativa", "1"},
                                      {"dataespelhoponto", "'2024-03-06'"},
                                      {"datacadastro", "'2024-03-06'"},
                                      {"qtdhorasabonofalta", "'1899-12-30 08:00'"}});
        inserir("fp_eventos", {{"codigo", "'HE50'"}, {"nome", "'Hora extra 50%'"}});
        inserir("fp_eventos", {{"codigo", "'H100'"}, {"nome", "'Hora extra 100%'"}});
        // With 3 h of overtime in a day, this band takes 2 h and the next one takes the remaining
        // 1 h.
        inserir("pt_faixas_extra", {{"id", "1"},
                                    {"idgrupobatimento", "1"},
                                    {"qtdhoras", "'1899-12-30 02:00'"},
                                    {"evento", "'HE50'"},
                                    {"tipofaixa", "'N'"}});
        inserir("pt_faixas_extra", {{"id", "2"},
                                    {"idgrupobatimento", "1"},
                                    {"qtdhoras", "'1899-12-30 04:00'"},
                                    {"evento", "'H100'"},
                                    {"tipofaixa", "'N'"}});
    }
    // Takes the map by value so that the person and date can be added to the caller's columns;
    // either key would be overwritten if already present. The date is quoted here, so callers pass
    // it bare, unlike the other values.
    void dia(const char* pessoa, const char* data, std::map<std::string, std::string> valores)
    {
        valores["idpessoa"] = pessoa;
        valores["dataponto"] = std::string("'") + data + "'";
        inserir("pt_espelhoponto", valores);
    }
    // The rows of a dataset for one person as "column=value" texts, in order.
    static std::vector<std::string> coluna(TDataSet& ds, const char* campo, int idPessoa = 1)
    {
        // The loop moves the dataset's own cursor and leaves it at the end, so a caller that reads
        // a field directly afterwards must call First() again.
        std::vector<std::string> r;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName("idPessoa").AsInteger() == idPessoa)
                r.push_back(ds.FieldByName(campo).AsString());
        return r;
    }
};

TEST_F(EspelhoPontoLidoDb, ResumidoTemSaldoDoDiaEResumoPorPessoa)
{
    // The mode and the filters have to be in place before consultarEspelhoKV9, since the query
    // they shape runs there.
    TConsultaEspelhoPonto e(*c);
    e.setPeriodo(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    e.espelhoResumido() = true;
    e.setIdPessoa(1);
    e.consultarEspelhoKV9();
    TDataSet& dias = *e.getQueryEspelho();
    // Only the 5th has bank hours; the other two days give empty text rather than 0.
    EXPECT_EQ(coluna(dias, "qtdBancoHoras"), (std::vector<std::string>{"90", "", ""}));
    // The summarised form shows a fixed word for a justified day, where the full form names the
    // justification and its hours.
    EXPECT_EQ(coluna(dias, "observacao"), (std::vector<std::string>{"", "JUSTIFICADO", ""}));
    EXPECT_EQ(coluna(dias, "descCompetenciaPonto")[0], "Março/2024");
    EXPECT_EQ(coluna(dias, "idEspelho")[0], "101");
    // The coluna calls above left the cursor past the last row.
    dias.First();
    EXPECT_EQ(dias.FieldByName("dataInicio").AsDateTime(), EncodeDate(2024, 3, 1));
    EXPECT_EQ(dias.FieldByName("hasPagamento").AsInteger(), 0);

    TDataSet& resumo = *e.getQueryResumoEspelho();
    // An assertion that stops the test, because the reads below need a row to stand on.
    ASSERT_EQ(resumo.RecordCount(), 1);
    resumo.First();
    // In minutes: 8 h worked on the 5th make 480, the absence of the 6th makes 480 even though it
    // is justified, and 3 h of overtime on two days make 360.
    const std::map<std::string, int> esperado{{"horasNormais", 480},  {"horasFaltas", 480},
                                              {"bancoHoras", 90},     {"horasExtrasNorm", 360},
                                              {"horasExtrasEspe", 0}, {"adicionalNoturno", 0}};
    for (const auto& [campo, minutos] : esperado)
        EXPECT_EQ(resumo.FieldByName(campo).AsInteger(), minutos) << campo;
}

TEST_F(EspelhoPontoLidoDb, CompletoTemObservacaoFaixasEParametros)
{
    TConsultaEspelhoPonto e(*c);
    e.setPeriodo(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    e.setEmissaoCompletaWeb(true);
    // The list form of setIdPessoa takes an address; the single-number form is used in the summary
    // test.
    const std::vector<std::string> ids{"1"};
    e.setIdPessoa(&ids);
    e.consultarEspelhoKV9();
    TDataSet& dias = *e.getQueryEspelho();
    EXPECT_EQ(dias.RecordCount(), 3);
    // The justification replaces the absence.
    EXPECT_EQ(coluna(dias, "observacao"), (std::vector<std::string>{"", "Atestado (08:00)", ""}));

    // 3 h on each of two weekdays: 2 h in the first band and 1 h in the second, per day.
    TDataSet& fx = *e.getQueryFaixaEventos();
    // Keyed by event name, so the comparison does not depend on row order. Splitting per day
    // matters: two days give 2 + 2 = 4 h and 1 + 1 = 2 h, whereas splitting the 6 h sum would
    // leave only 2 h in the first band.
    std::map<std::string, std::string> faixas;
    for (fx.First(); !fx.Eof(); fx.Next())
        faixas[fx.FieldByName("eventoExtra").AsString()] =
            fx.FieldByName("idEventoFx").AsString() + " " + fx.FieldByName("qtdHe").AsString();
    EXPECT_EQ(faixas,
              (std::map<std::string, std::string>{{"Hora extra 50%", "1 04:00"}, {"Hora extra 100%", "2 02:00"}}));

    // The day's schedule, one row per journey.
    TDataSet& h = *e.getQueryHorarioProg();
    // Kept as a list because the order of the journeys counts. The outer 08:00-17:00 pair of the
    // schedule must not show up as a row.
    std::vector<std::string> jornadas;
    for (h.First(); !h.Eof(); h.Next())
        jornadas.push_back(h.FieldByName("descricao").AsString() + " " +
                           FormatDateTime("hh:nn", h.FieldByName("entrada").AsDateTime()) + "-" +
                           FormatDateTime("hh:nn", h.FieldByName("saida").AsDateTime()));
    EXPECT_EQ(jornadas, (std::vector<std::string>{"1ª Jornada 08:00-12:00", "2ª Jornada 13:00-17:00"}));

    // Comparing the whole list fixes the order of the parameters as well as their names, so adding
    // or moving one makes this fail.
    std::vector<std::string> nomes;
    for (const auto& p : e.parametros())
        nomes.push_back(p.Name());
    EXPECT_EQ(nomes, (std::vector<std::string>{"ppHextraPorEvento", "ppPeriodo", "ppMaiorIrregularidade",
                                               "ppMaskDepartamento", "ppNomeGrupoDepartamento", "ppVersao",
                                               "ppExibirSaldoMensalBH", "ppTipoQuebraPrincipal"}));
    EXPECT_EQ(e.parametros().ParamByName("ppMaiorIrregularidade").Value().asInteger(), 31);
    EXPECT_EQ(e.parametros().ParamByName("ppPeriodo").Value().asString(), "01/03/2024 a 31/03/2024");
    EXPECT_EQ(e.parametros().ParamByName("ppNomeGrupoDepartamento").Value().asString(), "Departamento");
}

TEST_F(EspelhoPontoLidoDb, FiltrosDePessoasECompetencia)
{
    {
        // A competence without a range reads its periods, with every person of them.
        TConsultaEspelhoPonto e(*c);
        // Three days of person 1 and one of person 2 make the 4 rows.
        e.setIdCompetencia(1);
        e.consultarEspelhoKV9();
        EXPECT_EQ(e.getQueryEspelho()->RecordCount(), 4);
        EXPECT_EQ(coluna(*e.getQueryEspelho(), "hasPagamento", 2), (std::vector<std::string>{"0"}));
    }
    {
        // The number after the list reads only the number; the order by code keeps people apart.
        TConsultaEspelhoPonto e(*c);
        const std::vector<std::string> ids{"1"};
        e.setIdPessoa(&ids);
        // One row is proof that the list was dropped: person 1 alone would give 3 rows, and both
        // people together 4.
        e.setIdPessoa(2);
        e.setOrdem(1);
        e.setPeriodo(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
        e.consultarEspelhoKV9();
        EXPECT_EQ(e.getQueryEspelho()->RecordCount(), 1);
    }
    {
        TConsultaEspelhoPonto e(*c);
        // The 6th has just the absent day of person 1, so the one row shows that the irregularity
        // filter keeps a flagged day.
        e.setPeriodo(EncodeDate(2024, 3, 6), EncodeDate(2024, 3, 6));
        e.setApenasIrregularidades(true);
        e.consultarEspelhoKV9();
        EXPECT_EQ(e.getQueryEspelho()->RecordCount(), 1);
    }
    // These setters check their text when called, so the exception arrives without any query being
    // run. A comma-separated list of numbers passes.
    TConsultaEspelhoPonto e(*c);
    EXPECT_THROW(e.setIdsColabGestor("1) or (1=1"), EKV9Exception);
    EXPECT_THROW(e.setTiposColaborador("F"), EKV9Exception);
    EXPECT_NO_THROW(e.setGruposBatimento("1,2"));
}

TEST_F(EspelhoPontoLidoDb, ListaDeBatimentosComTratados)
{
    inserir("pt_tabela_motivos_trat", {{"id", "1"}, {"nome", "'Esquecimento'"}});
    // Each punch gets the same reason, idmotivo 1, so whether a reason is printed depends on info
    // and not on its presence in the row.
    const auto batida = [&](const char* pessoa, const char* hora, const char* info) {
        inserir("pt_batimentos", {{"numcracha", "'x'"},
                                  {"idpessoa", pessoa},
                                  {"databatimento", "'2024-03-05'"},
                                  {"horabatimento", std::string("'1899-12-30 ") + hora + "'"},
                                  {"info_usuario", std::string("'") + info + "'"},
                                  {"idmotivo", "1"}});
    };
    batida("1", "08:00", "0");
    batida("1", "12:00", "1");
    batida("1", "17:00", "2");
    batida("2", "09:00", "0");
    batida("2", "13:00", "0");
    TConsultaEspelhoPonto e(*c);
    e.setPeriodo(EncodeDate(2024, 3, 5), EncodeDate(2024, 3, 5));
    e.setOrdem(0);
    // The results of this query are read through getQueryEspelho1015, not through getQueryEspelho.
    e.consultarEspelho1510();
    TDataSet& t = *e.getQueryEspelho1015();
    // A null date is written as "-" to tell a continuation row from the row that opens the day.
    std::vector<std::string> linhas;
    for (t.First(); !t.Eof(); t.Next())
        linhas.push_back(t.FieldByName("idPessoa").AsString() + "|" +
                         (t.FieldByName("dataPonto").IsNull() ? "-" : "d") + "|" +
                         t.FieldByName("marcacoes").AsString() + "|" + t.FieldByName("ocorrencia").AsString() + "|" +
                         t.FieldByName("motivo").AsString() + "|" + t.FieldByName("nome").AsString());
    // Punches with info '0' are listed in marcacoes, each followed by two spaces. The other two of
    // person 1 become occurrences: the first shares the day's row and the second needs a row of
    // its own, with no date or times. Person 2 has no occurrence, so the reason stays empty.
    EXPECT_EQ(linhas,
              (std::vector<std::string>{"1|d|08:00  |I|Esquecimento|Pessoa 1",
                                        "1|-||P|Batimento pré-assinalado|Pessoa 1", "2|d|09:00  13:00  |||Pessoa 2"}));
}
} // namespace
