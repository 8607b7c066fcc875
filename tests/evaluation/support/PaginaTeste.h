#pragma once
// Reading the evaluation area's pages as a test's browser gets them: a grid's link by its caption, a form control's
// element by its id, and whether an event's answer shows a text (an alert or a question the page's script carries).
#include "IWHTMLTag.h"
#include "IWRequest.h"
#include "LinkGrade.h"

#include <regex>
#include <string>

namespace pagina_teste
{

using link_grade::linkDe;

inline std::string elementoDe(const std::string& pagina, const std::string& id)
{
    std::smatch m;
    std::regex_search(pagina, m, std::regex("<(input|select|textarea)[^>]*id=\"" + id + "\"[^>]*>"));
    return m.size() > 0 ? m[0].str() : std::string();
}

inline bool desabilitado(const std::string& pagina, const std::string& id)
{
    return elementoDe(pagina, id).find("disabled") != std::string::npos;
}

inline bool mostrou(const TIWResponse& r, const std::string& texto)
{
    const std::string js = JavaScriptString(texto);
    return r.body.find(js.substr(1, js.size() - 2)) != std::string::npos;
}

} // namespace pagina_teste
