#pragma once
// The report repository: folders in grupos_relatorios, templates (items) in relatorios. Every change runs in one
// transaction under an advisory lock on the repository, with its name checks inside, so two administrators working
// at once can neither create the same name twice nor see a half-done move. Questions that a change must ask (replace,
// merge, delete) go to the caller's TppDialogos; refusals and "not found" answer false, -1 or empty, never raise;
// database errors pass to the caller.
#include "DateTime.h"

#include <functional>
#include <string>
#include <vector>

class TADOConnection;
class TTransacao;

// Folder ids with a fixed meaning.
inline constexpr int kPastaRaiz = 0;     // the root: top-level folders have it as parent
inline constexpr int kPastaLixeira = -2; // the recycle bin, a folder that exists only as this id
inline constexpr int kPastaNenhuma = -1; // "none": what a lookup that found nothing answers

// Item kinds; lists that mix folders and items use kTipoPasta for a folder.
inline constexpr int kTipoTodos = 0;
inline constexpr int kTipoRelatorio = 1;
inline constexpr int kTipoModuloCodigo = 2;
inline constexpr int kTipoModuloDados = 3;
inline constexpr int kTipoPasta = 4;

struct TppFolderInfo
{
    std::string Name;
    int FolderId = kPastaNenhuma;
    int ParentId = kPastaNenhuma;
};

struct TppItemInfo
{
    TDateTime Deleted; // 0 when not in the recycle bin
    int FolderId = kPastaNenhuma;
    int ItemId = -1;
    TDateTime Modified; // 0 when never saved
    std::string Name;
    int Size = 0;
    int ItemType = kTipoRelatorio;
    bool Sistema = false;
};

// The kind that a list icon shows (icon index plus one): below 4 as it is, 4 and 5 a folder, anything else a report.
int GetTypeItem(int iconeMaisUm);
// The kind of a template by its file extension ("rtm", "ctm", "dtm", ignoring case; anything else is a report).
int ItemTypeForTemplate(const std::string& arquivo);
// The module code of a description of MODULOS, folding only A to Z; empty when none matches.
std::string GetSiglaModulo(const std::string& descricao);
// The description of a module code, empty for an unknown one.
std::string GetNomeModuloRepositorio(const std::string& codigo);

// One question or refusal of the repository, as the user sees it.
enum class TBotoesDialogo
{
    Ok,
    SimNao,
    SimNaoCancelar,
    SimNaoCancelarTodos, // with "Sim para todos"
};
enum class TRespostaDialogo
{
    Ok,
    Sim,
    Nao,
    Cancelar,
    SimParaTodos,
};
struct TDialogoRepositorio
{
    std::string titulo;
    std::string texto;
    TBotoesDialogo botoes = TBotoesDialogo::Ok;
    bool erro = false; // an error or refusal, not a question
};
// Answers each dialog; a caller that cannot ask (a command, a page after its own confirmation) answers in advance.
using TppDialogos = std::function<TRespostaDialogo(const TDialogoRepositorio&)>;

// The texts of the repository's dialogs.
TDialogoRepositorio dialogoExcluirItem(const std::string& nome);
TDialogoRepositorio dialogoExcluirItens(int quantidade);
TDialogoRepositorio dialogoReciclarItem(const std::string& nome);
TDialogoRepositorio dialogoReciclarItens(int quantidade);
TDialogoRepositorio dialogoExcluirPasta(const std::string& nome);
TDialogoRepositorio dialogoExcluirPastas(int quantidade);
TDialogoRepositorio dialogoSubstituirItem(const std::string& nome);
TDialogoRepositorio dialogoSubstituirPasta(const std::string& nome);
TDialogoRepositorio dialogoRenomearPasta(const std::string& nomeAntigo, const std::string& novoNome);
TDialogoRepositorio dialogoRenomearItem(const std::string& nomeAntigo, const std::string& novoNome);
TDialogoRepositorio dialogoRejeitarMoverPasta(const std::string& nome);
TDialogoRepositorio dialogoRejeitarMoverItem(const std::string& nome);
TDialogoRepositorio dialogoPastaEmSubpasta(const std::string& nome);
TDialogoRepositorio dialogoRelatorioSistemaMovido();

