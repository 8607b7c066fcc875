// The manager's EPI request pages on a real schema: his list shows his own requests only, a request opens and is
// saved through the detail page, and no event forged in his session opens, changes or deletes another manager's
// request.
#include "LinkGrade.h"
#include "support/PedidoTeste.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoGestor.h"
#include "wPaginasServicos.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{
using sessao_gestor::abrir;
using sessao_gestor::evento;

using link_grade::linkDe;

// The delete link of the row that shows the text.
std::string excluirDe(const std::string& pagina, const std::string& texto)
{
    return link_grade::botaoDaLinha(pagina, texto, "btn btn-danger");
}

class EpiPaginasDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginasServicos();
        sessao_gestor::registrar();
        sessao_gestor::pontosGestor() = {"requisicao_epi"};
        // Manager 1 leads Vendas (Bruno); manager 8 leads Outra (Otavio and Bruno too).
        conexao->Execute(
            "insert into hierarquias (codigo, nome) values ('H1', 'Matriz');"
            "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, codHierarquia) values "
            "(1, '1', 'MARIANA GESTORA', 'F', '0', 'H1'), (2, '2', 'BRUNO MEMBRO', 'F', '0', 'H1'), "
            "(7, '7', 'OTAVIO DE FORA', 'F', '0', 'H1'), (8, '8', 'OUTRO GESTOR', 'F', '0', 'H1');"
            "insert into gpe_equipes (id, codigo, nome) values (10, '012', 'Vendas'), (30, '030', 'Outra');"
            "insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0), (8, 30, 0);"
            "insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (2, 10), (7, 30), (2, 30);"
            "insert into epi_grupos (id, nome) values (1, 'Mãos');"
            "insert into epi_itens (id, idGrupo, nome, unidade, codProduto, dataCadastro) values "
            "(10, 1, 'Luva', 'PAR', 'P-LUVA', current_date);"
            "insert into smt_almoxarifados (codigo, descricao, codHierarquia) values ('A1', 'Central', 'H1');"
            "insert into epi_itens_saldos (idEpi, codAlmoxarifado, quantidade) values (10, 'A1', 50);"
            "insert into smt_parametros (integra_epi_almoxarifado, integra_epi_utilizar_estoque, "
            "integra_epi_atendido_morvanta) values ('0', '0', '0');"
            "insert into smt_epi_requisicoes (id, nome, dataRequisicao, codErroMrv, idPessoa, idRequisitante) values "
            "(900, 'Pedido da Mariana', '2026-01-02', '0', 2, 1), (901, 'Pedido do Outro', '2026-01-03', '0', 2, 8);"
            "insert into smt_epi_requisicoes_itens (id, qtdRequisitada, codErroMrv, idRequisicao, idEPI, "
            "codAlmoxarifado) values (100, 2, '0', 900, 10, 'A1'), (101, 3, '0', 901, 10, 'A1')");
    }

    std::string valor(const std::string& sql)
    {
        TPgResult r = conexao->executar(sql);
        return r.linhas() == 0 || r.nulo(0, 0) ? "<null>" : r.valor(0, 0);
    }
};
} // namespace

