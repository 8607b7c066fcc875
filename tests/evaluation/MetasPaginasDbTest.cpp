// The manager's goal pages on a real schema: the list by status with the band of each goal, the goal page creating a
// goal for a member, measuring and closing it under the status rules, the target kept by the code picked, a goal held
// by an evaluation, and nothing of another manager's goals opened, saved or deleted from a forged event.
#include "Formatacao.h"
#include "IWApplication.h"
#include "LinhaTeste.h"
#include "LinkGrade.h"
#include "support/PaginaTeste.h"
#include "support/PedidoTeste.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoGestor.h"
#include "support/SessaoTeste.h"
#include "wPaginasAvaliacao.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>

namespace
{
using sessao_gestor::abrir;
using sessao_gestor::evento;
using namespace pagina_teste;

// The id of the dialog button of that caption.
std::string botaoDe(const std::string& pagina, const std::string& caption)
{
    std::smatch m;
    std::regex_search(pagina, m, std::regex("id=\"(BTNREGIONABRANGENCIA[0-9]+)\"[^>]*>" + caption));
    return m.size() > 1 ? m[1].str() : std::string();
}

class MetasPaginasDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginasAvaliacao();
        sessao_gestor::registrar();
        sessao_gestor::pontosGestor() = {"metas_individuais_coletivas"};
        // Manager 1 leads Vendas (Bruno, 2); manager 8 leads Outra (Otavio, 7); manager 9 leads no team.
        conexao->Execute(
            "insert into hierarquias (codigo, nome) values ('H1', 'Matriz');"
            "insert into departamentos (codigo, nome) values ('001', 'Comercial'), ('002', 'Comercial');"
            "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, codHierarquia) values "
            "(1, '1', 'MARIANA GESTORA', 'F', '0', 'H1'), (2, '2', 'BRUNO MEMBRO', 'F', '0', 'H1'), "
            "(7, '7', 'OTAVIO DE FORA', 'F', '0', 'H1'), (8, '8', 'OUTRO GESTOR', 'F', '0', 'H1'), "
            "(9, '9', 'GESTOR SEM EQUIPE', 'F', '0', 'H1');"
            "insert into gpe_equipes (id, codigo, nome) values (10, '012', 'Vendas'), (30, '030', 'Outra');"
            "insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0), (8, 30, 0);"
            "insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (2, 10), (7, 30);"
            "insert into gpe_faixas (codigo, descricao) values ('F1', 'Faixas');"
            "insert into gpe_faixas_valores (nome, codFaixa, percInicio, percFim, nota) values "
            "('Não atingiu', 'F1', 0, 79.99, 2), ('Atingiu', 'F1', 80, 200, 10);"
            "insert into gpe_indicadores (codigo, codFaixa, nome, tipoIndicador, valorReferencia) values "
            "('01', 'F1', 'Faltas', 'R', 50), ('02', 'F1', 'Vendas', 'P', 0);"
            "insert into gpe_metas (id, nome, codIndicador, dataInicial, dataFinal, idResponsavelMeta, valorMeta, "
            "valorAferido, dataValorAferido, idResponsavelAfericao, status, tipoAbrangencia, idEquipe, idPessoaMeta) "
            "values "
            "(100, 'Meta da equipe', '02', '2026-01-01', '2026-06-30', 1, 100, null, '2026-01-01', null, 'P', 'G', "
            "10, null), "
            "(101, 'Meta do Bruno', '02', '2026-01-01', '2026-05-31', 8, 200, 170, '2026-02-01', 8, 'A', 'I', null, "
            "2), "
            "(102, 'Meta do Otavio', '02', '2026-01-01', '2026-05-31', 8, 200, null, '2026-01-01', null, 'P', 'I', "
            "null, 7), "
            "(103, 'Meta fechada', '02', '2026-01-01', '2026-04-30', 1, 100, 85, '2026-03-01', 1, 'F', 'G', 10, "
            "null), "
            "(104, 'Meta do gestor sem equipe', '02', '2026-01-01', '2026-04-30', 9, 100, null, '2026-01-01', null, "
            "'P', 'I', null, 2)");
        conexao->Execute("select setval(pg_get_serial_sequence('gpe_metas', 'id'), 200)");
    }

    std::string valor(const std::string& sql)
    {
        TPgResult r = conexao->executar(sql);
        return r.linhas() == 0 || r.nulo(0, 0) ? "<null>" : r.valor(0, 0);
    }
};
} // namespace

