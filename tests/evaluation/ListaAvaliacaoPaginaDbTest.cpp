// The evaluator's list page as the browser gets it, rendered again and again: the grid's links and badges of one
// render go at the next, so that the session's page keeps its size.
#include "IWApplication.h"
#include "LinkGrade.h"
#include "support/PaginaTeste.h"
#include "support/PaginasAvaliacaoDb.h"
#include "support/PedidoTeste.h"
#include "support/SessaoTeste.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{

class ListaAvaliacaoPaginaDb : public AvaliacaoDesempenhoPaginaDb
{
protected:
    // Ana (10) evaluates Bruno (20) and Carla (30) in the open evaluation; she is Bruno's manager too.
    std::string dados() const override
    {
        return pessoas({{10, "ANA AVALIADORA"}, {20, "BRUNO AVALIADO"}, {30, "CARLA AVALIADA"}}) + avaliacao() +
               pares({{11, 10, 20, 1, false}, {12, 10, 30, 1, false}});
    }
};

} // namespace

TEST_F(ListaAvaliacaoPaginaDb, RenderingTheListAgainAndAgainKeepsThePageTheSameSize)
{
    for (const char* caminho :
         {"colaborador/10/TWebHomeColaboradorAvalDesempenhoLista", "gestor/10/TWebHomeGestorAvalDesempenhoLista"})
    {
        std::string corpo;
        const std::string cookie = sessao_gestor::abrir(caminho, corpo);
        ASSERT_EQ(corpo, "aberto") << caminho;
        const auto componentes = [&cookie] {
            size_t n = 0;
            acaoTeste() = [&n] { n = WebApplication()->ActiveForm()->Components().size(); };
            pedirPagina(cookie, "/qx-teste/executar");
            acaoTeste() = nullptr;
            return n;
        };
        const std::string pagina = pedirPagina(cookie).body;
        ASSERT_FALSE(pagina_teste::linkDe(pagina, "BRUNO AVALIADO").empty()) << caminho << pagina;
        const size_t depoisDoPrimeiro = componentes();
        for (int i = 0; i < 3; ++i)
            ASSERT_FALSE(pagina_teste::linkDe(pedirPagina(cookie).body, "CARLA AVALIADA").empty()) << caminho;
        EXPECT_EQ(componentes(), depoisDoPrimeiro) << caminho;
    }
}

// A pair's row as the evaluator's list writes it: badge, both name links, the relation and the status, byte for byte
// but for the names the controls get at each render.
TEST_F(ListaAvaliacaoPaginaDb, ALinhaDeUmParSaiComoSempre)
{
    std::string corpo;
    const std::string cookie = sessao_gestor::abrir("colaborador/10/TWebHomeColaboradorAvalDesempenhoLista", corpo);
    ASSERT_EQ(corpo, "aberto");
    const std::string pagina = pedirPagina(cookie).body;
    const size_t nome = pagina.find(">BRUNO AVALIADO<");
    ASSERT_NE(nome, std::string::npos) << pagina;
    const size_t inicio = pagina.rfind("<tr>", nome), fim = pagina.find("</tr>", nome);
    const std::string linha = link_grade::semNumerosDeCelula(pagina.substr(inicio, fim + 5 - inicio));
    EXPECT_EQ(
        linha,
        "<tr><td class=\"badge-container\"><span id=\"LBLCELULA\"><a class=\" bg-color-orange-strong badge inbox-badge "
        "user-badge user-badge-funcionario\" rel=\"tooltip\" data-placement=\"right\" data-html=\"true\" "
        "data-original-title=\"&lt;h6&gt;&lt;b&gt;Colaborador&lt;/b&gt;&lt;/h6&gt;\"><span>Co</span></a></span></td>"
        "<td class=\"hidden-xs\"><a id=\"LNKGRID\" href=\"javascript:void(0);\">BRUNO AVALIADO</a></td>"
        "<td class=\"visible-xs\"><a id=\"LNKGRID\" href=\"javascript:void(0);\">BRUNO AVALIADO</a></td>"
        "<td class=\"hidden-xs\"><span id=\"LBLCELULA\"><a class=\"relation-el-a bg-color-orange-strong badge "
        "inbox-badge user-badge user-badge-funcionario\" rel=\"tooltip\" data-placement=\"right\" "
        "data-html=\"true\" data-original-title=\"&lt;h6&gt;&lt;b&gt;Colaborador&lt;/b&gt;&lt;/h6&gt;\">"
        "<span>Co</span></a><span><i class=\"relation-logic fa fa-arrow-right users-relation\" "
        "aria-hidden=\"true\"></i></span><a class=\"relation-el-b bg-color-orange-strong badge inbox-badge "
        "user-badge user-badge-funcionario\" rel=\"tooltip\" data-placement=\"right\" data-html=\"true\" "
        "data-original-title=\"&lt;h6&gt;&lt;b&gt;Colaborador&lt;/b&gt;&lt;/h6&gt;\"><span>Co</span></a></span>"
        "</td><td>Não respondido</td><td class=\"hidden-xs\"></td><td class=\"visible-xs\"></td></tr>");
}
