#include "IWHttpListener.h"

#include "IWPrivateFile.h"
#include "IWRecepcao.h"
#include "IWProxies.h"
#include "IWTemplateFill.h"
#include "PrioridadeThread.h"
#include "Texto.h"
#include "VagasContadas.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <httplib.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <linux/sockios.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <set>
#include <span>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

using TClock = TRelogioRede;

// The answer to a request whose answer finds no room among the bytes waiting for their clients (see reservarResposta).
constexpr std::string_view kRespostasDemais =
    "O servidor está com respostas demais aguardando a leitura agora. Tente novamente em instantes.";
// The path of the POST a worker is reading, while the library routes it as "/".
thread_local std::string tCaminhoDoPost;
// The shared copy of a static file whose bytes a worker is writing (see paraResposta).
thread_local const std::shared_ptr<const std::string>* tCopiaEmEnvio = nullptr;
// Where a worker's answer takes its places among the answers being sent: the reception's rooms, for its connection
// and client.
struct TContaDePendentes
{
    TSalasDaRecepcao& salas;
    TConexao& conexao;
    const std::string& cliente;
};
thread_local const TContaDePendentes* tConta = nullptr;
// Room for an answer's head, beside its body.
constexpr size_t kCabecalhoDaResposta = 8 * 1024;

// Takes, before an answer's first byte, a place among the answers being sent and room for all its bytes (its client's
// share, its session's and the total), by the rule of the rooms (TSala): once written, an answer has the room to wait
// for its client, and is never cut for want of it; only an answer of the client holding the most is taken back, for
// another client's. A static file's bytes take none (they wait in its shared copy). False when there is no room: the
// answer is then a short 503 instead, which the client may ask again. Given back once the answer went out whole.
bool reservarResposta(const TIWResponse& response)
{
    if (!tConta)
        return true;
    const size_t bytes = (response.sharedBody ? 0 : response.body.size()) + kCabecalhoDaResposta;
    TConexao& conexao = tConta->conexao;
    TSalasDaRecepcao& salas = tConta->salas;
    conexao.reservou = salas.Entrar(conexao, TSalaDaRecepcao::envios, tConta->cliente) &&
                       salas.Entrar(conexao, TSalaDaRecepcao::bytesDasRespostas, tConta->cliente, bytes, bytes,
                                    response.session);
    if (!conexao.reservou)
        salas.Sair(conexao, TSalaDaRecepcao::envios);
    return conexao.reservou;
}

// Rewrites a body in chunks that came whole with its head as one of its length (WithoutChunks); false when its chunks
// are malformed: the request is then answered 400, and its connection closes.
bool semPedacos(TConexao& conexao, const TIWServerOptions& options)
{
    std::optional<std::string> semEles = WithoutChunks(conexao.recebido, conexao.Cabecalho().length);
    if (!semEles)
    {
        responder(conexao, respostaCrua(400, "Bad Request", "Requisição inválida.", options));
        return false;
    }
    conexao.recebido = std::move(*semEles);
    conexao.CabecalhoMudou();
    return true;
}

// The library parses a Range field with std::regex, whose matcher recurses once per character: a few kilobytes of
// ranges took megabytes of a worker's stack. Only a single range is ever served, and one needs a few dozen bytes, so
// a longer Range field, or one that lists several ranges, leaves the head before the library reads it: the answer is
// then the whole body.
void tirarIntervalosNaoServidos(TConexao& conexao)
{
    const size_t tamanho = conexao.Cabecalho().length;
    // The usual head has none, and is left as it is.
    const std::string_view head(conexao.recebido.data(), tamanho);
    bool algum = false;
    for (size_t p = head.find('\n'); p != std::string_view::npos && !algum; p = head.find('\n', p + 1))
        algum = head.size() > p + 7 && SameText(head.substr(p + 1, 6), "Range:");
    if (!algum)
        return;
    std::string cabecalho;
    for (size_t inicio = 0; inicio < tamanho;)
    {
        const size_t fim = conexao.recebido.find("\r\n", inicio) + 2;
        const std::string_view linha(conexao.recebido.data() + inicio, fim - inicio);
        const bool naoServido = inicio > 0 && linha.size() > 6 && SameText(linha.substr(0, 6), "Range:") &&
                                (linha.size() > 64 || linha.find(',') != std::string_view::npos);
        if (!naoServido)
            cabecalho += linha;
        inicio = fim;
    }
    conexao.recebido.replace(0, tamanho, cabecalho);
    conexao.CabecalhoMudou();
}

