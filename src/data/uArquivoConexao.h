#pragma once
// Writing the connection file (WebConfig.ini) that TConnection reads: one section named after the database, the
// password scrambled with the installation's key like every secret the suite stores.
#include "ADOConnection.h"

#include <filesystem>
#include <string>

// Writes `conteudo` to `arquivo` (creating its folder) so that only its owner can read it. The file is replaced whole
// or left as it was; a failure raises EBaseException saying why.
void gravarArquivoPrivado(const std::filesystem::path& arquivo, const std::string& conteudo);

// Puts the connection `p` (database, host, port, user, plain password, schema) in the connection file: a missing file
// is created; in an existing one only the keys of the connection in its first section change, and every other key,
// section, comment and line stays as written.
void gravarArquivoConexao(const std::filesystem::path& arquivo, const TParametrosConexao& p);

// The text of a connection file `atual` with its first section made the connection `p` (the section renamed to the
// database; `senhaGravada` is the password as stored). An empty `atual` gives a whole new file.
std::string textoComConexao(const std::string& atual, const TParametrosConexao& p, const std::string& senhaGravada);
