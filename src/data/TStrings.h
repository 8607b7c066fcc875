#pragma once
// A list of texts in which each entry may carry an item (its code and description): what combo boxes, list boxes
// and the value lists fill and read. The list owns the items it is given, so dropping the list frees them.
#include "uFuncoesExtras.h"

#include <memory>
#include <string>
#include <vector>

class TStrings
{
public:
    int Count() const { return static_cast<int>(fEntradas.size()); }

    int Add(std::string texto) { return AddObject(std::move(texto), nullptr); }
    int AddObject(std::string texto, std::unique_ptr<TItemBase> objeto)
    {
        fEntradas.push_back({std::move(texto), std::move(objeto)});
        return Count() - 1;
    }

    // The entry's text and item; indices outside the list answer an empty text and no item.
    const std::string& Strings(int indice) const
    {
        static const std::string vazio;
        return valido(indice) ? fEntradas[static_cast<std::size_t>(indice)].texto : vazio;
    }
    TItemBase* Objects(int indice) const
    {
        return valido(indice) ? fEntradas[static_cast<std::size_t>(indice)].objeto.get() : nullptr;
    }
    void SetObject(int indice, std::unique_ptr<TItemBase> objeto)
    {
        if (valido(indice))
            fEntradas[static_cast<std::size_t>(indice)].objeto = std::move(objeto);
    }

    int IndexOf(const std::string& texto) const
    {
        for (int i = 0; i < Count(); ++i)
            if (Strings(i) == texto)
                return i;
        return -1;
    }
    void Delete(int indice)
    {
        if (valido(indice))
            fEntradas.erase(fEntradas.begin() + indice);
    }
    void Clear() { fEntradas.clear(); }

private:
    struct TEntrada
    {
        std::string texto;
        std::unique_ptr<TItemBase> objeto;
    };

    bool valido(int indice) const { return indice >= 0 && indice < Count(); }

    std::vector<TEntrada> fEntradas;
};
