#pragma once
// quorinax db init|upgrade|demo|config [--schema NAME] [options]
#include "ADOConnection.h"

#include <filesystem>
#include <string>

int comandoDb(int argc, char** argv);

// The connection of the PG* variables (PGHOST, PGPORT, PGDATABASE, PGUSER, PGPASSWORD), without a schema.
TParametrosConexao conexaoDoAmbiente();
// The installation's connection file (its first section); `schema` receives its schema unless `schemaDado`.
TParametrosConexao conexaoDoArquivo(const std::filesystem::path& arquivo, std::string& schema, bool schemaDado);
