/*
 * Saves connection settings into an INI text while keeping the rest of the file.
 * gravarArquivoConexao encrypts the password, reads the present file if there is one, has
 * textoComConexao build the new text in memory, and hands that to gravarArquivoPrivado, which
 * fills a temporary file and renames it over the target. Failures while reading or writing come
 * out as EBaseException with the reason in Portuguese.
 */
#include "uArquivoConexao.h"

#include "Texto.h"
#include "uConnection.h"
#include "uEncrypt.h"
#include "uExceptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

std::string motivo(int erro)
{
    switch (erro)
    {
    case EACCES:
    case EPERM:
        return "sem permissão";
    case ENOENT:
    case ENOTDIR:
    case EEXIST: // a file where the folder should be
        return "a pasta não existe ou não é uma pasta";
    case ENOSPC:
        return "disco cheio";
    case EROFS:
        return "sistema de arquivos somente leitura";
    default:
        return std::strerror(erro);
    }
}

[[noreturn]] void falha(const std::filesystem::path& arquivo, int erro)
{
    throw EBaseException("Não foi possível gravar " + arquivo.string() + ": " + motivo(erro) + ".");
}

// An existing file that cannot be read is never taken for an empty one: writing over it would lose its sections.
std::string lerTexto(const std::filesystem::path& arquivo)
{
    std::ifstream in(arquivo, std::ios::binary);
    if (!in)
        throw EBaseException("Não foi possível ler " + arquivo.string() + ": " + motivo(errno) + ".");
    std::ostringstream texto;
    texto << in.rdbuf();
    return texto.str();
}

} // namespace

