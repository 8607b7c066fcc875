#pragma once
// The information pop-up of grid cells and list rows: an anchor whose tooltip holds lines of a title and a text, shown
// on small screens as a "more information" button. Lines keep the order they were added in; their texts are escaped
// for the tooltip's markup (and once more as the attribute's value).
#include "IWHTMLTag.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDrawPopUpGrid
{
public:
    explicit TDrawPopUpGrid(bool drawIcon) : fDrawIcon(drawIcon) {}

    // A title already present keeps its first text.
    void addInfo(const std::string& titulo, const std::string& texto);
    void setCSS(const std::string& css) { fCss = css; }
    std::unique_ptr<TIWHTMLTag> getHTMLObj() const;
    std::string getHTML(bool onlyMobile) const;

private:
    std::vector<std::pair<std::string, std::string>> aLines;
    bool fDrawIcon;
    std::string fCss;
};
