#include "uDrawPopUpGrid.h"

#include <algorithm>
#include <string_view>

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

namespace
{

// The text as it stands in the tooltip's attribute: escaped for the tooltip's markup and that escaped again for the
// attribute, in one pass ("<" becomes "&amp;lt;"), the runs between special characters copied whole.
void acrescentarEscapadoDuasVezes(std::string& out, std::string_view texto)
{
    size_t inicio = 0;
    for (size_t i = 0; i < texto.size(); ++i)
    {
        const char* entidade = nullptr;
        switch (texto[i])
        {
        case '&':
            entidade = "&amp;amp;";
            break;
        case '<':
            entidade = "&amp;lt;";
            break;
        case '>':
            entidade = "&amp;gt;";
            break;
        case '"':
            entidade = "&amp;quot;";
            break;
        case '\'':
            entidade = "&amp;#39;";
            break;
        default:
            continue;
        }
        out.append(texto, inicio, i - inicio);
        out += entidade;
        inicio = i + 1;
    }
    out.append(texto, inicio, std::string_view::npos);
}

} // namespace

// Written straight as text, byte for byte what getHTMLObj()->Render() writes: grids call this once per cell, and
// building the element only to turn it into text was a visible share of their render. The tooltip's lines go into
// the attribute already escaped twice, their fixed markup written in its escaped form.
std::string TDrawPopUpGrid::getHTML(bool onlyMobile) const
{
    if (aLines.empty())
        return {};
    size_t tamanho = 320;
    for (const auto& [titulo, texto] : aLines)
        tamanho += 120 + titulo.size() + texto.size();
    std::string html;
    html.reserve(tamanho);
    if (onlyMobile)
        html += "<p class=\"hidden-xs text-center\"></p>";
    html += "\r\n<a class=\"";
    AppendHTMLEncoded(html, fCss.empty() ? "visible-xs btn btn-default btn-more-info" : fCss);
    html += "\" rel=\"tooltip\" data-placement=\"right\" data-html=\"true\" data-container=\"body\" "
            "data-original-title=\"";
    for (const auto& [titulo, texto] : aLines)
    {
        html += "&lt;h6&gt;&lt;b&gt;";
        acrescentarEscapadoDuasVezes(html, titulo);
        html += ":&lt;/b&gt; &lt;small&gt;&lt;em&gt;&lt;b&gt;";
        acrescentarEscapadoDuasVezes(html, texto);
        html += "&lt;/b&gt;&lt;/em&gt;&lt;/small&gt;&lt;/h6&gt;";
    }
    html += '"';
    html += '>';
    if (fDrawIcon)
        html += "<i class=\"fa fa-info\"></i>";
    html += "</a>";
    return html;
}
