#include "IWRecepcao.h"

#include "IWHttpListener.h"
#include "IWProxies.h"
#include "PrioridadeThread.h"
#include "Texto.h"

#include <algorithm>
#include <atomic>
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
// The answer to a head refused, or taken back, for a connection whose address holds the most of the room.
constexpr std::string_view kConexoesDemais = "Conexões demais deste endereço.";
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

namespace
{
std::atomic<uint64_t> gConexoes{0};
}

TTamanhosDaRecepcao TamanhosDaRecepcao(uint64_t descritores, uint64_t reservados)
{
    TTamanhosDaRecepcao tamanhos;
    const uint64_t pedidos = tamanhos.Conexoes();
    if (descritores >= reservados + pedidos)
        return tamanhos;
    const uint64_t livres = descritores > reservados ? descritores - reservados : 0;
    for (size_t* sala : {&tamanhos.cabecalhos, &tamanhos.ociosas, &tamanhos.envios, &tamanhos.corpos, &tamanhos.descarte})
        *sala = std::max<size_t>(8, static_cast<size_t>(*sala * livres / pedidos));
    return tamanhos;
}

TSalasDaRecepcao::TSalasDaRecepcao(const TTamanhosDaRecepcao& tamanhos)
{
    using TLimites = TSala<uint64_t>::TLimites;
    const uint64_t porEndereco = kIWMaxConnectionsPerAddress;
    const std::array<TLimites, kSalasDaRecepcao> limites = {
        TLimites{.total = tamanhos.cabecalhos, .porCliente = porEndereco},
        // Idle connections take no place in their address's count of connections (many people's browsers behind one
        // address keep theirs): the room alone bounds an address's, and its rule closes the oldest of whoever holds the
        // most when it is full; a browser opens another connection when it needs one.
        TLimites{.total = tamanhos.ociosas, .porCliente = tamanhos.ociosas},
        TLimites{.total = tamanhos.envios, .porCliente = porEndereco},
        TLimites{.total = kIWMaxPending, .porCliente = kIWMaxPendingPerAddress, .porSessao = kIWMaxPendingPerSession},
        TLimites{.total = tamanhos.corpos, .porCliente = kIWMaxBodiesPerAddress},
        TLimites{.total = kIWMaxBodyBytes, .porCliente = kIWMaxBodyBytesPerAddress},
    };
    for (size_t i = 0; i < kSalasDaRecepcao; ++i)
        fSalas[i] = std::make_unique<TSala<uint64_t>>(limites[i]);
    fCeder = [this](const uint64_t& id) {
        fCedidas.push_back(id);
        return true;
    };
}

void TSalasDaRecepcao::avisar(size_t cedidasAntes)
{
    bool cedeu;
    {
        std::lock_guard lock(fMutex);
        cedeu = fCedidas.size() > cedidasAntes;
    }
    if (cedeu && fAvisar)
        fAvisar();
}

bool TSalasDaRecepcao::Entrar(TConexao& conexao, TSalaDaRecepcao s, std::string_view cliente, uint64_t tamanho,
                              uint64_t peso, std::string_view sessao)
{
    size_t antes;
    bool entrou;
    {
        std::lock_guard lock(fMutex);
        antes = fCedidas.size();
        sala(s).Sair(conexao.id);
        entrou = sala(s).Entrar(conexao.id, cliente, tamanho, peso, fCeder, sessao);
        conexao.salas = this;
    }
    avisar(antes);
    return entrou;
}

bool TSalasDaRecepcao::Mudar(const TConexao& conexao, TSalaDaRecepcao s, uint64_t tamanho, uint64_t peso)
{
    size_t antes;
    bool mudou;
    {
        std::lock_guard lock(fMutex);
        antes = fCedidas.size();
        mudou = sala(s).Mudar(conexao.id, tamanho, peso, fCeder);
    }
    avisar(antes);
    return mudou;
}

bool TSalasDaRecepcao::Contem(const TConexao& conexao, TSalaDaRecepcao s) const
{
    std::lock_guard lock(fMutex);
    return sala(s).Contem(conexao.id);
}

void TSalasDaRecepcao::Sair(const TConexao& conexao, TSalaDaRecepcao s)
{
    std::lock_guard lock(fMutex);
    sala(s).Sair(conexao.id);
}