// The stream the library reads a request from: the bytes received with its head, then the body the reception received
// into a file, when it did. Every request reaches a worker whole, so nothing is ever waited for here.
class TFluxo : public httplib::Stream
{
public:
    explicit TFluxo(TConexao& conexao) : fConexao(conexao)
    {
        conexao.escritos = 0;
        if (conexao.corpo)
            fArquivo = ::open(conexao.corpo->Path().c_str(), O_RDONLY | O_CLOEXEC);
    }

    bool is_readable() const override
    {
        return fLidos < doRecebido() || fAdiante < fLido.size() || (fArquivo >= 0 && fDoCorpo < fConexao.corpoRecebido);
    }
    // Writing never waits: what the socket has no room for waits in the connection (see enviar).
    bool is_writable() const override { return !fFalhou; }

    ssize_t read(char* ptr, size_t size) override
    {
        if (fLidos < doRecebido())
        {
            // The library reads a head one byte at a time.
            if (size == 1)
            {
                *ptr = fConexao.recebido[fLidos++];
                return 1;
            }
            size_t n = std::min(size, doRecebido() - fLidos);
            std::memcpy(ptr, fConexao.recebido.data() + fLidos, n);
            fLidos += n;
            return static_cast<ssize_t>(n);
        }
        if (fArquivo < 0)
            return 0;
        // The library asks for a few kilobytes at a time: the file is read in larger pieces.
        if (fAdiante == fLido.size())
        {
            const uint64_t resta = fConexao.corpoRecebido - fLidosDoArquivo;
            if (resta == 0)
                return 0;
            fLido.resize(static_cast<size_t>(std::min<uint64_t>(kAdiante, resta)));
            ssize_t n;
            do
                n = pread(fArquivo, fLido.data(), fLido.size(), static_cast<off_t>(fLidosDoArquivo));
            while (n < 0 && errno == EINTR);
            if (n <= 0)
                return -1;
            fLido.resize(static_cast<size_t>(n));
            fLidosDoArquivo += static_cast<uint64_t>(n);
            fAdiante = 0;
        }
        const size_t n = std::min(size, fLido.size() - fAdiante);
        std::memcpy(ptr, fLido.data() + fAdiante, n);
        fAdiante += n;
        fDoCorpo += n;
        return static_cast<ssize_t>(n);
    }

    // Bytes the library took from what had been received with the head, and in all.
    size_t lidosDoRecebido() const { return fLidos; }
    size_t lidos() const { return fLidos + fDoCorpo; }

    // The library writes an answer's head and its body apart; both go out together, in one packet where they fit,
    // once the answer is written (despejar), or before, as soon as they pass the size of the socket's usual buffer.
    // A static file's bytes go out from its shared copy, with what was written before them, and are never copied.
    ssize_t write(const char* ptr, size_t size) override
    {
        const std::string_view bytes(ptr, size);
        if (daCopiaEmEnvio(bytes))
        {
            const bool ok = enviar(tSaida, bytes);
            tSaida.clear();
            return ok ? static_cast<ssize_t>(size) : -1;
        }
        if (!fConexao.TemPendente() && tSaida.size() + size <= kJuntar)
        {
            tSaida.append(ptr, size);
            return static_cast<ssize_t>(size);
        }
        if (!despejar() || !enviar(bytes))
            return -1;
        return static_cast<ssize_t>(size);
    }

    // Sends what was written and not sent yet, as far as the socket has room; false when the connection failed.
    bool despejar()
    {
        const bool ok = enviar(tSaida);
        tSaida.clear();
        return ok;
    }

