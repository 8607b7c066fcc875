/*
 * Checks how a portal page issues a PDF and hands it to a viewer. The base class of the page
 * decides the user kind, and the kind decides the name of the viewer page. The emission builds a
 * path from the cache directory, the session user's folder and a generated file name, and show
 * passes that path to the viewer. The fixture registers the fake pages and puts a user in the
 * session first, since both are read along the way. The last test covers the generated names
 * alone.
 */
#include "IWApplication.h"
#include "IWServer.h"
#include "Mensagem.h"
#include "uEmissaoRelatorioPortal.h"
#include "wUserSession.h"

#include <gtest/gtest.h>
#include <set>

// Pages of the test: an employee page, a manager base three levels up, a candidate base, and the viewer pages.
class TBaseGestorTeste : public TIWAppForm
{
public:
    using TIWAppForm::TIWAppForm;
};
class TGestorMeioTeste : public TBaseGestorTeste
{
public:
    using TBaseGestorTeste::TBaseGestorTeste;
};
class TEquipeGestorTeste : public TGestorMeioTeste
{
public:
    using TGestorMeioTeste::TGestorMeioTeste;
};
class TCandidatoTeste : public TIWAppForm
{
public:
    using TIWAppForm::TIWAppForm;
};
class TReciboColaboradorTeste : public TIWAppForm
{
public:
    using TIWAppForm::TIWAppForm;
};
// Keeps what it receives through IVisualizadorPdf, so a test can compare it after show.
class TVisualizadorTeste : public TIWAppForm, public IVisualizadorPdf
{
public:
    using TIWAppForm::TIWAppForm;
    void setTitulo(const std::string& t) override { titulo = t; }
    void setFileName(const std::string& n) override { fileName = n; }
    void setAbsoluteURL(const std::string& c) override { absoluteURL = c; }
    void setClasseRetorno(const TIWFormClass* c) override { retorno = c; }
    std::string titulo, fileName, absoluteURL;
    const TIWFormClass* retorno = nullptr;
};

namespace
{
struct Emissao : ::testing::Test
{
    static void SetUpTestSuite()
    {
        // dynamic_cast also accepts indirect descendants. A page that neither predicate accepts
        // counts as an employee page, which is why there is no third one.
        registrarBasesVisualizador(
            [](const TIWAppForm& p) { return dynamic_cast<const TBaseGestorTeste*>(&p) != nullptr; },
            [](const TIWAppForm& p) { return dynamic_cast<const TCandidatoTeste*>(&p) != nullptr; });
        // One class answers to the three viewer names, so show finds a page whatever the kind.
        for (auto tipo : {TUsuarioTipo::utColaborador, TUsuarioTipo::utGestor, TUsuarioTipo::utCandidato})
            TIWFormRegistry::Register<TVisualizadorTeste>(nomePaginaVisualizador(tipo));
        TIWFormRegistry::Register<TEquipeGestorTeste>("TEquipeGestorTeste");
    }
    // The predicates outlive the fixture, so they are cleared when the suite ends.
    static void TearDownTestSuite() { registrarBasesVisualizador(nullptr, nullptr); }

    void SetUp() override
    {
        auto sessao = std::make_unique<TUserSession>();
        auto user = std::make_unique<TWebUser>();
        // The id begins the file name and the path is the folder under the cache, so the expected
        // files start with colab/7/7.
        user->setId(7);
        user->setPath("colab/7/");
        sessao->setUserAccess(aColaborador, std::move(user));
        sessao->setAtualUser(aColaborador);
        app.SetData(std::move(sessao));
    }

    // Declaration order matters: app refers to server and escopo to app, and destruction runs in
    // reverse.
    TIWServer server{TIWServerOptions{}, std::make_unique<TIWServerControllerBase>()};
    TIWApplication app{server, "s"};
    TIWRequestScope escopo{app, nullptr, nullptr};
};
} // namespace

