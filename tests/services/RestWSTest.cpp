// The workflow server's REST client against the stand-in: where a call goes, what it sends (address, body, headers),
// how the two answer shapes are read, the rows built from a payload and the texts of a payload.
#include "DataSet.h"
#include "Formatacao.h"
#include "HttpCliente.h"
#include "ServidorQdm.h"
#include "uRestWSUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace
{

// Checks the workflow client at two levels: requests sent over real HTTP to a local TServidorQdm
// that records them, and answers parsed from literal JSON with no server at all. The RestWS tests
// share one server, loaded with the rows below, so SetUp clears its recorded calls and restores
// its answer settings before each test. A typical path is login() for a token, cliente() for a new
// TRestWS, positional parameters, doRequest, then TResultQDM over the answer or a look at the
// recorded call. The order of the two tasks matters, because a test reads them back as rows 1 and
// 2.
const nlohmann::json kFixture = {
    {"usuarios", {{{"id", "7"}, {"email", "ana@empresa.com"}, {"senha", "s3nh@/x"}, {"grupo", "3"}, {"nome", "Ana"}}}},
    {"fluxos", {{{"id", "1"}, {"nome", "Férias"}, {"descricao", "Pedido"}, {"primeiro", "G3"}}}},
    {"tarefas",
     {{{"id", "11"}, {"usuario", "7"}, {"assunto", "Aprovar"}, {"data_criacao", "2026-12-01 10:00:00"}},
      {{"id", "12"}, {"usuario", "G3"}, {"assunto", "Revisar"}, {"data_criacao", "2026-12-02 10:00:00"}}}}};

// Holds the server shared by the suite and the helpers that build clients for it. The helpers are
// static, which lets a lambda without captures, such as the one in the deadline test, call them.
class RestWS : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The port is known once the server has started, so endereco() asks for it at every use
        // instead of keeping a fixed address.
        servidor = new TServidorQdm(kFixture);
        servidor->iniciar();
    }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
    }
    void SetUp() override
    {
        // Silence and delay are not set here: the test that changes them has to put them back
        // itself, or the tests after it would meet a slow server.
        servidor->limparChamadas();
        servidor->setForma("lista");
        servidor->setRecusar(false);
    }
    static std::string endereco() { return "http://127.0.0.1:" + std::to_string(servidor->porta()) + "/wf"; }
    static std::unique_ptr<TRestWS> cliente(const std::string& classe, const std::string& metodo)
    {
        auto ws = TRestWS::CreateQdm(endereco(), classe);
        ws->setMethod(metodo);
        return ws;
    }
    // Position 2 is skipped on purpose and travels as null between the password and the last text.
    // The login is itself a recorded call, so a test that counts calls must clear the record after
    // it.
    static std::string login()
    {
        auto ws = cliente("TsrvApiBasica", "loginUsuario");
        ws->addParametro(0, "ana@empresa.com");
        ws->addParametro(1, "s3nh@/x");
        ws->addParametro(3, "Quorinax");
        const auto r = ws->doRequest("POST");
        return TResultQDM(*r).getStringResult("token");
    }
    static TServidorQdm* servidor;
};
TServidorQdm* RestWS::servidor = nullptr;

