#include "IWRecepcao.h"

#include "IWHttpListener.h"
#include "IWProxies.h"
#include "PrioridadeThread.h"
#include "Texto.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{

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
// What one read of a body being received takes at most, so that one client sending fast delays no other.
constexpr size_t kCorpoPorLeitura = 256 * 1024;

// A client's address as text (an IPv4 address mapped into IPv6 as the IPv4 address it is): what the proxies are
// compared with, and what its places are counted under (by its /64 for IPv6, see ChaveDoEndereco).
std::string textoDoEndereco(const sockaddr_storage& endereco)
{
    char texto[INET6_ADDRSTRLEN] = {};
    if (endereco.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(endereco).sin_addr, texto, sizeof texto);
    else if (const auto& v6 = reinterpret_cast<const sockaddr_in6&>(endereco).sin6_addr; endereco.ss_family == AF_INET6)
    {
        if (IN6_IS_ADDR_V4MAPPED(&v6))
            inet_ntop(AF_INET, v6.s6_addr + 12, texto, sizeof texto);
        else
            inet_ntop(AF_INET6, &v6, texto, sizeof texto);
    }
    return texto;
}

// Whether a request's body is received into a file rather than gathered with its head. The body of a GET is never
// read: the connection closes after its answer.
bool corpoGrande(const TIWHeadCheck& head)
{
    return head.bodyIsRead && (head.chunked || head.bodyLength > kIWMaxGatheredBody);
}

