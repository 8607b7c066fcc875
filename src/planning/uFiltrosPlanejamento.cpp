#include "uFiltrosPlanejamento.h"

#include "Formatacao.h"
#include "QueryBuilder.h"
#include "Texto.h"

// A filter text as the callers give it ("01,02" or "'01','02'") as the values of a list condition.
std::vector<std::string> valoresLista(const std::string& texto)
{
    std::vector<std::string> valores;
    std::string atual;
    const auto fechar = [&] {
        std::string v = Trim(atual);
        if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'')
            v = v.substr(1, v.size() - 2);
        if (!v.empty())
            valores.push_back(v);
        atual.clear();
    };
    for (char ch : texto)
        if (ch == ',')
            fechar();
        else
            atual += ch;
    fechar();
    return valores;
}

// The ids of a filter text that are numbers, written back as decimals; anything else is dropped.
std::string listaIds(const std::string& texto)
{
    std::string ids;
    for (const std::string& v : valoresLista(texto))
    {
        int64_t n = 0;
        if (TryStrToInt(v, n))
            ids += (ids.empty() ? "" : ",") + std::to_string(n);
    }
    return ids.empty() ? "-1" : ids;
}

void condicaoLista(TQueryBuilder& b, const std::string& campo, const std::vector<std::string>& valores)
{
    if (valores.empty())
        return;
    b.addWhere("and");
    b.addWhere(campo, icIn, &valores);
}
