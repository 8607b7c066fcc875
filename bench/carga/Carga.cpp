/*
 * Puts load on an HTTP server over loopback and measures what its requests cost in latency and
 * CPU. A request is built as text from a session's cookies and form token, exchanged over a raw
 * socket and parsed, and new cookies and tokens found in the answer go back into the session for
 * its next request. The server runs as a child process pinned to given cores, and the demo data
 * live in a temporary PostgreSQL schema that goes away with its object. The main measurement has
 * the server record the statements of one page event, then mixes events with replays of those
 * statements and prints percentiles, CPU shares and ratios.
 */
#include "Carga.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace carga
{

// The floating-point duration keeps fractions of a millisecond, so short intervals do not round
// down to zero.
double msDesde(TRelogio::time_point inicio)
{
    return std::chrono::duration<double, std::milli>(TRelogio::now() - inicio).count();
}

// Answers an empty string for a header that did not come. `interpretar` stores the names in lower
// case, so callers ask in lower case.
std::string TResposta::cabecalho(const std::string& nome) const
{
    const auto it = cabecalhos.find(nome);
    return it == cabecalhos.end() ? std::string() : it->second;
}

std::string origemNova()
{
    // Atomic, so that sessions opened in parallel each draw a different number.
    static std::atomic<unsigned> abertas{0};
    const unsigned n = abertas++;
    return "127.1." + std::to_string((n / 250) % 250) + "." + std::to_string(n % 250 + 1);
}

namespace
{

// Encodes byte by byte for a form body or a query value, so a UTF-8 letter of two bytes becomes
// two escapes.
std::string codificar(const std::string& texto)
{
    static const char* hex = "0123456789ABCDEF";
    std::string r;
    // The unsigned type matters twice: `isalnum` takes no negative values, and `c >> 4` must stay
    // between 0 and 15 to index the digits.
    for (const unsigned char c : texto)
    {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*')
            r += static_cast<char>(c);
        else if (c == ' ')
            r += '+';
        else
        {
            // The byte 0xC3 becomes %C3: its high half, 12, picks 'C' and its low half, 3, picks
            // '3'.
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        }
    }
    return r;
}

std::string minusculas(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

// Says whether connections stay open between requests. Unset, empty and "0" all mean one
// connection per request.
bool manterConexoes()
{
    // The variable is read once, at the first call, so the mode cannot change in the middle of a
    // run even if the environment does.
    static const bool manter = [] {
        const char* valor = std::getenv("QX_CARGA_MANTER");
        return valor && *valor && std::string(valor) != "0";
    }();
    return manter;
}

// Answers a blocking socket bound to `origem` and connected to the port on loopback; the caller
// owns it and must close it or hand it to the store. On failure the socket is closed here and the
// reason thrown.
int conectar(uint16_t porta, const std::string& origem, int janela)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    // The receive buffer has to be set before the connection is made, because the window scale is
    // agreed in the handshake. Zero keeps the system's default.
    if (janela > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &janela, sizeof janela);
    // With IP_BIND_ADDRESS_NO_PORT the bind below fixes only the address and leaves the port to be
    // chosen at connect, so local ports are not used up by the bind. TCP_NODELAY sends small
    // requests at once instead of waiting to fill a segment.
    int sim = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &sim, sizeof sim);
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
    // Bounded: a request that never comes back ends the run instead of holding it.
    timeval prazo{120, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &prazo, sizeof prazo);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &prazo, sizeof prazo);
    // The port stays zero, which lets the kernel choose it.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_port = htons(porta);
    destino.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The message is composed before the socket is closed, since `close` may overwrite `errno`.
    std::string erro;
    if (::inet_pton(AF_INET, origem.c_str(), &local.sin_addr) != 1)
        erro = "endereço de origem inválido: " + origem;
    else if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        erro = "bind " + origem + ": " + std::strerror(errno);
    else if (::connect(fd, reinterpret_cast<sockaddr*>(&destino), sizeof destino) != 0)
        erro = "connect de " + origem + ": " + std::strerror(errno);
    if (erro.empty())
        return fd;
    ::close(fd);
    throw std::runtime_error(erro);
}