// Nothing is sent here: destino() resolves the address without a request. The namespace is the
// configured text with the library name and a closing slash added when absent, while the
// destination is that text taken apart.
TEST(RestWSEndereco, TheAddressKeepsSchemeHostAndPortAndGainsTheServerLibrary)
{
    struct Caso
    {
        const char* configurado;
        const char* namespace_;
        const char* esquema;
        const char* host;
        int porta;
        const char* caminho;
    } casos[] = {
        {"http://srv:8085/wf", "http://srv:8085/wf/QDMWS.dll/", "http", "srv", 8085, "/wf/QDMWS.dll"},
        {"http://srv:8085/wf/", "http://srv:8085/wf/QDMWS.dll/", "http", "srv", 8085, "/wf/QDMWS.dll"},
        {"http://srv:8085/wf/QDMWS.dll", "http://srv:8085/wf/QDMWS.dll/", "http", "srv", 8085, "/wf/QDMWS.dll"},
        {"http://srv:8085/QDMWS.dll/", "http://srv:8085/QDMWS.dll/", "http", "srv", 8085, "/QDMWS.dll"},
        {"http://srv/wf", "http://srv/wf/QDMWS.dll/", "http", "srv", 80, "/wf/QDMWS.dll"},
        {"https://srv:8443/wf", "https://srv:8443/wf/QDMWS.dll/", "https", "srv", 8443, "/wf/QDMWS.dll"},
        {"https://srv/wf", "https://srv/wf/QDMWS.dll/", "https", "srv", 443, "/wf/QDMWS.dll"},
        {"http://[::1]:8085/wf", "http://[::1]:8085/wf/QDMWS.dll/", "http", "[::1]", 8085, "/wf/QDMWS.dll"},
        {"http://srv:8085//wf//", "http://srv:8085//wf//QDMWS.dll/", "http", "srv", 8085, "/wf/QDMWS.dll"},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.configurado);
        const auto ws = TRestWS::CreateQdm(c.configurado, "TsrvApiBasica");
        EXPECT_EQ(ws->getNamespace(), c.namespace_);
        // A valid address that is refused is reported as a failure of its own row, and the loop
        // goes on to the remaining rows.
        try
        {
            const TEnderecoHttp e = ws->destino();
            EXPECT_EQ(e.esquema, c.esquema);
            EXPECT_EQ(e.host, c.host);
            EXPECT_EQ(e.porta, c.porta);
            EXPECT_EQ(e.caminho, c.caminho);
        }
        catch (const EHttpFalha& e)
        {
            ADD_FAILURE() << e.what();
        }
    }
    // In order: no text, a scheme other than http or https, no scheme, no host, and a port that is
    // not a number. The whole chain sits inside the macro, so the exception may come from creating
    // the client or from resolving the address.
    for (const char* invalido : {"", "ftp://srv/wf", "srv:8085/wf", "http://:8085/wf", "http://srv:porta/wf"})
    {
        SCOPED_TRACE(invalido);
        EXPECT_THROW(TRestWS::CreateQdm(invalido, "TsrvApiBasica")->destino(), EHttpFalha);
    }
    auto ws = TRestWS::CreateQdm("http://srv:8085/wf", "TsrvApiBasica");
    // A port set by hand wins over the one in the address: 8085 becomes 9000.
    ws->setPorta(9000);
    EXPECT_EQ(ws->destino().porta, 9000);
}

