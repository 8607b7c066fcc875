#include "CalculoAvosFerias.h"
#include "CalculoAvosRecesso.h"
#include "support/FolhaCatalogoLidoDb.h"

#include <gtest/gtest.h>

namespace
{
TEST_F(FolhaCatalogoLidoDb, periodsAndTwelfthsOfEachKindOfHistory)
{
    // No vacation yet: the period starts on admission and has earned its twelve twelfths.
    ferias(9102, "N", "2022-01-01", "2022-12-31", "2023-06-01", 20, 10); // a balance of 10 days left
    ferias(9103, "C", "2023-06-01", "2024-05-31", "2023-12-20", 10, 0);  // collective, in the first year
    movimento(9104, "X1", "2022-03-01", "2022-10-31");                   // 8 months of leave: the period is lost
    movimento(9105, "X2", "2023-03-05", "2023-03-14");                   // a suspension of 10 days

    TAvosFerias avos(*c, false, 3, 2024);
    avos.processar(9101, false);
    ASSERT_EQ(avos.getQuantidadePeriodos(), 1);
    EXPECT_EQ(avos.getPeriodoAquisitivo(0).dataInicio, EncodeDate(2023, 3, 10));
    EXPECT_EQ(avos.getPeriodoAquisitivo(0).dataFim, EncodeDate(2024, 3, 9));
    EXPECT_EQ(avos.getPeriodoAquisitivo(0).avos, 12);
    EXPECT_EQ(avos.getDiasContratoTempoParcial(), 0); // no part-time contract

    // The open record with a balance is still the current period; its twelfths are in the balance.
    avos.processar(9102, false);
    EXPECT_EQ(avos.getInicio(), EncodeDate(2022, 1, 1));
    EXPECT_EQ(avos.getFim(), EncodeDate(2022, 12, 31));
    EXPECT_EQ(avos.getSaldo(EncodeDate(2022, 1, 1)), Currency(10));
    EXPECT_EQ(avos.getSaldo(EncodeDate(2023, 1, 1)), Currency());
    EXPECT_EQ(avos.getPeriodoAquisitivo(0).avos, 12);
    EXPECT_EQ(avos.getAvos(0), 0);
    EXPECT_EQ(avos.getQtdPeriodosGozados(9102), 1);

    // A collective vacation taken in the first year starts the next period on its first day.
    EXPECT_EQ(avos.getInicioAquisicao(9103, TDateTime()), EncodeDate(2023, 12, 20));
    EXPECT_TRUE(avos.hasMenosUmAnoAdmissao(9103, EncodeDate(2024, 5, 1)));

    // The leave began within the step: the period starting on admission is lost, the next starts after the leave.
    EXPECT_EQ(avos.getInicioAquisicao(9104, TDateTime()), EncodeDate(2022, 11, 1));
    EXPECT_TRUE(avos.getPerdeuPeriodoAquisitivo());
    EXPECT_EQ(avos.getMensagemPerdaPeriodoAquisitivo(),
              "O colaborador perdeu o período aquisitivo de 01/03/2022 a 31/12/2022 por Auxílio doença superior a 6 "
              "mes(es) ");

    // The suspension extends the step, the period and the window by its days.
    TAvosFerias suspensao(*c, false, 3, 2024);
    suspensao.processar(9105, false);
    ASSERT_EQ(suspensao.getQuantidadePeriodos(), 1);
    const TPeriodoAquisitivo p = suspensao.getPeriodoAquisitivo(0);
    EXPECT_EQ(p.dataInicio, EncodeDate(2023, 1, 1));
    EXPECT_EQ(p.dataFim, EncodeDate(2024, 1, 10));
    EXPECT_EQ(p.diasSuspenso, 10);
    EXPECT_EQ(p.avos, 12);
}

TEST_F(FolhaCatalogoLidoDb, absencesPerMonthAndThePeriodLostByThem)
{
    falta(9106, 2023, 3, "D", 4);
    falta(9106, 2023, 4, "H", 16); // two days of 8 hours
    movimento(9106, "X3", "2023-03-10", "2023-03-14");
    movimento(9106, "X3", "2023-12-30", nullptr); // still open: counts up to the end of the window

    TFaltas contador(*c);
    const auto& meses = contador.calcular(9106, EncodeDate(2023, 1, 1), EncodeDate(2023, 12, 31));
    EXPECT_EQ(meses, (std::map<std::string, int>{{"202303", 4}, {"202304", 2}}));
    EXPECT_EQ(contador.getFaltasJustificadas(), 7);
    EXPECT_EQ(contador.getTotalFaltas(), 0);
    contador.addVerbaAdicional(3, 0, 4, 2023, "D"); // the month added replaces the month read
    EXPECT_EQ(contador.calcular(9106, EncodeDate(2023, 1, 1), EncodeDate(2023, 12, 31)).at("202304"), 3);

    TAvosFerias avos(*c, false, 3, 2024);
    avos.processar(9106, false);
    const TPeriodoAquisitivo p = avos.getPeriodoAquisitivo(0);
    EXPECT_EQ(p.faltas, 6);
    EXPECT_EQ(TAvosFerias::getDias(p.faltas), 24);
    ASSERT_EQ(p.faltasPorMes.size(), 2u);
    EXPECT_EQ(p.faltasPorMes[0].mes, 3);
    EXPECT_EQ(p.faltasPorMes[0].qtdFaltas, 4);
    EXPECT_EQ(p.faltasPorMes[1].qtdFaltas, 2);

    // More than 32 absences lose the period: with suggestion the computation moves a year on, with one warning.
    falta(9107, 2023, 5, "D", 33);
    avos.processar(9107, true);
    EXPECT_EQ(avos.getPeriodoAquisitivo(0).dataInicio, EncodeDate(2024, 1, 1));
    EXPECT_EQ(
        avos.getAdvertencias(),
        (std::vector<std::string>{
            "O colaborador perdeu o período aquisitivo de 01/01/2023 a 31/12/2023 por motivo de falta (33 faltas)"}));
    avos.processar(9107, true);
    EXPECT_EQ(avos.getAdvertencias().size(), 1u); // one per person
}

TEST_F(FolhaCatalogoLidoDb, partTimeDaysAndTimeClockAbsences)
{
    inserir("pessoas_contratos_trabalho",
            {{"idpessoa", "9101"}, {"tipo", "'P'"}, {"datainicial", "'2023-03-10'"}, {"datafinal", "null"}});
    TAvosFerias avos(*c, false, 3, 2024);
    avos.processar(9101, false);
    EXPECT_EQ(avos.getDiasContratoTempoParcial(), 18); // 25 weekly hours

    for (const char* dia : {"2023-05-02", "2023-05-03"})
        inserir("pt_espelhoponto", {{"idpessoa", "9106"},
                                    {"dataponto", q(dia)},
                                    {"qtdhorasfalta", "'1899-12-30 08:00'"},
                                    {"cargahoraria", "'1899-12-30 08:00'"}});
    inserir("pt_espelhoponto", {{"idpessoa", "9106"},
                                {"dataponto", "'2023-05-04'"},
                                {"qtdhorasfalta", "'1899-12-30 02:00'"},
                                {"cargahoraria", "'1899-12-30 08:00'"}});
    TFaltasPonto ponto(*c);
    EXPECT_EQ(ponto.calcular(9106, EncodeDate(2023, 1, 1), EncodeDate(2023, 12, 31)),
              (std::map<std::string, int>{{"202305", 2}}));
}
} // namespace