namespace
{

// The connections each address keeps open to each port between its requests.
class TConexoesAbertas
{
public:
    // Takes a kept connection out of the store, so that no other thread can use it meanwhile, or
    // answers -1 when the address has none open to that port.
    int tomar(uint16_t porta, const std::string& origem)
    {
        std::lock_guard trava(fTrava);
        auto& livres = fLivres[{porta, origem}];
        if (livres.empty())
            return -1;
        // The last one returned is the one that has been idle for the shortest time.
        const int fd = livres.back();
        livres.pop_back();
        return fd;
    }
    // Passes the descriptor to the store; the caller must neither use nor close it afterwards. It
    // must have been read to the end of its answer, or the leftover bytes would open the next one.
    void devolver(uint16_t porta, const std::string& origem, int fd)
    {
        std::lock_guard trava(fTrava);
        fLivres[{porta, origem}].push_back(fd);
    }

private:
    std::mutex fTrava;
    // Holds only idle connections, by port and then source address, since a connection cannot
    // change the address it was bound to.
    std::map<std::pair<uint16_t, std::string>, std::vector<int>> fLivres;
};

TConexoesAbertas& conexoesAbertas()
{
    // Built at first use, which the language makes safe among threads.
    static TConexoesAbertas conexoes;
    return conexoes;
}

// Where the answer in `resposta` ends, once its head is in: after the length its head states, or at the chunks' end;
// npos while more must come, or when only the end of the connection ends it.
size_t fimDaResposta(const std::string& resposta)
{
    const size_t fimCabeca = resposta.find("\r\n\r\n");
    if (fimCabeca == std::string::npos)
        return std::string::npos;
    // Keeps the line break of the last header and drops the blank line. The searches below start
    // with a line break, so that they match a whole header name and not the tail of a longer one.
    std::string cabeca = resposta.substr(0, fimCabeca + 2);
    std::transform(cabeca.begin(), cabeca.end(), cabeca.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (const size_t p = cabeca.find("\r\ncontent-length:"); p != std::string::npos)
    {
        // The 17 skips "\r\ncontent-length:" and `strtoul` passes over the space after it. With
        // the head ending at 100 and a length of 50, the answer ends at 100 + 4 + 50 = 154.
        const size_t fim = fimCabeca + 4 + std::strtoul(cabeca.c_str() + p + 17, nullptr, 10);
        return resposta.size() >= fim ? fim : std::string::npos;
    }
    if (cabeca.find("\r\ntransfer-encoding: chunked") != std::string::npos)
    {
        // The search starts at the head's own end, so an empty body, whose zero chunk follows the
        // blank line directly, is found too. The 7 is the length of the marker itself.
        const size_t fim = resposta.find("\r\n0\r\n\r\n", fimCabeca);
        return fim == std::string::npos ? fim : fim + 7;
    }
    return std::string::npos;
}

// Sends the request and reads its answer. One request per connection: the answer is read until the server closes
// the connection, so that the client never holds the closing side's wait. With the connections kept, the answer is
// read to its end and the connection goes back to its address for the next request, unless the server closes it.
std::string trocar(uint16_t porta, const std::string& origem, const std::string& requisicao)
{
    const bool manter = manterConexoes();
    // A descriptor of -1 means that none was kept and makes the loop connect.
    int fd = manter ? conexoesAbertas().tomar(porta, origem) : -1;
    // A kept connection the server has closed meanwhile fails before any answer: the request goes again on a new
    // one, as a browser does.
    for (bool reusada = fd >= 0;; reusada = false)
    {
        if (fd < 0)
            fd = conectar(porta, origem);
        bool enviada = true;
        for (size_t enviado = 0; enviado < requisicao.size() && enviada;)
        {
            // MSG_NOSIGNAL turns a connection closed by the other side into an error here; without
            // it SIGPIPE would end the whole process. `send` may take only part of the request,
            // hence the loop.
            const ssize_t n = ::send(fd, requisicao.data() + enviado, requisicao.size() - enviado, MSG_NOSIGNAL);
            enviada = n > 0;
            if (enviada)
                enviado += static_cast<size_t>(n);
        }
        std::string resposta;
        char buffer[65536];
        size_t fim = std::string::npos;
        int erro = 0;
        // Without kept connections `fim` never changes, and only the server's close, a read of
        // zero bytes, or an error ends the loop.
        while (enviada && fim == std::string::npos)
        {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0)
                break;
            if (n < 0)
            {
                if (errno == EINTR)
                    continue;
                // The 120-second limit set in `conectar` also arrives here, as a failed read, and
                // becomes an exception below.
                erro = errno;
                break;
            }
            resposta.append(buffer, static_cast<size_t>(n));
            // The end of the answer is looked for only when the connection may serve again.
            if (manter)
                fim = fimDaResposta(resposta);
        }
        if (resposta.empty() && reusada)
        {
            ::close(fd);
            // The next pass connects anew with `reusada` already false, so the request is repeated
            // at most once; a second failure is reported.
            fd = -1;
            continue;
        }
        if (!enviada || erro)
        {
            ::close(fd);
            throw std::runtime_error(std::string(enviada ? "recv: " : "send: ") + std::strerror(erro ? erro : errno));
        }
        // Only the head is searched, so the same words in the page's body have no effect.
        const std::string cabeca = resposta.substr(0, resposta.find("\r\n\r\n"));
        // An answer whose end was not recognised ran until the server closed, so that connection
        // cannot be kept.
        if (fim != std::string::npos && cabeca.find("Connection: close") == std::string::npos)
            conexoesAbertas().devolver(porta, origem, fd);
        else
            ::close(fd);
        return resposta;
    }
}

// Turns the raw answer into status, headers and body, with the chunks of a chunked body joined.
// Throws when there is no complete HTTP head, as when the server closed without answering.
TResposta interpretar(const std::string& bruta)
{
    const size_t fimCabeca = bruta.find("\r\n\r\n");
    if (fimCabeca == std::string::npos || bruta.compare(0, 5, "HTTP/") != 0)
        throw std::runtime_error("resposta sem cabeçalho HTTP (" + std::to_string(bruta.size()) + " bytes)");
    TResposta r;
    // From "HTTP/1.1 200 OK", the number after the first space; `atoi` stops at the next one.
    r.status = std::atoi(bruta.c_str() + bruta.find(' ') + 1);
    size_t linha = bruta.find("\r\n") + 2;
    while (linha < fimCabeca)
    {
        const size_t fim = bruta.find("\r\n", linha);
        const size_t dois = bruta.find(':', linha);
        // The colon must lie within this line; on a line without one, `find` would have run on
        // into the next header.
        if (dois != std::string::npos && dois < fim)
        {
            std::string nome = minusculas(bruta.substr(linha, dois - linha));
            size_t v = dois + 1;
            while (v < fim && bruta[v] == ' ')
                ++v;
            // A header that comes more than once has its values joined by line breaks, so that
            // several Set-Cookie lines all stay searchable by `hexDepois`.
            std::string& valor = r.cabecalhos[nome];
            if (!valor.empty())
                valor += '\n';
            valor += bruta.substr(v, fim - v);
        }
        linha = fim + 2;
    }
    const std::string corpo = bruta.substr(fimCabeca + 4);
    if (minusculas(r.cabecalho("transfer-encoding")).find("chunked") == std::string::npos)
    {
        r.corpo = corpo;
        return r;
    }
    // Each turn reads one chunk. For "5\r\nhello\r\n0\r\n\r\n", `p` is 0 and `fim` is 1, the 5
    // bytes start at 3, and the next `p` is 1 + 2 + 5 + 2 = 10, the closing zero.
    for (size_t p = 0; p < corpo.size();)
    {
        const size_t fim = corpo.find("\r\n", p);
        if (fim == std::string::npos)
            break;
        // The size is hexadecimal, so "1a" means 26 bytes; `strtoul` stops at whatever follows the
        // digits.
        const size_t tamanho = std::strtoul(corpo.c_str() + p, nullptr, 16);
        if (tamanho == 0)
            break;
        // `append` takes what there is when the last chunk was cut short, and the loop then ends
        // because `p` has passed the end.
        r.corpo.append(corpo, fim + 2, tamanho);
        p = fim + 2 + tamanho + 2;
    }
    return r;
}

// The value after `marca` up to the first character that is not a hex digit.
std::string hexDepois(const std::string& texto, const std::string& marca)
{
    const size_t p = texto.find(marca);
    // Empty also stands for "not in this answer", on which `pedir` relies to keep the values that
    // the session already has.
    if (p == std::string::npos)
        return {};
    size_t fim = p + marca.size();
    // In "QXSID=ab12; Path=/" the semicolon ends the value, giving "ab12"; in a form field the
    // closing quote does.
    while (fim < texto.size() && std::isxdigit(static_cast<unsigned char>(texto[fim])))
        ++fim;
    return texto.substr(p + marca.size(), fim - p - marca.size());
}

} // namespace

