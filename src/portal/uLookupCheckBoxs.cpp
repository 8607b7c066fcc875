/*
 * Keeps a list of check boxes with their ids and initial states, and places them in a region that
 * can be rebuilt. add only creates a box and its entry; draw builds the region and gives the boxes
 * their parent, so a box added later needs another draw. The initial state stays in the entry
 * while the user's choice lives in the box.
 */
#include "uLookupCheckBoxs.h"

#include <algorithm>

TLookupCheckboxs::~TLookupCheckboxs() = default;

// fSequencia only grows, so a name is not repeated even after remove or ClearControls lowers the
// count.
void TLookupCheckboxs::add(int id, const std::string& title, bool checked)
{
    // The count goes into the name so that two entries of one id still get boxes of their own.
    auto* box = Create<TIWCheckboxRH>(fPrefixoNomes + "chk" + std::to_string(id) + std::to_string(aChecks.size() + 1) + "_" +
                                      std::to_string(++fSequencia));
    box->Caption = title;
    box->Checked = checked;
    box->Hint = std::to_string(id);
    box->Enabled = true;
    box->Css = "checkbox";
    box->HasBorderTag = true;
    aChecks.push_back({box, id, checked});
}

void TLookupCheckboxs::regiao(TIWRegion& region, bool mestre)
{
    // The CSS classes are read when the handler runs, so ones set after draw still count; the name
    // is copied now.
    region.OnHTMLTag = [this, mestre, nome = region.Name()](TIWControl*, TIWHTMLTag& tag) {
        tag.ClearParams();
        tag.AddStringParam("id", nome);
        tag.AddClass(fCssRegionCheck);
        if (mestre)
            tag.AddClass(fCssContainer);
    };
}

void TLookupCheckboxs::draw(bool withRegion)
{
    if (masterRegion)
        FreeComponent(masterRegion);
    // Each draw replaces the region, so a pointer taken earlier from getRegion must be fetched
    // again.
    masterRegion = Create<TIWRegion>(Name());
    for (auto& c : aChecks)
        c.checkBox->SetParent(nullptr);
    if (withRegion)
    {
        regiao(*masterRegion, true);
        for (auto& c : aChecks)
        {
            auto* sub = masterRegion->Create<TIWRegion>("reg" + c.checkBox->Name());
            regiao(*sub, false);
            c.checkBox->SetParent(sub);
        }
    }
    else
    {
        for (auto& c : aChecks)
            c.checkBox->SetParent(masterRegion);
    }
    // add creates boxes enabled, so the component's own state is applied again here.
    setEnabled(fEnabled);
}

void TLookupCheckboxs::remove(int id)
{
    auto it = std::find_if(aChecks.begin(), aChecks.end(), [&](const auto& c) { return c.id == id; });
    if (it == aChecks.end())
        return;
    TIWCheckboxRH* box = it->checkBox;
    // The entry goes before the box is freed, so the list holds no dangling pointer. With repeated
    // ids only the first is removed.
    aChecks.erase(it);
    FreeComponent(box);
}

TIWCheckboxRH* TLookupCheckboxs::getCheckBox(int id) const
{
    auto it = std::find_if(aChecks.begin(), aChecks.end(), [&](const auto& c) { return c.id == id; });
    return it == aChecks.end() ? nullptr : it->checkBox;
}

std::vector<std::string> TLookupCheckboxs::getResult() const
{
    std::vector<std::string> result;
    for (const auto& c : aChecks)
        if (c.checkBox->Checked)
            result.push_back(c.checkBox->Caption);
    return result;
}

void TLookupCheckboxs::refresh()
{
    // Returns to the states given to add, discarding the user's changes.
    for (auto& c : aChecks)
        c.checkBox->Checked = c.checked;
}

void TLookupCheckboxs::setEnabled(bool enabled)
{
    fEnabled = enabled;
    for (auto& c : aChecks)
        c.checkBox->Enabled = enabled;
}

void TLookupCheckboxs::ClearControls()
{
    for (auto& c : aChecks)
        FreeComponent(c.checkBox);
    aChecks.clear();
    if (masterRegion)
        FreeComponent(masterRegion);
    // Cleared so that a later draw does not free the region twice.
    masterRegion = nullptr;
}
