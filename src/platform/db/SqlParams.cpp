#include "SqlParams.h"

#include "DbTypes.h"

#include <array>
#include <cctype>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace
{

bool inicioNome(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool parteNome(char c)
{
    return inicioNome(c) || c == '$';
}

// The end of a quoted run that starts at i (the opening quote); a doubled quote stays inside.
size_t fimAspas(std::string_view s, size_t i, char aspa)
{
    for (size_t j = i + 1; j < s.size(); ++j)
        if (s[j] == aspa)
        {
            if (j + 1 < s.size() && s[j + 1] == aspa)
                ++j;
            else
                return j + 1;
        }
    return s.size();
}

// A dollar quote "$tag$" at i: answers the position after the closing tag, or npos when i starts no dollar quote.
size_t fimDolar(std::string_view s, size_t i)
{
    size_t j = i + 1;
    while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
        ++j;
    if (j >= s.size() || s[j] != '$')
        return std::string_view::npos;
    if (j > i + 1 && std::isdigit(static_cast<unsigned char>(s[i + 1])))
        return std::string_view::npos; // "$1" is a positional parameter, not a tag
    const std::string_view tag = s.substr(i, j - i + 1);
    const size_t fim = s.find(tag, j + 1);
    return fim == std::string_view::npos ? s.size() : fim + tag.size();
}

// The characters that may start a quote, a comment, a dollar quote or a marker.
constexpr auto kEspecial = [] {
    std::array<bool, 256> t{};
    for (const unsigned char c : std::string_view("'\"-/$:"))
        t[c] = true;
    return t;
}();

} // namespace

TSqlComParametros ParseSQLParams(std::string_view s)
{
    TSqlComParametros r;
    r.sql.reserve(s.size() + 8);
    std::vector<std::string_view> distintos;
    size_t i = 0;
    while (i < s.size())
    {
        // Plain text up to the next character that may start a quote, a comment or a marker goes over at once.
        size_t fimTexto = i;
        while (fimTexto < s.size() && !kEspecial[static_cast<unsigned char>(s[fimTexto])])
            ++fimTexto;
        if (fimTexto != i)
        {
            r.sql.append(s.substr(i, fimTexto - i));
            i = fimTexto;
            continue;
        }
        const char c = s[i];
        size_t fim = i + 1;
        if (c == '\'' || c == '"')
            fim = fimAspas(s, i, c);
        else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-')
        {
            fim = s.find('\n', i);
            fim = fim == std::string_view::npos ? s.size() : fim;
        }
        else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*')
        {
            fim = s.find("*/", i + 2);
            fim = fim == std::string_view::npos ? s.size() : fim + 2;
        }
        else if (c == '$' && (i == 0 || !parteNome(s[i - 1])))
        {
            const size_t f = fimDolar(s, i);
            if (f != std::string_view::npos)
                fim = f;
        }
        else if (c == ':' && i + 1 < s.size() && (s[i + 1] == ':' || s[i + 1] == '='))
            fim = i + 2;
        else if (c == ':' && i + 1 < s.size() && inicioNome(s[i + 1]) && (i == 0 || s[i - 1] != ':'))
        {
            size_t j = i + 1;
            while (j < s.size() && inicioNome(s[j]))
                ++j;
            const std::string_view nome = s.substr(i + 1, j - i - 1);
            int pos = -1;
            for (size_t k = 0; k < distintos.size(); ++k)
                if (SameText(distintos[k], nome))
                    pos = static_cast<int>(k);
            if (pos < 0)
            {
                pos = static_cast<int>(distintos.size());
                distintos.push_back(nome);
            }
            r.nomes.emplace_back(nome);
            r.posicoes.push_back(pos);
            r.sql += '$';
            r.sql += std::to_string(pos + 1);
            i = j;
            continue;
        }
        r.sql.append(s.substr(i, fim - i));
        i = fim;
    }
    r.quantidade = static_cast<int>(distintos.size());
    return r;
}

namespace
{

// The kept parses in two generations: a text is looked up in the current one, then in the one before, from which it
// moves to the current. When the current reaches its bound it becomes the one before, and the one before it goes: the
// texts run lately stay, those not run for a generation are dropped, and no lookup pays for an order of use.
constexpr size_t MAX_BYTES_GERACAO = 1 << 20;
// A text longer than this is parsed at each run: it is likely made of values, and would take a generation alone.
constexpr size_t MAX_BYTES_TEXTO = 16 << 10;

struct TParsesGuardados
{
    using TGeracao = std::unordered_map<std::string, std::shared_ptr<const TSqlComParametros>>;
    std::mutex trava;
    TGeracao atual, anterior;
    size_t bytesAtual = 0;

    // Under the lock. Answers the generation dropped to make room, for the caller to free once it let go of the lock.
    TGeracao guardar(const std::string& sql, std::shared_ptr<const TSqlComParametros> p)
    {
        TGeracao descartada;
        // The text twice (the key and the rewritten one) and what the table and the entry take besides.
        const size_t bytes = 2 * sql.size() + 128;
        if (bytesAtual + bytes > MAX_BYTES_GERACAO)
        {
            descartada = std::exchange(anterior, std::exchange(atual, {}));
            bytesAtual = 0;
        }
        if (atual.try_emplace(sql, std::move(p)).second)
            bytesAtual += bytes;
        return descartada;
    }
};

TParsesGuardados& parsesGuardados()
{
    static TParsesGuardados g;
    return g;
}

} // namespace

std::shared_ptr<const TSqlComParametros> ParseSQLParamsGuardado(const std::string& sql)
{
    if (sql.size() > MAX_BYTES_TEXTO)
        return std::make_shared<const TSqlComParametros>(ParseSQLParams(sql));
    TParsesGuardados& g = parsesGuardados();
    TParsesGuardados::TGeracao descartada;
    std::unique_lock trava(g.trava);
    if (const auto it = g.atual.find(sql); it != g.atual.end())
        return it->second;
    std::shared_ptr<const TSqlComParametros> p;
    if (const auto it = g.anterior.find(sql); it != g.anterior.end())
    {
        p = std::move(it->second);
        g.anterior.erase(it);
    }
    else
    {
        trava.unlock();
        p = std::make_shared<const TSqlComParametros>(ParseSQLParams(sql));
        trava.lock();
    }
    descartada = g.guardar(sql, p);
    trava.unlock();
    return p;
}