// Keeps the order of the fields and encodes both names and values: a=1 and b="x y" give
// "a=1&b=x+y".
std::string formulario(const TCampos& campos)
{
    std::string corpo;
    for (const auto& [nome, valor] : campos)
    {
        if (!corpo.empty())
            corpo += '&';
        corpo += codificar(nome) + '=' + codificar(valor);
    }
    return corpo;
}

// Sends the text exactly as given, so it must already carry its own Content-Length and blank line.
// When connections are not kept it must also ask the server to close, because the answer is read
// until then.
TResposta pedirTexto(uint16_t porta, const std::string& origem, const std::string& requisicao)
{
    return interpretar(trocar(porta, origem, requisicao));
}

// Makes one request in the name of the session and carries the session forward: cookies and token
// from the answer replace the old ones. A null `campos` sends no body; otherwise the token is sent
// ahead of the fields.
TResposta pedir(uint16_t porta, const std::string& metodo, const std::string& caminho, const TCampos* campos,
                TSessao& sessao)
{
    std::string req = metodo + " " + caminho + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(porta) +
                      (manterConexoes() ? "\r\n" : "\r\nConnection: close\r\n");
    if (!sessao.cookie.empty() || !sessao.rota.empty())
    {
        // Each cookie is sent only once the server has given it, with "; " between the two when
        // both are there.
        std::string cookies = sessao.cookie.empty() ? "" : "QXSID=" + sessao.cookie;
        if (!sessao.rota.empty())
            cookies += (cookies.empty() ? "QXROTA=" : "; QXROTA=") + sessao.rota;
        req += "Cookie: " + cookies + "\r\n";
    }
    std::string corpo;
    if (campos)
    {
        TCampos todos{{"qx_csrf", sessao.csrf}};
        todos.insert(todos.end(), campos->begin(), campos->end());
        corpo = formulario(todos);
        // The length counts the bytes of the encoded body, not those of the original values.
        req += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(corpo.size()) +
               "\r\n";
    }
    req += "\r\n" + corpo;
    TResposta r = pedirTexto(porta, sessao.origem, req);
    const std::string cookie = hexDepois(r.cabecalho("set-cookie"), "QXSID=");
    // An answer that sets no cookie leaves the current one in place.
    if (!cookie.empty())
        sessao.cookie = cookie;
    if (const std::string rota = hexDepois(r.cabecalho("set-cookie"), "QXROTA="); !rota.empty())
        sessao.rota = rota;
    // Matches the hidden field only with the attributes in this very order; an answer without it,
    // such as a redirect, keeps the previous token.
    const std::string csrf = hexDepois(r.corpo, "name=\"qx_csrf\" value=\"");
    if (!csrf.empty())
        sessao.csrf = csrf;
    return r;
}

// Posts the fields and one file as multipart/form-data, with the session's token as the first
// part. It asks the server to close the connection whatever `manterConexoes` says, and takes a new
// token from the answer.
TResposta enviarArquivo(uint16_t porta, const TCampos& campos, const std::string& campoArquivo,
                        const std::string& nomeArquivo, const std::string& conteudo, TSessao& sessao)
{
    // The boundary must not occur in a value or in the file. In the body it is preceded by two
    // more hyphens, and the last one is also followed by two.
    const std::string fronteira = "----qxcarga7d1f0a9b3c";
    std::string corpo;
    TCampos todos{{"qx_csrf", sessao.csrf}};
    todos.insert(todos.end(), campos.begin(), campos.end());
    // Unlike in `formulario`, names and values go as they are, since the parts are told apart by
    // the boundary and not by special characters.
    for (const auto& [nome, valor] : todos)
        corpo +=
            "--" + fronteira + "\r\nContent-Disposition: form-data; name=\"" + nome + "\"\r\n\r\n" + valor + "\r\n";
    corpo += "--" + fronteira + "\r\nContent-Disposition: form-data; name=\"" + campoArquivo + "\"; filename=\"" +
             nomeArquivo + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + conteudo + "\r\n--" + fronteira +
             "--\r\n";
    std::string req = "POST / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(porta) + "\r\nConnection: close\r\n";
    if (!sessao.cookie.empty())
        req += "Cookie: QXSID=" + sessao.cookie + "\r\n";
    req += "Content-Type: multipart/form-data; boundary=" + fronteira +
           "\r\nContent-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
    TResposta r = pedirTexto(porta, sessao.origem, req);
    const std::string csrf = hexDepois(r.corpo, "name=\"qx_csrf\" value=\"");
    if (!csrf.empty())
        sessao.csrf = csrf;
    return r;
}

// Follows a redirect the way the portal's pages are used: always with a GET of "/", whatever
// address the answer names, and only once. A caller that times this call therefore measures both
// requests.
TResposta navegar(uint16_t porta, const std::string& metodo, const std::string& caminho, const TCampos* campos,
                  TSessao& sessao)
{
    TResposta r = pedir(porta, metodo, caminho, campos, sessao);
    if (r.redireciona())
        return pedir(porta, "GET", "/", nullptr, sessao);
    return r;
}

