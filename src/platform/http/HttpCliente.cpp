/*
 * Makes single HTTP calls through libcurl and takes addresses apart and together. A TPrazoHttp
 * leaves its deadline in a variable of the thread, and executarHttp reads it there to shorten the
 * time-outs of each request. The body arrives through the receber callback, which enforces the
 * size limit as the data comes in. Both lerEnderecoHttp and executarHttp first make sure libcurl
 * is initialised, and both turn libcurl's failures into EHttpFalha or its derived class.
 */
#include "HttpCliente.h"

#include <algorithm>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace
{

const char* const MSG_TEMPO = "O serviço não respondeu no tempo esperado.";

// The deadline of this thread's calls, while a TPrazoHttp lives.
thread_local std::optional<std::chrono::steady_clock::time_point> tPrazo;

// Threads that arrive together wait until the first has finished the initialisation, so no libcurl
// handle is made before it is done.
void iniciarCurl()
{
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// These deleters tie each libcurl resource to its own release function, so that an exception on
// the way frees it too.
struct TLiberaUrl
{
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct TLiberaCurl
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct TLiberaLista
{
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct TLiberaTexto
{
    void operator()(char* s) const { curl_free(s); }
};
using TTextoCurl = std::unique_ptr<char, TLiberaTexto>;

// An absent part and a failed read both answer empty text; the caller decides whether that is an
// error.
std::string parte(CURLU* u, CURLUPart qual, unsigned flags = 0)
{
    char* valor = nullptr;
    if (curl_url_get(u, qual, &valor, flags) != CURLUE_OK || !valor)
        return {};
    // Ownership is taken before the copy is made, so the buffer is freed even if building the
    // string throws.
    TTextoCurl dono(valor);
    return dono.get();
}

// Passed to receber as an untyped pointer. It does not own corpo, so the string and this record
// must both outlive the transfer.
struct TRecebido
{
    std::string* corpo;
    size_t maximo;
    bool excedeu = false;
};

// Returning less than was handed over makes libcurl stop the transfer.
size_t receber(char* dados, size_t tamanho, size_t n, void* destino)
{
    auto* r = static_cast<TRecebido*>(destino);
    // The body never grows past maximo, so the subtraction cannot wrap. With a limit of 100 and 90
    // bytes held, a block of 11 is refused whole and nothing of it is appended.
    if (tamanho * n > r->maximo - r->corpo->size())
    {
        // libcurl reports the stop as a plain write error; this flag lets executarHttp tell the
        // size limit from other failures.
        r->excedeu = true;
        return 0;
    }
    r->corpo->append(dados, tamanho * n);
    return tamanho * n;
}

const char* const MSG_ENDERECO = "O endereço do serviço não é um endereço http ou https válido.";

} // namespace

// The earlier moment wins: inside a 5 s deadline, an inner one of 10 s changes nothing and one of
// 2 s shortens it. The steady clock keeps it unaffected by changes to the system time.
TPrazoHttp::TPrazoHttp(std::chrono::milliseconds duracao) : fAnterior(tPrazo)
{
    const auto ate = std::chrono::steady_clock::now() + duracao;
    tPrazo = fAnterior ? std::min(*fAnterior, ate) : ate;
}

// Puts back the outer deadline, or none. Nested ones must therefore end in reverse order, on the
// thread that made them.
TPrazoHttp::~TPrazoHttp()
{
    tPrazo = fAnterior;
}

bool TPrazoHttp::ativo()
{
    return tPrazo.has_value();
}

TEnderecoHttp lerEnderecoHttp(const std::string& endereco)
{
    iniciarCurl();
    std::unique_ptr<CURLU, TLiberaUrl> u(curl_url());
    // With flags 0 libcurl guesses no scheme, so an address written without one is refused.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, endereco.c_str(), 0) != CURLUE_OK)
        throw EHttpFalha(MSG_ENDERECO);
    TEnderecoHttp r;
    r.esquema = parte(u.get(), CURLUPART_SCHEME);
    if (r.esquema != "http" && r.esquema != "https")
        throw EHttpFalha(MSG_ENDERECO);
    r.host = parte(u.get(), CURLUPART_HOST);
    if (r.host.empty())
        throw EHttpFalha(MSG_ENDERECO);
    // The flag makes libcurl supply the scheme's port when none is written, so stoi does not meet
    // empty text: https without a port gives 443.
    r.porta = std::stoi(parte(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT));
    r.caminho = parte(u.get(), CURLUPART_PATH);
    if (r.caminho.empty())
        r.caminho = "/";
    return r;
}

std::string montarEnderecoHttp(const TEnderecoHttp& e)
{
    // An empty path becomes "/" and "a/b" becomes "/a/b", so the port is not run together with the
    // path.
    std::string caminho = e.caminho.empty() || e.caminho[0] != '/' ? "/" + e.caminho : e.caminho;
    return e.esquema + "://" + e.host + ":" + std::to_string(e.porta) + caminho;
}

std::string codificarUrl(std::string_view texto)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string r;
    r.reserve(texto.size() * 3);
    for (unsigned char c : texto)
    {
        // The ranges are spelled out so that the locale has no say. Each byte of a multi-byte
        // character is encoded by itself: "ç" in UTF-8 becomes %C3%A7, and a blank %20.
        const bool livre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (livre)
            r += static_cast<char>(c);
        else
        {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        }
    }
    return r;
}

// libcurl keeps only pointers to the header list, the body and the receiving record, so all three
// must stay alive until curl_easy_perform returns.
TRespostaHttp executarHttp(const TRequisicaoHttp& req)
{
    iniciarCurl();
    std::unique_ptr<CURL, TLiberaCurl> curl(curl_easy_init());
    if (!curl)
        throw EHttpFalha("Falha ao preparar a chamada ao serviço.");
    std::unique_ptr<curl_slist, TLiberaLista> cabecalhos;
    for (const auto& [nome, valor] : req.cabecalhos)
    {
        // On failure the append returns null and leaves the old list intact, still owned by
        // cabecalhos. On success it returns the head of the same list, so ownership is released
        // before the reset, which would otherwise free the nodes just extended.
        curl_slist* nova = curl_slist_append(cabecalhos.get(), (nome + ": " + valor).c_str());
        if (!nova)
            throw EHttpFalha("Falha ao preparar a chamada ao serviço.");
        (void)cabecalhos.release();
        cabecalhos.reset(nova);
    }
    TRespostaHttp resposta;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its time-outs, which would not suit a process with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate's name match the host.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // The thread's deadline, when nearer than the request's own time-outs, bounds both.
    long timeoutMs = req.timeoutMs, timeoutConexaoMs = req.timeoutConexaoMs;
    if (tPrazo)
    {
        const long restante = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(*tPrazo - std::chrono::steady_clock::now()).count());
        // Less than one millisecond left also counts as zero. Zero must not reach libcurl, where
        // it means no limit for the whole call.
        if (restante <= 0)
            throw EHttpTempoEsgotado(MSG_TEMPO, true);
        // With time-outs of 10000 and 3000 and 5000 ms left, the call gets 5000 and the connection
        // keeps 3000; with 2000 left, both get 2000.
        timeoutMs = std::min(timeoutMs, restante);
        timeoutConexaoMs = std::min(timeoutConexaoMs, restante);
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutConexaoMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, req.metodo.c_str());
    if (req.metodo == "POST" || req.metodo == "PUT")
    {
        // The explicit size lets the body hold zero bytes and be empty; without it libcurl would
        // measure the text up to its first zero.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.corpo.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, req.corpo.c_str());
    }
    if (!req.proxy.empty())
    {
        curl_easy_setopt(c, CURLOPT_PROXY, req.proxy.c_str());
        if (!req.proxyUsuario.empty())
        {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, req.proxyUsuario.c_str());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, req.proxySenha.c_str());
        }
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, receber);
    TRecebido recebido{&resposta.corpo, req.maxBytesResposta};
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recebido);
    // A declared length over the limit is refused before the body is read.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBytesResposta));
    const CURLcode rc = curl_easy_perform(c);
    // Two paths lead here: receber stopped a body that outgrew the limit, or libcurl refused the
    // declared length. This test comes first because the former would otherwise end as a
    // connection failure below.
    if (recebido.excedeu || rc == CURLE_FILESIZE_EXCEEDED)
        throw EHttpFalha("A resposta do serviço passa do tamanho permitido.");
    if (rc == CURLE_OPERATION_TIMEDOUT)
        // The deadline ended it when it had come (libcurl's timers fire within a few milliseconds of their time).
        throw EHttpTempoEsgotado(MSG_TEMPO,
                                 tPrazo && std::chrono::steady_clock::now() + std::chrono::milliseconds(50) >= *tPrazo);
    if (rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CONNECT_ERROR)
        throw EHttpFalha("Não foi possível estabelecer uma conexão segura com o serviço.");
    if (rc != CURLE_OK)
        throw EHttpFalha("Não foi possível conectar ao serviço.");
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &resposta.status);
    return resposta;
}