class TppDsgExpWrapper
{
public:
    // `dialogos` may be empty: every question is then answered No and every refusal is only reported by the result.
    TppDsgExpWrapper(TADOConnection& conexao, TppDialogos dialogos = {});

    // Lookups and lists.
    bool LocateFolderRecord(const std::string& aFolderName, int aParentId, int* aFolderId = nullptr);
    bool LocateItemRecord(const std::string& aItemName, int aItemType, int aFolderId, int* aItemId = nullptr,
                          bool* aSistema = nullptr);
    std::string GetFolderName(int aFolderId);
    int GetParentId(int aFolderId);
    bool PastaDeSistema(int aFolderId);
    std::vector<TppFolderInfo> GetChildFolders(int aFolderId);
    void GetParentFolders(int aFolderId, std::vector<TppFolderInfo>& aList); // appends, nearest first
    std::vector<TppFolderInfo> GetFolders();
    std::vector<TppItemInfo> GetItems(int aFolderId, int aItemType = kTipoTodos);
    bool ValidFolderName(int aParentId, const std::string& aFolderName);
    bool ValidItemName(const std::string& aItemName, int aItemType, int aFolderId);
    std::string GetNewFolderName(int aParentId);

    // Changes: each is one transaction under the repository's lock.
    bool AddFolder(int aParentId, const std::string& aFolderName, int& aFolderId);
    // Renames with the name check inside the lock; a taken or empty name shows the rename error and answers false.
    bool RenameFolder(int aFolderId, const std::string& aNewName);
    bool Rename(const std::string& aItemName, const std::string& aNewName, int aFolderId, int aItemType);
    bool Delete(const std::string& aItemName, int aItemType, int aFolderId);
    void DeleteItemsInFolder(int aFolderId);
    bool DeleteFolder(int aFolderId);
    bool ChangeFolder(const std::string& aItemName, int aItemType, int aNewFolderId, int aFolderId);
    bool ChangeParentFolder(int aFolderId, int aNewParentId);

    // The questions, asked through the caller's dialogs.
    bool ConfirmDeleteItem(const std::string& nome);
    bool ConfirmDeleteItems(const std::vector<std::string>& nomes);
    bool ConfirmDeleteFolder(const std::string& nome);
    bool ConfirmDeleteFolders(const std::vector<std::string>& nomes);
    bool ConfirmRecycleItem(const std::string& nome);
    // Entries with their kind (kTipoPasta for a folder).
    bool ConfirmRecycleItems(const std::vector<std::pair<std::string, int>>& entradas);
    bool ConfirmRenameFolder(const std::string& nomeAntigo, const std::string& novoNome, int aParentId);
    bool ConfirmRenameItem(const std::string& nomeAntigo, const std::string& novoNome, int aFolderId, int aItemType);

    TADOConnection& conexao() { return fConexao; }
    // Shows a dialog through the caller's answerer.
    TRespostaDialogo perguntar(const TDialogoRepositorio& d);
    // The lock every change of the repository holds until its transaction ends.
    static void travar(TADOConnection& conexao);

private:
    bool MoveItemToFolder(const std::string& aItemName, int aItemType, int aNewFolderId, int aFolderId);
    bool MoveItemsToFolder(int aOldFolderId, int aNewFolderId);
    bool MoveFolderToFolder(int aFolderId, int aNewParentId);
    bool MoveFoldersToFolder(int aOldFolderId, int aNewFolderId);
    bool DeleteFolderSemTrava(int aFolderId);
    bool EhDescendente(int aFolderId, int aPossivelDescendente);
    bool moverConfirmando(TTransacao& t, bool reciclando, const std::function<bool()>& mover);
    bool confirmarLista(const std::vector<std::string>& nomes, TDialogoRepositorio (*um)(const std::string&),
                        TDialogoRepositorio (*varios)(int));

    TADOConnection& fConexao;
    TppDialogos fDialogos;
    bool FRecyclingItems = false;
    bool FYesToAll = false;
    bool FShowMessages = false;
};
