#pragma once
// An in-memory data set from a table: field names with their types, then rows of values in field order.
#include "DataSet.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

inline std::unique_ptr<TDataSet> dataSetTeste(const std::vector<std::pair<std::string, TFieldType>>& campos,
                                              const std::vector<std::vector<Variant>>& linhas)
{
    auto ds = std::make_unique<TDataSet>();
    for (const auto& [nome, tipo] : campos)
        ds->addFieldDef(nome, tipo, tipo == TFieldType::ftString ? 200 : 0);
    ds->CreateDataSet();
    for (const auto& linha : linhas)
    {
        ds->Append();
        for (size_t i = 0; i < linha.size(); ++i)
            ds->Fields(static_cast<int>(i)).setValue(linha[i]);
        ds->Post();
    }
    ds->First();
    return ds;
}
