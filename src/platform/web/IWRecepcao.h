#pragma once
// The listener's side of the network that runs off the workers: a client's connection and what arrived on it, the
// reception (one thread that gathers heads, receives large bodies into files, sends what of an answer the socket had no
// room for and keeps the idle connections) and the discard (one thread that throws away what the connections answered
// with an error still send, until they are closed). Only a request that has arrived whole reaches a worker.
#include "IWHttpListener.h"
#include "IWPrivateFile.h"
#include "IWRequest.h"
#include "IWRequestHead.h"
#include "IWServer.h"
#include "Sala.h"
#include "VagasContadas.h"

#include <array>
#include <condition_variable>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <thread>
#include <unordered_map>
#include <vector>

using TRelogioRede = std::chrono::steady_clock;

// The answer to a request carrying files when its client's upload places, or all of them, are taken.
inline constexpr std::string_view kEnviosDemais =
    "O servidor está recebendo muitos arquivos agora. Tente novamente em instantes.";
// The answer to a request carrying files that does not show its session's form token.
inline constexpr std::string_view kFormularioAlheio = "Requisição recusada: o formulário não pertence a esta sessão.";
// The answer to a request whose head, or body, did not arrive in time.
inline constexpr std::string_view kTempoEsgotado = "Tempo esgotado aguardando a requisição.";

// The headers a browser obeys on every answer.
void aplicarPoliticasDoNavegador(TIWResponse& resposta, const TIWServerOptions& options);
// A short text answer of the listener's own, with the headers every answer carries.
TIWResponse respostaSimples(int status, const std::string& mensagem, const TIWServerOptions& options);
// The whole text of an answer that the listener sends before any request reached the framework.
std::string respostaCrua(int status, std::string_view motivo, const std::string& mensagem,
                         const TIWServerOptions& options);
// The text of a request refused before it reached the framework, or whose body could not be taken: too large (a file
// above the upload limit, in the user's words), too slow, too many files at once, a form of another session, a file
// that could not be stored, or not readable.
std::string textoDaRecusa(int status, const TIWServerOptions& options);
// An address as the library states a client's (its remote_addr): numeric, as the socket has it.
void enderecoNumerico(const sockaddr_storage& endereco, socklen_t tamanho, std::string& ip, int& porta);

struct TConexao;

// The reception's rooms, one per kind of thing its clients hold: the connections whose head is coming, those waiting
// idle for their next request, the answers waiting for their clients to read them and their bytes, the bodies being
// received and their bytes on disk. Each is bounded in all and per client, and all follow the one rule of the shared
// rooms (Sala.h). A connection's places are known by its id. A worker takes a connection's place before it hands the
// connection over (an answer's, before its first byte), the reception's thread as the connection moves on; what the
// rule takes back is ended by the reception's thread (TRecepcao::cortarCedidas), and a connection handed over whose
// place was taken back meanwhile is ended as it arrives. Locked: workers and the reception call it.
enum class TSalaDaRecepcao
{
    cabecalhos,
    ociosas,
    envios,
    bytesDasRespostas,
    corpos,
    bytesDosCorpos,
};
inline constexpr size_t kSalasDaRecepcao = 6;

// How many connections the reception holds at most in each room, and the discard beside it (see TamanhosDaRecepcao).
struct TTamanhosDaRecepcao
{
    size_t cabecalhos = 1000;
    size_t ociosas = 1000;
    size_t envios = 1000;
    size_t corpos = 1000;
    size_t descarte = 1000;

    size_t Conexoes() const { return cabecalhos + ociosas + envios + corpos + descarte; }
};
// The rooms' sizes for a process that may hold `descritores` open files, of which `reservados` go to everything else
// (the database's connections, the workers' files, the listening socket): the default sizes when they fit, otherwise
// shares of what is left, each as large as the default's share of their sum.
TTamanhosDaRecepcao TamanhosDaRecepcao(uint64_t descritores, uint64_t reservados);

