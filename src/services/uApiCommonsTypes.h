#pragma once
// The small value classes of the business operations: a parameter's value (a variant or a JSON value), one coded
// item of an answer (an error, a message, a header or a parameter), the name-keyed list that holds them and the
// record describing the process that runs an operation.
#include "DateTime.h"
#include "Texto.h"
#include "Variant.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using TJson = nlohmann::ordered_json;

// A parameter's value.
class TTuvexValue
{
public:
    virtual ~TTuvexValue() = default;
    virtual bool IsObject() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual Variant GetValue() const = 0;
    virtual std::string AsString() const = 0;
};

class TTuvexVariantValue : public TTuvexValue
{
public:
    explicit TTuvexVariantValue(Variant valor) : fValue(std::move(valor)) {}
    bool IsObject() const override { return false; }
    // Null, or blank once converted to text.
    bool IsEmpty() const override;
    bool IsNull() const { return fValue.isNullOrEmpty(); }
    Variant GetValue() const override { return fValue; }
    std::string AsString() const override;

private:
    Variant fValue;
};

// A JSON value held for the caller, who keeps it alive and frees it.
class TTuvexJSONValue : public TTuvexValue
{
public:
    explicit TTuvexJSONValue(const TJson* valor) : fValue(valor) {}
    bool IsObject() const override { return true; }
    bool IsEmpty() const override { return fValue == nullptr; }
    Variant GetValue() const override { return Variant::Null(); }
    const TJson* GetJSONValue() const { return fValue; }
    std::string AsString() const override { return fValue ? fValue->dump() : ""; }

private:
    const TJson* fValue;
};

// One error, message, header or parameter of an answer: the code or name, the text or value, where it comes from,
// and a JSON value (not owned) in place of the text.
class TTuvexResultItem
{
public:
    TTuvexResultItem(std::string pItemName, std::string pItemValue, std::string pItemReference)
        : fItemName(std::move(pItemName)), fItemValue(std::move(pItemValue)), fItemReference(std::move(pItemReference))
    {
    }
    TTuvexResultItem(std::string pItemName, const TJson* pItemValue, std::string pItemReference)
        : fItemName(std::move(pItemName)), fItemReference(std::move(pItemReference)), fItemObject(pItemValue)
    {
    }
    const std::string& ItemName() const { return fItemName; }
    const std::string& ItemValue() const { return fItemValue; }
    const std::string& ItemReference() const { return fItemReference; }
    const TJson* ItemObject() const { return fItemObject; }
    // "code: text".
    std::string GetDescription() const { return fItemName + ": " + fItemValue; }

private:
    std::string fItemName, fItemValue, fItemReference;
    const TJson* fItemObject = nullptr;
};

// An unsorted list of (name, object) entries that owns its objects; names compare without regard to case and may
// repeat.
template <typename T> class TTuvexItemList
{
public:
    int AddObject(const std::string& nome, std::unique_ptr<T> objeto)
    {
        fEntradas.push_back({nome, std::move(objeto)});
        return Count() - 1;
    }
    int AddObject(std::unique_ptr<T> objeto) { return AddObject("", std::move(objeto)); }
    bool ContainsKey(const std::string& nome) const
    {
        int pos;
        return ContainsKey(nome, pos);
    }
    bool ContainsKey(const std::string& nome, int& pos) const
    {
        for (size_t i = 0; i < fEntradas.size(); ++i)
            if (SameText(fEntradas[i].nome, nome))
            {
                pos = static_cast<int>(i);
                return true;
            }
        pos = -1;
        return false;
    }
    T* GetItem(const std::string& nome) const
    {
        int pos;
        return ContainsKey(nome, pos) ? fEntradas[static_cast<size_t>(pos)].objeto.get() : nullptr;
    }
    T* GetItem(int indice) const
    {
        return indice >= 0 && indice < Count() ? fEntradas[static_cast<size_t>(indice)].objeto.get() : nullptr;
    }
    const std::string& Name(int indice) const { return fEntradas.at(static_cast<size_t>(indice)).nome; }
    // Replaces the object of an entry, freeing the old one.
    void SetObject(int indice, std::unique_ptr<T> objeto)
    {
        fEntradas.at(static_cast<size_t>(indice)).objeto = std::move(objeto);
    }
    void Delete(int indice) { fEntradas.erase(fEntradas.begin() + indice); }
    void Clear() { fEntradas.clear(); }
    int Count() const { return static_cast<int>(fEntradas.size()); }

private:
    struct TEntrada
    {
        std::string nome;
        std::unique_ptr<T> objeto;
    };
    std::vector<TEntrada> fEntradas;
};

// Who runs an operation and where; an operation keeps a copy and the framework reads none of it.
struct TTuvexProcessInfo
{
    int Id = 0;
    std::string Api;
    std::string Nome;
    int ThreadId = 0;
    TDateTime DataHoraInicio;
    std::string Status;
    int IdUsuario = 0;
    std::string LoginUsuario;
    std::string Servidor;
    bool Publico = false;
    void* Thread = nullptr;
};
