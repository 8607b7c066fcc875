#pragma once
// A data set as a plain HTML table for the theme and the browser's table plug-in: titles in a thead with th cells,
// optional ids on rows ("G0row" + row) and cells ("G0c" + column + "r" + row), and hooks for the page on the table,
// the head, each head cell, each row, each cell, and to merge a row into one cell. Cell texts come from the fields'
// display texts and are always escaped; a page that needs markup in a cell places a control there or works on the
// cell's element in OnHTMLDrawCell. Controls placed in cells are written as controls of the page, so their events
// reach their handlers.
#include "DataSet.h"
#include "IWControls.h"

#include <functional>

struct TIWDBGridColumn
{
    std::string DataField;
    std::string Title;
    std::string Css;
};

// What one cell will show; OnRenderCell may change it. Row 0 is the title row when titles are shown.
struct TIWGridCell
{
    std::string Text;
    std::string Css;
    TIWControl* Control = nullptr;
};

class TIWDBGridRH : public TIWControl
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

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
    virtual void RenderCells(TIWRenderContext& context, TIWHTMLTag& table);

private:
    void escreverLinhas(TIWRenderContext& context, TIWHTMLTag& table);
    void limpar(TIWHTMLTag& tag);
};
