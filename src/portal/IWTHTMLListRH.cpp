#include "IWTHTMLListRH.h"

#include "IWRenderContext.h"

TItemList* TItemList::add(std::unique_ptr<TItemList> item)
{
    aChilds.push_back(std::move(item));
    return aChilds.back().get();
}

TItemList* TTIWHTMLListRH::addParent(const std::string& text, bool active)
{
    fItems.push_back(std::make_unique<TItemList>(text, active));
    return fItems.back().get();
}

TItemList* TTIWHTMLListRH::addChild(TItemList* parent, const std::string& text, bool active)
{
    return parent ? parent->add(std::make_unique<TItemList>(text, active)) : nullptr;
}

std::unique_ptr<TIWHTMLTag> renderControl(TIWControl& control, TIWRenderContext& context)
{
    control.Visible = true;
    return control.RenderTag(context);
}

void TTIWHTMLListRH::renderItem(TItemList& item, TIWHTMLTag& pai, TIWRenderContext& context)
{
    auto& li = pai.AddTag("li");
    if (!item.text.empty())
        li.AddRawHTML(item.text);
    if (item.linkedControl && TakesInput(*item.linkedControl))
        context.MarkRendered(item.linkedControl->HTMLName());
    if (OnRenderRow)
    {
        OnRenderRow(item, fRowIndex);
        if (item.control)
            if (auto tag = renderControl(*item.control, context))
            {
                tag->RemoveParam("style");
                li.AddTag(std::move(tag));
            }
    }
    if (item.active)
    {
        li.AddClass("active");
        fChildItemActived = &item;
    }
    ++fRowIndex;
    if (item.isParent())
    {
        auto& ul = li.AddTag("ul");
        bool filhoAtivo = false;
        for (auto& filho : item.aChilds)
        {
            renderItem(*filho, ul, context);
            filhoAtivo = filhoAtivo || filho->active;
        }
        if (filhoAtivo)
        {
            // The "active" class is already on an active item's li.
            li.AddClass("open");
            fParentItemActived = &item;
        }
    }
}

std::unique_ptr<TIWHTMLTag> TTIWHTMLListRH::RenderHTML(TIWRenderContext& context)
{
    auto lista = NewTag(Numbered ? "ol" : "ul");
    fRowIndex = 0;
    fParentItemActived = nullptr;
    fChildItemActived = nullptr;
    for (auto& item : fItems)
        renderItem(*item, *lista, context);
    if (!fParentItemActived)
        fParentItemActived = fChildItemActived;
    return lista;
}