class TSalasDaRecepcao
{
public:
    explicit TSalasDaRecepcao(const TTamanhosDaRecepcao& tamanhos);

    // The connection takes a place of `tamanho` units weighing `peso` in the room, for `cliente` (and `sessao`): see
    // TSala::Entrar. A place it held there before is given back first.
    bool Entrar(TConexao& conexao, TSalaDaRecepcao sala, std::string_view cliente, uint64_t tamanho = 1,
                uint64_t peso = 1, std::string_view sessao = {});
    // Its place there comes to hold `tamanho` units weighing `peso` (see TSala::Mudar).
    bool Mudar(const TConexao& conexao, TSalaDaRecepcao sala, uint64_t tamanho, uint64_t peso);
    bool Contem(const TConexao& conexao, TSalaDaRecepcao sala) const;
    void Sair(const TConexao& conexao, TSalaDaRecepcao sala);
    void SairDeTodas(uint64_t id);
    // The connections whose places the rule took back since the last call, to be ended.
    std::vector<uint64_t> TomarCedidas();
    // Called, outside the lock, after a call that took places back.
    void AoCeder(std::function<void()> avisar) { fAvisar = std::move(avisar); }
    uint64_t Total(TSalaDaRecepcao sala) const;
    uint64_t DoCliente(TSalaDaRecepcao sala, std::string_view cliente) const;

private:
    TSala<uint64_t>& sala(TSalaDaRecepcao s) { return *fSalas[static_cast<size_t>(s)]; }
    const TSala<uint64_t>& sala(TSalaDaRecepcao s) const { return *fSalas[static_cast<size_t>(s)]; }
    void avisar(size_t cedidasAntes);

    mutable std::mutex fMutex;
    std::array<std::unique_ptr<TSala<uint64_t>>, kSalasDaRecepcao> fSalas;
    std::vector<uint64_t> fCedidas;
    TSala<uint64_t>::TCeder fCeder;
    std::function<void()> fAvisar;
};

struct TConexao
{
    explicit TConexao(int socket);
    ~TConexao();
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    void Fechar();
    // The head of the request received so far, judged once it is whole (until then at each look, as bytes arrive):
    // every decision about the request reads this judgment.
    const TIWHeadCheck& Cabecalho();
    // The head's bytes changed (a field taken out of it), or its request ended and the next one's bytes came first.
    void CabecalhoMudou() { juizo.reset(); }
    bool TemPendente() const { return pendenteEnviado < pendente.size() || !pendenteDaCopia.empty(); }

    int fd;
    // Its places in the reception's rooms are known by this number, never used again by another connection.
    const uint64_t id;
    TSalasDaRecepcao* salas = nullptr;
    // The client's address as the socket has it (read once: every request asks for it), and as it is counted.
    sockaddr_storage par{};
    socklen_t parTamanho = 0;
    std::string endereco;
    TVagasContadas::TVaga vaga;
    // What arrived so far: the head, and whatever of the body came with it. Of a body received into a file, only the
    // head stays here, followed by whatever the client sent after the body.
    std::string recebido;
    std::optional<TIWHeadCheck> juizo;
    TRelogioRede::time_point prazo;
    bool fimDoCliente = false;
    // Requests answered on this connection so far.
    size_t atendidos = 0;

    // A large body, received by the reception into a file of the server's as it came (see TRecepcao): the file, and
    // the bytes written to it (of a body in chunks, their content: the framing never reaches the disk).
    std::unique_ptr<TIWPrivateFile> corpo;
    uint64_t corpoRecebido = 0;

    // What of an answer the socket had no room for: the reception sends it as the client reads, never a worker. The
    // answer holds a place among those being sent and its bytes among theirs (kIWMaxPendingPerAddress), taken before
    // its first byte (`reservou`), and `escritos` counts what of the answer went into the socket, to tell what the
    // client has read. The rest of a static file waits as the part of its shared copy still to send, after the bytes;
    // the copy is not the connection's, and takes no place.
    std::string pendente;
    size_t pendenteEnviado = 0;
    std::shared_ptr<const std::string> pendenteCopia;
    std::string_view pendenteDaCopia;
    size_t escritos = 0;
    bool reservou = false;
    TRelogioRede::time_point inicioEnvio;
    // The connection closes once the pending answer is out (the request was not read to its end, or was the last).
    bool fecharAposEnvio = false;