TEST_F(EpiPaginasDb, OGestorVeAbreSalvaEExcluiSoAsSuas)
{
    std::string corpo;
    const std::string mariana = abrir("gestor/1/TWebHomeGestorRequisicaoEPI", corpo);
    ASSERT_EQ(corpo, "aberto");
    std::string pagina = pedirPagina(mariana).body;
    EXPECT_NE(pagina.find(">Pedido da Mariana<"), std::string::npos) << pagina;
    EXPECT_EQ(pagina.find("Pedido do Outro"), std::string::npos) << "só as requisições que ela fez";

    // Her own opens in the detail page and is saved with the new name.
    const std::string seu = linkDe(pagina, "Pedido da Mariana");
    ASSERT_FALSE(seu.empty());
    evento(mariana, seu, "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    EXPECT_NE(pagina.find("value=\"Pedido da Mariana\""), std::string::npos) << pagina;
    EXPECT_NE(pagina.find(">Luva<"), std::string::npos);
    evento(mariana, "LNKSALVAR", "click",
           {{"TXTNOMEREQUISICAO", "Pedido renomeado"},
            {"TXTDATAREQUISICAO", "05/01/2026"},
            {"TXTCODAPLICACAO", ""},
            {"MMOOBSERVACOES", "ação"}},
           pagina);
    pagina = pedirPagina(mariana).body;
    EXPECT_EQ(valor("select nome || '|' || dataRequisicao::date || '|' || observacoes from smt_epi_requisicoes "
                    "where id = 900"),
              "Pedido renomeado|2026-01-05|ação");
    EXPECT_NE(pagina.find(">Pedido renomeado<"), std::string::npos) << "de volta à lista";

    // Her delete link deletes hers.
    const std::string excluir = excluirDe(pagina, "Pedido renomeado");
    ASSERT_FALSE(excluir.empty());
    evento(mariana, excluir, "click", {}, pagina);
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes"), "1");
    EXPECT_EQ(valor("select id from smt_epi_requisicoes"), "901");
    pagina = pedirPagina(mariana).body;

    // With her list empty, the other manager's delete and open links, posted in her session, run nothing.
    const std::string outro = abrir("gestor/8/TWebHomeGestorRequisicaoEPI", corpo);
    const std::string paginaOutro = pedirPagina(outro).body;
    const std::string excluirOutro = excluirDe(paginaOutro, "Pedido do Outro");
    const std::string abrirOutro = linkDe(paginaOutro, "Pedido do Outro");
    ASSERT_FALSE(excluirOutro.empty());
    ASSERT_FALSE(abrirOutro.empty());
    evento(mariana, excluirOutro, "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    evento(mariana, abrirOutro, "click", {}, pagina);
    const std::string depois = pedirPagina(mariana).body;
    EXPECT_EQ(depois.find("Pedido do Outro"), std::string::npos);
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes where id = 901"), "1");
    EXPECT_EQ(valor("select nome from smt_epi_requisicoes where id = 901"), "Pedido do Outro");
}

TEST_F(EpiPaginasDb, QuantidadeQueNaoEInteiraERequisicaoSemItensSaoRecusadas)
{
    std::string corpo;
    const std::string mariana = abrir("gestor/1/TWebHomeGestorRequisicaoEPI", corpo);
    ASSERT_EQ(corpo, "aberto");
    std::string pagina = pedirPagina(mariana).body;
    evento(mariana, linkDe(pagina, "Pedido da Mariana"), "click", {}, pagina);
    pagina = pedirPagina(mariana).body;

    // The item page says what is wrong with "1,5" and keeps it typed; nothing changes.
    evento(mariana, linkDe(pagina, "Luva"), "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    ASSERT_NE(pagina.find("TXTQUANTIDADEREQUISITADA"), std::string::npos) << pagina;
    pagina = evento(mariana, "LNKSALVAR", "click", {{"TXTQUANTIDADEREQUISITADA", "1,5"}}, pagina).body;
    EXPECT_NE(pagina.find("Quantidade requisitada deve ser um n"), std::string::npos) << pagina;
    EXPECT_EQ(pagina.find("deve ser maior que zero"), std::string::npos);
    EXPECT_NE(pagina.find("value=\"1,5\""), std::string::npos) << "o valor digitado fica";
    EXPECT_EQ(valor("select qtdRequisitada from smt_epi_requisicoes_itens where id = 100"), "2");

    // Back on the request, its only item removed: the save is refused with the reason and the item stays stored.
    evento(mariana, "LNKCANCELAR", "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    const std::string excluir = excluirDe(pagina, "Luva");
    ASSERT_FALSE(excluir.empty()) << pagina;
    evento(mariana, excluir, "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    pagina = evento(mariana, "LNKSALVAR", "click",
                    {{"TXTNOMEREQUISICAO", "Pedido da Mariana"},
                     {"TXTDATAREQUISICAO", "02/01/2026"},
                     {"TXTCODAPLICACAO", ""},
                     {"MMOOBSERVACOES", ""}},
                    pagina)
                 .body;
    EXPECT_NE(pagina.find("007: Nenhum item da requisi"), std::string::npos) << pagina;
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes_itens where idRequisicao = 900"), "1");
}