void gravarArquivoPrivado(const std::filesystem::path& arquivo, const std::string& conteudo)
{
    std::error_code ec;
    if (arquivo.has_parent_path())
        std::filesystem::create_directories(arquivo.parent_path(), ec);
    if (ec)
        falha(arquivo, ec.value());
    // mkstemp creates the file for its owner alone, so there is no moment in which another user could open it; the
    // rename then replaces the old file whole, so a failure half-way leaves the old one as it was.
    std::string temporario = arquivo.string() + ".XXXXXX";
    // mkstemp replaces the X's in place, so temporario holds the real name from here on. It sits
    // beside the target because rename cannot move a file between file systems.
    const int fd = mkstemp(temporario.data());
    if (fd < 0)
        falha(arquivo, errno);
    size_t escrito = 0;
    int erro = 0;
    while (escrito < conteudo.size() && !erro)
    {
        // write may take fewer bytes than asked, so each round goes on from escrito. A call
        // interrupted by a signal (EINTR) neither advances nor sets erro, and is simply tried
        // again.
        const ssize_t n = ::write(fd, conteudo.data() + escrito, conteudo.size() - escrito);
        if (n < 0 && errno != EINTR)
            erro = errno;
        else if (n > 0)
            escrito += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename; otherwise a crash could leave the final name
    // pointing at an incomplete file.
    if (!erro && ::fsync(fd) != 0)
        erro = errno;
    // close comes first in the condition so that the descriptor is released after a failed write
    // too; the !erro test then keeps the first error as the one reported.
    if (::close(fd) != 0 && !erro)
        erro = errno;
    if (!erro && std::rename(temporario.c_str(), arquivo.c_str()) != 0)
        erro = errno;
    // erro was copied from errno at the failing call, so the unlink cannot change the reason given
    // to the user.
    if (erro)
    {
        ::unlink(temporario.c_str());
        falha(arquivo, erro);
    }
}

std::string textoComConexao(const std::string& atual, const TParametrosConexao& p, const std::string& senhaGravada)
{
    // This is also the order in which keys are written; presente below uses the same indexes.
    const std::pair<const char*, std::string> chaves[] = {{"servidor", p.servidor}, {"porta", p.porta},
                                                          {"usuario", p.usuario},   {"senha", senhaGravada},
                                                          {"schema", p.esquema},    {"banco", PROVEDOR_CONECTAVEL}};
    const std::string cabecalho = "[" + p.database + "]";
    if (atual.empty())
    {
        std::string texto = cabecalho + "\n";
        for (const auto& [chave, valor] : chaves)
            texto += std::string(chave) + "=" + valor + "\n";
        return texto + "debug=\n";
    }

    // Lines are kept with their own endings; a file written on Windows stays so.
    const std::string fimDeLinha = atual.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<std::string> linhas;
    // Each piece keeps its line ending: "a\r\nb" gives "a\r\n" and "b". Only the last piece can
    // lack a newline.
    for (size_t inicio = 0; inicio < atual.size();)
    {
        const size_t fim = atual.find('\n', inicio);
        linhas.push_back(atual.substr(inicio, fim == std::string::npos ? std::string::npos : fim + 1 - inicio));
        inicio = fim == std::string::npos ? atual.size() : fim + 1;
    }
    auto semFim = [](const std::string& linha) {
        std::string s = linha;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        return s;
    };
    // A byte order mark may stand before the first header. Were it not skipped, that section would
    // be missed and the next one overwritten in its place.
    auto ehSecao = [&](const std::string& linha) {
        std::string s = Trim(semFim(linha));
        if (s.rfind("\xEF\xBB\xBF", 0) == 0)
            s.erase(0, 3);
        return !s.empty() && s.front() == '[';
    };

    size_t secao = 0;
    while (secao < linhas.size() && !ehSecao(linhas[secao]))
        ++secao;
    if (secao == linhas.size())
    {
        // No section yet: the connection goes after whatever the file holds.
        std::string texto = atual;
        if (texto.back() != '\n')
            texto += fimDeLinha;
        // The call with an empty text takes the branch for a new file, so it goes no deeper. The
        // loop steps over the whole inserted ending, or it would find the \n of its own \r\n
        // again.
        std::string nova = textoComConexao("", p, senhaGravada);
        for (size_t i = 0; (i = nova.find('\n', i)) != std::string::npos; i += fimDeLinha.size())
            nova.replace(i, 1, fimDeLinha);
        return texto + nova;
    }

    // The header line is rebuilt from nothing, so a byte order mark found on it has to be put
    // back.
    const bool bom = linhas[secao].rfind("\xEF\xBB\xBF", 0) == 0;
    linhas[secao] = (bom ? "\xEF\xBB\xBF" : "") + cabecalho + fimDeLinha;
    size_t fimSecao = secao + 1;
    while (fimSecao < linhas.size() && !ehSecao(linhas[fimSecao]))
        ++fimSecao;
    bool presente[std::size(chaves)] = {};
    // Starting at the header makes a section without keys receive them right below it.
    size_t ultimaChave = secao;
    for (size_t i = secao + 1; i < fimSecao; ++i)
    {
        const std::string linha = Trim(semFim(linhas[i]));
        // Blank lines and comments do not move ultimaChave, so added keys land before those that
        // close the section, not after them.
        if (linha.empty() || linha[0] == ';')
            continue;
        ultimaChave = i;
        const size_t igual = linha.find('=');
        if (igual == std::string::npos)
            continue;
        // The loop runs for every line, so a key written twice gets the new value in both places.
        for (size_t k = 0; k < std::size(chaves); ++k)
            if (SameText(Trim(linha.substr(0, igual)), chaves[k].first))
            {
                linhas[i] = std::string(chaves[k].first) + "=" + chaves[k].second + fimDeLinha;
                presente[k] = true;
            }
    }
    // The file's last line may have no newline; without one the first added key would be glued to
    // its value.
    if (!linhas[ultimaChave].ends_with('\n'))
        linhas[ultimaChave] += fimDeLinha;
    std::string faltantes;
    for (size_t k = 0; k < std::size(chaves); ++k)
        if (!presente[k])
            faltantes += std::string(chaves[k].first) + "=" + chaves[k].second + fimDeLinha;
    // For database "db", a first section "[a]", "servidor=x", blank line becomes "[db]", the new
    // servidor, the five missing keys and then the blank line.
    linhas[ultimaChave] += faltantes;

    std::string texto;
    for (const std::string& linha : linhas)
        texto += linha;
    return texto;
}

void gravarArquivoConexao(const std::filesystem::path& arquivo, const TParametrosConexao& p)
{
    // The cipher works on the ANSI bytes and its result is stored as UTF-8.
    // TConnection::loadConfig undoes these steps in reverse with the same key, so the two must
    // change together.
    const std::string senha = AnsiParaUtf8(Criptografar(Utf8ParaAnsi(p.senha), getChaveCripto()));
    std::error_code ec;
    const std::string atual = std::filesystem::exists(arquivo, ec) ? lerTexto(arquivo) : std::string();
    gravarArquivoPrivado(arquivo, textoComConexao(atual, p, senha));
}
