// The business-operation framework without a database: parameters, errors and messages, the run order, the answer
// and its JSON, the data-set serialiser and the list-result layout, and the date reading of parameters.
#include "ApiBusinessAbstract.h"
#include "Formatacao.h"
#include "uApiCommons.h"
#include "uJSONResult.h"
#include "uTuvexExceptions.h"
#include "uTuvexListDBResult.h"

#include <gtest/gtest.h>

namespace
{
// An operation whose hooks the test sets.
class TOperacaoTeste : public TApiAbstractBusiness
{
public:
    using TApiAbstractBusiness::TApiAbstractBusiness;
    // Errors added with a blank reference are expected to carry this name, so the texts expected
    // below depend on it.
    std::string GetName() const override { return "TOperacaoTeste"; }

    // Hooks append their own names here as they start, so a comparison with the whole list proves
    // the order and also which hooks did not run.
    std::vector<std::string> passos;
    // Three ways to fail: refusarValidacao adds an error, refusarJson answers false and
    // errarNaExecucao throws. With all three off a run succeeds.
    bool refusarValidacao = false, refusarJson = false, errarNaExecucao = false;

protected:
    void PrepareBusiness() override { passos.push_back("prepare"); }
    void ExecValidation() override
    {
        // The step is noted before the base class runs, so it shows in the list even if the base
        // validation throws.
        passos.push_back("validation");
        TApiAbstractBusiness::ExecValidation();
        // The refusal is just an added error and the hook returns normally; turning it into
        // EInvalidRequestException is left to execute().
        if (refusarValidacao)
            addError("001", "Campo obrigatório");
    }
    // Refuses through its return value alone and adds no error, so the tests see what the
    // framework does with a bare false.
    bool ExecJSONValidation() override
    {
        passos.push_back("json");
        return !refusarJson;
    }
    void BeforeExecMethod() override { passos.push_back("before"); }
    void ExecMethod() override
    {
        passos.push_back("exec");
        if (errarNaExecucao)
            throw EGeneralException("Falhou");
    }
    void AfterExecMethod() override { passos.push_back("after"); }
};

// Takes a non-const reference because toJson() moves the result value out of r: a second call on
// the same object would no longer show it.
std::string json(TTuvexResult& r)
{
    return r.toJson().dump();
}
} // namespace

TEST(ApiBusiness, ParametrosSemCaixaNemBrancosEPrimeiroValorVence)
{
    TOperacaoTeste op;
    op.addParameter("ID", Variant(5));
    // Names are compared trimmed and without case, so "  id " is the same parameter as "ID"; the 7
    // is dropped and 5 stays.
    op.addParameter("  id ", Variant(7));
    EXPECT_EQ(op.paramAsInteger("Id"), 5);
    EXPECT_EQ(op.paramAsString(" iD"), "5");

    const TJson objeto = TJson{{"a", 1}};
    op.addParameter("corpo", &objeto);
    op.addParameter("texto", Variant("12a"));
    op.addParameter("branco", Variant("   "));
    op.addParameter("nulo", Variant::Null());
    EXPECT_EQ(op.paramAsString("corpo"), "") << "um parâmetro JSON não é texto";
    // Being empty is not the same as having no text: the JSON parameter reads as "" but still
    // counts as filled.
    EXPECT_FALSE(op.paramIsEmpty("corpo"));
    // The whole text must be a number: "12a" gives 0, not the leading 12.
    EXPECT_EQ(op.paramAsInteger("texto"), 0);
    EXPECT_TRUE(op.paramIsEmpty("branco"));
    EXPECT_TRUE(op.paramIsEmpty("nulo"));
    EXPECT_TRUE(op.paramIsEmpty("ausente"));
    EXPECT_EQ(op.paramAsString("ausente"), "");
    EXPECT_EQ(op.paramAsDateTime("ausente").value(), 0);

    TOperacaoTeste outra;
    outra.addParameter("id", Variant(9));
    // Loading follows the same rule as adding: the list's ID of 3 loses to the 9 already there,
    // while corpo, which outra lacks, is taken over.
    TTuvexItemList<TTuvexValue> lista;
    lista.AddObject("ID", std::make_unique<TTuvexVariantValue>(Variant(3)));
    lista.AddObject("corpo", std::make_unique<TTuvexJSONValue>(&objeto));
    outra.loadParameters(lista);
    EXPECT_EQ(outra.paramAsInteger("id"), 9) << "o primeiro valor vence também ao carregar";
    EXPECT_FALSE(outra.paramIsEmpty("corpo"));
}

