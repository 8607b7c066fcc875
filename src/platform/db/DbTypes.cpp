/*
 * Finds parameters by a linear scan that answers the first match, which rebuilding the list also
 * uses to carry values over.
 */
#include "DbTypes.h"

TParam* TParams::FindParam(const std::string& nome)
{
    for (auto& p : fItens)
        if (SameText(p.Name(), nome))
            return &p;
    return nullptr;
}

TParam& TParams::ParamByName(const std::string& nome)
{
    if (TParam* p = FindParam(nome))
        return *p;
    throw EDatabaseError("Parâmetro '" + nome + "' não encontrado");
}

TParam& TParams::CreateParam(const std::string& nome, TFieldType tipo, TParamDirection direcao, int tamanho)
{
    // A later addition may reallocate the list and invalidate this reference.
    TParam& p = fItens.emplace_back(nome, direcao);
    p.setDataType(tipo);
    p.setSize(tamanho);
    return p;
}

void TParams::ParseSQL(const std::vector<std::string>& nomes)
{
    std::vector<TParam> novos;
    novos.reserve(nomes.size());
    for (const auto& nome : nomes)
    {
        TParam& p = novos.emplace_back(nome);
        // Searches the old list, replaced only after the loop; a repeated name takes its first
        // entry's value each time, while direction and size return to defaults.
        if (const TParam* antigo = FindParam(nome))
        {
            p.setValue(antigo->Value());
            p.setDataType(antigo->DataType());
        }
    }
    fItens = std::move(novos);
}
