// The manager's EPI request pages on a real schema: his list shows his own requests only, a request opens and is
// saved through the detail page, and no event forged in his session opens, changes or deletes another manager's
// request.
#include "ErpTeste.h"
#include "LinkGrade.h"
#include "support/PedidoTeste.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoGestor.h"
#include "wPaginasServicos.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace
{
using sessao_gestor::abrir;
using sessao_gestor::evento;

using link_grade::linkDe;

// The texts of the alerts an answer opens (`qx.mensagem("texto", "título")`), decoded.
std::vector<std::string> alertasDe(const std::string& resposta)
{
    std::vector<std::string> textos;
    const std::string chamada = "qx.mensagem(\"";
    for (size_t p = resposta.find(chamada); p != std::string::npos; p = resposta.find(chamada, p))
    {
        std::string texto;
        for (p += chamada.size(); p < resposta.size() && resposta[p] != '"'; ++p)
        {
            if (resposta[p] != '\\' || p + 1 >= resposta.size())
            {
                texto += resposta[p];
                continue;
            }
            const char c = resposta[++p];
            if (c == 'u' && p + 4 < resposta.size())
            {
                texto += static_cast<char>(std::stoi(resposta.substr(p + 1, 4), nullptr, 16));
                p += 4;
            }
            else
                texto += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
        }
        textos.push_back(texto);
    }
    return textos;
}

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

    void TearDown() override
    {
        if (admin)
            erp.remover(*admin);
        ServidorPortalDb::TearDown();
    }

    // The ERP stand-in, with the EPI link on, at the version given.
    void ligarErp(const std::string& versao)
    {
        erp.criar(*admin, "erp_" + esquema);
        erp.conexao->Execute("update " + erp.login + ".mrv_versao_morvanta set cod_versao = '" + versao + "'");
        conexao->Execute("delete from fp_parametros_gerais;"
                         "insert into fp_parametros_gerais (mrv_Host, mrv_Usuario, mrv_Senha, "
                         "instanciaIntegracaoContabil, intUsuSistema) values ('" +
                         erp.host() + "', '" + erp.login + "', '" + erp.senha + "', null, '0');"
                         "update smt_parametros set integra_epi_almoxarifado = '1';"
                         "update smt_almoxarifados set int_codAlmoxarifado = '01'");
    }

    ErpTeste erp;

    // Mariana's session, on the detail page of her request 900 (`pagina`).
    std::string abrirPedidoDaMariana(std::string& pagina)
    {
        std::string corpo;
        const std::string mariana = abrir("gestor/1/TWebHomeGestorRequisicaoEPI", corpo);
        EXPECT_EQ(corpo, "aberto");
        pagina = pedirPagina(mariana).body;
        evento(mariana, linkDe(pagina, "Pedido da Mariana"), "click", {}, pagina);
        pagina = pedirPagina(mariana).body;
        return mariana;
    }

    // "Salvar" on the detail page with the request's name and date as stored; the answer's body.
    static std::string salvarPedidoDaMariana(const std::string& mariana, const std::string& pagina)
    {
        return evento(mariana, "LNKSALVAR", "click",
                      {{"TXTNOMEREQUISICAO", "Pedido da Mariana"},
                       {"TXTDATAREQUISICAO", "02/01/2026"},
                       {"TXTCODAPLICACAO", ""},
                       {"MMOOBSERVACOES", ""}},
                      pagina)
            .body;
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
    std::string pagina;
    const std::string mariana = abrirPedidoDaMariana(pagina);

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
    pagina = salvarPedidoDaMariana(mariana, pagina);
    EXPECT_NE(pagina.find("007: Nenhum item da requisi"), std::string::npos) << pagina;
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes_itens where idRequisicao = 900"), "1");
}

TEST_F(EpiPaginasDb, ErpDeVersaoAntigaDizPorQueNumSoAvisoInteiroEGuardaOMotivo)
{
    ligarErp("5.18.00");
    std::string pagina;
    const std::string mariana = abrirPedidoDaMariana(pagina);
    // The save goes back to the list: the person reads what the answer and the page it leads to show.
    std::string resposta = salvarPedidoDaMariana(mariana, pagina);
    resposta += pedirPagina(mariana).body;
    const std::string motivo = "Versão inválida do Morvanta Daltrevo! (5.18.00)\r\rA versão mínima requerida para "
                               "geração é a 5.19.00.\rAtualize sua versão do morvanta para que seja possível "
                               "utilizar a integração.";
    EXPECT_EQ(alertasDe(resposta),
              std::vector<std::string>{"023: Ocorreu um erro na integração de um ou mais itens de EPI. (-1 - " +
                                       motivo + ")"})
        << resposta;
    // The request stays in the portal, not sent, with the reason it was not.
    EXPECT_EQ(valor("select coalesce(codRequisicaoMrv, 'nulo') || '|' || codErroMrv || '|' || descErroMrv "
                    "from smt_epi_requisicoes where id = 900"),
              "nulo|-1|" + motivo);
    EXPECT_EQ(erp.valor("select count(*) from " + erp.login + ".mrv_requisicao"), "0");
}