void TSalasDaRecepcao::SairDeTodas(uint64_t id)
{
    std::lock_guard lock(fMutex);
    for (auto& s : fSalas)
        s->Sair(id);
}

std::vector<uint64_t> TSalasDaRecepcao::TomarCedidas()
{
    std::lock_guard lock(fMutex);
    return std::exchange(fCedidas, {});
}

uint64_t TSalasDaRecepcao::Total(TSalaDaRecepcao s) const
{
    std::lock_guard lock(fMutex);
    return sala(s).Total();
}

uint64_t TSalasDaRecepcao::DoCliente(TSalaDaRecepcao s, std::string_view cliente) const
{
    std::lock_guard lock(fMutex);
    return sala(s).DoCliente(cliente);
}

TConexao::TConexao(int socket) : fd(socket), id(++gConexoes)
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

TConexao::~TConexao()
{
    if (salas)
        salas->SairDeTodas(id);
    Fechar();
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
    // Chunks framed wrong are refused as soon as they are seen.
    TIWChunkedBody pedacos;
    pedacos.Feed(corpo);
    if (pedacos.Malformed())
        return TIWHeadState::Malformed;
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
    // What it held is given back now (its body's file and room among them): the request is over.
    conexao->corpo.reset();
    if (conexao->salas)
        std::exchange(conexao->salas, nullptr)->SairDeTodas(conexao->id);
    {
        std::lock_guard lock(fMutex);
        if (fParar || fAbertas >= fMaximo)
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

TRecepcao::TRecepcao(const TIWServerOptions& options, const TTamanhosDaRecepcao& tamanhos)
    : fOptions(options), fSalas(tamanhos), fDescarte(tamanhos.descarte)
{
    fSalas.AoCeder([this] { avisar(); });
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
    parar([this] { fNovas.clear(); });
    fDescarte.Parar();
}

void TRecepcao::Receber(std::unique_ptr<TConexao> conexao, TIWHeadState state)
{
    if (recusarCabecalho(*conexao, state, fOptions))
        Encerrar(std::move(conexao));
    else
        entregar(std::move(conexao), TEstado::cabecalho);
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

// The room a connection in each state holds a place of (a body's are taken apart, see iniciarCorpo).
std::optional<TSalaDaRecepcao> TRecepcao::salaDo(TEstado estado)
{
    switch (estado)
    {
    case TEstado::cabecalho:
        return TSalaDaRecepcao::cabecalhos;
    case TEstado::ociosa:
        return TSalaDaRecepcao::ociosas;
    case TEstado::envio:
        return TSalaDaRecepcao::envios;
    default:
        return std::nullopt;
    }
}

// The connection, about to leave the reception for a worker, gives back its place in its state's room.
void TRecepcao::soltar(TItem& item)
{
    if (const auto sala = salaDo(item.estado))
        fSalas.Sair(*item.conexao, *sala);
    if (item.estado == TEstado::envio)
        fSalas.Sair(*item.conexao, TSalaDaRecepcao::bytesDasRespostas);
}

// A connection the workers hand over: a head still coming, or an idle one, takes its place now (a head refused is
// answered 503 and closed, an idle one closed); an answer being sent took its place before its first byte.
void TRecepcao::entregar(std::unique_ptr<TConexao> conexao, TEstado estado)
{
    if (estado == TEstado::cabecalho || estado == TEstado::ociosa)
    {
        const TSalaDaRecepcao sala = *salaDo(estado);
        if (!fSalas.Entrar(*conexao, sala, chaveDaConexao(*conexao)))
        {
            if (estado == TEstado::cabecalho)
                responder(*conexao, respostaCrua(503, "Service Unavailable", std::string(kConexoesDemais), fOptions));
            return;
        }
    }
    {
        std::lock_guard lock(fMutex);
        if (fParar)
            return;
        ++contagem(estado);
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
            it->second.id = it->second.conexao->id;
            fPorId[it->second.id] = it->first;
            // Its place was taken back for another's while it was on its way: it ends as any place taken back does.
            const auto sala = salaDo(it->second.estado);
            if (sala && (!fSalas.Contem(*it->second.conexao, *sala) ||
                         (it->second.estado == TEstado::envio &&
                          !fSalas.Contem(*it->second.conexao, TSalaDaRecepcao::bytesDasRespostas))))
            {
                if (!cortar(it->second))
                    retirar(it);
                continue;
            }
            // A head that arrived whole on a worker with the start of a large body: its body is received here.
            if (it->second.estado == TEstado::cabecalho)
                if (const auto seguiu = despacharOuRecusar(it->second, estadoDoPedido(*it->second.conexao));
                    seguiu && !*seguiu)
                    retirar(it);
        }
        novas.clear();
        cortarCedidas();
        const int n = esperar(eventos, proximaRevisao);
        TRelogioRede::time_point agora = TRelogioRede::now();
        for (int i = 0; i < n; ++i)
        {
            auto it = fItens.find(static_cast<int>(eventos[i].data.u64));
            if (it != fItens.end() && !avancar(it->second, true, agora))
                retirar(it);
        }
        cortarCedidas();
        if (agora < proximaRevisao)
            continue;
        for (auto it = fItens.begin(); it != fItens.end();)
            it = avancar(it->second, false, agora) ? std::next(it) : retirar(it);
        cortarCedidas();
        proximaRevisao = agora + std::chrono::milliseconds(100);
    }
    for (auto it = fItens.begin(); it != fItens.end();)
        it = retirar(it);
}

// Ends the connections whose places the rule took back for others': a head is answered 503, an idle connection or an
// answer being sent is closed (the answer cut), a body is answered 503 (see TSala for who gives way).
void TRecepcao::cortarCedidas()
{
    for (const uint64_t id : fSalas.TomarCedidas())
    {
        const auto porId = fPorId.find(id);
        const auto it = porId == fPorId.end() ? fItens.end() : fItens.find(porId->second);
        if (it != fItens.end() && !cortar(it->second))
            retirar(it);
    }
}

// What a connection whose place was taken back gets; false (it leaves) but for a place of a room it no longer holds one
// of (it moved on meanwhile).
bool TRecepcao::cortar(TItem& item)
{
    TConexao& conexao = *item.conexao;
    switch (item.estado)
    {
    case TEstado::cabecalho:
        if (fSalas.Contem(conexao, TSalaDaRecepcao::cabecalhos))
            return true;
        responder(conexao, respostaCrua(503, "Service Unavailable", std::string(kConexoesDemais), fOptions));
        return false;
    case TEstado::ociosa:
        return fSalas.Contem(conexao, TSalaDaRecepcao::ociosas);
    case TEstado::envio:
        return fSalas.Contem(conexao, TSalaDaRecepcao::envios) &&
               fSalas.Contem(conexao, TSalaDaRecepcao::bytesDasRespostas);
    case TEstado::corpo:
        if (fSalas.Contem(conexao, TSalaDaRecepcao::corpos) && fSalas.Contem(conexao, TSalaDaRecepcao::bytesDosCorpos))
            return true;
        return recusarCorpo(item, 503);
    }
    return false;
}

TRecepcao::TItens::iterator TRecepcao::retirar(TItens::iterator it)
{
    if (it->second.conexao)
        excluir(it->first);
    fPorId.erase(it->second.id);
    sair(it->second);
    return fItens.erase(it);
}

// The connection leaves its state: its count, and its place in the state's room (an answer's bytes with it).
void TRecepcao::sair(TItem& item)
{
    if (item.conexao)
        soltar(item);
    std::lock_guard lock(fMutex);
    --contagem(item.estado);
    fContagensMudaram.notify_all();
}

// Moves the connection to another state, whose room it takes a place of (a body's, once its places are taken); false
// when that room refuses it: it is then in no state's room, and leaves.
bool TRecepcao::mudar(TItem& item, TEstado estado)
{
    if (const auto sala = salaDo(item.estado))
        fSalas.Sair(*item.conexao, *sala);
    const auto nova = salaDo(estado);
    const bool entrou = !nova || fSalas.Entrar(*item.conexao, *nova, chaveDaConexao(*item.conexao));
    {
        std::lock_guard lock(fMutex);
        --contagem(item.estado);
        ++contagem(estado);
        fContagensMudaram.notify_all();
    }
    item.estado = estado;
    return entrou;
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
        soltar(item);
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
    conexao.reservou = false;
    fSalas.Sair(conexao, TSalaDaRecepcao::bytesDasRespostas);
    if (conexao.fecharAposEnvio)
        return false;
    if (const auto seguiu = despacharOuRecusar(item, estadoDoPedido(conexao)))
        return *seguiu;
    modificar(conexao.fd, EPOLLIN);
    if (conexao.recebido.empty())
    {
        conexao.vaga = {};
        conexao.prazo = agora + kIWKeepAliveIdle;
        return mudar(item, TEstado::ociosa);
    }
    conexao.prazo = agora + fOptions.requestHeadTimeout;
    if (mudar(item, TEstado::cabecalho))
        return true;
    responder(conexao, respostaCrua(503, "Service Unavailable", std::string(kConexoesDemais), fOptions));
    return false;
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
        {
            // What a body that sends nothing costs grows as it holds its bytes.
            return pronta || pesarCorpo(conexao, agora) || recusarCorpo(item, 503);
        }
        return recusarCorpo(item, 408);
    }
    if (pronta)
    {
        if (item.estado == TEstado::ociosa)
        {
            // The next request begins: from now on it is a head with the head's deadline.
            conexao.prazo = agora + fOptions.requestHeadTimeout;
            if (!mudar(item, TEstado::cabecalho))
            {
                responder(conexao, respostaCrua(503, "Service Unavailable", std::string(kConexoesDemais), fOptions));
                return false;
            }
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
// than any the portal takes (413) or when its client has no room left for it and nobody gives way (503, see TSala);
// otherwise its file is made, what of it came with the head goes there, and it is received from now on. False when it
// left the reception.
bool TRecepcao::iniciarCorpo(TItem& item)
{
    TConexao& conexao = *item.conexao;
    const TIWHeadCheck head = conexao.Cabecalho();
    const TRemetente remetente = remetenteDoCorpo(conexao, head);
    if (remetente.sessao.empty())
        return recusarCorpo(item, 403);
    if (!head.chunked && head.bodyLength > fOptions.maxUpload + 1024 * 1024)
        return recusarCorpo(item, 413);
    conexao.corpoCliente = remetente.cliente;
    // One of its client's bodies on their way, and room for its bytes as they are written, from none.
    if (!fSalas.Entrar(conexao, TSalaDaRecepcao::corpos, conexao.corpoCliente) ||
        !fSalas.Entrar(conexao, TSalaDaRecepcao::bytesDosCorpos, conexao.corpoCliente, 0, 0))
        return recusarCorpo(item, 503);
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
    conexao.ritmoDesde = conexao.corpoInicio;
    conexao.ritmoBytes = 0;
    conexao.ritmo = -1;
    conexao.prazo = conexao.corpoInicio + fOptions.transferGrace;
    mudar(item, TEstado::corpo);
    // What came with the head is the body's start.
    const std::string inicio = conexao.recebido.substr(head.length);
    conexao.recebido.resize(head.length);
    if (const int status = guardarCorpo(conexao, inicio))
        return recusarCorpo(item, status);
    return receberCorpo(item).value_or(true);
}

namespace
{
// How long a body's rate is measured over: long enough to span a few of a slow link's bursts.
constexpr std::chrono::seconds kJanelaDoRitmo{2};
} // namespace

// Weighs the body by what it costs: the bytes it holds on disk, for the time it will still hold them (what is left of
// it at the rate it came lately, within its deadline). A body that has stopped coming weighs its bytes until its
// deadline; a person's photo near its end, little. It then takes room for its bytes written by the rule of the rooms
// (TSala), which may take back other clients' bodies; false when its room is refused.
bool TRecepcao::pesarCorpo(TConexao& conexao, TRelogioRede::time_point agora)
{
    using TSegundos = std::chrono::duration<double>;
    const double desde = TSegundos(agora - conexao.ritmoDesde).count();
    if (desde >= TSegundos(kJanelaDoRitmo).count())
    {
        conexao.ritmo = static_cast<double>(conexao.corpoRecebido - conexao.ritmoBytes) / desde;
        conexao.ritmoDesde = agora;
        conexao.ritmoBytes = conexao.corpoRecebido;
    }
    // Before a first measure, its rate since it began.
    const double ritmo = conexao.ritmo >= 0 ? conexao.ritmo
                                            : static_cast<double>(conexao.corpoRecebido) /
                                                  std::max(TSegundos(agora - conexao.corpoInicio).count(), 0.001);
    const uint64_t esperado = conexao.pedacos ? fOptions.maxUpload + 1024 * 1024 : conexao.Cabecalho().bodyLength;
    const double falta = static_cast<double>(esperado - std::min(esperado, conexao.corpoRecebido));
    double segundos = std::max(TSegundos(conexao.prazo - agora).count(), 0.0);
    if (ritmo > 0)
        segundos = std::min(segundos, falta / ritmo);
    const double custo = static_cast<double>(conexao.corpoRecebido) * segundos;
    return fSalas.Mudar(conexao, TSalaDaRecepcao::bytesDosCorpos, conexao.corpoRecebido,
                        static_cast<uint64_t>(std::min(custo, 1e18)));
}

// Writes bytes received into the body's file: the body's content (of a body in chunks, its framing left out), the rest
// (after a body in chunks, whatever the client sent next) kept after the head. 0, or the status to refuse the body
// with: its room refused (503), the file could not take them (500).
int TRecepcao::guardarCorpo(TConexao& conexao, std::string_view bytes)
{
    static thread_local std::string conteudo;
    std::string_view escrever;
    size_t doCorpo;
    if (conexao.pedacos)
    {
        conteudo.clear();
        doCorpo = conexao.pedacos->Feed(bytes, &conteudo);
        escrever = conteudo;
    }
    else
    {
        doCorpo = static_cast<size_t>(
            std::min<uint64_t>(bytes.size(), conexao.Cabecalho().bodyLength - conexao.corpoRecebido));
        escrever = bytes.substr(0, doCorpo);
    }
    conexao.recebido.append(bytes.substr(doCorpo));
    if (escrever.empty())
        return 0;
    conexao.corpoRecebido += escrever.size();
    if (!pesarCorpo(conexao, TRelogioRede::now()))
        return 503;
    try
    {
        conexao.corpo->Write(escrever.data(), escrever.size());
    }
    catch (const std::exception& e)
    {
        TIWServer::Log(std::string("erro ao receber um arquivo: ") + e.what());
        return 500;
    }
    return 0;
}

// Receives what the client sent of its body, a read at most (so that one client sending fast delays no other), into
// its file; once the body is whole, the request goes to a worker (a body in chunks as one of its length, its head
// saying so). False when it left the reception, true when it stays; nothing while the body is coming.
std::optional<bool> TRecepcao::receberCorpo(TItem& item)
{
    TConexao& conexao = *item.conexao;
    static thread_local std::string buffer(kCorpoPorLeitura, '\0');
    const auto inteiro = [&] {
        return conexao.pedacos ? conexao.pedacos->Ended() : conexao.corpoRecebido == conexao.Cabecalho().bodyLength;
    };
    const TRelogioRede::time_point agora = TRelogioRede::now();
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
        if (n > 0)
            if (const int status = guardarCorpo(conexao, std::string_view(buffer.data(), static_cast<size_t>(n))))
                return recusarCorpo(item, status);
    }
    if (conexao.pedacos && conexao.pedacos->Malformed())
        return recusarCorpo(item, 400);
    if (conexao.pedacos && conexao.pedacos->ContentSize() > fOptions.maxUpload + 1024 * 1024)
        return recusarCorpo(item, 413);
    // Its deadline: the grace from the body's start, moved on by what of its content came, at the minimum rate.
    conexao.prazo = conexao.corpoInicio + fOptions.transferGrace +
                    std::chrono::milliseconds(static_cast<long long>(
                        conexao.corpoRecebido * 1000 / std::max<size_t>(1, fOptions.transferRate)));
    if (!inteiro())
    {
        // What it costs changes as time passes, whether or not bytes came.
        pesarCorpo(conexao, agora);
        return std::nullopt;
    }
    conexao.corpo->Close();
    if (conexao.pedacos)
    {
        const size_t cabecalho = conexao.Cabecalho().length;
        conexao.recebido.replace(0, cabecalho,
                                 HeadWithLength(std::string_view(conexao.recebido).substr(0, cabecalho),
                                                conexao.corpoRecebido));
        conexao.CabecalhoMudou();
        conexao.pedacos.reset();
    }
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
    fSalas.Sair(conexao, TSalaDaRecepcao::corpos);
    fSalas.Sair(conexao, TSalaDaRecepcao::bytesDosCorpos);
    return encerrar(item);
}
