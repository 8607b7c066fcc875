#pragma once
// A grid's or a list's links as a test's browser finds them on a page: the HTML name (LNKGRID...) that an event posts,
// found by the caption the person reads, by the button of the row that shows a text or by the row. The texts are
// matched literally, as the page shows them (escaped for HTML where the page escapes them); each function answers an
// empty name when the page has no such link.
#include <regex>
#include <string>
#include <utility>
#include <vector>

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

// The first grid link whose content holds the text, inside the elements it holds too (an icon before its caption).
inline std::string linkQueContem(const std::string& pagina, const std::string& trecho)
{
    return primeiro(pagina, "id=\"(LNKGRID[0-9A-F]+)\"[^>]*>(?:(?!</a>).)*" + literal(trecho));
}

// The first grid link of the class (a row's button: "btn btn-danger" deletes, "btn btn-default" shows...).
inline std::string linkDaClasse(const std::string& pagina, const std::string& classe)
{
    return primeiro(pagina, "id=\"(LNKGRID[0-9A-F]+)\"[^>]*" + literal(classe));
}

// Every grid link whose opening tag holds the text (an attribute whole: class="btn btn-danger", title="Excluir"), in
// page order: a list's buttons of one kind, row by row.
inline std::vector<std::string> linksCom(const std::string& pagina, const std::string& trecho)
{
    std::vector<std::string> ids;
    const std::regex re("id=\"(LNKGRID[0-9A-F]+)\"[^>]*" + literal(trecho));
    for (auto it = std::sregex_iterator(pagina.begin(), pagina.end(), re); it != std::sregex_iterator(); ++it)
        ids.push_back((*it)[1].str());
    return ids;
}

// The first grid link of the class after the first cell that shows the text, whole: the button of that row when the
// text is the row's.
inline std::string botaoDaLinha(const std::string& pagina, const std::string& texto, const std::string& classe)
{
    const size_t celula = pagina.find(">" + texto + "<");
    if (celula == std::string::npos)
        return {};
    return linkDaClasse(pagina.substr(celula), classe);
}

// The first grid link of the first table row that holds the text (a cell's text, a badge's class), before or after
// it.
inline std::string linkDaLinhaCom(const std::string& pagina, const std::string& trecho)
{
    for (size_t inicio = pagina.find("<tr"); inicio != std::string::npos; inicio = pagina.find("<tr", inicio + 1))
    {
        const std::string linha = pagina.substr(inicio, pagina.find("</tr>", inicio) - inicio);
        if (linha.find(trecho) != std::string::npos)
            if (std::string link = primeiro(linha, "id=\"(LNKGRID[0-9A-F]+)\""); !link.empty())
                return link;
    }
    return {};
}

// The opening tag of the link of that id (empty when the page has none): whether it is disabled, its class.
inline std::string aberturaDoLink(const std::string& pagina, const std::string& nome)
{
    const size_t inicio = pagina.find("<a id=\"" + nome + "\"");
    return inicio == std::string::npos ? std::string() : pagina.substr(inicio, pagina.find('>', inicio) + 1 - inicio);
}

// Every grid link of the page with its caption (the first text inside it, empty for an icon alone), in page order.
inline std::vector<std::pair<std::string, std::string>> todosOsLinks(const std::string& pagina)
{
    std::vector<std::pair<std::string, std::string>> links;
    static const std::regex re("id=\"(LNKGRID[0-9A-F]+)\"[^>]*>(?:<(?!/a>|a )[^>]*>)*([^<]*)");
    for (auto it = std::sregex_iterator(pagina.begin(), pagina.end(), re); it != std::sregex_iterator(); ++it)
        links.emplace_back((*it)[1].str(), (*it)[2].str());
    return links;
}

// The page with the numbers of its cell links and spans left out (LNKGRID, LBLCELULA): markup compared whole.
inline std::string semNumerosDeCelula(const std::string& pagina)
{
    static const std::regex numerados("(LBLCELULA|LNKGRID)[0-9A-F]{12}");
    return std::regex_replace(pagina, numerados, "$1");
}

} // namespace link_grade
