#pragma once
// Failed login attempts, counted per typed login and per client address over a sliding window, so that passwords
// cannot be guessed by trying: a login that failed 5 times, or an address that failed 20 times, in the last 15
// minutes is refused before anything is compared.
//
// The process's counts live in the database (portal_tentativas_login) once the connection is configured, so that every
// portal process on it, and the next one after a restart, sees the same counts: behind a proxy that spreads requests
// a guesser gets five tries in all, not five per process. An attempt's check and count is one round trip (under
// advisory locks on its keys, so attempts racing on several processes cannot all pass); the table keeps only digests
// of the keys, never what was typed. Without a database the counts are kept in memory.
#include "ADOQuery.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TIWRequest;

inline const char* const MSG_MUITAS_TENTATIVAS =
    "Muitas tentativas de login sem sucesso. Aguarde alguns minutos e tente novamente.";

class TTentativasLogin
{
public:
    static constexpr size_t LIMITE_LOGIN = 5;
    static constexpr size_t LIMITE_ENDERECO = 20;
    static constexpr std::chrono::minutes JANELA{15};

    enum class TGuarda
    {
        memoria,
        // The database in requests once the connection file exists, memory until then.
        banco,
    };

    // The process's counts, in the database; tests may make counts of their own.
    static TTentativasLogin& instancia();
    // In the database, statements run on the connection `fornecedor` lends, or else on the request's pooled
    // connection.
    explicit TTentativasLogin(TGuarda guarda = TGuarda::memoria, TFornecedorConexao fornecedor = {})
        : fGuarda(guarda), fFornecedor(std::move(fornecedor))
    {
    }

    // Counts an attempt of the login and of the address (either may be empty) before anything is compared, in one
    // step with the check of their limits, so that attempts sent at once cannot all pass the check before any of them
    // is counted. False, with nothing counted, when either reached its limit. The attempt stays counted as a failure
    // unless registrarSucesso follows.
    bool iniciarTentativa(const std::string& chaveLogin, const std::string& endereco);
    // Whether the login (empty: none given) or the address (empty: unknown) reached its limit.
    bool bloqueado(const std::string& chaveLogin, const std::string& endereco);
    // One failure of the login and of the address; either may be empty. Anything else the address does that must be
    // limited like a failure (a password reminder) counts with an empty login.
    void registrarFalha(const std::string& chaveLogin, const std::string& endereco);
    // A successful login starts the login's count again; the address keeps its failures, and gets back the attempt
    // iniciarTentativa counted for this login when it is named.
    void registrarSucesso(const std::string& chaveLogin, const std::string& endereco = {});
    // An attempt that ended neither way (held up for a password change, failed on its way) is taken back.
    void desfazerTentativa(const std::string& chaveLogin, const std::string& endereco);

    // An employee login's attempt, counted as iniciarTentativa counts it but in the round trip of the login's first
    // read, and given back by the read that compares the password when that finds the person: a login that is not
    // limited and gets in costs no round trip of its own for its limit.
    struct TTentativa
    {
        // False when the login or the address reached its limit: nothing was counted.
        bool contada = false;
        // In the database: the rows the attempt wrote, whether the password's read gave them back, and the login's
        // failures counted before it (a success starts them again).
        std::string ids;
        bool devolvida = false;
        long falhasAntes = 0;
    };
    enum class TDesfecho
    {
        sucesso,
        recusa,
        // Neither (held up for a password change, failed on its way): the attempt is taken back.
        nenhum,
    };
    // Counts the attempt and opens `leitura` (a read on a connection given to it, not open yet) in one round trip;
    // `leitura` is open afterwards also when the attempt reached its limit.
    TTentativa iniciarCom(const std::string& chaveLogin, const std::string& endereco, TADOQuery& leitura);
    // The same for a read that finds its row only when what was typed matches (the candidate's, the administrator's
    // login), or for a request limited like a login (a password reminder, an empty login): with
    // `devolverSeEncontrar`, the read gives the attempt back in the same statement when it finds a row.
    TTentativa iniciarLendo(const std::string& chaveLogin, const std::string& endereco, TADOQuery& leitura,
                            bool devolverSeEncontrar);
    // Opens the read that compares the password (on a given connection, not open yet) so that, in the same statement,
    // it gives the attempt's rows back when it finds a row.
    void abrirDevolvendo(TTentativa& tentativa, TADOQuery& consulta);
    // The attempt's end: a success starts the login's count again, a refusal leaves one failure counted, anything
    // else leaves nothing.
    void concluir(const TTentativa& tentativa, const std::string& chaveLogin, const std::string& endereco,
                  TDesfecho desfecho);

    // Tests move the clock and start from nothing (in the database: every count of the schema).
    void setRelogio(std::function<std::chrono::steady_clock::time_point()> relogio);
    void limpar();

private:
    bool noBanco() const;
    TTentativa iniciarJunto(const std::string& chaveLogin, const std::string& endereco, TADOQuery& leitura,
                            bool devolver);
    TConexaoLease conexao();
    // How far the test clock is ahead of the real one, in seconds; the database adds it to its own clock.
    std::string adiantamento();

    using TMomentos = std::deque<std::chrono::steady_clock::time_point>;
    size_t contar(std::map<std::string, TMomentos>& mapa, const std::string& chave);
    // Under fTrava.
    bool atingiuLimite(const std::string& chaveLogin, const std::string& endereco);
    void contarFalha(const std::string& chaveLogin, const std::string& endereco);
    void retirarUltima(std::map<std::string, TMomentos>& mapa, const std::string& chave);

    TGuarda fGuarda;
    TFornecedorConexao fFornecedor;
    std::mutex fTrava;
    std::function<std::chrono::steady_clock::time_point()> fRelogio;
    std::map<std::string, TMomentos> fPorLogin;
    std::map<std::string, TMomentos> fPorEndereco;
};

// The client's address: the peer's, unless the peer is one of the proxies the installation trusts (the `proxies` key
// of the `[web]` section of WebConfig.ini, addresses separated by commas or blanks); then the last X-Forwarded-For
// address that is not one of them. A header from any other peer is ignored, since anyone can write it.
std::string enderecoCliente(const TIWRequest& request, const std::vector<std::string>& proxies);
// The proxies of the `proxies` key of the `[web]` section.
class TIniFile;
std::vector<std::string> proxiesConfigurados(const TIniFile& ini);
// The same for the calling request with the configured proxies, as its limits count it (an IPv6 client by its /64);
// empty outside a request.
std::string enderecoClienteAtual();
