#pragma once
// The answer of a business operation: its errors, messages, headers and parameters and one result held as JSON, and
// its wire form (`toJson`). `dsToJson` turns a data set into JSON, as a table (a header of positions, a count and
// rows as arrays) or as objects; the answer uses the table form and a layout of its own for list results.
#include "DataSet.h"
#include "DateTime.h"
#include "uApiCommonsTypes.h"

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TTuvexListDBResult;
class TTuvexMessage;

// A nested query for one field of dsToJson: the rows whose key field equals the main row's.
class TSubCampo
{
public:
    TSubCampo(std::string nome, std::string campoChave, TDataSet* consulta, bool dadosNoCampo)
        : fNome(std::move(nome)), fCampochave(std::move(campoChave)), fConsulta(consulta), fDadosNoCampo(dadosNoCampo)
    {
    }
    const std::string& getCampoChave() const { return fCampochave; }
    TDataSet* getConsulta() const { return fConsulta; }
    bool dadosNoCampo() const { return fDadosNoCampo; }

private:
    std::string fNome;
    std::string fCampochave;
    TDataSet* fConsulta; // not owned
    bool fDadosNoCampo;
};

enum TRegraCampoDs2Json
{
    rcIgnorar,
    rcApenas,
};

// The data set as JSON (a nil data set counts as empty). `campos`: field names separated by ",", left out with
// rcIgnorar, the only ones taken with rcApenas.
TJson dsToJson(TDataSet* dataSet, bool asObjeto = false, const std::map<std::string, TSubCampo*>* subCampos = nullptr,
               TRegraCampoDs2Json regra = rcIgnorar, const std::string& campos = "", bool ignorarNulos = false);

class TTuvexResult
{
public:
    TTuvexResult();
    ~TTuvexResult();
    TTuvexResult(const TTuvexResult&) = delete;
    TTuvexResult& operator=(const TTuvexResult&) = delete;

    void SetResult(bool valor);
    void SetResult(int valor) { SetResult(static_cast<int64_t>(valor)); }
    void SetResult(int64_t valor);
    void SetResult(const std::string& valor);
    void SetResult(const char* valor) { SetResult(std::string(valor)); }
    void SetResult(TJson valor);
    // The data set, the stream and the list result are freed afterwards, also when serialising fails.
    void SetResult(std::unique_ptr<TDataSet> valor);
    void SetResult(std::unique_ptr<std::istream> valor);
    void SetResult(std::unique_ptr<TTuvexListDBResult> valor);
    void SetResult(const TTuvexListDBResult& lista);
    void SetNilResult() { fResult.reset(); }
    void freeResult() { fResult.reset(); }
    const std::optional<TJson>& getResult() const { return fResult; }
    const std::optional<TJson>& getJsonResult() const { return fResult; }

    void AddResult(const std::string& AAttribute, TJson valor);
    void AddResult(const std::string& AAttribute, const std::string& valor);
    void AddResult(const std::string& AAttribute, const char* valor) { AddResult(AAttribute, std::string(valor)); }
    void AddResult(const std::string& AAttribute, int64_t valor);
    void AddResult(const std::string& AAttribute, int valor) { AddResult(AAttribute, static_cast<int64_t>(valor)); }
    void AddResult(const std::string& AAttribute, bool valor);
    void AddResultDateTime(const std::string& AAttribute, TDateTime valor);
    void AddResultDate(const std::string& AAttribute, TDateTime valor);
    void AddResult(const std::string& AAttribute, std::unique_ptr<TDataSet> valor);

    void AddError(const std::string& pErrorCode, const std::string& pErrorText, const std::string& pErrorReference);
    void AddMessage(const std::string& pItemName, const std::string& pMessageText,
                    const std::string& pMessageReference);
    void AddError(TTuvexMessage* mensagem, bool owned);
    void AddMessage(TTuvexMessage* mensagem, bool owned);
    void AddHeader(const std::string& nome, const std::string& valor);
    void AddHeader(const std::string& nome, const TJson* valor);
    void AddParam(const std::string& nome, const std::string& valor);
    void AddParam(const std::string& nome, const TJson* valor);
    void ClearErrors() { fErrors.Clear(); }
    void ClearMessages() { fMessages.Clear(); }
    bool ExistsErrors() const { return fErrors.Count() > 0; }
    bool ExistsMessages() const { return fMessages.Count() > 0; }
    const TTuvexItemList<TTuvexResultItem>& GetErrors() const { return fErrors; }
    const TTuvexItemList<TTuvexResultItem>& GetMessages() const { return fMessages; }

    // The answer document; it takes the result over, and the answer holds none afterwards.
    TJson toJson();
    // The bytes of a result that is an array of byte values.
    std::string toStream() const;

private:
    void CreateResult();
    void adicionar(const std::string& nome, TJson valor);

    std::optional<TJson> fResult;
    TTuvexItemList<TTuvexResultItem> fMessages, fErrors, fHeaders, fParams;
};
