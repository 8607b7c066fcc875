#include "IWApplication.h"
#include "IWHttpListener.h"
#include "IWPrivateFile.h"
#include "IWProxies.h"
#include "IWServer.h"
#include "Texto.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <future>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace
{

std::string headers(std::initializer_list<std::string> lines)
{
    std::string text = "GET / HTTP/1.1\r\n";
    for (const auto& line : lines)
        text += line + "\r\n";
    return text + "\r\n";
}

TEST(RequestHead, IsJudgedByItsLinesItsSizeAndHowItFramesTheBody)
{
    using enum TIWHeadState;
    std::string hundred;
    for (int i = 0; i < 100; ++i)
        hundred += "X-" + std::to_string(i) + ": a\r\n";
    const struct
    {
        std::string head;
        TIWHeadState state;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: a\r\n", Incomplete},
        {"GET / HTTP/1.1\r\nHost: a\r\n\r\n", Complete},
        {"GET / HTTP/1.1\r\n" + hundred + "\r\n", Complete},
        {"GET / HTTP/1.1\r\n" + hundred + "X-100: a\r\n", TooLarge},
        {"GET / HTTP/1.1\r\nX: " + std::string(kIWMaxHeadBytes, 'a'), TooLarge},
        {"GET / HTTP/1.1\r\nX: " + std::string(kIWMaxHeadBytes, 'a') + "\r\n\r\n", TooLarge},
        {"GET / HTTP/1.1\r\nHost: a\n\r\n", Malformed},
        {headers({"Host : a"}), Malformed},
        {headers({"Host: a", " folded"}), Malformed},
        {headers({": a"}), Malformed},
        {headers({"no colon"}), Malformed},
        {headers({"Content-Length: 5", "Transfer-Encoding: chunked"}), Malformed},
        {headers({"Content-Length: 5", "content-length: 6"}), Malformed},
        {headers({"Content-Length: 5, 6"}), Malformed},
        {headers({"Content-Length: 5", "Content-Length: 5"}), Complete},
        {headers({"Content-Length: 5, 5"}), Complete},
        {headers({"Content-Length: -1"}), Malformed},
        {headers({"Content-Length: +5"}), Malformed},
        {headers({"Content-Length: 99999999999999999999"}), Malformed},
        {headers({"Transfer-Encoding: gzip, chunked"}), Malformed},
        {headers({"Transfer-Encoding: chunked", "Transfer-Encoding: chunked"}), Malformed},
        {headers({"Transfer-Encoding: Chunked"}), Complete},
        {"POST / HTTP/1.1\r\nHost: a\r\n\r\n", LengthRequired},
        {"PUT / HTTP/1.1\r\nHost: a\r\n\r\n", LengthRequired},
        {"POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", Complete},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", Complete},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckRequestHead(c.head).state, c.state) << c.head.substr(0, 200);

    // The length covers the head and its blank line, not the body that came with it.
    const std::string head = "POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\n";
    EXPECT_EQ(CheckRequestHead(head + "abc").length, head.size());
}

TEST(ByteRange, OnlyOneRangeThatTheBodyHoldsIsServed)
{
    using enum TIWByteRange::Kind;
    const struct
    {
        const char* header;
        size_t size;
        TIWByteRange::Kind kind;
        size_t first, last;
    } cases[] = {
        {"bytes=0-9", 100, Partial, 0, 9},        {"bytes=10-", 100, Partial, 10, 99},
        {"bytes=90-500", 100, Partial, 90, 99},   {"bytes=-10", 100, Partial, 90, 99},
        {"bytes=-500", 100, Partial, 0, 99},      {"BYTES = 1-2", 100, Whole, 0, 0},
        {"Bytes=1-2", 100, Partial, 1, 2},        {"bytes=0-,0-", 100, Whole, 0, 0},
        {"bytes=0-0,1-1", 100, Whole, 0, 0},      {"bytes=5-2", 100, Whole, 0, 0},
        {"bytes=a-b", 100, Whole, 0, 0},          {"items=0-9", 100, Whole, 0, 0},
        {"bytes=100-", 100, Unsatisfiable, 0, 0}, {"bytes=99999999999999999999-", 100, Unsatisfiable, 0, 0},
        {"bytes=-0", 100, Unsatisfiable, 0, 0},   {"bytes=0-", 0, Unsatisfiable, 0, 0},
    };
    for (const auto& c : cases)
    {
        TIWByteRange range = SelectByteRange(c.header, c.size);
        EXPECT_EQ(range.kind, c.kind) << c.header;
        if (c.kind == Partial)
        {
            EXPECT_EQ(std::make_pair(range.first, range.last), std::make_pair(c.first, c.last)) << c.header;
        }
    }
}

// The form token a large body must show before it takes an upload place: the first field of the portal's form, whole
// within the body's start, in chunks or not; anything else shows none.
TEST(FormStart, TheTokenIsTheFirstFieldOfAMultipartBodyWholeInItsStart)
{
    const std::string tipo = "multipart/form-data; boundary=----XX";
    const std::string campo = "------XX\r\nContent-Disposition: form-data; name=\"qx_csrf\"\r\n\r\nabc123\r\n------XX\r\n";
    const struct
    {
        const char* caso;
        std::string tipo;
        std::string corpo;
        const char* token;
    } casos[] = {
        {"the portal's form", tipo, campo + "Content-Disposition: form-data; name=\"foto\"; filename=\"a.jpg\"", "abc123"},
        {"quoted boundary", "multipart/form-data; boundary=\"----XX\"; charset=utf-8", campo, "abc123"},
        {"type in capitals", "Multipart/Form-Data; Boundary=----XX", campo, "abc123"},
        {"value cut by the start's end", tipo, campo.substr(0, campo.size() - 12), ""},
        {"another field first", tipo,
         "------XX\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\nabc123\r\n------XX\r\n", ""},
        {"the token as a file", tipo,
         "------XX\r\nContent-Disposition: form-data; name=\"qx_csrf\"; filename=\"t\"\r\n\r\nabc\r\n------XX\r\n", ""},
        {"another boundary", "multipart/form-data; boundary=YY", campo, ""},
        {"not multipart", "application/x-www-form-urlencoded", "qx_csrf=abc123", ""},
        {"no type", "", campo, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormToken(c.tipo, c.corpo), c.token) << c.caso;

    // A body in chunks shows its bytes with the chunks undone, and whether they are all of it.
    const struct
    {
        const char* bruto;
        size_t limite;
        const char* bytes;
        bool inteiro;
    } pedacos[] = {
        {"3\r\nabc\r\n2;x=y\r\nde\r\n0\r\n\r\n", 100, "abcde", true},
        {"3\r\nabc\r\n2\r\nde\r\n0\r\n", 100, "abcde", false},
        {"3\r\nabc\r\nA\r\n0123", 100, "abc0123", false},
        {"3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", 4, "abcd", true},
        {"0\r\n\r\n", 100, "", true},
        {"zz\r\nabc", 100, "", false},
    };
    for (const auto& c : pedacos)
    {
        const TIWBodyStart inicio = BodyStart(c.bruto, true, c.limite);
        EXPECT_EQ(inicio.bytes, c.bytes) << c.bruto;
        EXPECT_EQ(inicio.whole, c.inteiro) << c.bruto;
    }
    EXPECT_EQ(BodyStart("abcdef", false, 4).bytes, "abcd");
}

// A body in chunks received as it comes: where it ends (what follows is not the body's), how much content it carries,
// and the framings that are refused rather than guessed at, whatever pieces the bytes come in.
TEST(ChunkedBody, EndsWhereItsLastChunkAndTrailerEndWhateverPiecesItComesIn)
{
    const struct
    {
        const char* caso;
        std::string bytes;
        size_t doCorpo; // bytes that are the body's (all of them while it has not ended)
        bool fim;
        bool invalido;
        uint64_t conteudo;
    } casos[] = {
        {"two chunks", "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", 20, true, false, 5},
        {"followed by the next request", "1\r\nx\r\n0\r\n\r\nGET / HTTP/1.1\r\n", 11, true, false, 1},
        {"an extension and a trailer", "A;nome=valor\r\n0123456789\r\n0\r\nX-Soma: 1\r\n\r\n", 42, true, false, 10},
        {"size in capitals", "1F\r\n" + std::string(31, 'z') + "\r\n0\r\n\r\n", 42, true, false, 31},
        {"not ended yet", "5\r\nabc", 7, false, false, 3},
        {"last chunk without its blank line", "0\r\n", 3, false, false, 0},
        {"no size", "\r\nabc\r\n", 0, false, true, 0},
        {"not hexadecimal", "g\r\n", 0, false, true, 0},
        {"data longer than its size", "2\r\nabc\r\n", 0, false, true, 2},
        {"a bare line feed", "2\nab\r\n", 0, false, true, 0},
        {"a size past any body", "1000000000000000\r\n", 0, false, true, 0},
        {"an endless extension", "1;" + std::string(5000, 'e'), 0, false, true, 0},
        // Framing may pass its content by little: 4,000 bytes of extension for each byte is refused within a few.
        {"framing far past its content",
         [] {
             std::string b;
             for (int i = 0; i < 12; ++i)
                 b += "1;" + std::string(4000, 'e') + "\r\nx\r\n";
             return b;
         }(),
         0, false, true, 8},
        {"1-byte chunks, as a client flushing each byte sends them",
         [] {
             std::string b;
             for (int i = 0; i < 20000; ++i)
                 b += "1\r\nx\r\n";
             return b + "0\r\n\r\n";
         }(),
         120005, true, false, 20000},
    };
    for (const auto& c : casos)
        for (const size_t pedaco : {size_t{1}, size_t{3}, c.bytes.size()})
        {
            TIWChunkedBody corpo;
            size_t doCorpo = 0;
            for (size_t i = 0; i < c.bytes.size(); i += pedaco)
                doCorpo += corpo.Feed(std::string_view(c.bytes).substr(i, pedaco));
            EXPECT_EQ(corpo.Ended(), c.fim) << c.caso << " " << pedaco;
            EXPECT_EQ(corpo.Malformed(), c.invalido) << c.caso << " " << pedaco;
            if (!c.invalido)
            {
                EXPECT_EQ(doCorpo, c.fim ? c.doCorpo : c.bytes.size()) << c.caso << " " << pedaco;
            }
            EXPECT_EQ(corpo.ContentSize(), c.conteudo) << c.caso << " " << pedaco;
        }
}

// A request in chunks whose body came whole reaches the library as one of its length: the head without its encoding
// and with the content's length, the content, then whatever followed; its trailer fields are left out.
TEST(ChunkedBody, AWholeBodyInChunksBecomesOneOfItsLength)
{
    const std::string head = "POST /recebe HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\nX-A: b\r\n\r\n";
    const struct
    {
        const char* caso;
        std::string corpo;
        std::optional<std::string> pedido;
    } casos[] = {
        {"content and the next request", "3;x=y\r\nabc\r\n2\r\nde\r\n0\r\nX-Soma: 5\r\n\r\nGET / HTTP/1.1\r\n",
         "POST /recebe HTTP/1.1\r\nHost: a\r\nX-A: b\r\nContent-Length: 5\r\n\r\nabcdeGET / HTTP/1.1\r\n"},
        {"empty", "0\r\n\r\n", "POST /recebe HTTP/1.1\r\nHost: a\r\nX-A: b\r\nContent-Length: 0\r\n\r\n"},
        {"not whole", "3\r\nabc\r\n", std::nullopt},
        {"malformed", "3\r\nabcd\r\n0\r\n\r\n", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(WithoutChunks(head + c.corpo, head.size()), c.pedido) << c.caso;
}

struct Answer
{
    int status = 0;
    std::string head;
    std::string body;

    std::string Header(const std::string& name) const
    {
        for (size_t i = head.find("\r\n"); i != std::string::npos && i + 2 < head.size(); i = head.find("\r\n", i + 2))
        {
            std::string line = head.substr(i + 2, head.find("\r\n", i + 2) - i - 2);
            size_t colon = line.find(':');
            if (colon != std::string::npos && SameText(line.substr(0, colon), name))
                return Trim(line.substr(colon + 1));
        }
        return {};
    }
};

Answer parse(const std::string& text)
{
    Answer answer;
    size_t end = text.find("\r\n\r\n");
    answer.head = text.substr(0, end);
    answer.body = end == std::string::npos ? std::string() : text.substr(end + 4);
    if (text.starts_with("HTTP/1.1 "))
        answer.status = std::atoi(text.c_str() + 9);
    return answer;
}

// The scheduling policies of this process's threads of one name.
std::set<int> politicasDasThreads(const std::string& nome)
{
    std::set<int> politicas;
    for (const auto& tarefa : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::string comm;
        std::getline(std::ifstream(tarefa.path() / "comm"), comm);
        if (comm == nome)
            politicas.insert(sched_getscheduler(std::stoi(tarefa.path().filename().string())));
    }
    return politicas;
}

// The listener on a loopback port, with a static file and a page that makes a one-time file.
class HttpListenerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TIWServer::RegisterContentHandler(
            "/arquivo-unico", [](TIWApplication& app, const TIWRequest&, TIWResponse& response) {
                auto path = std::filesystem::path(app.CacheDir()) / (RandomHex(8) + ".txt");
                std::ofstream(path) << "conteudo do arquivo";
                response.contentType = "text/plain";
                response.body = app.CacheFile(path.string(), "text/plain", "a.txt");
                return true;
            });
        // Its session's form token to a GET; to a POST, each file received, as its stored bytes.
        TIWServer::RegisterContentHandler(
            "/recebe", [](TIWApplication& app, const TIWRequest& request, TIWResponse& response) {
                response.contentType = "text/plain";
                if (request.method != "POST")
                    response.body = app.CSRFToken();
                for (const auto& [campo, arquivo] : request.values.files)
                {
                    std::ifstream in(arquivo.file->Path(), std::ios::binary);
                    response.body += campo + "=" + std::string(std::istreambuf_iterator<char>(in), {}) + ";";
                }
                return true;
            });
        TIWServer::RegisterContentHandler("/falha", [](TIWApplication&, const TIWRequest&, TIWResponse&) -> bool {
            throw std::runtime_error("detalhe interno\r\n01/01/2030 quorinax: linha forjada");
        });
    }

    void start(TIWServerOptions options = {})
    {
        dir = std::filesystem::temp_directory_path() / ("qx-listener-test-" + RandomHex(4));
        std::filesystem::create_directories(dir / "templates");
        std::ofstream(dir / "a.txt") << std::string(1000, 'x');
        options.filesDir = dir.string();
        std::promise<int> bound;
        listener = std::thread(
            [options, &bound] { RunHTTPServer(options, "127.0.0.1", 0, [&bound](int p) { bound.set_value(p); }); });
        port = bound.get_future().get();
    }

    void TearDown() override
    {
        for (int fd : open)
            close(fd);
        StopHTTPServer();
        if (listener.joinable())
            listener.join();
        std::filesystem::remove_all(dir);
    }

    // A connection from a loopback address of the caller's choice, so that one test holds several clients.
    // `janela`: the size of the connection's receive buffer, when not the system's (a client that reads little).
    int connectFrom(const char* source, int janela = 0)
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (janela > 0)
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &janela, sizeof janela);
        // Only a guard against a server that never answers: a loaded machine may take seconds to answer.
        timeval timeout{120, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, source, &local.sin_addr);
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server), 0);
        open.push_back(fd);
        return fd;
    }

    static void sendAll(int fd, const std::string& text)
    {
        for (size_t sent = 0; sent < text.size();)
        {
            ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<size_t>(n);
        }
    }

    // One answer: up to the end of its body as its length states it (a HEAD's has none), or to the end of the
    // connection. What came after it stays in `rest`, the start of the next answer on the same connection.
    static Answer readAnswer(int fd, bool head = false)
    {
        static thread_local std::map<int, std::string> rest;
        std::string text = std::exchange(rest[fd], {});
        char buffer[65536];
        for (;;)
        {
            const size_t end = text.find("\r\n\r\n");
            if (end != std::string::npos)
            {
                const Answer partial = parse(text.substr(0, end + 4));
                const std::string length = partial.Header("Content-Length");
                const size_t whole = end + 4 + (head || length.empty() ? 0 : std::stoul(length));
                if (!length.empty() && text.size() >= whole)
                {
                    rest[fd] = text.substr(whole);
                    return parse(text.substr(0, whole));
                }
            }
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return parse(text);
            text.append(buffer, static_cast<size_t>(n));
        }
    }

    // Whether the server's end of a connection is still open (its TCP state is ESTABLISHED): a server that closed its
    // end with bytes still queued for the client shows it here before the client reads them. The system is asked for
    // that one socket by its addresses (sock_diag), not by reading the list of every socket, which skips lines while
    // other programs' connections come and go.
    bool abertaNoServidor(int fd) const
    {
        sockaddr_in cliente{};
        socklen_t tamanho = sizeof cliente;
        getsockname(fd, reinterpret_cast<sockaddr*>(&cliente), &tamanho);
        const int diag = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
        if (diag < 0)
            throw std::runtime_error("sock_diag indisponível");
        struct
        {
            nlmsghdr cabecalho;
            inet_diag_req_v2 pedido;
        } msg{};
        msg.cabecalho.nlmsg_len = sizeof msg;
        msg.cabecalho.nlmsg_type = SOCK_DIAG_BY_FAMILY;
        msg.cabecalho.nlmsg_flags = NLM_F_REQUEST;
        msg.pedido.sdiag_family = AF_INET;
        msg.pedido.sdiag_protocol = IPPROTO_TCP;
        msg.pedido.idiag_states = ~0u;
        // The server's socket: its own end is the listening address, the other end the client's.
        msg.pedido.id.idiag_sport = htons(static_cast<uint16_t>(port));
        msg.pedido.id.idiag_src[0] = htonl(INADDR_LOOPBACK);
        msg.pedido.id.idiag_dport = cliente.sin_port;
        msg.pedido.id.idiag_dst[0] = cliente.sin_addr.s_addr;
        msg.pedido.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
        msg.pedido.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
        bool aberta = false;
        if (send(diag, &msg, sizeof msg, 0) == static_cast<ssize_t>(sizeof msg))
        {
            alignas(nlmsghdr) char resposta[8192];
            const ssize_t n = recv(diag, resposta, sizeof resposta, 0);
            const auto* r = reinterpret_cast<const nlmsghdr*>(resposta);
            // NLMSG_ERROR: no socket has those addresses any longer.
            if (n >= static_cast<ssize_t>(sizeof(nlmsghdr)) && NLMSG_OK(r, static_cast<unsigned>(n)) &&
                r->nlmsg_type == SOCK_DIAG_BY_FAMILY)
                aberta = static_cast<const inet_diag_msg*>(NLMSG_DATA(r))->idiag_state == 1; // TCP_ESTABLISHED
        }
        close(diag);
        return aberta;
    }

    // The large bodies the listener has judged so far.
    static size_t corposJulgados()
    {
        return HTTPWaitForReception([](const TIWReceptionCounts&) { return true; }).bodiesJudged;
    }

    // Waits until the listener has judged `n` more large bodies than `antes` (each taken or refused from its start).
    static void esperarCorposJulgados(size_t antes, size_t n)
    {
        HTTPWaitForReception([&](const TIWReceptionCounts& c) { return c.bodiesJudged >= antes + n; });
    }

    // Waits until `pronto` holds, looked at again at each write the kernel reports in the folder.
    static void esperarNaPasta(const std::filesystem::path& pasta, const std::function<bool()>& pronto)
    {
        const int vigia = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(vigia, 0);
        ASSERT_GE(inotify_add_watch(vigia, pasta.c_str(), IN_MODIFY | IN_CREATE | IN_CLOSE_WRITE), 0);
        alignas(inotify_event) char eventos[4096];
        while (!pronto())
            if (read(vigia, eventos, sizeof eventos) < 0 && errno != EINTR)
                break;
        close(vigia);
    }

    // Reads the answers of clients that waited before reading: how many arrived whole, and how many were refused for
    // want of room among the answers waiting for their clients (anything else fails the test).
    static std::pair<size_t, size_t> lerRespostasAguardadas(const std::vector<int>& fds, const std::string& inteira)
    {
        size_t inteiras = 0;
        size_t recusadas = 0;
        for (int fd : fds)
        {
            const Answer answer = readAnswer(fd);
            if (answer.status == 200 && answer.body == inteira)
                ++inteiras;
            else if (answer.status == 503 &&
                     answer.body ==
                         "O servidor está com respostas demais aguardando a leitura agora. Tente novamente em instantes.")
                ++recusadas;
            else
                ADD_FAILURE() << answer.status << ", " << answer.body.size() << " bytes";
        }
        return {inteiras, recusadas};
    }

    // Whether the server closed the connection (waits for it), once every answer sent on it was read.
    static bool closedByServer(int fd)
    {
        char c;
        return recv(fd, &c, 1, 0) == 0;
    }

    Answer request(const std::string& text, const char* source = "127.0.0.1")
    {
        int fd = connectFrom(source);
        sendAll(fd, text);
        return readAnswer(fd, text.starts_with("HEAD "));
    }

    Answer get(const std::string& path, std::initializer_list<std::string> lines = {})
    {
        std::string text = "GET " + path + " HTTP/1.1\r\nHost: portal.local\r\n";
        for (const auto& line : lines)
            text += line + "\r\n";
        return request(text + "\r\n");
    }

    // A browser's session: its cookie and its pages' form token.
    struct Sessao
    {
        std::string cookie;
        std::string token;
    };

    Sessao abrirSessao(const char* source, const std::string& forwardedFor = {})
    {
        const Answer answer =
            request("GET /recebe HTTP/1.1\r\nHost: a\r\n" +
                        (forwardedFor.empty() ? "" : "X-Forwarded-For: " + forwardedFor + "\r\n") + "\r\n",
                    source);
        const std::string cookie = answer.Header("Set-Cookie");
        EXPECT_EQ(answer.status, 200);
        return {cookie.substr(0, cookie.find(';')), answer.body};
    }

    // A file posted as the portal's form posts it, its token first.
    struct Envio
    {
        std::string cabecalho;
        std::string corpo;
    };

    static Envio upload(const Sessao& sessao, const std::string& arquivo, const std::string& forwardedFor = {})
    {
        Envio envio;
        envio.corpo = "--XX\r\nContent-Disposition: form-data; name=\"qx_csrf\"\r\n\r\n" + sessao.token +
                      "\r\n--XX\r\nContent-Disposition: form-data; name=\"foto\"; filename=\"a.jpg\"\r\n"
                      "Content-Type: image/jpeg\r\n\r\n" +
                      arquivo + "\r\n--XX--\r\n";
        envio.cabecalho = "POST /recebe HTTP/1.1\r\nHost: portal.local\r\nCookie: " + sessao.cookie +
                          (forwardedFor.empty() ? "" : "\r\nX-Forwarded-For: " + forwardedFor) +
                          "\r\nContent-Type: multipart/form-data; boundary=XX\r\nContent-Length: " +
                          std::to_string(envio.corpo.size()) + "\r\n\r\n";
        return envio;
    }

    std::filesystem::path dir;
    std::thread listener;
    int port = 0;
    std::vector<int> open;
};

