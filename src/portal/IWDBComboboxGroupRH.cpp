/*
 * Fills a combo with items that carry a code, a name and a group code, looks them up by text, code
 * or index, and renders them under optgroup elements. Rendering lets the base write a flat list of
 * options, matches each option to its item by value, then rebuilds the list with the ungrouped
 * entries first and the groups after them. Group labels come from the data set of GroupOptions;
 * while it is missing or inactive the flat list is returned as it is.
 */
#include "IWDBComboboxGroupRH.h"

#include "Texto.h"

#include <algorithm>
#include <map>

TGroupItem::TGroupItem(std::string codigo, std::string nome, std::string codigoGrupo, bool itemTodos)
    : fCodigo(std::move(codigo)), fNome(std::move(nome)), fCodigoGrupo(std::move(codigoGrupo)), fIsItemTodos(itemTodos)
{
}

TIWDBComboboxGroupRH::~TIWDBComboboxGroupRH()
{
    // Members are destroyed in reverse order, so the owned data set goes before DataSource; the
    // pointer is cleared while both still exist.
    if (fGroupOptions.OwnDataSet && fGroupOptions.DataSource.DataSet == fGroupOptions.dataSetProprio.get())
        fGroupOptions.DataSource.DataSet = nullptr;
}

TGroupItem* TIWDBComboboxGroupRH::addItem(const std::string& codigo, const std::string& nome,
                                          const std::string& codigoGrupo)
{
    auto item = std::make_unique<TGroupItem>(codigo, nome, codigoGrupo);
    // The combo owns the item; the pointer returned is good only until the item is freed, by Clear
    // for one.
    TGroupItem* raw = item.get();
    AddItem(nome, std::move(item));
    return raw;
}

TGroupItem* TIWDBComboboxGroupRH::addItemTodos(const std::string& nome)
{
    auto item = std::make_unique<TGroupItem>("0", nome, "", true);
    TGroupItem* raw = item.get();
    AddItem(nome, std::move(item));
    return raw;
}

TGroupItem* TIWDBComboboxGroupRH::itemGrupo(int indice) const
{
    // Null for an index out of range, an item without an object, or an object of another type.
    return dynamic_cast<TGroupItem*>(Objects(indice));
}

std::string TIWDBComboboxGroupRH::getItemCodigo(const std::string& descricao) const
{
    // The first match that has a TGroupItem wins; an item of the same text without one is passed
    // over.
    for (int i = 0; i < static_cast<int>(Items.size()); ++i)
        if (ItemText(i) == descricao)
            if (TGroupItem* item = itemGrupo(i))
                return item->getCodigo();
    return {};
}

std::string TIWDBComboboxGroupRH::getItemCodigo(int indice) const
{
    // With nothing selected ItemIndex is -1, so index 0 then gives an empty string.
    TGroupItem* item = itemGrupo(indice == 0 ? ItemIndex : indice);
    return item ? item->getCodigo() : std::string();
}

std::string TIWDBComboboxGroupRH::getItemDescricao(int indice) const
{
    TGroupItem* item = itemGrupo(indice == 0 ? ItemIndex : indice);
    return item ? item->getNome() : std::string();
}

int TIWDBComboboxGroupRH::getItemIndice(const std::string& codigo) const
{
    // Blanks around either code are ignored, so " 12" finds "12"; of repeated codes the first is
    // found.
    const std::string procurado = Trim(codigo);
    for (int i = 0; i < static_cast<int>(Items.size()); ++i)
        if (TGroupItem* item = itemGrupo(i); item && Trim(item->getCodigo()) == procurado)
            return i;
    return -1;
}

std::string TIWDBComboboxGroupRH::getItemDescricaoPorCodigo(const std::string& codigo) const
{
    const int i = getItemIndice(codigo);
    return i < 0 ? std::string() : ItemText(i);
}

bool TIWDBComboboxGroupRH::isGroupOptionsAssigned() const
{
    const TDataSet* ds = fGroupOptions.DataSource.DataSet;
    return ds && ds->Active();
}

std::string TIWDBComboboxGroupRH::rotuloGrupo(const std::string& codigo) const
{
    // The data set is used unchecked: call this only once isGroupOptionsAssigned holds, as
    // RenderHTML does.
    TDataSet* ds = fGroupOptions.DataSource.DataSet;
    if (codigo.empty() || !ds->FindField(fGroupOptions.FieldLink) || !ds->FindField(fGroupOptions.FieldName))
        return {};
    if (!ds->Locate(fGroupOptions.FieldLink, Variant(codigo)))
        return {};
    return ds->FieldByName(fGroupOptions.FieldName).DisplayText();
}

std::unique_ptr<TIWHTMLTag> TIWDBComboboxGroupRH::RenderHTML(TIWRenderContext& context)
{
    // Set before the base renders, so that its markup can carry the class; the test keeps later
    // renders from adding it again.
    if (Css.find("select2") == std::string::npos)
        Css = Css.empty() ? "select2" : "select2 " + Css;
    auto select = TIWComboboxRH::RenderHTML(context);
    if (!isGroupOptionsAssigned())
        return select;

    std::vector<std::unique_ptr<TIWHTMLTag>> topo;
    // Groups in the order of their first item.
    std::vector<std::pair<std::string, std::unique_ptr<TIWHTMLTag>>> grupos;
    // Finds or creates the group of that code; the label counts only on creation. The reference
    // survives growth of the vector, since the element itself is on the heap.
    auto grupo = [&](const std::string& codigo, const std::string& rotulo) -> TIWHTMLTag& {
        auto it = std::find_if(grupos.begin(), grupos.end(), [&](const auto& g) { return g.first == codigo; });
        if (it != grupos.end())
            return *it->second;
        auto tag = std::make_unique<TIWHTMLTag>("optgroup");
        tag->AddStringParam("label", rotulo);
        grupos.emplace_back(codigo, std::move(tag));
        return *grupos.back().second;
    };
    std::map<std::string, int> indicePorValor;
    // For a repeated value emplace keeps the first index, so options sharing a value follow the
    // first item's group.
    for (int i = 0; i < static_cast<int>(Items.size()); ++i)
        indicePorValor.emplace(ItemValue(i), i);

    for (auto& node : select->Contents())
    {
        auto* tag = std::get_if<std::unique_ptr<TIWHTMLTag>>(&node);
        if (!tag)
            continue;
        auto option = std::move(*tag);
        auto it = indicePorValor.find(option->Param("value").value_or(""));
        TGroupItem* item = it == indicePorValor.end() ? nullptr : itemGrupo(it->second);
        // Options that match no TGroupItem are dropped here, a no-selection entry included when
        // its value is no item's.
        if (!item)
            continue;
        const std::string& codigo = item->getCodigoGrupo();
        if (item->isItemTodos() || (codigo.empty() && !AgruparItensSemGrupo))
            topo.push_back(std::move(option));
        else if (codigo.empty())
            grupo("\x01SEM GRUPO", "SEM GRUPO").AddTag(std::move(option));
        else
            grupo(codigo, rotuloGrupo(codigo)).AddTag(std::move(option));
    }
    select->ClearContents();
    // Without this empty option a browser would show the first grouped option as if it were
    // chosen.
    if (topo.empty() && ItemIndex < 0)
    {
        auto& vazio = select->AddTag("option");
        vazio.AddStringParam("value", "-1");
    }
    for (auto& option : topo)
        select->AddTag(std::move(option));
    for (auto& [codigo, tag] : grupos)
        select->AddTag(std::move(tag));
    return select;
}
