// The employee menu's count of climate surveys on the demo company: for every person, the surveys still open to him
// that he has not finished, as HR counts them by hand.
#include "../data/support/PoolTeste.h"
#include "CatalogoTeste.h"
#include "EsquemaLido.h"
#include "Formatacao.h"
#include "wFuncoesWeb.h"

#include <gtest/gtest.h>

namespace
{
class PesquisaClimaMenuDemoLidoDb : public PoolTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }
};

TEST_F(PesquisaClimaMenuDemoLidoDb, everyPersonsSurveyCountIsTheOpenSurveysHeHasNotFinished)
{
    contexto.relogio = [] { return EncodeDateTime(2024, 3, 15, 10, 0, 0); };
    auto c = conectar();
    // By hand: the surveys in progress and not past their deadline in which the person has a named row or a
    // respondent's row not answered yet, or which have rows for nobody in particular.
    const TPgResult esperado = c->executar(
        "select p.id, p.nome, (select count(*) from (select pq.id from pesquisas pq left join "
        "pesq_clima_matriz_pessoas m on m.idPesquisa = pq.id left join pesq_clima_anon an on an.idPesquisa = pq.id "
        "where (m.idPessoaAvaliador = p.id or m.idPessoaAvaliador is null) and (an.idPessoa = p.id or an.idPessoa is "
        "null) and (an.statusResposta <= 2 or an.statusResposta is null) and (m.statusResposta <= 2 or "
        "m.statusResposta is null) and pq.status = 'I' and pq.dataLimite >= date '2024-03-15' group by pq.id) t) from "
        "pessoas p order by p.id");
    ASSERT_GT(esperado.linhas(), 40);
    int comDuas = 0;
    for (int i = 0; i < esperado.linhas(); ++i)
    {
        const int id = static_cast<int>(StrToInt(esperado.valor(i, 0)));
        EXPECT_EQ(std::to_string(contarPesquisaClima(id)), esperado.valor(i, 2)) << esperado.valor(i, 1);
        comDuas += std::string(esperado.valor(i, 2)) == "2";
    }
    // The employee, his manager and his peers have both surveys open, the named and the anonymous one.
    EXPECT_GE(comDuas, 3);
    const std::string diego = c->executar("select id from pessoas where nome = 'Diego Pinto Correia'").valor(0, 0);
    EXPECT_EQ(contarPesquisaClima(static_cast<int>(StrToInt(diego))), 2);
}
} // namespace
