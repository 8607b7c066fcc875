#pragma once
// The questions a page's answer puts to the user, read as a test's browser reads them from the page's script: the
// answer is an event named by the question's id, "sim" or "nao".
#include <regex>
#include <string>

namespace pergunta_teste
{

// The id of the last question the page asks (empty when it asks none).
inline std::string perguntaDe(const std::string& pagina)
{
    static const std::regex pergunta(R"re(qx\.perguntar\("([^"]+)")re");
    std::string id;
    for (std::sregex_iterator it(pagina.begin(), pagina.end(), pergunta), fim; it != fim; ++it)
        id = (*it)[1].str();
    return id;
}

} // namespace pergunta_teste
