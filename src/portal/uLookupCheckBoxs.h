#pragma once
// A region of check boxes built from (id, title, checked) entries, and the captions of the boxes checked. The boxes
// belong to this component, so they keep their state when the region is drawn again.
#include "IWCheckboxRH.h"
#include "IWComponent.h"

#include <vector>

class TIWRegion;

struct TControlChecks
{
    TIWCheckboxRH* checkBox = nullptr;
    int32_t id = 0;
    bool checked = false;
};

class TLookupCheckboxs : public TIWComponent
{
public:
    using TIWComponent::TIWComponent;
    ~TLookupCheckboxs() override;

    void add(int id, const std::string& title, bool checked);
    void draw(bool withRegion);
    void remove(int id);
    TIWCheckboxRH* getCheckBox(int id) const;
    std::vector<std::string> getResult() const;
    void refresh();
    void setEnabled(bool enabled);
    void setCssContainer(const std::string& css) { fCssContainer = css; }
    void setCssRegionCheck(const std::string& css) { fCssRegionCheck = css; }
    // What the names of the boxes added next start with (a page with two sets of boxes of the same ids).
    void setPrefixoNomes(std::string prefixo) { fPrefixoNomes = std::move(prefixo); }
    // The region to place on the page (null before draw).
    TIWRegion* getRegion() const { return masterRegion; }
    void ClearControls();

    int Left = 0, Top = 0, Height = 0, Width = 0, TabOrder = 0;

private:
    void regiao(TIWRegion& region, bool mestre);

    bool fEnabled = true;
    std::vector<TControlChecks> aChecks;
    TIWRegion* masterRegion = nullptr;
    std::string fCssContainer;
    std::string fCssRegionCheck;
    std::string fPrefixoNomes;
    int fSequencia = 0;
};
