#pragma once
// Reading of ini files (WebConfig.ini): section headers in square brackets, each followed by "key=value" lines.
// Section and key names are matched without regard to case, as the desktop suite's ini reading did; surrounding blanks
// of names and values are dropped.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class TIniFile
{
public:
    // A missing or unreadable file reads as empty.
    explicit TIniFile(const std::filesystem::path& arquivo);

    // The section names in file order.
    std::vector<std::string> ReadSections() const;
    bool SectionExists(const std::string& secao) const;
    std::string ReadString(const std::string& secao, const std::string& chave, const std::string& padrao) const;

private:
    struct TSecao
    {
        std::string nome;
        std::vector<std::pair<std::string, std::string>> valores;
    };
    const TSecao* secao(const std::string& nome) const;
    std::vector<TSecao> fSecoes;
};