    ~TFluxo() override
    {
        tSaida.clear();
        if (fArquivo >= 0)
            ::close(fArquivo);
    }
    TFluxo(const TFluxo&) = delete;
    TFluxo& operator=(const TFluxo&) = delete;

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        if (fConexao.parTamanho)
            enderecoNumerico(fConexao.par, fConexao.parTamanho, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(fConexao.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            enderecoNumerico(address, length, ip, port);
    }

    socket_t socket() const override { return fConexao.fd; }

private:
    static constexpr size_t kJuntar = 64 * 1024;
    static constexpr size_t kAdiante = 64 * 1024;
    // The worker's answer not sent yet; its room is kept for the worker's next answers.
    static thread_local std::string tSaida;

    static bool daCopiaEmEnvio(std::string_view bytes)
    {
        if (!tCopiaEmEnvio)
            return false;
        const std::string& copia = **tCopiaEmEnvio;
        const std::less<const char*> antes;
        return !antes(bytes.data(), copia.data()) && !antes(copia.data() + copia.size(), bytes.data() + bytes.size());
    }

    // Sends without waiting what the socket has room for, `bytes` and then `daCopia` (part of the shared copy in
    // writing); the rest, and everything after it, waits in the connection (see guardar), and the reception sends it as
    // the client reads it. A worker never waits for a client to read.
    bool enviar(std::string_view bytes, std::string_view daCopia = {})
    {
        if (fFalhou)
            return false;
        while (!fConexao.TemPendente() && bytes.size() + daCopia.size() > 0)
        {
            iovec partes[2] = {{const_cast<char*>(bytes.data()), bytes.size()},
                               {const_cast<char*>(daCopia.data()), daCopia.size()}};
            msghdr mensagem{};
            mensagem.msg_iov = bytes.empty() ? partes + 1 : partes;
            mensagem.msg_iovlen = bytes.empty() || daCopia.empty() ? 1 : 2;
            const ssize_t n = sendmsg(fConexao.fd, &mensagem, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0)
            {
                const size_t doTexto = std::min(bytes.size(), static_cast<size_t>(n));
                bytes.remove_prefix(doTexto);
                daCopia.remove_prefix(static_cast<size_t>(n) - doTexto);
                fConexao.escritos += static_cast<size_t>(n);
            }
            else if (n < 0 && errno == EINTR)
                continue;
            else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            else
            {
                fFalhou = true;
                return false;
            }
        }
        guardar(bytes, daCopia);
        return true;
    }

    // Keeps what the socket had no room for after what waits already: bytes as bytes, the shared copy's as the part of
    // the copy they are. Bytes after a part of the copy (which an answer never writes) take that part into the bytes
    // first, so that the order holds.
    void guardar(std::string_view bytes, std::string_view daCopia)
    {
        if (!fConexao.pendenteDaCopia.empty() && bytes.size() + daCopia.size() > 0)
        {
            fConexao.pendente.append(fConexao.pendenteDaCopia);
            fConexao.pendenteDaCopia = {};
            fConexao.pendenteCopia.reset();
        }
        fConexao.pendente.append(bytes);
        if (daCopia.empty())
            return;
        fConexao.pendenteCopia = *tCopiaEmEnvio;
        fConexao.pendenteDaCopia = daCopia;
    }

    // What of the received bytes is the request's: of a request whose body is in a file, its head alone.
    size_t doRecebido() const { return fConexao.corpo ? fConexao.Cabecalho().length : fConexao.recebido.size(); }

    TConexao& fConexao;
    size_t fLidos = 0;
    // The body's file, what was read of it, and what of that was handed to the library.
    int fArquivo = -1;
    uint64_t fLidosDoArquivo = 0;
    std::string fLido;
    size_t fAdiante = 0;
    size_t fDoCorpo = 0;
    bool fFalhou = false;
};

thread_local std::string TFluxo::tSaida;

// The workers, which stop the reception before they finish their queue, so that no head is handed to them after; and
// beside them the uploads' workers, one for each upload place, which serve the requests whose body the reception
// received into a file, below the pages' priority: taking a file in, and what the page does with it, takes only what
// the pages leave of the processor.
class TTrabalhadores : public httplib::ThreadPool
{
public:
    TTrabalhadores(size_t workers, size_t envios, TRecepcao& recepcao)
        : httplib::ThreadPool(workers), fEnvios(std::max<size_t>(1, envios)), fRecepcao(recepcao)
    {
    }

    void Enviar(std::function<void()> tarefa)
    {
        fEnvios.enqueue([tarefa = std::move(tarefa)] {
            static thread_local bool abaixo = false;
            if (!abaixo)
            {
                rodarAbaixoDeTudo("qx-envios");
                abaixo = true;
            }
            tarefa();
        });
    }

    void shutdown() override
    {
        fRecepcao.Parar();
        httplib::ThreadPool::shutdown();
        fEnvios.shutdown();
    }

private:
    httplib::ThreadPool fEnvios;
    TRecepcao& fRecepcao;
};

class TListener : public httplib::Server
{
public:
    TListener(const TIWServerOptions& options, const TTamanhosDaRecepcao& tamanhos)
        : fOptions(options), fRecepcao(options, tamanhos)
    {
        const size_t workers = static_cast<size_t>(std::max(1, options.workers));
        new_task_queue = [this, workers] {
            fTrabalhadores = new TTrabalhadores(workers, fOptions.maxConcurrentUploads, fRecepcao);
            fRecepcao.Iniciar([this](std::unique_ptr<TConexao> conexao) { despachar(std::move(conexao)); });
            return fTrabalhadores;
        };
        // What the library states in the Keep-Alive field of the answers.
        set_keep_alive_max_count(kIWKeepAliveRequests);
        set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(kIWKeepAliveIdle).count());
    }

