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

    // Tests move the clock and start from nothing (in the database: every count of the schema).
    void setRelogio(std::function<std::chrono::steady_clock::time_point()> relogio);
    void limpar();

private:
    bool noBanco() const;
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
// The same for the calling request with the configured proxies; empty outside a request.
std::string enderecoClienteAtual();
