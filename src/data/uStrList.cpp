/*
 * Implements the add operations of the keyed lists, the conversion of single values to text and
 * month arithmetic on dates. Both sorted lists go through find first, which yields either the
 * key's index or the place where it belongs, and only then insert. They differ on a duplicate key:
 * amounts accumulate, pointers are refused.
 */
#include "uStrList.h"

int TStringCurrencyList::add(std::string_view str, Currency value)
{
    int idx;
    if (find(str, idx))
    {
        fList[static_cast<std::size_t>(idx)].value += value;
        return idx;
    }
    // After a failed find, idx is the insertion point; any other index would break the order the
    // binary search relies on.
    return inserir(idx, {std::string(str), value});
}

int TStringPointerList::add(std::string_view str, void* ptr)
{
    int idx;
    if (find(str, idx))
        throw EBaseException("Item '" + std::string(str) + "' existente na lista");
    return inserir(idx, {std::string(str), ptr});
}

void TListaStringDateTime::add(const std::string& chave, TDateTime valor)
{
    // try_emplace leaves an existing entry untouched, so the sum is made only for a key already
    // there.
    auto [it, novo] = try_emplace(chave, valor);
    if (!novo)
        it->second = TDateTime(it->second.value() + valor.value());
}

std::string ConstParaTexto(bool v)
{
    return v ? "1" : "0";
}

std::string ConstParaTexto(char v)
{
    return std::string(1, v);
}

std::string ConstParaTexto(int v)
{
    return IntToStr(v);
}

std::string ConstParaTexto(long v)
{
    return IntToStr(v);
}

std::string ConstParaTexto(long long v)
{
    return IntToStr(v);
}

std::string ConstParaTexto(double v)
{
    return FloatToStr(v);
}

std::string ConstParaTexto(Currency v)
{
    return CurrToStr(v);
}

std::string ConstParaTexto(TDateTime v)
{
    return FloatToStr(v.value());
}

std::string ConstParaTexto(const char* v)
{
    return v ? std::string(v) : std::string();
}

std::string ConstParaTexto(std::string_view v)
{
    return std::string(v);
}

std::string ConstParaTexto(const std::string& v)
{
    return v;
}

std::string ConstParaTexto(const void*)
{
    return {};
}

TDateTime addMes(TDateTime data, int nMeses)
{
    int ano, mes, dia;
    DecodeDate(data, ano, mes, dia);
    // Months counted from January of year 0, so that negative counts land in the right year as well.
    const long long total = static_cast<long long>(ano) * 12 + (mes - 1) + nMeses;
    long long novoAno = total / 12;
    long long novoMes = total % 12;
    // Division truncates toward zero, so a total of -1 gives year 0, month -1; the correction
    // makes it year -1, month 11 (December).
    if (novoMes < 0)
    {
        novoMes += 12;
        --novoAno;
    }
    const int a = static_cast<int>(novoAno);
    const int m = static_cast<int>(novoMes) + 1;
    // January 31, 2024 plus 1 month gives a = 2024, m = 2 and day min(31, 29) = 29.
    return EncodeDate(a, m, std::min(dia, DaysInAMonth(a, m)));
}