// A client that waits for an interim answer before it sends its body ("Expect: 100-continue") gets it from here, once
// its head is in, and its request goes on without the field: the body is then gathered, or its start looked at, as any
// other's.
void continuarSemEsperar(TConexao& conexao)
{
    const TIWHeadCheck head = conexao.Cabecalho();
    if (head.state != TIWHeadState::Complete || !head.expectsContinue)
        return;
    constexpr std::string_view continuar = "HTTP/1.1 100 Continue\r\n\r\n";
    (void)send(conexao.fd, continuar.data(), continuar.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    for (size_t p = conexao.recebido.find('\n'); p != std::string::npos && p + 1 < head.length;
         p = conexao.recebido.find('\n', p + 1))
        if (SameText(std::string_view(conexao.recebido).substr(p + 1, 7), "Expect:"))
        {
            conexao.recebido.erase(p + 1, conexao.recebido.find('\n', p + 1) - p);
            conexao.CabecalhoMudou();
            return;
        }
}

// Throws away part of what a connection being closed still sends; true once the client has finished. The kernel drops
// the bytes itself (MSG_TRUNC on a TCP socket), without copying them out.
bool descartarRecebido(TConexao& conexao)
{
    const ssize_t n = recv(conexao.fd, nullptr, kDescartePorLeitura, MSG_DONTWAIT | MSG_TRUNC);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// Answers a head the listener refuses; false for a head it does not refuse.
bool recusarCabecalho(TConexao& conexao, TIWHeadState state, const TIWServerOptions& options)
{
    if (state == TIWHeadState::TooLarge)
        responder(conexao,
                  respostaCrua(431, "Request Header Fields Too Large", "Cabeçalho da requisição grande demais.", options));
    else if (state == TIWHeadState::Malformed)
        responder(conexao, respostaCrua(400, "Bad Request", "Requisição inválida.", options));
    else if (state == TIWHeadState::LengthRequired)
        responder(conexao, respostaCrua(411, "Length Required", "Requisição sem o tamanho do conteúdo.", options));
    else
        return false;
    return true;
}

// The session whose form token the start of a large body shows (empty when none), and the client its body counts
// under: behind the installation's proxy, the browser's own address.
struct TRemetente
{
    std::string sessao;
    std::string cliente;
};

TRemetente remetenteDoCorpo(const TConexao& conexao, const TIWHeadCheck& head)
{
    TIWRequest pedido;
    int porta = 0;
    if (conexao.parTamanho)
        enderecoNumerico(conexao.par, conexao.parTamanho, pedido.peerAddress, porta);
    // As the framework reads them: the last of a field's lines.
    const std::string_view cabecalho(conexao.recebido.data(), head.length);
    for (size_t p = cabecalho.find('\n'); p != std::string_view::npos && p + 3 < cabecalho.size();
         p = cabecalho.find('\n', p + 1))
    {
        const std::string_view linha = cabecalho.substr(p + 1, cabecalho.find('\r', p + 1) - p - 1);
        if (const size_t doisPontos = linha.find(':'); doisPontos != std::string_view::npos)
            pedido.headers[LowerCase(std::string(linha.substr(0, doisPontos)))] = Trim(linha.substr(doisPontos + 1));
    }
    TRemetente remetente;
    remetente.cliente = ClientAddress(pedido, TrustedProxies());
    TIWServer* servidor = TIWServer::Instance();
    const std::string token =
        FormToken(pedido.Header("content-type"),
                  BodyStart(std::string_view(conexao.recebido).substr(head.length), head.chunked, kIWFormStart).bytes);
    if (servidor && !token.empty())
        remetente.sessao = servidor->FormSession(pedido, token);
    return remetente;
}

} // namespace

void aplicarPoliticasDoNavegador(TIWResponse& resposta, const TIWServerOptions& options)
{
    // No page of the portal is framed by another site, embeds plugins or moves its own base address; scripts are
    // not restricted, since the pages run inline scripts of their own.
    if (resposta.Header("Content-Security-Policy").empty())
        resposta.SetHeader("Content-Security-Policy", "frame-ancestors 'self'; object-src 'none'; base-uri 'none'");
    // Once a browser has reached the portal over HTTPS it never tries plain HTTP again for a year.
    if (options.baseURL.starts_with("https://"))
        resposta.SetHeader("Strict-Transport-Security", "max-age=31536000");
}

std::string textoDaRecusa(int status, const TIWServerOptions& options)
{
    switch (status)
    {
    case 413:
        return "O arquivo enviado excede o tamanho máximo permitido de " +
               std::to_string(options.maxUpload / (1024 * 1024)) + " MB.";
    case 408:
        return std::string(kTempoEsgotado);
    case 503:
        return std::string(kEnviosDemais);
    case 403:
        return std::string(kFormularioAlheio);
    case 500:
        return "Não foi possível receber o arquivo enviado.";
    default:
        return "Requisição inválida.";
    }
}

TIWResponse respostaSimples(int status, const std::string& mensagem, const TIWServerOptions& options)
{
    TIWResponse resposta;
    resposta.status = status;
    resposta.contentType = "text/plain; charset=utf-8";
    resposta.body = mensagem;
    AddSecurityHeaders(resposta);
    aplicarPoliticasDoNavegador(resposta, options);
    return resposta;
}

std::string respostaCrua(int status, std::string_view motivo, const std::string& mensagem,
                         const TIWServerOptions& options)
{
    const TIWResponse resposta = respostaSimples(status, mensagem, options);
    std::string texto = "HTTP/1.1 " + std::to_string(status) + " " + std::string(motivo) + "\r\n";
    for (const auto& [nome, valor] : resposta.headers)
        texto += nome + ": " + valor + "\r\n";
    texto += "Content-Type: " + resposta.contentType + "\r\nContent-Length: " + std::to_string(resposta.body.size()) +
             "\r\nConnection: close\r\n\r\n" + resposta.body;
    return texto;
}

void enderecoNumerico(const sockaddr_storage& endereco, socklen_t tamanho, std::string& ip, int& porta)
{
    // The library asks for both ends of every request. An IPv4 address is written here, as getnameinfo writes it
    // (through a formatted print of each of its numbers).
    if (endereco.ss_family == AF_INET && tamanho >= sizeof(sockaddr_in))
    {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(endereco);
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
        porta = ntohs(v4.sin_port);
        return;
    }
    char host[NI_MAXHOST];
    char servico[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&endereco), tamanho, host, sizeof host, servico, sizeof servico,
                    NI_NUMERICHOST | NI_NUMERICSERV) == 0)
    {
        ip = host;
        porta = std::atoi(servico);
    }
}

