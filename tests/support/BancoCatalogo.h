#pragma once
// Databases that start as `db init` leaves a schema, for the tests whose rows must be committed (most go through the
// portal's pool) and that cannot share a read-only schema (EsquemaLido.h). Building the whole catalogue takes seconds;
// the cluster builds it once, in a template database, and each test gets a copy of it (CREATE DATABASE ... TEMPLATE).
//
// The template's name carries a digest of what `db init` writes (textoSchemaNovo), so a changed catalogue builds a new
// one and drops the old; an advisory lock keyed by the digest has test processes that start together build it once.
#include <string>

// Gives the test's schema `esquema` the whole catalogue: creates a database named as the schema, a copy of the template
// (built first when missing) whose schema is renamed `esquema`, and answers its name. A database left under the name
// by an earlier run is dropped first.
//
// With QX_TESTE_CATALOGO_MONTADO=1 in the environment the catalogue is built into the schema `esquema` of the
// cluster's own database instead, as each test did before there was a template, and the answer is empty: what the
// copies save is measured with the same programs.
std::string criarBancoCatalogo(const std::string& esquema);

// Drops the database, ending whatever connections are still open on it.
void removerBancoCatalogo(const std::string& banco);
