#include "IWHttpListener.h"

#include "IWPrivateFile.h"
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
#include <sys/socket.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

using TClock = std::chrono::steady_clock;

// A connection that was answered with an error keeps being read, and what it sends thrown away, for this long
// before it is closed: closing a socket with unread data resets the connection, and the reset can reach the client
// before the answer does.
constexpr std::chrono::seconds kEncerramento{2};
// Connections waiting for their heads, and apart from them connections being closed, from every address together.
// Beyond it, heads are taken up to twice as many for a moment, and the reception then closes the oldest of the address
// that holds the most (see TRecepcao::abrirEspaco): connections that send nothing cost an address its own places, never
// another's.
constexpr size_t kMaxEmEspera = 1000;
// What one read of a connection being closed throws away at most: each read lets the client send about as much again,
// and on loopback (or any link as fast) the kernel takes those bytes in on the reading thread, with nothing else
// running on its core meanwhile.
constexpr size_t kDescartePorLeitura = 256 * 1024;
// The answer to a request carrying files when its client's upload places, or all of them, are taken.
constexpr std::string_view kEnviosDemais =
    "O servidor está recebendo muitos arquivos agora. Tente novamente em instantes.";
// The answer to a request carrying files that does not show its session's form token.
constexpr std::string_view kFormularioAlheio = "Requisição recusada: o formulário não pertence a esta sessão.";
// The answer to a request whose answer finds no room among the bytes waiting for their clients (see reservarResposta).
constexpr std::string_view kRespostasDemais =
    "O servidor está com respostas demais aguardando a leitura agora. Tente novamente em instantes.";
// The answer to a request whose head, or body, did not arrive in time.
constexpr std::string_view kTempoEsgotado = "Tempo esgotado aguardando a requisição.";

// The upload place a request carrying files holds until it is answered.
using UploadPlace = TIWUploadPlace;

// The path of the POST a worker is reading, while the library routes it as "/".
thread_local std::string tCaminhoDoPost;
// The upload place of the request a worker serves, when it took one from its head.
thread_local UploadPlace tVagaDoEnvio;
// Whether the body of the request a worker serves stopped coming before its deadline: it is answered 408.
thread_local bool tCorpoAtrasado = false;
// The shared copy of a static file whose bytes a worker is writing (see fromResponse).
thread_local const std::shared_ptr<const std::string>* tCopiaEmEnvio = nullptr;
// The room a worker's answer took among the bytes waiting for their clients before its first byte was written, and
// the places it is counted in.
thread_local TVagasContadas::TVaga tReservaDaResposta;
thread_local TVagasContadas* tPendentes = nullptr;
thread_local const std::string* tChaveDosPendentes = nullptr;
// Room for an answer's head, beside its body.
constexpr size_t kCabecalhoDaResposta = 8 * 1024;

// The headers a browser obeys on every answer.
void addBrowserPolicies(TIWResponse& response, const TIWServerOptions& options)
{
    // No page of the portal is framed by another site, embeds plugins or moves its own base address; scripts are
    // not restricted, since the pages run inline scripts of their own.
    if (response.Header("Content-Security-Policy").empty())
        response.SetHeader("Content-Security-Policy", "frame-ancestors 'self'; object-src 'none'; base-uri 'none'");
    // Once a browser has reached the portal over HTTPS it never tries plain HTTP again for a year.
    if (options.baseURL.starts_with("https://"))
        response.SetHeader("Strict-Transport-Security", "max-age=31536000");
}

// A short text answer of the listener's own, with the headers every answer carries.
TIWResponse plainAnswer(int status, const std::string& message, const TIWServerOptions& options)
{
    TIWResponse response;
    response.status = status;
    response.contentType = "text/plain; charset=utf-8";
    response.body = message;
    AddSecurityHeaders(response);
    addBrowserPolicies(response, options);
    return response;
}

// Takes, before an answer's first byte, room for all of it among the bytes waiting for their clients (its address's
// share and the total): once written, an answer always has the room to wait for its client, and is never cut for want
// of it. A static file's bytes take none (they wait in its shared copy). False when there is no room: the answer is
// then a short 503 instead, which the client may ask again.
bool reservarResposta(const TIWResponse& response)
{
    if (!tPendentes || !tChaveDosPendentes)
        return true;
    const size_t corpo = response.sharedBody ? 0 : response.body.size();
    tReservaDaResposta = tPendentes->Ocupar(*tChaveDosPendentes, corpo + kCabecalhoDaResposta);
    return static_cast<bool>(tReservaDaResposta);
}

// The text of a request the library could not take whole: too large (a file above the upload limit, in the user's
// words), or not readable.
std::string refusedRequestText(int status, const TIWServerOptions& options)
{
    if (status == 413)
        return "O arquivo enviado excede o tamanho máximo permitido de " +
               std::to_string(options.maxUpload / (1024 * 1024)) + " MB.";
    if (status == 408)
        return std::string(kTempoEsgotado);
    if (status == 503)
        return std::string(kEnviosDemais);
    if (status == 403)
        return std::string(kFormularioAlheio);
    return "Requisição inválida.";
}

// The whole text of an answer that the listener sends before any request reached the framework.
std::string rawAnswer(int status, std::string_view reason, const std::string& message, const TIWServerOptions& options)
{
    const TIWResponse response = plainAnswer(status, message, options);
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
    for (const auto& [name, value] : response.headers)
        text += name + ": " + value + "\r\n";
    text += "Content-Type: " + response.contentType + "\r\nContent-Length: " + std::to_string(response.body.size()) +
            "\r\nConnection: close\r\n\r\n" + response.body;
    return text;
}

// A client's address as text (an IPv4 address mapped into IPv6 as the IPv4 address it is): what the proxies are
// compared with, and what its places are counted under (by its /64 for IPv6, see ChaveDoEndereco).
std::string textoDoEndereco(const sockaddr_storage& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    else if (const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr; address.ss_family == AF_INET6)
    {
        if (IN6_IS_ADDR_V4MAPPED(&v6))
            inet_ntop(AF_INET, v6.s6_addr + 12, text, sizeof text);
        else
            inet_ntop(AF_INET6, &v6, text, sizeof text);
    }
    return text;
}