TConexao::TConexao(int socket) : fd(socket)
{
    socklen_t tamanho = sizeof par;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&par), &tamanho) == 0)
    {
        parTamanho = tamanho;
        endereco = textoDoEndereco(par);
    }
}

const TIWHeadCheck& TConexao::Cabecalho()
{
    if (!juizo || juizo->state == TIWHeadState::Incomplete)
        juizo = CheckRequestHead(recebido);
    return *juizo;
}

void TConexao::Fechar()
{
    if (fd < 0)
        return;
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    fd = -1;
}

std::string chaveDaConexao(const TConexao& conexao)
{
    const std::vector<std::string>& proxies = TrustedProxies();
    const bool doProxy = std::find(proxies.begin(), proxies.end(), conexao.endereco) != proxies.end();
    return doProxy ? conexao.endereco + "#" + std::to_string(conexao.fd) : conexao.endereco;
}

TIWHeadState estadoDoPedido(TConexao& conexao)
{
    const TIWHeadCheck& head = conexao.Cabecalho();
    if (head.state != TIWHeadState::Complete || !head.bodyIsRead)
        return head.state;
    const std::string_view corpo = std::string_view(conexao.recebido).substr(head.length);
    if (!corpoGrande(head))
        return corpo.size() < head.bodyLength ? TIWHeadState::Incomplete : head.state;
    if (!head.chunked)
        return corpo.size() < kIWFormStart ? TIWHeadState::Incomplete : head.state;
    const TIWBodyStart inicio = BodyStart(corpo, true, kIWFormStart);
    return inicio.bytes.size() < kIWFormStart && !inicio.whole && corpo.size() <= kIWMaxGatheredBody
               ? TIWHeadState::Incomplete
               : head.state;
}

bool corpoRecebidoEmArquivo(TConexao& conexao)
{
    const TIWHeadCheck& head = conexao.Cabecalho();
    if (conexao.corpo || !corpoGrande(head))
        return false;
    const std::string_view corpo = std::string_view(conexao.recebido).substr(head.length);
    return head.chunked ? !BodyStart(corpo, true, 0).whole : corpo.size() < head.bodyLength;
}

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
            TIWHeadState state = estadoDoPedido(conexao);
            if (state != TIWHeadState::Incomplete)
                return state;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            conexao.fimDoCliente = true;
        return estadoDoPedido(conexao);
    }
}

void responder(TConexao& conexao, const std::string& resposta)
{
    (void)send(conexao.fd, resposta.data(), resposta.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(conexao.fd, SHUT_WR);
}

void TLacoEpoll::iniciar(std::function<void()> laco)
{
    fAviso = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    fEpoll = epoll_create1(EPOLL_CLOEXEC);
    epoll_event evento{EPOLLIN, {}};
    evento.data.u64 = kAviso;
    epoll_ctl(fEpoll, EPOLL_CTL_ADD, fAviso, &evento);
    fParar = false;
    fThread = std::thread(std::move(laco));
}

void TLacoEpoll::avisar()
{
    uint64_t um = 1;
    if (fAviso >= 0)
        (void)::write(fAviso, &um, sizeof um);
}

int TLacoEpoll::esperar(std::span<epoll_event> eventos, TRelogioRede::time_point limite)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limite - TRelogioRede::now()).count();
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

void TLacoEpoll::excluir(int fd)
{
    epoll_ctl(fEpoll, EPOLL_CTL_DEL, fd, nullptr);
}

bool TLacoEpoll::controlar(int operacao, int fd, uint32_t eventos)
{
    epoll_event evento{eventos, {}};
    evento.data.u64 = static_cast<uint64_t>(fd);
    return epoll_ctl(fEpoll, operacao, fd, &evento) == 0;
}

