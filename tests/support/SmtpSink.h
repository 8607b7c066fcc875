/*
 * Runs a loopback SMTP server inside the test process and offers helpers that take the recorded
 * mail apart. The constructor binds the port and starts an accept thread; that thread starts one
 * more thread per client, which runs the command loop until the client quits or disconnects. A
 * finished message is copied into a shared list under one mutex and a condition variable is
 * signalled, so a test can send, call aguardar and then read mensagens. The free functions in the
 * namespace work on the stored text alone and need no running server.
 */
#pragma once
// A small SMTP server for tests, listening on 127.0.0.1 at a port the system picks. It speaks enough SMTP (EHLO/HELO,
// AUTH PLAIN and LOGIN, MAIL, RCPT, DATA, RSET, NOOP, QUIT) to accept messages, and records each accepted message
// with its envelope and the credentials given. It can be told to refuse recipients, so failures can be shown.
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sink
{
// Each character adds six bits to `val`, and `bits` tells how far the oldest complete byte sits
// above the low end. Characters outside the alphabet are skipped, so line breaks and "=" padding
// need no handling of their own.
inline std::string decodificar64(const std::string& s)
{
    std::string r;
    int val = 0, bits = -8;
    for (unsigned char c : s)
    {
        int d;
        if (c >= 'A' && c <= 'Z')
            d = c - 'A';
        else if (c >= 'a' && c <= 'z')
            d = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            d = c - '0' + 52;
        else if (c == '+')
            d = 62;
        else if (c == '/')
            d = 63;
        else
            continue;
        val = (val << 6) | d;
        bits += 6;
        // Starting at -8 means a byte is ready once eight bits are in. For "TW": T is 19 and bits
        // becomes -2; W is 22, val becomes 19 * 64 + 22 = 1238 and bits 4, and 1238 >> 4 = 77
        // gives "M". The four bits left over wait for the next character.
        if (bits >= 0)
        {
            r += static_cast<char>((val >> bits) & 0xFF);
            bits -= 8;
        }
    }
    return r;
}

} // namespace sink

struct TMensagemRecebida
{
    // Everything after "MAIL FROM:" as sent, so angle brackets and any parameters behind the
    // address are still there.
    std::string mailFrom;
    // Accepted recipients, cut the same way after "RCPT TO:"; refused ones are not listed.
    std::vector<std::string> rcptTo;
    std::string dados; // after DATA, dot-stuffing undone, without the final "."
    // Both credentials stay empty when the client sent no AUTH, and carry over to later messages
    // on the same connection.
    std::string usuario;
    std::string senha;
};