struct TConexao
{
    explicit TConexao(int socket) : fd(socket)
    {
        socklen_t length = sizeof par;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&par), &length) == 0)
        {
            parTamanho = length;
            endereco = textoDoEndereco(par);
        }
    }
    ~TConexao() { Fechar(); }
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    void Fechar()
    {
        if (fd < 0)
            return;
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        fd = -1;
    }

    int fd;
    // The client's address as the socket has it (read once: every request asks for it), and as it is counted.
    sockaddr_storage par{};
    socklen_t parTamanho = 0;
    std::string endereco;
    TVagasContadas::TVaga vaga;
    // What arrived so far: the head, and whatever of the body came with it.
    std::string recebido;
    TClock::time_point prazo;
    bool fimDoCliente = false;
    // Requests answered on this connection so far.
    size_t atendidos = 0;
    // What of an answer the socket had no room for: the reception sends it as the client reads, never a worker. Its
    // bytes hold a place among those waiting for their clients (kIWMaxPendingPerAddress), and `escritos` counts what
    // of the answer went into the socket, to tell what the client has read. The rest of a static file waits as the
    // part of its shared copy still to send, after the bytes; the copy is not the connection's, and takes no place.
    std::string pendente;
    size_t pendenteEnviado = 0;
    std::shared_ptr<const std::string> pendenteCopia;
    std::string_view pendenteDaCopia;
    size_t escritos = 0;
    TVagasContadas::TVaga pendenteVaga;
    TClock::time_point inicioEnvio;
    // The connection closes once the pending answer is out (the request was not read to its end, or was the last).
    bool fecharAposEnvio = false;

    bool TemPendente() const { return pendenteEnviado < pendente.size() || !pendenteDaCopia.empty(); }
};

// The key a connection's places are counted under: its client's address. A trusted proxy's connections carry many
// browsers': each counts alone.
std::string chaveDaConexao(const TConexao& conexao)
{
    const std::vector<std::string>& proxies = TrustedProxies();
    const bool doProxy = std::find(proxies.begin(), proxies.end(), conexao.endereco) != proxies.end();
    return doProxy ? conexao.endereco + "#" + std::to_string(conexao.fd) : conexao.endereco;
}

// Whether a request's body is read by a worker as it comes, with an upload place (see kIWMaxGatheredBody), rather than
// gathered with its head. The body of a GET is never read: the connection closes after its answer.
bool corpoLidoAosPoucos(const TIWHeadCheck& head)
{
    return head.bodyIsRead && (head.chunked || head.bodyLength > kIWMaxGatheredBody);
}

// The request received so far, judged: Complete once its head is, and its body too when that comes with the head; a
// body read as it comes, once its start is here, which must show the session's form token (kIWFormStart) before the
// request takes a worker, or is whole.
TIWHeadState estadoDoPedido(std::string_view recebido)
{
    const TIWHeadCheck head = CheckRequestHead(recebido);
    if (head.state != TIWHeadState::Complete || !head.bodyIsRead)
        return head.state;
    const std::string_view corpo = recebido.substr(head.length);
    if (!corpoLidoAosPoucos(head))
        return corpo.size() < head.bodyLength ? TIWHeadState::Incomplete : head.state;
    if (!head.chunked)
        return corpo.size() < kIWFormStart ? TIWHeadState::Incomplete : head.state;
    const TIWBodyStart inicio = BodyStart(corpo, true, kIWFormStart);
    return inicio.bytes.size() < kIWFormStart && !inicio.whole && corpo.size() <= kIWMaxGatheredBody
               ? TIWHeadState::Incomplete
               : head.state;
}