void TLacoEpoll::fecharDescritores()
{
    for (int* fd : {&fAviso, &fEpoll})
    {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void TDescarte::Iniciar()
{
    iniciar([this] { laco(); });
}

void TDescarte::Parar()
{
    parar([this] { fNovas.clear(); });
}

void TDescarte::Receber(std::unique_ptr<TConexao> conexao)
{
    conexao->prazo = TRelogioRede::now() + kEncerramento;
    std::string().swap(conexao->recebido);
    conexao->CabecalhoMudou();
    // What its body took is given back now: the request is over.
    conexao->corpo.reset();
    conexao->corpoVaga = {};
    conexao->corpoBytes = {};
    {
        std::lock_guard lock(fMutex);
        if (fParar || fAbertas >= kMaxEmEspera)
            return;
        ++fAbertas;
        fNovas.push_back(std::move(conexao));
    }
    avisar();
}

void TDescarte::laco()
{
    rodarAbaixoDeTudo("qx-descarte");
    // Each round reads once each connection that has bytes, so that one client sending fast delays no other; the
    // deadlines are looked at every tenth of a second (they are seconds long).
    std::map<int, std::unique_ptr<TConexao>> conexoes;
    std::vector<std::unique_ptr<TConexao>> novas;
    epoll_event eventos[256];
    TRelogioRede::time_point proximaRevisao = TRelogioRede::now();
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
        const TRelogioRede::time_point agora = TRelogioRede::now();
        if (agora < proximaRevisao)
            continue;
        for (auto it = conexoes.begin(); it != conexoes.end();)
            it = agora < it->second->prazo ? std::next(it) : fechar(it, true);
        proximaRevisao = agora + std::chrono::milliseconds(100);
    }
    while (!conexoes.empty())
        fechar(conexoes.begin(), true);
}

TRecepcao::TRecepcao(const TIWServerOptions& options, const TVagasContadas& pendentes)
    : fOptions(options), fPendentes(pendentes), fCorpos(kIWMaxBodiesPerAddress), fBytesDosCorpos(kIWMaxBodyBytesPerAddress, kIWMaxBodyBytes)
{
}

TRecepcao::~TRecepcao()
{
    Parar();
}

void TRecepcao::Iniciar(TDespachar despachar)
{
    fDespachar = std::move(despachar);
    fDescarte.Iniciar();
    iniciar([this] { laco(); });
}

void TRecepcao::Parar()
{
    parar([this] {
        fNovas.clear();
        for (auto& corte : fCortes)
            corte.feito.set_value(false);
        fCortes.clear();
    });
    fDescarte.Parar();
}

void TRecepcao::Receber(std::unique_ptr<TConexao> conexao, TIWHeadState state)
{
    if (recusarCabecalho(*conexao, state, fOptions))
        Encerrar(std::move(conexao));
    else
        entregar(std::move(conexao), TEstado::cabecalho);
}

bool TRecepcao::CortarPendentes(const std::string& cliente, size_t bytes)
{
    std::future<bool> feito;
    {
        std::lock_guard lock(fMutex);
        if (fParar)
            return false;
        fCortes.push_back({cliente, bytes, {}});
        feito = fCortes.back().feito.get_future();
    }
    avisar();
    return feito.get();
}

TIWReceptionCounts TRecepcao::EsperarContagens(const std::function<bool(const TIWReceptionCounts&)>& pronto)
{
    std::unique_lock lock(fMutex);
    const auto contagens = [this] { return TIWReceptionCounts{fCorposJulgados, fRecebendo, fEnviando}; };
    fContagensMudaram.wait(lock, [&] { return pronto(contagens()); });
    return contagens();
}

void TRecepcao::Encerrar(std::unique_ptr<TConexao> conexao)
{
    fDescarte.Receber(std::move(conexao));
}

void TRecepcao::Aguardar(std::unique_ptr<TConexao> conexao)
{
    conexao->prazo = TRelogioRede::now() + kIWKeepAliveIdle;
    entregar(std::move(conexao), TEstado::ociosa);
}

void TRecepcao::Enviar(std::unique_ptr<TConexao> conexao)
{
    conexao->inicioEnvio = TRelogioRede::now();
    entregar(std::move(conexao), TEstado::envio);
}

// Connections in each state, counted under the lock: each state has its room.
size_t& TRecepcao::contagem(TEstado estado)
{
    switch (estado)
    {
    case TEstado::ociosa:
        return fOciosas;
    case TEstado::envio:
        return fEnviando;
    case TEstado::corpo:
        return fRecebendo;
    default:
        return fEmEspera;
    }
}

void TRecepcao::entregar(std::unique_ptr<TConexao> conexao, TEstado estado)
{
    {
        std::lock_guard lock(fMutex);
        size_t& ocupadas = contagem(estado);
        if (fParar || ocupadas >= (estado == TEstado::cabecalho ? 2 * kMaxEmEspera : kMaxEmEspera))
            return;
        ++ocupadas;
        fNovas.push_back({std::move(conexao), estado});
        fContagensMudaram.notify_all();
    }
    avisar();
}

void TRecepcao::laco()
{
    // Epoll names the connections that can be read, and the deadlines are looked at every tenth of a second (they are
    // seconds long).
    std::vector<TItem> novas;
    epoll_event eventos[256];
    TRelogioRede::time_point proximaRevisao = TRelogioRede::now();
    while (tomar(fNovas, novas))
    {
        for (auto& item : novas)
        {
            if (!incluir(item.conexao->fd, item.estado == TEstado::envio ? EPOLLOUT : EPOLLIN))
            {
                sair(item);
                continue;
            }
            const auto it = fItens.emplace(item.conexao->fd, std::move(item)).first;
            // A head that arrived whole on a worker with the start of a large body: its body is received here.
            if (it->second.estado == TEstado::cabecalho)
                if (const auto seguiu = despacharOuRecusar(it->second, estadoDoPedido(*it->second.conexao));
                    seguiu && !*seguiu)
                    retirar(it);
        }
        novas.clear();
        abrirEspaco();
        cortarPendentes();
        const int n = esperar(eventos, proximaRevisao);
        TRelogioRede::time_point agora = TRelogioRede::now();
        for (int i = 0; i < n; ++i)
        {
            auto it = fItens.find(static_cast<int>(eventos[i].data.u64));
            if (it != fItens.end() && !avancar(it->second, true, agora))
                retirar(it);
        }
        if (agora < proximaRevisao)
            continue;
        for (auto it = fItens.begin(); it != fItens.end();)
            it = avancar(it->second, false, agora) ? std::next(it) : retirar(it);
        proximaRevisao = agora + std::chrono::milliseconds(100);
    }
    for (auto it = fItens.begin(); it != fItens.end();)
        it = retirar(it);
}

// Brings the heads waiting back within their room: each time the address holding the most gives up its oldest,
// which is answered 503. A trusted proxy's connections each count alone, as in every other count of an address.
void TRecepcao::abrirEspaco()
{
    size_t excesso;
    {
        std::lock_guard lock(fMutex);
        excesso = fEmEspera > kMaxEmEspera ? fEmEspera - kMaxEmEspera : 0;
    }
    if (excesso == 0)
        return;
    std::map<std::string, std::vector<TItens::iterator>> porEndereco;
    for (auto it = fItens.begin(); it != fItens.end(); ++it)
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
                  respostaCrua(503, "Service Unavailable", "Conexões demais deste endereço.", fOptions));
        retirar(*maisAntiga);
        suas.erase(maisAntiga);
    }
}

