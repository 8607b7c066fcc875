#pragma once
// One list item per row of a data set, each drawn by the page's handler while the data set stands on that row; the data
// set is back on its row afterwards. Texts the handler takes from the data go in as text (AddText), so they are
// escaped; controls it places go through renderControl, and a row's link goes through linkDaLinha, written as a grid
// cell's link is: no control is made for it, and the list answers its click until its next render.
#include "DataSet.h"
#include "IWControlesEscritos.h"
#include "IWTHTMLListRH.h"
#include "IWWrittenControls.h"

class TIWDrawDbListRH : public TTIWHTMLListRH, public IIWWrittenControls
{
public:
    using TTIWHTMLListRH::TTIWHTMLListRH;
    TDataSource* DataSource = nullptr;
    std::function<void(TIWHTMLTag& tag, TIWRenderContext& aContext)> OnDrawRow;
    int RowLimit = 0;

    // Appends the row's link to the element, under the id given (a row's own name, such as a notice's) or a new cell
    // name.
    void linkDaLinha(TIWHTMLTag& onde, TIWGridLink link, TIWRenderContext& context, std::string nome = {});

    IIWWrittenControls* AsWrittenControls() override { return this; }
    TIWControl* WrittenControl(std::string_view htmlName) override;
    void ForEachWrittenControl(
        const std::function<void(const std::string& htmlName, const TIWControl& control)>& each) override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;

private:
    TControlesEscritos fEscritos{*this};
};