// Runs one table of texts through the direct reader and through a date parameter, so both must
// agree on what is accepted.
TEST(ApiBusiness, LeituraDeDatasIso)
{
    struct Caso
    {
        const char* texto;
        bool aceito;
        // The date and time as written in the text. Fraction and zone are read over without
        // shifting the clock: 10:15:00.250-03:00 stays 10:15:00. Compared for accepted texts
        // alone.
        const char* lido; // "dd/mm/yyyy hh:nn:ss"
    };
    // The refused texts mark the limits: something after the zone, an offset of 24 hours or 60
    // minutes, a zone or a T without a time, hour 24, missing seconds, compact and week dates,
    // days that do not exist, the Brazilian order and the empty text.
    const Caso casos[] = {
        {"2023-12-31", true, "31/12/2023 00:00:00"},
        {"2023-12-31T23:59:59Z", true, "31/12/2023 23:59:59"},
        {"2024-02-29 10:15:00", true, "29/02/2024 10:15:00"},
        {"2024-02-29T10:15:00.250-03:00", true, "29/02/2024 10:15:00"},
        {"2024-02-29T10:15:00,250+0130", true, "29/02/2024 10:15:00"},
        {"2024-02-29 10:15:00-03", true, "29/02/2024 10:15:00"},
        {"2024-02-29T10:15:00Z ", false, ""},
        {"2024-02-29T10:15:00 hoje", false, ""},
        {"2024-02-29T10:15:00+24:00", false, ""},
        {"2024-02-29T10:15:00+03:60", false, ""},
        {"2024-02-29Z", false, ""},
        {"2024-02-29T", false, ""},
        {"2024-02-29T24:00:00", false, ""},
        {"20231231", false, ""},
        {"2023-W01-1", false, ""},
        {"2023-12-31T23:59", false, ""},
        {"2024-02-29T10:15", false, ""},
        {"2023-13-01", false, ""},
        {"2024-02-30", false, ""},
        {"31/12/2023", false, ""},
        {"", false, ""},
    };
    for (const Caso& c : casos)
    {
        // Starts from a real date, so the check for 0 on a refused text proves that the reader
        // clears its output instead of leaving it alone.
        TDateTime d = EncodeDate(2000, 1, 1);
        EXPECT_EQ(TApiCommonsUtils::TryStrDateToDateTime(c.texto, d), c.aceito) << c.texto;
        if (c.aceito)
            EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss", d), c.lido) << c.texto;
        else
            EXPECT_EQ(d.value(), 0) << c.texto;

        TOperacaoTeste op;
        op.addParameter("data", Variant(std::string(c.texto)));
        // Through a parameter a refused text gives 0 and no exception, the same value a missing
        // parameter gives.
        EXPECT_EQ(op.paramAsDateTime("data").value(), c.aceito ? d.value() : 0.0) << c.texto;
    }
    TOperacaoTeste op;
    // A variant that already holds a date is returned by its value, without passing through the
    // ISO text forms above.
    op.addParameter("data", Variant(EncodeDate(2024, 5, 6)));
    EXPECT_EQ(op.paramAsDateTime("data").value(), EncodeDate(2024, 5, 6).value()) << "uma data variante vale como é";
    EXPECT_TRUE(TApiCommonsUtils::VerificarExpressaoReg("abc123", R"(^[a-z]+\d+$)"));
    // The unclosed group makes the expression invalid; the answer is false rather than an
    // exception. It is asked twice so that anything remembered from the first failure cannot
    // change the answer.
    EXPECT_FALSE(TApiCommonsUtils::VerificarExpressaoReg("abc", "(")) << "uma expressão inválida não casa";
    EXPECT_FALSE(TApiCommonsUtils::VerificarExpressaoReg("abc", "(")) << "nem da segunda vez";
    // Repeats the expression that matched abc123 above. A result kept by expression alone would
    // answer true here; it also shows that case counts.
    EXPECT_FALSE(TApiCommonsUtils::VerificarExpressaoReg("ABC123", R"(^[a-z]+\d+$)"))
        << "a mesma expressão, outro texto";
    EXPECT_EQ(TApiCommonsSessao::getUsuarioLogin(), "Indefinido");
}