TEST_F(HttpListenerTest, ARangeIsOneThatFitsTheBodyOrTheWholeBody)
{
    start();
    Answer part = get("/files/a.txt", {"Range: bytes=10-19"});
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.Header("Content-Range"), "bytes 10-19/1000");
    EXPECT_EQ(part.body, std::string(10, 'x'));

    // Overlapping ranges once made the answer many times the file.
    Answer several = get("/files/a.txt", {"Range: bytes=0-,0-,0-,0-,0-,0-,0-,0-"});
    EXPECT_EQ(several.status, 200);
    EXPECT_EQ(several.body.size(), 1000u);
    EXPECT_EQ(several.Header("Content-Range"), "");

    Answer outside = get("/files/a.txt", {"Range: bytes=1000-"});
    EXPECT_EQ(outside.status, 416);
    EXPECT_EQ(outside.Header("Content-Range"), "bytes */1000");

    // The library's own error answers take no range either.
    Answer error = request("BREW /files/a.txt HTTP/1.1\r\nRange: bytes=0-,0-,0-,0-\r\n\r\n");
    EXPECT_GE(error.status, 400);
    EXPECT_LT(error.body.size(), 200u);
}

TEST_F(HttpListenerTest, AOneTimeFileIsServedWholeWhateverRangeIsAsked)
{
    start();
    Answer page = get("/arquivo-unico");
    ASSERT_EQ(page.status, 200);
    const std::string cookie = page.Header("Set-Cookie").substr(0, page.Header("Set-Cookie").find(';'));
    const std::string url = page.body;

    Answer file = get(url, {"Cookie: " + cookie, "Range: bytes=0-0"});
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body, "conteudo do arquivo");
    EXPECT_EQ(get(url, {"Cookie: " + cookie}).status, 404);
}

