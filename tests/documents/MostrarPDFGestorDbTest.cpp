// The manager's PDF viewer: a report printed from a manager page opens under the manager menu through a one-time
// copy of the file, "Voltar" leads back to the asking page and the generated file goes with the viewer.
#include "../portal/support/ServidorPortalDb.h"
#include "../portal/support/SessaoGestor.h"
#include "IWApplication.h"
#include "uEmissaoRelatorioPortal.h"
#include "wPaginasDocumentos.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace
{

constexpr std::string_view kImprimir = "/imprimir-teste/";
std::string gArquivo;

// Prints a "PDF" from the session's page, as a manager page's print button would, and opens the viewer.
void registrarImpressao()
{
    static const bool registrado = [] {
        TIWServer::RegisterContentHandler(
            std::string(kImprimir), [](TIWApplication& app, const TIWRequest&, TIWResponse& response) {
                TIWAppForm* pagina = app.ActiveForm();
                if (!pagina)
                    return false;
                TEmissaoRelatorioPortal emissao("Recibos da equipe", *pagina);
                gArquivo = emissao.getArquivo();
                std::filesystem::create_directories(std::filesystem::path(gArquivo).parent_path());
                std::ofstream(gArquivo) << "%PDF-1.4 teste";
                emissao.show();
                response.body = "impresso";
                return true;
            });
        return true;
    }();
    (void)registrado;
}

class MostrarPDFGestorDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginasDocumentos();
        sessao_gestor::registrar();
        registrarImpressao();
        sessao_gestor::pontosGestor() = sessao_gestor::todosPontosGestor();
        conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo) values "
                         "(1, '1', 'MARIANA GESTORA', 'F', '0'), (2, '2', 'BRUNO', 'F', '0')");
        conexao->Execute("insert into gpe_equipes (id, codigo, nome) values (10, '01', 'Vendas')");
        conexao->Execute("insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0)");
        conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (2, 10)");
    }
    void TearDown() override
    {
        registrarBasesVisualizador(nullptr, nullptr);
        ServidorPortalDb::TearDown();
    }
};

TEST_F(MostrarPDFGestorDb, AManagersReportOpensUnderTheManagerMenuOnceAndGoesWithTheViewer)
{
    std::string corpo;
    const std::string cookie = sessao_gestor::abrir("gestor/1/TWebHomeGestorPerfilEquipe", corpo);
    ASSERT_EQ(corpo, "aberto");
    ASSERT_EQ(pedirPagina(cookie, std::string(kImprimir)).body, "impresso");
    ASSERT_TRUE(std::filesystem::exists(gArquivo));
    const std::string pagina = pedirPagina(cookie).body;
    EXPECT_NE(pagina.find(">Recibos da equipe<"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("Gestor "), std::string::npos);
    EXPECT_NE(pagina.find(">Perfil da equipe<"), std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        pagina, m, std::regex("<iframe[^>]*src=\"[^\"]*/files/pdf/web/viewer\\.html\\?file=([^\"]+)\"")));
    // The copy is this session's and is served once.
    std::string endereco = m[1].str();
    for (size_t p; (p = endereco.find("%2F")) != std::string::npos;)
        endereco.replace(p, 3, "/");
    const std::string caminho = endereco.substr(endereco.find("/qx/"));
    EXPECT_EQ(pedirPagina(cookie, caminho).body, "%PDF-1.4 teste");
    EXPECT_NE(pedirPagina(cookie, caminho).status, 200);

    // "Voltar" leads to the page that printed; the generated file is gone with the viewer.
    sessao_gestor::evento(cookie, "LNKVOLTAR", "click", {}, pagina);
    EXPECT_NE(pedirPagina(cookie).body.find("id=\"CMBEQUIPES\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(gArquivo));
}

} // namespace
