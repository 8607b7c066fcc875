/*
 * Turns one repository folder into sorted table rows and applies the user's actions to the rows
 * selected. Loading reads folders and templates into fEntradas and clears the selection; the
 * selection holds positions in that vector, and moving or deleting copies the rows behind them,
 * calls the repository and loads again. An entry's kind is not stored but worked out from its
 * icon, so Icone decides both what is drawn and how the entry is handled.
 */
#include "uListaItensRelatorio.h"

#include "Formatacao.h"
#include "OrdemNomes.h"
#include "Texto.h"

#include <algorithm>
#include <cstdlib>

std::string descricaoTipoItem(int tipo)
{
    switch (tipo)
    {
    case kTipoRelatorio:
        return "Relatório";
    case kTipoModuloCodigo:
        return "Módulo de Código";
    case kTipoModuloDados:
        return "Módulo de Dados";
    case kTipoPasta:
        return "Pasta";
    default:
        return "";
    }
}

// Whole thousands of bytes, not 1024, rounded down: 12999 gives "12KB" and 999 gives "0KB".
std::string textoTamanho(int bytes)
{
    return std::to_string(bytes / 1000) + "KB";
}

// The sign of sortMode is the direction and its absolute value the column: -2 gives "Tamanho
// (maior > menor)". Outside 1 to 4 no caption is marked.
std::vector<std::string> legendasColunas(int sortMode)
{
    std::vector<std::string> legendas = {"Nome", "Tamanho", "Tipo", "Modificado"};
    const int coluna = std::abs(sortMode);
    if (coluna < 1 || coluna > 4)
        return legendas;
    std::string indicador;
    switch (sortMode)
    {
    case 1:
    case 3:
        indicador = "(a > z)";
        break;
    case -1:
    case -3:
        indicador = "(z > a)";
        break;
    case 2:
        indicador = "(menor > maior)";
        break;
    case -2:
        indicador = "(maior > menor)";
        break;
    case 4:
        indicador = "(mais velho > mais novo)";
        break;
    default:
        indicador = "(mais novo > mais velho)";
        break;
    }
    legendas[static_cast<size_t>(coluna - 1)] += " " + indicador;
    return legendas;
}

// A second click on the same column turns the order round, 3 to -3; from -3 or another column's
// mode the click gives 3.
int modoAposClique(int sortMode, int coluna)
{
    return sortMode == coluna ? -coluna : coluna;
}

namespace
{
// The number the size text shows, before its unit.
int numeroTamanho(const std::string& t)
{
    return std::atoi(t.c_str());
}

// The modification text read back, so entries saved within one minute compare equal.
TDateTime dataTexto(const std::string& t)
{
    TDateTime d;
    return TryStrToDateTime(t, d) ? d : TDateTime();
}
} // namespace

// Folders stand before templates in ascending and descending modes alike, and among themselves
// follow only the name modes. Sizes and dates are compared as shown, so 12100 and 12900 bytes tie
// at 12. Ties fall back to the name, ascending whatever the direction.
int compararEntradas(const TEntradaLista& a, const TEntradaLista& b, int sortMode)
{
    int r = 0;
    if (a.pasta() && b.pasta())
    {
        if (sortMode == -1)
            r = CompararNomes(b.Caption, a.Caption);
        else if (sortMode == 1)
            r = CompararNomes(a.Caption, b.Caption);
    }
    else if (a.pasta())
        return -1;
    else if (b.pasta())
        return 1;
    else
        switch (sortMode)
        {
        case 1:
            r = CompararNomes(a.Caption, b.Caption);
            break;
        case -1:
            r = CompararNomes(b.Caption, a.Caption);
            break;
        case 2:
            r = numeroTamanho(a.Tamanho) - numeroTamanho(b.Tamanho);
            break;
        case -2:
            r = numeroTamanho(b.Tamanho) - numeroTamanho(a.Tamanho);
            break;
        case 3:
            r = CompareText(a.Tipo, b.Tipo);
            break;
        case -3:
            r = CompareText(b.Tipo, a.Tipo);
            break;
        case 4:
        case -4: {
            const TDateTime da = dataTexto(a.Modificado), db = dataTexto(b.Modificado);
            r = da < db ? -1 : (db < da ? 1 : 0);
            if (sortMode == -4)
                r = -r;
            break;
        }
        default:
            break;
        }
    if (r == 0)
        r = CompararNomes(a.Caption, b.Caption);
    return r;
}

void TppItemList::SetFolderId(int id)
{
    fFolderId = id;
    GetItemsForFolder();
}

void TppItemList::SetSortMode(int modo)
{
    fSortMode = modo;
    ordenar();
}

void TppItemList::ordenar()
{
    std::stable_sort(fEntradas.begin(), fEntradas.end(), [this](const TEntradaLista& a, const TEntradaLista& b) {
        return compararEntradas(a, b, fSortMode) < 0;
    });
}

