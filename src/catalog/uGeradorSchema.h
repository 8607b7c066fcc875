#pragma once
// Turns the catalogue into the PostgreSQL schema. The generator is a pure function of the catalogue and of what the
// schema already holds: with an empty schema it gives everything `db init` runs; with a populated one only what is
// missing or differs (`db upgrade`). It never drops a table or a column and never rewrites data; views, which hold no
// data, are replaced when their text changed, and so are the routines of a package whose text changed.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Database.h"

// What the schema holds now; names in lower case.
struct TEstadoSchema
{
    std::map<std::string, std::set<std::string>> colunas; // table -> its columns
    std::set<std::string> relacoes;                        // tables, views, indexes and sequences
    std::set<std::string> constraints;
    std::set<std::string> comChavePrimaria;
    std::map<std::string, std::string> assinaturasViews;   // view -> the signature written in its comment
    std::map<std::string, std::string> assinaturasPacotes; // package schema -> the signature in its comment
    std::map<std::string, std::string> assinaturasFuncoes; // function of the schema -> the signature in its comment
    // table -> column -> its DEFAULT as the server prints it; a column without a default is absent.
    std::map<std::string, std::map<std::string, std::string>> defaults;
    std::set<std::string> anulaveis; // "table.column" of the columns that accept NULL
    // Of the columns the catalogue makes mandatory and the schema does not, those holding NULL -> how many rows.
    std::map<std::string, long long> linhasSemValor;
    // A default of the catalogue (chaveDefault) -> as the server prints it; the server's own spelling of casts and
    // keywords is what tells a default already in place from a different one.
    std::map<std::string, std::string> formasDefault;
    std::map<std::string, std::set<std::string>> pacotesDasViews; // view -> the package schemas whose routines it calls
};

struct TComandoSchema
{
    std::string sql;
    std::string descricao;          // one line for the operator, in Portuguese
    const char* verbo = "criado";   // what the line says was done to it
};

// The PostgreSQL type of a column (the mapping decided for the whole schema).
std::string tipoPostgres(const TCampo& campo);
// The DEFAULT clause's expression of a column; empty when it has none or its default does not fit its type.
std::string defaultPostgres(const TCampo& campo);
// A column's type and default as the DDL declares them, the key of TEstadoSchema::formasDefault; empty without one.
std::string chaveDefault(const TCampo& campo);
// A name as written in the DDL: lower case, in double quotes.
std::string identificador(const std::string& nome);

// The text of each view, by name, in the schema's SQL; a view of the catalogue without text is not created.
std::map<std::string, std::string> textosViews(const TDatabase& db);

// Everything missing from the schema, in an order that works: packages, tables, new columns, the defaults and NOT NULL
// of existing columns, keys and indexes, foreign keys (after all tables, so that cycles work), views, triggers.
std::vector<TComandoSchema> gerarComandosSchema(const TDatabase& db, const TEstadoSchema& estado);
// The existing columns that the catalogue makes mandatory and the schema does not ("table.column" -> the column): they
// become NOT NULL unless rows lack a value (TEstadoSchema::linhasSemValor).
std::map<std::string, const TCampo*> colunasSemNotNull(const TDatabase& db, const TEstadoSchema& estado);
// One line per mandatory column left accepting NULL because rows lack a value, for the operator.
std::vector<std::string> avisosSchema(const TDatabase& db, const TEstadoSchema& estado);

// The statements that give a connection its own rows of the catalogue's temporary tables: a temporary table of the
// same name, shaped like the schema's, which the connection sees in its place.
std::vector<std::string> comandosTabelasTemporarias(const TDatabase& db);
// Makes every connection of the process create its temporary tables of this catalogue.
void registrarTabelasTemporarias(const TDatabase& db);
