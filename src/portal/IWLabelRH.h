#pragma once
// Labels of the portal: plain spans for the theme. TIWDBLabelRH shows a field of a data set as the field displays it
// (its display handler or mask), always as text.
#include "DataSet.h"
#include "IWControls.h"

class TIWLabelRH : public TIWLabel
{
public:
    using TIWLabel::TIWLabel;
    // Runs on the label's element in every render, so a page can still adjust the label after an event.
    THTMLTagEvent OnHTMLTagAsync;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

class TIWDBLabelRH : public TIWLabel
{
public:
    using TIWLabel::TIWLabel;
    TDataSource* DataSource = nullptr;
    std::string DataField;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};
