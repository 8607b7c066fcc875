/*
 * Builds the list by walking the data set and letting OnDrawRow fill one li per row. Links added
 * through linkDaLinha are recorded in fEscritos, which later finds the control for a clicked name;
 * each render starts that record afresh, even when no row follows.
 */
#include "IWDrawDbListRH.h"

void TIWDrawDbListRH::linkDaLinha(TIWHTMLTag& onde, TIWGridLink link, TIWRenderContext& context, std::string nome)
{
    std::string marcacao;
    fEscritos.escreverLink(marcacao, context, std::move(link), {}, std::move(nome));
    onde.AddRawHTML(marcacao);
}

TIWControl* TIWDrawDbListRH::WrittenControl(std::string_view htmlName)
{
    return fEscritos.controle(htmlName);
}

void TIWDrawDbListRH::ForEachWrittenControl(
    const std::function<void(const std::string& htmlName, const TIWControl& control)>& each)
{
    fEscritos.paraCada(each);
}

std::unique_ptr<TIWHTMLTag> TIWDrawDbListRH::RenderHTML(TIWRenderContext& context)
{
    auto lista = TTIWHTMLListRH::RenderHTML(context);
    lista->ClearContents();
    lista->AddClass("lista-linhas");
    // The clicks of the links of the render before are answered no more.
    fEscritos.comecar();
    TDataSet* ds = DataSource ? DataSource->DataSet : nullptr;
    if (!ds || !ds->Active() || !OnDrawRow)
        return lista;
    // The loop moves the data set's own cursor, so the row number is kept here and set back
    // afterwards when above zero.
    const int posicao = ds->RecNo();
    int linhas = 0;
    for (ds->First(); !ds->Eof() && (RowLimit <= 0 || linhas < RowLimit); ds->Next())
    {
        ++linhas;
        OnDrawRow(lista->AddTag("li"), context);
    }
    if (posicao > 0)
        ds->setRecNo(posicao);
    return lista;
}