// Of the connections in `estado`, the oldest (by `inicio`) of the client that holds the most of `vagas` (the client
// named by `cliente`), when that client holds more than `limite`: what gives its room up when all of it is taken.
// fItens.end() when nobody holds more.
TRecepcao::TItens::iterator TRecepcao::maisAntigaDoMaior(TEstado estado, const TVagasContadas& vagas, size_t limite,
                                                         std::string (*cliente)(const TConexao&),
                                                         TRelogioRede::time_point TConexao::*inicio)
{
    std::map<std::string, TItens::iterator> maisAntiga;
    for (auto it = fItens.begin(); it != fItens.end(); ++it)
        if (it->second.estado == estado)
        {
            auto [sua, nova] = maisAntiga.try_emplace(ChaveDoEndereco(cliente(*it->second.conexao)), it);
            if (!nova && (*it->second.conexao).*inicio < (*sua->second->second.conexao).*inicio)
                sua->second = it;
        }
    const auto maior = std::max_element(maisAntiga.begin(), maisAntiga.end(), [&](const auto& a, const auto& b) {
        return vagas.DoCliente(a.first) < vagas.DoCliente(b.first);
    });
    return maior == maisAntiga.end() || vagas.DoCliente(maior->first) <= limite ? fItens.end() : maior->second;
}