// Loads the folder afresh: positions selected before no longer mean anything, so the selection is
// dropped. With nothing selected, count and size cover the folder's templates, without its
// subfolders.
void TppItemList::GetItemsForFolder()
{
    fEntradas.clear();
    fSelecao.clear();
    for (const TppFolderInfo& f : fRepositorio.GetChildFolders(fFolderId))
    {
        TEntradaLista e;
        e.Caption = f.Name;
        e.Icone = fRepositorio.PastaDeSistema(f.FolderId) ? kIconePastaSistema : kIconePasta;
        e.Data = f.FolderId;
        e.Tipo = descricaoTipoItem(kTipoPasta);
        fEntradas.push_back(std::move(e));
    }
    fSelectionCount = 0;
    fSelectionSize = 0;
    for (const TppItemInfo& i : fRepositorio.GetItems(fFolderId, ItemTypeFilter))
    {
        TEntradaLista e;
        e.Caption = i.Name;
        // A system entry shows the system-report icon whatever its kind, and is then handled as a report.
        if (i.Sistema)
            e.Icone = kIconeRelatorioSistema;
        else if (i.ItemType == kTipoModuloCodigo || i.ItemType == kTipoModuloDados)
            e.Icone = i.ItemType - 1;
        else
            e.Icone = kIconeRelatorio;
        // The repository finds a template by name, kind and folder, so Data keeps the folder here
        // and not the template's id.
        e.Data = i.FolderId;
        e.Bytes = i.Size;
        e.Tamanho = textoTamanho(i.Size);
        e.Tipo = descricaoTipoItem(i.ItemType);
        e.DataModificado = i.Modified;
        e.Modificado = i.Modified.isZero() ? "" : FormatDateTime("dd/mm/yyyy hh:nn", i.Modified);
        ++fSelectionCount;
        fSelectionSize += i.Size;
        fEntradas.push_back(std::move(e));
    }
    ordenar();
}

// Repeated positions count once. The size adds up the figures shown, so a template of 12999 bytes
// counts as 12000, and folders add nothing. An empty selection leaves AllFolders true, so it means
// something only together with SelectionCount.
void TppItemList::Selecionar(const std::vector<int>& posicoes)
{
    fSelecao.clear();
    for (int p : posicoes)
        if (p >= 0 && p < static_cast<int>(fEntradas.size()) &&
            std::find(fSelecao.begin(), fSelecao.end(), p) == fSelecao.end())
            fSelecao.push_back(p);
    fSelectionCount = static_cast<int>(fSelecao.size());
    fSelectionSize = 0;
    fAllFolders = true;
    fFoldersInSelection = false;
    for (const TEntradaLista* e : selecionadas())
        if (e->pasta())
            fFoldersInSelection = true;
        else
        {
            fAllFolders = false;
            fSelectionSize += numeroTamanho(e->Tamanho) * 1000;
        }
}

std::vector<const TEntradaLista*> TppItemList::selecionadas() const
{
    std::vector<const TEntradaLista*> lista;
    for (int p : fSelecao)
        lista.push_back(&fEntradas[static_cast<size_t>(p)]);
    return lista;
}

// Tries each selected entry even after a refusal, and answers true when at least one moved. Copies
// are used because selecionadas points into fEntradas, which loading empties.
bool TppItemList::MoveSelectionToFolder(int destino)
{
    const std::vector<TEntradaLista> copia = [&] {
        std::vector<TEntradaLista> v;
        for (const TEntradaLista* e : selecionadas())
            v.push_back(*e);
        return v;
    }();
    bool algum = false;
    for (const TEntradaLista& e : copia)
        if (e.pasta() ? fRepositorio.ChangeParentFolder(e.Data, destino)
                      : fRepositorio.ChangeFolder(e.Caption, e.tipo(), destino, e.Data))
            algum = true;
    if (algum)
        GetItemsForFolder();
    return algum;
}

// The question comes first and differs by place: deleting for good in the bin, recycling
// elsewhere. A no, or an empty selection, changes nothing. After a yes the answer is true even
// when the repository refuses single entries; the new load shows what is left.
bool TppItemList::DeleteSelection()
{
    std::vector<TEntradaLista> copia;
    for (const TEntradaLista* e : selecionadas())
        copia.push_back(*e);
    if (fFolderId == kPastaLixeira)
    {
        std::vector<std::string> nomes;
        for (const TEntradaLista& e : copia)
            nomes.push_back(e.Caption);
        if (!fRepositorio.ConfirmDeleteItems(nomes))
            return false;
    }
    else
    {
        std::vector<std::pair<std::string, int>> entradas;
        for (const TEntradaLista& e : copia)
            entradas.emplace_back(e.Caption, e.tipo());
        if (!fRepositorio.ConfirmRecycleItems(entradas))
            return false;
    }
    for (const TEntradaLista& e : copia)
        if (fFolderId == kPastaLixeira)
            fRepositorio.Delete(e.Caption, e.tipo(), kPastaLixeira);
        else if (e.pasta())
            fRepositorio.ChangeParentFolder(e.Data, kPastaLixeira);
        else
            fRepositorio.ChangeFolder(e.Caption, e.tipo(), kPastaLixeira, e.Data);
    GetItemsForFolder();
    return true;
}

// The names are read from the repository and not from fEntradas, which ItemTypeFilter may have
// narrowed. They serve the question, while the deletion goes by folder. An empty bin asks nothing
// and answers false.
bool TppItemList::EmptyRecycleBin()
{
    std::vector<std::string> nomes;
    for (const TppItemInfo& i : fRepositorio.GetItems(kPastaLixeira))
        nomes.push_back(i.Name);
    if (!fRepositorio.ConfirmDeleteItems(nomes))
        return false;
    fRepositorio.DeleteItemsInFolder(kPastaLixeira);
    GetItemsForFolder();
    return true;
}

// Goes by the entry's kind to the folder or the template rename. The load after a success sorts
// again, so the entry may then stand at another position.
bool TppItemList::RenomearEntrada(int posicao, const std::string& novoNome)
{
    if (posicao < 0 || posicao >= static_cast<int>(fEntradas.size()) || fFolderId == kPastaLixeira)
        return false;
    const TEntradaLista e = fEntradas[static_cast<size_t>(posicao)];
    if (e.Data < 0)
        return false;
    const bool ok = e.pasta() ? fRepositorio.RenameFolder(e.Data, novoNome)
                              : fRepositorio.Rename(e.Caption, novoNome, e.Data, e.tipo());
    if (ok)
        GetItemsForFolder();
    return ok;
}
