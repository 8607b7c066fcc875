#pragma once
// Sorted lists keyed by text (amounts that accumulate per key, pointers found by name), a dictionary that totals
// date-time amounts per key, the conversion of a list of constants into texts, and adding months to a date.
#include "Currency.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "Texto.h"
#include "uExceptions.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A list of unique text keys kept in dictionary order (AnsiCompareStr: "a" before "B"), found by binary search.
// The capacity grows by the growth step when the list is full and falls back to 5 when the list is cleared.
template <typename TItem> class TStrList
{
public:
    TStrList(int capacity, int grow) : fGrow(grow) { setCapacity(capacity); }
    virtual ~TStrList() = default;

    int count() const { return static_cast<int>(fList.size()); }
    int capacity() const { return fCapacity; }

    void setCapacity(int capacity)
    {
        fCapacity = std::max(capacity, count());
        fList.reserve(static_cast<std::size_t>(fCapacity));
    }
    // A step below 1 would leave a full list without room, so the list grows by at least one item.
    void grow() { setCapacity(fCapacity + std::max(fGrow, 1)); }

    // True when `str` is a key; `idx` is then its index, otherwise the index where it would be inserted.
    bool find(std::string_view str, int& idx) const
    {
        int lo = 0;
        int hi = count() - 1;
        bool achou = false;
        while (lo <= hi)
        {
            const int mid = (lo + hi) / 2;
            const int c = AnsiCompareStr(fList[static_cast<std::size_t>(mid)].str, str);
            if (c < 0)
                lo = mid + 1;
            else
            {
                hi = mid - 1;
                if (c == 0)
                {
                    lo = mid;
                    achou = true;
                }
            }
        }
        idx = lo;
        return achou;
    }
    bool exists(std::string_view str) const
    {
        int idx;
        return find(str, idx);
    }
    int indexOf(std::string_view str) const
    {
        int idx;
        return find(str, idx) ? idx : -1;
    }

    TItem itemOf(int idx) const
    {
        if (idx < 0 || idx >= count())
            throw EBaseException("Item '" + IntToStr(idx) + "' não contido na lista");
        return fList[static_cast<std::size_t>(idx)];
    }

    void clear()
    {
        fList.clear();
        fList.shrink_to_fit();
        setCapacity(5);
    }
    bool remove(int idx)
    {
        if (idx < 0 || idx >= count())
            return false;
        fList.erase(fList.begin() + idx);
        return true;
    }
    bool remove(std::string_view str) { return remove(indexOf(str)); }
    bool remove(const char* str) { return remove(std::string_view(str)); }

protected:
    int inserir(int idx, TItem item)
    {
        if (count() >= fCapacity)
            grow();
        fList.insert(fList.begin() + idx, std::move(item));
        return idx;
    }

    std::vector<TItem> fList;

private:
    int fGrow;
    int fCapacity = 0;
};

struct TStringCurrencyItem
{
    std::string str;
    Currency value;
};

// Amounts totalled per key.
class TStringCurrencyList : public TStrList<TStringCurrencyItem>
{
public:
    using TStrList::TStrList;
    // Adds `value` to the key's amount, creating the key when new; answers the key's index.
    int add(std::string_view str, Currency value);
};

struct TStringPointerItem
{
    std::string str;
    void* ptr; // not owned
};

// Objects found by name; the list does not own them.
class TStringPointerList : public TStrList<TStringPointerItem>
{
public:
    using TStrList::TStrList;
    // Inserts a new key; an existing one raises "Item '<key>' existente na lista".
    int add(std::string_view str, void* ptr);
};

// Durations totalled per key (as numbers of days, so they add up).
class TListaStringDateTime : public std::map<std::string, TDateTime>
{
public:
    void add(const std::string& chave, TDateTime valor);
};

// One text per value: integers in decimal, Booleans "1"/"0", characters as themselves, floating-point numbers with
// up to 15 significant digits and Currency amounts in the Brazilian format without symbol, texts as they are, any
// pointer or object as empty text.
std::string ConstParaTexto(bool v);
std::string ConstParaTexto(char v);
std::string ConstParaTexto(int v);
std::string ConstParaTexto(long v);
std::string ConstParaTexto(long long v);
std::string ConstParaTexto(double v);
std::string ConstParaTexto(Currency v);
std::string ConstParaTexto(TDateTime v);
std::string ConstParaTexto(const char* v);
std::string ConstParaTexto(std::string_view v);
std::string ConstParaTexto(const std::string& v);
std::string ConstParaTexto(const void* v);

template <typename... T> std::vector<std::string> ArrayOfConstToArrayOfString(const T&... valores)
{
    return {ConstParaTexto(valores)...};
}

// The date `nMeses` months later (or earlier, when negative), the day limited to the length of the target month and
// the time of day dropped.
TDateTime addMes(TDateTime data, int nMeses);
