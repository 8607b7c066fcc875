// Personnel movements laid on the mirror days of a run.
#include "CustomQuery.h"
#include "DataSet.h"
#include "support/PontoLidoDb.h"
#include "uFuncoesPonto.h"
#include "uProcessoMovimentacoes.h"

#include <gtest/gtest.h>

namespace
{
class ProcessoMovimentacoesLidoDb : public PontoLidoDb
{
protected:
    // Movement types: a leave without schedule "A1", a dismissal without schedule "R1", a partial absence that
    // keeps the schedule "F1" and a type the clock ignores "X1".
    void cenario()
    {
        for (const char* id : {"0", "1"})
            inserir("horariotrabalho", {{"id", id}});
        for (const char* id : {"1", "2", "3"})
            inserir("pessoas", {{"id", id}, {"codigo", std::string("'") + id + "'"}});
        const auto tipo = [&](const char* codigo, const char* caracteristica, const char* semProgramado,
                              const char* influencia) {
            inserir("tabela_movimentacoes", {{"codigo", std::string("'") + codigo + "'"},
                                             {"caracteristica", std::string("'") + caracteristica + "'"},
                                             {"ausenciaprogramado", std::string("'") + semProgramado + "'"},
                                             {"influenciaponto", std::string("'") + influencia + "'"}});
        };
        tipo("A1", "A", "1", "1");
        tipo("R1", "R", "1", "1");
        tipo("F1", "F", "0", "1");
        tipo("X1", "A", "1", "0");
        const auto movimento = [&](const char* id, const char* pessoa, const char* codigo, const char* de,
                                   const char* ate, const char* horas) {
            inserir("pessoas_movimentacoes", {{"id", id},
                                              {"idpessoa", pessoa},
                                              {"codmovimentacao", std::string("'") + codigo + "'"},
                                              {"datainicial", std::string("'") + de + "'"},
                                              {"datafinal", ate},
                                              {"qtdhoras", horas}});
        };
        movimento("1", "1", "A1", "2024-02-20", "null", "null");         // open, from before the period
        movimento("2", "1", "X1", "2024-03-01", "null", "null");         // ignored by the clock
        movimento("3", "2", "R1", "2024-03-05", "null", "null");         // dismissal
        movimento("4", "3", "F1", "2024-03-03", "'2024-03-03'", "2.5");  // two and a half hours off
        movimento("5", "3", "A1", "2024-02-01", "'2024-02-10'", "null"); // over before the period
        const auto dia = [&](const char* id, const char* pessoa, const char* data, const char* alt, const char* cod) {
            inserir("pt_espelhoponto", {{"id", id},
                                        {"idpessoa", pessoa},
                                        {"dataponto", std::string("'") + data + "'"},
                                        {"prog_idhorario", "1"},
                                        {"prog_idhorario_alt", alt},
                                        {"codmovimentacao", cod}});
        };
        dia("11", "1", "2024-03-01", "null", "null");
        dia("12", "1", "2024-03-02", "null", "null");
        dia("24", "2", "2024-03-04", "null", "null");
        dia("25", "2", "2024-03-05", "null", "null");
        dia("26", "2", "2024-03-06", "null", "null");
        dia("33", "3", "2024-03-03", "null", "null");
        dia("34", "3", "2024-03-04", "'M'", "'A1'"); // laid down while an older movement still covered it
    }

    // Each mirror day as "id:schedule:mark:movement", after the movements are applied, and the days on which the
    // hours are still calculated.
    std::string aplicar(TProcessoMovimentacoes& p, std::string& calculados)
    {
        p.carregarConsultas();
        TExADOQuery& esp = *p.getEspelho();
        for (esp.First(); !esp.Eof(); esp.Next())
        {
            esp.Edit();
            p.processarMovimentacoes();
            if (p.processarMovimentacao())
                calculados += (calculados.empty() ? "" : ",") + esp.FieldByName("id").AsString();
            esp.Post();
        }
        return um("select string_agg(id || ':' || prog_idhorario || ':' || coalesce(prog_idhorario_alt, '-') || ':'"
                  " || coalesce(trim(codmovimentacao), '-'), ' ' order by id) from pt_espelhoponto");
    }
};

TEST_F(ProcessoMovimentacoesLidoDb, movementsShapeTheMirrorDays)
{
    cenario();
    TProcessoMovimentacoes p(*c);
    p.setPeriodo(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 10));
    std::string calculados;
    EXPECT_EQ(aplicar(p, calculados), "11:0:M:A1 12:0:M:A1 24:1:-:- 25:1:-:R1 26:0:M:R1 33:1:-:F1 34:1:-:-");
    // The dismissal day and the one-day absence of some hours are calculated; the leave's days are not.
    EXPECT_EQ(calculados, "25,33");
    p.fecharConsultas();
}

TEST_F(ProcessoMovimentacoesLidoDb, dismissalDayAndPartialAbsenceHours)
{
    cenario();
    TProcessoMovimentacoes p(*c);
    p.setPeriodo(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 10));
    p.carregarConsultas();
    TExADOQuery& esp = *p.getEspelho();
    const auto em = [&](const char* id) { ASSERT_TRUE(esp.Locate("id", Variant(int64_t{std::stoi(id)}))); };
    em("25");
    EXPECT_TRUE(p.processarMovimentacao());
    EXPECT_TRUE(p.movDiaRescisao());
    EXPECT_FALSE(p.movHorasAfastamento());
    em("26");
    EXPECT_FALSE(p.processarMovimentacao());
    EXPECT_FALSE(p.movDiaRescisao());
    em("33");
    EXPECT_TRUE(p.processarMovimentacao());
    EXPECT_FALSE(p.movDiaRescisao());
    EXPECT_TRUE(p.movHorasAfastamento());
    EXPECT_EQ(HHMM(p.getHorasAfastamento()), TDateTime(2.5 / 24)); // compared to the minute, as the chain does
    em("11"); // the leave started before the period: no movement starts on the day
    EXPECT_FALSE(p.processarMovimentacao());
    EXPECT_FALSE(p.movHorasAfastamento());

    // A person filter keeps only that person's days and movements.
    TProcessoMovimentacoes so3(*c);
    so3.setPeriodo(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 10));
    so3.setColaborador(3);
    so3.carregarConsultas();
    EXPECT_EQ(so3.getEspelho()->RecordCount(), 2);
}
} // namespace