TEST(ApiBusiness, ErrosRepetemMensagensNao)
{
    // Errors are a list that keeps repeats; messages are kept one for a code, with blank ones
    // dropped.
    TOperacaoTeste op;
    op.addError("001", "Um", "");
    // A reference of blanks counts as none, like the empty one above, and the operation's name
    // takes its place.
    op.addError("001", "Um de novo", "  ");
    op.addError("002", "Dois", "Outra");
    op.addMessage("M1", "Primeira");
    // The code is trimmed and compared without case, so this is M1 again and the first text stays.
    // The next two are dropped for a blank text and a blank code, which leaves a count of 1.
    op.addMessage(" m1 ", "Segunda");
    op.addMessage("M2", "  ");
    op.addMessage(" ", "Sem código");
    ASSERT_EQ(op.getErrors().Count(), 3);
    EXPECT_EQ(op.getErrors().GetItem(0)->ItemReference(), "TOperacaoTeste");
    EXPECT_EQ(op.getErrors().GetItem(1)->ItemReference(), "TOperacaoTeste");
    EXPECT_EQ(op.getErrors().GetItem(2)->ItemReference(), "Outra");
    EXPECT_EQ(op.getErrors().GetItem(1)->GetDescription(), "001: Um de novo");
    ASSERT_EQ(op.getMessages().Count(), 1);
    EXPECT_EQ(op.getMessages().GetItem(0)->ItemValue(), "Primeira");
    EXPECT_FALSE(op.getStatus());
}

TEST(ApiBusiness, OrdemDaExecucaoEStatus)
{
    TOperacaoTeste ok;
    ok.execute();
    // There is no "json" step: execute() does not go through ExecJSONValidation, which belongs to
    // ExecuteJSONValidation().
    EXPECT_EQ(ok.passos, (std::vector<std::string>{"prepare", "validation", "before", "exec", "after"}));
    EXPECT_TRUE(ok.getStatus());
    EXPECT_EQ(json(ok.getReturn()), R"({"result":true})") << "sem valor de resultado, o status";

    TOperacaoTeste recusada;
    recusada.refusarValidacao = true;
    try
    {
        recusada.execute();
        // Reached if execute() returns normally; without it a refusal that no longer throws would
        // skip the checks in the handler unnoticed.
        FAIL() << "a validação recusada termina a execução";
    }
    catch (const EInvalidRequestException& e)
    {
        EXPECT_STREQ(e.what(), "Os parâmetros informados não foram devidamente validados");
        EXPECT_EQ(e.StatusCode(), 400);
        EXPECT_EQ(e.StatusTitle(), "Requisição inválida");
    }
    // The list stops at validation, so none of the later hooks, and above all no writing done in
    // ExecMethod, runs after a refusal.
    EXPECT_EQ(recusada.passos, (std::vector<std::string>{"prepare", "validation"}));
    // An error goes out as a triple of code, text and reference, and the result falls back to the
    // false status.
    EXPECT_EQ(json(recusada.getReturn()), R"({"_erro":[["001","Campo obrigatório","TOperacaoTeste"]],"result":false})");

    TOperacaoTeste falha;
    // Set to true first, so the false read after the exception proves that the failed run cleared
    // it.
    falha.SetStatus(true);
    falha.errarNaExecucao = true;
    EXPECT_THROW(falha.execute(), EGeneralException);
    EXPECT_FALSE(falha.getStatus());

    // The constructor argument marks a background run: a refusal is told by the status alone.
    // json2 below, built without it, throws on the same refusal.
    TOperacaoTeste json1(true);
    json1.refusarJson = true;
    EXPECT_NO_THROW(json1.ExecuteJSONValidation()) << "em segundo plano a recusa não sobe";
    EXPECT_FALSE(json1.getStatus());
    EXPECT_EQ(json1.passos, (std::vector<std::string>{"prepare", "json"})) << "a validação completa não roda";
    TOperacaoTeste json2;
    json2.refusarJson = true;
    EXPECT_THROW(json2.ExecuteJSONValidation(), EInvalidRequestException);
    TOperacaoTeste json3;
    json3.ExecuteJSONValidation();
    EXPECT_TRUE(json3.getStatus());
}

