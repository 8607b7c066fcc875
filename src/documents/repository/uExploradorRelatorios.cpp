/*
 * Builds the folder tree and works out which actions a folder or a template allows. The folders
 * arrive as a flat list from the repository and are hung one at a time under parents already in
 * the tree, then sorted at every level. The option functions answer bit masks, read from the
 * database at each call; nothing is kept between calls.
 */
#include "uExploradorRelatorios.h"

#include "ADOConnection.h"
#include "OrdemNomes.h"
#include "Texto.h"

#include <algorithm>
#include <list>
#include <map>

namespace
{
void ordenar(std::vector<TNoPasta>& nos)
{
    std::stable_sort(nos.begin(), nos.end(),
                     [](const TNoPasta& a, const TNoPasta& b) { return CompararNomes(a.texto, b.texto) < 0; });
    for (TNoPasta& n : nos)
        ordenar(n.filhos);
}

TNoPasta* procurar(TNoPasta& no, int id)
{
    if (no.idPasta == id)
        return &no;
    for (TNoPasta& f : no.filhos)
        if (TNoPasta* achado = procurar(f, id))
            return achado;
    return nullptr;
}
} // namespace

std::vector<TNoPasta> montarArvorePastas(TppDsgExpWrapper& repositorio, unsigned opcoesItem)
{
    TNoPasta todos{"Todos", kPastaRaiz, false, {}};
    std::list<TppFolderInfo> restantes;
    for (const TppFolderInfo& f : repositorio.GetFolders())
        restantes.push_back(f);
    // A folder hangs under its parent once the parent is in the tree; with none ready, the last one left hangs
    // under "Todos", so a broken chain never loses a folder.
    while (!restantes.empty())
    {
        auto pronta = std::find_if(restantes.begin(), restantes.end(),
                                   [&](const TppFolderInfo& f) { return procurar(todos, f.ParentId) != nullptr; });
        // Looked up anew each round: a push_back into filhos may move its nodes and leave older
        // pointers dangling.
        TNoPasta* pai = nullptr;
        if (pronta == restantes.end())
        {
            pronta = std::prev(restantes.end());
            pai = &todos;
        }
        else
            pai = procurar(todos, pronta->ParentId);
        pai->filhos.push_back({pronta->Name, pronta->FolderId, repositorio.PastaDeSistema(pronta->FolderId), {}});
        restantes.erase(pronta);
    }
    ordenar(todos.filhos);
    std::vector<TNoPasta> raizes{std::move(todos)};
    if (opcoesItem & ioAllowDelete)
        raizes.push_back({"Lixeira", kPastaLixeira, false, {}});
    return raizes;
}

std::string caminhoTitulo(TppDsgExpWrapper& repositorio, int idPasta)
{
    if (idPasta == kPastaRaiz)
        return "Todos";
    if (idPasta == kPastaLixeira)
        return "Lixeira";
    std::vector<TppFolderInfo> acima;
    repositorio.GetParentFolders(idPasta, acima);
    std::string caminho;
    // GetParentFolders lists the nearest ancestor first, so the walk runs backwards: "Folha" under
    // "RH" gives "RH\Folha".
    for (auto it = acima.rbegin(); it != acima.rend(); ++it)
        if (it->FolderId > 0)
            caminho += it->Name + "\\";
    return caminho + repositorio.GetFolderName(idPasta);
}

std::string tituloConteudo(const std::string& caminho)
{
    return " Conteúdo de " + caminho;
}

unsigned opcoesPasta(TppDsgExpWrapper& repositorio, int idPasta)
{
    return repositorio.PastaDeSistema(idPasta) ? 0u : kTodasOpcoesPasta;
}

unsigned opcoesItem(TADOConnection& conexao, const std::string& nome, int idPasta)
{
    const std::string pasta = std::to_string(idPasta);
    const char* v[] = {nome.c_str(), pasta.c_str()};
    const TPgResult r = conexao.executar("select formulario, sistema from relatorios where idGrupo = $2::integer and "
                                         "translate(nome, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') "
                                         "= translate($1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
                                         "'abcdefghijklmnopqrstuvwxyz') order by id limit 1",
                                         2, v);
    // No row or no form gives all 63 options. A form's template loses e-mail: 63 without 32 leaves
    // 31.
    if (r.linhas() == 0 || r.nulo(0, 0))
        return kTodasOpcoesItem;
    if (std::string_view(r.valor(0, 1)) == "1")
        return ioAllowDesign | ioAllowNew;
    return kTodasOpcoesItem & ~ioAllowEmail;
}
