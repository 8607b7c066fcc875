// The vacation receipt pages on a running portal: the employee lists and prints only her own released vacations, the
// manager only his teams' people's, each print opening the viewer of the user's kind; a print of anything else,
// even named by the page's own code, prints nothing.
#include "../portal/support/ServidorPortalDb.h"
#include "../portal/support/SessaoGestor.h"
#include "../portal/support/SessaoTeste.h"
#include "IWApplication.h"
#include "LinkGrade.h"
#include "SaidaComando.h"
#include "uRelatoriosSistema.h"
#include "wHomeColaboradorEmissaoReciboFerias.h"
#include "wHomeGestorEmissaoReciboFeriasEquipe.h"
#include "wPaginasDocumentos.h"
#include "wServerController.h"

#include <gtest/gtest.h>
#include <regex>
#include <unistd.h>

namespace
{

class ReciboFeriasPaginasDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginasDocumentos();
        registrarRotasTeste();
        sessao_gestor::registrar();
        sessao_gestor::pontosGestor() = {"rel_recibo_ferias_equipe"};
        // Mariana leads team 10, where Bruno works; Otavio is in team 30, which she does not lead.
        conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf, remuneracao) values "
                         "(1, '1', 'MARIANA GESTORA', 'F', '0', '52998224725', 3000), "
                         "(2, '2', 'BRUNO DA EQUIPE', 'F', '0', '39053344705', 3000), "
                         "(3, '3', 'OTAVIO DE OUTRA EQUIPE', 'F', '0', '71428793860', 3000)");
        conexao->Execute("insert into gpe_equipes (id, codigo, nome) values (10, '01', 'Vendas'), (30, '03', 'Outra')");
        conexao->Execute("insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0)");
        conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (1, 10), (2, 10), (3, 30)");
        conexao->Execute("insert into competencias (id, ano, mes) values (1, 2024, 3)");
        conexao->Execute("insert into fp_grupos_pagamento (id, nome) values (1, 'Mensal')");
        // The competence's payroll is open: its tables are the current ones.
        conexao->Execute("insert into fp_processos (id, idCompetencia, idGrupoPagamento, processo, complemento, "
                         "dataInicio, dataFim, dataPagamento, fechado, calculado, liberadoPortal) values (1, 1, 1, "
                         "'fol', 'Folha mensal', '2024-03-01', '2024-03-31', '2024-04-05', '0', '1', '1')");
        conexao->Execute("insert into fp_eventos (codigo, nome, tipo, basePrevSocial, baseIRRF) values ('FERI', "
                         "'Férias', 'V', 'F', 'F'), ('IRFF', 'IRRF sobre férias', 'D', 'N', 'N'), ('PROV', "
                         "'Proventos', 'B', 'N', 'N'), ('DESC', 'Descontos', 'B', 'N', 'N'), ('TLIQ', 'Líquido', "
                         "'B', 'N', 'N')");
        conexao->Execute("insert into tabela_situacoes (codigo, descricao) values ('02', 'Férias')");
        conexao->Execute("insert into tabela_movimentacoes (codigo, descricaoResumida, descricaoCompleta, codSituacao) "
                         "values ('FE', 'Férias', 'Férias', '02')");
        // Mariana: released and calculated (11), released but not calculated (12), not released (13).
        ferias(11, 1, "'1'", "1", "2022-01-02");
        ferias(12, 1, "'1'", "null", "2023-01-02");
        ferias(13, 1, "'0'", "1", "2021-01-02");
        ferias(21, 2, "'1'", "1", "2022-02-01");
        ferias(31, 3, "'1'", "1", "2022-03-01");
        conexao->Execute("insert into ferias_eventos (idFerias, evento, referencia, valor) select f.id, e.evento, 0, "
                         "e.valor from ferias f cross join (values ('FERI', 3000), ('IRFF', 150), ('PROV', 3000), "
                         "('DESC', 150), ('TLIQ', 2850)) e(evento, valor) where f.idProcesso is not null");
    }

    void ferias(int id, int pessoa, const char* liberado, const char* processo, const char* inicio)
    {
        const std::string ids = std::to_string(id) + ", " + std::to_string(pessoa);
        conexao->Execute("insert into pessoas_movimentacoes (id, idPessoa, codSituacao, dataInicial, dataFinal, "
                         "codMovimentacao) values (" +
                         ids + ", '02', '2024-03-04', '2024-04-02', 'FE')");
        conexao->Execute("insert into ferias (id, idPessoa, tipoFerias, dataInicioAquisicao, dataFimAquisicao, "
                         "dataInicioGozo, dataFimGozo, dataRetorno, dataAvisoFerias, dataReciboFerias, "
                         "idPessoasMovimentacoes, numDiasGozo, liberadoPortal, idProcesso, calculoPartido, tipoRecibo, "
                         "mediaGravada) values (" +
                         ids + ", 'N', '" + inicio + "', date '" + inicio +
                         "' + interval '1 year' - interval '1 day', '2024-03-04', '2024-04-02', '2024-04-03', "
                         "'2024-02-01', '2024-03-01', " +
                         std::to_string(id) + ", 30, " + liberado + ", " + processo + ", '0', 'I', '1')");
    }

    std::string contar(const std::string& sql) { return conexao->executar(sql).valor(0, 0); }

    // The HTML name of the grid link whose caption holds the text.
    static std::string linkDe(const std::string& pagina, const std::string& texto)
    {
        return link_grade::linkQueMostra(pagina, texto);
    }

    // The PDF the viewer page shows, through its one-time copy, as text.
    static std::string pdfDoVisualizador(const std::string& cookie, const std::string& visualizador)
    {
        std::smatch m;
        if (!std::regex_search(visualizador, m,
                               std::regex("<iframe[^>]*src=\"[^\"]*/files/pdf/web/viewer\\.html\\?file=([^\"]+)\"")))
            return {};
        std::string endereco = m[1].str();
        for (size_t p; (p = endereco.find("%2F")) != std::string::npos;)
            endereco.replace(p, 3, "/");
        const std::string pdf = pedirPagina(cookie, endereco.substr(endereco.find("/qx/"))).body;
        return textoPdf(pdf,
                        std::filesystem::temp_directory_path() / ("qx_ferias_" + std::to_string(getpid()) + ".pdf"),
                        "-layout");
    }

    NavegadorSessao colaboradora()
    {
        loginTeste() = {1, "MARIANA GESTORA", "52998224725", {"rel_recibo_ferias"}};
        NavegadorSessao b;
        EXPECT_EQ(b.entrar("colaborador"), "logado");
        EXPECT_EQ(b.abrir("TWebHomeColaboradorEmissaoReciboFerias"), "aberta");
        return b;
    }
};