// Compares the exact target and body of each call. Positions are counted from 0 and gaps must be
// filled with null, since the server can tell parameters apart by place alone.
TEST_F(RestWS, ParametersTravelInTheAddressAndTheBodyWithTheHeadersOfTheProtocol)
{
    const std::string token = login();
    ASSERT_FALSE(token.empty());
    ASSERT_NE(token.find('\''), std::string::npos) << "the stand-in's tokens hold a quote";
    servidor->limparChamadas();
    // The expected targets use the same encoder as a helper, so they cannot show an encoding
    // mistake by themselves. The row with the reserved characters spells its result out, for
    // instance a space as %20 and not as a plus sign.
    const std::string t = codificarUrl(token);
    struct Caso
    {
        // The callback fills the client just before the call. It captures the token by reference,
        // which is valid because the table and the token live in the same test body.
        const char* classe;
        const char* metodo;
        std::function<void(TRestWS&)> parametros;
        std::string alvo;
        std::string corpo;
    } casos[] = {
        {"TsrvApiBasica", "isAlive", [&](TRestWS& w) { w.addParametro(0, token); },
         "/wf/QDMWS.dll/datasnap/rest/TsrvApiBasica/%22isAlive%22/" + t + "/", ""},
        // An empty text travels as null, like a position never given; reserved characters are encoded.
        {"TsrvApiUsuariosGrupos", "carregarDadosUsuario",
         [&](TRestWS& w) {
             w.addParametro(0, "$&+,/:;=?@ x");
             w.addParametro(1, "");
         },
         "/wf/QDMWS.dll/datasnap/rest/TsrvApiUsuariosGrupos/%22carregarDadosUsuario%22/"
         "%24%26%2B%2C%2F%3A%3B%3D%3F%40%20x/null/",
         ""},
        {"TsrvApiTarefas", "listarTarefasAtivas",
         [&](TRestWS& w) {
             // Positions 1 and 2 are never given and appear as two nulls in the address; the JSON
             // values of positions 3 and 4 become the two elements of "_parameters".
             w.addParametro(0, token);
             w.addParametroJson(3, TJson::array({"7"}));
             w.addParametroJson(4, TJson::array({"data_expiracao", "data_prazo", TJson{{"data_criacao", "DESC"}}}));
         },
         "/wf/QDMWS.dll/datasnap/rest/TsrvApiTarefas/%22listarTarefasAtivas%22/" + t + "/null/null/",
         R"({"_parameters":[["7"],["data_expiracao","data_prazo",{"data_criacao":"DESC"}]]})"},
        {"TsrvApiTarefas", "listarTarefasInstancias",
         [&](TRestWS& w) {
             w.addParametro(0, token);
             w.addParametroJson(4, TJson::array({"7"}));
             // Position 5 is missing between two body values, so the body carries a null for it.
             // Without that null, the value of position 6 would be read as position 5.
             w.addParametroJson(6, TJson::array({TJson{{"data_finalizacao", "DESC"}}, TJson{{"data_criacao", "DESC"}}}));
         },
         "/wf/QDMWS.dll/datasnap/rest/TsrvApiTarefas/%22listarTarefasInstancias%22/" + t + "/null/null/null/",
         R"({"_parameters":[["7"],null,[{"data_finalizacao":"DESC"},{"data_criacao":"DESC"}]]})"},
        // One value in the body goes alone.
        {"TsrvApiFluxos", "instanciarFluxo",
         [&](TRestWS& w) {
             w.addParametro(0, token);
             w.addParametro(1, "1");
             w.addParametro(2, "7");
             // An empty array still counts as one value, so the body is "[]" with no "_parameters"
             // around it, not an empty body.
             w.addParametroJson(3, TJson::array());
         },
         "/wf/QDMWS.dll/datasnap/rest/TsrvApiFluxos/%22instanciarFluxo%22/" + t + "/1/7/", "[]"},
        // The password goes in the body.
        {"TsrvApiBasica", "loginUsuario",
         [&](TRestWS& w) {
             w.addParametro(0, "ana@empresa.com");
             w.addParametro(1, "s3nh@/x");
             // With the password at 1 and this text at 3, the body has three elements: the
             // password, null for position 2, and this one. Position 0 stays in the address.
             w.addParametro(3, "Quorinax");
         },
         "/wf/QDMWS.dll/datasnap/rest/TsrvApiBasica/%22loginUsuario%22/ana%40empresa.com/",
         R"({"_parameters":["s3nh@/x",null,"Quorinax"]})"},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.metodo);
        servidor->limparChamadas();
        // Every row needs a new client, because a position already filled cannot be given again.
        auto ws = cliente(c.classe, c.metodo);
        c.parametros(*ws);
        // Only the request matters in this test: an answer must come back, but what it says is not
        // examined.
        EXPECT_NE(ws->doRequest("POST"), nullptr);
        const auto chamadas = servidor->chamadas();
        // Stops the test here on a wrong count, because the checks below index the first call.
        ASSERT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(chamadas[0].verbo, "POST");
        EXPECT_EQ(chamadas[0].alvo, c.alvo);
        EXPECT_EQ(chamadas[0].corpo, c.corpo);
        // A header that was not sent yields "(nenhum)", so the comparison fails with a readable
        // text instead of dereferencing the end of the map.
        auto cabecalho = [&](const char* nome) {
            const auto it = chamadas[0].cabecalhos.find(nome);
            return it == chamadas[0].cabecalhos.end() ? std::string("(nenhum)") : it->second;
        };
        EXPECT_EQ(cabecalho("Accept"), "application/JSON");
        EXPECT_EQ(cabecalho("Content-Type"), "text/plain;charset=UTF-8");
        EXPECT_EQ(cabecalho("If-Modified-Since"), "Mon, 1 Oct 1990 05:00:00 GMT");
        EXPECT_EQ(cabecalho("Connection"), "Keep-Alive");
    }
}