TEST_F(HttpListenerTest, HeadsPastTheLimitsOrWithAmbiguousFramingAreRefused)
{
    start();
    std::string manyLines;
    for (int i = 0; i <= 100; ++i)
        manyLines += "X-" + std::to_string(i) + ": a\r\n";
    std::string manyBytes;
    for (int i = 0; i < 60; ++i)
        manyBytes += "X-" + std::to_string(i) + ": " + std::string(600, 'a') + "\r\n";
    const struct
    {
        std::string request;
        int status;
    } cases[] = {
        {"GET /files/a.txt HTTP/1.1\r\n" + manyLines + "\r\n", 431},
        {"GET /files/a.txt HTTP/1.1\r\n" + manyBytes + "\r\n", 431},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 30\r\n\r\nabc", 400},
        {"POST / HTTP/1.1\r\nHost: a\r\n\r\nabc", 411},
    };
    for (const auto& c : cases)
    {
        Answer answer = request(c.request);
        EXPECT_EQ(answer.status, c.status) << c.request.substr(0, 80);
        EXPECT_EQ(answer.Header("X-Content-Type-Options"), "nosniff");
    }

    // A client that keeps sending headers still reads its answer: the rest is read and thrown away.
    int fd = connectFrom("127.0.0.1");
    sendAll(fd, "GET / HTTP/1.1\r\n");
    for (int i = 0; i < 64; ++i)
        sendAll(fd, "X-Flood: " + std::string(16 * 1024, 'a') + "\r\n");
    EXPECT_EQ(readAnswer(fd).status, 431);
}

TEST_F(HttpListenerTest, SlowHeadsHoldNoWorkerAndEndAtTheirDeadline)
{
    TIWServerOptions options;
    options.workers = 2;
    options.requestHeadTimeout = std::chrono::milliseconds(500);
    start(options);
    std::vector<int> slow;
    for (int i = 0; i < 8; ++i)
    {
        slow.push_back(connectFrom("127.0.0.1"));
        sendAll(slow.back(), "GET /files/a.txt HTTP/1.1\r\nHost: a\r\n");
    }
    // Another client is served while the slow ones wait; with the workers held it would wait for them.
    EXPECT_EQ(request("GET /files/a.txt HTTP/1.1\r\n\r\n", "127.0.0.2").status, 200);
    for (int fd : slow)
        EXPECT_EQ(readAnswer(fd).status, 408);
}

TEST_F(HttpListenerTest, OneAddressHoldsABoundedNumberOfConnections)
{
    // The held heads must outlast the test however slow the machine: their deadline is not what is tested here.
    TIWServerOptions options;
    options.requestHeadTimeout = std::chrono::hours(1);
    start(options);
    for (int i = 0; i < kIWMaxConnectionsPerAddress; ++i)
        sendAll(connectFrom("127.0.0.3"), "GET / HTTP/1.1\r\n");
    // The held connections are counted as the workers take them, which may come after the next one connects: until
    // then a probe is served (and leaves), so the probes go on until one is refused. An address that is never
    // refused keeps the test going until ctest stops it.
    int refused = 0;
    while (refused != 503)
    {
        refused = request("GET /files/a.txt HTTP/1.1\r\n\r\n", "127.0.0.3").status;
        ASSERT_TRUE(refused == 200 || refused == 503) << refused;
        if (refused != 503)
            std::this_thread::yield();
    }
    EXPECT_EQ(request("GET /files/a.txt HTTP/1.1\r\n\r\n", "127.0.0.4").status, 200);
}

