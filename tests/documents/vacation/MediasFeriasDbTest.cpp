#include "ADOConnection.h"
#include "CatalogoTeste.h"
#include "EsquemaLido.h"
#include "PgTeste.h"
#include "uConsultaReciboFerias.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
// A vacation of a demo employee with overtime, paid in the March 2024 payroll, whose averages are not stored yet.
int feriasSemMedias(TADOConnection& c)
{
    const TPgResult r = c.executar(
        "insert into ferias (idPessoa, tipoFerias, dataInicioAquisicao, dataFimAquisicao, dataInicioGozo, "
        "dataFimGozo, dataRetorno, dataAvisoFerias, dataReciboFerias, adiantamento13, abonoPecuniario, "
        "idPessoasMovimentacoes, numDiasGozo, mediaGravada, calculoPartido, salarioCompostoMes, cargaHorariaMes, "
        "idProcesso) select p.id, 'X', '2023-03-15', '2024-03-14', '2024-04-01', '2024-04-30', '2024-05-01', "
        "'2024-03-01', '2024-03-29', '0', '0', (select min(id) from pessoas_movimentacoes), 30, '0', '0', 3000, 220, "
        "(select fp.id from fp_processos fp join competencias cm on cm.id = fp.idCompetencia where cm.ano = 2024 and "
        "cm.mes = 3 order by fp.id limit 1) from pessoas p where exists (select 1 from fp_calculado c where "
        "c.idPessoa = p.id and c.evento = 'HE50') order by p.id limit 1 returning id, idPessoa");
    return static_cast<int>(std::stoi(r.valor(0, 0)));
}

struct TLinhaMedia
{
    std::string evento, mes1, mes12;
    Currency total, valor1;
    bool operator==(const TLinhaMedia&) const = default;
};

std::vector<TLinhaMedia> imprimir(TADOConnection& c, int idFerias)
{
    auto bases = TConsultaReciboFerias::criarDataSetBases();
    auto medias = TConsultaReciboFerias::criarDataSetFerias();
    TDataSet recibo;
    TConsultaReciboFerias consulta(c, bases.get(), &recibo, medias.get(), false);
    consulta.setFeriasIndividual(true);
    consulta.setIdFerias(idFerias);
    consulta.executarConsulta(true);
    std::vector<TLinhaMedia> linhas;
    for (medias->First(); !medias->Eof(); medias->Next())
        linhas.push_back({medias->FieldByName("evento").AsString(), medias->FieldByName("mes1").AsString(),
                          medias->FieldByName("mes12").AsString(), medias->FieldByName("total").AsCurrency(),
                          medias->FieldByName("valor1").AsCurrency()});
    // The averages are a demonstrative of their own.
    EXPECT_EQ(consulta.getDataSetDemonstrativo().IsEmpty(), linhas.empty());
    EXPECT_EQ(consulta.getParametrosPadrao()->ParamByName("ppImprimirDemonstrativos").Value().asBool(),
              !linhas.empty());
    return linhas;
}

std::string valor(TADOConnection& c, const std::string& sql)
{
    const TPgResult r = c.executar(sql);
    const char* v = r.linhas() > 0 ? r.valor(0, 0) : nullptr;
    return v ? v : "";
}

class FeriasDemoLidoDb : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }
};
} // namespace

TEST_F(FeriasDemoLidoDb, theFirstPrintComputesAndStoresTheAveragesAndLaterPrintsReadThem)
{
    auto c = conectar();
    c->BeginTrans();
    const int id = feriasSemMedias(*c);
    const std::string ferias = std::to_string(id);

    const auto primeira = imprimir(*c, id);
    ASSERT_FALSE(primeira.empty());
    EXPECT_EQ(primeira[0].evento, "HE50");
    EXPECT_GT(primeira[0].total, Currency());
    EXPECT_EQ(valor(*c, "select mediaGravada from ferias where id = " + ferias), "1");
    EXPECT_EQ(
        valor(*c, "select count(*) from medias_salario_variavel where tipoMedia = 'fer' and idFerias = " + ferias),
        std::to_string(primeira.size()));

    EXPECT_EQ(imprimir(*c, id), primeira); // read from the stored rows

    // A stored month without a number prints as "*****"; a vacation without the flag shows no averages.
    c->Execute("update medias_salario_variavel set mes1 = 0 where idFerias = " + ferias);
    EXPECT_EQ(imprimir(*c, id)[0].mes1, "*****");
    c->Execute("update ferias set mediaGravada = '' where id = " + ferias);
    EXPECT_TRUE(imprimir(*c, id).empty());
    c->RollbackTrans();
}

