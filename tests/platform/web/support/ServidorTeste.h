#pragma once
// The framework's server driven in process: requests built by hand, answers read back, log lines kept. A fixture
// holds one beside its own base (a database fixture, say), starts it with its controller and stops it at tear-down.
#include "IWApplication.h"
#include "IWServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

struct Answer
{
    TIWResponse response;
    std::string cookie; // the session id the answer set, if any
};

class ServidorTeste
{
protected:
    void start(std::unique_ptr<TIWServerControllerBase> controller, TIWServerOptions options = {})
    {
        dir = std::filesystem::temp_directory_path() / ("qx-server-test-" + RandomHex(4));
        std::filesystem::create_directories(dir / "templates");
        std::filesystem::create_directories(dir / "css");
        std::ofstream(dir / "css" / "a.css") << "body{}";
        options.filesDir = dir.string();
        server = std::make_unique<TIWServer>(options, std::move(controller));
        TIWServer::SetLogger([this](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        });
    }

    void stop()
    {
        server.reset();
        TIWServer::SetLogger({});
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }

    Answer get(const std::string& path, const std::string& session = {}, const std::string& host = "portal.local",
               const std::string& method = "GET", const std::string& peer = "10.0.0.1")
    {
        TIWRequest request;
        request.method = method;
        request.peerAddress = peer;
        // An address's query ("/?pagina=3") as the listener splits it: names and values, neither encoded.
        const size_t q = path.find('?');
        request.path = path.substr(0, q);
        if (q != std::string::npos)
            for (size_t i = q + 1; i <= path.size();)
            {
                const size_t fim = std::min(path.find('&', i), path.size());
                const std::string par = path.substr(i, fim - i);
                const size_t igual = par.find('=');
                request.query[par.substr(0, igual)] = igual == std::string::npos ? "" : par.substr(igual + 1);
                i = fim + 1;
            }
        request.headers["host"] = host;
        if (!session.empty())
            request.headers["cookie"] = "outro=1; QXSID=" + session;
        return send(request);
    }

    Answer post(const std::string& session, std::map<std::string, std::string> fields, bool htmx = false,
                std::multimap<std::string, TIWUploadedFile> files = {}, const std::string& path = "/")
    {
        TIWRequest request;
        request.method = "POST";
        request.path = path;
        request.headers["host"] = "portal.local";
        request.headers["cookie"] = "QXSID=" + session;
        if (htmx)
            request.headers["hx-request"] = "true";
        for (auto& [k, v] : fields)
            request.values.fields.emplace(k, v);
        request.values.files = std::move(files);
        return send(request);
    }

    Answer event(const std::string& session, const std::string& control, const std::string& kind = "click",
                 std::map<std::string, std::string> extra = {}, bool htmx = false)
    {
        extra["qx_csrf"] = csrfOf(session);
        extra["qx_control"] = control;
        extra["qx_event"] = kind;
        return post(session, extra, htmx);
    }

    Answer send(TIWRequest& request)
    {
        Answer answer;
        server->Process(request, answer.response);
        for (const auto& cookie : answer.response.cookies)
            if (cookie.name == "QXSID")
                answer.cookie = cookie.value;
        return answer;
    }

    std::string csrfOf(const std::string& session)
    {
        Answer page = get("/", session);
        std::smatch m;
        std::regex re("name=\"qx_csrf\" value=\"([0-9a-f]+)\"");
        return std::regex_search(page.response.body, m, re) ? m[1].str() : std::string();
    }

    std::vector<std::string> logLines()
    {
        std::lock_guard lock(logMutex);
        return log;
    }

    std::filesystem::path dir;
    std::unique_ptr<TIWServer> server;
    std::mutex logMutex;
    std::vector<std::string> log;
};
