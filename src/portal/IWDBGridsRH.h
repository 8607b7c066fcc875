#pragma once
// A data set as a plain HTML table for the theme and the browser's table plug-in: titles in a thead with th cells,
// optional ids on rows ("G0row" + row) and cells ("G0c" + column + "r" + row), and hooks for the page on the table,
// the head, each head cell, each row, each cell, and to merge a row into one cell. Cell texts come from the fields'
// display texts and are always escaped; a page that needs markup in a cell places a control there or works on the
// cell's element in OnHTMLDrawCell. Controls placed in cells are written as controls of the page, so their events
// reach their handlers. A control of the page made for the cell alone (named by nomeControleCelula: criarLinkGrid's
// links, criarRotuloHtml's markup) is written and freed at once: the grid keeps what its link's click needs (its id,
// the row's reference in its hint, the handler, the confirmation) until its next render and answers the click with a
// link of its own carrying them, so a page of hundreds of such cells keeps no control per cell between its requests.
// A cell's Link or Markup does the same without a control at all: the grid writes them as such a link or label would
// be written, and answers the link's click the same way.
#include "DataSet.h"
#include "IWControlesEscritos.h"
#include "IWControls.h"
#include "IWWrittenControls.h"

#include <functional>
#include <optional>
#include <unordered_map>

// The name of a control made for one grid cell of one render: the prefix (kPrefixoLinkCelula or
// kPrefixoRotuloCelula) and a number of the process, so that it is never another control's.
inline constexpr const char* kPrefixoLinkCelula = "lnkGrid";
inline constexpr const char* kPrefixoRotuloCelula = "lblCelula";
std::string nomeControleCelula(const char* prefixo);

struct TIWDBGridColumn
{
    std::string DataField;
    std::string Title;
    std::string Css;
};

// A link of one cell, written by the grid as criarLinkGrid's link with these properties would be; its click reaches
// OnClick with a sender whose Hint is this Hint.
struct TIWGridLink
{
    std::string Hint;
    std::string Caption;
    std::string Css;
    std::string Confirmation;
    TNotifyEvent OnClick;
    bool Enabled = true;
};

// What one cell will show; OnRenderCell may change it. Row 0 is the title row when titles are shown. A control takes
// the place of a link, a link that of markup, and markup that of the text.
struct TIWGridCell
{
    std::string Text;
    std::string Css;
    TIWControl* Control = nullptr;
    std::optional<TIWGridLink> Link;
    // Trusted markup, written in a span of its own as criarRotuloHtml's label with it would be.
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

    TIWControl* WrittenControl(std::string_view htmlName) override;
    void ForEachWrittenControl(
        const std::function<void(const std::string& htmlName, const TIWControl& control)>& each) override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
    virtual void RenderCells(TIWRenderContext& context, TIWHTMLTag& table);

private:
    void escreverLinhas(TIWRenderContext& context, TIWHTMLTag& table);
    void limpar(TIWHTMLTag& tag);
    // Whether the cell's control was made for it alone by the grid's page (`pagina`, the grid's OwnerForm()).
    bool controleUnico(const TIWControl& controle, const TIWAppForm* pagina) const;

    // The controls made for one cell alone, written and freed after the table, their links' clicks kept.
    TControlesEscritos fEscritos{*this};
};
