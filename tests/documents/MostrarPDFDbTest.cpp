// The PDF viewers: a report printed from a manager page opens under the manager menu, one printed from an employee
// page under the employee menu, each through a one-time copy of the file; "Voltar" leads back to the asking page and
// the generated file goes with the viewer.
#include "../portal/support/ServidorPortalDb.h"
#include "../portal/support/SessaoGestor.h"
#include "../portal/support/SessaoTeste.h"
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

class MostrarPDFDb : public ServidorPortalDb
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

// Prints from the session's page and checks the viewer that follows: the title, the iframe on our viewer with a
// one-time copy, "Voltar" back to the page (recognised by `marcaRetorno`) and the file gone with the viewer.
void conferirVisualizador(const std::string& cookie, const std::string& marcaRetorno,
                          const std::vector<std::string>& marcasMenu)
{
    ASSERT_EQ(pedirPagina(cookie, std::string(kImprimir)).body, "impresso");
    ASSERT_TRUE(std::filesystem::exists(gArquivo));
    const std::string pagina = pedirPagina(cookie).body;
    EXPECT_NE(pagina.find(">Recibos da equipe<"), std::string::npos) << pagina;
    for (const std::string& marca : marcasMenu)
        EXPECT_NE(pagina.find(marca), std::string::npos) << marca;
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
    EXPECT_NE(pedirPagina(cookie).body.find(marcaRetorno), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(gArquivo));
}

TEST_F(MostrarPDFDb, AManagersReportOpensUnderTheManagerMenuOnceAndGoesWithTheViewer)
{
    std::string corpo;
    const std::string cookie = sessao_gestor::abrir("gestor/1/TWebHomeGestorPerfilEquipe", corpo);
    ASSERT_EQ(corpo, "aberto");
    conferirVisualizador(cookie, "id=\"CMBEQUIPES\"", {"Gestor ", ">Perfil da equipe<"});
}

TEST_F(MostrarPDFDb, AnEmployeesReportOpensUnderTheEmployeeMenuOnceAndGoesWithTheViewer)
{
    conexao->Execute("update pessoas set cpf = '52998224725' where id = 2");
    registrarRotasTeste();
    loginTeste() = {2, "BRUNO", "52998224725", {"dados_pessoais"}};
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorDadosPessoais"), "aberta");
    // No manager menu here: the employee's own.
    conferirVisualizador(b.cookie, "id=\"LBLESTADOCIVIL\"", {"Home Colaborador"});
    EXPECT_EQ(b.get().find("Perfil da equipe"), std::string::npos);
}

} // namespace
