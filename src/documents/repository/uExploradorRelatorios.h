#pragma once
// What the repository's administration screen shows and allows: the folder tree under "Todos" with the recycle bin,
// the title of the folder shown, and the options that system folders and templates narrow.
#include "uRepositorioRelatorios.h"

#include <cstdint>
#include <string>
#include <vector>

// Folder options.
inline constexpr unsigned foAllowNew = 1, foAllowDelete = 2, foAllowRename = 4, foAllowMove = 8;
inline constexpr unsigned kTodasOpcoesPasta = 15;
// Item options.
inline constexpr unsigned ioAllowDesign = 1, ioAllowNew = 2, ioAllowDelete = 4, ioAllowRename = 8, ioAllowMove = 16,
                          ioAllowEmail = 32;
inline constexpr unsigned kTodasOpcoesItem = 63;

struct TNoPasta
{
    std::string texto;
    int idPasta = kPastaRaiz;
    bool sistema = false;
    std::vector<TNoPasta> filhos;
};

// The roots: "Todos" (0) with every folder below it, sorted by name at every level, and "Lixeira" (-2) when the
// item options allow deleting. A folder whose parent is not among the folders hangs under "Todos".
std::vector<TNoPasta> montarArvorePastas(TppDsgExpWrapper& repositorio, unsigned opcoesItem);

// The path of a folder for the title: its own name after its ancestors' joined by "\"; "Todos" and "Lixeira" alone.
std::string caminhoTitulo(TppDsgExpWrapper& repositorio, int idPasta);
// " Conteúdo de " + path.
std::string tituloConteudo(const std::string& caminho);

// A system folder allows nothing; any other folder, the root and the bin allow everything.
unsigned opcoesPasta(TppDsgExpWrapper& repositorio, int idPasta);
// A template tied to a desktop form: a system one may only be designed and created, another everything but e-mail;
// any other template everything.
unsigned opcoesItem(TADOConnection& conexao, const std::string& nome, int idPasta);