// The refusal comes from the adding method itself; doRequest is never reached. The three adders
// share one set of positions, so a text at 0 also blocks a JSON value and a boolean there.
TEST_F(RestWS, APositionGivenTwiceIsRefusedBeforeAnyRequest)
{
    auto ws = cliente("TsrvApiBasica", "isAlive");
    ws->addParametro(0, "a");
    for (const auto& repetir : std::vector<std::function<void()>>{
             [&] { ws->addParametro(0, "b"); }, [&] { ws->addParametroJson(0, TJson::array()); },
             [&] { ws->addParametroBoolean(0, true); }})
    {
        try
        {
            repetir();
            ADD_FAILURE() << "accepted twice";
        }
        catch (const EBaseException& e)
        {
            EXPECT_STREQ(e.what(), "O parâmetro 0 já foi adicionado");
        }
    }
    EXPECT_TRUE(servidor->chamadas().empty());
}

TEST_F(RestWS, BothAnswerShapesOfTheServerAreRead)
{
    for (const char* forma : {"lista", "membros"})
    {
        SCOPED_TRACE(forma);
        // Set before the login, so that the token too is read from an answer in this shape.
        servidor->setForma(forma);
        const std::string token = login();
        EXPECT_FALSE(token.empty());
        auto ws = cliente("TsrvApiTarefas", "listarTarefasAtivas");
        ws->addParametro(0, token);
        // The list names just "7", yet the task held by "G3" is expected as well: it is the second
        // row checked below.
        ws->addParametroJson(3, TJson::array({"7"}));
        const auto r = ws->doRequest("POST");
        TResultQDM resultado(*r);
        EXPECT_TRUE(resultado.getReturn());
        // Passing true adds the idRestReg column, which numbers the rows from 1; the second row
        // therefore reads 2 after Next().
        const auto ds = resultado.getDataSetResult(true);
        // The fixture's two, and any a flow started by another test added after them.
        ASSERT_GE(ds->RecordCount(), 2);
        EXPECT_EQ(ds->FieldByName("assunto").AsString(), "Aprovar");
        ds->Next();
        EXPECT_EQ(ds->FieldByName("idRestReg").AsInteger(), 2);
        EXPECT_EQ(ds->FieldByName("data_criacao").AsString(), "2026-12-02 10:00:00");

        // A refusal is an answer, not an error: its payload says why.
        auto velho = cliente("TsrvApiBasica", "isAlive");
        velho->addParametro(0, "nao-existe");
        const auto recusa = velho->doRequest("POST");
        TResultQDM lido(*recusa);
        EXPECT_FALSE(lido.getReturn());
        // Checked with ASSERT because the next line dereferences the result. The payload of a
        // refusal is an object whose first key is the code, and the text joins key and value as
        // "401 : ..." with a closing carriage return.
        ASSERT_TRUE(lido.getResult());
        EXPECT_EQ(lido.getResult()->valor->begin().key(), "401");
        EXPECT_EQ(lido.getStringResult(), "401 : Token inválido\r");
    }
}

