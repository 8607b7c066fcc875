#pragma once
// Schemas that the database tests of one program only read. Building the whole catalogue takes seconds and the server
// builds one at a time, so each program that asks for one gets it built once: ctest runs a setup test before the
// program's readers and a cleanup test after them (see qx_tests_dir), and names the schema in the environment. A test
// program started by hand, outside ctest, builds its own at the first reader and drops it at exit.
//
// A reader may write rows inside a transaction that it rolls back; it never commits, and never changes the structure.
#include <string>

class TADOConnection;

enum class TEsquemaLido
{
    Catalogo, // `db init`: the whole catalogue, with no rows
    Demo,     // the catalogue and the demo company, loaded for 15/03/2024 as a test database
};

// The schema's name: the one ctest built for the program, else the one this process builds at its first call.
std::string esquemaLido(TEsquemaLido tipo);

// Builds the schema afresh, dropping whatever held the name.
void montarEsquemaLido(TADOConnection& conexao, const std::string& nome, TEsquemaLido tipo);