TEST(ApiBusiness, ResultadoFixadoNaPrimeiraLeituraComErrosAtualizados)
{
    TOperacaoTeste op;
    op.setResult(3);
    // Before the result is first read a later value replaces the earlier one, hence the 4.
    op.setResult(4);
    EXPECT_EQ(op.AsInteger(), 4);
    EXPECT_EQ(op.AsString(), "") << "o valor não é texto";
    // Asking for a named member while the result is a plain number gives 0, and asking for a list
    // gives null; neither throws.
    EXPECT_EQ(op.AsInteger("outra"), 0);
    EXPECT_EQ(op.AsListDBResult(), nullptr);
    op.addValorChave("nome", std::string("Luvas"));
    // An empty date added this way goes out as null, unlike AddResultDateTime in the next test,
    // which writes the day zero.
    op.addDataChave("dia", TDateTime());
    op.addValorChave("quando", EncodeDate(2024, 1, 2) + EncodeTime(3, 4, 5).value());
    // The first getReturn() fixes the result value. The later setResult(5) does not reach the
    // document, but the error added after this reading does, and the same object is returned
    // again.
    TTuvexResult& r = op.getReturn();
    ASSERT_TRUE(r.getResult());
    EXPECT_EQ(r.getResult()->dump(), R"({"nome":"Luvas","dia":null,"quando":"2024-01-02 03:04:05"})")
        << "membros nomeados depois do número trocam-no por um objeto";
    op.addError("009", "Depois");
    op.setResult(5);
    TTuvexResult& r2 = op.getReturn();
    EXPECT_EQ(&r, &r2);
    EXPECT_EQ(r2.GetErrors().Count(), 1);
    EXPECT_EQ(r2.getResult()->dump(), R"({"nome":"Luvas","dia":null,"quando":"2024-01-02 03:04:05"})");
}

TEST(ApiBusiness, DocumentoDaResposta)
{
    TTuvexResult vazio;
    EXPECT_EQ(json(vazio), R"({"result":{}})");

    TTuvexResult r;
    const TJson lista = TJson::array({1, 2});
    r.AddHeader("versao", "1");
    r.AddParam("itens", &lista);
    r.AddParam("nome", "x");
    r.AddError("001", "Erro", "Ref");
    r.AddMessage("M", "Msg", "Ref");
    // The 7 does not appear in the expected text: the named dates added next replace it with an
    // object.
    r.SetResult(7);
    r.AddResultDate("d", EncodeDate(2024, 3, 1));
    // A zero TDateTime is written out as its base day, 1899-12-30, not as null.
    r.AddResultDateTime("dt", TDateTime());
    EXPECT_EQ(json(r), R"({"_framework":{"versao":"1"},"_params":{"itens":[1,2],"nome":"x"},)"
                       R"("_erro":[["001","Erro","Ref"]],"_msg":[["M","Msg","Ref"]],)"
                       R"("result":{"d":"2024-03-01","dt":"1899-12-30 00:00:00"}})");
    EXPECT_FALSE(r.getResult()) << "o documento levou o resultado";

    TTuvexResult bytes;
    // A stream result becomes an array of byte values. The explicit length of 2 fixes the bytes
    // taken, and \xff must come out as 255, not as -1.
    bytes.SetResult(std::make_unique<std::istringstream>(std::string("\x01\xff", 2)));
    EXPECT_EQ(bytes.getResult()->dump(), "[1,255]");
    EXPECT_EQ(bytes.toStream(), std::string("\x01\xff", 2));
    // toStream() needs array elements that fit a byte, 0 to 255, so 256 is an error rather than
    // being cut to 0.
    bytes.SetResult(TJson::array({1, 256}));
    EXPECT_THROW(bytes.toStream(), EConvertError);
}