TEST_F(RestWS, AServerThatCannotBeReachedOrAnswersAnErrorRaisesWithoutTheAddress)
{
    // Starting and stopping a second server gives a port where nothing listens any more, without
    // touching the server the suite shares.
    TServidorQdm parado(kFixture);
    const int porta = parado.iniciar();
    parado.parar();
    auto ws = TRestWS::CreateQdm("http://127.0.0.1:" + std::to_string(porta) + "/segredo", "TsrvApiBasica");
    ws->setMethod("isAlive");
    ws->addParametro(0, "token-secreto");
    try
    {
        ws->doRequest("POST");
        ADD_FAILURE() << "no error";
    }
    catch (const EHttpFalha& e)
    {
        const std::string msg = e.what();
        // The whole text is compared, so neither the path "segredo" nor the token can appear in it
        // without failing the test.
        EXPECT_EQ(msg, "Não foi possível conectar ao KV9 Workflow: Não foi possível conectar ao serviço.");
    }
    // A path the server does not serve answers 404.
    auto errado = TRestWS::CreateQdm(endereco(), "TsrvApiBasica");
    errado->setContext("outro/");
    errado->setMethod("isAlive");
    errado->addParametro(0, "token-secreto");
    try
    {
        errado->doRequest("POST");
        ADD_FAILURE() << "no error";
    }
    catch (const EHttpFalha& e)
    {
        EXPECT_STREQ(e.what(), "O KV9 Workflow recusou a chamada (HTTP 404).");
    }
}

// A caller's deadline (the menu's badge) bounds its calls: a server slower than it fails that call with the time-out
// text, and the other calls under a deadline then skip it without asking; a call without one still asks and gets its
// answer, which ends the wait. A deadline already past fails a call at once, and an inner deadline never extends it.
TEST_F(RestWS, ACallersDeadlineBoundsItsCallsAndOnlyTheCallsUnderADeadlineSkipASlowServer)
{
    // The memory of servers that let a deadline pass belongs to the class, not to a client object.
    // It is cleared first so that an earlier test cannot make the first call be skipped, and again
    // at the end so that this test leaves nothing for the next.
    TRestWS::esquecerFalhas();
    // At first the server answers nothing, so the first call under a deadline fails however loaded the machine is.
    servidor->setSilencio(true);
    // Turns success and failure into one comparable string. Each use builds a new client, so a
    // skipped call proves that the failure is remembered beyond a single object.
    const auto isAlive = [] {
        auto ws = cliente("TsrvApiBasica", "isAlive");
        ws->addParametro(0, "token");
        try
        {
            ws->doRequest("POST");
            return std::string("respondeu");
        }
        catch (const EHttpFalha& e)
        {
            return std::string(e.what());
        }
    };
    const std::string tempo = "Não foi possível conectar ao KV9 Workflow: O serviço não respondeu no tempo esperado.";
    {
        // The deadline lasts as long as this object: the closing brace ends it, which is why each
        // phase has its own block.
        const TPrazoHttp prazo(std::chrono::milliseconds(1000));
        EXPECT_EQ(isAlive(), tempo);
    }
    // It asked: the server has the call (counted as it arrives, which may be after the caller gave up).
    servidor->esperarChamadas("isAlive", 1);
    {
        // The server is still silent, so the error text alone cannot tell a skipped call from one
        // that waited. The count staying at 1 below is what tells them apart.
        const TPrazoHttp prazo(std::chrono::milliseconds(5000));
        EXPECT_EQ(isAlive(), tempo);
    }
    EXPECT_EQ(servidor->contar("isAlive"), 1) << "a call under a deadline skips the server that let one pass";
    servidor->setSilencio(false);
    servidor->setAtraso(1000);
    // This answer also clears the remembered failure; otherwise the next call under a deadline
    // would be skipped, not answered.
    EXPECT_EQ(isAlive(), "respondeu") << "a call without a deadline waits for the slow answer";
    EXPECT_EQ(servidor->contar("isAlive"), 2);
    servidor->setAtraso(0);
    {
        const TPrazoHttp prazo(std::chrono::milliseconds(5000));
        EXPECT_EQ(isAlive(), "respondeu") << "the answer ended the wait";
        // The deadlines are nested: 5000 ms outside, 0 ms here, 5000 ms inside. The earliest one
        // holds, so the call fails at once although the innermost object allows five seconds.
        const TPrazoHttp passado(std::chrono::milliseconds(0));
        const TPrazoHttp interno(std::chrono::milliseconds(5000));
        EXPECT_EQ(isAlive(), tempo);
    }
    EXPECT_FALSE(TPrazoHttp::ativo());
    // One call met silence, one the delay and one was answered promptly. The skipped call and the
    // expired one add nothing, which gives 3.
    EXPECT_EQ(servidor->contar("isAlive"), 3) << "a call past its deadline asks nothing";
    TRestWS::esquecerFalhas();
}