TEST_F(HttpListenerTest, EveryMethodReachesTheFrameworkWithItsOwnPath)
{
    start();
    EXPECT_EQ(request("POST /nao-existe HTTP/1.1\r\nContent-Length: 0\r\n\r\n").status, 404);
    EXPECT_EQ(request("POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n").status, 303);
    EXPECT_EQ(request("HEAD /files/a.txt HTTP/1.1\r\n\r\n").Header("Content-Length"), "1000");
    EXPECT_EQ(request("DELETE / HTTP/1.1\r\nContent-Length: 0\r\n\r\n").status, 405);
    EXPECT_EQ(get("/files/" + std::string(8000, 'a')).status, 404);
}

TEST_F(HttpListenerTest, AnUnexpectedErrorIsA500WithAnIncidentAndItsDetailIsLoggedOnOneLine)
{
    std::vector<std::string> log;
    std::mutex logMutex;
    TIWServer::SetLogger([&](const std::string& line) {
        std::lock_guard lock(logMutex);
        log.push_back(line);
    });
    start();
    Answer answer = get("/falha");
    StopHTTPServer();
    listener.join();
    TIWServer::SetLogger({});

    EXPECT_EQ(answer.status, 500);
    EXPECT_NE(answer.body.find("incidente"), std::string::npos);
    EXPECT_EQ(answer.body.find("detalhe interno"), std::string::npos);
    std::lock_guard lock(logMutex);
    const auto entry = std::find_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find("detalhe interno") != std::string::npos;
    });
    ASSERT_NE(entry, log.end());
    EXPECT_NE(entry->find("detalhe interno\\r\\n01/01/2030 quorinax: linha forjada"), std::string::npos) << *entry;
    EXPECT_EQ(entry->find_first_of("\r\n"), std::string::npos);
}

TEST_F(HttpListenerTest, AnswersCarryTheBrowserPolicies)
{
    start();
    for (const Answer& answer : {get("/files/a.txt"), request("GET\r\n\r\n"), request("BREW / HTTP/1.1\r\n\r\n")})
    {
        EXPECT_EQ(answer.Header("Content-Security-Policy"),
                  "frame-ancestors 'self'; object-src 'none'; base-uri 'none'")
            << answer.head;
        EXPECT_EQ(answer.Header("Strict-Transport-Security"), "") << answer.head;
    }
}

TEST_F(HttpListenerTest, HttpsInstallationsAskBrowsersToStayOnHttps)
{
    TIWServerOptions options;
    options.baseURL = "https://portal.example.com";
    start(options);
    EXPECT_EQ(get("/files/a.txt").Header("Strict-Transport-Security"), "max-age=31536000");
    EXPECT_EQ(request("GET / HTTP/1.1\r\n" + std::string(40000, 'a')).Header("Strict-Transport-Security"),
              "max-age=31536000");
}

// Large answers are sent from a buffer that the worker takes back for its next answer: each answer is its own text,
// whole, with its own length and one type, whatever the worker sent before; a HEAD gets the length and no body.
TEST_F(HttpListenerTest, LargeAnswersGoWholeWithTheirOwnLengthWhateverCameBefore)
{
    // Larger and smaller than the one before, around the size from which the buffer is taken back.
    static const std::vector<std::pair<size_t, char>> corpos = {
        {300000, 'a'}, {70000, 'b'}, {200000, 'c'}, {65536, 'd'}, {65535, 'e'}, {400000, 'f'}, {100, 'g'}};
    static std::atomic<size_t> vez{0};
    TIWServer::RegisterContentHandler("/grande", [](TIWApplication&, const TIWRequest&, TIWResponse& response) {
        const auto& [tamanho, letra] = corpos[vez++ % corpos.size()];
        response.contentType = "text/plain; charset=utf-8";
        response.body = std::string(tamanho, letra) + "fim";
        return true;
    });
    start();
    for (int volta = 0; volta < 3; ++volta)
        for (const auto& [tamanho, letra] : corpos)
        {
            const Answer answer = get("/grande");
            EXPECT_EQ(answer.status, 200);
            EXPECT_EQ(answer.body, std::string(tamanho, letra) + "fim") << tamanho << letra;
            EXPECT_EQ(answer.Header("Content-Length"), std::to_string(tamanho + 3));
            size_t tipos = 0;
            for (size_t i = answer.head.find("Content-Type:"); i != std::string::npos;
                 i = answer.head.find("Content-Type:", i + 1))
                ++tipos;
            EXPECT_EQ(tipos, 1u) << answer.head;
        }

    std::ofstream(dir / "b.txt") << std::string(150000, 'y');
    const Answer whole = get("/files/b.txt");
    EXPECT_EQ(whole.body, std::string(150000, 'y'));
    const Answer head = request("HEAD /files/b.txt HTTP/1.1\r\nHost: portal.local\r\n\r\n");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.Header("Content-Length"), "150000");
    EXPECT_EQ(head.body, "");
}

