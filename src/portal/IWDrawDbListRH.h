#pragma once
// One list item per row of a data set, each drawn by the page's handler while the data set stands on that row; the data
// set is back on its row afterwards. Texts the handler takes from the data go in as text (AddText), so they are
// escaped; controls it places go through renderControl, or, when made for the row alone (a row's link or picture),
// through escreverDaLinha: those are freed once the list is written, and the list answers their links' clicks.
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

    // The element of a control the row handler made for its row alone (shown, as renderControl does).
    std::unique_ptr<TIWHTMLTag> escreverDaLinha(TIWControl& controle, TIWRenderContext& context);

    IIWWrittenControls* AsWrittenControls() override { return this; }
    TIWControl* WrittenControl(std::string_view htmlName) override;
    void ForEachWrittenControl(
        const std::function<void(const std::string& htmlName, const TIWControl& control)>& each) override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;

private:
    TControlesEscritos fEscritos{*this};
};