// With no "sucesso" at the top, flag and payload come from the first element of the "result" list,
// and an empty list means failure without payload. With "sucesso" at the top, the payload is
// "result" itself, provided it is an object or array. The flag is read differently in the two
// shapes: the text "true" counts as success inside the list but not at the top, where an empty
// object does count.
TEST(ResultQDM, TheSuccessFlagAndThePayloadOfEachShape)
{
    struct Caso
    {
        const char* resposta;
        bool sucesso;
        const char* membro; // the payload's name, "" for none
    } casos[] = {
        {R"({"result":[{"sucesso":true,"dados":{"token":"x"}}]})", true, "dados"},
        {R"({"result":[{"sucesso":"true","dados":[]}]})", true, "dados"},
        {R"({"result":[{"sucesso":false,"dados":{"503":"x"}}]})", false, "dados"},
        {R"({"result":[]})", false, ""},
        {R"({"result":[{"sucesso":true}]})", true, ""},
        {R"({"result":"x"})", false, ""},
        {R"({"sucesso":true,"result":[{"a":"1"}]})", true, "result"},
        {R"({"sucesso":true,"result":"texto"})", true, ""},
        {R"({"sucesso":"true","result":{}})", false, "result"},
        {R"({"sucesso":{},"result":{}})", true, "result"},
        {R"({"sucesso":1,"outro":{}})", false, ""},
        {R"({})", false, ""},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.resposta);
        const TJson j = TJson::parse(c.resposta);
        TResultQDM r(j);
        EXPECT_EQ(r.getReturn(), c.sucesso);
        const auto par = r.getResult();
        // No payload is mapped to an empty name, which matches the rows that expect none.
        EXPECT_EQ(par ? par->nome : std::string(), c.membro);
    }
}

