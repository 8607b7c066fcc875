#include "IWDrawDbListRH.h"

std::unique_ptr<TIWHTMLTag> TIWDrawDbListRH::RenderHTML(TIWRenderContext& context)
{
    auto lista = TTIWHTMLListRH::RenderHTML(context);
    lista->ClearContents();
    lista->AddClass("lista-linhas");
    TDataSet* ds = DataSource ? DataSource->DataSet : nullptr;
    if (!ds || !ds->Active() || !OnDrawRow)
        return lista;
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
