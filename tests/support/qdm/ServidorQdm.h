#pragma once
// A stand-in for the workflow server, for tests and the demo: it speaks the REST calls the portal makes (the method
// in the address, the leading plain parameters in the path, the others in the body) on the loopback address only,
// with users, flows, tasks and diagrams from a JSON fixture. It keeps a log of the calls, can expire the tokens it
// handed out (they answer "503" to "isAlive"), answer slowly, refuse every call or stop, and serves the small task
// form that the portal's browser script draws.
//
// Fixture:
//   {"forma": "lista" | "membros",                 the answer shape (default "lista")
//    "usuarios": [{"id", "email", "senha", "grupo", "nome"}],
//    "fluxos": [{"id", "nome", "descricao", "status" ("A"), "primeiro": "7" | "G3", "assunto"}],
//    "tarefas": [{"id", "usuario" ("7" or "G3"), "solicitante", "assunto", "descricao", "status", "nomeusuario",
//                 "nome_def_fluxo", "id_instancia_fluxo", "data_criacao", "data_expiracao", "data_prazo",
//                 "data_finalizacao"}],
//    "formulario": [{"nome", "rotulo", "tipo" ("texto" | "area" | "marca"), "obrigatorio" (optional, true: must be
//                    filled, a box ticked)}]}
// A date written "@-3d", "@+2h", "@-8M" or "@-30n" is now (in America/Sao_Paulo unless TZ says otherwise) moved by
// that many days, hours, months or minutes. Diagrams are drawn as JPEG pictures by the stand-in itself.
#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib
{
class Server;
}

struct TChamadaQdm
{
    std::string verbo;
    std::string alvo; // the path as it arrived, percent-encoded
    std::string corpo;
    std::map<std::string, std::string> cabecalhos;
    std::string classe, metodo;
};

class TServidorQdm
{
public:
    explicit TServidorQdm(nlohmann::json fixture);
    ~TServidorQdm();

    // Listens on 127.0.0.1 (port 0: any free one) and returns the port.
    int iniciar(int porta = 0);
    void parar();
    int porta() const { return fPorta; }

    // Every token handed out so far answers "503" to "isAlive".
    void expirarTokens();
    // Each answer waits that long first.
    void setAtraso(int milissegundos) { fAtrasoMs = milissegundos; }
    // Every call but the task form's is refused.
    void setRecusar(bool recusar) { fRecusar = recusar; }
    // "lista" or "membros".
    void setForma(const std::string& forma);
    // Hostile answers to every call but the task form's: exactly these bytes (garbage, deep nesting), a JSON list
    // of that many bytes sent in pieces, or no answer at all until silence ends or the server stops. An empty body
    // and 0 bytes end each.
    void setCorpoFixo(std::string corpo);
    void setCorpoLongo(size_t bytes) { fCorpoLongo = bytes; }
    void setSilencio(bool silencio);

    std::vector<TChamadaQdm> chamadas() const;
    int contar(const std::string& metodo) const;
    // Waits until the server has received that many calls of the method (it counts a call as it arrives, before any
    // wait or silence of its answer).
    void esperarChamadas(const std::string& metodo, int quantas) const;
    void limparChamadas();
    // The task ids the form finished, with the values sent.
    std::map<std::string, nlohmann::json> finalizadas() const;

    // A date of the fixture as the server sends it ("yyyy-mm-dd hh:nn:ss").
    static std::string data(const std::string& valor);
    // A small diagram as a JPEG picture.
    static std::string diagramaJpeg();
    static std::string base64(const std::string& dados);
    // A piece of a path with its percent-escapes decoded.
    static std::string decodificar(const std::string& s);

private:
    // How many calls of the method came; fTrava held.
    int contarSemTrava(const std::string& metodo) const;
    nlohmann::ordered_json responder(const TChamadaQdm& chamada, const std::vector<nlohmann::json>& entradas);
    nlohmann::ordered_json tarefa(const nlohmann::json& t, bool ativa) const;
    std::string usuarioDoToken(const std::string& token, std::string& falha) const;

    nlohmann::json fFixture;
    std::unique_ptr<httplib::Server> fServidor;
    std::thread fThread;
    int fPorta = 0;
    std::atomic<int> fAtrasoMs{0};
    std::atomic<bool> fRecusar{false};
    std::string fCorpoFixo;
    std::atomic<size_t> fCorpoLongo{0};
    bool fSilencio = false;
    bool fParando = false;
    std::condition_variable fFimSilencio;
    mutable std::condition_variable fNovaChamada;
    mutable std::mutex fTrava;
    std::vector<TChamadaQdm> fChamadas;
    std::map<std::string, std::string> fTokens; // token -> user id
    std::map<std::string, bool> fExpirados;
    std::map<std::string, nlohmann::json> fFinalizadas;
    int fProximoId = 900;
    bool fFormaMembros = false;
};
