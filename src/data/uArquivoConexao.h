#pragma once
// Writing the connection file (WebConfig.ini) that TConnection reads: one section named after the database, the
// password scrambled with the installation's key like every secret the suite stores.
#include "ADOConnection.h"

#include <filesystem>
#include <string>

// Writes `conteudo` to `arquivo` (creating its folder) so that only its owner can read it.
void gravarArquivoPrivado(const std::filesystem::path& arquivo, const std::string& conteudo);

// Writes the connection file for `p` (database, host, port, user, plain password, schema), replacing the file.
void gravarArquivoConexao(const std::filesystem::path& arquivo, const TParametrosConexao& p);
