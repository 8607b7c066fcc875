#include "IWDBGridsRH.h"

#include "IWLinkRH.h"
#include "IWRenderContext.h"
#include "IWTemplateFill.h"
#include "Texto.h"

#include <algorithm>
#include <utility>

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

// What limpar takes out of a cell's own elements: the framework's layout attributes and the grid's own class.
void limparElemento(TIWHTMLTag& tag, const std::string& css)
{
    if (tag.Params().empty())
        return;
    tag.RemoveParam("style");
    tag.RemoveParam("valign");
    tag.RemoveParam("align");
    if (!css.empty() && temClasse(tag, css))
        tag.RemoveParam("class");
}

// Markup in a span of its own.
void escreverRotulo(std::string& out, const std::string& markup, const std::string& nome)
{
    out += "<span id=\"";
    AppendHTMLEncoded(out, nome);
    out += "\">";
    out += markup;
    out += "</span>";
}

} // namespace

TIWControl* TIWDBGridRH::WrittenControl(std::string_view htmlName)
{
    return fEscritos.controle(htmlName);
}

void TIWDBGridRH::ForEachWrittenControl(
    const std::function<void(const std::string& htmlName, const TIWControl& control)>& each)
{
    fEscritos.paraCada(each);
}

std::unique_ptr<TIWHTMLTag> TIWDBGridRH::RenderHTML(TIWRenderContext& context)
{
    auto table = NewTag("table");
    // The clicks of the links of the render before are answered no more.
    fEscritos.comecar();
    RenderCells(context, *table);
    if (UseSize)
        table->AddStringParam("width", "100%");
    return table;
}

