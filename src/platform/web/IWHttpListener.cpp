#include "IWHttpListener.h"

#include "IWPrivateFile.h"
#include "Texto.h"

#include <atomic>
#include <cerrno>
#include <httplib.h>
#include <mutex>
#include <sys/socket.h>

namespace
{

// The library listens with a queue of 5 pending connections, so a burst of browsers opening pages (every request is
// a connection of its own) waits for retransmissions; the queue is widened once the socket is bound.
class TListener : public httplib::Server
{
public:
    void ampliarFilaDeConexoes() { ::listen(svr_sock_, SOMAXCONN); }
};

std::mutex gListenerMutex;
httplib::Server* gListener = nullptr;

TIWRequest toRequest(const httplib::Request& req, const TIWServerOptions& options)
{
    TIWRequest request;
    request.method = req.method;
    request.path = req.path;
    for (const auto& [name, value] : req.params)
        if (req.method != "POST" || req.target.find('?') != std::string::npos)
            request.query.emplace(name, value);
    for (const auto& [name, value] : req.headers)
        request.headers[LowerCase(name)] = value;
    request.peerAddress = req.remote_addr;
    request.configuredBaseURL = options.baseURL;
    // Behind a TLS front end the configured address says how browsers reach the portal.
    request.https = options.baseURL.starts_with("https://");
    if (req.method == "POST" && !req.is_multipart_form_data())
    {
        for (const auto& [name, value] : req.params)
            request.values.fields.emplace(name, value);
    }
    return request;
}

// Reads a POST's body as it arrives: form fields into memory, each file into an owner-only temporary file of the
// server's, so that an upload never sits whole in memory. Beyond the upload limit a file's bytes are counted and
// dropped; the page then says the file is too large. False (with the answer's status set) when the body cannot be
// taken.
bool readBody(const httplib::Request& req, const httplib::ContentReader& reader, TIWRequest& request,
              httplib::Response& res, const TIWServerOptions& options)
{
    if (!req.is_multipart_form_data())
    {
        std::string body;
        if (!reader([&](const char* data, size_t size) {
                body.append(data, size);
                return true;
            }))
            return false;
        httplib::Params params;
        httplib::detail::parse_query_text(body, params);
        for (const auto& [name, value] : params)
            request.values.fields.emplace(name, value);
        return true;
    }
    struct UploadPlace
    {
        TIWServer* server = nullptr;
        ~UploadPlace()
        {
            if (server)
                server->EndUpload();
        }
    } place;
    TIWServer* server = TIWServer::Instance();
    TIWUploadedFile* file = nullptr;
    std::string* field = nullptr;
    bool refused = false;
    const bool ok = reader(
        [&](const httplib::MultipartFormData& part) {
            file = nullptr;
            field = nullptr;
            if (!part.filename.empty())
            {
                if (!place.server)
                {
                    if (!server || !server->BeginUpload())
                    {
                        refused = true;
                        return false;
                    }
                    place.server = server;
                }
                auto received = request.values.files.emplace(
                    part.name, TIWUploadedFile{part.filename, part.content_type,
                                               std::make_shared<TIWPrivateFile>(server->UploadDir(), ""), 0});
                file = &received->second;
            }
            else if (part.content_type.empty())
                field = &request.values.fields.emplace(part.name, std::string())->second;
            return true;
        },
        [&](const char* data, size_t size) {
            if (field)
                field->append(data, size);
            else if (file)
            {
                const uint64_t room = file->size < options.maxUpload ? options.maxUpload - file->size : 0;
                file->file->Write(data, static_cast<size_t>(std::min<uint64_t>(room, size)));
                file->size += size;
            }
            return true;
        });
    for (auto& [part, received] : request.values.files)
        received.file->Close();
    if (refused)
        res.status = 503;
    return ok;
}

void fromResponse(const TIWResponse& response, httplib::Response& res)
{
    res.status = response.status;
    for (const auto& [name, value] : response.headers)
        res.set_header(name, value);
    for (const auto& cookie : response.cookies)
        res.headers.emplace("Set-Cookie", cookie.SetCookieHeader());
    res.set_content(response.body, response.contentType);
}

} // namespace

