#pragma once
// One-line inputs of the portal with HTML5 input types and placeholders. TIWDBEditRH edits a field of a data set: it
// shows the field's text and, while the data set is being edited, writes what the browser posts back into it.
#include "DataSet.h"
#include "IWControls.h"

class TIWEditRH : public TIWEdit
{
public:
    using TIWEdit::TIWEdit;
    std::string InputType = "text";
    std::string PlaceHolder;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

class TIWDBEditRH : public TIWEdit
{
public:
    using TIWEdit::TIWEdit;
    std::string InputType;
    std::string PlaceHolder;
    TDataSource* DataSource = nullptr;
    std::string DataField;

    void SetSubmitValue(const TIWRequestValues& values) override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

class TIWMemoRH : public TIWMemo
{
public:
    using TIWMemo::TIWMemo;
    int Rows = 3;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

class TIWDBMemoRH : public TIWMemo
{
public:
    using TIWMemo::TIWMemo;
    int Rows = 3;
    TDataSource* DataSource = nullptr;
    std::string DataField;

    void SetSubmitValue(const TIWRequestValues& values) override;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

// Writes a posted text into the bound field when its data set is being edited; elsewhere the post changes nothing.
void gravarCampoEditado(TDataSource* dataSource, const std::string& dataField, const std::string& texto);
