#include "IWDBGridsRH.h"

#include "Texto.h"

#include <algorithm>

namespace
{

using Node = TIWHTMLTag::Node;

TIWHTMLTag* elemento(Node& node)
{
    auto* tag = std::get_if<std::unique_ptr<TIWHTMLTag>>(&node);
    return tag ? tag->get() : nullptr;
}

// Whether the element's class attribute is exactly css, without copying the value.
bool temClasse(const TIWHTMLTag& tag, const std::string& css)
{
    for (const auto& a : tag.Params())
        if (SameText(a.name, "class"))
            return a.value ? *a.value == css : css.empty();
    return false;
}

} // namespace

std::unique_ptr<TIWHTMLTag> TIWDBGridRH::RenderHTML(TIWRenderContext& context)
{
    auto table = NewTag("table");
    RenderCells(context, *table);
    if (UseSize)
        table->AddStringParam("width", "100%");
    return table;
}

// The framework's part: one tr per title row and data row, one td per column.
void TIWDBGridRH::escreverLinhas(TIWRenderContext& context, TIWHTMLTag& table)
{
    // A data cell without a control is written as its markup at once when nothing reads the cells as elements
    // afterwards: a grid of a month has hundreds of them, rendered again at every event of its page.
    const bool celulasComoTexto = !GenerateCellID && !OnHTMLDrawCell && !OnMergeColumns && !OnColSpan;
    auto escreverCelula = [&](TIWHTMLTag& tr, TIWGridCell& cell, int linha, int coluna) {
        if (OnRenderCell)
            OnRenderCell(cell, linha, coluna);
        if (celulasComoTexto && linha > 0 && !cell.Control)
        {
            std::string td = "<td";
            // The class as AddClass writes it (names separated by one blank), unless limpar would take it out for
            // being the grid's own.
            std::string classe;
            for (size_t i = 0; i < cell.Css.size();)
            {
                const size_t j = std::min(cell.Css.find(' ', i), cell.Css.size());
                if (j > i)
                    classe.append(classe.empty() ? "" : " ").append(cell.Css, i, j - i);
                i = j + 1;
            }
            if (!classe.empty() && !(!Css.empty() && classe == Css))
            {
                td += " class=\"";
                AppendHTMLEncoded(td, classe);
                td += '"';
            }
            td += '>';
            AppendHTMLEncoded(td, cell.Text);
            td += "</td>";
            tr.Contents().emplace_back(TIWHTMLTag::Text{std::move(td), true});
            return;
        }
        auto& td = tr.AddTag("td");
        if (!cell.Css.empty())
            td.AddClass(cell.Css);
        if (cell.Control)
        {
            if (auto controle = cell.Control->RenderTag(context))
                td.AddTag(std::move(controle));
        }
        else if (!cell.Text.empty())
            td.Contents().emplace_back(TIWHTMLTag::Text{std::move(cell.Text), false});
    };

    int linha = 0;
    if (ShowTitles)
    {
        auto& tr = table.AddTag("tr");
        for (int c = 0; c < static_cast<int>(Columns.size()); ++c)
        {
            TIWGridCell cell{Columns[static_cast<size_t>(c)].Title, {}, nullptr};
            escreverCelula(tr, cell, linha, c);
        }
    }
    TDataSet* ds = DataSource ? DataSource->DataSet : nullptr;
    if (!ds || !ds->Active())
        return;
    std::vector<TField*> campos;
    campos.reserve(Columns.size());
    for (const auto& coluna : Columns)
        campos.push_back(coluna.DataField.empty() ? nullptr : ds->FindField(coluna.DataField));
    const int posicao = ds->RecNo();
    for (ds->First(); !ds->Eof() && (RowLimit <= 0 || linha < RowLimit); ds->Next())
    {
        ++linha;
        auto& tr = table.AddTag("tr");
        for (int c = 0; c < static_cast<int>(Columns.size()); ++c)
        {
            TField* campo = campos[static_cast<size_t>(c)];
            TIWGridCell cell{campo ? campo->DisplayText() : std::string(), Columns[static_cast<size_t>(c)].Css,
                             nullptr};
            escreverCelula(tr, cell, linha, c);
        }
    }
    if (posicao > 0)
        ds->setRecNo(posicao);
}