// The framework's part: one tr per title row and data row, one td per column.
void TIWDBGridRH::escreverLinhas(TIWRenderContext& context, TIWHTMLTag& table)
{
    // A data cell is written as its markup at once when nothing reads the cells as elements afterwards: a grid of a
    // month has hundreds of them, rendered again at every event of its page. Otherwise the cell is an element, and what
    // it holds is the same text inside it.
    const bool celulasComoTexto = !GenerateCellID && !OnHTMLDrawCell && !OnMergeColumns && !OnColSpan;
    // What the cell holds (its link and its markup, or its text), appended to out.
    auto escreverConteudo = [&](std::string& out, TIWGridCell& cell) {
        if (cell.Link)
            fEscritos.escreverLink(out, context, std::move(*cell.Link), Css);
        if (cell.Markup)
            escreverRotulo(out, *cell.Markup, nomeHtmlCelula(kPrefixoRotuloCelula));
        if (!cell.Link && !cell.Markup)
            AppendHTMLEncoded(out, cell.Text);
    };
    // Written as text too, the data rows go into one text of the table when nothing reads them as elements either:
    // one block for the grid instead of an element, its list and a text growing by steps for every row.
    const bool linhasComoTexto = celulasComoTexto && !OnHTMLDrawRow;
    // The cell is written into `texto` when it is given (the grid's text), else into the row's.
    auto escreverCelula = [&](TIWHTMLTag* tr, TIWGridCell& cell, int linha, int coluna, std::string* texto) {
        if (OnRenderCell)
            OnRenderCell(cell, linha, coluna);
        if (celulasComoTexto && linha > 0)
        {
            if (!texto)
            {
                // The row's cells go into one text of the row.
                auto& nos = tr->Contents();
                auto* doTr = nos.empty() ? nullptr : std::get_if<TIWHTMLTag::Text>(&nos.back());
                if (!doTr || !doTr->raw)
                {
                    doTr = &std::get<TIWHTMLTag::Text>(nos.emplace_back(TIWHTMLTag::Text{{}, true}));
                    doTr->text.reserve(1024);
                }
                texto = &doTr->text;
            }
            std::string& td = *texto;
            td += "<td";
            // The class as AddClass writes it, unless limpar would take it out for being the grid's own.
            if (const std::string classe = classeNormalizada(cell.Css); !classe.empty() && classe != Css)
            {
                td += " class=\"";
                AppendHTMLEncoded(td, classe);
                td += '"';
            }
            td += '>';
            escreverConteudo(td, cell);
            td += "</td>";
            return;
        }
        auto& td = tr->AddTag("td");
        if (!cell.Css.empty())
            td.AddClass(cell.Css);
        if (cell.Link || cell.Markup)
        {
            std::string conteudo;
            escreverConteudo(conteudo, cell);
            td.AddRawHTML(conteudo);
        }
        else if (!cell.Text.empty())
            td.Contents().emplace_back(TIWHTMLTag::Text{std::move(cell.Text), false});
    };

    int linha = 0;
    if (ShowTitles)
    {
        auto& tr = table.AddTag("tr");
        tr.Contents().reserve(Columns.size());
        for (int c = 0; c < static_cast<int>(Columns.size()); ++c)
        {
            TIWGridCell cell;
            cell.Text = Columns[static_cast<size_t>(c)].Title;
            escreverCelula(&tr, cell, linha, c, nullptr);
        }
    }
    TDataSet* ds = DataSource ? DataSource->DataSet : nullptr;
    if (!ds || !ds->Active())
        return;
    std::vector<TField*> campos;
    campos.reserve(Columns.size());
    for (const auto& coluna : Columns)
        campos.push_back(coluna.DataField.empty() ? nullptr : ds->FindField(coluna.DataField));
    // A field two columns show (one for wide screens, one for phones) is read once per row: its text may be worked
    // out by the page for every row it asks for.
    std::vector<int> doCampo(Columns.size(), -1);
    std::vector<char> repetido(Columns.size(), 0);
    for (size_t c = 0; c < campos.size(); ++c)
        for (size_t antes = 0; campos[c] && antes < c && doCampo[c] < 0; ++antes)
            if (campos[antes] == campos[c])
            {
                doCampo[c] = static_cast<int>(antes);
                repetido[antes] = 1;
            }
    std::vector<std::string> textosDaLinha(Columns.size());
    const int posicao = ds->RecNo();
    std::string* texto = nullptr;
    for (ds->First(); !ds->Eof() && (RowLimit <= 0 || linha < RowLimit); ds->Next())
    {
        ++linha;
        TIWHTMLTag* tr = nullptr;
        if (!linhasComoTexto)
        {
            tr = &table.AddTag("tr");
            tr->Contents().reserve(Columns.size());
        }
        else if (!texto)
            // In a buffer of the thread's: the rows of a long list are past the size the allocator maps anew for
            // every block, and their text goes back to the thread's buffers with the table.
            texto =
                &std::get<TIWHTMLTag::Text>(table.Contents().emplace_back(TIWHTMLTag::Text{TomarBufferTexto(), true}))
                     .text;
        if (texto)
            *texto += "<tr>";
        for (int c = 0; c < static_cast<int>(Columns.size()); ++c)
        {
            const auto coluna = static_cast<size_t>(c);
            TField* campo = campos[coluna];
            TIWGridCell cell;
            if (doCampo[coluna] >= 0)
                cell.Text = textosDaLinha[static_cast<size_t>(doCampo[coluna])];
            else if (campo)
            {
                cell.Text = campo->DisplayText();
                if (repetido[coluna])
                    textosDaLinha[coluna] = cell.Text;
            }
            cell.Css = Columns[coluna].Css;
            escreverCelula(tr, cell, linha, c, texto);
        }
        if (texto)
        {
            *texto += "</tr>";
            // The rows to come are about as long as the first: the text takes its whole size at once.
            if (linha == 1)
            {
                const int linhas = RowLimit > 0 ? std::min(RowLimit, ds->RecordCount()) : ds->RecordCount();
                texto->reserve(texto->size() * static_cast<size_t>(std::max(1, linhas)) * 9 / 8 + 256);
            }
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
        limparElemento(*filho, Css);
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