// Her released vacations, newest acquisition first; the one the payroll has not calculated has no print, and
// without a template the page says so and prints nothing.
TEST_F(ReciboFeriasPaginasDb, TheEmployeeListsHerReleasedVacationsAndNeedsATemplate)
{
    NavegadorSessao b = colaboradora();
    const std::string pagina = b.get();
    const size_t nova = pagina.find("02/01/2023 a 01/01/2024"), antiga = pagina.find("02/01/2022 a 01/01/2023");
    ASSERT_NE(nova, std::string::npos) << pagina;
    ASSERT_NE(antiga, std::string::npos);
    EXPECT_LT(nova, antiga);
    EXPECT_EQ(pagina.find("02/01/2021"), std::string::npos) << "not released";
    for (const char* alheio : {"01/02/2022", "01/03/2022", "BRUNO", "OTAVIO"})
        EXPECT_EQ(pagina.find(alheio), std::string::npos) << alheio;
    EXPECT_NE(pagina.find("Não foi definido nenhum modelo para impressão de recibo de férias"), std::string::npos);
    EXPECT_NE(pagina.find("disabled"), std::string::npos);

    const std::string link = linkDe(pagina, "02/01/2022 a 01/01/2023");
    ASSERT_FALSE(link.empty());
    b.evento(link, "click", {}, pagina);
    EXPECT_EQ(contar("select count(*) from log_emissao_comprovantes"), "0");
}

// Nothing released: the page's own notice, and no alert about the template.
TEST_F(ReciboFeriasPaginasDb, AnEmployeeWithoutReleasedVacationsSeesTheNoticeOnly)
{
    conexao->Execute("update ferias set liberadoPortal = '0' where idPessoa = 1");
    NavegadorSessao b = colaboradora();
    const std::string pagina = b.get();
    EXPECT_NE(pagina.find("Nenhum recibo de férias disponível."), std::string::npos);
    EXPECT_EQ(pagina.find("$(\"#semInformacao\").hide();"), std::string::npos);
    EXPECT_EQ(pagina.find("Não foi definido nenhum modelo"), std::string::npos);
    EXPECT_EQ(pagina.find("LNKGRID"), std::string::npos);
}

