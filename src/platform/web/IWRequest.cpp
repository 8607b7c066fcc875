#include "IWRequest.h"

#include "IWPrivateFile.h"
#include "IWProxies.h"
#include "Texto.h"

#include <algorithm>
#include <cctype>
#include <ctime>

std::optional<std::string> TIWRequestValues::Value(std::string_view name) const
{
    auto it = fields.find(std::string(name));
    if (it == fields.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> TIWRequestValues::Values(std::string_view name) const
{
    std::vector<std::string> result;
    auto [first, last] = fields.equal_range(std::string(name));
    for (auto it = first; it != last; ++it)
        result.push_back(it->second);
    return result;
}

std::string TIWUploadedFile::Path() const
{
    return file ? file->Path() : std::string();
}

const TIWUploadedFile* TIWRequestValues::File(std::string_view name) const
{
    auto it = files.find(std::string(name));
    return it == files.end() ? nullptr : &it->second;
}

std::string TIWRequest::Header(std::string_view lowerName) const
{
    auto it = headers.find(std::string(lowerName));
    return it == headers.end() ? std::string() : it->second;
}

std::string ClientAddress(const TIWRequest& request, const std::vector<std::string>& proxies)
{
    const auto confiavel = [&](std::string_view endereco) {
        return std::find(proxies.begin(), proxies.end(), endereco) != proxies.end();
    };
    if (!confiavel(request.peerAddress))
        return request.peerAddress;
    // From the last forwarded address back, the first that is not a proxy's.
    const std::string lista = request.Header("x-forwarded-for");
    size_t fim = lista.size();
    while (fim > 0)
    {
        const size_t virgula = lista.rfind(',', fim - 1);
        const size_t inicio = virgula == std::string::npos ? 0 : virgula + 1;
        std::string_view parte(lista.data() + inicio, fim - inicio);
        while (!parte.empty() && std::isspace(static_cast<unsigned char>(parte.front())))
            parte.remove_prefix(1);
        while (!parte.empty() && std::isspace(static_cast<unsigned char>(parte.back())))
            parte.remove_suffix(1);
        if (!parte.empty() && !confiavel(parte))
            return std::string(parte);
        if (virgula == std::string::npos)
            break;
        fim = virgula;
    }
    return request.peerAddress;
}

namespace
{
// Written before the listener starts, only read afterwards.
std::vector<std::string> gProxies;
} // namespace

void SetTrustedProxies(std::vector<std::string> proxies)
{
    gProxies = std::move(proxies);
}

const std::vector<std::string>& TrustedProxies()
{
    return gProxies;
}

std::optional<std::string> TIWRequest::Cookie(std::string_view name) const
{
    const std::string header = Header("cookie");
    size_t i = 0;
    while (i < header.size())
    {
        size_t end = header.find(';', i);
        if (end == std::string::npos)
            end = header.size();
        std::string_view pair(header.data() + i, end - i);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        size_t eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == name)
            return URLDecode(pair.substr(eq + 1));
        i = end + 1;
    }
    return std::nullopt;
}

std::string TIWRequest::BaseURL() const
{
    if (!configuredBaseURL.empty())
    {
        std::string base = configuredBaseURL;
        while (!base.empty() && base.back() == '/')
            base.pop_back();
        return base;
    }
    std::string host = Header("host");
    // A Host header is only a host name with an optional port; anything else is not used to build addresses.
    for (char c : host)
        if (!(isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
            return {};
    if (host.empty())
        return {};
    return (https ? "https://" : "http://") + host;
}

std::string TIWCookie::SetCookieHeader() const
{
    // The value is percent-encoded outside the characters a cookie value may hold, so that no value can end the
    // attribute or the header line; Cookie() decodes it back.
    static const char* hex = "0123456789ABCDEF";
    std::string line = name + "=";
    for (unsigned char c : value)
    {
        if (c > 0x20 && c < 0x7f && c != '"' && c != ',' && c != ';' && c != '\\' && c != '%')
            line += static_cast<char>(c);
        else
        {
            line += '%';
            line += hex[c >> 4];
            line += hex[c & 15];
        }
    }
    if (!path.empty())
        line += "; Path=" + path;
    if (expires)
    {
        line += "; Expires=";
        line += HttpDate(*expires);
    }
    if (httpOnly)
        line += "; HttpOnly";
    if (secure)
        line += "; Secure";
    if (!sameSite.empty())
        line += "; SameSite=" + sameSite;
    return line;
}

void TIWResponse::SetHeader(std::string name, std::string value)
{
    for (auto& h : headers)
    {
        if (SameText(h.first, name))
        {
            h.second = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

std::string TIWResponse::Header(std::string_view name) const
{
    for (const auto& h : headers)
        if (SameText(h.first, name))
            return h.second;
    return {};
}

void TIWResponse::Redirect(const std::string& location, int code)
{
    status = code;
    SetHeader("Location", location);
    body.clear();
}

std::string URLDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            isxdigit(static_cast<unsigned char>(text[i + 2])))
        {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        }
        else
            out += text[i];
    }
    return out;
}

std::string HttpDate(std::chrono::system_clock::time_point when)
{
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return buf;
}