class SmtpSink
{
public:
    SmtpSink()
    {
        fEscuta = ::socket(AF_INET, SOCK_STREAM, 0);
        int sim = 1;
        ::setsockopt(fEscuta, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (::bind(fEscuta, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fEscuta, 16) != 0)
            throw std::runtime_error("SmtpSink: bind/listen falhou");
        // Port 0 asked the system to choose, so the real number has to be read back from the
        // socket.
        socklen_t n = sizeof a;
        ::getsockname(fEscuta, reinterpret_cast<sockaddr*>(&a), &n);
        fPorta = ntohs(a.sin_port);
        // Started last, when the listening socket and the port are in place.
        fAceitar = std::thread([this] { aceitar(); });
    }

    ~SmtpSink()
    {
        // Shutting the listening socket down wakes the blocked accept, which then fails and ends
        // the accept thread.
        fParar = true;
        ::shutdown(fEscuta, SHUT_RDWR);
        ::close(fEscuta);
        // Joined before the connections are collected: after this no new socket or thread can be
        // added to the lists.
        fAceitar.join();
        std::vector<std::thread> conexoes;
        {
            std::lock_guard<std::mutex> g(fMutex);
            // Wakes connection threads blocked in recv. The descriptors stay open here; each
            // thread closes its own.
            for (int s : fSockets)
                ::shutdown(s, SHUT_RDWR);
            // The threads are moved out so they can be joined without fMutex, which each of them
            // takes on its way out. Joining under the lock would deadlock.
            conexoes.swap(fConexoes);
        }
        for (auto& t : conexoes)
            t.join();
    }

    int porta() const { return fPorta; }

    // Recipients containing this text are refused with 550.
    void recusarDestinatario(const std::string& trecho)
    {
        std::lock_guard<std::mutex> g(fMutex);
        fRecusar = trecho;
    }
    // Changes only what EHLO announces; an AUTH command is still answered when this is off.
    void anunciarAutenticacao(bool sim) { fAuth = sim; }

    std::vector<TMensagemRecebida> mensagens() const
    {
        std::lock_guard<std::mutex> g(fMutex);
        return fMensagens;
    }
    std::size_t quantidade() const
    {
        std::lock_guard<std::mutex> g(fMutex);
        return fMensagens.size();
    }
    // Counts connections accepted since the start, including those already closed.
    int conexoes() const { return fQtdConexoes; }

    // Waits until at least `n` messages arrived (or the time is up); answers whether they did.
    bool aguardar(std::size_t n, std::chrono::milliseconds limite = std::chrono::seconds(20)) const
    {
        // The wait gives fMutex up while sleeping, so connection threads can store messages
        // meanwhile. If enough messages are already there it returns at once.
        std::unique_lock<std::mutex> g(fMutex);
        return fMudou.wait_for(g, limite, [&] { return fMensagens.size() >= n; });
    }

private:
    void aceitar()
    {
        while (!fParar)
        {
            const int s = ::accept(fEscuta, nullptr, nullptr);
            if (s < 0)
                return;
            // Held until both lists are updated. A connection that ends at once needs this mutex
            // to remove its socket, so it cannot do that before the socket was added.
            std::lock_guard<std::mutex> g(fMutex);
            ++fQtdConexoes;
            fSockets.push_back(s);
            fConexoes.emplace_back([this, s] { atender(s); });
        }
    }

    static bool enviar(int s, const std::string& linha)
    {
        // MSG_NOSIGNAL turns a write to a closed peer into an error result instead of a SIGPIPE
        // that would end the test process.
        const std::string t = linha + "\r\n";
        return ::send(s, t.data(), t.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(t.size());
    }

    // One line without its CRLF; false when the peer closed.
    static bool lerLinha(int s, std::string& buffer, std::string& linha)
    {
        // Bytes past the first CRLF stay in `buffer` for the next call, so the caller must pass
        // the same buffer for the whole connection. That is what lets several commands arrive in
        // one packet, or one line in several. An unfinished line is dropped when the peer closes.
        for (;;)
        {
            const auto p = buffer.find("\r\n");
            if (p != std::string::npos)
            {
                linha = buffer.substr(0, p);
                buffer.erase(0, p + 2);
                return true;
            }
            char tmp[4096];
            const ssize_t n = ::recv(s, tmp, sizeof tmp, 0);
            if (n <= 0)
                return false;
            buffer.append(tmp, static_cast<std::size_t>(n));
        }
    }

    static std::string maiusculas(std::string s)
    {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return s;
    }

    // Serves one client on its own thread. `atual` gathers the envelope across commands and is
    // copied into fMensagens at the end of DATA; each `break` leads to the shared cleanup after
    // the loop.
    void atender(int s)
    {
        std::string buffer, linha;
        TMensagemRecebida atual;
        enviar(s, "220 sink.local ESMTP");
        while (lerLinha(s, buffer, linha))
        {
            const std::string cmd = maiusculas(linha.substr(0, linha.find(' ')));
            if (cmd == "EHLO")
            {
                enviar(s, "250-sink.local");
                if (fAuth)
                    enviar(s, "250-AUTH PLAIN LOGIN");
                enviar(s, "250 8BITMIME");
            }
            else if (cmd == "HELO" || cmd == "NOOP")
                enviar(s, "250 OK");
            else if (cmd == "AUTH")
            {
                // Skips "AUTH " (five characters), leaving the mechanism and perhaps an initial
                // response.
                const std::string resto = linha.size() > 5 ? linha.substr(5) : "";
                const std::string mec = maiusculas(resto.substr(0, resto.find(' ')));
                if (mec == "PLAIN")
                {
                    std::string credencial =
                        resto.find(' ') != std::string::npos ? resto.substr(resto.find(' ') + 1) : "";
                    // PLAIN may carry the credentials on the same line; without them the client is
                    // asked with an empty 334 and sends them on the next line.
                    if (credencial.empty())
                    {
                        enviar(s, "334 ");
                        if (!lerLinha(s, buffer, credencial))
                            break;
                    }
                    const std::string d = sink::decodificar64(credencial);
                    // The decoded text is identity, NUL, user, NUL, password. For NUL "ana" NUL
                    // "xyz", p1 is 0 and p2 is 4, which gives "ana" and "xyz"; the identity in
                    // front is ignored.
                    const auto p1 = d.find('\0');
                    const auto p2 = d.find('\0', p1 + 1);
                    atual.usuario = d.substr(p1 + 1, p2 - p1 - 1);
                    atual.senha = d.substr(p2 + 1);
                }
                else
                {
                    // Any mechanism other than PLAIN is handled as LOGIN: two prompts, with user
                    // and password on separate lines.
                    std::string u, p;
                    enviar(s, "334 VXNlcm5hbWU6");
                    if (!lerLinha(s, buffer, u))
                        break;
                    enviar(s, "334 UGFzc3dvcmQ6");
                    if (!lerLinha(s, buffer, p))
                        break;
                    atual.usuario = sink::decodificar64(u);
                    atual.senha = sink::decodificar64(p);
                }
                enviar(s, "235 2.7.0 Authentication successful");
            }
            else if (cmd == "MAIL")
            {
                atual.mailFrom = linha.substr(10);
                // A new envelope starts here, so a second message on the connection doesn't
                // inherit the first one's recipients.
                atual.rcptTo.clear();
                enviar(s, "250 OK");
            }
            else if (cmd == "RCPT")
            {
                const std::string para = linha.substr(8);
                std::string recusar;
                {
                    // Copied on each RCPT, so a change made by the test also reaches connections
                    // already open. An empty text refuses nobody.
                    std::lock_guard<std::mutex> g(fMutex);
                    recusar = fRecusar;
                }
                if (!recusar.empty() && para.find(recusar) != std::string::npos)
                    enviar(s, "550 5.1.1 Mailbox unavailable");
                else
                {
                    atual.rcptTo.push_back(para);
                    enviar(s, "250 OK");
                }
            }
            else if (cmd == "DATA")
            {
                enviar(s, "354 End data with <CR><LF>.<CR><LF>");
                std::string dados;
                bool completo = false;
                while (lerLinha(s, buffer, linha))
                {
                    // Tested before the leading dot is removed; otherwise a stuffed ".." line
                    // would turn into "." and end the message early.
                    if (linha == ".")
                    {
                        completo = true;
                        break;
                    }
                    if (!linha.empty() && linha[0] == '.')
                        linha.erase(0, 1);
                    dados += linha + "\r\n";
                }
                // The client vanished in the middle of the data: nothing is recorded.
                if (!completo)
                    break;
                atual.dados = dados;
                {
                    // Stored before the 250 goes out, so a client that has seen the reply can
                    // count on finding the message in mensagens().
                    std::lock_guard<std::mutex> g(fMutex);
                    fMensagens.push_back(atual);
                }
                fMudou.notify_all();
                enviar(s, "250 OK queued");
            }
            else if (cmd == "RSET")
            {
                atual.rcptTo.clear();
                enviar(s, "250 OK");
            }
            else if (cmd == "QUIT")
            {
                enviar(s, "221 Bye");
                break;
            }
            else
                enviar(s, "502 Command not implemented");
        }
        // Removal and close happen under one lock, so the destructor cannot shut down a descriptor
        // number the system has already given to something else.
        std::lock_guard<std::mutex> g(fMutex);
        fSockets.erase(std::remove(fSockets.begin(), fSockets.end(), s), fSockets.end());
        ::close(s);
    }

    int fEscuta = -1;
    int fPorta = 0;
    // The three atomics are used without fMutex, from both the test's thread and the server's.
    std::atomic<bool> fParar{false};
    std::atomic<bool> fAuth{true};
    std::atomic<int> fQtdConexoes{0};
    std::thread fAceitar;
    // Guards the two lists of connections, fRecusar and fMensagens; mutable so that const readers
    // can lock it.
    mutable std::mutex fMutex;
    mutable std::condition_variable fMudou;
    std::vector<std::thread> fConexoes;
    std::vector<int> fSockets;
    std::string fRecusar;
    std::vector<TMensagemRecebida> fMensagens;
};

// Helpers to read what arrived: a header's value (unfolded) and the decoded parts of a MIME message.
namespace sink
{
// Finds the first header with exactly this name, case included, and returns "" when there is none.
inline std::string cabecalho(const std::string& dados, const std::string& nome)
{
    const std::string fimCabecalhos = "\r\n\r\n";
    const auto fimCab = dados.find(fimCabecalhos);
    // The + 2 keeps the CRLF of the last header line, so each line in `cab` ends the same way.
    const std::string cab = fimCab == std::string::npos ? dados : dados.substr(0, fimCab + 2);
    std::size_t p = 0;
    while (p < cab.size())
    {
        std::size_t fim = cab.find("\r\n", p);
        // A line break followed by a blank or tab continues the header. In "Subject: a", CRLF, "
        // b", CRLF the first break at 10 is passed over and the one at 14 ends the header;
        // dropping the inner CRLF below gives "a b".
        while (fim != std::string::npos && fim + 2 < cab.size() && (cab[fim + 2] == ' ' || cab[fim + 2] == '\t'))
            fim = cab.find("\r\n", fim + 2);
        const std::string linha = cab.substr(p, fim - p);
        p = fim + 2;
        const auto dp = linha.find(':');
        if (dp != std::string::npos && linha.substr(0, dp) == nome)
        {
            std::string v = linha.substr(dp + 1);
            std::string r;
            for (std::size_t i = 0; i < v.size(); ++i)
            {
                if (v.compare(i, 2, "\r\n") == 0)
                {
                    ++i;
                    continue;
                }
                r += v[i];
            }
            return r.substr(r.find_first_not_of(' '));
        }
    }
    return "";
}

// The header lines only (up to the blank line).
inline std::string cabecalhos(const std::string& dados)
{
    return dados.substr(0, dados.find("\r\n\r\n") + 2);
}

// Encoded words ("=?UTF-8?B?...?=") of a header value decoded; blanks between two words dropped, as readers do.
inline std::string decodificarPalavras(const std::string& v)
{
    std::string r;
    std::size_t p = 0;
    bool ultimaFoiPalavra = false;
    while (p < v.size())
    {
        const auto ini = v.find("=?", p);
        if (ini == std::string::npos)
        {
            r += v.substr(p);
            break;
        }
        // Text between words is kept unless it is just white space with an encoded word on both
        // sides.
        const std::string entre = v.substr(p, ini - p);
        if (!(ultimaFoiPalavra && entre.find_first_not_of(" \t\r\n") == std::string::npos))
            r += entre;
        // For "=?UTF-8?B?TQ==?=" q1 is 7, q2 is 9 and fim is 14, so positions 10 to 13 are
        // decoded. Charset and encoding letter are skipped unread: the text is taken as base64.
        const auto q1 = v.find('?', ini + 2);
        const auto q2 = v.find('?', q1 + 1);
        const auto fim = v.find("?=", q2 + 1);
        r += decodificar64(v.substr(q2 + 1, fim - q2 - 1));
        p = fim + 2;
        ultimaFoiPalavra = true;
    }
    return r;
}

struct TParteMime
{
    std::string cabecalhos;
    std::string conteudo; // decoded when base64
};

// The parts of a message: one part (the body) for a single-part message, else each part of the multipart.
inline std::vector<TParteMime> partes(const std::string& dados)
{
    // Splits at the first blank line. The body is decoded only when the encoding header reads
    // exactly "base64", otherwise it is returned as it came.
    auto decodificarParte = [](const std::string& bruto) {
        TParteMime p;
        const auto fim = bruto.find("\r\n\r\n");
        p.cabecalhos = bruto.substr(0, fim + 2);
        const std::string corpo = fim == std::string::npos ? "" : bruto.substr(fim + 4);
        p.conteudo = cabecalho(bruto, "Content-Transfer-Encoding") == "base64" ? decodificar64(corpo) : corpo;
        return p;
    };
    const std::string tipo = cabecalho(dados, "Content-Type");
    const auto b = tipo.find("boundary=\"");
    // Only a quoted boundary is recognised; without one the whole message counts as a single part.
    if (b == std::string::npos)
        return {decodificarParte(dados)};
    const std::string fronteira = "--" + tipo.substr(b + 10, tipo.find('"', b + 10) - b - 10);
    std::vector<TParteMime> r;
    std::size_t p = dados.find(fronteira);
    while (p != std::string::npos)
    {
        const std::size_t ini = p + fronteira.size();
        // The boundary followed by "--" closes the multipart.
        if (dados.compare(ini, 2, "--") == 0)
            break;
        const std::size_t prox = dados.find("\r\n" + fronteira, ini);
        if (prox == std::string::npos)
            break;
        // Starts after the CRLF that ends the boundary line and runs through the CRLF before the
        // next boundary, so an undecoded part keeps that final line break. A nested multipart is
        // returned as one part.
        r.push_back(decodificarParte(dados.substr(ini + 2, prox + 2 - ini - 2)));
        p = prox + 2;
    }
    return r;
}
} // namespace sink