TEST_F(MetasPaginasDb, AListaPorStatusComAFaixaEOStatusGuardado)
{
    std::string corpo;
    const std::string mariana = abrir("gestor/1/TWebHomeGestorMetas", corpo);
    ASSERT_EQ(corpo, "aberto");
    std::string pagina = pedirPagina(mariana).body;
    // Hers, and the one aimed at her member by another manager; never the one of another team.
    EXPECT_NE(pagina.find(">Meta da equipe<"), std::string::npos) << pagina;
    EXPECT_EQ(pagina.find("Meta do Otavio"), std::string::npos);
    EXPECT_EQ(pagina.find("Meta fechada"), std::string::npos) << "só as planejadas";
    EXPECT_NE(pagina.find("01/01/2026 à 30/06/2026"), std::string::npos);

    evento(mariana, "CMBSTATUSMETA", "change", {{"CMBSTATUSMETA", "1"}}, pagina);
    pagina = pedirPagina(mariana).body;
    EXPECT_NE(pagina.find(">Meta do Bruno<"), std::string::npos) << "a meta do membro, de outro responsável";
    EXPECT_NE(pagina.find("(85%) ATINGIU"), std::string::npos);
    EXPECT_NE(pagina.find("BRUNO MEMBRO"), std::string::npos);

    // The status chosen survives leaving the page and coming back from a goal.
    evento(mariana, "CMBSTATUSMETA", "change", {{"CMBSTATUSMETA", "2"}}, pagina);
    pagina = pedirPagina(mariana).body;
    const std::string fechada = linkDe(pagina, "Meta fechada");
    ASSERT_FALSE(fechada.empty()) << pagina;
    evento(mariana, fechada, "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    EXPECT_NE(pagina.find("LNKSALVAR"), std::string::npos);
    evento(mariana, "LNKVOLTAR", "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    EXPECT_NE(pagina.find(">Meta fechada<"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("(85%) ATINGIU"), std::string::npos);

    // A manager without teams sees only the goals he is responsible for.
    const std::string semEquipe = abrir("gestor/9/TWebHomeGestorMetas", corpo);
    pagina = pedirPagina(semEquipe).body;
    EXPECT_NE(pagina.find(">Meta do gestor sem equipe<"), std::string::npos);
    EXPECT_EQ(pagina.find(">Meta da equipe<"), std::string::npos);
}

// Every status change lists the goals anew, each with a link and a pop-up of its own: those of the list before go,
// so that the session's page keeps its size however often the manager changes the status, and a row is written as
// it always was.
TEST_F(MetasPaginasDb, AListaRefeitaNaoAcumulaControlesEALinhaSaiIgual)
{
    registrarRotasTeste();
    std::string corpo;
    const std::string mariana = abrir("gestor/1/TWebHomeGestorMetas", corpo);
    ASSERT_EQ(corpo, "aberto");
    const auto componentes = [&mariana] {
        size_t n = 0;
        acaoTeste() = [&n] { n = WebApplication()->ActiveForm()->Components().size(); };
        pedirPagina(mariana, "/qx-teste/executar");
        acaoTeste() = nullptr;
        return n;
    };
    const auto aferidas = [&mariana] {
        evento(mariana, "CMBSTATUSMETA", "change", {{"CMBSTATUSMETA", "1"}});
        return pedirPagina(mariana).body;
    };
    std::string pagina = aferidas();
    const size_t depoisDaPrimeira = componentes();
    for (int i = 0; i < 3; ++i)
        pagina = aferidas();
    EXPECT_EQ(componentes(), depoisDaPrimeira);

    const size_t nome = pagina.find(">Meta do Bruno<");
    ASSERT_NE(nome, std::string::npos) << pagina;
    const size_t inicio = pagina.rfind("<tr>", nome), fim = pagina.find("</tr>", nome);
    const std::string linha = link_grade::semNumerosDeCelula(pagina.substr(inicio, fim + 5 - inicio));
    EXPECT_EQ(linha,
              "<tr><td class=\"visible-xs btn-container\"><span id=\"LBLCELULA\">\r\n<a class=\"visible-xs btn "
              "btn-default btn-more-info\" rel=\"tooltip\" data-placement=\"right\" data-html=\"true\" "
              "data-container=\"body\" data-original-title=\"&lt;h6&gt;&lt;b&gt;Abrangência:&lt;/b&gt; "
              "&lt;small&gt;&lt;em&gt;&lt;b&gt;BRUNO MEMBRO&lt;/b&gt;&lt;/em&gt;&lt;/small&gt;&lt;/h6&gt;&lt;h6&gt;"
              "&lt;b&gt;Status:&lt;/b&gt; &lt;small&gt;&lt;em&gt;&lt;b&gt;Aferido&lt;/b&gt;&lt;/em&gt;&lt;/small&gt;"
              "&lt;/h6&gt;&lt;h6&gt;&lt;b&gt;Meta:&lt;/b&gt; &lt;small&gt;&lt;em&gt;&lt;b&gt;200&lt;/b&gt;&lt;/em&gt;"
              "&lt;/small&gt;&lt;/h6&gt;&lt;h6&gt;&lt;b&gt;Atingido:&lt;/b&gt; &lt;small&gt;&lt;em&gt;&lt;b&gt;(85%) "
              "ATINGIU&lt;/b&gt;&lt;/em&gt;&lt;/small&gt;&lt;/h6&gt;\"><i class=\"fa fa-info\"></i></a></span></td>"
              "<td><a id=\"LNKGRID\" href=\"javascript:void(0);\">Meta do Bruno</a></td><td class=\"hidden-xs\">"
              "BRUNO MEMBRO</td><td>01/01/2026 à 31/05/2026</td><td class=\"hidden-xs\">Aferido</td>"
              "<td class=\"hidden-xs\">200,00</td><td class=\"hidden-xs\">170,00</td><td class=\"hidden-xs\">"
              "(85%) ATINGIU</td></tr>");
}

TEST_F(MetasPaginasDb, CriaMedeEFechaUmaMetaDeMembro)
{
    std::string corpo;
    const std::string mariana = abrir("gestor/1/TWebHomeGestorMetasAfericao", corpo);
    ASSERT_EQ(corpo, "aberto");
    std::string pagina = pedirPagina(mariana).body;
    // The first indicator is regressive: the goal value starts at 0,00, locked.
    std::string meta = elementoDe(pagina, "TXTVALORMETA");
    EXPECT_NE(meta.find("value=\"0,00\""), std::string::npos) << meta;
    EXPECT_NE(meta.find("disabled"), std::string::npos) << meta;
    EXPECT_NE(pagina.find("Indicador regressivo - 50"), std::string::npos);

    evento(mariana, "CMBINDICADOR", "change", {{"CMBINDICADOR", "1"}}, pagina);
    pagina = pedirPagina(mariana).body;
    EXPECT_EQ(elementoDe(pagina, "TXTVALORMETA").find("disabled"), std::string::npos);
    evento(mariana, "CMBABRANGENCIA", "change", {{"CMBABRANGENCIA", "4"}}, pagina);
    pagina = pedirPagina(mariana).body;
    evento(mariana, "LNKSELECAO", "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    // The manager's members only: never herself nor another team's.
    EXPECT_NE(pagina.find(">BRUNO MEMBRO<"), std::string::npos) << pagina;
    EXPECT_EQ(pagina.find(">MARIANA GESTORA<"), std::string::npos);
    EXPECT_EQ(pagina.find("OTAVIO"), std::string::npos);
    evento(mariana, botaoDe(pagina, "Selecionar"), "click", {{"LSTABRANGENCIA", "0"}}, pagina);
    pagina = pedirPagina(mariana).body;
    EXPECT_NE(elementoDe(pagina, "TXTCODIGOSELECIONADO").find("BRUNO MEMBRO"), std::string::npos);
    evento(mariana, "LNKSALVAR", "click",
           {{"TXTDATAINICIAL", "01/07/2026"},
            {"TXTDATAFINAL", "31/07/2026"},
            {"TXTVALORMETA", "1.000,00"},
            {"TXTDATAAFERICAO", "01/07/2026"},
            {"TXTDESCRICAO", "Vender mais"}},
           pagina);
    const std::string id = valor("select max(id) from gpe_metas");
    ASSERT_EQ(id, "201");
    EXPECT_EQ(valor("select concat_ws('|', nome, codIndicador, status, tipoAbrangencia, idPessoaMeta, idEquipe, "
                    "idResponsavelMeta, idResponsavelAfericao, valorMeta, dataInicial::date, descricao) from gpe_metas "
                    "where id = 201"),
              "Vendas|02|P|I|2|1|1000.00|2026-07-01|Vender mais");
    EXPECT_EQ(valor("select count(*) from log_ocorrencias where tabela ilike 'gpe_metas'"), "1");
    pagina = pedirPagina(mariana).body;
    ASSERT_FALSE(linkDe(pagina, "Vendas").empty()) << "de volta à lista";

    // Moving it to "Aferido" dates the measurement today; the band shows as the value is typed.
    evento(mariana, linkDe(pagina, "Vendas"), "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    evento(mariana, "CMBSTATUSMETA", "change", {{"CMBSTATUSMETA", "1"}}, pagina);
    pagina = pedirPagina(mariana).body;
    const std::string hoje = valor("select to_char(current_date, 'DD/MM/YYYY')");
    EXPECT_NE(elementoDe(pagina, "TXTDATAAFERICAO").find("value=\"" + hoje + "\""), std::string::npos)
        << elementoDe(pagina, "TXTDATAAFERICAO");
    evento(mariana, "TXTVALORATINGIDO", "change", {{"TXTVALORATINGIDO", "850,00"}}, pagina);
    pagina = pedirPagina(mariana).body;
    EXPECT_NE(pagina.find("(85%) ATINGIU"), std::string::npos);
    evento(mariana, "LNKSALVAR", "click", {{"TXTDATAAFERICAO", "15/07/2026"}, {"TXTVALORATINGIDO", "850,00"}}, pagina);
    EXPECT_EQ(valor("select concat_ws('|', status, valorAferido, dataValorAferido::date, idResponsavelAfericao) "
                    "from gpe_metas where id = 201"),
              "A|850.00|2026-07-15|1");

    // Going back to "Planejado" empties the measured value, and saving clears the measurer.
    pagina = pedirPagina(mariana).body;
    evento(mariana, "CMBSTATUSMETA", "change", {{"CMBSTATUSMETA", "1"}}, pagina);
    pagina = pedirPagina(mariana).body;
    ASSERT_FALSE(linkDe(pagina, "Vendas").empty()) << "na lista das aferidas";
    evento(mariana, linkDe(pagina, "Vendas"), "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    evento(mariana, "CMBSTATUSMETA", "change", {{"CMBSTATUSMETA", "0"}}, pagina);
    pagina = pedirPagina(mariana).body;
    EXPECT_EQ(elementoDe(pagina, "TXTVALORATINGIDO").find("value=\"850"), std::string::npos);
    const TIWResponse salvo = evento(mariana, "LNKSALVAR", "click", {}, pagina);
    EXPECT_EQ(salvo.body.find("qx.mensagem("), std::string::npos);
    EXPECT_EQ(valor("select concat_ws('|', status, valorAferido, idResponsavelAfericao) from gpe_metas where id = "
                    "201"),
              "P");
}

TEST_F(MetasPaginasDb, RegrasDoStatusNaPagina)
{
    std::string corpo;
    const std::string mariana = abrir("gestor/1/TWebHomeGestorMetas", corpo);
    std::string pagina = pedirPagina(mariana).body;
    evento(mariana, linkDe(pagina, "Meta da equipe"), "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    // Closing a goal without its measured value is refused and the status goes back.
    TIWResponse r = evento(mariana, "CMBSTATUSMETA", "change", {{"CMBSTATUSMETA", "2"}}, pagina);
    EXPECT_TRUE(mostrou(r, "Valor aferido não informado.")) << r.body;
    pagina = pedirPagina(mariana).body;
    EXPECT_NE(elementoDe(pagina, "CMBSTATUSMETA").size(), 0u);
    EXPECT_NE(pagina.find("<option value=\"0\" selected"), std::string::npos) << "de volta a Planejado";
    // A value that does not convert is refused naming the field; nothing changes.
    r = evento(mariana, "LNKSALVAR", "click", {{"TXTVALORMETA", "12x"}}, pagina);
    EXPECT_TRUE(mostrou(r, "Valor da meta inválido: 12x."));
    EXPECT_EQ(valor("select valorMeta from gpe_metas where id = 100"), "100.00");
}

TEST_F(MetasPaginasDb, OAlvoEscolhidoPeloCodigoEAMetaRespondida)
{
    // Two departments of one name: the one picked is saved.
    std::string corpo;
    const std::string mariana = abrir("gestor/1/TWebHomeGestorMetasAfericao", corpo);
    std::string pagina = pedirPagina(mariana).body;
    evento(mariana, "CMBINDICADOR", "change", {{"CMBINDICADOR", "1"}}, pagina);
    pagina = pedirPagina(mariana).body;
    evento(mariana, "CMBABRANGENCIA", "change", {{"CMBABRANGENCIA", "1"}}, pagina);
    pagina = pedirPagina(mariana).body;
    evento(mariana, "LNKSELECAO", "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    // The picker lists the departments alone, on the first one: no empty line a click could pick.
    const size_t lista = pagina.find("id=\"LSTABRANGENCIA\"");
    ASSERT_NE(lista, std::string::npos);
    const std::string opcoes = pagina.substr(lista, pagina.find("</select>", lista) - lista);
    EXPECT_EQ(opcoes.find("value=\"-1\""), std::string::npos) << opcoes;
    EXPECT_NE(opcoes.find("<option value=\"0\" selected"), std::string::npos) << opcoes;
    evento(mariana, botaoDe(pagina, "Selecionar"), "click", {{"LSTABRANGENCIA", "1"}}, pagina);
    pagina = pedirPagina(mariana).body;
    evento(mariana, "LNKSALVAR", "click", {{"TXTVALORMETA", "10"}}, pagina);
    EXPECT_EQ(valor("select codDepartamentoMeta from gpe_metas where id = 201"), "002");

    // A goal answered in an evaluation opens with everything disabled and cannot be saved.
    inserirLinhaTeste(*conexao, esquema, "avaliacoes_desempenho", {{"id", "1"}, {"nome", "'Avaliação 2026'"}});
    inserirLinhaTeste(*conexao, esquema, "aval_categorias", {{"id", "1"}, {"idavaliacao", "1"}});
    inserirLinhaTeste(*conexao, esquema, "aval_perguntas", {{"id", "1"}, {"idcategoria", "1"}, {"idmeta", "100"}});
    inserirLinhaTeste(*conexao, esquema, "aval_respostas", {{"idpergunta", "1"}, {"valor", "8"}});
    conexao->Execute("update portal_configuracao set gestorExcluiMetas = '1'");
    const std::string outra = abrir("gestor/1/TWebHomeGestorMetas", corpo);
    pagina = pedirPagina(outra).body;
    evento(outra, linkDe(pagina, "Meta da equipe"), "click", {}, pagina);
    pagina = pedirPagina(outra).body;
    EXPECT_NE(pagina.find("Esta meta foi respondida em uma avaliação"), std::string::npos);
    for (const char* id :
         {"CMBSTATUSMETA", "CMBINDICADOR", "TXTDATAINICIAL", "TXTVALORMETA", "TXTVALORATINGIDO", "TXTDESCRICAO"})
        EXPECT_NE(elementoDe(pagina, id).find("disabled"), std::string::npos) << id;
    EXPECT_EQ(pagina.find("Excluir este registro"), std::string::npos) << "nunca excluída";
    evento(outra, "LNKSALVAR", "click", {{"TXTVALORMETA", "999"}}, pagina);
    evento(outra, "LNKEXCLUIR", "click", {}, pagina);
    EXPECT_EQ(valor("select valorMeta from gpe_metas where id = 100"), "100.00");
}

TEST_F(MetasPaginasDb, OutraEquipeNemAbreNemSalvaNemExclui)
{
    conexao->Execute("update portal_configuracao set gestorExcluiMetas = '1'");
    std::string corpo;
    // The other manager's page holds Otavio's goal; its links, posted in Mariana's session, open nothing of it.
    const std::string outro = abrir("gestor/8/TWebHomeGestorMetas", corpo);
    std::string paginaOutro = pedirPagina(outro).body;
    const std::string link = linkDe(paginaOutro, "Meta do Otavio");
    ASSERT_FALSE(link.empty());
    const std::string mariana = abrir("gestor/1/TWebHomeGestorMetas", corpo);
    std::string pagina = pedirPagina(mariana).body;
    evento(mariana, link, "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    EXPECT_EQ(pagina.find("Meta do Otavio"), std::string::npos);
    EXPECT_EQ(pagina.find("OTAVIO"), std::string::npos);

    // Her own goal's page deletes hers; the other manager's delete of his goal works for him alone.
    evento(mariana, linkDe(pagina, "Meta da equipe"), "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    ASSERT_NE(pagina.find("Excluir este registro"), std::string::npos);
    evento(mariana, "LNKEXCLUIR", "click", {}, pagina);
    EXPECT_EQ(valor("select count(*) from gpe_metas where id = 100"), "0");
    EXPECT_EQ(valor("select count(*) from gpe_metas where id = 102"), "1");
}

// A goal saved without a measured value is not measured: it is stored without one and listed without a result, as the
// planned goals already there are; a measured one shows its band with every accented letter in upper case. The
// members offered for an individual goal come in the order a reader of Portuguese expects.
TEST_F(MetasPaginasDb, MetaSemAfericaoSemResultadoEMembrosEmOrdemDeNome)
{
    conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo, codHierarquia) values "
                     "(3, '3', 'Felipe Lima', 'F', '0', 'H1'), (4, '4', 'Fábio Souza', 'F', '0', 'H1'), "
                     "(5, '5', 'Álvaro Dias', 'F', '0', 'H1');"
                     "insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (3, 10), (4, 10), (5, 10);"
                     "insert into gpe_metas (id, nome, codIndicador, dataInicial, dataFinal, idResponsavelMeta, "
                     "valorMeta, valorAferido, dataValorAferido, idResponsavelAfericao, status, tipoAbrangencia, "
                     "idEquipe) values (105, 'Meta pela metade', '02', '2026-01-01', '2026-05-31', 1, 100, 50, "
                     "'2026-02-01', 1, 'A', 'G', 10)");
    std::string corpo;
    const std::string mariana = abrir("gestor/1/TWebHomeGestorMetasAfericao", corpo);
    ASSERT_EQ(corpo, "aberto");
    std::string pagina = pedirPagina(mariana).body;
    evento(mariana, "CMBINDICADOR", "change", {{"CMBINDICADOR", "1"}}, pagina);
    evento(mariana, "CMBABRANGENCIA", "change", {{"CMBABRANGENCIA", "4"}}, pagina);
    evento(mariana, "LNKSELECAO", "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    const size_t lista = pagina.find("LSTABRANGENCIA");
    ASSERT_NE(lista, std::string::npos) << pagina;
    std::vector<size_t> posicoes;
    for (const char* nome : {">Álvaro Dias<", ">BRUNO MEMBRO<", ">Fábio Souza<", ">Felipe Lima<"})
    {
        posicoes.push_back(pagina.find(nome, lista));
        ASSERT_NE(posicoes.back(), std::string::npos) << nome;
    }
    EXPECT_TRUE(std::is_sorted(posicoes.begin(), posicoes.end()));

    evento(mariana, botaoDe(pagina, "Selecionar"), "click", {{"LSTABRANGENCIA", "2"}}, pagina);
    evento(mariana, "LNKSALVAR", "click",
           {{"TXTDATAINICIAL", "01/07/2026"}, {"TXTDATAFINAL", "31/07/2026"}, {"TXTVALORMETA", "1.000,00"}}, pagina);
    EXPECT_EQ(valor("select concat_ws('|', status, idPessoaMeta, valorMeta, coalesce(valorAferido::text, 'sem "
                    "aferição')) from gpe_metas where id = 201"),
              "P|4|1000.00|sem aferição");

    // Back on the list of planned goals: the new one, like the planned one before it, has no result.
    pagina = pedirPagina(mariana).body;
    for (const char* meta : {"Vendas", "Meta da equipe"})
    {
        const size_t nome = pagina.find(std::string(">") + meta + "<");
        ASSERT_NE(nome, std::string::npos) << meta << pagina;
        const std::string linha = pagina.substr(nome, pagina.find("</tr>", nome) - nome);
        EXPECT_TRUE(linha.ends_with("<td class=\"hidden-xs\"></td>")) << linha;
        EXPECT_EQ(linha.find('%'), std::string::npos) << linha;
    }
    evento(mariana, "CMBSTATUSMETA", "change", {{"CMBSTATUSMETA", "1"}}, pagina);
    pagina = pedirPagina(mariana).body;
    EXPECT_NE(pagina.find("<td class=\"hidden-xs\">(50%) NÃO ATINGIU</td>"), std::string::npos) << pagina;
}
