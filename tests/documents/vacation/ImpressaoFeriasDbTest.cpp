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
