#pragma once
// A grid's links as a test's browser finds them on a page: the HTML name (LNKGRID...) that an event posts, found by
// the caption the person reads or by the button of the row that shows a text. The texts are matched literally, as
// the page shows them (escaped for HTML where the page escapes them); each function answers an empty name when the
// page has no such link.
#include <regex>
#include <string>

namespace link_grade
{

// The text as a regular expression that matches it literally.
inline std::string literal(const std::string& texto)
{
    static const std::regex especiais(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(texto, especiais, R"(\$&)");
}

inline std::string primeiro(const std::string& pagina, const std::string& padrao)
{
    std::smatch m;
    return std::regex_search(pagina, m, std::regex(padrao)) ? m[1].str() : std::string();
}

// The first grid link whose caption is the text, whole.
inline std::string linkDe(const std::string& pagina, const std::string& legenda)
{
    return primeiro(pagina, "id=\"(LNKGRID[0-9A-F]+)\"[^>]*>" + literal(legenda) + "<");
}

// The first grid link whose caption holds the text (a caption with a date before it, a process named by its number).
inline std::string linkQueMostra(const std::string& pagina, const std::string& trecho)
{
    return primeiro(pagina, "id=\"(LNKGRID[0-9A-F]+)\"[^>]*>[^<]*" + literal(trecho));
}

// The first grid link of the class (a row's button: "btn btn-danger" deletes, "btn btn-primary" opens...) after the
// first cell that shows the text, whole: the button of that row when the text is the row's.
inline std::string botaoDaLinha(const std::string& pagina, const std::string& texto, const std::string& classe)
{
    const size_t celula = pagina.find(">" + texto + "<");
    if (celula == std::string::npos)
        return {};
    return primeiro(pagina.substr(celula), "id=\"(LNKGRID[0-9A-F]+)\"[^>]*" + literal(classe));
}

} // namespace link_grade
