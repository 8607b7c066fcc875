#pragma once
// The tests read their PDFs back with the poppler tools; these run a tool and collect what it prints.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// Everything the command writes, standard error included, so a failing tool shows its complaint in the assertion.
inline std::string saidaComando(const std::string& comando)
{
    std::string saida;
    FILE* p = popen((comando + " 2>&1").c_str(), "r");
    if (!p)
        return saida;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        saida.append(buf, n);
    pclose(p);
    return saida;
}

// The text of a PDF held in memory: written to `arquivo`, read with pdftotext and its `opcoes`, then removed.
inline std::string textoPdf(const std::string& pdf, const std::filesystem::path& arquivo, const std::string& opcoes)
{
    std::ofstream(arquivo, std::ios::binary) << pdf;
    std::string saida = saidaComando("pdftotext " + opcoes + " -enc UTF-8 '" + arquivo.string() + "' -");
    std::filesystem::remove(arquivo);
    return saida;
}