    TIWReceptionCounts esperarContagens(const std::function<bool(const TIWReceptionCounts&)>& pronto)
    {
        return fRecepcao.EsperarContagens(pronto);
    }

    // The library listens with a queue of 5 pending connections, so a burst of browsers opening pages waits for
    // retransmissions; the queue is widened once the socket is bound.
    void ampliarFilaDeConexoes() { ::listen(svr_sock_, SOMAXCONN); }

private:
    // Runs on a worker for every accepted connection: it serves at once a head that has arrived whole, and leaves a
    // head still coming to the reception.
    bool process_and_close_socket(socket_t sock) override
    {
        auto conexao = std::make_unique<TConexao>(sock);
        conexao->prazo = TClock::now() + fOptions.requestHeadTimeout;
        const TIWHeadState state = receberCabecalho(*conexao);
        if (state == TIWHeadState::Complete)
            atender(std::move(conexao));
        else if (!ocupar(*conexao))
            return false;
        else if (state != TIWHeadState::Incomplete || !conexao->fimDoCliente)
            fRecepcao.Receber(std::move(conexao), state);
        return true;
    }

    // A connection takes its place in its address's count while its head comes and while it is served; one waiting
    // for its next request holds none, so that a browser's idle connections never keep other people behind the same
    // address out.
    bool ocupar(TConexao& conexao)
    {
        // A trusted proxy's connections carry many browsers': they take no place in its address's count.
        const std::vector<std::string>& proxies = TrustedProxies();
        if (conexao.vaga || std::find(proxies.begin(), proxies.end(), conexao.endereco) != proxies.end())
            return true;
        conexao.vaga = fContagem.Ocupar(conexao.endereco);
        if (conexao.vaga)
            return true;
        responder(conexao, respostaCrua(503, "Service Unavailable", "Conexões demais deste endereço.", fOptions));
        return false;
    }

    // Hands an answer whose rest the socket had no room for to the reception, in the places it took before its first
    // byte. An answer that took none (one of the library's own, a few hundred bytes) takes them now, and is cut when
    // there are none.
    void enviarDepois(std::unique_ptr<TConexao> conexao)
    {
        TSalasDaRecepcao& salas = fRecepcao.Salas();
        const std::string cliente = chaveDaConexao(*conexao);
        if (!conexao->reservou &&
            !(salas.Entrar(*conexao, TSalaDaRecepcao::envios, cliente) &&
              salas.Entrar(*conexao, TSalaDaRecepcao::bytesDasRespostas, cliente,
                           std::max<size_t>(1, conexao->pendente.size()), std::max<size_t>(1, conexao->pendente.size()))))
            return;
        fRecepcao.Enviar(std::move(conexao));
    }

    // Hands a connection whose request has arrived whole to a worker: one of the uploads' own when its body came into a
    // file.
    void despachar(std::unique_ptr<TConexao> conexao)
    {
        auto pronta = std::make_shared<std::unique_ptr<TConexao>>(std::move(conexao));
        if ((*pronta)->corpo)
            fTrabalhadores->Enviar([this, pronta] { atender(std::move(*pronta)); });
        else
            fTrabalhadores->enqueue([this, pronta] { atender(std::move(*pronta)); });
    }

