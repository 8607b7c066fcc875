#pragma once
// A two-level list of items given as ready markup, with "active" and "open" marks: the side menus and the wizard
// step lists. The items' markup is built by the portal's own code (menu entries), never from data.
#include "IWControls.h"

#include <functional>
#include <memory>
#include <vector>

class TItemList
{
public:
    TItemList(std::string texto, bool ativo) : text(std::move(texto)), active(ativo) {}
    std::string text;
    bool active = false;
    // A control drawn into the item, when the list has a row handler.
    TIWControl* control = nullptr;
    // A control whose element the item's own markup writes (a menu entry's anchor carries the link's id): counted as
    // written, so that its events are taken while the item is shown.
    TIWControl* linkedControl = nullptr;
    std::vector<std::unique_ptr<TItemList>> aChilds;

    bool isParent() const { return !aChilds.empty(); }
    TItemList* add(std::unique_ptr<TItemList> item);
    void limpar() { aChilds.clear(); }
};

class TTIWHTMLListRH : public TIWControl
{
public:
    using TIWControl::TIWControl;
    bool Numbered = false;
    std::function<void(TItemList& item, int rowIndex)> OnRenderRow;

    TItemList* addParent(const std::string& text, bool active);
    TItemList* addChild(TItemList* parent, const std::string& text, bool active);
    void limpar() { fItems.clear(); }
    TItemList* getActiveParentItem() const { return fParentItemActived; }
    TItemList* getActiveChildItem() const { return fChildItemActived; }

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;

private:
    void renderItem(TItemList& item, TIWHTMLTag& pai, TIWRenderContext& context);

    std::vector<std::unique_ptr<TItemList>> fItems;
    int fRowIndex = 0;
    TItemList* fParentItemActived = nullptr;
    TItemList* fChildItemActived = nullptr;
};

// Writes a control that a page's handler places inside a list row or grid cell: a control of the page, so its events
// reach its handler. Null when the control writes nothing.
std::unique_ptr<TIWHTMLTag> renderControl(TIWControl& control, TIWRenderContext& context);