// Makes room among the answers waiting for their clients for the new answers that asked for it (see CortarPendentes).
void TRecepcao::cortarPendentes()
{
    std::vector<TCorte> cortes;
    {
        std::lock_guard lock(fMutex);
        cortes.swap(fCortes);
    }
    for (auto& corte : cortes)
    {
        while (!fPendentes.Cabe(corte.cliente, corte.bytes))
        {
            // The client holding the most gives up its oldest answer.
            const TItens::iterator cortada =
                maisAntigaDoMaior(TEstado::envio, fPendentes, fPendentes.DoCliente(corte.cliente) + corte.bytes,
                                  chaveDaConexao, &TConexao::inicioEnvio);
            if (cortada == fItens.end())
                break;
            retirar(cortada);
        }
        corte.feito.set_value(fPendentes.Cabe(corte.cliente, corte.bytes));
    }
}

TRecepcao::TItens::iterator TRecepcao::retirar(TItens::iterator it)
{
    if (it->second.conexao)
        excluir(it->first);
    sair(it->second);
    return fItens.erase(it);
}

void TRecepcao::sair(TItem& item)
{
    std::lock_guard lock(fMutex);
    --contagem(item.estado);
    fContagensMudaram.notify_all();
}

void TRecepcao::mudar(TItem& item, TEstado estado)
{
    {
        std::lock_guard lock(fMutex);
        --contagem(item.estado);
        ++contagem(estado);
        fContagensMudaram.notify_all();
    }
    item.estado = estado;
}

