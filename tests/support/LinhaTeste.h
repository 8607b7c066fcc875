#pragma once
// Writes one row for a database test that brings only the rows it needs: every mandatory column without a default
// gets a filler value ('1', or a date for a timestamp), the given values (SQL literals) win, and keys are not checked
// while the row is written. With `origem` ("from generate_series( 1, 10 ) g", say) the values are expressions over it
// and one row is written per row of the source.
#include "ADOConnection.h"

#include <map>
#include <string>

inline void inserirLinhaTeste(TADOConnection& conexao, const std::string& esquema, const std::string& tabela,
                              const std::map<std::string, std::string>& valores, const std::string& origem = "")
{
    const TPgResult r = conexao.executar(
        "select column_name, data_type from information_schema.columns where table_schema = '" + esquema +
        "' and table_name = '" + tabela + "' and is_nullable = 'NO' and column_default is null and is_identity = 'NO'");
    std::map<std::string, std::string> todos = valores;
    for (int i = 0; i < r.linhas(); ++i)
        todos.emplace(r.valor(i, 0),
                      std::string(r.valor(i, 1)).find("timestamp") != std::string::npos ? "'2024-01-01'" : "'1'");
    std::string colunas, lista;
    for (const auto& [c, v] : todos)
    {
        colunas += (colunas.empty() ? "" : ", ") + c;
        lista += (lista.empty() ? "" : ", ") + v;
    }
    conexao.Execute("set session_replication_role = replica; insert into " + tabela + " (" + colunas + ") " +
                    (origem.empty() ? "values (" + lista + ")" : "select " + lista + " " + origem) +
                    "; set session_replication_role = origin");
}