namespace
{
// A schema of its own with the demo company, for writes that two connections must see committed.
class FeriasConcorrenciaDb : public PgTeste
{
protected:
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }
};
} // namespace

TEST_F(FeriasConcorrenciaDb, twoFirstPrintsAtOnceStoreOneSetOfAverages)
{
    montarEsquemaLido(*admin, esquema, TEsquemaLido::Demo);
    auto c = conectar();
    const int id = feriasSemMedias(*c);

    std::vector<TLinhaMedia> linhas[2];
    std::string erros[2];
    std::vector<std::thread> threads;
    for (int k = 0; k < 2; ++k)
        threads.emplace_back([&, k] {
            try
            {
                auto conexao = conectar();
                linhas[k] = imprimir(*conexao, id);
            }
            catch (const std::exception& e)
            {
                erros[k] = e.what();
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(erros[0], "");
    EXPECT_EQ(erros[1], "");
    ASSERT_FALSE(linhas[0].empty());
    EXPECT_EQ(linhas[0], linhas[1]);
    EXPECT_EQ(valor(*c, "select count(*) from medias_salario_variavel where idFerias = " + std::to_string(id)),
              std::to_string(linhas[0].size()));
}

TEST_F(FeriasDemoLidoDb, theDemoVacationsPrintTheirReceipts)
{
    auto c = conectar();
    EXPECT_EQ(valor(*c, "select valor from custom_textos where modulo = 'msgavisoferias'").substr(0, 11),
              "Comunicamos");
    // Every paid vacation whose rest runs into the next month is split, and only those.
    const std::string partidas =
        valor(*c, "select count(*) from ferias where calculoPartido = '1' and tipoRecibo = 'P'");
    EXPECT_GT(std::stoi(partidas), 1);
    EXPECT_EQ(partidas, valor(*c, "select count(*) from ferias where idProcesso is not null and date_trunc('month', "
                                  "dataFimGozo) > date_trunc('month', dataInicioGozo)"));
    EXPECT_EQ(valor(*c, "select count(*) from ferias where mediaGravada = '0' and idProcesso is not null"), "1");
    EXPECT_NE(valor(*c, "select count(*) from ferias_planejamento where status = 'A'"), "0");

    // Every released vacation: its totals agree with its lines, in the receipt as in the payroll.
    const TPgResult liberadas =
        c->executar("select id from ferias where liberadoPortal = '1' and idProcesso is not null order by id");
    ASSERT_GT(liberadas.linhas(), 2);
    for (int k = 0; k < liberadas.linhas(); ++k)
    {
        SCOPED_TRACE(liberadas.valor(k, 0));
        const bool partida =
            valor(*c, std::string("select calculoPartido from ferias where id = ") + liberadas.valor(k, 0)) == "1";
        auto bases = TConsultaReciboFerias::criarDataSetBases();
        auto medias = TConsultaReciboFerias::criarDataSetFerias();
        TDataSet recibo;
        TConsultaReciboFerias consulta(*c, bases.get(), &recibo, medias.get(), true);
        consulta.setFeriasIndividual(true);
        consulta.setIdFerias(std::stoi(liberadas.valor(k, 0)));
        consulta.setEmitirDemonstrativoSalarioVariavel(false);
        if (partida)
            consulta.executarConsultaPartidas();
        else
            consulta.executarConsulta(true);
        ASSERT_EQ(bases->RecordCount(), 1);
        bases->First();
        const Currency liquido = bases->FieldByName("valorLiquido").AsCurrency();
        EXPECT_GT(liquido, Currency());
        EXPECT_EQ(liquido, bases->FieldByName("valorProventos").AsCurrency() -
                               bases->FieldByName("valorDescontos").AsCurrency());
        EXPECT_FALSE(bases->FieldByName("valorLiquidoExtenso").AsString().empty());
        if (partida)
        {
            EXPECT_EQ(liquido, bases->FieldByName("valorLiqPrimeiroMes").AsCurrency() +
                                   bases->FieldByName("valorLiqSegundoMes").AsCurrency());
            // Each month's social security on its share, the second's too: nothing left "to be determined".
            EXPECT_FALSE(
                recibo.Locate("nomeeventosegundomes", Variant(std::string("INSS sobre férias(a ser apurado)"))));
            ASSERT_TRUE(recibo.Locate("nomeeventosegundomes", Variant(std::string("INSS sobre férias"))));
            EXPECT_GT(recibo.FieldByName("valorsegundomes").AsCurrency(), Currency());
            EXPECT_GT(recibo.FieldByName("valorprimeiromes").AsCurrency(), Currency());
        }
    }
}
