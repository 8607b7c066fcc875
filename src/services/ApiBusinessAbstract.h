#pragma once
// The base of every in-process business operation. An operation receives named parameters, validates them into
// numbered errors, does its work, collects numbered messages and typed result values, and hands the caller one
// answer (TTuvexResult). `execute` fixes the order: PrepareBusiness, ExecValidation (errors stop the run with
// EInvalidRequestException), BeforeExecMethod, ExecMethod, AfterExecMethod; a subclass overrides only the hooks it
// needs.
#include "DateTime.h"
#include "Variant.h"
#include "uApiCommonsTypes.h"
#include "uJSONResult.h"

#include <memory>
#include <string>
#include <variant>

class TTuvexListDBResult;

class TApiAbstractBusiness
{
public:
    explicit TApiAbstractBusiness(bool p2Plano = false);
    virtual ~TApiAbstractBusiness();
    TApiAbstractBusiness(const TApiAbstractBusiness&) = delete;
    TApiAbstractBusiness& operator=(const TApiAbstractBusiness&) = delete;

    virtual std::string GetName() const = 0;

    // Parameters: names trimmed and lower-cased; the first value of a name wins.
    void addParameter(const std::string& pName, const Variant& pValue);
    void addParameter(const std::string& pName, std::unique_ptr<TTuvexValue> pValue);
    void addParameter(const std::string& pName, const TJson* pValue);
    void loadParameters(const TTuvexItemList<TTuvexValue>& pParams);
    void clearParameters() { fParameters.Clear(); }
    bool paramIsEmpty(const std::string& nome) const;
    std::string paramAsString(const std::string& nome) const;
    int paramAsInteger(const std::string& nome) const;
    TDateTime paramAsDateTime(const std::string& nome) const;

    // Errors repeat; a message is kept only once per code (trimmed, without regard to case) and only with a code and
    // a text. An empty reference becomes the operation's name.
    void addError(const std::string& pItemName, const std::string& pItemMessage,
                  const std::string& pItemReference = "");
    void addMessage(const std::string& pItemName, const std::string& pItemMessage,
                    const std::string& pItemReference = "");
    void clearErrors() { fErrors.Clear(); }
    void clearMessages() { fMessages.Clear(); }
    const TTuvexItemList<TTuvexResultItem>& getErrors() const { return fErrors; }
    const TTuvexItemList<TTuvexResultItem>& getMessages() const { return fMessages; }
    bool hasErrors() const { return fErrors.Count() > 0; }
    bool hasMessages() const { return fMessages.Count() > 0; }

    void execute();
    void ExecuteJSONValidation();
    bool isValidated();
    bool getStatus() const { return !hasErrors() && fResult; }
    void SetStatus(bool v) { fResult = v; }

    // Result values; "TUVEX_SET_RESULT" stands for the whole result.
    using TValor = std::variant<std::monostate, int64_t, std::string, bool, TJson, std::shared_ptr<TDataSet>,
                                std::shared_ptr<TTuvexListDBResult>, std::shared_ptr<std::istream>, TDateTime>;
    void setResult(int valor) { addValorChave(CHAVE_RESULTADO, TValor(static_cast<int64_t>(valor))); }
    void addValorChave(const std::string& chave, TValor objeto);
    // A date (no time of day) as a result value.
    void addDataChave(const std::string& chave, TDateTime data);
    int AsInteger(const std::string& AAttribute = CHAVE_RESULTADO) const;
    int64_t AsInt64(const std::string& AAttribute = CHAVE_RESULTADO) const;
    std::string AsString(const std::string& AAttribute = CHAVE_RESULTADO) const;
    TTuvexListDBResult* AsListDBResult(const std::string& AAttribute = CHAVE_RESULTADO) const;

    // The answer, built at the first call; its errors and messages follow the operation at every call.
    TTuvexResult& getReturn();

    void setToken(const std::string& t) { fToken = t; }
    void setPublic(bool p) { fPublic = p; }
    bool getPublic() const { return fPublic; }
    void set2Plano(bool v) { f2Plano = v; }
    void setProcInfo(const TTuvexProcessInfo& info) { fProcInfo = info; }

    static constexpr const char* CHAVE_RESULTADO = "TUVEX_SET_RESULT";
    static constexpr const char* MSG_NAO_VALIDADO = "Os parâmetros informados não foram devidamente validados";

protected:
    virtual void PrepareBusiness() {}
    virtual void ExecMethod() {}
    virtual void BeforeExecMethod() {}
    virtual void AfterExecMethod() {}
    virtual void ExecValidation();
    virtual bool ExecJSONValidation() { return true; }
    virtual void AfterConstructor() {}
    virtual void BeforeDestructor() {}
    virtual bool isUsuarioAutorizado();

private:
    struct TEntradaValor
    {
        std::string chave;
        TValor valor;
        bool data = false; // a date-time value that is a date only
    };

    TTuvexProcessInfo fProcInfo;
    std::vector<TEntradaValor> fValueList;
    std::unique_ptr<TTuvexResult> fCurrentResult;
    TTuvexItemList<TTuvexResultItem> fMessages;
    TTuvexItemList<TTuvexResultItem> fErrors;
    bool fResult = false;
    bool f2Plano;
    std::string fToken;
    TTuvexItemList<TTuvexValue> fParameters;
    bool fPublic = false;

    const TEntradaValor* valor(const std::string& chave) const;
};
