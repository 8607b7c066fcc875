#include "wFuncoesWeb.h"

#include "IWAppForm.h"
#include "IWApplication.h"
#include "IWHTMLTag.h"
#include "IWServer.h"
#include "wConstantes.h"

#include <filesystem>

namespace
{

std::string linkCss(const std::string& href)
{
    return "<link type=\"text/css\" rel=\"stylesheet\" href=\"" + HTMLEncode(href) + "\" />";
}

// Only a plain file name names a style sheet: nothing may lead the link or the file check out of the folder.
bool nomeSimples(const std::string& nome)
{
    return !nome.empty() && nome.find_first_of("/\\\"<>") == std::string::npos && nome != "." && nome != "..";
}

} // namespace

void setExtraHeaderPadrao(std::vector<std::string>& extraHeader)
{
    const std::string u = HTMLEncode(URL_BASE());
    // The master templates carry the charset, the viewport and every style sheet and script that ships; the fonts
    // are the system's own, so nothing here loads from outside the portal.
    for (const char* linha :
         {"<meta name=\"description\" content=\"\">", "<meta name=\"author\" content=\"\">", "<!-- FAVICONS -->"})
        extraHeader.emplace_back(linha);
    extraHeader.push_back("<link rel=\"shortcut icon\" href=\"" + u +
                          "/files/img/favicon.ico\" type=\"image/x-icon\">");
    extraHeader.push_back("<link rel=\"icon\" href=\"" + u + "/files/img/favicon.ico\" type=\"image/x-icon\">");
    for (const char* linha :
         {"<!-- iOS web-app metas : hides Safari UI Components and Changes Status Bar Appearance -->",
          "<meta name=\"apple-mobile-web-app-capable\" content=\"yes\">",
          "<meta name=\"apple-mobile-web-app-status-bar-style\" content=\"black\">"})
        extraHeader.emplace_back(linha);
}

void addCssExtraHeader(TIWAppForm* form, const std::string& nomeArquivoCss)
{
    if (!form || !nomeSimples(nomeArquivoCss))
        return;
    form->ExtraHeader.push_back(linkCss(URL_BASE() + "/files/kv9/css/" + nomeArquivoCss));
    const std::string& pasta = form->Application().Server().Options().filesDir;
    std::error_code ec;
    if (!pasta.empty() &&
        std::filesystem::is_regular_file(std::filesystem::path(pasta) / "kv9" / "css" / "custom" / nomeArquivoCss, ec))
        form->ExtraHeader.push_back(linkCss(URL_BASE() + "/files/kv9/css/custom/" + nomeArquivoCss));
}
