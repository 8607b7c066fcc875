#pragma once
// The work of `quorinax report`: list the repository, export a template to a file byte for byte, import one with the
// checks of the administration page, check a file against a document's data, print the data dictionary. Each answers
// the command's exit code and writes what the user reads; the login belongs to the caller.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class TADOConnection;
class TppDsgExpWrapper;

struct TOpcoesImportar
{
    std::filesystem::path arquivo;
    std::string documento;
    std::string pasta; // a path of folder names from the root, separated by "/"; empty is the root
    std::string nome;
    std::string modulo; // a code of MODULOS or its description; empty: all modules
    bool substituir = false;
};

// The folder of a path of names from the root (compared without regard to case); nullopt when a step is missing.
std::optional<int> resolverPasta(TppDsgExpWrapper& repositorio, const std::string& caminho);
// The faults of a template against a document, one message each (empty when it fits).
std::vector<std::string> faltasModelo(const std::string& texto, const std::string& documento);

int listarRelatorios(TADOConnection& conexao, std::ostream& saida);
int exportarRelatorio(TADOConnection& conexao, int id, const std::filesystem::path& arquivo, std::ostream& saida,
                      std::ostream& erro);
int importarRelatorio(TADOConnection& conexao, const TOpcoesImportar& opcoes, const std::string& usuario,
                      std::ostream& saida, std::ostream& erro);
int validarRelatorio(const std::filesystem::path& arquivo, const std::string& documento, std::ostream& saida,
                     std::ostream& erro);
int imprimirDicionario(std::ostream& saida);
