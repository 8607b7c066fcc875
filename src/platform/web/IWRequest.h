#pragma once
// What the framework knows of one HTTP request and what it answers, independent of the listener that carries them.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TIWPrivateFile;

// A file the browser sent. Its content was received into an owner-only temporary file, removed once the last copy of
// this goes: the request's values hold it for the event, an upload control for that event only.
struct TIWUploadedFile
{
    std::string fileName;
    std::string contentType;
    std::shared_ptr<TIWPrivateFile> file;
    // The bytes the browser sent; more than the file holds when they went over the limit and the rest was dropped.
    uint64_t size = 0;

    std::string Path() const;
};

// The values a page posted: form fields by name (a name may repeat) and uploaded files.
class TIWRequestValues
{
public:
    std::multimap<std::string, std::string> fields;
    std::multimap<std::string, TIWUploadedFile> files;

    bool Has(std::string_view name) const { return fields.find(std::string(name)) != fields.end(); }
    std::optional<std::string> Value(std::string_view name) const;
    std::vector<std::string> Values(std::string_view name) const;
    const TIWUploadedFile* File(std::string_view name) const;
};

class TIWRequest
{
public:
    std::string method; // "GET", "POST"...
    std::string path;   // without the query
    std::map<std::string, std::string> query;
    std::map<std::string, std::string> headers; // names in lower case
    TIWRequestValues values;
    std::string peerAddress;
    bool https = false;
    // The base URL configured for the installation; empty to take each request's own host.
    std::string configuredBaseURL;

    std::string Header(std::string_view lowerName) const;
    std::optional<std::string> Cookie(std::string_view name) const;
    // Scheme and host of the portal as this request reached it (or as configured), without a trailing slash.
    std::string BaseURL() const;
    bool IsHtmx() const { return Header("hx-request") == "true"; }
};

struct TIWCookie
{
    std::string name;
    std::string value;
    std::string path = "/";
    // Unset: a session cookie.
    std::optional<std::chrono::system_clock::time_point> expires;
    bool httpOnly = true;
    bool secure = false;
    std::string sameSite = "Lax";

    std::string SetCookieHeader() const;
};

class TIWResponse
{
public:
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    // A static file's shared copy, answered in place of `body` without being copied: its bytes
    // [sharedFirst, sharedFirst + sharedLength).
    std::shared_ptr<const std::string> sharedBody;
    size_t sharedFirst = 0;
    size_t sharedLength = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<TIWCookie> cookies;
    // The session (its AppID) the answer was made for, when there is one: what of the answer waits for its client
    // counts in that session's share too.
    std::string session;

    void SetHeader(std::string name, std::string value);
    std::string Header(std::string_view name) const;
    // The bytes answered: the shared copy's, when there is one.
    std::string_view Body() const
    {
        return sharedBody ? std::string_view(*sharedBody).substr(sharedFirst, sharedLength) : std::string_view(body);
    }
    void Redirect(const std::string& location, int code = 303);
};

// A time as HTTP writes it ("Sun, 06 Nov 1994 08:49:37 GMT").
std::string HttpDate(std::chrono::system_clock::time_point when);

// Percent-decoding of a URL or a cookie value ('+' stays as it is).
std::string URLDecode(std::string_view text);
