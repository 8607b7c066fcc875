#pragma once
// The hand-written SQL of the database: packages (sql/*.sql) and view texts (sql/views/*.sql), by file name.
#include <string>
#include <vector>

struct TScriptSql
{
    const char* arquivo; // relative to sql/, e.g. "pck_kv9_ponto.sql", "views/equipes_v.sql"
    const char* texto;
};

const std::vector<TScriptSql>& scriptsSql();
// The text of one file; empty when there is none.
std::string scriptSql(const std::string& arquivo);