// Runs over every row and cell of the grid: it compares names in place and skips the attribute work on the many
// cells that have none.
void TIWDBGridRH::limpar(TIWHTMLTag& tag)
{
    for (auto& node : tag.Contents())
    {
        TIWHTMLTag* filho = elemento(node);
        if (!filho)
            continue;
        if (!filho->Params().empty())
        {
            filho->RemoveParam("style");
            filho->RemoveParam("valign");
            filho->RemoveParam("align");
            if (!Css.empty() && temClasse(*filho, Css))
                filho->RemoveParam("class");
        }
        const std::string& nome = filho->TagName();
        const bool corpo = SameText(nome, "tbody");
        if (corpo && OnHTMLBody)
            OnHTMLBody(*this, *filho);
        if (corpo || SameText(nome, "td") || SameText(nome, "tr") || SameText(nome, "thead") ||
            SameText(nome, "tfooter"))
            limpar(*filho);
    }
}

void TIWDBGridRH::RenderCells(TIWRenderContext& context, TIWHTMLTag& table)
{
    escreverLinhas(context, table);

    if (ShowTitles)
    {
        if (TIWHTMLTag* primeira = table.FindChild("tr"))
        {
            auto thead = std::make_unique<TIWHTMLTag>("thead");
            TIWHTMLTag& tr = thead->AddTag(table.ExtractChild(primeira));
            if (OnHTMLHead)
                OnHTMLHead(*this, *thead);
            int coluna = 0;
            for (auto& node : tr.Contents())
            {
                TIWHTMLTag* cell = elemento(node);
                if (!cell)
                    continue;
                cell->SetTagName("th");
                if (!Css.empty() && temClasse(*cell, Css))
                    cell->RemoveParam("class");
                if (OnHTMLHeadCol)
                    OnHTMLHeadCol(coluna, *cell);
                ++coluna;
            }
            auto& conteudo = table.Contents();
            conteudo.emplace(conteudo.begin(), std::move(thead));
        }
    }

    limpar(table);

    const int colunas = static_cast<int>(Columns.size());
    int linha = 0;
    for (auto& node : table.Contents())
    {
        TIWHTMLTag* tr = elemento(node);
        if (!tr || !SameText(tr->TagName(), "tr"))
            continue;
        ++linha;
        if (GenerateCellID)
            tr->AddStringParam("id", "G0row" + std::to_string(linha));
        if (OnHTMLDrawRow)
            OnHTMLDrawRow(linha, *tr);
        int coluna = 0;
        auto& cells = tr->Contents();
        for (size_t i = 0; i < cells.size(); ++i)
        {
            TIWHTMLTag* td = elemento(cells[i]);
            if (!td || !SameText(td->TagName(), "td"))
                continue;
            bool mesclar = false;
            if (OnMergeColumns)
                mesclar = OnMergeColumns(linha, coluna, *td);
            if (mesclar)
            {
                td->AddIntegerParam("colspan", colunas);
                td->AddStringParam("style", "border-collapse: collapse;");
                cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i) + 1, cells.end());
                cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
            const int largura = OnColSpan ? std::max(1, OnColSpan(linha, coluna)) : 1;
            if (largura > 1)
            {
                td->AddIntegerParam("colspan", largura);
                int tiradas = 0;
                for (size_t k = i + 1; k < cells.size() && tiradas < largura - 1;)
                {
                    TIWHTMLTag* outra = elemento(cells[k]);
                    if (outra && SameText(outra->TagName(), "td"))
                    {
                        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(k));
                        ++tiradas;
                    }
                    else
                        ++k;
                }
            }
            if (GenerateCellID)
                td->AddStringParam("id", "G0c" + std::to_string(coluna) + "r" + std::to_string(linha));
            if (OnHTMLDrawCell)
                OnHTMLDrawCell(linha, coluna, *td);
            coluna += largura;
        }
    }
}