TEST(ApiBusiness, DsToJsonTabelaEObjetos)
{
    TDataSet vazio;
    vazio.addFieldDef("id", TFieldType::ftInteger);
    vazio.CreateDataSet();
    // Without rows the header is empty too, although the data set has a field.
    EXPECT_EQ(dsToJson(&vazio).dump(), R"({"_cabecalho":{},"_total":0,"_dados":[]})");
    EXPECT_EQ(dsToJson(nullptr, true).dump(), "{}");

    // The data set is owned here first and handed to the list result at the end; ds keeps naming
    // the same object, so the dsToJson calls come before the handover.
    auto proprio = std::make_unique<TDataSet>();
    TDataSet& ds = *proprio;
    ds.addFieldDef("ID", TFieldType::ftInteger);
    ds.addFieldDef("Nome", TFieldType::ftString, 20);
    ds.addFieldDef("Quando", TFieldType::ftDateTime);
    ds.addFieldDef("Arquivo", TFieldType::ftBlob);
    ds.CreateDataSet();
    // 100 bytes make 34 groups of three, the last one padded, so the base64 text has 34 * 4 = 136
    // characters.
    const std::string cem(100, 'a');
    ds.Append();
    ds.Fields(0).setAsInteger(1);
    ds.Fields(1).setAsString("Luvas");
    ds.Fields(2).setAsDateTime(EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9).value());
    ds.Fields(3).setAsString(cem);
    ds.Post();
    ds.Append();
    ds.Fields(0).setAsInteger(2);
    ds.Post();
    // The field list is trimmed and read without case, so " quando , ARQUIVO" leaves out both
    // columns. Rows are arrays, and the header gives each remaining name, in lower case, its
    // position.
    const TJson t = dsToJson(&ds, false, nullptr, rcIgnorar, " quando , ARQUIVO");
    EXPECT_EQ(t.dump(), R"({"_cabecalho":{"id":0,"nome":1},"_total":2,"_dados":[[1.0,"Luvas"],[2.0,null]]})");
    // Here the list names the fields to keep, rows are objects and the last argument leaves null
    // members out; the second row therefore shrinks to its id.
    const TJson o = dsToJson(&ds, true, nullptr, rcApenas, "id,quando,arquivo", true);
    ASSERT_EQ(o["_dados"].size(), 2u);
    // The stored 07:08:09 loses its seconds in this layout.
    EXPECT_EQ(o["_dados"][0]["quando"], "2024-05-06 07:08");
    const std::string base64 = o["_dados"][0]["arquivo"].get<std::string>();
    EXPECT_EQ(base64.size(), 136u);
    EXPECT_EQ(base64.find('\n'), std::string::npos) << "uma linha só";
    EXPECT_EQ(o["_dados"][1].dump(), R"({"id":2.0})") << "nulos deixados de fora";

    // The list-result layout breaks the same bytes after the 76th character.
    auto lista = std::make_unique<TTuvexListDBResult>();
    lista->SetDataset(std::move(proprio));
    TTuvexResult r;
    r.SetResult(std::move(lista));
    const std::string linhas = (*r.getResult())["_dados"][0][3].get<std::string>();
    // The break takes positions 76 and 77 and the remaining 60 characters follow: 76 + 2 + 60 =
    // 138.
    EXPECT_EQ(linhas.substr(76, 2), "\r\n");
    EXPECT_EQ(linhas.size(), 138u);
}

