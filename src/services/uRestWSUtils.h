#pragma once
// The client of the workflow server's REST interface: one TRestWS per call (the service address, the server class
// and method, positional parameters), TResultQDM to read the answer (success flag, payload, texts, rows), and the
// (member, text) pairs of an answer object.
//
// The server's methods take positional parameters: the leading plain ones (texts, numbers, flags) travel in the
// address, each percent-encoded and followed by "/", the rest (JSON values) in the body. Which kind each position
// of a method is comes from the table in the .cpp, in place of asking the server for its methods' descriptions
// before every call.
#include "uApiCommonsTypes.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDataSet;
class TStrings;
struct TEnderecoHttp;

// One positional parameter: a text (no JSON value) or a JSON value (empty text).
class TParamRest
{
public:
    TParamRest(std::string stringValue, std::optional<TJson> jsonValue)
        : fStringValue(std::move(stringValue)), fJsonValue(std::move(jsonValue))
    {
    }
    void setStringValue(const std::string& v) { fStringValue = v; }
    void setJsonValue(const TJson& v) { fJsonValue = v; }
    const std::string& getStringValue() const { return fStringValue; }
    const TJson* getJsonValue() const { return fJsonValue ? &*fJsonValue : nullptr; }

private:
    std::string fStringValue;
    std::optional<TJson> fJsonValue;
};

class TRestWS
{
public:
    // Time bounds of every call.
    static constexpr long TIMEOUT_CONEXAO_MS = 3000;
    static constexpr long TIMEOUT_CHAMADA_MS = 10000;
    // How long a server that failed a call (unreachable, silent past the time-out, an answer too long) is not asked
    // again, by any session; one that let a call under a deadline of its own (TPrazoHttp) reach it is not asked by
    // the calls under a deadline.
    static constexpr std::chrono::seconds ESPERA_FALHA{30};
    // Forgets the failures of every server, as a new process would.
    static void esquecerFalhas();

    TRestWS();
    // A client of one class of the workflow server: the address gains the server library "QDMWS.dll" unless it
    // names it already, and a final "/"; the context is "datasnap/".
    static std::unique_ptr<TRestWS> CreateQdm(const std::string& namespace_, const std::string& classeName);
    // A client of the API edition's common class ("KV9APIV2.dll", class "comum", context "app/").
    static std::unique_ptr<TRestWS> CreateTuvex(const std::string& namespace_);

    // Each raises "O parâmetro N já foi adicionado" when the position holds a parameter already.
    void addParametro(int indice, const std::string& valor);
    void addParametroJson(int indice, const TJson& valor);
    void addParametroBoolean(int indice, bool valor);

    void setMethod(const std::string& metodo) { fMethod = metodo; }
    void setClass(const std::string& className) { fClass = className; }
    void setContext(const std::string& contexto) { fContexto = contexto; }
    void setNamespace(const std::string& namespace_) { fNamespace = namespace_; }
    void setPorta(int valor) { fPorta = valor; }
    void setProxy(const std::string& servidor, const std::string& usuario, const std::string& senha, int porta);
    const std::string& getNamespace() const { return fNamespace; }

    // Where a call goes: the configured scheme, host and port (the one set with setPorta wins), and the path of the
    // address without its final "/".
    TEnderecoHttp destino() const;
    // Performs the call (the HTTP verb, "POST" for every call of the portal) and returns the method's return value,
    // a JSON object. A server that cannot be reached, an HTTP error, an answer without that object or nested past
    // 64 levels raise EHttpFalha, whose text names neither the address nor what was sent; so does a call to a server
    // that failed within ESPERA_FALHA, at once. A TPrazoHttp of the calling thread bounds the call.
    std::unique_ptr<TJson> doRequest(const std::string& requestType);
    // The plain GET form: the address, the context and "rest/", the class, the method and the text parameters.
    std::unique_ptr<TJson> doGet();
    // Whether a plain GET answers an object whose first member is "return".
    bool validarMetodo();
    std::unique_ptr<TJson> doPost() { return nullptr; }

private:
    void adicionar(int indice, TParamRest param);
    std::string fNamespace;
    std::string fClass;
    std::string fMethod;
    std::string fProxyServidor, fProxyUsuario, fProxySenha;
    std::string fContexto;
    int fProxyPorta = 8888;
    int fPorta = -1;
    std::map<int, TParamRest> fParams;
};

// A member of an answer object and its value as text ("<sub_consulta>" for an array).
struct TCampoWS
{
    std::string campo;
    std::string ValorString;
};
using TCamposWS = std::vector<TCampoWS>;

// A member of an answer: its name and value.
struct TParJson
{
    std::string nome;
    const TJson* valor = nullptr;
};

class TResultQDM
{
public:
    explicit TResultQDM(const TJson& JSONResult) : fJSONResult(JSONResult) {}
    ~TResultQDM();

    bool getReturn() const;
    // The payload: the second member of the first object of a lone "result" array, or the member "result" of an
    // answer of several members.
    std::optional<TParJson> getResult() const;
    std::string getStringResult() const;
    std::string getStringResult(const std::string& campo) const;
    // A new data set of the pair's value (the payload when none is given); with addRegPadrao the rows are numbered
    // in "idRestReg" from 1. Arrays inside the rows are kept as nested rows, under upper-case member names only.
    std::unique_ptr<TDataSet> getDataSetResult(const TParJson* jsPair, bool addRegPadrao);
    std::unique_ptr<TDataSet> getDataSetResult(bool addRegPadrao) { return getDataSetResult(nullptr, addRegPadrao); }
    TDataSet* getSubConsulta(const std::string& nomeCampo) const;
    std::vector<TCamposWS> getListResult() const;
    void getResultErro(TStrings& lista) const;

private:
    void preencher(TDataSet& ds, const TJson& valor, bool addRegPadrao, int idRestReg);
    void guardarSubConsulta(const std::string& nome, const TJson& valor, int linha);
    const TJson& fJSONResult;
    std::map<std::string, std::unique_ptr<TDataSet>> fSubConsultas;
};

// A member's value as text: a string without quotes, a number in the portal's number format (a fraction with the
// decimal comma), empty for flags, null, objects and arrays.
std::string textoValorJson(const TJson& valor);
// A date and time of the workflow server: "yyyy-mm-dd hh:nn:ss", "yyyy-mm-ddThh:nn:ss" or "dd/mm/yyyy hh:nn:ss"
// (seconds optional, a date alone too); anything else is date 0.
TDateTime lerDataWorkflow(const std::string& texto);