    // Serves the request whose head is in, and then each next one that has already arrived whole. A connection stays
    // open for the next request only when its request was read exactly to its end and the client did not ask to
    // close; it then waits in the reception, never on a worker. A request whose large body is still to come goes to the
    // reception, which receives the body into a file and hands the request back whole (to the uploads' workers); after
    // it, the connection's next request goes back to the pages' workers.
    void atender(std::unique_ptr<TConexao> conexao)
    {
        const bool deEnvio = static_cast<bool>(conexao->corpo);
        for (;;)
        {
            if (!ocupar(*conexao))
                return;
            tirarIntervalosNaoServidos(*conexao);
            const TIWHeadCheck head = conexao->Cabecalho();
            if (corpoRecebidoEmArquivo(*conexao))
            {
                fRecepcao.Receber(std::move(conexao), TIWHeadState::Complete);
                return;
            }
            const bool ultima = ++conexao->atendidos >= kIWKeepAliveRequests || head.chunked;
            // A body in chunks that came whole with its head reaches the library as one of its length, as one
            // received into a file does: the library never reads chunks.
            if (head.chunked && !conexao->corpo && !semPedacos(*conexao, fOptions))
                return;
            TFluxo fluxo(*conexao);
            bool fechada = false;
            const std::string chave = chaveDaConexao(*conexao);
            TSalasDaRecepcao& salas = fRecepcao.Salas();
            const TContaDePendentes conta{salas, *conexao, chave};
            conexao->reservou = false;
            tConta = &conta;
            const bool respondida = process_request(fluxo, ultima, fechada, nullptr);
            tConta = nullptr;
            // The body's file, and the room it took, are given back once the request is answered.
            conexao->corpo.reset();
            conexao->pedacos.reset();
            salas.Sair(*conexao, TSalaDaRecepcao::corpos);
            salas.Sair(*conexao, TSalaDaRecepcao::bytesDosCorpos);
            const bool manter = fluxo.despejar() && respondida && !fechada && !ultima &&
                                fluxo.lidos() == head.length + head.bodyLength &&
                                fluxo.lidosDoRecebido() <= conexao->recebido.size();
            if (manter)
            {
                conexao->recebido.erase(0, fluxo.lidosDoRecebido());
                conexao->CabecalhoMudou();
            }
            // What of the answer waits for its client keeps the answer's places; an answer sent whole gives them back.
            if (conexao->TemPendente())
            {
                conexao->fecharAposEnvio = !manter;
                enviarDepois(std::move(conexao));
                return;
            }
            salas.Sair(*conexao, TSalaDaRecepcao::envios);
            salas.Sair(*conexao, TSalaDaRecepcao::bytesDasRespostas);
            conexao->reservou = false;
            if (!manter)
                return;
            conexao->vaga = {};
            const TIWHeadState state = estadoDoPedido(*conexao);
            if (state == TIWHeadState::Complete && deEnvio)
            {
                despachar(std::move(conexao));
                return;
            }
            if (state == TIWHeadState::Complete)
                continue;
            conexao->prazo = TClock::now() + fOptions.requestHeadTimeout;
            if (!conexao->recebido.empty())
            {
                if (ocupar(*conexao))
                    fRecepcao.Receber(std::move(conexao), state);
                return;
            }
            fRecepcao.Aguardar(std::move(conexao));
            return;
        }
    }

    const TIWServerOptions& fOptions;
    TVagasContadas fContagem{kIWMaxConnectionsPerAddress};
    TRecepcao fRecepcao;
    // Owned by the library, which makes them as it starts listening.
    TTrabalhadores* fTrabalhadores = nullptr;
};

std::mutex gListenerMutex;
TListener* gListener = nullptr;

TIWRequest paraPedido(const httplib::Request& req, const TIWServerOptions& options, bool multipart)
{
    TIWRequest request;
    request.method = req.method;
    request.path = req.path;
    for (const auto& [name, value] : req.params)
        if (req.method != "POST" || req.target.find('?') != std::string::npos)
            request.query.emplace(name, value);
    // The library keeps its fields in the order of their lower-case names, the order of the map they go into: each goes
    // in at the map's end without a search; a field repeated keeps its last value.
    for (const auto& [name, value] : req.headers)
        request.headers.insert_or_assign(request.headers.end(), LowerCase(name), value);
    request.peerAddress = req.remote_addr;
    request.configuredBaseURL = options.baseURL;
    // Behind a TLS front end the configured address says how browsers reach the portal.
    request.https = options.baseURL.starts_with("https://");
    if (req.method == "POST" && !multipart)
    {
        for (const auto& [name, value] : req.params)
            request.values.fields.emplace(name, value);
    }
    return request;
}

