#include "IWApplication.h"
#include "IWControls.h"
#include "IWServer.h"
#include "support/ServidorTeste.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// What the answers' handlers were given, in order.
std::vector<std::string> gRespostas;

// A page that asks before it deletes: the answer's handler records what it was given and the value typed meanwhile.
class TPaginaPergunta : public TIWAppForm
{
public:
    explicit TPaginaPergunta(TIWApplication& app) : TIWAppForm(app)
    {
        lblTexto = Create<TIWLabel>("lblTexto");
        lblTexto->Caption = "inicial";
        txtNome = Create<TIWEdit>("txtNome");
        Create<TIWLink>("lnkExcluir")->OnClick = [this](TIWControl*) {
            Perguntar({"Excluir <b>\"" + txtNome->Text + "\"</b>?", "Exclusão", "Excluir", "Manter"},
                      [this](TIWResposta r) { responder("excluir", r); });
        };
        Create<TIWLink>("lnkPadrao")->OnClick = [this](TIWControl*) {
            Perguntar({"Continuar?"}, [this](TIWResposta r) { responder("padrao", r); });
        };
        // Two questions from one event, as a model that finds two things to ask at once.
        Create<TIWLink>("lnkDuas")->OnClick = [this](TIWControl*) {
            Perguntar({"Primeira?"}, [this](TIWResposta r) { responder("primeira", r); });
            Perguntar({"Segunda?"}, [this](TIWResposta r) { responder("segunda", r); });
        };
    }

    void responder(const std::string& qual, TIWResposta r)
    {
        gRespostas.push_back(qual + (r == TIWResposta::Sim ? ":sim:" : ":nao:") + txtNome->Text);
        lblTexto->Caption = "respondida " + gRespostas.back();
    }

    TIWLabel* lblTexto;
    TIWEdit* txtNome;
};

class PerguntaTest : public ::testing::Test, protected ServidorTeste
{
protected:
    static void SetUpTestSuite()
    {
        TIWFormRegistry::Register<TPaginaPergunta>("TPaginaPergunta");
        TIWServer::SetMainForm("TPaginaPergunta");
    }
    void SetUp() override
    {
        start(std::make_unique<TIWServerControllerBase>());
        gRespostas.clear();
        sessao = get("/").cookie;
        token = csrfOf(sessao);
    }
    void TearDown() override { stop(); }

    // An event as the browser posts it, without the page read that the fixture's own makes first to find the token:
    // a question lives for a given number of the page's renders.
    Answer enviar(const std::string& controle, const std::string& evento = "click",
                  std::map<std::string, std::string> campos = {})
    {
        campos["qx_csrf"] = token;
        campos["qx_control"] = controle;
        campos["qx_event"] = evento;
        return post(sessao, campos);
    }

    std::string sessao;
    std::string token;
};

TEST_F(PerguntaTest, TheQuestionIsShownAndItsAnswerRunsThePagesHandlerOnceWithTheValuesTyped)
{
    Answer pergunta = enviar("LNKEXCLUIR", "click", {{"TXTNOME", "Ana"}});
    // The texts reach the dialog as script strings, never as markup or as script of their own.
    EXPECT_NE(pergunta.response.body.find(
                  "qx.perguntar(\"QX_PERGUNTA_1\", \"Excluir \\u003cb\\u003e\\\"Ana\\\"\\u003c/b\\u003e?\", "
                  "\"Exclusão\", \"Excluir\", \"Manter\");"),
              std::string::npos);
    EXPECT_TRUE(gRespostas.empty());
    EXPECT_NE(pergunta.response.body.find(">inicial<"), std::string::npos);

    // The answer comes with the page's values, as a click does.
    Answer sim = enviar("QX_PERGUNTA_1", "sim", {{"TXTNOME", "Ana Maria"}});
    EXPECT_EQ(sim.response.status, 200);
    EXPECT_NE(sim.response.body.find("<span id=\"LBLTEXTO\">respondida excluir:sim:Ana Maria</span>"),
              std::string::npos);
    EXPECT_EQ(sim.response.body.find("qx.perguntar("), std::string::npos);

    // The same answer posted again (a double click, a forged post) runs nothing.
    enviar("QX_PERGUNTA_1", "sim", {{"TXTNOME", "Ana Maria"}});
    enviar("QX_PERGUNTA_1", "nao", {{"TXTNOME", "Ana Maria"}});
    EXPECT_EQ(gRespostas, std::vector<std::string>{"excluir:sim:Ana Maria"});
}

TEST_F(PerguntaTest, TheRefusalIsAnAnswerTooAndTheDialogsDefaultsAreThePortals)
{
    Answer pergunta = enviar("LNKPADRAO");
    EXPECT_NE(pergunta.response.body.find(
                  "qx.perguntar(\"QX_PERGUNTA_1\", \"Continuar?\", \"Confirmação\", \"Sim\", \"Não\");"),
              std::string::npos);
    enviar("QX_PERGUNTA_1", "nao", {{"TXTNOME", "x"}});
    // Each question has its own id.
    Answer outra = enviar("LNKPADRAO");
    EXPECT_NE(outra.response.body.find("qx.perguntar(\"QX_PERGUNTA_2\""), std::string::npos);
    enviar("QX_PERGUNTA_2", "sim", {{"TXTNOME", "y"}});
    EXPECT_EQ(gRespostas, (std::vector<std::string>{"padrao:nao:x", "padrao:sim:y"}));
}

TEST_F(PerguntaTest, OnlyAQuestionThePageShowedAndStillShowsTakesAnAnswer)
{
    // Never asked, or not a question at all.
    enviar("QX_PERGUNTA_1", "sim");
    enviar("LNKEXCLUIR", "sim");
    EXPECT_TRUE(gRespostas.empty());

    // Two questions of one event: the second is shown over the page the first one's answer brought, and answered
    // there.
    Answer duas = enviar("LNKDUAS");
    EXPECT_NE(duas.response.body.find("qx.perguntar(\"QX_PERGUNTA_1\", \"Primeira?\""), std::string::npos);
    EXPECT_NE(duas.response.body.find("qx.perguntar(\"QX_PERGUNTA_2\", \"Segunda?\""), std::string::npos);
    enviar("QX_PERGUNTA_1", "sim");
    enviar("QX_PERGUNTA_2", "nao");
    EXPECT_EQ(gRespostas, (std::vector<std::string>{"primeira:sim:", "segunda:nao:"}));

    // A question whose page was sent again twice since (reloads) is no longer on the user's screen: a late answer
    // from an old tab runs nothing.
    enviar("LNKPADRAO");
    get("/", sessao);
    get("/", sessao);
    enviar("QX_PERGUNTA_3", "sim");
    EXPECT_EQ(gRespostas.size(), 2u);
}

} // namespace
