#pragma once
// `quorinax db init` and `db upgrade`: the catalogue made real in a PostgreSQL schema over one connection.
#include "ADOConnection.h"
#include "uEstruturaRH.h"
#include "uGeradorSchema.h"

#include <iosfwd>
#include <string>

// What the schema holds now (schema: its name as configured).
TEstadoSchema lerEstadoSchema(TADOConnection& conexao, const std::string& schema);
// The rows of the schema's custom_campos; none when the table does not exist yet.
std::vector<TCampoCustom> lerCustomCampos(TADOConnection& conexao, const std::string& schema);

// Creates (inicializar: the schema must hold no table) or completes (the schema must exist) the schema from the
// catalogue, with the user-defined columns that custom_campos lists, in one transaction; writes one line per change to
// `saida` and answers how many changes were made. The connection's own schema setting is not used: `schema` is made
// current.
int montarSchemaBanco(TADOConnection& conexao, const std::string& schema, bool inicializar, std::ostream& saida);

// What `db init` writes into an empty schema, as one text: the catalogue's statements in order, then the shipped report
// templates. Two programs whose texts are equal build equal schemas.
std::string textoSchemaNovo();

// Waits, in the connection's transaction, for any other command that changes what every schema of the database shares
// (the extension, the package schemas and their routines, their grants), and keeps them waiting until it ends.
void travarObjetosCompartilhados(TADOConnection& conexao);