// Answers the values of the first select with that name, leaving out the empty and "-1" choices. A
// page without the select throws; a select with only such choices gives an empty list.
std::vector<std::string> opcoes(const std::string& html, const std::string& nome)
{
    const std::string marca = "name=\"" + nome + "\"";
    for (size_t p = html.find("<select"); p != std::string::npos; p = html.find("<select", p + 1))
    {
        const size_t fimTag = html.find('>', p);
        // The name is looked for inside the opening tag alone, so a field named the same elsewhere
        // on the page does not match.
        if (fimTag == std::string::npos || html.substr(p, fimTag - p).find(marca) == std::string::npos)
            continue;
        const size_t fim = html.find("</select>", fimTag);
        // A select that is never closed is read to the end of the page.
        const std::string dentro = html.substr(fimTag, fim == std::string::npos ? std::string::npos : fim - fimTag);
        std::vector<std::string> valores;
        for (size_t o = dentro.find("<option"); o != std::string::npos; o = dentro.find("<option", o + 1))
        {
            const size_t fimOpcao = dentro.find('>', o);
            const size_t v = dentro.find("value=\"", o);
            // A `value` found beyond this option's tag belongs to a later option, so this one has
            // none and is skipped.
            if (v == std::string::npos || v > fimOpcao)
                continue;
            const size_t aspas = dentro.find('"', v + 7);
            std::string valor = dentro.substr(v + 7, aspas - v - 7);
            if (!valor.empty() && valor != "-1")
                valores.push_back(std::move(valor));
        }
        return valores;
    }
    throw std::runtime_error("a página não tem " + nome);
}

// Answers the text of the page's first alert with a double-quoted literal, or nothing when there
// is none.
std::string alerta(const std::string& html)
{
    const size_t p = html.find("alert(\"");
    if (p == std::string::npos)
        return {};
    std::string texto;
    // A backslash is dropped and the character after it taken as it is, so an escaped quote does
    // not end the text; "\\n" comes out as a plain n.
    for (size_t i = p + 7; i < html.size() && html[i] != '"'; ++i)
        texto += html[i] == '\\' && i + 1 < html.size() ? html[++i] : html[i];
    return texto;
}

// Takes the list by value because it has to sort it; the caller's samples keep their order. An
// empty list gives 0.
double percentil(std::vector<double> valores, double p)
{
    if (valores.empty())
        return 0;
    std::sort(valores.begin(), valores.end());
    // Rounds down to an index without interpolating: with 4 values p50 is index 2, the third
    // smallest. p100 would be index 4, which the next line limits to 3.
    const auto i = static_cast<size_t>(p / 100 * static_cast<double>(valores.size()));
    return valores[std::min(valores.size() - 1, i)];
}

// Runs `tarefa` for 0 to n - 1 on at most `concorrencia` threads and returns when all have ended.
// After a failure no new index is started, tasks under way finish, and the first exception is
// thrown again in the caller's thread.
void emParalelo(size_t n, size_t concorrencia, const std::function<void(size_t)>& tarefa)
{
    std::atomic<size_t> proxima{0};
    std::atomic<bool> falhou{false};
    std::exception_ptr erro;
    std::mutex travaErro;
    std::vector<std::thread> threads;
    // At least one thread starts even for n = 0; it finds no index and ends.
    const size_t quantas = std::max<size_t>(1, std::min(n, concorrencia));
    threads.reserve(quantas);
    for (size_t t = 0; t < quantas; ++t)
        threads.emplace_back([&] {
            // The atomic increment gives each index to a single thread, and a thread held by a
            // slow task leaves the rest to the others.
            for (size_t i = proxima++; i < n && !falhou; i = proxima++)
            {
                try
                {
                    tarefa(i);
                }
                catch (...)
                {
                    // Several tasks may fail at once; the lock makes one exception the first and
                    // keeps it.
                    std::lock_guard trava(travaErro);
                    if (!erro)
                        erro = std::current_exception();
                    falhou = true;
                }
            }
        });
    // The threads use this function's local variables by reference, so all of them must end before
    // `erro` is read or the function returns.
    for (auto& t : threads)
        t.join();
    if (erro)
        std::rethrow_exception(erro);
}

namespace
{

// Both ends are included; `ate` below `de` gives an empty set.
cpu_set_t conjunto(int de, int ate)
{
    cpu_set_t c;
    CPU_ZERO(&c);
    for (int i = de; i <= ate; ++i)
        CPU_SET(i, &c);
    return c;
}

// "0-1" or "3" as a set of cores.
cpu_set_t conjunto(const std::string& texto)
{
    // Takes one core or one range, not a list with commas. In "0-1", `atoi` stops at the hyphen
    // and gives 0, and the text after it gives 1.
    const size_t traco = texto.find('-');
    const int de = std::atoi(texto.c_str());
    return conjunto(de, traco == std::string::npos ? de : std::atoi(texto.c_str() + traco + 1));
}

// Answers an empty string when the file cannot be opened, which the /proc readers below take for a
// process that has ended. It reads to the end of the stream because /proc files state no useful
// size.
std::string lerArquivo(const std::string& caminho)
{
    std::ifstream f(caminho);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// In the child of a fork: runs the command in its place.
[[noreturn]] void executarNoFilho(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // `execvp` needs a null pointer after the last argument.
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    // Reached only when the command could not be started. `_exit` then leaves without flushing the
    // buffers copied from the parent or running its exit handlers; 127 is the shell's code for a
    // command not found.
    std::perror(args[0]);
    ::_exit(127);
}

// Writes a range in the form that `conjunto` reads back: "0-1", or "3" when both ends are equal.
std::string faixa(int de, int ate)
{
    return de == ate ? std::to_string(de) : std::to_string(de) + "-" + std::to_string(ate);
}

} // namespace

// Divides the cores between server and generator and pins the calling thread to the generator's
// share. Eight cores give the server 0-1 and the generator 2-7; with one or two, both share them
// all. The count comes from the process's own affinity, and the ranges number the cores from 0.
TNucleos repartirNucleos()
{
    cpu_set_t meus;
    CPU_ZERO(&meus);
    sched_getaffinity(0, sizeof meus, &meus);
    const int n = CPU_COUNT(&meus);
    TNucleos r;
    r.separados = n > 2;
    r.quantosServidor = r.separados ? 2 : n;
    r.servidor = faixa(0, r.quantosServidor - 1);
    r.gerador = r.separados ? faixa(2, n - 1) : r.servidor;
    r.quantosGerador = r.separados ? n - 2 : n;
    const cpu_set_t gerador = conjunto(r.gerador);
    // Threads inherit the affinity of the thread that creates them, so this has to run before
    // `emParalelo` or any other thread starts.
    sched_setaffinity(0, sizeof gerador, &gerador);
    return r;
}

void fixarNucleos(pid_t pid, const std::string& nucleos)
{
    const cpu_set_t cpus = conjunto(nucleos);
    // Every thread of the process.
    std::error_code ec;
    // On Linux affinity belongs to each thread, so setting it on the process id alone would leave
    // the threads already running where they were. With `ec`, a process that has ended gives an
    // empty walk.
    for (const auto& t : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec))
        ::sched_setaffinity(static_cast<pid_t>(std::atoi(t.path().filename().c_str())), sizeof cpus, &cpus);
}