TEST_F(ReciboFeriasPaginasDb, TheEmployeePrintsHerReceiptIntoTheViewerAndTheIssueIsLogged)
{
    preencherModelosPortal(*conexao);
    NavegadorSessao b = colaboradora();
    const std::string pagina = b.get();
    EXPECT_EQ(pagina.find("Não foi definido nenhum modelo"), std::string::npos);
    const std::string link = linkDe(pagina, "02/01/2022 a 01/01/2023");
    ASSERT_FALSE(link.empty()) << pagina;
    b.evento(link, "click", {}, pagina);
    const std::string visualizador = b.get();
    EXPECT_NE(visualizador.find(">Recibo de férias<"), std::string::npos) << visualizador;
    const std::string texto = pdfDoVisualizador(b.cookie, visualizador);
    for (const char* trecho : {"Recibo de Férias", "MARIANA GESTORA", "IRRF sobre férias", "2.850,00"})
        EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
    EXPECT_EQ(contar("select count(*) || rotina || idPessoa || chave from log_emissao_comprovantes group by rotina, "
                     "idPessoa, chave"),
              "1FERIAS111");

    // Printing a vacation that is not hers, or not released, or not calculated, prints and logs nothing.
    ASSERT_EQ(b.abrir("TWebHomeColaboradorEmissaoReciboFerias"), "aberta");
    for (int outra : {31, 13, 12})
    {
        SCOPED_TRACE(outra);
        b.executar([outra] {
            auto* p = dynamic_cast<TWebHomeColaboradorEmissaoReciboFerias*>(UserSession()->getActiveForm());
            ASSERT_NE(p, nullptr);
            p->imprimirRecibo(outra);
        });
    }
    EXPECT_EQ(contar("select count(*) from log_emissao_comprovantes"), "1");
}

// The manager sees his teams' members' released vacations of the newest competence, never his own nor another
// team's; "Visualizar todos" prints them into the viewer and "Voltar" shows the same choices.
TEST_F(ReciboFeriasPaginasDb, TheManagerPrintsHisTeamsVacationsAndComesBackToTheSameChoices)
{
    preencherModelosPortal(*conexao);
    std::string corpo;
    const std::string cookie = sessao_gestor::abrir("gestor/1/TWebHomeGestorEmissaoReciboFeriasEquipe", corpo);
    ASSERT_EQ(corpo, "aberto");
    const std::string pagina = pedirPagina(cookie).body;
    EXPECT_NE(pagina.find("BRUNO DA EQUIPE"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("Março/2024"), std::string::npos);
    EXPECT_EQ(pagina.find("OTAVIO"), std::string::npos);
    EXPECT_EQ(pagina.find("02/01/2022 a"), std::string::npos) << "his own vacation";
    EXPECT_NE(pagina.find("fieldsetControl('visualizarTodos')"), std::string::npos);

    sessao_gestor::evento(cookie, "LNKVISUALIZARTODOS", "click", {}, pagina);
    const std::string visualizador = pedirPagina(cookie).body;
    EXPECT_NE(visualizador.find(">Recibo de férias<"), std::string::npos) << visualizador;
    sessao_gestor::evento(cookie, "LNKVOLTAR", "click", {}, visualizador);
    const std::string volta = pedirPagina(cookie).body;
    EXPECT_NE(volta.find("BRUNO DA EQUIPE"), std::string::npos) << volta;
    EXPECT_TRUE(std::regex_search(volta, std::regex("<option[^>]*selected[^>]*>Março/2024"))) << volta;
    // Manager prints are not logged as the employee's issues.
    EXPECT_EQ(contar("select count(*) from log_emissao_comprovantes"), "0");
}

// Of the vacations a print is told to take, only those of the page's own list that are, now, of his teams print: one
// of another team, or his own, never reaches the PDF.
TEST_F(ReciboFeriasPaginasDb, TheManagerPrintsOnlyVacationsOfHisListAndTeams)
{
    preencherModelosPortal(*conexao);
    std::string corpo;
    const std::string cookie = sessao_gestor::abrir("gestor/1/TWebHomeGestorEmissaoReciboFeriasEquipe", corpo);
    ASSERT_EQ(corpo, "aberto");
    pedirPagina(cookie);
    registrarRotasTeste();
    auto imprimir = [&cookie](std::vector<std::string> ids) {
        std::string classe;
        acaoTeste() = [&classe, &ids] {
            auto* p = dynamic_cast<TWebHomeGestorEmissaoReciboFeriasEquipe*>(UserSession()->getActiveForm());
            ASSERT_NE(p, nullptr);
            p->imprimirRecibo(ids);
            classe = UserSession()->getActiveForm()->ClassName();
        };
        pedirPagina(cookie, "/qx-teste/executar");
        acaoTeste() = nullptr;
        return classe;
    };
    EXPECT_EQ(imprimir({"31", "11"}), "TWebHomeGestorEmissaoReciboFeriasEquipe") << "no viewer opened";
    EXPECT_NE(pedirPagina(cookie).body.find("Nenhuma informação disponível para impressão"), std::string::npos);

    ASSERT_EQ(imprimir({"31", "21", "11"}), "TWebMostrarPDFGestor");
    const std::string texto = pdfDoVisualizador(cookie, pedirPagina(cookie).body);
    EXPECT_NE(texto.find("BRUNO DA EQUIPE"), std::string::npos) << texto;
    EXPECT_NE(texto.find("IRRF sobre férias"), std::string::npos) << texto;
    for (const char* alheio : {"OTAVIO", "MARIANA"})
        EXPECT_EQ(texto.find(alheio), std::string::npos) << alheio;
}

} // namespace
