#pragma once
// The contents of one repository folder as a table: child folders first, then templates, with the columns "Nome",
// "Tamanho", "Tipo" and "Modificado", sortable by any of them. The list keeps no widget of its own; the page renders
// its entries and hands back the positions the user selected.
#include "uRepositorioRelatorios.h"

#include <string>
#include <vector>

// Icons of the entries, in the order the pages draw them.
inline constexpr int kIconeRelatorioSistema = 0;
inline constexpr int kIconeModuloCodigo = 1;
inline constexpr int kIconeModuloDados = 2;
inline constexpr int kIconePasta = 3;
inline constexpr int kIconePastaSistema = 4;
inline constexpr int kIconeRelatorio = 5;

struct TEntradaLista
{
    std::string Caption;
    int Icone = kIconeRelatorio;
    int Data = 0;           // a folder's own id; an item's folder
    std::string Tamanho;    // "12KB"; empty for a folder
    std::string Tipo;       // "Relatório", "Pasta"...
    std::string Modificado; // "dd/MM/yyyy hh:nn"; empty for a folder
    TDateTime DataModificado;
    int Bytes = 0;

    bool pasta() const { return GetTypeItem(Icone + 1) == kTipoPasta; }
    int tipo() const { return GetTypeItem(Icone + 1); }
};

std::string descricaoTipoItem(int tipo);
std::string textoTamanho(int bytes);
// The four captions, the sorted column's followed by its indicator.
std::vector<std::string> legendasColunas(int sortMode);
// The mode after a click on column k (1 to 4).
int modoAposClique(int sortMode, int coluna);
// Negative, zero or positive as a sorts before, with or after b in the mode.
int compararEntradas(const TEntradaLista& a, const TEntradaLista& b, int sortMode);

class TppItemList
{
public:
    explicit TppItemList(TppDsgExpWrapper& repositorio) : fRepositorio(repositorio) {}

    int FolderId() const { return fFolderId; }
    void SetFolderId(int id);
    int SortMode() const { return fSortMode; }
    void SetSortMode(int modo);
    void CliqueColuna(int coluna) { SetSortMode(modoAposClique(fSortMode, coluna)); }
    int ItemTypeFilter = kTipoTodos;

    void GetItemsForFolder();
    const std::vector<TEntradaLista>& Entradas() const { return fEntradas; }

    // Selection by list positions; positions out of range are ignored.
    void Selecionar(const std::vector<int>& posicoes);
    int SelectionCount() const { return fSelectionCount; }
    int SelectionSize() const { return fSelectionSize; }
    bool AllFolders() const { return fAllFolders; }
    bool FoldersInSelection() const { return fFoldersInSelection; }

    bool MoveSelectionToFolder(int destino);
    // Recycles the selection, or deletes it for good inside the bin, after the repository's question.
    bool DeleteSelection();
    bool EmptyRecycleBin();
    // Renames the entry at the position in place; refused in the bin.
    bool RenomearEntrada(int posicao, const std::string& novoNome);

private:
    std::vector<const TEntradaLista*> selecionadas() const;
    void ordenar();

    TppDsgExpWrapper& fRepositorio;
    int fFolderId = kPastaRaiz;
    int fSortMode = 1;
    std::vector<TEntradaLista> fEntradas;
    std::vector<int> fSelecao;
    int fSelectionCount = 0;
    int fSelectionSize = 0;
    bool fAllFolders = false;
    bool fFoldersInSelection = false;
};
