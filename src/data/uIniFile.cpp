#include "uIniFile.h"

#include "Texto.h"

#include <fstream>

TIniFile::TIniFile(const std::filesystem::path& arquivo)
{
    std::ifstream in(arquivo, std::ios::binary);
    std::string linha;
    bool primeira = true;
    while (std::getline(in, linha))
    {
        if (primeira && linha.rfind("\xEF\xBB\xBF", 0) == 0)
            linha.erase(0, 3); // a byte-order mark written by some editors
        primeira = false;
        linha = Trim(linha);
        if (linha.empty() || linha[0] == ';')
            continue;
        if (linha.front() == '[')
        {
            const size_t fim = linha.find(']');
            fSecoes.push_back({Trim(linha.substr(1, fim == std::string::npos ? std::string::npos : fim - 1)), {}});
            continue;
        }
        const size_t igual = linha.find('=');
        if (igual == std::string::npos || fSecoes.empty())
            continue;
        fSecoes.back().valores.emplace_back(Trim(linha.substr(0, igual)), Trim(linha.substr(igual + 1)));
    }
}

std::vector<std::string> TIniFile::ReadSections() const
{
    std::vector<std::string> r;
    for (const auto& s : fSecoes)
        r.push_back(s.nome);
    return r;
}

const TIniFile::TSecao* TIniFile::secao(const std::string& nome) const
{
    for (const auto& s : fSecoes)
        if (SameText(s.nome, Trim(nome)))
            return &s;
    return nullptr;
}

bool TIniFile::SectionExists(const std::string& nome) const
{
    return secao(nome) != nullptr;
}

std::string TIniFile::ReadString(const std::string& nome, const std::string& chave, const std::string& padrao) const
{
    if (const TSecao* s = secao(nome))
        for (const auto& [k, v] : s->valores)
            if (SameText(k, chave))
                return v;
    return padrao;
}