// A file of that many bytes under /files, its bytes differing from one position to the next.
std::string arquivoGrande(const std::filesystem::path& caminho, size_t tamanho)
{
    std::string grande(tamanho, '\0');
    for (size_t i = 0; i < grande.size(); ++i)
        grande[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    std::ofstream(caminho) << grande;
    return grande;
}

// An answer larger than the socket takes goes out as its client reads it, off the workers: clients that never read
// hold no worker (one that waited on each of them would leave the other client unanswered for seconds), and one that
// reads late still gets its answers whole, the next request on its connection after the first.
TEST_F(HttpListenerTest, AnswersTheirClientsDoNotReadHoldNoWorker)
{
    TIWServerOptions options;
    options.workers = 1;
    start(options);
    const std::string grande = arquivoGrande(dir / "grande.txt", 2 * 1024 * 1024);
    const std::string pedido = "GET /files/grande.txt HTTP/1.1\r\nHost: a\r\n\r\n";
    std::vector<int> lentos;
    for (int i = 0; i < 4; ++i)
    {
        lentos.push_back(connectFrom(i < 2 ? "127.0.4.1" : "127.0.4.2", 4096));
        sendAll(lentos.back(), pedido + (i == 3 ? pedido : ""));
    }
    const int outro = connectFrom("127.0.4.9");
    sendAll(outro, "GET /files/a.txt HTTP/1.1\r\nHost: a\r\n\r\n");
    pollfd p{outro, POLLIN, 0};
    ASSERT_GT(poll(&p, 1, 8000), 0) << "a worker still waits for a client that does not read";
    EXPECT_EQ(readAnswer(outro).status, 200);
    for (int vez = 0; vez < 2; ++vez)
    {
        const Answer tarde = readAnswer(lentos[3]);
        EXPECT_EQ(tarde.status, 200);
        EXPECT_TRUE(tarde.body == grande) << vez;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(abertaNoServidor(lentos[static_cast<size_t>(i)])) << i;
}

// The bytes of generated answers waiting for the clients of one address are capped, and an answer takes its room
// before its first byte: past the share a new answer is refused with a 503 the client can read, and those that took
// room are never cut: they wait for their clients and arrive whole.
TEST_F(HttpListenerTest, AnAddressHoldsABoundedShareOfTheAnswersWaitingForItsClients)
{
    // A quarter of the share, less room for its head: four fit.
    static const std::string gerado = std::string(kIWMaxPendingPerAddress / 4 - 16 * 1024, 'p') + "fim";
    TIWServer::RegisterContentHandler("/gerado", [](TIWApplication&, const TIWRequest&, TIWResponse& response) {
        response.contentType = "text/plain";
        response.body = gerado;
        return true;
    });
    start();
    std::vector<int> lentos;
    for (int i = 0; i < 10; ++i)
    {
        lentos.push_back(connectFrom("127.0.4.3", 4096));
        sendAll(lentos.back(), "GET /gerado HTTP/1.1\r\nHost: a\r\n\r\n");
    }
    // Every answer is decided (its first bytes are here) before any is read.
    for (int fd : lentos)
    {
        pollfd p{fd, POLLIN, 0};
        ASSERT_GT(poll(&p, 1, 60000), 0);
    }
    const auto [inteiras, recusadas] = lerRespostasAguardadas(lentos, gerado);
    EXPECT_EQ(inteiras, 4u);
    EXPECT_EQ(recusadas, 6u);
    // Once read, the room is given back.
    EXPECT_TRUE(request("GET /gerado HTTP/1.1\r\nHost: a\r\n\r\n", "127.0.4.3").body == gerado);
}

// An eighth of the share, less room for its head: four answers fill a quarter of an address's share... of the total,
// an eighth: eight addresses holding four each leave a little less than one answer's room.
const std::string& respostaPendente()
{
    static const std::string gerado = std::string(kIWMaxPendingPerAddress / 4 - 16 * 1024, 'q') + "fim";
    return gerado;
}

// Clients that stop reading, each within its own share, fill the room of all together: a new answer for anybody else
// gets its room from the address holding the most, whose oldest answer is cut, and is sent whole. The others' answers
// are not touched.
TEST_F(HttpListenerTest, WhenTheAnswersWaitingHoldAllTheRoomTheAddressHoldingTheMostIsCut)
{
    TIWServer::RegisterContentHandler("/pendente", [](TIWApplication&, const TIWRequest&, TIWResponse& response) {
        response.contentType = "text/plain";
        response.body = respostaPendente();
        return true;
    });
    start();
    const size_t porEndereco = 4;
    const size_t enderecos = kIWMaxPending / kIWMaxPendingPerAddress;
    std::map<int, std::string> lentos;
    for (size_t a = 0; a < enderecos; ++a)
        for (size_t i = 0; i < porEndereco; ++i)
        {
            const std::string origem = "127.0.8." + std::to_string(a + 1);
            const int fd = connectFrom(origem.c_str(), 4096);
            sendAll(fd, "GET /pendente HTTP/1.1\r\nHost: a\r\n\r\n");
            lentos.emplace(fd, origem);
        }
    // Every answer waits for its client in the reception before anybody else asks.
    HTTPWaitForReception([&](const TIWReceptionCounts& c) { return c.answersBeingSent >= lentos.size(); });

    const Answer nova = request("GET /pendente HTTP/1.1\r\nHost: a\r\n\r\n", "127.0.8.99");
    EXPECT_EQ(nova.status, 200);
    EXPECT_TRUE(nova.body == respostaPendente()) << nova.body.size() << " bytes";

    std::set<std::string> cortados;
    size_t inteiras = 0;
    for (const auto& [fd, origem] : lentos)
    {
        const Answer answer = readAnswer(fd);
        if (answer.status == 200 && answer.body == respostaPendente())
            ++inteiras;
        else
            cortados.insert(origem);
    }
    EXPECT_EQ(cortados.size(), 1u) << "the cut answers were of one address";
    EXPECT_GE(inteiras, lentos.size() - porEndereco);
    EXPECT_LT(inteiras, lentos.size());
}

// Behind the installation's proxy each connection counts as an address of its own: one browser's session holds its
// own share of the answers waiting for it, and another browser behind the same proxy is answered meanwhile.
TEST_F(HttpListenerTest, BehindTheProxyASessionHoldsABoundedShareOfTheAnswersWaitingForIt)
{
    TIWServer::RegisterContentHandler("/pendente", [](TIWApplication&, const TIWRequest&, TIWResponse& response) {
        response.contentType = "text/plain";
        response.body = respostaPendente();
        return true;
    });
    SetTrustedProxies({"127.0.0.1"});
    start();
    const auto pedir = [&](const std::string& cookie, const char* navegador) {
        const int fd = connectFrom("127.0.0.1", 4096);
        sendAll(fd, "GET /pendente HTTP/1.1\r\nHost: a\r\nX-Forwarded-For: " + std::string(navegador) +
                        (cookie.empty() ? "" : "\r\nCookie: " + cookie) + "\r\n\r\n");
        return fd;
    };
    const Answer primeira = readAnswer(pedir("", "10.0.0.7"));
    const std::string cookie = primeira.Header("Set-Cookie").substr(0, primeira.Header("Set-Cookie").find(';'));
    ASSERT_FALSE(cookie.empty());
    std::vector<int> lentos;
    for (int i = 0; i < 6; ++i)
        lentos.push_back(pedir(cookie, "10.0.0.7"));
    for (int fd : lentos)
    {
        pollfd p{fd, POLLIN, 0};
        ASSERT_GT(poll(&p, 1, 60000), 0);
    }
    const Answer outro = readAnswer(pedir("", "10.0.0.8"));
    const auto [inteiras, recusadas] = lerRespostasAguardadas(lentos, respostaPendente());
    SetTrustedProxies({});
    EXPECT_EQ(inteiras, kIWMaxPendingPerSession / (kIWMaxPendingPerAddress / 4));
    EXPECT_EQ(recusadas, 6u - inteiras);
    EXPECT_EQ(outro.status, 200);
    EXPECT_TRUE(outro.body == respostaPendente());
}

// A static file is answered from one shared copy of it: what waits for a client that reads slowly is where it is in
// that copy, which takes none of the address's share, so that a dozen slow readers of a large file (four times the
// share) each get it whole. A version written meanwhile is what the next request gets, while the answers under way
// end with the bytes they began with.
TEST_F(HttpListenerTest, AStaticFileIsSentFromOneSharedCopyAndTakesNoShareWhileItsClientsRead)
{
    start();
    const std::string grande = arquivoGrande(dir / "grande.txt", kIWMaxPendingPerAddress / 3);
    std::vector<int> lentos;
    for (int i = 0; i < 12; ++i)
    {
        lentos.push_back(connectFrom("127.0.4.5", 4096));
        sendAll(lentos.back(), "GET /files/grande.txt HTTP/1.1\r\nHost: a\r\n\r\n");
    }
    // Each answer began (its head is in) before the file changes.
    for (int fd : lentos)
    {
        pollfd p{fd, POLLIN, 0};
        ASSERT_GT(poll(&p, 1, 60000), 0);
    }
    std::filesystem::remove(dir / "grande.txt");
    std::ofstream(dir / "grande.txt") << "outra versão";
    EXPECT_EQ(get("/files/grande.txt").body, "outra versão");
    for (size_t i = 0; i < lentos.size(); ++i)
    {
        const Answer answer = readAnswer(lentos[i]);
        EXPECT_EQ(answer.status, 200) << i;
        EXPECT_TRUE(answer.body == grande) << i << ": " << answer.body.size() << " bytes";
    }
}

// A static file carries its version's validators; a browser that shows it holds that version is answered 304 without
// the file, and one holding an older version gets the new one.
TEST_F(HttpListenerTest, AStaticFileHasValidatorsAndAVersionTheBrowserHoldsIsNotSentAgain)
{
    start();
    const Answer primeira = get("/files/a.txt");
    const std::string etag = primeira.Header("ETag");
    const std::string data = primeira.Header("Last-Modified");
    ASSERT_EQ(primeira.status, 200);
    EXPECT_TRUE(etag.starts_with('"') && etag.ends_with('"') && etag.size() > 4) << etag;
    EXPECT_TRUE(data.ends_with(" GMT")) << data;
    EXPECT_EQ(primeira.Header("Cache-Control"), "public, max-age=300");

    const struct
    {
        const char* caso;
        std::string validador;
        int status;
    } casos[] = {
        {"its tag", "If-None-Match: " + etag, 304},
        {"its tag, weak, in a list", "If-None-Match: \"x\", W/" + etag, 304},
        {"any tag", "If-None-Match: *", 304},
        {"another tag", "If-None-Match: \"x\"", 200},
        {"its date", "If-Modified-Since: " + data, 304},
        {"another date", "If-Modified-Since: Mon, 01 Oct 1990 05:00:00 GMT", 200},
        // The tag decides when both are sent.
        {"its date, another tag", "If-None-Match: \"x\"\r\nIf-Modified-Since: " + data, 200},
    };
    for (const auto& c : casos)
    {
        const Answer answer = get("/files/a.txt", {c.validador});
        EXPECT_EQ(answer.status, c.status) << c.caso;
        EXPECT_EQ(answer.body, c.status == 304 ? "" : std::string(1000, 'x')) << c.caso;
        EXPECT_EQ(answer.Header("ETag"), etag) << c.caso;
    }

    // A new version (another size) has another tag: the old one gets it whole.
    std::ofstream(dir / "a.txt") << std::string(999, 'z');
    const Answer nova = get("/files/a.txt", {"If-None-Match: " + etag});
    EXPECT_EQ(nova.status, 200);
    EXPECT_EQ(nova.body, std::string(999, 'z'));
    EXPECT_NE(nova.Header("ETag"), etag);
}

// A client that stops reading is cut at the answer's deadline, its grace and then the minimum rate: what it reads
// after ends before the answer does.
TEST_F(HttpListenerTest, AnAnswerItsClientStopsReadingIsCutAtItsDeadline)
{
    TIWServerOptions options;
    options.transferGrace = std::chrono::milliseconds(300);
    options.transferRate = 100 * 1000;
    start(options);
    std::ofstream(dir / "grande.txt") << std::string(8 * 1024 * 1024, 'g');
    const int lento = connectFrom("127.0.4.4", 4096);
    sendAll(lento, "GET /files/grande.txt HTTP/1.1\r\nHost: a\r\n\r\n");
    // The server has its end open while the answer waits, and closes it at the deadline.
    while (!abertaNoServidor(lento))
        poll(nullptr, 0, 20);
    while (abertaNoServidor(lento))
        poll(nullptr, 0, 20);
    // What the server had sent is read quickly now.
    const int janela = 256 * 1024;
    setsockopt(lento, SOL_SOCKET, SO_RCVBUF, &janela, sizeof janela);
    const Answer cortada = readAnswer(lento);
    EXPECT_EQ(cortada.status, 200);
    EXPECT_EQ(cortada.Header("Content-Length"), std::to_string(8 * 1024 * 1024));
    EXPECT_LT(cortada.body.size(), 8u * 1024 * 1024);
}

// A browser's connection carries its requests one after another: each answered whole, and the connection open for
// the next until its count of requests is reached; a client that asks to close, or whose request was not read to its
// end, gets its connection closed after the answer.
TEST_F(HttpListenerTest, AConnectionAnsweredWholeCarriesTheNextRequests)
{
    start();
    const std::string pedido = "GET /files/a.txt HTTP/1.1\r\nHost: a\r\n\r\n";
    int fd = connectFrom("127.0.0.1");
    for (size_t i = 1; i <= kIWKeepAliveRequests; ++i)
    {
        sendAll(fd, pedido);
        const Answer answer = readAnswer(fd);
        ASSERT_EQ(answer.status, 200) << i;
        ASSERT_EQ(answer.body, std::string(1000, 'x')) << i;
        ASSERT_EQ(answer.Header("Connection"), i < kIWKeepAliveRequests ? "" : "close") << i;
    }
    EXPECT_TRUE(closedByServer(fd));

    // Two requests sent together are both answered, in order.
    fd = connectFrom("127.0.0.1");
    sendAll(fd, "HEAD /files/a.txt HTTP/1.1\r\n\r\n" + pedido);
    EXPECT_EQ(readAnswer(fd, true).Header("Content-Length"), "1000");
    EXPECT_EQ(readAnswer(fd).body, std::string(1000, 'x'));

    const struct
    {
        const char* why;
        std::string request;
        int status;
    } closing[] = {
        {"the client asks", "GET /files/a.txt HTTP/1.1\r\nConnection: close\r\n\r\n", 200},
        {"HTTP/1.0", "GET /files/a.txt HTTP/1.0\r\n\r\n", 200},
        // Answered before the body is read: what follows on the connection is that body, never a request.
        {"body left unread",
         "GET /files/a.txt HTTP/1.1\r\nContent-Length: 40\r\n\r\nGET /files/b.txt HTTP/1.1\r\n\r\n123456789", 200},
        {"chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 303},
    };
    for (const auto& c : closing)
    {
        fd = connectFrom("127.0.0.1");
        sendAll(fd, c.request);
        EXPECT_EQ(readAnswer(fd).status, c.status) << c.why;
        EXPECT_TRUE(closedByServer(fd)) << c.why;
    }
}

// Idle connections wait off the workers and outside their address's count: a browser that keeps its connections
// neither holds a worker nor keeps the next person behind the same address out; past the idle time they close.
TEST_F(HttpListenerTest, IdleConnectionsHoldNoWorkerAndCloseAfterTheirIdleTime)
{
    TIWServerOptions options;
    options.workers = 2;
    start(options);
    const std::string pedido = "GET /files/a.txt HTTP/1.1\r\nHost: a\r\n\r\n";
    std::vector<int> idle;
    for (int i = 0; i < kIWMaxConnectionsPerAddress; ++i)
    {
        idle.push_back(connectFrom("127.0.0.5"));
        sendAll(idle.back(), pedido);
        ASSERT_EQ(readAnswer(idle.back()).status, 200);
    }
    EXPECT_EQ(request(pedido, "127.0.0.5").status, 200);
    // An idle connection used again is served again.
    sendAll(idle[0], pedido);
    EXPECT_EQ(readAnswer(idle[0]).status, 200);
    for (int fd : idle)
        EXPECT_TRUE(closedByServer(fd));
}

// A form's body comes whole with its head, off the workers: clients that send it slowly (or never) hold no worker, and
// end at the head's deadline.
TEST_F(HttpListenerTest, SlowFormBodiesHoldNoWorkerAndEndAtTheHeadsDeadline)
{
    TIWServerOptions options;
    options.workers = 2;
    options.requestHeadTimeout = std::chrono::milliseconds(500);
    start(options);
    std::vector<int> slow;
    for (int i = 0; i < 4; ++i)
    {
        slow.push_back(connectFrom(("127.0.1." + std::to_string(i + 1)).c_str()));
        sendAll(slow.back(), "POST / HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                             "Content-Length: 1000\r\n\r\nqx_control=" +
                                 std::string(i * 100, 'a'));
    }
    EXPECT_EQ(request("GET /files/a.txt HTTP/1.1\r\n\r\n", "127.0.0.2").status, 200);
    for (int fd : slow)
    {
        const Answer answer = readAnswer(fd);
        EXPECT_EQ(answer.status, 408);
        EXPECT_EQ(answer.body, "Tempo esgotado aguardando a requisição.");
    }
}

// A request whose body is larger than what is gathered with the head (a file) is received into a file off the workers,
// once the start of its body shows the session's form token: the pages' workers keep serving while files come slowly,
// and a file coming slowly holds no upload place; it takes one (its session's and its client's) only once whole, while
// the page takes it in. A body without its session's token is refused before the rest of it is read, and a whole one
// whose client has no upload place left is refused, with the text the page shows.
TEST_F(HttpListenerTest, LargeBodiesAreReceivedOffTheWorkersAndTakeAnUploadPlaceOnlyOnceWhole)
{
    TIWServerOptions options;
    options.workers = 1;
    start(options);
    const std::string arquivo(kIWMaxGatheredBody + 1, 'x');
    const size_t metade = kIWFormStart + 100;
    // Two browsers each send a file, its start for now.
    std::vector<std::pair<int, Envio>> envios;
    for (const char* navegador : {"127.0.2.1", "127.0.2.2"})
    {
        const Envio envio = upload(abrirSessao(navegador), arquivo);
        envios.emplace_back(connectFrom(navegador), envio);
        sendAll(envios.back().first, envio.cabecalho + envio.corpo.substr(0, metade));
    }
    // The one page worker still serves a page, and the files are still coming: neither was answered.
    EXPECT_EQ(request("GET /files/a.txt HTTP/1.1\r\n\r\n", "127.0.2.3").status, 200);
    for (const auto& [fd, envio] : envios)
    {
        pollfd p{fd, POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 0), 0);
    }
    // Meanwhile the first browser's session sends another file whole, from another address: the slow one holds no
    // place of the session's.
    EXPECT_EQ(request(envios[0].second.cabecalho + envios[0].second.corpo, "127.0.2.9").body, "foto=" + arquivo + ";");

    // Refused: no token, another session's token (from the start of their bodies), a browser whose two upload places
    // are taken (once its body is whole).
    TIWServer* servidor = TIWServer::Instance();
    ASSERT_NE(servidor, nullptr);
    const Sessao quarto = abrirSessao("127.0.2.4");
    TIWUploadPlace ocupadas[] = {servidor->BeginUpload("127.0.2.4"), servidor->BeginUpload("127.0.2.4")};
    ASSERT_TRUE(ocupadas[0] && ocupadas[1]);
    const Sessao semToken{abrirSessao("127.0.2.8").cookie, ""};
    const Sessao alheia{abrirSessao("127.0.2.8").cookie, quarto.token};
    const struct
    {
        const char* caso;
        Envio envio;
        const char* origem;
        int status;
        const char* texto;
        bool pelaParte; // refused from the start of its body
    } recusas[] = {
        {"no token", upload(semToken, arquivo), "127.0.2.8", 403,
         "Requisição recusada: o formulário não pertence a esta sessão.", true},
        {"another session's token", upload(alheia, arquivo), "127.0.2.8", 403,
         "Requisição recusada: o formulário não pertence a esta sessão.", true},
        {"the address's places taken", upload(quarto, arquivo), "127.0.2.4", 503,
         "O servidor está recebendo muitos arquivos agora. Tente novamente em instantes.", false},
    };
    for (const auto& c : recusas)
    {
        if (c.pelaParte)
        {
            const int recusado = connectFrom(c.origem);
            sendAll(recusado, c.envio.cabecalho + c.envio.corpo.substr(0, kIWFormStart));
            const Answer recusa = readAnswer(recusado);
            EXPECT_EQ(recusa.status, c.status) << c.caso;
            EXPECT_EQ(recusa.body, c.texto) << c.caso;
            EXPECT_TRUE(closedByServer(recusado)) << c.caso;
        }
        // One that sends its whole body before it reads, as a browser does, reads the same answer.
        const Answer recusa = request(c.envio.cabecalho + c.envio.corpo, c.origem);
        EXPECT_EQ(recusa.status, c.status) << c.caso;
        EXPECT_EQ(recusa.body, c.texto) << c.caso;
    }
    EXPECT_EQ(request("GET /files/a.txt HTTP/1.1\r\n\r\n", "127.0.2.4").status, 200);
    for (auto& vaga : ocupadas)
        vaga = {};

    // The slow files arrive whole and are answered as the page answers them.
    const Envio terceiro = upload(abrirSessao("127.0.2.5"), arquivo);
    const Answer inteiro = request(terceiro.cabecalho + terceiro.corpo, "127.0.2.5");
    EXPECT_EQ(inteiro.status, 200);
    EXPECT_EQ(inteiro.body, "foto=" + arquivo + ";");
    for (const auto& [fd, envio] : envios)
    {
        sendAll(fd, envio.corpo.substr(metade));
        EXPECT_EQ(readAnswer(fd).body, inteiro.body);
    }
    // Their workers take only what the pages leave of the processor.
    EXPECT_EQ(politicasDasThreads("qx-envios"), std::set<int>{SCHED_IDLE});

    // A file's body is read to its end and no further: the request sent right behind it on the connection is the next
    // one, answered after it; so is the one behind a file sent in chunks, whose connection then closes.
    int seguidos = connectFrom("127.0.2.5");
    sendAll(seguidos, terceiro.cabecalho + terceiro.corpo + "GET /files/a.txt HTTP/1.1\r\nHost: a\r\n\r\n");
    EXPECT_EQ(readAnswer(seguidos).body, inteiro.body);
    const Answer seguinte = readAnswer(seguidos);
    EXPECT_EQ(seguinte.status, 200);
    EXPECT_EQ(seguinte.body, std::string(1000, 'x'));
}

// Files trickled from a few addresses, each keeping its body coming just fast enough, hold only their own addresses'
// room: a person sending his photo from another address is answered at once, and the addresses that send more bodies, or
// more bytes, than their share are turned away. When every client's room together is taken, the client holding the
// most gives up its oldest body for the newcomer.
TEST_F(HttpListenerTest, FilesTrickledFromOtherAddressesLeaveRoomForAPersonsPhoto)
{
    start();
    const std::string foto(200 * 1024, 'f');
    // Four addresses each start as many files as they may; one more from each is refused.
    std::vector<int> lentos;
    for (int a = 1; a <= 4; ++a)
    {
        const std::string origem = "127.0.6." + std::to_string(a);
        const Envio envio = upload(abrirSessao(origem.c_str()), foto);
        const size_t antes = corposJulgados();
        for (size_t i = 0; i < kIWMaxBodiesPerAddress; ++i)
        {
            lentos.push_back(connectFrom(origem.c_str()));
            sendAll(lentos.back(), envio.cabecalho + envio.corpo.substr(0, kIWFormStart));
        }
        esperarCorposJulgados(antes, kIWMaxBodiesPerAddress);
        const Answer demais = request(envio.cabecalho + envio.corpo.substr(0, kIWFormStart), origem.c_str());
        EXPECT_EQ(demais.status, 503) << origem;
        EXPECT_EQ(demais.body, "O servidor está recebendo muitos arquivos agora. Tente novamente em instantes.");
    }
    // The person's photo goes through, stored as sent.
    const Envio pessoa = upload(abrirSessao("127.0.6.9"), foto);
    const Answer guardada = request(pessoa.cabecalho + pessoa.corpo, "127.0.6.9");
    EXPECT_EQ(guardada.status, 200);
    EXPECT_TRUE(guardada.body == "foto=" + foto + ";");
    for (int fd : lentos)
    {
        pollfd p{fd, POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 0), 0) << "a slow file was answered";
    }

    // Bytes: a body takes room for what it writes, not for what its head states. An address's bodies that write past
    // its share are refused as they pass it, whatever they stated.
    const size_t maximo = TIWServerOptions{}.maxUpload;
    const size_t declarado = maximo + 1024 * 1024;
    const auto comDeclarado = [&](const Sessao& sessao, size_t bytes) {
        Envio envio = upload(sessao, foto);
        const std::string tamanho = "Content-Length: " + std::to_string(envio.corpo.size());
        envio.cabecalho.replace(envio.cabecalho.find(tamanho), tamanho.size(),
                                "Content-Length: " + std::to_string(bytes));
        return envio.cabecalho + envio.corpo.substr(0, kIWFormStart);
    };
    const std::string cheio(maximo, 'c');
    const Sessao grande = abrirSessao("127.0.6.10");
    std::vector<int> dela;
    for (size_t i = 0; i < kIWMaxBodyBytesPerAddress / maximo; ++i)
    {
        dela.push_back(connectFrom("127.0.6.10"));
        sendAll(dela.back(), comDeclarado(grande, declarado) + (i + 1 < kIWMaxBodyBytesPerAddress / maximo ? cheio : ""));
    }
    sendAll(dela.back(), cheio);
    const Answer alem = readAnswer(dela.back());
    EXPECT_EQ(alem.status, 503);
    EXPECT_EQ(alem.body, "O servidor está recebendo muitos arquivos agora. Tente novamente em instantes.");
    for (int fd : dela)
        close(fd);

    // Everybody's room: addresses whose bodies each wrote as much as a page takes and then stopped, each address its
    // whole share, until no room is left (the last of them already push out others' bodies); the person's file, as
    // large, gets its room from the client holding the most, whose oldest body is turned away. The small files
    // trickled above, whose clients hold as many bodies but little on disk, are left alone.
    std::vector<int> cheios;
    for (size_t a = 0; a <= kIWMaxBodyBytes / kIWMaxBodyBytesPerAddress; ++a)
    {
        const std::string origem = "127.0.7." + std::to_string(a + 1);
        const Sessao sessao = abrirSessao(origem.c_str());
        for (size_t i = 0; i < kIWMaxBodyBytesPerAddress / maximo; ++i)
        {
            cheios.push_back(connectFrom(origem.c_str()));
            sendAll(cheios.back(), comDeclarado(sessao, declarado) + cheio);
        }
    }
    const std::string arquivo(maximo, 'g');
    const Envio grandeDaPessoa = upload(abrirSessao("127.0.6.9"), arquivo);
    const Answer aceito = request(grandeDaPessoa.cabecalho + grandeDaPessoa.corpo, "127.0.6.9");
    EXPECT_EQ(aceito.status, 200);
    EXPECT_TRUE(aceito.body == "foto=" + arquivo + ";");
    size_t cedidos = 0;
    for (int fd : cheios)
        if (pollfd p{fd, POLLIN, 0}; poll(&p, 1, 0) > 0)
        {
            const Answer cedido = readAnswer(fd);
            EXPECT_EQ(cedido.status, 503);
            EXPECT_EQ(cedido.body, "O servidor está recebendo muitos arquivos agora. Tente novamente em instantes.");
            ++cedidos;
        }
    EXPECT_GE(cedidos, 1u);
    EXPECT_LT(cedidos, cheios.size());
    // (On a slow machine their own deadline may have come meanwhile.)
    for (int fd : lentos)
    {
        if (pollfd p{fd, POLLIN, 0}; poll(&p, 1, 0) > 0)
        {
            EXPECT_NE(readAnswer(fd).status, 503) << "a small slow file gave up its room";
        }
    }
}

// A client that waits for the interim answer before it sends its body ("Expect: 100-continue", as command-line clients
// do) gets it, and its file is taken as any other, whether gathered with the head or read as it comes.
TEST_F(HttpListenerTest, AClientWaitingForContinueIsToldToSendItsBody)
{
    start();
    const Sessao sessao = abrirSessao("127.0.3.2");
    for (const size_t tamanho : {size_t{1000}, kIWMaxGatheredBody + 10})
    {
        const Envio envio = upload(sessao, std::string(tamanho, 'c'));
        const int fd = connectFrom("127.0.3.2");
        sendAll(fd, envio.cabecalho.substr(0, envio.cabecalho.size() - 2) + "Expect: 100-continue\r\n\r\n");
        const std::string continuar = "HTTP/1.1 100 Continue\r\n\r\n";
        std::string interino(continuar.size(), '\0');
        ASSERT_EQ(recv(fd, interino.data(), interino.size(), MSG_WAITALL), static_cast<ssize_t>(interino.size()));
        EXPECT_EQ(interino, continuar) << tamanho;
        sendAll(fd, envio.corpo);
        EXPECT_EQ(readAnswer(fd).body, "foto=" + std::string(tamanho, 'c') + ";") << tamanho;
    }
}

// A body that stops coming is cut at its deadline: the grace, then the minimum rate. The client is told so, and the
// session's upload place is given back for its next file.
TEST_F(HttpListenerTest, ABodyTricklingBelowTheMinimumRateIsCutAndItsPlaceGivenBack)
{
    TIWServerOptions options;
    options.transferGrace = std::chrono::milliseconds(500);
    start(options);
    const Sessao sessao = abrirSessao("127.0.3.1");
    const Envio envio = upload(sessao, std::string(kIWMaxGatheredBody + 1, 'x'));
    const int lento = connectFrom("127.0.3.1");
    sendAll(lento, envio.cabecalho + envio.corpo.substr(0, kIWFormStart));
    // A byte now and then, far below the rate, until the server answers.
    Answer corte;
    for (size_t i = kIWFormStart; corte.status == 0 && i < envio.corpo.size(); ++i)
    {
        pollfd p{lento, POLLIN, 0};
        if (poll(&p, 1, 200) > 0)
            corte = readAnswer(lento);
        else
            sendAll(lento, envio.corpo.substr(i, 1));
    }
    EXPECT_EQ(corte.status, 408);
    EXPECT_EQ(corte.body, "Tempo esgotado aguardando a requisição.");
    EXPECT_EQ(request(envio.cabecalho + envio.corpo, "127.0.3.1").status, 200);
}

// The body's deadline is the client's: what arrived in time is read even when the server's reader comes to it after
// the deadline, as a worker below the pages' priority does on a busy machine. Here the deadline is the moment the
// reader starts: a body sent whole (in one go, before the server can hand it to a reader) is read and answered, one
// that stops after the form token is cut at once.
TEST_F(HttpListenerTest, ABodyThatArrivedIsReadEvenWhenItsReaderComesAfterTheDeadline)
{
    TIWServerOptions options;
    options.transferGrace = std::chrono::milliseconds(0);
    options.transferRate = std::numeric_limits<size_t>::max();
    start(options);
    const Sessao sessao = abrirSessao("127.0.3.2");
    const Envio envio = upload(sessao, std::string(kIWMaxGatheredBody + 1, 'x'));
    const int inteiro = connectFrom("127.0.3.2");
    const int envioGrande = 1024 * 1024, ligado = 1, desligado = 0;
    setsockopt(inteiro, SOL_SOCKET, SO_SNDBUF, &envioGrande, sizeof envioGrande);
    setsockopt(inteiro, IPPROTO_TCP, TCP_CORK, &ligado, sizeof ligado);
    sendAll(inteiro, envio.cabecalho + envio.corpo);
    setsockopt(inteiro, IPPROTO_TCP, TCP_CORK, &desligado, sizeof desligado);
    EXPECT_EQ(readAnswer(inteiro).status, 200);

    const int parado = connectFrom("127.0.3.2");
    sendAll(parado, envio.cabecalho + envio.corpo.substr(0, kIWFormStart));
    const Answer corte = readAnswer(parado);
    EXPECT_EQ(corte.status, 408);
    EXPECT_EQ(corte.body, "Tempo esgotado aguardando a requisição.");
}

// A refused upload's client (here without a form token) that keeps sending, as a browser does until its body is out,
// reads its answer, and its connection is still closed at its deadline: what the client sends is thrown away by a
// thread of its own, below the pages, that never holds a connection past its deadline for a client that does not stop.
TEST_F(HttpListenerTest, ARefusedUploadIsAnsweredAndClosedAtItsDeadlineWhileItsClientKeepsSending)
{
    start();
    const int fd = connectFrom("127.0.2.7");
    const std::string pedaco(16 * 1024, 'x');
    sendAll(fd, "POST / HTTP/1.1\r\nHost: portal.local\r\nContent-Type: multipart/form-data; boundary=XX\r\n"
                "Content-Length: 1000000000\r\n\r\n" +
                    pedaco);
    const Answer recusa = readAnswer(fd);
    EXPECT_EQ(recusa.status, 403);
    EXPECT_EQ(recusa.body, "Requisição recusada: o formulário não pertence a esta sessão.");

    // The server ended its side with the answer; the client goes on sending, a piece at a time, until the server
    // closes the connection. A server that never does keeps the test going until the guard (minutes past the deadline)
    // fails it.
    bool fechada = false;
    for (int vez = 0; vez < 12000 && !fechada; ++vez)
    {
        const ssize_t n = send(fd, pedaco.data(), pedaco.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        pollfd p{fd, 0, 0};
        fechada = (n < 0 && errno != EAGAIN) || poll(&p, 1, 10) > 0;
    }
    EXPECT_TRUE(fechada);
    EXPECT_LT(send(fd, pedaco.data(), pedaco.size(), MSG_NOSIGNAL | MSG_DONTWAIT), 0);

    // The thread that threw its bytes away takes only what the other threads leave of the processor.
    EXPECT_EQ(politicasDasThreads("qx-descarte"), std::set<int>{SCHED_IDLE});
}

// Files are stored as sent, byte for byte, whether they came with the head or were read as they came, and whatever
// size the reads and writes were cut into; a file past the upload limit keeps only the limit's bytes.
TEST_F(HttpListenerTest, UploadedFilesAreStoredAsSent)
{
    TIWServerOptions options;
    options.maxUpload = 300 * 1024;
    start(options);
    const Answer sessao = get("/recebe");
    ASSERT_EQ(sessao.status, 200);
    const std::string cookie = sessao.Header("Set-Cookie").substr(0, sessao.Header("Set-Cookie").find(';'));
    // Bytes that differ from one position to the next, so that a piece lost, repeated or moved shows.
    const auto bytes = [](size_t n, unsigned semente) {
        std::string texto(n, '\0');
        for (size_t i = 0; i < n; ++i)
            texto[i] = static_cast<char>((i * 131 + semente + i / 4093) & 0xff);
        return texto;
    };
    const struct
    {
        size_t tamanho;
        size_t guardado;
    } casos[] = {
        {1000, 1000},                                           // with the head
        {kIWMaxGatheredBody + 4095, kIWMaxGatheredBody + 4095}, // read as it comes
        {290 * 1024, 290 * 1024},
        {400 * 1024, 300 * 1024}, // past the limit: the page says it is too large
    };
    for (const auto& c : casos)
    {
        const std::string a = bytes(c.tamanho, 7), b = bytes(1500, 91);
        const std::string corpo = "--XX\r\nContent-Disposition: form-data; name=\"qx_csrf\"\r\n\r\n" + sessao.body +
                                  "\r\n--XX\r\nContent-Disposition: form-data; name=\"a\"; filename=\"a.bin\"\r\n"
                                  "Content-Type: application/octet-stream\r\n\r\n" +
                                  a +
                                  "\r\n--XX\r\nContent-Disposition: form-data; name=\"b\"; filename=\"b.bin\"\r\n\r\n" +
                                  b + "\r\n--XX--\r\n";
        const Answer answer = request("POST /recebe HTTP/1.1\r\nHost: a\r\nCookie: " + cookie +
                                      "\r\nContent-Type: multipart/form-data; boundary=XX\r\nContent-Length: " +
                                      std::to_string(corpo.size()) + "\r\n\r\n" + corpo);
        ASSERT_EQ(answer.status, 200) << c.tamanho << answer.body.substr(0, 200);
        EXPECT_TRUE(answer.body == "a=" + a.substr(0, c.guardado) + ";b=" + b + ";") << c.tamanho;
    }
}

// Behind the installation's proxy every browser arrives from the proxy's address: the upload places one address may
// hold are counted per browser (its forwarded address), or two photos on their way would turn the whole portal away.
// A file posted in chunks is stored as the chunks' content, whether its body came with its head or into a file: its
// framing (extensions, trailer fields) never reaches the disk, a legal trailer is taken, and framing that is wrong, or
// that weighs far more than its content, is refused as soon as it shows.
TEST_F(HttpListenerTest, AFilePostedInChunksIsStoredAsItsContentAndBadFramingIsRefusedAtOnce)
{
    start();
    const Sessao sessao = abrirSessao("127.0.8.1");
    const auto emPedacos = [](const std::string& conteudo, size_t pedaco, const std::string& extensao) {
        std::string corpo;
        for (size_t i = 0; i < conteudo.size(); i += pedaco)
        {
            const std::string parte = conteudo.substr(i, pedaco);
            std::ostringstream tamanho;
            tamanho << std::hex << parte.size();
            corpo += tamanho.str() + extensao + "\r\n" + parte + "\r\n";
        }
        return corpo;
    };
    const auto cabecalho = "POST /recebe HTTP/1.1\r\nHost: a\r\nCookie: " + sessao.cookie +
                           "\r\nContent-Type: multipart/form-data; boundary=XX\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string trailer = "0\r\nX-Checksum: 1234\r\n\r\n";
    for (const size_t tamanho : {size_t{3000}, 3 * kIWMaxGatheredBody})
    {
        std::string foto(tamanho, '\0');
        for (size_t i = 0; i < tamanho; ++i)
            foto[i] = static_cast<char>((i * 37 + i / 997) & 0xff);
        const Envio envio = upload(sessao, foto);
        const Answer answer = request(cabecalho + emPedacos(envio.corpo, 1000, ";nome=valor") + trailer, "127.0.8.1");
        ASSERT_EQ(answer.status, 200) << tamanho << " " << answer.body.substr(0, 200);
        EXPECT_TRUE(answer.body == "foto=" + foto + ";") << tamanho;
    }

    // What a body being received holds on disk is its content so far, not its framing.
    const Envio envio = upload(sessao, std::string(5 * kIWMaxGatheredBody, 'p'));
    const std::string corpo = emPedacos(envio.corpo, 4096, ";" + std::string(2000, 'e'));
    // (The files of the bodies above may still be there a moment after their answers.)
    std::set<std::filesystem::path> deAntes;
    for (const auto& arquivo : std::filesystem::directory_iterator(TIWServer::Instance()->UploadDir()))
        deAntes.insert(arquivo.path());
    const int fd = connectFrom("127.0.8.1");
    const size_t antes = corposJulgados();
    sendAll(fd, cabecalho + corpo);
    esperarCorposJulgados(antes, 1);
    const auto noDisco = [&] {
        uint64_t bytes = 0;
        for (const auto& arquivo : std::filesystem::directory_iterator(TIWServer::Instance()->UploadDir()))
            if (!deAntes.contains(arquivo.path()))
                bytes += arquivo.file_size();
        return bytes;
    };
    esperarNaPasta(TIWServer::Instance()->UploadDir(), [&] { return noDisco() >= envio.corpo.size(); });
    EXPECT_EQ(noDisco(), envio.corpo.size());
    sendAll(fd, trailer);
    const Answer inteiro = readAnswer(fd);
    EXPECT_EQ(inteiro.status, 200);
    EXPECT_EQ(inteiro.body.size(), std::string("foto=;").size() + 5 * kIWMaxGatheredBody);

    // Framing refused: a size that is no number, in the body's start; and, once the body is read into a file, chunks
    // of one byte each behind 4,000 bytes of extension: answered 400 after a few of them, long before the deadline.
    const Answer semNumero = request(cabecalho + "zz\r\nabc\r\n", "127.0.8.1");
    EXPECT_EQ(semNumero.status, 400);
    const Envio pequeno = upload(sessao, std::string(2000, 'q'));
    const int inchado = connectFrom("127.0.8.1");
    sendAll(inchado, cabecalho + emPedacos(pequeno.corpo.substr(0, 2 * kIWFormStart), 1000, ""));
    std::string extensoes;
    for (int i = 0; i < 200; ++i)
        extensoes += "1;" + std::string(4000, 'e') + "\r\nx\r\n";
    sendAll(inchado, extensoes);
    EXPECT_EQ(readAnswer(inchado).status, 400);
}

TEST_F(HttpListenerTest, BehindTheProxyEachBrowserHoldsItsOwnUploadPlaces)
{
    SetTrustedProxies({"127.0.0.1"});
    start();
    const std::string foto(1000, 'x');
    // One browser already has two photos on their way: both his places are taken.
    TIWServer* servidor = TIWServer::Instance();
    ASSERT_NE(servidor, nullptr);
    TIWUploadPlace ocupadas[] = {servidor->BeginUpload("10.0.0.1"), servidor->BeginUpload("10.0.0.1")};
    ASSERT_TRUE(ocupadas[0] && ocupadas[1]);
    // His third is turned away at once; another browser behind the same proxy sends his.
    const Envio terceira = upload(abrirSessao("127.0.0.1", "10.0.0.1"), foto, "10.0.0.1");
    const Envio outro = upload(abrirSessao("127.0.0.1", "10.0.0.2"), foto, "10.0.0.2");
    const int statusTerceira = request(terceira.cabecalho + terceira.corpo).status;
    const int statusOutro = request(outro.cabecalho + outro.corpo).status;
    for (auto& vaga : ocupadas)
        vaga = {};
    SetTrustedProxies({});
    EXPECT_EQ(statusTerceira, 503);
    EXPECT_EQ(statusOutro, 200);
}

} // namespace
