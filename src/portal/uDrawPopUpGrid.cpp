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

// Written straight as text, byte for byte what getHTMLObj()->Render() writes: grids call this once per cell, and
// building the element only to turn it into text was a visible share of their render.
std::string TDrawPopUpGrid::getHTML(bool onlyMobile) const
{
    if (aLines.empty())
        return {};
    std::string linhas;
    for (const auto& [titulo, texto] : aLines)
    {
        linhas += "<h6><b>";
        AppendHTMLEncoded(linhas, titulo);
        linhas += ":</b> <small><em><b>";
        AppendHTMLEncoded(linhas, texto);
        linhas += "</b></em></small></h6>";
    }
    std::string html;
    html.reserve(linhas.size() * 2 + 256);
    if (onlyMobile)
        html += "<p class=\"hidden-xs text-center\"></p>";
    html += "\r\n<a class=\"";
    AppendHTMLEncoded(html, fCss.empty() ? "visible-xs btn btn-default btn-more-info" : fCss);
    html += "\" rel=\"tooltip\" data-placement=\"right\" data-html=\"true\" data-container=\"body\" "
            "data-original-title=\"";
    AppendHTMLEncoded(html, linhas);
    html += '"';
    html += '>';
    if (fDrawIcon)
        html += "<i class=\"fa fa-info\"></i>";
    html += "</a>";
    return html;
}