// Reads a POST's body (with its head, or from the file the reception received it into): form fields into memory, each
// file into an owner-only temporary file of the server's, so that an upload never sits whole in memory. Beyond the
// upload limit a file's bytes are counted and dropped; the page then says the file is too large. The first file takes
// an upload place into `place`, once the form's token came before it (403 without, 503 when no place is left).
// False (with the answer's status set) when the body cannot be taken.
bool lerCorpo(const httplib::ContentReader& reader, bool multipart, TIWRequest& request, httplib::Response& res,
              const TIWServerOptions& options, TIWUploadPlace& place)
{
    if (!multipart)
    {
        std::string body;
        if (!reader([&](const char* data, size_t size) {
                body.append(data, size);
                return true;
            }))
            return false;
        httplib::Params params;
        httplib::detail::parse_query_text(body, params);
        // The parsed fields are moved over whole (the same kind of map), after those of the query.
        request.values.fields.merge(params);
        return true;
    }
    TIWServer* server = TIWServer::Instance();
    TIWUploadedFile* file = nullptr;
    std::string* field = nullptr;
    int refused = 0;
    // A file's bytes come a few kilobytes at a time; they go to its file in larger writes.
    std::string pending;
    const auto writePending = [&] {
        if (file && !pending.empty())
            file->file->Write(pending.data(), pending.size());
        pending.clear();
    };
    const bool ok = reader(
        [&](const httplib::MultipartFormData& part) {
            writePending();
            file = nullptr;
            field = nullptr;
            if (!part.filename.empty())
            {
                if (!place)
                {
                    // The form's token came before its files. Behind a trusted proxy every browser shares the proxy's
                    // address: count the browser's own.
                    const std::string session =
                        server ? server->FormSession(request, request.values.Value("qx_csrf").value_or(""))
                               : std::string();
                    if (!session.empty())
                        place = server->BeginUpload(ClientAddress(request, TrustedProxies()), session);
                    if (!place)
                    {
                        refused = session.empty() ? 403 : 503;
                        return false;
                    }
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
                pending.append(data, static_cast<size_t>(std::min<uint64_t>(room, size)));
                file->size += size;
                if (pending.size() >= 64 * 1024)
                    writePending();
            }
            return true;
        });
    if (ok)
        writePending();
    for (auto& [part, received] : request.values.files)
        received.file->Close();
    if (refused)
        res.status = refused;
    return ok;
}

// Cuts the answer to the one range the request asks for, where a range means something.
void aplicarIntervalo(const TIWRequest& request, TIWResponse& response)
{
    const std::string header = request.Header("range");
    if (header.empty() || response.status != 200 || (request.method != "GET" && request.method != "HEAD"))
        return;
    // An answer the browser may not keep (a page, a one-time file) gives a second request nothing to resume: it
    // always goes whole, and a one-time file is never spent on a part of it.
    if (response.Header("Cache-Control").find("no-store") != std::string::npos)
        return;
    const size_t size = response.Body().size();
    const TIWByteRange range = SelectByteRange(header, size);
    if (range.kind == TIWByteRange::Kind::Partial)
    {
        response.status = 206;
        response.SetHeader("Content-Range", "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) +
                                                "/" + std::to_string(size));
        if (response.sharedBody)
        {
            response.sharedFirst += range.first;
            response.sharedLength = range.last - range.first + 1;
        }
        else
            response.body = response.body.substr(range.first, range.last - range.first + 1);
    }
    else if (range.kind == TIWByteRange::Kind::Unsatisfiable)
    {
        response.status = 416;
        response.sharedBody.reset();
        response.SetHeader("Content-Range", "bytes */" + std::to_string(size));
        response.SetHeader("Cache-Control", "no-store");
        response.contentType = "text/plain; charset=utf-8";
        response.body = "Intervalo fora do arquivo.";
    }
}

// Answers from this size up are sent from their own buffer, which goes back to the worker's text buffers once the
// answer is written: a page of a few hundred rows is then written, render after render, into memory the worker
// already has (see TomarBufferTexto). Those past the buffers' limit are freed as they were.
constexpr size_t kCorpoDevolvido = 64 * 1024;

// The body is moved, not copied: a PDF may be megabytes, and a copy per worker adds up.
void paraResposta(TIWResponse&& response, httplib::Response& res)
{
    res.status = response.status;
    for (const auto& [name, value] : response.headers)
        res.set_header(name, value);
    for (const auto& cookie : response.cookies)
        res.headers.emplace("Set-Cookie", cookie.SetCookieHeader());
    // A static file's shared copy is held until the answer is out, and written from in place (see TFluxo::write).
    if (response.sharedBody && (response.status == 200 || response.status == 206))
    {
        const char* inicio = response.sharedBody->data() + response.sharedFirst;
        res.set_content_provider(response.sharedLength, response.contentType,
                                 [copia = std::move(response.sharedBody), inicio](size_t offset, size_t length,
                                                                                   httplib::DataSink& sink) {
                                     tCopiaEmEnvio = &copia;
                                     const bool ok = sink.write(inicio + offset, length);
                                     tCopiaEmEnvio = nullptr;
                                     return ok;
                                 });
        return;
    }
    // Only a successful answer: the library's error handler writes a body of its own into the others.
    if (response.status == 200 && response.body.size() >= kCorpoDevolvido)
    {
        auto corpo = std::make_shared<std::string>(std::move(response.body));
        res.set_content_provider(
            corpo->size(), response.contentType,
            [corpo](size_t offset, size_t length, httplib::DataSink& sink) {
                return sink.write(corpo->data() + offset, length);
            },
            [corpo](bool) { DevolverBufferTexto(std::move(*corpo)); });
        return;
    }
    res.body = std::move(response.body);
    res.set_header("Content-Type", response.contentType);
}

// What the library parsed of a request that the listener decides itself.
httplib::Request& semEscolhasDaBiblioteca(const httplib::Request& req)
{
    auto& own = const_cast<httplib::Request&>(req);
    // Answers go uncompressed, as the portal always served them: the library would otherwise spend more time
    // compressing a page than rendering it. It decides from the request's Accept-Encoding, which it owns.
    own.headers.erase("Accept-Encoding");
    // The library would apply every range asked for, overlapping or not; aplicarIntervalo picks at most one.
    own.ranges.clear();
    return own;
}

// By default the allocator gives each of the 32 workers an arena of its own (up to eight per core), and what a session
// keeps between its requests lands in whichever arena served them: dozens of heaps, each with half-empty pages where
// long-lived objects sit between the freed temporaries of a render. One arena per core kept those pages together but
// had the workers of a busy moment wait on each other's allocations (a p95 twice the bare server's, a third less
// throughput); four per core measured the same memory per idle session with the waits gone
// (bench/README.md, `bench_web_load` and bench/session_memory.mjs). An arena limit the operator set in the environment
// stays.
constexpr int kArenasPorNucleo = 4;

void limitarArenas()
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_ARENA_MAX") || (tunables && std::strstr(tunables, "arena_max")))
        return;
    cpu_set_t nucleos;
    CPU_ZERO(&nucleos);
    if (sched_getaffinity(0, sizeof nucleos, &nucleos) != 0)
        return;
    if (const int n = CPU_COUNT(&nucleos); n > 0)
        mallopt(M_ARENA_MAX, n * kArenasPorNucleo);
}

