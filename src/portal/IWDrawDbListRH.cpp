#include "IWDrawDbListRH.h"

std::unique_ptr<TIWHTMLTag> TIWDrawDbListRH::escreverDaLinha(TIWControl& controle, TIWRenderContext& context)
{
    controle.Visible = true;
    return fEscritos.escrever(context, controle);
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
    // The controls written for the rows of this render go once the whole list is done, whatever happens to it.
    fEscritos.comecar();
    struct TLiberar
    {
        TControlesEscritos& escritos;
        ~TLiberar() { escritos.liberar(); }
    } liberar{fEscritos};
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