namespace
{

// Sends what the socket has room for, the bytes and then the part of the shared copy; false when the connection
// failed.
bool enviarPendente(TConexao& conexao)
{
    while (conexao.TemPendente())
    {
        const bool doTexto = conexao.pendenteEnviado < conexao.pendente.size();
        const std::string_view parte =
            doTexto ? std::string_view(conexao.pendente).substr(conexao.pendenteEnviado) : conexao.pendenteDaCopia;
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

} // namespace

// The answer's deadline: the grace from when it was handed over, moved on by what the client has read of it (what
// went into the socket and is no longer in its queue), at the minimum rate.
TRelogioRede::time_point TRecepcao::prazoDoEnvio(const TConexao& conexao) const
{
    int naFila = 0;
    if (ioctl(conexao.fd, SIOCOUTQ, &naFila) != 0)
        naFila = 0;
    const size_t lidos = conexao.escritos - std::min(conexao.escritos, static_cast<size_t>(std::max(naFila, 0)));
    return conexao.inicioEnvio + fOptions.transferGrace +
           std::chrono::milliseconds(static_cast<long long>(lidos * 1000 / std::max<size_t>(1, fOptions.transferRate)));
}

// A request that has arrived whole goes to a worker, one whose large body is still to come starts receiving it, one
// the listener refuses is answered and goes to the discard: false when it left the reception, true when it stays.
// Nothing while the head is coming.
std::optional<bool> TRecepcao::despacharOuRecusar(TItem& item, TIWHeadState state)
{
    if (state == TIWHeadState::Complete)
    {
        if (corpoRecebidoEmArquivo(*item.conexao))
        {
            const bool fica = iniciarCorpo(item);
            std::lock_guard lock(fMutex);
            ++fCorposJulgados;
            fContagensMudaram.notify_all();
            return fica;
        }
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
bool TRecepcao::enviado(TItem& item, TRelogioRede::time_point agora)
{
    TConexao& conexao = *item.conexao;
    std::string().swap(conexao.pendente);
    conexao.pendenteEnviado = 0;
    conexao.pendenteCopia.reset();
    conexao.pendenteVaga = {};
    conexao.pendenteVagaDaSessao = {};
    if (conexao.fecharAposEnvio)
        return false;
    if (const auto seguiu = despacharOuRecusar(item, estadoDoPedido(conexao)))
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
bool TRecepcao::avancar(TItem& item, bool pronta, TRelogioRede::time_point agora)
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
    if (item.estado == TEstado::corpo)
    {
        // What arrived before the deadline counts, even when this thread comes to it after.
        if (pronta || agora >= conexao.prazo)
            if (const auto seguiu = receberCorpo(item))
                return *seguiu;
        if (agora < conexao.prazo)
            return true;
        return recusarCorpo(item, 408);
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
    responder(conexao, respostaCrua(408, "Request Timeout", std::string(kTempoEsgotado), fOptions));
    return encerrar(item);
}

bool TRecepcao::encerrar(TItem& item)
{
    excluir(item.conexao->fd);
    fDescarte.Receber(std::move(item.conexao));
    return false;
}

// A large body whose start is here: refused when it does not show its session's form token (403), when it is larger
// than any the portal takes (413) or when its client, or the reception, has no room left for it (503); otherwise its
// file is made, what of it came with the head goes there, and it is received from now on. False when it left the
// reception.
bool TRecepcao::iniciarCorpo(TItem& item)
{
    TConexao& conexao = *item.conexao;
    const TIWHeadCheck head = conexao.Cabecalho();
    const TRemetente remetente = remetenteDoCorpo(conexao, head);
    if (remetente.sessao.empty())
        return recusarCorpo(item, 403);
    const uint64_t maximo = fOptions.maxUpload + 1024 * 1024;
    if (!head.chunked && head.bodyLength > maximo)
        return recusarCorpo(item, 413);
    {
        std::lock_guard lock(fMutex);
        if (fRecebendo >= kMaxEmEspera)
            return recusarCorpo(item, 503);
    }
    conexao.corpoCliente = remetente.cliente;
    if (const int status = ocuparCorpo(conexao, head.chunked ? maximo : head.bodyLength))
        return recusarCorpo(item, status);
    try
    {
        conexao.corpo = std::make_unique<TIWPrivateFile>(TIWServer::Instance()->UploadDir(), "");
    }
    catch (const std::exception& e)
    {
        TIWServer::Log(std::string("erro ao receber um arquivo: ") + e.what());
        return recusarCorpo(item, 500);
    }
    if (head.chunked)
        conexao.pedacos.emplace();
    conexao.corpoRecebido = 0;
    conexao.corpoInicio = TRelogioRede::now();
    conexao.prazo = conexao.corpoInicio + fOptions.transferGrace;
    mudar(item, TEstado::corpo);
    // What came with the head is the body's start.
    const std::string inicio = conexao.recebido.substr(head.length);
    conexao.recebido.resize(head.length);
    if (!guardarCorpo(conexao, inicio))
        return recusarCorpo(item, 500);
    return receberCorpo(item).value_or(true);
}

// Takes, for a body of `bytes` (as its head states them), one of its client's bodies on their way and room on disk;
// when all clients together hold all the room, the client holding the most gives up its oldest body, for as long as it
// holds more than this one would. 0 when taken, otherwise the status to refuse the body with.
int TRecepcao::ocuparCorpo(TConexao& conexao, uint64_t bytes)
{
    const std::string& cliente = conexao.corpoCliente;
    conexao.corpoVaga = fCorpos.Ocupar(cliente);
    if (!conexao.corpoVaga)
        return 503;
    for (;;)
    {
        conexao.corpoBytes = fBytesDosCorpos.Ocupar(cliente, static_cast<size_t>(bytes));
        if (conexao.corpoBytes)
            return 0;
        const size_t seus = fBytesDosCorpos.DoCliente(cliente) + bytes;
        if (seus > kIWMaxBodyBytesPerAddress)
            break;
        // The room of all is taken: the client holding the most gives up its oldest body.
        const TItens::iterator cedido =
            maisAntigaDoMaior(TEstado::corpo, fBytesDosCorpos, seus,
                              [](const TConexao& c) { return c.corpoCliente; }, &TConexao::corpoInicio);
        if (cedido == fItens.end())
            break;
        recusarCorpo(cedido->second, 503);
        retirar(cedido);
    }
    conexao.corpoVaga = {};
    return 503;
}

// Writes bytes received into the body's file: those of the body, the rest (after a body in chunks, whatever the client
// sent next) kept after the head. False when the file cannot take them.
bool TRecepcao::guardarCorpo(TConexao& conexao, std::string_view bytes)
{
    const size_t doCorpo = conexao.pedacos ? conexao.pedacos->Feed(bytes)
                                           : static_cast<size_t>(std::min<uint64_t>(
                                                 bytes.size(), conexao.Cabecalho().bodyLength - conexao.corpoRecebido));
    try
    {
        conexao.corpo->Write(bytes.data(), doCorpo);
    }
    catch (const std::exception& e)
    {
        TIWServer::Log(std::string("erro ao receber um arquivo: ") + e.what());
        return false;
    }
    conexao.corpoRecebido += doCorpo;
    conexao.recebido.append(bytes.substr(doCorpo));
    return true;
}

// Receives what the client sent of its body, a read at most (so that one client sending fast delays no other), into
// its file; once the body is whole, the request goes to a worker. False when it left the reception, true when it
// stays; nothing while the body is coming.
std::optional<bool> TRecepcao::receberCorpo(TItem& item)
{
    TConexao& conexao = *item.conexao;
    static thread_local std::string buffer(kCorpoPorLeitura, '\0');
    const auto inteiro = [&] {
        return conexao.pedacos ? conexao.pedacos->Ended() : conexao.corpoRecebido == conexao.Cabecalho().bodyLength;
    };
    if (!inteiro())
    {
        const size_t quanto = conexao.pedacos ? buffer.size()
                                              : static_cast<size_t>(std::min<uint64_t>(
                                                    buffer.size(), conexao.Cabecalho().bodyLength - conexao.corpoRecebido));
        ssize_t n;
        do
            n = recv(conexao.fd, buffer.data(), quanto, MSG_DONTWAIT);
        while (n < 0 && errno == EINTR);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
            return encerrar(item);
        if (n > 0 && !guardarCorpo(conexao, std::string_view(buffer.data(), static_cast<size_t>(n))))
            return recusarCorpo(item, 500);
    }
    if (conexao.pedacos && conexao.pedacos->Malformed())
        return recusarCorpo(item, 400);
    if (conexao.pedacos && conexao.pedacos->ContentSize() > fOptions.maxUpload + 1024 * 1024)
        return recusarCorpo(item, 413);
    // Its deadline: the grace from the body's start, moved on by what came at the minimum rate.
    conexao.prazo = conexao.corpoInicio + fOptions.transferGrace +
                    std::chrono::milliseconds(static_cast<long long>(
                        conexao.corpoRecebido * 1000 / std::max<size_t>(1, fOptions.transferRate)));
    if (!inteiro())
        return std::nullopt;
    conexao.corpo->Close();
    excluir(conexao.fd);
    fDespachar(std::move(item.conexao));
    return false;
}

// Answers a body the reception will not receive, and sends its connection to the discard. False: it left.
bool TRecepcao::recusarCorpo(TItem& item, int status)
{
    static const std::map<int, std::string_view> motivos = {
        {400, "Bad Request"},     {403, "Forbidden"},           {408, "Request Timeout"},
        {413, "Payload Too Large"}, {500, "Internal Server Error"}, {503, "Service Unavailable"},
    };
    TConexao& conexao = *item.conexao;
    responder(conexao, respostaCrua(status, motivos.at(status), textoDaRecusa(status, fOptions), fOptions));
    conexao.corpo.reset();
    conexao.corpoVaga = {};
    conexao.corpoBytes = {};
    return encerrar(item);
}