// A client that waits for an interim answer before it sends its body ("Expect: 100-continue") gets it from here, once
// its head is in, and its request goes on without the field: the body is then gathered, or its start looked at, as any
// other's.
void continuarSemEsperar(TConexao& conexao)
{
    const TIWHeadCheck head = CheckRequestHead(conexao.recebido);
    if (head.state != TIWHeadState::Complete || !head.expectsContinue)
        return;
    constexpr std::string_view continuar = "HTTP/1.1 100 Continue\r\n\r\n";
    (void)send(conexao.fd, continuar.data(), continuar.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    for (size_t p = conexao.recebido.find('\n'); p != std::string::npos && p + 1 < head.length;
         p = conexao.recebido.find('\n', p + 1))
        if (SameText(std::string_view(conexao.recebido).substr(p + 1, 7), "Expect:"))
        {
            conexao.recebido.erase(p + 1, conexao.recebido.find('\n', p + 1) - p);
            return;
        }
}

// Reads what the client has sent without waiting, until the request is judged or nothing more is there.
TIWHeadState receberCabecalho(TConexao& conexao)
{
    char buffer[16 * 1024];
    for (;;)
    {
        ssize_t n = recv(conexao.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
        {
            conexao.recebido.append(buffer, static_cast<size_t>(n));
            continuarSemEsperar(conexao);
            TIWHeadState state = estadoDoPedido(conexao.recebido);
            if (state != TIWHeadState::Incomplete)
                return state;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            conexao.fimDoCliente = true;
        return estadoDoPedido(conexao.recebido);
    }
}

// Throws away part of what a connection being closed still sends; true once the client has finished. The kernel drops
// the bytes itself (MSG_TRUNC on a TCP socket), without copying them out.
bool descartarRecebido(TConexao& conexao)
{
    const ssize_t n = recv(conexao.fd, nullptr, kDescartePorLeitura, MSG_DONTWAIT | MSG_TRUNC);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// The library parses a Range field with std::regex, whose matcher recurses once per character: a few kilobytes of
// ranges took megabytes of a worker's stack. Only a single range is ever served, and one needs a few dozen bytes, so
// a longer Range field, or one that lists several ranges, leaves the head before the library reads it: the answer is
// then the whole body.
void tirarIntervalosNaoServidos(TConexao& conexao, size_t tamanho)
{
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
}

// Sends an answer of the listener's own without waiting (it is small enough for the socket's buffer) and ends the
// sending side; the caller closes the connection.
void responder(TConexao& conexao, const std::string& answer)
{
    (void)send(conexao.fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(conexao.fd, SHUT_WR);
}

// Answers a head the listener refuses; false for a head it does not refuse.
bool recusarCabecalho(TConexao& conexao, TIWHeadState state, const TIWServerOptions& options)
{
    if (state == TIWHeadState::TooLarge)
        responder(conexao,
                  rawAnswer(431, "Request Header Fields Too Large", "Cabeçalho da requisição grande demais.", options));
    else if (state == TIWHeadState::Malformed)
        responder(conexao, rawAnswer(400, "Bad Request", "Requisição inválida.", options));
    else if (state == TIWHeadState::LengthRequired)
        responder(conexao, rawAnswer(411, "Length Required", "Requisição sem o tamanho do conteúdo.", options));
    else
        return false;
    return true;
}

// An address as the library states a client's (its remote_addr): numeric, as the socket has it.
void numeric(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port)
{
    // The library asks for both ends of every request. An IPv4 address is written here, as getnameinfo writes it
    // (through a formatted print of each of its numbers).
    if (address.ss_family == AF_INET && length >= sizeof(sockaddr_in))
    {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&v4.sin_addr);
        char host[INET_ADDRSTRLEN];
        char* fim = host;
        for (int i = 0; i < 4; ++i)
        {
            if (i > 0)
                *fim++ = '.';
            fim = std::to_chars(fim, host + sizeof host, bytes[i]).ptr;
        }
        ip.assign(host, fim);
        port = ntohs(v4.sin_port);
        return;
    }
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                    NI_NUMERICHOST | NI_NUMERICSERV) == 0)
    {
        ip = host;
        port = std::atoi(service);
    }
}

// The stream the library reads a request from: the bytes already received first, then the socket.
class TFluxo : public httplib::Stream
{
public:
    // `tamanho`: the bytes of the request, head and body, as far as they are known (SIZE_MAX for a body in chunks).
    TFluxo(TConexao& conexao, size_t tamanho, time_t leituraSeg, const TIWServerOptions& options)
        : fConexao(conexao), fPorVir(tamanho > conexao.recebido.size() ? tamanho - conexao.recebido.size() : 0),
          fLeituraMs(static_cast<int>(leituraSeg * 1000)), fFolga(options.transferGrace),
          fTaxa(std::max<size_t>(1, options.transferRate))
    {
        conexao.escritos = 0;
    }

    bool is_readable() const override
    {
        return fLidos < fConexao.recebido.size() || fAdiante < fLido.size() || esperarCorpo();
    }
    // Writing never waits: what the socket has no room for waits in the connection (see enviar).
    bool is_writable() const override { return !fFalhou; }

    ssize_t read(char* ptr, size_t size) override
    {
        if (fLidos < fConexao.recebido.size())
        {
            // The library reads a head one byte at a time.
            if (size == 1)
            {
                *ptr = fConexao.recebido[fLidos++];
                return 1;
            }
            size_t n = std::min(size, fConexao.recebido.size() - fLidos);
            std::memcpy(ptr, fConexao.recebido.data() + fLidos, n);
            fLidos += n;
            return static_cast<ssize_t>(n);
        }
        if (fAdiante == fLido.size())
        {
            // A client may wait for what was written before it sends more (an interim answer to "Expect").
            if (!despejar() || !esperarCorpo())
                return -1;
            // The library asks for a few kilobytes at a time: a body's bytes are taken from the socket in larger
            // reads, never past the request's end (the next request on the connection is not this one's).
            const size_t quanto = std::min(kAdiante, fPorVir);
            char* destino = ptr;
            if (quanto > size)
            {
                fLido.resize(quanto);
                destino = fLido.data();
            }
            ssize_t n;
            do
                n = recv(fConexao.fd, destino, std::max(quanto, size), 0);
            while (n < 0 && errno == EINTR);
            if (n <= 0 || destino == ptr)
            {
                if (n > 0)
                {
                    fDoSocket += static_cast<size_t>(n);
                    fPorVir -= std::min(fPorVir, static_cast<size_t>(n));
                }
                fLido.clear();
                fAdiante = 0;
                return n;
            }
            fLido.resize(static_cast<size_t>(n));
            fPorVir -= std::min(fPorVir, static_cast<size_t>(n));
            fAdiante = 0;
        }
        const size_t n = std::min(size, fLido.size() - fAdiante);
        std::memcpy(ptr, fLido.data() + fAdiante, n);
        fAdiante += n;
        fDoSocket += n;
        return static_cast<ssize_t>(n);
    }

    // Bytes the library took from what had been received before, and from the socket.
    size_t lidosDoRecebido() const { return fLidos; }
    size_t lidos() const { return fLidos + fDoSocket; }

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

    ~TFluxo() override { tSaida.clear(); }
    TFluxo(const TFluxo&) = delete;
    TFluxo& operator=(const TFluxo&) = delete;

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        if (fConexao.parTamanho)
            numeric(fConexao.par, fConexao.parTamanho, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(fConexao.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            numeric(address, length, ip, port);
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

    // Waits for the body's next bytes: at most the library's time between two packets, and never past the body's
    // deadline, which starts the transfer's grace after the body began and moves on at the transfer's rate with what
    // came (a client trickling a byte now and then is cut there, one sending at any usable speed never). The deadline
    // is the client's: bytes that arrived are taken even when this worker, below the pages' priority on a busy
    // machine, comes to them after it.
    bool esperarCorpo() const
    {
        const auto prazo = fInicio + fFolga +
                           std::chrono::milliseconds(static_cast<long long>(fDoSocket * 1000 / fTaxa));
        const auto resta = std::chrono::ceil<std::chrono::milliseconds>(prazo - TClock::now()).count();
        if (esperar(POLLIN, static_cast<int>(std::clamp<long long>(resta, 0, fLeituraMs))))
            return true;
        // Nothing came until the deadline (rather than within the library's time between packets).
        tCorpoAtrasado = resta <= fLeituraMs;
        return false;
    }

    bool esperar(short evento, int ms) const
    {
        pollfd p{fConexao.fd, evento, 0};
        int r;
        do
            r = poll(&p, 1, ms);
        while (r < 0 && errno == EINTR);
        return r > 0 && (p.revents & (evento | POLLHUP | POLLERR));
    }

    TConexao& fConexao;
    size_t fLidos = 0;
    size_t fDoSocket = 0;
    // The request's bytes not taken from the socket yet, and those taken but not handed to the library yet.
    size_t fPorVir;
    std::string fLido;
    size_t fAdiante = 0;
    int fLeituraMs;
    std::chrono::milliseconds fFolga;
    size_t fTaxa;
    const TClock::time_point fInicio = TClock::now();
    bool fFalhou = false;
};

thread_local std::string TFluxo::tSaida;

// A thread of its own that waits on an epoll set for the connections it holds, woken through an eventfd when new ones
// are handed to it or when it is to stop. Sockets are named in the set by their numbers.
class TLacoEpoll
{
protected:
    ~TLacoEpoll() = default;

    void iniciar(std::function<void()> laco)
    {
        fAviso = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        fEpoll = epoll_create1(EPOLL_CLOEXEC);
        epoll_event evento{EPOLLIN, {}};
        evento.data.u64 = kAviso;
        epoll_ctl(fEpoll, EPOLL_CTL_ADD, fAviso, &evento);
        fParar = false;
        fThread = std::thread(std::move(laco));
    }

    // Ends the thread, once; `esvaziar` then runs under the lock, for what was handed to it and not taken yet.
    template <typename F> void parar(F esvaziar)
    {
        {
            std::lock_guard lock(fMutex);
            if (fParar)
                return;
            fParar = true;
        }
        avisar();
        if (fThread.joinable())
            fThread.join();
        {
            std::lock_guard lock(fMutex);
            esvaziar();
        }
        for (int* fd : {&fAviso, &fEpoll})
        {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }

    void avisar()
    {
        uint64_t um = 1;
        if (fAviso >= 0)
            (void)::write(fAviso, &um, sizeof um);
    }

    // What was handed to the thread since it last looked; false once it is to stop.
    template <typename T> bool tomar(std::vector<T>& entregues, std::vector<T>& novas)
    {
        std::lock_guard lock(fMutex);
        if (!fParar)
            novas.swap(entregues);
        return !fParar;
    }

    // Waits until `limite` at most (a tenth of a second at most) for sockets that can be read, or for a wake-up, which
    // is taken and left out of the answer.
    int esperar(std::span<epoll_event> eventos, TClock::time_point limite)
    {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limite - TClock::now()).count();
        int n = epoll_wait(fEpoll, eventos.data(), static_cast<int>(eventos.size()),
                           static_cast<int>(std::clamp<long long>(ms, 0, 100)));
        for (int i = 0; i < n; ++i)
            if (eventos[static_cast<size_t>(i)].data.u64 == kAviso)
            {
                uint64_t avisos;
                (void)::read(fAviso, &avisos, sizeof avisos);
                eventos[static_cast<size_t>(i)] = eventos[static_cast<size_t>(--n)];
                break;
            }
        return std::max(n, 0);
    }

    bool incluir(int fd, uint32_t eventos = EPOLLIN) { return controlar(EPOLL_CTL_ADD, fd, eventos); }
    bool modificar(int fd, uint32_t eventos) { return controlar(EPOLL_CTL_MOD, fd, eventos); }

    // Before anything else may close the socket: its number could be taken by a new connection.
    void excluir(int fd) { epoll_ctl(fEpoll, EPOLL_CTL_DEL, fd, nullptr); }

    std::mutex fMutex;
    bool fParar = true;

private:
    static constexpr uint64_t kAviso = UINT64_MAX;

    bool controlar(int operacao, int fd, uint32_t eventos)
    {
        epoll_event evento{eventos, {}};
        evento.data.u64 = static_cast<uint64_t>(fd);
        return epoll_ctl(fEpoll, operacao, fd, &evento) == 0;
    }

    int fAviso = -1;
    int fEpoll = -1;
    std::thread fThread;
};

// The connections answered with an error: what their clients still send is thrown away until each client has finished
// or its deadline has passed, and then they are closed. A refused upload's client keeps sending its megabytes, and each
// read that makes room for them has the kernel take the next ones in on the reading thread: that thread is this one, of
// its own, below everything else, so that those bytes come in only on what the pages leave of the processor. A client
// it leaves waiting keeps only its own connection open, counted among its address's, and is closed at its deadline.
class TDescarte : TLacoEpoll
{
public:
    ~TDescarte() { Parar(); }

    void Iniciar()
    {
        iniciar([this] { laco(); });
    }
    void Parar()
    {
        parar([this] { fNovas.clear(); });
    }

    // A connection whose answer was sent. Beyond the room for them, or once stopped, it is closed at once.
    void Receber(std::unique_ptr<TConexao> conexao)
    {
        conexao->prazo = TClock::now() + kEncerramento;
        std::string().swap(conexao->recebido);
        {
            std::lock_guard lock(fMutex);
            if (fParar || fAbertas >= kMaxEmEspera)
                return;
            ++fAbertas;
            fNovas.push_back(std::move(conexao));
        }
        avisar();
    }

private:
    void laco()
    {
        rodarAbaixoDeTudo("qx-descarte");
        // Each round reads once each connection that has bytes, so that one client sending fast delays no other; the
        // deadlines are looked at every tenth of a second (they are seconds long).
        std::map<int, std::unique_ptr<TConexao>> conexoes;
        std::vector<std::unique_ptr<TConexao>> novas;
        epoll_event eventos[256];
        TClock::time_point proximaRevisao = TClock::now();
        const auto fechar = [&](std::map<int, std::unique_ptr<TConexao>>::iterator it, bool naEspera) {
            if (naEspera)
                excluir(it->first);
            std::lock_guard lock(fMutex);
            --fAbertas;
            return conexoes.erase(it);
        };
        while (tomar(fNovas, novas))
        {
            for (auto& conexao : novas)
            {
                const auto it = conexoes.emplace(conexao->fd, std::move(conexao)).first;
                if (!incluir(it->first))
                    fechar(it, false);
            }
            novas.clear();
            const int n = esperar(eventos, proximaRevisao);
            for (int i = 0; i < n; ++i)
            {
                auto it = conexoes.find(static_cast<int>(eventos[i].data.u64));
                if (it != conexoes.end() && descartarRecebido(*it->second))
                    fechar(it, true);
            }
            const TClock::time_point agora = TClock::now();
            if (agora < proximaRevisao)
                continue;
            for (auto it = conexoes.begin(); it != conexoes.end();)
                it = agora < it->second->prazo ? std::next(it) : fechar(it, true);
            proximaRevisao = agora + std::chrono::milliseconds(100);
        }
        while (!conexoes.empty())
            fechar(conexoes.begin(), true);
    }

    std::vector<std::unique_ptr<TConexao>> fNovas;
    size_t fAbertas = 0;
};

// The reception: one thread that waits for the heads that have not arrived whole, so that a client sending its head
// slowly (or never) holds a socket and a few bytes, never a worker; that sends what of an answer the socket had no room
// for as the client reads it, so that a client reading slowly (or never) holds no worker either; and that keeps the
// connections answered whole until their next request begins, or closes them once idle too long. The connections it
// answers with an error go to the discard, as those the workers refuse.
class TRecepcao : TLacoEpoll
{
public:
    // Takes a connection whose head is complete, to serve it on a worker.
    using TDespachar = std::function<void(std::unique_ptr<TConexao>)>;

    explicit TRecepcao(const TIWServerOptions& options) : fOptions(options) {}
    ~TRecepcao() { Parar(); }

    void Iniciar(TDespachar despachar)
    {
        fDespachar = std::move(despachar);
        fDescarte.Iniciar();
        iniciar([this] { laco(); });
    }

    void Parar()
    {
        parar([this] { fNovas.clear(); });
        fDescarte.Parar();
    }

    // A connection whose head is still coming, or (refused) one to answer and close. Beyond the reception's room, or
    // once it stopped, the connection is closed at once.
    void Receber(std::unique_ptr<TConexao> conexao, TIWHeadState state)
    {
        if (recusarCabecalho(*conexao, state, fOptions))
            Encerrar(std::move(conexao));
        else
            entregar(std::move(conexao), TEstado::cabecalho);
    }

    // A connection answered with an error, whatever its client still sends to be thrown away until it is closed.
    void Encerrar(std::unique_ptr<TConexao> conexao) { fDescarte.Receber(std::move(conexao)); }

    // A connection answered whole, to wait for the client's next request. Idle connections have a room of their own,
    // beside that of the heads: when it is full, the connection is closed and the client opens another.
    void Aguardar(std::unique_ptr<TConexao> conexao)
    {
        conexao->prazo = TClock::now() + kIWKeepAliveIdle;
        entregar(std::move(conexao), TEstado::ociosa);
    }

    // A connection whose answer's rest waits for room in the socket (its bytes already hold their place): it is sent
    // as the client reads, within the transfer's deadline, and then the connection goes on as an answered one does.
    void Enviar(std::unique_ptr<TConexao> conexao)
    {
        conexao->inicioEnvio = TClock::now();
        entregar(std::move(conexao), TEstado::envio);
    }

private:
    enum class TEstado
    {
        cabecalho, // its head is coming
        ociosa,    // answered, waiting for the next request
        envio,     // its answer's rest is being sent
    };

    struct TItem
    {
        std::unique_ptr<TConexao> conexao;
        TEstado estado;
    };

    // Connections in each state, counted under the lock: each state has its room.
    size_t& contagem(TEstado estado)
    {
        return estado == TEstado::ociosa ? fOciosas : estado == TEstado::envio ? fEnviando : fEmEspera;
    }

    void entregar(std::unique_ptr<TConexao> conexao, TEstado estado)
    {
        {
            std::lock_guard lock(fMutex);
            size_t& ocupadas = contagem(estado);
            if (fParar || ocupadas >= (estado == TEstado::cabecalho ? 2 * kMaxEmEspera : kMaxEmEspera))
                return;
            ++ocupadas;
            fNovas.push_back({std::move(conexao), estado});
        }
        avisar();
    }

    void laco()
    {
        // Every connection held, by its socket; epoll names the ones that can be read, and the deadlines are looked
        // at every tenth of a second (they are seconds long).
        std::map<int, TItem> itens;
        std::vector<TItem> novas;
        epoll_event eventos[256];
        TClock::time_point proximaRevisao = TClock::now();
        while (tomar(fNovas, novas))
        {
            for (auto& item : novas)
            {
                if (!incluir(item.conexao->fd, item.estado == TEstado::envio ? EPOLLOUT : EPOLLIN))
                {
                    sair(item);
                    continue;
                }
                itens.emplace(item.conexao->fd, std::move(item));
            }
            novas.clear();
            abrirEspaco(itens);
            const int n = esperar(eventos, proximaRevisao);
            TClock::time_point agora = TClock::now();
            for (int i = 0; i < n; ++i)
            {
                auto it = itens.find(static_cast<int>(eventos[i].data.u64));
                if (it != itens.end() && !avancar(it->second, true, agora))
                    retirar(itens, it);
            }
            if (agora < proximaRevisao)
                continue;
            for (auto it = itens.begin(); it != itens.end();)
                it = avancar(it->second, false, agora) ? std::next(it) : retirar(itens, it);
            proximaRevisao = agora + std::chrono::milliseconds(100);
        }
        for (auto it = itens.begin(); it != itens.end();)
            it = retirar(itens, it);
    }

    // Brings the heads waiting back within their room: each time the address holding the most gives up its oldest,
    // which is answered 503. A trusted proxy's connections each count alone, as in every other count of an address.
    void abrirEspaco(std::map<int, TItem>& itens)
    {
        size_t excesso;
        {
            std::lock_guard lock(fMutex);
            excesso = fEmEspera > kMaxEmEspera ? fEmEspera - kMaxEmEspera : 0;
        }
        if (excesso == 0)
            return;
        std::map<std::string, std::vector<std::map<int, TItem>::iterator>> porEndereco;
        for (auto it = itens.begin(); it != itens.end(); ++it)
            if (it->second.estado == TEstado::cabecalho)
                porEndereco[ChaveDoEndereco(chaveDaConexao(*it->second.conexao))].push_back(it);
        for (; excesso > 0; --excesso)
        {
            auto maior = std::max_element(porEndereco.begin(), porEndereco.end(), [](const auto& a, const auto& b) {
                return a.second.size() < b.second.size();
            });
            if (maior == porEndereco.end() || maior->second.empty())
                return;
            auto& suas = maior->second;
            const auto maisAntiga = std::min_element(suas.begin(), suas.end(), [](const auto& a, const auto& b) {
                return a->second.conexao->prazo < b->second.conexao->prazo;
            });
            responder(*(*maisAntiga)->second.conexao,
                      rawAnswer(503, "Service Unavailable", "Conexões demais deste endereço.", fOptions));
            retirar(itens, *maisAntiga);
            suas.erase(maisAntiga);
        }
    }

    std::map<int, TItem>::iterator retirar(std::map<int, TItem>& itens, std::map<int, TItem>::iterator it)
    {
        if (it->second.conexao)
            excluir(it->first);
        sair(it->second);
        return itens.erase(it);
    }

    void sair(TItem& item)
    {
        std::lock_guard lock(fMutex);
        --contagem(item.estado);
    }

    void mudar(TItem& item, TEstado estado)
    {
        {
            std::lock_guard lock(fMutex);
            --contagem(item.estado);
            ++contagem(estado);
        }
        item.estado = estado;
    }

    // Sends what the socket has room for, the bytes and then the part of the shared copy; false when the connection
    // failed.
    static bool enviarPendente(TConexao& conexao)
    {
        while (conexao.TemPendente())
        {
            const bool doTexto = conexao.pendenteEnviado < conexao.pendente.size();
            const std::string_view parte = doTexto
                                               ? std::string_view(conexao.pendente).substr(conexao.pendenteEnviado)
                                               : conexao.pendenteDaCopia;
            const ssize_t n = send(conexao.fd, parte.data(), parte.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0)
            {
                if (doTexto)
                    conexao.pendenteEnviado += static_cast<size_t>(n);
                else
                    conexao.pendenteDaCopia.remove_prefix(static_cast<size_t>(n));
                conexao.escritos += static_cast<size_t>(n);
            }
            else if (n < 0 && errno == EINTR)
                continue;
            else
                return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
        return true;
    }

    // The answer's deadline: the grace from when it was handed over, moved on by what the client has read of it (what
    // went into the socket and is no longer in its queue), at the minimum rate.
    TClock::time_point prazoDoEnvio(const TConexao& conexao) const
    {
        int naFila = 0;
        if (ioctl(conexao.fd, SIOCOUTQ, &naFila) != 0)
            naFila = 0;
        const size_t lidos = conexao.escritos - std::min(conexao.escritos, static_cast<size_t>(std::max(naFila, 0)));
        return conexao.inicioEnvio + fOptions.transferGrace +
               std::chrono::milliseconds(
                   static_cast<long long>(lidos * 1000 / std::max<size_t>(1, fOptions.transferRate)));
    }

    // A request whose head (and the body that comes with it) is complete goes to a worker, one the listener refuses is
    // answered and goes to the discard: either way it left the reception (false). Nothing while the head is coming.
    std::optional<bool> despacharOuRecusar(TItem& item, TIWHeadState state)
    {
        if (state == TIWHeadState::Complete)
        {
            excluir(item.conexao->fd);
            fDespachar(std::move(item.conexao));
            return false;
        }
        if (recusarCabecalho(*item.conexao, state, fOptions))
            return encerrar(item);
        return std::nullopt;
    }

    // Moves a connection whose answer went out whole on: its next request, already here, to a worker; one coming to
    // the reception's heads; none yet, to wait idle. False when it left the reception.
    bool enviado(TItem& item, TClock::time_point agora)
    {
        TConexao& conexao = *item.conexao;
        std::string().swap(conexao.pendente);
        conexao.pendenteEnviado = 0;
        conexao.pendenteCopia.reset();
        conexao.pendenteVaga = {};
        if (conexao.fecharAposEnvio)
            return false;
        if (const auto seguiu = despacharOuRecusar(item, estadoDoPedido(conexao.recebido)))
            return *seguiu;
        modificar(conexao.fd, EPOLLIN);
        if (conexao.recebido.empty())
        {
            conexao.vaga = {};
            conexao.prazo = agora + kIWKeepAliveIdle;
            mudar(item, TEstado::ociosa);
        }
        else
        {
            conexao.prazo = agora + fOptions.requestHeadTimeout;
            mudar(item, TEstado::cabecalho);
        }
        return true;
    }

    // Moves one connection on; false when it left the reception (handed to a worker, or to the discard, or closed).
    bool avancar(TItem& item, bool pronta, TClock::time_point agora)
    {
        TConexao& conexao = *item.conexao;
        if (item.estado == TEstado::envio)
        {
            if (pronta && !enviarPendente(conexao))
                return false;
            if (!conexao.TemPendente())
                return enviado(item, agora);
            // A client that stopped reading is closed at its deadline; its answer is cut.
            return pronta || agora < prazoDoEnvio(conexao);
        }
        if (pronta)
        {
            if (item.estado == TEstado::ociosa)
            {
                // The next request begins: from now on it is a head with the head's deadline.
                mudar(item, TEstado::cabecalho);
                conexao.prazo = agora + fOptions.requestHeadTimeout;
            }
            if (const auto seguiu = despacharOuRecusar(item, receberCabecalho(conexao)))
                return *seguiu;
            if (conexao.fimDoCliente)
                return false;
        }
        if (agora < conexao.prazo)
            return true;
        // A client that opened nothing on an idle connection is simply left.
        if (item.estado == TEstado::ociosa && conexao.recebido.empty())
            return false;
        responder(conexao, rawAnswer(408, "Request Timeout", std::string(kTempoEsgotado), fOptions));
        return encerrar(item);
    }

    bool encerrar(TItem& item)
    {
        excluir(item.conexao->fd);
        fDescarte.Receber(std::move(item.conexao));
        return false;
    }

    const TIWServerOptions& fOptions;
    TDespachar fDespachar;
    TDescarte fDescarte;
    std::vector<TItem> fNovas;
    size_t fEmEspera = 0;
    size_t fOciosas = 0;
    size_t fEnviando = 0;
};

// The workers, which stop the reception before they finish their queue, so that no head is handed to them after; and
// beside them the uploads' workers, one for each upload place, which read the large bodies below the pages' priority:
// a worker reading a file takes only what the pages leave of the processor.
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
    explicit TListener(const TIWServerOptions& options) : fOptions(options), fRecepcao(options)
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
        responder(conexao, rawAnswer(503, "Service Unavailable", "Conexões demais deste endereço.", fOptions));
        return false;
    }

    // Hands an answer whose rest the socket had no room for to the reception, in the room it took before its first
    // byte. An answer that took none (one of the library's own, a few hundred bytes) takes its place now, and is cut
    // when there is none.
    void enviarDepois(std::unique_ptr<TConexao> conexao, TVagasContadas::TVaga reserva)
    {
        conexao->pendenteVaga = reserva ? std::move(reserva)
                                        : fPendentes.Ocupar(chaveDaConexao(*conexao),
                                                            std::max<size_t>(1, conexao->pendente.size()));
        if (conexao->pendenteVaga)
            fRecepcao.Enviar(std::move(conexao));
    }

    // Hands a connection whose request has arrived to a worker.
    void despachar(std::unique_ptr<TConexao> conexao)
    {
        auto pronta = std::make_shared<std::unique_ptr<TConexao>>(std::move(conexao));
        fTrabalhadores->enqueue([this, pronta] { atender(std::move(*pronta)); });
    }

    // The upload place of a request whose body is read as it comes, taken once the start of its body shows the
    // session's form token, for its session and its client (behind the installation's proxy, the browser's own
    // address). `formulario` tells whether the token was the session's.
    UploadPlace tomarVaga(const TConexao& conexao, const TIWHeadCheck& head, bool& formulario)
    {
        TIWRequest pedido;
        int porta = 0;
        if (conexao.parTamanho)
            numeric(conexao.par, conexao.parTamanho, pedido.peerAddress, porta);
        // As the framework reads them: the last of a field's lines.
        const std::string_view cabecalho(conexao.recebido.data(), head.length);
        for (size_t p = cabecalho.find('\n'); p != std::string_view::npos && p + 3 < cabecalho.size();
             p = cabecalho.find('\n', p + 1))
        {
            const std::string_view linha = cabecalho.substr(p + 1, cabecalho.find('\r', p + 1) - p - 1);
            if (const size_t doisPontos = linha.find(':'); doisPontos != std::string_view::npos)
                pedido.headers[LowerCase(std::string(linha.substr(0, doisPontos)))] = Trim(linha.substr(doisPontos + 1));
        }
        TIWServer* servidor = TIWServer::Instance();
        const std::string token =
            FormToken(pedido.Header("content-type"),
                      BodyStart(std::string_view(conexao.recebido).substr(head.length), head.chunked, kIWFormStart).bytes);
        const std::string sessao = servidor && !token.empty() ? servidor->FormSession(pedido, token) : std::string();
        formulario = !sessao.empty();
        return formulario ? servidor->BeginUpload(ClientAddress(pedido, TrustedProxies()), sessao) : UploadPlace();
    }

    // Serves the request whose head is in, and then each next one that has already arrived whole. A connection stays
    // open for the next request only when its request was read exactly to its end and the client did not ask to
    // close; it then waits in the reception, never on a worker.
    //
    // A request whose body is read as it comes goes to the uploads' workers with its upload place (`envio`), or is
    // refused from its head when its client has none left: its body is then never read, and is thrown away in the
    // kernel while the connection closes. After it, the connection's next request goes back to the pages' workers.
    void atender(std::unique_ptr<TConexao> conexao, UploadPlace envio = {})
    {
        const bool deEnvio = static_cast<bool>(envio);
        for (;;)
        {
            if (!ocupar(*conexao))
                return;
            tirarIntervalosNaoServidos(*conexao, CheckRequestHead(conexao->recebido).length);
            const TIWHeadCheck head = CheckRequestHead(conexao->recebido);
            if (!deEnvio && corpoLidoAosPoucos(head) &&
                !BodyStart(std::string_view(conexao->recebido).substr(head.length), head.chunked, 0).whole)
            {
                bool formulario = false;
                UploadPlace vaga = tomarVaga(*conexao, head, formulario);
                if (!vaga)
                {
                    responder(*conexao, formulario ? rawAnswer(503, "Service Unavailable", std::string(kEnviosDemais),
                                                               fOptions)
                                                   : rawAnswer(403, "Forbidden", std::string(kFormularioAlheio),
                                                               fOptions));
                    fRecepcao.Encerrar(std::move(conexao));
                    return;
                }
                auto pedido = std::make_shared<std::pair<std::unique_ptr<TConexao>, UploadPlace>>(std::move(conexao),
                                                                                                  std::move(vaga));
                fTrabalhadores->Enviar(
                    [this, pedido] { atender(std::move(pedido->first), std::move(pedido->second)); });
                return;
            }
            const bool ultima = ++conexao->atendidos >= kIWKeepAliveRequests || head.chunked;
            TFluxo fluxo(*conexao, head.chunked ? SIZE_MAX : head.length + head.bodyLength, read_timeout_sec_, fOptions);
            bool fechada = false;
            // The POST's handler takes the place; whatever else it came with gives it back once answered.
            tVagaDoEnvio = std::move(envio);
            tCorpoAtrasado = false;
            const std::string chave = chaveDaConexao(*conexao);
            tPendentes = &fPendentes;
            tChaveDosPendentes = &chave;
            const bool respondida = process_request(fluxo, ultima, fechada, nullptr);
            tVagaDoEnvio = {};
            tPendentes = nullptr;
            tChaveDosPendentes = nullptr;
            // What of the answer waits for its client keeps the answer's room; an answer sent whole gives it back.
            TVagasContadas::TVaga reserva = std::move(tReservaDaResposta);
            const bool manter = fluxo.despejar() && respondida && !fechada && !ultima &&
                                fluxo.lidos() == head.length + head.bodyLength &&
                                fluxo.lidosDoRecebido() <= conexao->recebido.size();
            if (manter)
                conexao->recebido.erase(0, fluxo.lidosDoRecebido());
            if (conexao->TemPendente())
            {
                conexao->fecharAposEnvio = !manter;
                enviarDepois(std::move(conexao), std::move(reserva));
                return;
            }
            if (!manter)
                return;
            conexao->vaga = {};
            const TIWHeadState state = estadoDoPedido(conexao->recebido);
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
    // Before the reception, whose connections give their bytes back as they end.
    TVagasContadas fPendentes{kIWMaxPendingPerAddress, kIWMaxPending};
    TRecepcao fRecepcao;
    // Owned by the library, which makes them as it starts listening.
    TTrabalhadores* fTrabalhadores = nullptr;
};

std::mutex gListenerMutex;
httplib::Server* gListener = nullptr;

TIWRequest toRequest(const httplib::Request& req, const TIWServerOptions& options, bool multipart)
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

// Reads a POST's body as it arrives: form fields into memory, each file into an owner-only temporary file of the
// server's, so that an upload never sits whole in memory. Beyond the upload limit a file's bytes are counted and
// dropped; the page then says the file is too large. Unless the request took an upload place from its body's start, the
// first file takes one into `place`, once the form's token came before it (403 without, 503 when no place is left).
// False (with the answer's status set) when the body cannot be taken.
bool readBody(const httplib::ContentReader& reader, bool multipart, TIWRequest& request, httplib::Response& res,
              const TIWServerOptions& options, UploadPlace& place)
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
void applyRange(const TIWRequest& request, TIWResponse& response)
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
void fromResponse(TIWResponse&& response, httplib::Response& res)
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
httplib::Request& withoutLibraryChoices(const httplib::Request& req)
{
    auto& own = const_cast<httplib::Request&>(req);
    // Answers go uncompressed, as the portal always served them: the library would otherwise spend more time
    // compressing a page than rendering it. It decides from the request's Accept-Encoding, which it owns.
    own.headers.erase("Accept-Encoding");
    // The library would apply every range asked for, overlapping or not; applyRange picks at most one.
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
    TListener server(options);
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
        const httplib::Request& pedido = withoutLibraryChoices(req);
        TIWRequest request = toRequest(pedido, options, pedido.method == "POST" && pedido.is_multipart_form_data());
        TIWResponse response;
        HttpExtensionProc(request, response);
        applyRange(request, response);
        if (!reservarResposta(response))
            response = plainAnswer(503, std::string(kRespostasDemais), options);
        addBrowserPolicies(response, options);
        fromResponse(std::move(response), res);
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
                    const httplib::Request& pedido = withoutLibraryChoices(req);
                    // Its header is looked up in the library's fields, without regard to case: once.
                    const bool multipart = pedido.is_multipart_form_data();
                    TIWRequest request = toRequest(pedido, options, multipart);
                    TIWResponse response;
                    // Held until the answer is made: what the page does with the files is part of receiving them.
                    UploadPlace place = std::move(tVagaDoEnvio);
                    try
                    {
                        if (!readBody(reader, multipart, request, res, options, place))
                        {
                            const int status = tCorpoAtrasado ? 408
                                               : res.status == 503 || res.status == 413 || res.status == 403
                                                   ? res.status
                                                   : 400;
                            fromResponse(plainAnswer(status, refusedRequestText(status, options), options), res);
                            return;
                        }
                    }
                    catch (const std::exception& e)
                    {
                        TIWServer::Log(std::string("erro ao receber um arquivo: ") + e.what());
                        fromResponse(plainAnswer(500, "Não foi possível receber o arquivo enviado.", options), res);
                        return;
                    }
                    HttpExtensionProc(request, response);
                    if (!reservarResposta(response))
                        response = plainAnswer(503, std::string(kRespostasDemais), options);
                    addBrowserPolicies(response, options);
                    fromResponse(std::move(response), res);
                });
    // Errors the library finds itself (a request line it cannot read, a body too large, an unknown method) get the
    // portal's headers and a short text; the framework's own error answers arrive here complete.
    server.set_error_handler([&options](const httplib::Request& req, httplib::Response& res) {
        withoutLibraryChoices(req);
        if (!res.body.empty())
            return;
        fromResponse(plainAnswer(res.status, refusedRequestText(res.status, options), options), res);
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
