#include "ADOConnection.h"
#include "CatalogoTeste.h"
#include "DataSet.h"
#include "EsquemaLido.h"
#include "PgTeste.h"
#include "ReportBuilder.h"
#include "SaidaComando.h"
#include "uConsultaReciboFerias.h"
#include "uImpressaoFerias.h"

#include <gtest/gtest.h>
#include <regex>
#include <unistd.h>

namespace
{
class ImpressaoFeriasDemoDb : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }
    void SetUp() override
    {
        PgTeste::SetUp();
        c = conectar();
    }

    std::string valor(const std::string& sql)
    {
        const TPgResult r = c->executar(sql);
        return r.linhas() > 0 && r.valor(0, 0) ? r.valor(0, 0) : "";
    }

    // The receipt of one vacation with the datasets and parameters the printing object hands the template, read
    // back with pdftotext.
    std::string imprimir(const std::string& idFerias, bool partida)
    {
        auto bases = TConsultaReciboFerias::criarDataSetBases();
        auto medias = TConsultaReciboFerias::criarDataSetFerias();
        TDataSet recibo;
        TConsultaReciboFerias consulta(*c, bases.get(), &recibo, medias.get(), false);
        consulta.setFeriasIndividual(true);
        consulta.setIdFerias(std::stoi(idFerias));
        if (partida)
        {
            consulta.executarConsultaPartidas();
            ordenarDataSet(recibo, "nome, idFerias, mesano, tipo DESC");
        }
        else
        {
            consulta.executarConsulta(true);
            ordenarDataSet(recibo, "nome, idFerias, evento");
        }
        recibo.setOnFilterRecord([](TDataSet& d) {
            const std::string tipo = d.FieldByName("tipo").AsString();
            return tipo == "V" || tipo == "D";
        });
        recibo.setFiltered(true);
        recibo.First();
        if (partida)
            classificarEventosSegundoMes(recibo);
        const auto parametros = consulta.getParametrosPadrao();
        std::string pdf;
        TBrevantoReportBuilder builder;
        EXPECT_TRUE(builder.ImprimeRelatorio(&pdf,
                                             {&recibo, medias.get(), bases.get(), &consulta.getDataSetResumoFaltas(),
                                              &consulta.getDataSetDemonstrativo()},
                                             parametros.get(), TLocalRelatorio::lArquivo, 0,
                                             std::string(QX_TESTS_DIR) + "/../../../reports/" +
                                                 (partida ? "RptReciboFeriasPartidas" : "RptReciboFerias") + ".json",
                                             "idFerias", "idFerias", "idFerias", "idFerias", "", "", "", "", "", 1, "",
                                             false));
        return textoPdf(pdf,
                        std::filesystem::temp_directory_path() / ("qx_ferias_" + std::to_string(getpid()) + ".pdf"),
                        "-layout");
    }

    std::unique_ptr<TADOConnection> c;
};
} // namespace

// The demo's settings name the shipped templates; an integral and a split vacation print their lines, totals and
// the net amount in words inside the declaration, each on its own template.
TEST_F(ImpressaoFeriasDemoDb, theDemoReceiptsPrintOnTheShippedTemplates)
{
    EXPECT_EQ(valor("select r.nomeArquivo from portal_configuracao c join relatorios r on r.id = "
                    "c.idModeloReciboFerias"),
              "RptReciboFerias");
    EXPECT_EQ(valor("select r.nomeArquivo from portal_configuracao c join relatorios r on r.id = "
                    "c.idModeloReciboFeriasPartidas"),
              "RptReciboFeriasPartidas");

    const std::string integral = valor("select id from ferias where liberadoPortal = '1' and calculoPartido = '0' "
                                       "and mediaGravada = '1' and idProcesso is not null order by id limit 1");
    const std::string texto = imprimir(integral, false);
    for (const std::string& trecho :
         {std::string("Recibo de Férias"), std::string("1/3 de férias"), std::string("IRRF sobre férias"),
          std::string("Valor líquido"), std::string("Recebi de"), std::string("Reais"),
          std::string(valor("select nome from pessoas p join ferias f on f.idPessoa = p.id where f.id = " + integral)),
          std::string("Comunicamos")})
        EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
    EXPECT_EQ(texto.find("SIMULAÇÃO"), std::string::npos);
    EXPECT_EQ(texto.find("Total de vencimentos"), std::string::npos) << "totals events are not receipt lines";

    const std::string partida =
        valor("select id from ferias where calculoPartido = '1' and tipoRecibo = 'P' order by id limit 1");
    const std::string split = imprimir(partida, true);
    for (const char* trecho : {"Recibo de Férias", "Líquido do mês", "INSS sobre férias", "Recebi de"})
        EXPECT_NE(split.find(trecho), std::string::npos) << trecho << "\n" << split;
    EXPECT_EQ(split.find("(a ser apurado)"), std::string::npos) << split;
}

// A vacation across two months prints each month in its own column: 30 days from 06/02/2024 on 2630.00, February's 24
// days (2104.00, 701.34 of the third, 235.45 of social security and the income tax's 59.84) netting 2510.05, March's 6
// (526.00, 175.33, 52.59) netting 648.74.
TEST_F(ImpressaoFeriasDemoDb, aVacationAcrossTwoMonthsPrintsEachMonthApart)
{
    const std::string id = valor("select f.id from ferias f join pessoas p on p.id = f.idPessoa where p.nome = "
                                 "'Tatiane Fernandes Dias' and f.dataInicioGozo = '2024-02-06'");
    ASSERT_FALSE(id.empty());
    const std::string texto = imprimir(id, true);
    for (const char* linha :
         {R"(Mês\s+02/2024\s+Mês\s+03/2024)", R"(Férias\s+24,00\s+2\.104,00\s+Férias\s+6,00\s+526,00)",
          R"(1/3 de férias\s+701,34\s+1/3 de férias\s+175,33)",
          R"(INSS sobre férias\s+8,39\s+235,45\s+INSS sobre férias\s+7,50\s+52,59)", R"(IRRF sobre férias\s+59,84\n)",
          R"(Líquido do mês\s+2\.510,05\s+Líquido do mês\s+648,74)", R"(Valor líquido\s+3\.158,79)"})
        EXPECT_TRUE(std::regex_search(texto, std::regex(linha))) << linha << "\n" << texto;
}
