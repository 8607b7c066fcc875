/*
 * Adds type, placeholder and rows attributes to the framework's inputs and ties two of them to a
 * data set field. A render loads Text from the field before the base class writes the tag; a post
 * goes the other way, through the base class into Text and then through gravarCampoEditado into
 * the field.
 */
#include "IWEditRH.h"

namespace
{

void aplicarTipoEDica(TIWHTMLTag& tag, const std::string& inputType, const std::string& placeHolder, bool senha)
{
    // A password prompt stays a password field whatever type the page asks for, so its text is never shown.
    if (!inputType.empty() && !senha)
        tag.AddStringParam("type", inputType);
    if (!placeHolder.empty())
        tag.AddStringParam("placeholder", placeHolder);
}

void aplicarLinhas(TIWHTMLTag& tag, int rows)
{
    if (rows > 0)
        tag.AddIntegerParam("rows", rows);
}

} // namespace

void gravarCampoEditado(TDataSource* dataSource, const std::string& dataField, const std::string& texto)
{
    TField* campo = dataSource ? dataSource->campo(dataField) : nullptr;
    if (!campo)
        return;
    // Only edit and insert states take the text. It is compared with Text(), the same form the
    // render showed, so posting an untouched input assigns nothing to the field.
    const TDataSetState estado = dataSource->DataSet->State();
    if ((estado == TDataSetState::dsEdit || estado == TDataSetState::dsInsert) && campo->Text() != texto)
        campo->setAsString(texto);
}

std::unique_ptr<TIWHTMLTag> TIWEditRH::RenderHTML(TIWRenderContext& context)
{
    auto tag = TIWEdit::RenderHTML(context);
    aplicarTipoEDica(*tag, InputType, PlaceHolder, PasswordPrompt);
    return tag;
}

void TIWDBEditRH::SetSubmitValue(const TIWRequestValues& values)
{
    // The base class must run first, since it takes the posted value into Text. A request without
    // this input's name leaves the field alone instead of emptying it.
    TIWEdit::SetSubmitValue(values);
    if (values.Has(HTMLName()) && Enabled && !ReadOnly)
        gravarCampoEditado(DataSource, DataField, Text);
}

std::unique_ptr<TIWHTMLTag> TIWDBEditRH::RenderHTML(TIWRenderContext& context)
{
    TField* campo = DataSource ? DataSource->campo(DataField) : nullptr;
    // The field replaces Text on each render, so a post the field did not take is not shown again;
    // without a field the input is empty.
    Text = campo ? campo->Text() : std::string();
    auto tag = TIWEdit::RenderHTML(context);
    aplicarTipoEDica(*tag, InputType, PlaceHolder, PasswordPrompt);
    return tag;
}

std::unique_ptr<TIWHTMLTag> TIWMemoRH::RenderHTML(TIWRenderContext& context)
{
    auto tag = TIWMemo::RenderHTML(context);
    aplicarLinhas(*tag, Rows);
    return tag;
}

void TIWDBMemoRH::SetSubmitValue(const TIWRequestValues& values)
{
    TIWMemo::SetSubmitValue(values);
    if (values.Has(HTMLName()) && Enabled && !ReadOnly)
        gravarCampoEditado(DataSource, DataField, Text);
}

std::unique_ptr<TIWHTMLTag> TIWDBMemoRH::RenderHTML(TIWRenderContext& context)
{
    TField* campo = DataSource ? DataSource->campo(DataField) : nullptr;
    Text = campo ? campo->Text() : std::string();
    auto tag = TIWMemo::RenderHTML(context);
    aplicarLinhas(*tag, Rows);
    return tag;
}
