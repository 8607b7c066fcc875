#pragma once
// One list item per row of a data set, each drawn by the page's handler while the data set stands on that row; the data
// set is back on its row afterwards. Texts the handler takes from the data go in as text (AddText), so they are
// escaped; controls it places go through renderControl.
#include "DataSet.h"
#include "IWTHTMLListRH.h"

class TIWDrawDbListRH : public TTIWHTMLListRH
{
public:
    using TTIWHTMLListRH::TTIWHTMLListRH;
    TDataSource* DataSource = nullptr;
    std::function<void(TIWHTMLTag& tag, TIWRenderContext& aContext)> OnDrawRow;
    int RowLimit = 0;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};