TEST(ApiBusiness, LayoutDoResultadoDeLista)
{
    // Sizes in the header depend on the type: the text and the decimal keep their declared 40 and
    // 9, while the other types, declared without a size, get the fixed widths expected below.
    TCampo inteiro("qtd", "Quantidade", tcInt), longo("total", "Total", tcLongInt), auto1("id", "ID", tcAutoInt),
        carimbo("quando", "Momento", tcTimeStamp), texto("nome", "Nome do item", tcVarchar, 40),
        decimal("valor", "Valor", tcDecimal, 9, 2);
    texto.setTitulo("  ");
    decimal.setValorDefault("0.00");
    auto lista = std::make_unique<TTuvexListDBResult>();
    for (TCampo* c : {&inteiro, &longo, &auto1, &carimbo, &texto, &decimal})
        lista->Header().AddObject(c->getNome(true), std::make_unique<TTuvexItemHeader>(" " + c->getNome(false) + " ",
                                                                                       c->getNome(false), c, ""));
    auto ds = std::make_unique<TDataSet>();
    // Text on purpose: the header declares qtd as tcInt, so the stored "12" must come out as the
    // number 12. The data set has two of the six header columns, and the row holds just those two.
    ds->addFieldDef("qtd", TFieldType::ftString, 5);
    ds->addFieldDef("valor", TFieldType::ftFloat);
    ds->CreateDataSet();
    ds->Append();
    ds->Fields(0).setAsString("12");
    ds->Fields(1).setAsFloat(1.5);
    ds->Post();
    lista->SetDataset(std::move(ds));
    lista->SetCondicoes({" a = 1 "});
    lista->SetModoHistorico(3, 2024, " FOLHA ");
    // The key is padded and capitalised to show that the dictionary's names come out as "qtd".
    lista->Dicionario().AddObject(" Qtd ", std::make_unique<TCampo>("qtd", "Quantidade", tcInt));
    // These lookups come before the list is moved into r, since lista is null afterwards.
    EXPECT_TRUE(lista->ExistsFieldOnHeader("QTD"));
    EXPECT_FALSE(lista->ExistsFieldOnHeader("preco"));
    EXPECT_EQ(lista->GetFieldNameFromHeader("nome"), std::vector<std::string>{"nome"});
    TTuvexResult r;
    r.SetResult(std::move(lista));
    // A reference into r's own result: r must stay alive, and its document must not be built,
    // while j is in use.
    const TJson& j = *r.getResult();
    std::vector<int> tamanhos;
    for (const auto& h : j["_cabecalho"])
        tamanhos.push_back(h["tamanho"].get<int>());
    EXPECT_EQ(tamanhos, (std::vector<int>{15, 38, 15, 16, 40, 9}));
    EXPECT_EQ(j["_cabecalho"][4]["titulo"], "nome") << "sem título, o nome da coluna";
    EXPECT_EQ(j["_cabecalho"][0]["tipo"], "tcInt");
    EXPECT_TRUE(j["_cabecalho"][0]["default"].is_null());
    EXPECT_EQ(j["_cabecalho"][5]["default"], "0.00");
    EXPECT_EQ(j["_total"], 1);
    EXPECT_EQ(j["_historico"].dump(), R"({"mes":3,"ano":2024,"processo":"FOLHA"})");
    EXPECT_EQ(j["_dados"].dump(), R"([[12,1.5]])") << "inteiro e decimal pelo tipo da coluna";
    EXPECT_EQ(j["_condicoes"].dump(), R"(["a = 1"])");
    EXPECT_EQ(j["_dic"].dump(), R"(["qtd"])");
}

TEST(ApiBusiness, ExcecoesComStatus)
{
    const EGeneralException semInterna("Falha");
    EXPECT_STREQ(semInterna.what(), "Falha");
    EXPECT_EQ(semInterna.StatusCode(), 500);
    EXPECT_EQ(semInterna.StatusTitle(), "Erro interno");
    // The inner text is trimmed before it is joined to the outer one after a colon, giving "Falha:
    // x".
    const std::runtime_error interna(" x ");
    const EGeneralException comInterna("Falha", interna);
    EXPECT_STREQ(comInterna.what(), "Falha: x");
    const EGeneralException doServidor("Falha", std::runtime_error("relation pessoas does not exist"));
    EXPECT_FALSE(EBaseException::mensagemDoSistema(doServidor)) << "o texto de fora não vai à página";
}
