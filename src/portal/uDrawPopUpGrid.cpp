#include "uDrawPopUpGrid.h"

#include <algorithm>

void TDrawPopUpGrid::addInfo(const std::string& titulo, const std::string& texto)
{
    if (std::none_of(aLines.begin(), aLines.end(), [&](const auto& l) { return l.first == titulo; }))
        aLines.emplace_back(titulo, texto);
}

std::unique_ptr<TIWHTMLTag> TDrawPopUpGrid::getHTMLObj() const
{
    auto a = std::make_unique<TIWHTMLTag>("a");
    if (aLines.empty())
        return a;
    std::string linhas;
    for (const auto& [titulo, texto] : aLines)
        linhas +=
            "<h6><b>" + HTMLEncode(titulo) + ":</b> <small><em><b>" + HTMLEncode(texto) + "</b></em></small></h6>";
    a->AddStringParam("class", fCss.empty() ? "visible-xs btn btn-default btn-more-info" : fCss);
    a->AddStringParam("rel", "tooltip");
    a->AddStringParam("data-placement", "right");
    a->AddStringParam("data-html", "true");
    a->AddStringParam("data-container", "body");
    a->AddStringParam("data-original-title", linhas);
    if (fDrawIcon)
        a->AddTag("i").AddStringParam("class", "fa fa-info");
    return a;
}

std::string TDrawPopUpGrid::getHTML(bool onlyMobile) const
{
    if (aLines.empty())
        return {};
    std::string html = onlyMobile ? "<p class=\"hidden-xs text-center\"></p>" : "";
    return html + "\r\n" + getHTMLObj()->Render();
}