    // Of a body being received: how its chunks end, its deadline's start, its client, and the rate it came at lately
    // (measured over a few seconds: the bytes at the measure's start, and when it began). It holds, until the request
    // is answered, one of its client's bodies on their way, and room for the bytes written (TSalaDaRecepcao::corpos,
    // bytesDosCorpos).
    std::optional<TIWChunkedBody> pedacos;
    TRelogioRede::time_point corpoInicio;
    std::string corpoCliente;
    TRelogioRede::time_point ritmoDesde;
    uint64_t ritmoBytes = 0;
    double ritmo = -1;
};

// The key a connection's places are counted under: its client's address. A trusted proxy's connections carry many
// browsers': each counts alone.
std::string chaveDaConexao(const TConexao& conexao);

// The request received so far, judged: Complete once its head is, and its body too when that comes with the head; a
// large body, once its start is here (kIWFormStart), which must show the session's form token before it is received.
TIWHeadState estadoDoPedido(TConexao& conexao);
// Whether a request's body is received into a file by the reception (see kIWMaxGatheredBody), rather than gathered
// with its head, and has not arrived whole with it.
bool corpoRecebidoEmArquivo(TConexao& conexao);
// Reads what the client has sent without waiting, until the request is judged or nothing more is there.
TIWHeadState receberCabecalho(TConexao& conexao);
// Sends an answer of the listener's own without waiting (it is small enough for the socket's buffer) and ends the
// sending side; the caller closes the connection.
void responder(TConexao& conexao, const std::string& resposta);

// A thread of its own that waits on an epoll set for the connections it holds, woken through an eventfd when new ones
// are handed to it or when it is to stop. Sockets are named in the set by their numbers.
class TLacoEpoll
{
protected:
    ~TLacoEpoll() = default;

    void iniciar(std::function<void()> laco);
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
        fecharDescritores();
    }
    void avisar();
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
    int esperar(std::span<epoll_event> eventos, TRelogioRede::time_point limite);
    bool incluir(int fd, uint32_t eventos = EPOLLIN) { return controlar(EPOLL_CTL_ADD, fd, eventos); }
    bool modificar(int fd, uint32_t eventos) { return controlar(EPOLL_CTL_MOD, fd, eventos); }
    // Before anything else may close the socket: its number could be taken by a new connection.
    void excluir(int fd);

    std::mutex fMutex;
    bool fParar = true;

private:
    static constexpr uint64_t kAviso = UINT64_MAX;

    bool controlar(int operacao, int fd, uint32_t eventos);
    void fecharDescritores();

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
    explicit TDescarte(size_t maximo) : fMaximo(maximo) {}
    ~TDescarte() { Parar(); }

    void Iniciar();
    void Parar();
    // A connection whose answer was sent. Beyond the room for them, or once stopped, it is closed at once.
    void Receber(std::unique_ptr<TConexao> conexao);

private:
    void laco();

    const size_t fMaximo;
    std::vector<std::unique_ptr<TConexao>> fNovas;
    size_t fAbertas = 0;
};

// The reception: one thread that waits for the heads that have not arrived whole, so that a client sending its head
// slowly (or never) holds a socket and a few bytes, never a worker; that receives a large body into a file of the
// server's as it arrives, so that a client sending a file slowly holds no worker and no upload place either, only one
// of its address's bodies being received and room on disk for its bytes; that sends what of an answer the socket had
// no room for as the client reads it, so that a client reading slowly (or never) holds no worker; and that keeps the
// connections answered whole until their next request begins, or closes them once idle too long. The connections it
// answers with an error go to the discard, as those the workers refuse.
class TRecepcao : TLacoEpoll
{
public:
    // Takes a connection whose request has arrived whole (with its body in a file, when it was received into one), to
    // serve it on a worker.
    using TDespachar = std::function<void(std::unique_ptr<TConexao>)>;

