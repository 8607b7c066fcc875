#pragma once
// The small value classes of the business operations: a parameter's value (a variant or a JSON value), one coded
// item of an answer (an error, a message, a header or a parameter), the name-keyed list that holds them and the
// record describing the process that runs an operation.
#include "DateTime.h"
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

// An unsorted list of (name, object) entries; names compare without regard to case and may repeat. An owning list
// frees its objects when they leave it.
template <typename T> class TTuvexItemList
{
public:
    explicit TTuvexItemList(bool AOwnsObjects = true) : fOwns(AOwnsObjects) {}
    ~TTuvexItemList() { Clear(); }
    TTuvexItemList(const TTuvexItemList&) = delete;
    TTuvexItemList& operator=(const TTuvexItemList&) = delete;

    int AddObject(const std::string& nome, T* objeto)
    {
        fEntradas.push_back({nome, objeto});
        return Count() - 1;
    }
    int AddObject(T* objeto) { return AddObject("", objeto); }
    bool ContainsKey(const std::string& nome) const
    {
        int pos;
        return ContainsKey(nome, pos);
    }
    bool ContainsKey(const std::string& nome, int& pos) const
    {
        for (size_t i = 0; i < fEntradas.size(); ++i)
            if (iguais(fEntradas[i].nome, nome))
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
        return ContainsKey(nome, pos) ? fEntradas[static_cast<size_t>(pos)].objeto : nullptr;
    }
    T* GetItem(int indice) const
    {
        return indice >= 0 && indice < Count() ? fEntradas[static_cast<size_t>(indice)].objeto : nullptr;
    }
    const std::string& Name(int indice) const { return fEntradas.at(static_cast<size_t>(indice)).nome; }
    // Replaces the object of an entry; the old one is freed when the list owns it.
    void SetObject(int indice, T* objeto)
    {
        auto& e = fEntradas.at(static_cast<size_t>(indice));
        if (fOwns && e.objeto != objeto)
            delete e.objeto;
        e.objeto = objeto;
    }
    void Delete(int indice)
    {
        auto it = fEntradas.begin() + indice;
        if (fOwns)
            delete it->objeto;
        fEntradas.erase(it);
    }
    void Clear()
    {
        if (fOwns)
            for (auto& e : fEntradas)
                delete e.objeto;
        fEntradas.clear();
    }
    int Count() const { return static_cast<int>(fEntradas.size()); }
    bool OwnsObjects() const { return fOwns; }

private:
    static bool iguais(const std::string& a, const std::string& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    struct TEntrada
    {
        std::string nome;
        T* objeto;
    };
    std::vector<TEntrada> fEntradas;
    bool fOwns;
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