bool RunHTTPServer(const TIWServerOptions& options, const std::string& host, int port,
                   const std::function<void(int port)>& onListening)
{
    if (!GetExtensionVersion(options))
        return false;
    TListener server;
    const size_t workers = static_cast<size_t>(std::max(1, options.workers));
    server.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // Pages are answered whole and browsers open a connection per request, as the portal always worked.
    server.set_keep_alive_max_count(1);
    // Room for the largest upload and the rest of the form; a bigger body is refused before it is read.
    server.set_payload_max_length(options.maxUpload + 1024 * 1024);
    server.set_read_timeout(30);
    server.set_write_timeout(30);
    // The library's default asks for SO_REUSEPORT, with which a second server on the same port binds too and the
    // kernel splits the requests between them. SO_REUSEADDR alone still lets a restarted server take the port back
    // from connections left in TIME_WAIT, and a second one is refused.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    auto handle = [&options](const httplib::Request& req, httplib::Response& res) {
        // Answers go uncompressed, as the portal always served them: the library would otherwise spend more time
        // compressing a page than rendering it. It decides from the request's Accept-Encoding, which it owns.
        const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
        TIWRequest request = toRequest(req, options);
        TIWResponse response;
        HttpExtensionProc(request, response);
        fromResponse(response, res);
    };
    server.Get(".*", handle);
    server.Post(
        ".*", [&options](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
            const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
            TIWRequest request = toRequest(req, options);
            TIWResponse response;
            try
            {
                if (!readBody(req, reader, request, res, options))
                {
                    response.status = res.status == 503 ? 503 : (res.status == 413 ? 413 : 400);
                    response.contentType = "text/plain; charset=utf-8";
                    response.body = response.status == 503 ? "O servidor está recebendo muitos arquivos agora. Tente "
                                                             "novamente em instantes."
                                    : response.status == 413 ? "Requisição grande demais."
                                                             : "Requisição inválida.";
                    AddSecurityHeaders(response);
                    fromResponse(response, res);
                    return;
                }
            }
            catch (const std::exception& e)
            {
                TIWServer::Log(std::string("erro ao receber um arquivo: ") + e.what());
                response.status = 500;
                response.contentType = "text/plain; charset=utf-8";
                response.body = "Não foi possível receber o arquivo enviado.";
                AddSecurityHeaders(response);
                fromResponse(response, res);
                return;
            }
            HttpExtensionProc(request, response);
            fromResponse(response, res);
        });
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        TIWResponse response;
        response.status = res.status;
        if (res.body.empty())
        {
            response.body = res.status == 413 ? "Requisição grande demais." : "Requisição inválida.";
            response.contentType = "text/plain; charset=utf-8";
        }
        else
        {
            response.body = res.body;
            response.contentType = res.get_header_value("Content-Type");
        }
        AddSecurityHeaders(response);
        fromResponse(response, res);
    });

    int bound = port;
    if (port == 0)
        bound = server.bind_to_any_port(host);
    else if (!server.bind_to_port(host, port))
        bound = -1;
    if (bound < 0)
    {
        const int bindError = errno;
        TerminateExtension();
        errno = bindError;
        return false;
    }
    server.ampliarFilaDeConexoes();
    {
        std::lock_guard lock(gListenerMutex);
        gListener = &server;
    }
    if (onListening)
        onListening(bound);
    server.listen_after_bind();
    {
        std::lock_guard lock(gListenerMutex);
        gListener = nullptr;
    }
    TerminateExtension();
    return true;
}

void StopHTTPServer()
{
    std::lock_guard lock(gListenerMutex);
    if (gListener)
        gListener->stop();
}