// Raises the process's limit of open files to the most the system lets it have (a service usually starts with 1,024),
// and sizes the reception's rooms from what it got, so that the connections they hold never keep the listener from
// accepting the next one. Says so in the log when that is below what the rooms need.
TTamanhosDaRecepcao tamanhosPeloLimiteDeArquivos(const TIWServerOptions& options)
{
    rlimit limite{};
    if (getrlimit(RLIMIT_NOFILE, &limite) != 0)
        return {};
    if (limite.rlim_cur < limite.rlim_max)
    {
        rlimit elevado = limite;
        elevado.rlim_cur = limite.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &elevado) == 0)
            limite = elevado;
    }
    // Beside the rooms: the database's connections, a file or two per worker, the listening socket, the logs.
    const uint64_t reservados = 64 + 4 * static_cast<uint64_t>(std::max(1, options.workers));
    const uint64_t descritores = limite.rlim_cur == RLIM_INFINITY ? UINT64_MAX : limite.rlim_cur;
    const TTamanhosDaRecepcao tamanhos = TamanhosDaRecepcao(descritores, reservados);
    const TTamanhosDaRecepcao pedidos;
    if (tamanhos.Conexoes() < pedidos.Conexoes())
        TIWServer::Log("O limite de arquivos abertos do processo é " + std::to_string(descritores) + ", abaixo dos " +
                       std::to_string(pedidos.Conexoes() + reservados) +
                       " de que a recepção precisa: ela guarda até " + std::to_string(tamanhos.cabecalhos) +
                       " conexões em cada uma de suas salas, em vez de " + std::to_string(pedidos.cabecalhos) +
                       ". Aumente o limite do serviço (LimitNOFILE) para atender mais clientes ao mesmo tempo.");
    return tamanhos;
}

} // namespace