TEST_F(Emissao, ViewerKindFollowsTheReturnPagesBase)
{
    // The match goes through TGestorMeioTeste, so testing only the direct base would fail here.
    EXPECT_EQ(tipoUsuarioDaPagina(*app.CreateForm<TEquipeGestorTeste>()), TUsuarioTipo::utGestor);
    EXPECT_EQ(tipoUsuarioDaPagina(*app.CreateForm<TCandidatoTeste>()), TUsuarioTipo::utCandidato);
    EXPECT_EQ(tipoUsuarioDaPagina(*app.CreateForm<TReciboColaboradorTeste>()), TUsuarioTipo::utColaborador);
    EXPECT_STREQ(nomePaginaVisualizador(TUsuarioTipo::utColaborador), "TWebMostrarPDFColaborador");
    EXPECT_STREQ(nomePaginaVisualizador(TUsuarioTipo::utGestor), "TWebMostrarPDFGestor");
    EXPECT_STREQ(nomePaginaVisualizador(TUsuarioTipo::utCandidato), "TWebMostrarPDFCandidato");
}

// The file goes under the cache directory in the user's folder; show opens the viewer with what it needs.
TEST_F(Emissao, ShowOpensTheViewerOfTheKind)
{
    auto* pagina = app.CreateForm<TEquipeGestorTeste>();
    TEmissaoRelatorioPortal emissao("Espelho ponto", *pagina);
    EXPECT_EQ(emissao.getTipoUsuario(), TUsuarioTipo::utGestor);
    const std::string arquivo = emissao.getArquivo();
    // The last 7 is not a folder but the user id that opens the file name.
    EXPECT_TRUE(arquivo.starts_with(app.CacheDir() + "colab/7/7")) << arquivo;
    EXPECT_TRUE(arquivo.ends_with(".pdf"));
    emissao.show();
    auto* viewer = dynamic_cast<TVisualizadorTeste*>(app.ActiveForm());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->titulo, "Espelho ponto");
    EXPECT_EQ(viewer->absoluteURL, arquivo);
    // The viewer gets the bare file name here; cache directory and user folder must be put before
    // it to reach the same file.
    EXPECT_EQ(app.CacheDir() + "colab/7/" + viewer->fileName, arquivo);
    ASSERT_NE(viewer->retorno, nullptr);
    EXPECT_EQ(viewer->retorno->name, "TEquipeGestorTeste");
}

TEST_F(Emissao, UserFolderCannotLeaveTheCache)
{
    // One level down and two up ends outside the cache directory. The refusal is expected from the
    // constructor, before any show.
    static_cast<TUserSession*>(app.Data())->getAtualUser()->setPath("colab/../../etc/");
    EXPECT_EQ(mensagemDe([] { TEmissaoRelatorioPortal("Recibo de pagamento", TUsuarioTipo::utColaborador); }),
              "Pasta do usuário inválida.");
}

// A thousand names taken by one user within the same second are all different.
TEST(NomeArquivoPdf, ThousandNamesInOneSecondAreDistinct)
{
    // The time is fixed, so the names can differ only in the part that follows the timestamp.
    const TDateTime agora = EncodeDateTime(2024, 3, 15, 14, 5, 9, 123);
    std::set<std::string> nomes;
    for (int i = 0; i < 1000; ++i)
        nomes.insert(getFileNameTempPdf(7, agora));
    EXPECT_EQ(nomes.size(), 1000u);
    const std::string nome = *nomes.begin();
    // User id 7, then 15/03/2024, 14:05:09 and 123 milliseconds, with no separators.
    EXPECT_TRUE(nome.starts_with("715032024140509123")) << nome;
    // 18 characters of id and timestamp, 16 that tell names apart and 4 of extension make 38.
    EXPECT_EQ(nome.size(), std::string("715032024140509123").size() + 16 + 4);
    EXPECT_TRUE(getFileNameTempPdf(0, agora).starts_with("15032024")) << "without a user the id is left out";
}
