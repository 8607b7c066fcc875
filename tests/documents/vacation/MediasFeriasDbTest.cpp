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
    return c.executar(sql).valor(0, 0);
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