namespace
{
TEST_F(FolhaCatalogoLidoDb, internsRecessUpToTheContractEnd)
{
    inserir("cargahoraria", {{"id", "9101"}, {"ch_dsr", "8"}, {"ch_semanal", "26"}, {"ch_mensal", "130"}});
    const std::tuple<int, const char*, const char*> estagiarios[] = {{9108, "2024-01-31", "9100"},
                                                                     {9109, "2023-01-01", "9101"}};
    for (const auto& [id, admissao, carga] : estagiarios)
        inserir("pessoas", {{"id", std::to_string(id)},
                            {"dataadmissao", q(admissao)},
                            {"tipopessoa", "'E'"},
                            {"idcargahoraria", carga}});
    inserir("pessoas_contratos_trabalho",
            {{"idpessoa", "9108"}, {"tipo", "'G'"}, {"datainicial", "'2024-01-31'"}, {"datafinal", "'2024-06-30'"}});
    inserir("pessoas_contratos_trabalho", {{"idpessoa", "9109"},
                                           {"tipo", "'G'"},
                                           {"datainicial", "'2023-01-01'"},
                                           {"datafinal", "'2023-12-31'"},
                                           {"datafinalprorrogacao", "'2024-12-31'"}});
    inserir("recessos", {{"idpessoa", "9109"},
                         {"datainicioaquisicao", "'2023-01-01'"},
                         {"datafimaquisicao", "'2023-12-31'"},
                         {"datainiciogozo", "'2024-01-10'"},
                         {"numdiasgozo", "30"}});

    // Admitted on the 31st: the steps fall on 29/02, 31/03, 30/04, 31/05 and the contract's end.
    TAvosRecesso recesso(*c, false, 3, 2024);
    recesso.processar(9108);
    ASSERT_EQ(recesso.getQuantidadePeriodos(), 1);
    EXPECT_EQ(recesso.getPeriodoAquisitivo(0).dataInicio, EncodeDate(2024, 1, 31));
    EXPECT_EQ(recesso.getPeriodoAquisitivo(0).dataFim, EncodeDate(2024, 6, 30));
    EXPECT_EQ(recesso.getPeriodoAquisitivo(0).avos, 5);
    EXPECT_EQ(recesso.getDiasContratoTempoParcial(), 18); // 25 weekly hours

    // After a whole recess the period starts the day after it and runs to the extended contract end; 26 hours give
    // none.
    recesso.processar(9109);
    EXPECT_EQ(recesso.getInicio(), EncodeDate(2024, 1, 1));
    EXPECT_EQ(recesso.getFim(), EncodeDate(2024, 12, 31));
    EXPECT_EQ(recesso.getAvos(0), 12);
    EXPECT_EQ(recesso.getDiasContratoTempoParcial(), 0);

    // A recess shorter than the period's 30 days leaves the intern in that period: it stays the current one, also when
    // the days are taken in two recesses that fall short together, and ends once they add up to 30.
    // (Written as the fixture's rows are, without checking the keys it leaves out.)
    c->Execute("set session_replication_role = replica; update recessos set numdiasgozo = 5 where idpessoa = 9109; "
               "set session_replication_role = origin");
    for (const auto& [segundo, inicio] : {std::pair{0, EncodeDate(2023, 1, 1)}, std::pair{24, EncodeDate(2023, 1, 1)},
                                          std::pair{25, EncodeDate(2024, 1, 1)}})
    {
        c->Execute("delete from recessos where idpessoa = 9109 and datainiciogozo = '2024-02-05'");
        if (segundo > 0)
            inserir("recessos", {{"idpessoa", "9109"},
                                 {"datainicioaquisicao", "'2023-01-01'"},
                                 {"datafimaquisicao", "'2023-12-31'"},
                                 {"datainiciogozo", "'2024-02-05'"},
                                 {"numdiasgozo", std::to_string(segundo)}});
        TAvosRecesso curto(*c, false, 3, 2024);
        EXPECT_EQ(curto.getInicioAquisicao(9109, false, TDateTime()), inicio) << segundo;
    }

    // A final fraction of 14 days earns nothing, one of 15 a twelfth.
    for (const auto& [fim, avos] : {std::pair{EncodeDate(2024, 2, 14), 1}, std::pair{EncodeDate(2024, 2, 15), 2}})
    {
        recesso.processar(9109, EncodeDate(2024, 1, 1), fim);
        EXPECT_EQ(recesso.getAvos(0), avos);
    }

    // Without a contract the window is a year from the start.
    c->Execute("delete from pessoas_contratos_trabalho where idpessoa = 9108");
    TAvosRecesso semContrato(*c, false, 3, 2024);
    semContrato.processar(9108);
    EXPECT_EQ(semContrato.getFim(), EncodeDate(2025, 1, 30));
}
} // namespace