bool RunHTTPServer(const TIWServerOptions& options, const std::string& host, int port,
                   const std::function<void(int port)>& onListening)
{
    if (!GetExtensionVersion(options))
        return false;
    // Answers hold whole generated files (PDFs), megabytes each, on any of the workers. With its default, growing threshold the
    // allocator would keep such buffers in each worker's arena once freed, and the memory of a few requests for a
    // large file would stay with the process; a fixed threshold maps every large buffer and gives it back when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    limitarArenas();
    TListener server(options, tamanhosPeloLimiteDeArquivos(options));
    // Room for the largest upload and the rest of the form; a bigger body is refused before it is read.
    server.set_payload_max_length(options.maxUpload + 1024 * 1024);
    // Once its head is in, a request's body and its answer may each stall this long between two packets.
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    // The library's default asks for SO_REUSEPORT, with which a second server on the same port binds too and the
    // kernel splits the requests between them. SO_REUSEADDR alone still lets a restarted server take the port back
    // from connections left in TIME_WAIT, and a second one is refused.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // A connection is handed over once its first bytes are in: most heads are then whole at the worker's first
        // read, instead of going to the reception and back to a worker (two thread hand-offs per request).
        int segundos = 1;
        setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, &segundos, sizeof segundos);
        // An answer goes out in several writes (its head, then its body): on a connection kept for the next request,
        // the last one would otherwise wait for the client's delayed acknowledgement of the first. The connections
        // take the setting from the listening socket.
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    });

    auto handle = [&options](const httplib::Request& req, httplib::Response& res) {
        const httplib::Request& pedido = semEscolhasDaBiblioteca(req);
        TIWRequest request = paraPedido(pedido, options, pedido.method == "POST" && pedido.is_multipart_form_data());
        TIWResponse response;
        HttpExtensionProc(request, response);
        aplicarIntervalo(request, response);
        if (!reservarResposta(response))
            response = respostaSimples(503, std::string(kRespostasDemais), options);
        aplicarPoliticasDoNavegador(response, options);
        paraResposta(std::move(response), res);
    };
    // The library matches a path against its routes with std::regex, whose matcher recurses once per character: a
    // long path took megabytes of a worker's stack, which stay with the process. Requests are answered from the
    // handler that runs before the routes; a POST, whose body the library reads after that handler, reaches the one
    // route with its path set aside, and its body is read there as it arrives.
    server.set_pre_routing_handler([handle](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "POST")
        {
            handle(req, res);
            return httplib::Server::HandlerResponse::Handled;
        }
        tCaminhoDoPost = std::exchange(const_cast<httplib::Request&>(req).path, "/");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Post("/",
                [&options](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                    const_cast<httplib::Request&>(req).path = std::move(tCaminhoDoPost);
                    const httplib::Request& pedido = semEscolhasDaBiblioteca(req);
                    // Its header is looked up in the library's fields, without regard to case: once.
                    const bool multipart = pedido.is_multipart_form_data();
                    TIWRequest request = paraPedido(pedido, options, multipart);
                    TIWResponse response;
                    // Held until the answer is made: what the page does with the files is part of receiving them.
                    TIWUploadPlace place;
                    try
                    {
                        if (!lerCorpo(reader, multipart, request, res, options, place))
                        {
                            const int status =
                                res.status == 503 || res.status == 413 || res.status == 403 ? res.status : 400;
                            paraResposta(respostaSimples(status, textoDaRecusa(status, options), options), res);
                            return;
                        }
                    }
                    catch (const std::exception& e)
                    {
                        TIWServer::Log(std::string("erro ao receber um arquivo: ") + e.what());
                        paraResposta(respostaSimples(500, textoDaRecusa(500, options), options), res);
                        return;
                    }
                    HttpExtensionProc(request, response);
                    if (!reservarResposta(response))
                        response = respostaSimples(503, std::string(kRespostasDemais), options);
                    aplicarPoliticasDoNavegador(response, options);
                    paraResposta(std::move(response), res);
                });
    // Errors the library finds itself (a request line it cannot read, a body too large, an unknown method) get the
    // portal's headers and a short text; the framework's own error answers arrive here complete.
    server.set_error_handler([&options](const httplib::Request& req, httplib::Response& res) {
        semEscolhasDaBiblioteca(req);
        if (!res.body.empty())
            return;
        paraResposta(respostaSimples(res.status, textoDaRecusa(res.status, options), options), res);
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

TIWReceptionCounts HTTPWaitForReception(const std::function<bool(const TIWReceptionCounts&)>& ready)
{
    std::lock_guard lock(gListenerMutex);
    return gListener ? gListener->esperarContagens(ready) : TIWReceptionCounts{};
}
