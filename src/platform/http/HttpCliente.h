#pragma once
// Outbound HTTP calls to the services the portal talks to (the workflow server): one request, one answer, over
// libcurl. Addresses are read with libcurl's own URL parser, so the scheme, the host (an IPv6 literal too) and the
// port stay as configured; HTTPS verifies the server's certificate and no redirect is followed. Failures raise
// EHttpFalha with a text for the user that never holds the address, the body or the headers (which may carry
// tokens or passwords).
#include "uExceptions.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class EHttpFalha : public EBaseException
{
public:
    using EBaseException::EBaseException;
};

// A call that did not end in time; peloPrazo() when what ended it was the deadline of a TPrazoHttp, shorter than the
// request's own time-out.
class EHttpTempoEsgotado : public EHttpFalha
{
public:
    EHttpTempoEsgotado(const std::string& msg, bool peloPrazo) : EHttpFalha(msg), fPeloPrazo(peloPrazo) {}
    bool peloPrazo() const { return fPeloPrazo; }

private:
    bool fPeloPrazo;
};

// While one lives, every call of this thread ends by its deadline, whatever time-out the request asks for; a call
// begun past it fails at once. An inner one never extends the deadline of an outer one.
class TPrazoHttp
{
public:
    explicit TPrazoHttp(std::chrono::milliseconds duracao);
    ~TPrazoHttp();
    TPrazoHttp(const TPrazoHttp&) = delete;
    TPrazoHttp& operator=(const TPrazoHttp&) = delete;
    // Whether a deadline holds on this thread.
    static bool ativo();

private:
    std::optional<std::chrono::steady_clock::time_point> fAnterior;
};

// The parts of an absolute http or https address. The port is the one written, or the scheme's (80, 443); the
// path is as written (percent-encoded), "/" when there is none.
struct TEnderecoHttp
{
    std::string esquema;
    std::string host; // an IPv6 literal keeps its brackets
    int porta = 0;
    std::string caminho;
};

// Reads an address; anything but an absolute http or https address raises EHttpFalha.
TEnderecoHttp lerEnderecoHttp(const std::string& endereco);
// The address of those parts (the port always written).
std::string montarEnderecoHttp(const TEnderecoHttp& endereco);
// Percent-encodes every byte except the unreserved letters, digits and "-._~".
std::string codificarUrl(std::string_view texto);

struct TRequisicaoHttp
{
    std::string metodo = "POST";
    std::string url;
    std::vector<std::pair<std::string, std::string>> cabecalhos;
    std::string corpo;
    // A proxy ("host:port") and its login, when one is set.
    std::string proxy, proxyUsuario, proxySenha;
    long timeoutConexaoMs = 3000;
    long timeoutMs = 10000;
    // The largest answer body kept; a longer one is cut off and the call fails.
    size_t maxBytesResposta = 8u << 20;
};

struct TRespostaHttp
{
    long status = 0;
    std::string corpo;
};

// Performs the request and returns whatever status the server answered; a server that cannot be reached, or answers
// more than maxBytesResposta, raises EHttpFalha, one that does not answer in time EHttpTempoEsgotado. Safe to call
// from any thread.
TRespostaHttp executarHttp(const TRequisicaoHttp& requisicao);