// The columns come from the first row of the payload, with idRestReg in front when asked for: two
// members make three fields with it and two without.
TEST(ResultQDM, RowsFromThePayload)
{
    const TJson dois = TJson::parse(R"({"result":[{"sucesso":true,"dados":[{"id":"1","n":2.5},{"id":"2","n":3}]}]})");
    TResultQDM r(dois);
    auto ds = r.getDataSetResult(true);
    ASSERT_EQ(ds->RecordCount(), 2);
    ASSERT_EQ(ds->FieldCount(), 3);
    EXPECT_EQ(ds->Fields(0).FieldName(), "idRestReg");
    // Short values still get a field of 250; the value here has three characters.
    EXPECT_EQ(ds->FieldByName("n").Size(), 250);
    EXPECT_EQ(ds->FieldByName("idRestReg").AsInteger(), 1);
    // Numbers become text with a decimal comma, so 2.5 reads "2,5", while the whole number 3 stays
    // "3".
    EXPECT_EQ(ds->FieldByName("n").AsString(), "2,5");
    ds->Next();
    EXPECT_EQ(ds->FieldByName("idRestReg").AsInteger(), 2);
    EXPECT_EQ(ds->FieldByName("n").AsString(), "3");
    EXPECT_EQ(r.getDataSetResult(false)->FieldCount(), 2);

    const TJson vazio = TJson::parse(R"({"result":[{"sucesso":true,"dados":[]}]})");
    TResultQDM rv(vazio);
    auto dsv = rv.getDataSetResult(true);
    // With no first row there is nothing to take columns from, and even the requested idRestReg is
    // left out.
    EXPECT_EQ(dsv->FieldCount(), 0);
    EXPECT_TRUE(dsv->IsEmpty());

    const TJson objeto = TJson::parse(R"({"sucesso":true,"result":{"nome":"Férias","ativo":true}})");
    TResultQDM ro(objeto);
    auto dso = ro.getDataSetResult(true);
    // An object payload counts as a single row, numbered 1. Its boolean member gets a field, but
    // the value reads as empty text.
    ASSERT_EQ(dso->RecordCount(), 1);
    EXPECT_EQ(dso->FieldByName("idRestReg").AsInteger(), 1);
    EXPECT_EQ(dso->FieldByName("nome").AsString(), "Férias");
    EXPECT_EQ(dso->FieldByName("ativo").AsString(), "");

    // A long value of the first row sets its field's size; a longer one later is cut to it.
    const std::string longo(300, 'a');
    // In nlohmann's brace syntax a list made up of pairs that begin with a string is an object,
    // and other lists are arrays. This gives an array of two objects whose "t" holds 300 and 303
    // characters.
    const TJson cortado = TJson{{"sucesso", true}, {"result", {{{"t", longo}}, {{"t", longo + "bbb"}}}}};
    TResultQDM rc(cortado);
    auto dsc = rc.getDataSetResult(false);
    dsc->Last();
    EXPECT_EQ(dsc->FieldByName("t").AsString(), longo);

    // A member the first row does not have is the data set's error.
    const TJson faltando = TJson::parse(R"({"sucesso":true,"result":[{"a":"1"},{"a":"2","b":"3"}]})");
    TResultQDM rf(faltando);
    EXPECT_ANY_THROW(rf.getDataSetResult(true));
}

// An array under an upper-case name becomes a data set of its own, reached by getSubConsulta; the
// main row keeps a null field for it. An array under a lower-case name gives no such data set.
TEST(ResultQDM, NestedArraysAreKeptOnlyUnderUpperCaseNames)
{
    const TJson j = TJson::parse(R"({"sucesso":true,"result":[
        {"id":"1","ITENS":[{"a":"x"},{"a":"y"}],"lista":[{"b":"1"}]},
        {"id":"2","ITENS":[{"a":"z"}],"lista":[{"b":"2"}]}]})");
    TResultQDM r(j);
    auto ds = r.getDataSetResult(true);
    ASSERT_EQ(ds->RecordCount(), 2);
    EXPECT_TRUE(ds->FieldByName("ITENS").IsNull());
    // The lookup ignores case here: "itens" finds "ITENS". A name with no sub-query answers null,
    // as "lista" does below.
    TDataSet* itens = r.getSubConsulta("itens");
    ASSERT_NE(itens, nullptr);
    std::vector<std::string> linhas;
    for (itens->First(); !itens->Eof(); itens->Next())
        linhas.push_back(itens->FieldByName("idRestReg").AsString() + ":" + itens->FieldByName("a").AsString());
    // The rows of all parents sit in one data set, and idRestReg holds the number of the parent
    // row, not a count of its own: x and y belong to 1, z to 2.
    EXPECT_EQ(linhas, (std::vector<std::string>{"1:x", "1:y", "2:z"}));
    EXPECT_EQ(r.getSubConsulta("lista"), nullptr);
}