    TRecepcao(const TIWServerOptions& options, const TTamanhosDaRecepcao& tamanhos);
    ~TRecepcao();

    void Iniciar(TDespachar despachar);
    void Parar();

    // A connection whose head is still coming, or whose large body is to be received, or (refused) one to answer and
    // close. Beyond the reception's room, or once it stopped, the connection is closed at once.
    void Receber(std::unique_ptr<TConexao> conexao, TIWHeadState state);
    // A connection answered with an error, whatever its client still sends to be thrown away until it is closed.
    void Encerrar(std::unique_ptr<TConexao> conexao);
    // A connection answered whole, to wait for the client's next request. Idle connections have a room of their own,
    // beside that of the heads: when it is full, the connection is closed and the client opens another.
    void Aguardar(std::unique_ptr<TConexao> conexao);
    // A connection whose answer's rest waits for room in the socket (the answer and its bytes already hold their
    // places): it is sent as the client reads, within the transfer's deadline, and then the connection goes on as an
    // answered one does. An answer whose place the rule took back for another's is cut.
    void Enviar(std::unique_ptr<TConexao> conexao);

    TSalasDaRecepcao& Salas() { return fSalas; }

    // Waits until what it holds satisfies `pronto` (see HTTPWaitForReception), and answers it.
    TIWReceptionCounts EsperarContagens(const std::function<bool(const TIWReceptionCounts&)>& pronto);

private:
    enum class TEstado
    {
        cabecalho, // its head is coming
        corpo,     // its large body is being received into a file
        ociosa,    // answered, waiting for the next request
        envio,     // its answer's rest is being sent
    };

    struct TItem
    {
        std::unique_ptr<TConexao> conexao;
        TEstado estado;
        uint64_t id = 0;
    };
    using TItens = std::map<int, TItem>;

    static std::optional<TSalaDaRecepcao> salaDo(TEstado estado);
    void soltar(TItem& item);
    size_t& contagem(TEstado estado);
    void entregar(std::unique_ptr<TConexao> conexao, TEstado estado);
    void laco();
    void cortarCedidas();
    bool cortar(TItem& item);
    TItens::iterator retirar(TItens::iterator it);
    void sair(TItem& item);
    bool mudar(TItem& item, TEstado estado);
    TRelogioRede::time_point prazoDoEnvio(const TConexao& conexao) const;
    std::optional<bool> despacharOuRecusar(TItem& item, TIWHeadState state);
    bool enviado(TItem& item, TRelogioRede::time_point agora);
    bool avancar(TItem& item, bool pronta, TRelogioRede::time_point agora);
    bool encerrar(TItem& item);

    // The bodies received into files.
    bool iniciarCorpo(TItem& item);
    bool pesarCorpo(TConexao& conexao, TRelogioRede::time_point agora);
    int guardarCorpo(TConexao& conexao, std::string_view bytes);
    std::optional<bool> receberCorpo(TItem& item);
    bool recusarCorpo(TItem& item, int status);

    const TIWServerOptions& fOptions;
    TSalasDaRecepcao fSalas;
    TDespachar fDespachar;
    TDescarte fDescarte;
    std::vector<TItem> fNovas;
    // Every connection held, by its socket, and the sockets by the connections' ids: the reception's thread alone
    // touches them.
    TItens fItens;
    std::unordered_map<uint64_t, int> fPorId;
    size_t fEmEspera = 0;
    size_t fRecebendo = 0;
    size_t fOciosas = 0;
    size_t fEnviando = 0;
    // Counted under the lock, as the connections in each state: those who wait for them are told of every change.
    size_t fCorposJulgados = 0;
    std::condition_variable fContagensMudaram;
};