// Starts the command with its own cores, environment additions and log file, and returns only once
// it has printed the port it listens on. If its output ends before that, the constructor throws
// with all that it wrote.
TServidor::TServidor(const std::vector<std::string>& argv, const TCampos& ambiente, const std::string& nucleos)
{
    int canal[2];
    // O_CLOEXEC closes these descriptors in any program started later; the copies that `dup2` puts
    // on 1 and 2 do not carry the flag and so survive the exec.
    if (::pipe2(canal, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    // `mkstemp` writes the final name over the X's, so this must be an array that can be changed
    // and not a pointer to a literal.
    char modelo[] = "/tmp/qx-carga-log-XXXXXX";
    const int arquivoLog = ::mkstemp(modelo);
    fLog = modelo;
    const cpu_set_t cpus = conjunto(nucleos);
    fPid = ::fork();
    if (fPid == 0)
    {
        ::sched_setaffinity(0, sizeof cpus, &cpus);
        // Set in the child only; a variable already in the environment is replaced there.
        for (const auto& [nome, valor] : ambiente)
            ::setenv(nome.c_str(), valor.c_str(), 1);
        ::dup2(canal[1], 1);
        ::dup2(arquivoLog, 2);
        executarNoFilho(argv);
    }
    ::close(canal[1]);
    ::close(arquivoLog);
    // With the parent's copy of the write end closed, the read below gets zero bytes when the
    // server ends, instead of waiting for ever.
    fSaida = canal[0];
    std::string saida;
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = ::read(fSaida, buffer, sizeof buffer);
        if (n <= 0)
        {
            // The destructor does not run for a constructor that throws, so the process, pipe and
            // log file are cleaned up here. Waiting for the child first makes the log complete
            // before it is read.
            parar();
            const std::string texto = log();
            std::remove(fLog.c_str());
            throw std::runtime_error("o servidor terminou antes de ouvir: " + saida + texto);
        }
        saida.append(buffer, static_cast<size_t>(n));
        const size_t p = saida.find("ouvindo na porta ");
        // The 17 is the length of the phrase. A read may end in the middle of the number, giving
        // 80 of 8080, so the port counts only once a character that is not a digit follows it.
        if (p != std::string::npos && saida.find_first_not_of("0123456789", p + 17) != std::string::npos)
        {
            fPorta = static_cast<uint16_t>(std::atoi(saida.c_str() + p + 17));
            break;
        }
    }
    // Whatever it prints later is read and dropped, so that a full pipe never stops it.
    fDreno = std::thread([fd = fSaida] {
        char b[4096];
        // Ends when the server's exit closes the write end, and that is what lets `parar` join
        // this thread.
        while (::read(fd, b, sizeof b) > 0)
        {
        }
    });
}

// Asks the server to end, waits for it and frees the pipe. It can be called again without effect,
// because each step marks what it has released; the destructor depends on that after an explicit
// call.
void TServidor::parar()
{
    if (fPid > 0)
    {
        ::kill(fPid, SIGTERM);
        // Collects the child, so that it does not stay as a zombie and its id is not signalled
        // after it has been reused.
        int status = 0;
        ::waitpid(fPid, &status, 0);
        fPid = -1;
    }
    // The order matters: the reader stops only after the server has ended, and the descriptor may
    // be closed only when the reader no longer uses it.
    if (fDreno.joinable())
        fDreno.join();
    if (fSaida >= 0)
        ::close(fSaida);
    fSaida = -1;
}

// Reads the file at each call, so it shows what has been written so far while the server runs.
std::string TServidor::log() const
{
    return lerArquivo(fLog);
}

TServidor::~TServidor()
{
    parar();
    // The log is removed only here, so `log` still works after `parar`.
    std::remove(fLog.c_str());
}

// Answers the user and system seconds that the process has used since it started, or 0 when it no
// longer exists. Only the difference between two calls measures an interval.
double cpuProcesso(pid_t pid)
{
    const std::string stat = lerArquivo("/proc/" + std::to_string(pid) + "/stat");
    if (stat.rfind(')') == std::string::npos)
        return 0;
    // The program name stands in parentheses and may itself hold spaces or parentheses, so the
    // fields are counted from the last one; the 2 skips it and the space.
    std::istringstream campos(stat.substr(stat.rfind(')') + 2));
    std::string campo;
    double ticks = 0;
    // After the name: state is the 1st field, utime the 12th and stime the 13th.
    for (int i = 1; i <= 13 && campos >> campo; ++i)
        if (i >= 12)
            ticks += std::strtod(campo.c_str(), nullptr);
    // The kernel counts in ticks: at 100 per second, 250 ticks are 2.5 s.
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Covers all threads of the generator, including those of `emParalelo` that have already ended.
double cpuProprio()
{
    rusage uso{};
    ::getrusage(RUSAGE_SELF, &uso);
    const auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return s(uso.ru_utime) + s(uso.ru_stime);
}

namespace
{
// Picks one line of the status file without its label: "VmRSS:", a tab and "1234 kB" give "1234
// kB". A missing field gives an empty string.
std::string campoStatus(pid_t pid, const std::string& nome)
{
    const std::string status = lerArquivo("/proc/" + std::to_string(pid) + "/status");
    const size_t p = status.find(nome + ":");
    if (p == std::string::npos)
        return {};
    const size_t v = status.find_first_not_of(" \t", p + nome.size() + 1);
    return status.substr(v, status.find('\n', v) - v);
}
} // namespace

long rssKiB(pid_t pid)
{
    // `atol` stops before the unit, and an empty field gives 0.
    return std::atol(campoStatus(pid, "VmRSS").c_str());
}

std::string afinidade(pid_t pid)
{
    // Asks the kernel, so the report shows the cores actually in force and not those requested.
    return campoStatus(pid, "Cpus_allowed_list");
}

std::string cargaDaMaquina()
{
    std::istringstream s(lerArquivo("/proc/loadavg"));
    std::string a, b, c;
    // The load averages over 1, 5 and 15 minutes; the rest of the line is not used.
    s >> a >> b >> c;
    return a + " " + b + " " + c;
}

// Adds up the busy seconds of the given cores, whichever process used them. Set against
// `cpuProcesso`, this shows how much other processes took from the server's cores.
double cpuNucleos(const std::string& nucleos)
{
    const cpu_set_t quais = conjunto(nucleos);
    std::istringstream stat(lerArquivo("/proc/stat"));
    double ticks = 0;
    for (std::string linha; std::getline(stat, linha);)
    {
        // Skips the total line, which has a space where "cpu0" has its number, and the lines on
        // other matters.
        if (linha.rfind("cpu", 0) != 0 || !std::isdigit(static_cast<unsigned char>(linha[3])))
            continue;
        std::istringstream campos(linha.substr(3));
        int cpu = 0;
        campos >> cpu;
        if (!CPU_ISSET(cpu, &quais))
            continue;
        // user nice system idle iowait irq softirq steal
        double v[8] = {};
        for (double& x : v)
            campos >> x;
        // Indices 3 and 4, idle and waiting for I/O, are left out because the core does no work
        // then.
        ticks += v[0] + v[1] + v[2] + v[5] + v[6] + v[7];
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Measurement starts on construction, with the clock and the three CPU counters read as the base
// for `fim`.
TMedidaCpu::TMedidaCpu(pid_t servidor, const std::string& nucleosServidor)
    : fPid(servidor), fNucleos(nucleosServidor), fInicio(TRelogio::now()), fCpuServidor(cpuProcesso(servidor)),
      fCpuGerador(cpuProprio()), fCpuNucleos(cpuNucleos(nucleosServidor))
{
}

// Turns the counters into what was spent since construction; `texto` divides by these seconds, so
// it has to come after this call.
void TMedidaCpu::fim()
{
    segundos = msDesde(fInicio) / 1000;
    servidor = cpuProcesso(fPid) - fCpuServidor;
    gerador = cpuProprio() - fCpuGerador;
    nucleos = cpuNucleos(fNucleos) - fCpuNucleos;
}

std::string TMedidaCpu::texto(int nucleosServidor) const
{
    // With 3 s of server CPU in 2 s on 2 cores, the text says 1.50 cores and 75%; if those cores
    // were busy for 3.4 s it adds 85%, of which 10% by others. The counters are not read at the
    // same instant, so a difference below zero is shown as 0.
    char b[300];
    std::snprintf(b, sizeof b,
                  "CPU do servidor %.2f de %d núcleos (%.0f%%; os núcleos %s ocupados %.0f%%, %.0f%% com outros "
                  "processos), do gerador %.2f núcleos",
                  servidor / segundos, nucleosServidor, 100 * servidor / segundos / nucleosServidor, fNucleos.c_str(),
                  100 * nucleos / segundos / nucleosServidor,
                  100 * std::max(0.0, nucleos - servidor) / segundos / nucleosServidor, gerador / segundos);
    return b;
}

// Runs a command to its end and answers its standard output. An exit code other than 0, or an end
// by a signal, throws with what the command wrote to its error output.
std::string executar(const std::vector<std::string>& argv)
{
    int saida[2], erro[2];
    if (::pipe2(saida, O_CLOEXEC) != 0 || ::pipe2(erro, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::dup2(saida[1], 1);
        ::dup2(erro[1], 2);
        executarNoFilho(argv);
    }
    ::close(saida[1]);
    ::close(erro[1]);
    std::string textoErro;
    // The two pipes are read at the same time. Reading one after the other could lock both sides:
    // the command stops on a full error pipe while this side still waits for its output.
    std::thread leitorErro([&] {
        char b[4096];
        for (ssize_t n; (n = ::read(erro[0], b, sizeof b)) > 0;)
            textoErro.append(b, static_cast<size_t>(n));
    });
    std::string texto;
    char b[4096];
    for (ssize_t n; (n = ::read(saida[0], b, sizeof b)) > 0;)
        texto.append(b, static_cast<size_t>(n));
    // `textoErro` belongs to the reading thread until it is joined, so it is used only after this.
    leitorErro.join();
    ::close(saida[0]);
    ::close(erro[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " " + (argv.size() > 1 ? argv[1] : "") + " falhou: " + textoErro);
    return texto;
}

// Creates a demo company in a schema and folder of its own. The three commands run in this order,
// and the first to fail throws. The test server's PG* variables must be set, which PGPORT is
// checked for.
TEmpresaDemo::TEmpresaDemo(const std::string& programa)
{
    if (!std::getenv("PGPORT"))
        throw std::runtime_error("PostgreSQL de teste não iniciado: eval \"$(scripts/pg start DIR)\"");
    char modelo[] = "/tmp/qx-demo-XXXXXX";
    fPasta = ::mkdtemp(modelo);
    // The process id and the time keep the names of separate runs apart.
    fEsquema = "b_" + std::to_string(::getpid()) + "_" +
               std::to_string(std::chrono::system_clock::now().time_since_epoch().count() / 1000000);
    fConfig = fPasta + "/WebConfig.ini";
    executar({programa, "db", "init", "--schema", fEsquema});
    executar({programa, "db", "demo", "--config", fConfig, "--schema", fEsquema});
    executar({programa, "db", "config", "--config", fConfig, "--schema", fEsquema});
}

TEmpresaDemo::~TEmpresaDemo()
{
    // An exception must not leave a destructor, so a failed drop is only printed and the folder is
    // still removed.
    try
    {
        executar({"psql", "-qAt", "-c", "drop schema if exists " + fEsquema + " cascade"});
    }
    catch (const std::exception& e)
    {
        std::cerr << e.what() << '\n';
    }
    std::filesystem::remove_all(fPasta);
}

// Runs the command in the company's schema and answers bare values, without headings or alignment.
// A failing statement makes psql exit with an error, which `executar` throws.
std::string TEmpresaDemo::sql(const std::string& comando) const
{
    std::string r = executar({"psql", "-qAt", "-v", "ON_ERROR_STOP=1", "-c",
                              "set search_path to " + fEsquema + ", public, oracle; " + comando});
    // psql ends each row with a line break; without this a single value could not be compared or
    // converted directly.
    while (!r.empty() && (r.back() == '\n' || r.back() == ' '))
        r.pop_back();
    return r;
}

void TEmpresaDemo::analisar() const
{
    // `current_schema()` is the company's schema here because `sql` sets the search path in front
    // of the command.
    sql("do $$ declare t text; begin for t in select tablename from pg_tables where schemaname = current_schema() "
        "loop execute format('analyze %I', t); end loop; end $$");
}

std::vector<TEmpresaDemo::TLogin> TEmpresaDemo::logins(bool todos) const
{
    std::ifstream f(fPasta + "/demo-logins-" + fEsquema + ".txt");
    std::vector<TLogin> r;
    bool naLista = false;
    for (std::string linha; std::getline(f, linha);)
    {
        if (linha.rfind("Todos os logins:", 0) == 0)
        {
            if (!todos)
                break;
            naLista = true;
            continue;
        }
        if (todos && !naLista)
            continue;
        // profile, two spaces or more, name, the 11 digits of the CPF, the password
        const size_t fimPerfil = linha.find("  ");
        while (!linha.empty() && linha.back() == ' ')
            linha.pop_back();
        // The password is what follows the last space, which is why trailing spaces are removed
        // first. Without any space `rfind` gives npos, and adding 1 makes it 0, the case skipped
        // below.
        const size_t inicioSenha = linha.rfind(' ') + 1;
        if (fimPerfil == std::string::npos || inicioSenha == 0)
            continue;
        const size_t fimCpf = linha.find_last_not_of(' ', inicioSenha - 1) + 1;
        // There must be room for 11 digits and a space before them, and that space must be there,
        // or the digits would be the tail of something longer.
        if (fimCpf < 12 || linha[fimCpf - 12] != ' ')
            continue;
        const std::string cpf = linha.substr(fimCpf - 11, 11);
        if (cpf.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // In "Gestor  Ana Lima  00000000000 senha" the profile ends at 6, the name starts at 8,
        // the CPF runs from 18 to 28 and the password starts at 30. The search back from 17 ends
        // the name at 16, without the filling spaces.
        TLogin l;
        l.perfil = linha.substr(0, fimPerfil);
        const size_t inicioNome = linha.find_first_not_of(' ', fimPerfil);
        l.nome = linha.substr(inicioNome, linha.find_last_not_of(' ', fimCpf - 12) + 1 - inicioNome);
        l.login = cpf;
        l.senha = linha.substr(inicioSenha);
        if (l.perfil != "Perfil")
            r.push_back(std::move(l));
    }
    return r;
}

// Answers the first login with that profile; none is an error, since a run without a user has
// nothing to measure.
TEmpresaDemo::TLogin TEmpresaDemo::login(const std::string& perfil) const
{
    for (auto& l : logins())
        if (l.perfil == perfil)
            return l;
    throw std::runtime_error("a demonstração não imprimiu um login de " + perfil);
}

// Sends one command to the server's statement recorder ("gravar", "parar" or "reproduzir") and
// reads the counts and the time from its answer.
TInstrucoes instrucoes(uint16_t porta, const std::string& acao, const std::string& nome, TSessao& sessao)
{
    // `formulario` is used here only to encode the name: it gives "n=" and the encoded value, and
    // `substr(2)` drops the first two characters.
    const TResposta r = pedir(
        porta, "GET", "/teste/instrucoes/" + acao + "?nome=" + formulario({{"n", nome}}).substr(2), nullptr, sessao);
    if (r.status != 200)
        throw std::runtime_error("instruções (" + acao + "): resposta " + std::to_string(r.status));
    TInstrucoes i;
    // The offsets 13, 10 and 5 are the lengths of the quoted keys with their colon. A key that is
    // not in the answer leaves its field as it was.
    if (const size_t p = r.corpo.find("\"instrucoes\":"); p != std::string::npos)
        i.quantas = std::strtoul(r.corpo.c_str() + p + 13, nullptr, 10);
    if (const size_t p = r.corpo.find("\"viagens\":"); p != std::string::npos)
        i.viagens = std::strtoul(r.corpo.c_str() + p + 10, nullptr, 10);
    if (const size_t p = r.corpo.find("\"ms\":"); p != std::string::npos)
        i.ms = std::strtod(r.corpo.c_str() + p + 5, nullptr);
    return i;
}

// Compares each page's event with the same statements replayed by the server without the page. The
// order counts: sessions are opened, one event is recorded per page, an unmeasured round warms
// everything, the mixed rounds are timed, and last each side runs alone for its CPU.
void medirContraInstrucoes(uint16_t porta, pid_t servidor, const TNucleos& nucleos, std::vector<TPaginaMedida*> paginas,
                           size_t sessoes, size_t vezes, size_t concorrencia, const std::string& evento,
                           const std::function<double()>& cpuBanco)
{
    TSessao controle;
    controle.origem = origemNova();
    for (TPaginaMedida* pagina : paginas)
    {
        // The list gets its full size first, so each thread writes its own element and nothing
        // moves under the others.
        pagina->sessoes.resize(sessoes);
        emParalelo(sessoes, concorrencia, [&](size_t i) { pagina->sessoes[i] = pagina->abrir(); });
        // One event recorded alone, after one that warms the page and the server's statement cache.
        pagina->acao(pagina->sessoes[0]);
        // A separate session controls the recorder, so that the page's own session is used for the
        // event alone.
        instrucoes(porta, "gravar", "", controle);
        pagina->acao(pagina->sessoes[0]);
        // Ends the recording under the page's name, which the replays then ask for; the count is
        // the number of statements in one event.
        pagina->instrucoes = instrucoes(porta, "parar", pagina->nome, controle).quantas;
        instrucoes(porta, "reproduzir", pagina->nome, controle);
    }
    // Every session's event, and a replay through a session far from it (a session's requests wait for each other).
    const size_t porRodada = sessoes * paginas.size() * 2;
    // Even numbers are events and odd ones replays of the same page. With 2 pages and 10 sessions,
    // 6 is the event of page 1 in session 1, and 7 is its replay through session (1 + 5) % 10 = 6.
    const auto tarefa = [&](size_t i, bool medir) {
        const size_t s = (i / 2) / paginas.size();
        TPaginaMedida& pagina = *paginas[(i / 2) % paginas.size()];
        const auto inicio = TRelogio::now();
        if (i % 2 == 0)
        {
            pagina.acao(pagina.sessoes[s]);
            // The time is taken before the lock, so waiting for other threads to store theirs is
            // not counted.
            const double ms = msDesde(inicio);
            if (medir)
            {
                std::lock_guard trava(pagina.trava);
                pagina.eventos.push_back(ms);
            }
            return;
        }
        const TInstrucoes sozinhas =
            instrucoes(porta, "reproduzir", pagina.nome, pagina.sessoes[(s + sessoes / 2) % sessoes]);
        // Two times are kept for a replay: this one is the whole request seen by the client, while
        // `sozinhas.ms` is what the server reports.
        const double ms = msDesde(inicio);
        if (medir)
        {
            std::lock_guard trava(pagina.trava);
            pagina.pedidos.push_back(ms);
            pagina.sozinhas.push_back(sozinhas.ms);
        }
    };
    emParalelo(porRodada, concorrencia, [&](size_t i) { tarefa(i, false); });
    // Created after the warming round, so its CPU and time stay out of the figures.
    TMedidaCpu cpu(servidor, nucleos.servidor);
    // The remainder repeats the same round `vezes` times, so each page collects `sessoes * vezes`
    // samples of either side.
    emParalelo(porRodada * vezes, concorrencia, [&](size_t i) { tarefa(i % porRodada, true); });
    cpu.fim();
    std::printf("%zu sessões por página, %zu vezes por sessão, %zu pedidos simultâneos; servidor nos núcleos %s, "
                "gerador nos núcleos %s; carga da máquina ao fim: %s\n",
                sessoes, vezes, concorrencia, afinidade(servidor).c_str(), nucleos.gerador.c_str(),
                cargaDaMaquina().c_str());
    std::printf("%zu pedidos em %.1f s (metade eventos, metade reproduções); %s\n", porRodada * vezes, cpu.segundos,
                cpu.texto(nucleos.quantosServidor).c_str());
    for (TPaginaMedida* pagina : paginas)
    {
        const double p95 = percentil(pagina->eventos, 95), p95Sql = percentil(pagina->sozinhas, 95),
                     p95Pedido = percentil(pagina->pedidos, 95);
        std::printf("%s: %zu instruções por %s; %s p50 %.1f ms, p95 %.1f ms; instruções sozinhas p50 %.1f ms, p95 "
                    "%.1f ms; p95 %s / p95 instruções %.2f (meta: até 1,5)\n",
                    pagina->nome.c_str(), pagina->instrucoes, evento.c_str(), evento.c_str(),
                    percentil(pagina->eventos, 50), p95, percentil(pagina->sozinhas, 50), p95Sql, evento.c_str(),
                    p95 / p95Sql);
        // The replay's whole request, as the client sees it: the same HTTP round trip as an event, without the page.
        std::printf("%*s  pedido das instruções sozinhas p50 %.1f ms, p95 %.1f ms; p95 %s / p95 pedido %.2f\n",
                    static_cast<int>(pagina->nome.size()), "", percentil(pagina->pedidos, 50), p95Pedido,
                    evento.c_str(), p95 / p95Pedido);
    }
    // The CPU twin: each side alone, the server's CPU (and the database's) per request.
    const size_t sozinhos = sessoes * std::min<size_t>(vezes, 5);
    for (TPaginaMedida* pagina : paginas)
    {
        struct TLado
        {
            double servidor = 0, banco = 0;
        };
        // Only one kind of request runs during each call, so the CPU spent in between belongs to
        // that kind. 1.5 s over 50 requests is 30 ms each. Without `cpuBanco` the database's share
        // is 0.
        const auto medirLado = [&](bool eventos) {
            const double banco0 = cpuBanco ? cpuBanco() : 0, servidor0 = cpuProcesso(servidor);
            emParalelo(sozinhos, concorrencia, [&](size_t i) {
                TSessao& s = pagina->sessoes[i % sessoes];
                if (eventos)
                    pagina->acao(s);
                else
                    instrucoes(porta, "reproduzir", pagina->nome, s);
            });
            TLado l;
            l.servidor = (cpuProcesso(servidor) - servidor0) * 1000 / static_cast<double>(sozinhos);
            l.banco = cpuBanco ? (cpuBanco() - banco0) * 1000 / static_cast<double>(sozinhos) : 0;
            return l;
        };
        const TLado ev = medirLado(true), rep = medirLado(false);
        std::printf("%*s  CPU por %s sozinho: servidor %.2f ms, banco %.2f ms; por reprodução: servidor %.2f ms, banco "
                    "%.2f ms; CPU %s / CPU reprodução %.2f (servidor e banco; %zu de cada, carga ao fim: %s)\n",
                    static_cast<int>(pagina->nome.size()), "", evento.c_str(), ev.servidor, ev.banco, rep.servidor,
                    rep.banco, evento.c_str(), (ev.servidor + ev.banco) / (rep.servidor + rep.banco), sozinhos,
                    cargaDaMaquina().c_str());
    }
}

// An argument that is not empty wins. Otherwise the program is looked for from this executable's
// own folder, so the current folder does not matter, at two depths for different build layouts.
// The last resort is a path relative to the current folder.
std::string programaTeste(const std::vector<std::string>& args, size_t indice)
{
    if (args.size() > indice && !args[indice].empty())
        return args[indice];
    // bench/carga/bench_web_load beside tests/browser/quorinax_teste_browser in the build folder
    const auto aqui = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    for (const auto& c :
         {aqui / "../../tests/browser/quorinax_teste_browser", aqui / "../tests/browser/quorinax_teste_browser"})
        if (std::filesystem::exists(c))
            return std::filesystem::canonical(c).string();
    return "build/tests/browser/quorinax_teste_browser";
}

// An empty argument counts as left out, so a later one can be given without it; text that is not a
// number throws.
size_t argumento(const std::vector<std::string>& args, size_t indice, size_t padrao)
{
    return args.size() > indice && !args[indice].empty() ? std::stoul(args[indice]) : padrao;
}

// The environment variable takes the place of the caller's default when it is set and not empty.
size_t concorrenciaDe(size_t padrao)
{
    const char* v = std::getenv("QX_CARGA_CONCORRENCIA");
    return v && *v ? std::stoul(v) : padrao;
}

} // namespace carga