TEST(ResultQDM, PayloadTexts)
{
    const TJson objeto = TJson::parse(R"({"result":[{"sucesso":false,"dados":{"erro":"Senha inválida","n":1.5,"f":null}}]})");
    TResultQDM ro(objeto);
    // Each member gives "name : value" and a carriage return, with nothing after the colon for
    // null. Since n is expected before f, the test relies on TJson keeping members in their
    // written order.
    EXPECT_EQ(ro.getStringResult(), "erro : Senha inválida\rn : 1,5\rf : \r");
    EXPECT_EQ(ro.getStringResult("erro"), "Senha inválida");
    // Unlike the sub-query lookup, member names are case-sensitive here, and an unknown name gives
    // empty text.
    EXPECT_EQ(ro.getStringResult("ERRO"), "");

    const TJson lista = TJson::parse(R"({"sucesso":true,"result":[{"a":"1","b":[1]},{"a":"2","b":[]}]})");
    TResultQDM rl(lista);
    // Two more carriage returns close each row, and a nested array shows as an empty value.
    // Elements that are not objects leave just those two, so the list [1,2] below gives four.
    EXPECT_EQ(rl.getStringResult(), "a : 1\rb : \r\r\ra : 2\rb : \r\r\r");
    EXPECT_EQ(rl.getStringResult("a"), "1");
    const auto campos = rl.getListResult();
    ASSERT_EQ(campos.size(), 2u);
    EXPECT_EQ(campos[1][0].ValorString, "2");
    // The marker stands for a nested array even when it is empty, as "b" is in this second row.
    EXPECT_EQ(campos[1][1].ValorString, "<sub_consulta>");

    const TJson texto = TJson::parse(R"({"sucesso":true,"result":[1,2]})");
    EXPECT_EQ(TResultQDM(texto).getStringResult(), "\r\r\r\r");
    const TJson nada = TJson::parse(R"({"result":[]})");
    EXPECT_EQ(TResultQDM(nada).getStringResult(), "");
}

// Year-first dates accept a space or a T before the time; day-first dates accept a space. Missing
// seconds or a missing time read as zero, and outer spaces are ignored. Single-digit days or
// hours, two-digit years, impossible dates, hour 24 and trailing text make the whole value
// unreadable, with no partial result.
TEST(ResultQDM, ServerDates)
{
    struct Caso
    {
        const char* texto;
        const char* lido; // dd/mm/yyyy hh:nn:ss, or "0"
    } casos[] = {
        {"2026-12-15 08:30:05", "15/12/2026 08:30:05"}, {"2026-12-15T08:30:05", "15/12/2026 08:30:05"},
        {"15/12/2026 08:30:05", "15/12/2026 08:30:05"}, {"2026-12-15", "15/12/2026 00:00:00"},
        {"2026-12-15 08:30", "15/12/2026 08:30:00"},    {"2026-02-30 08:30:05", "0"},
        {"ontem", "0"},                                 {"", "0"},
        {"2026-12-15 08:30:05Z", "0"},
        {"15/12/2026", "15/12/2026 00:00:00"},          {"15/12/2026 08:30", "15/12/2026 08:30:00"},
        {"31/02/2026 08:30", "0"},                      {"15/12/2026 8:30", "0"},
        {"15/12/2026T08:30", "0"},                      {"15/12/2026 24:00", "0"},
        {" 15/12/2026 08:30:05 ", "15/12/2026 08:30:05"}, {"15/12/2026 08:30 x", "0"},
        {"5/12/2026", "0"},                             {"15/12/26 08:30", "0"},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.texto);
        const TDateTime d = lerDataWorkflow(c.texto);
        // Zero is the reader's answer for unreadable text. It is compared as "0" because
        // formatting it would print a date and hide the refusal.
        EXPECT_EQ(d.value() == 0 ? std::string("0") : FormatDateTime("dd/mm/yyyy hh:nn:ss", d), c.lido);
    }
}

} // namespace
