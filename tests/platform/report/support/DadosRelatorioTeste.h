#pragma once
// Fixtures of the report tests: in-memory data sets built from a table of rows, the templates under modelos/ and
// golden display lists under golden/ (QX_ATUALIZAR_GOLDEN=1 rewrites them from what the engine produces).
#include "DataSetTeste.h"
#include "MotorRelatorio.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

std::string lerArquivoTeste(const std::string& relativo);
// Compares with the golden file; on a difference the test fails showing both.
void compararGolden(const std::string& nome, const std::string& obtido);

// The data of the salary-list fixture: three departments, five people.
std::unique_ptr<TDataSet> salariosTeste();
// The receipt fixture: two people (the second without events) and their events.
std::unique_ptr<TDataSet> pessoasTeste();
std::unique_ptr<TDataSet> eventosTeste();

// A registry with one function for the tests (the portal's own functions are registered by the printing service).
const TRegistroFuncoesRelatorio& funcoesTeste();
