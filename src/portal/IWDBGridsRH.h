#pragma once
// A data set as a plain HTML table for the theme and the browser's table plug-in: titles in a thead with th cells,
// optional ids on rows ("G0row" + row) and cells ("G0c" + column + "r" + row), and hooks for the page on the table,
// the head, each head cell, each row, each cell, and to merge a row into one cell. Cell texts come from the fields'
// display texts and are always escaped; a page that needs markup in a cell gives it as the cell's markup or works on
// the cell's element in OnHTMLDrawCell. A cell shows its text, or a link and markup: the grid writes the link itself
// and keeps what its click needs (its id, the row's reference in its hint, the handler, the confirmation) until its
// next render, answering the click with a link of its own carrying them, so a page of hundreds of linked cells keeps no
// control per cell between its requests.
#include "DataSet.h"
#include "IWControlesEscritos.h"
#include "IWControls.h"
#include "IWWrittenControls.h"

#include <functional>
#include <optional>

struct TIWDBGridColumn
{
    std::string DataField;
    std::string Title;
    std::string Css;
};

// What one cell will show; OnRenderCell may change it. Row 0 is the title row when titles are shown. A cell shows its
// link, its markup after the link, or both; with neither, its text.
struct TIWGridCell
{
    std::string Text;
    std::string Css;
    std::optional<TIWGridLink> Link;
    // Trusted markup (every text in it escaped by the page), written in a span of its own.
    std::optional<std::string> Markup;
};

class TIWDBGridRH : public TIWControl, public IIWWrittenControls
{
public:
    using TIWControl::TIWControl;

    TDataSource* DataSource = nullptr;
    std::vector<TIWDBGridColumn> Columns;
    bool ShowTitles = true;
    // At most this many data rows (0: all).
    int RowLimit = 0;
    // The framework's size option: the table takes the whole width.
    bool UseSize = false;
    bool IsDataTable = false;
    bool GenerateCellID = false;

    std::function<void(TIWGridCell& cell, int aRow, int aCol)> OnRenderCell;
    std::function<void(TIWDBGridRH& sender, TIWHTMLTag& tag)> OnHTMLBody;
    std::function<void(TIWDBGridRH& sender, TIWHTMLTag& tag)> OnHTMLHead;
    std::function<void(int aCol, TIWHTMLTag& tag)> OnHTMLHeadCol;
    std::function<void(int aRow, TIWHTMLTag& tag)> OnHTMLDrawRow;
    std::function<void(int aRow, int aCol, TIWHTMLTag& tag)> OnHTMLDrawCell;
    // Answers true when this cell stands for its whole row.
    std::function<bool(int aRow, int aCol, TIWHTMLTag& tag)> OnMergeColumns;
    // How many columns the data cell spans from its own (1: none); the cells it takes in are not written, and the
    // cells after it keep their column numbers.
    std::function<int(int aRow, int aCol)> OnColSpan;

    IIWWrittenControls* AsWrittenControls() override { return this; }
    TIWControl* WrittenControl(std::string_view htmlName) override;
    void ForEachWrittenControl(
        const std::function<void(const std::string& htmlName, const TIWControl& control)>& each) override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
    virtual void RenderCells(TIWRenderContext& context, TIWHTMLTag& table);

private:
    void escreverLinhas(TIWRenderContext& context, TIWHTMLTag& table);
    void limpar(TIWHTMLTag& tag);

    // The clicks of the links written at the last render.
    TControlesEscritos fEscritos{*this};
};
