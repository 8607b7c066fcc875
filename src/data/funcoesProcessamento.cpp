// The processing lock. A claim is a PostgreSQL advisory lock held by a connection of the claim's own, kept until the
// claim ends: the server frees the lock when that connection's session ends (the process dies, the link drops, an
// administrator ends the backend), and no pooled connection ever carries a claim to whoever borrows it next. A claim's
// connection that ended its claim waits, with every advisory lock of its session released, for the next claim of the
// same pool: opening a connection costs more than one person's whole time-clock run. The row of
// controle_processamento tells the refused claimer who holds the routine and since when.
#include "ADOQuery.h"
#include "ApiUtil.h"
#include "funcoesBanco.h"
#include "uContextoPortal.h"
#include "uExceptionProcessoPonto.h"
#include "uPoolConexao.h"

#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace
{
struct TTravaProcessamento
{
    std::unique_ptr<TADOConnection> conexao;
    std::string dono;
    // Claims of the same holder nest: a run started inside another action of the session does not end the action's
    // claim, and only the outermost release frees the routine.
    int nivel = 1;
};

// The claims of this process by routine. Its lock also serialises every claim and release of the process, so each
// claim connection is used by one thread at a time.
std::mutex travaRegistro;
std::map<std::string, TTravaProcessamento> claims;

// Advisory locks belong to the whole database, where several installations may live in schemas of their own: the key
// names the schema as well as the routine.
const char* const SQL_CHAVE = "hashtextextended('controle_processamento:' || current_schema() || ':' || $1, 0)";

// Runs of one browser session follow one another, and a session may take again what it already holds; outside a
// request the thread is the holder.
std::string donoAtual()
{
    if (std::string chave = contextoPortal().getChaveSessao(); !chave.empty())
        return "sessao:" + chave;
    std::ostringstream id;
    id << "thread:" << std::this_thread::get_id();
    return id.str();
}

bool donoEncerrado(const std::string& dono)
{
    return dono.rfind("sessao:", 0) == 0 && !contextoPortal().sessaoValida(dono.substr(7));
}

// Claim connections between claims, of the pool whose generation they carry; under travaRegistro.
struct TConexaoLivre
{
    std::unique_ptr<TADOConnection> conexao;
    uint64_t geracao = 0;
};
std::vector<TConexaoLivre> livres;
constexpr size_t MAX_LIVRES = 4;

std::unique_ptr<TADOConnection> abrirConexao()
{
    auto conexao = std::make_unique<TADOConnection>();
    // A claim may be taken off any request (the collective run's thread): no lease of the pool, only its settings.
    if (!wPoolConexao().conectarAvulsa(*conexao))
        throw EPoolConexao("Não há conexão com o banco de dados para controlar o processamento");
    return conexao;
}

// A claim connection that holds nothing any more waits for the next claim; one that cannot say so is closed, which
// frees whatever its session still held.
void devolver(std::unique_ptr<TADOConnection> conexao)
{
    if (!conexao || !conexao->Connected())
        return;
    try
    {
        conexao->executar("select pg_advisory_unlock_all()");
    }
    catch (const std::exception&)
    {
        return;
    }
    const uint64_t geracao = wPoolConexao().geracao();
    std::erase_if(livres, [&](const TConexaoLivre& l) { return l.geracao != geracao; });
    if (livres.size() < MAX_LIVRES)
        livres.push_back({std::move(conexao), geracao});
}

// Runs `usar` on a claim connection: a waiting one of the current pool when there is one, else a new one. A waiting
// connection that fails (its backend was ended meanwhile) is dropped and the next one tried; a new one's failure is
// the caller's.
template <typename F> std::unique_ptr<TADOConnection> comConexao(F usar)
{
    const uint64_t geracao = wPoolConexao().geracao();
    while (!livres.empty())
    {
        TConexaoLivre livre = std::move(livres.back());
        livres.pop_back();
        if (livre.geracao != geracao || !livre.conexao->Connected())
            continue;
        try
        {
            usar(*livre.conexao);
            return std::move(livre.conexao);
        }
        catch (const std::exception&)
        {
        }
    }
    std::unique_ptr<TADOConnection> conexao = abrirConexao();
    usar(*conexao);
    return conexao;
}

bool tentarTravar(TADOConnection& conexao, const std::string& rotina)
{
    const char* valores[] = {rotina.c_str()};
    const TPgResult r = conexao.executar(std::string("select pg_try_advisory_lock(") + SQL_CHAVE + ")", 1, valores);
    return std::string(r.valor(0, 0)) == "t";
}

void gravarLinha(TADOConnection& conexao, const std::string& rotina)
{
    const std::string maquina = getNomeComputador();
    const std::string processo = std::to_string(conexao.backendPid());
    const std::string usuario = getUsuarioConectado();
    const char* valores[] = {rotina.c_str(), maquina.c_str(), processo.c_str(),
                             usuario.empty() ? nullptr : usuario.c_str()};
    conexao.executar("insert into controle_processamento (rotina, dataHoraProcesso, nomeComputador, processo, usuario) "
                     "values ($1, localtimestamp(0), $2, $3::int, $4) on conflict (rotina) do update set "
                     "dataHoraProcesso = excluded.dataHoraProcesso, nomeComputador = excluded.nomeComputador, "
                     "processo = excluded.processo, usuario = excluded.usuario",
                     4, valores);
}

void lerDetentor(TADOConnection& conexao, const std::string& rotina, std::string& usuario, std::string& maquina,
                 TDateTime& dataHora)
{
    TADOQuery q(&conexao);
    q.setSQL("select usuario, nomeComputador, dataHoraProcesso from controle_processamento where rotina = :rotina");
    q.ParamByName("rotina").setValue(Variant(rotina));
    q.Open();
    if (q.IsEmpty())
        return;
    usuario = q.FieldByName("usuario").AsString();
    maquina = q.FieldByName("nomeComputador").AsString();
    dataHora = q.FieldByName("dataHoraProcesso").AsDateTime();
}
} // namespace

bool iniciarProcessamento(const std::string& rotina, std::string& usuarioProcesso, std::string& maquina,
                          TDateTime& dataHora, bool& apresentouMensagem, bool /*apresentarMensagem*/,
                          const std::string& /*mensagem*/, bool grava)
{
    // A holder that computes for long without touching the database is still at work, so an idle holder is never
    // overridden.
    apresentouMensagem = false;
    const std::string dono = donoAtual();
    std::lock_guard trava(travaRegistro);

    if (auto it = claims.find(rotina); it != claims.end())
    {
        TTravaProcessamento& claim = it->second;
        if (donoEncerrado(claim.dono) || !claim.conexao->Connected())
        {
            devolver(std::move(claim.conexao)); // frees the advisory lock
            claims.erase(it);
        }
        else if (claim.dono == dono)
        {
            if (grava)
            {
                gravarLinha(*claim.conexao, rotina);
                ++claim.nivel;
            }
            return true;
        }
        else
        {
            lerDetentor(*claim.conexao, rotina, usuarioProcesso, maquina, dataHora);
            return false;
        }
    }

    bool travou = false;
    std::unique_ptr<TADOConnection> conexao = comConexao([&](TADOConnection& c) { travou = tentarTravar(c, rotina); });
    if (!travou)
    {
        lerDetentor(*conexao, rotina, usuarioProcesso, maquina, dataHora);
        devolver(std::move(conexao));
        return false;
    }
    if (!grava)
    {
        devolver(std::move(conexao)); // a check frees the lock at once
        return true;
    }
    gravarLinha(*conexao, rotina);
    claims[rotina] = TTravaProcessamento{std::move(conexao), dono};
    return true;
}

void finalizarProcessamento(const std::string& rotina)
{
    const char* valores[] = {rotina.c_str()};
    std::lock_guard trava(travaRegistro);
    if (auto it = claims.find(rotina); it != claims.end())
    {
        // Another session's claim is not this caller's to end.
        const bool vivo = !donoEncerrado(it->second.dono) && it->second.conexao->Connected();
        if (it->second.dono != donoAtual() && vivo)
            return;
        if (vivo && --it->second.nivel > 0)
            return;
        std::unique_ptr<TADOConnection> conexao = std::move(it->second.conexao);
        claims.erase(it);
        // The row goes before the lock, so that it never removes the row of whoever claims next.
        conexao->executar("delete from controle_processamento where rotina = $1", 1, valores);
        devolver(std::move(conexao));
        return;
    }
    // Not claimed here: a row left by a holder whose session ended goes; a live holder's stays.
    bool travou = false;
    std::unique_ptr<TADOConnection> conexao = comConexao([&](TADOConnection& c) { travou = tentarTravar(c, rotina); });
    if (travou)
        conexao->executar("delete from controle_processamento where rotina = $1", 1, valores);
    devolver(std::move(conexao));
}

void iniciarProcessamentoPonto(bool individual, int idPeriodo, int idpessoa)
{
    const std::string coletiva = "processamento_ponto_" + std::to_string(idPeriodo);
    std::string usuario, maquina;
    TDateTime dataHora;
    bool apresentouMensagem = false;
    if (individual && !iniciarProcessamento(coletiva, usuario, maquina, dataHora, apresentouMensagem, false, "", false))
        throw TExceptionProcessoPonto(usuario, maquina, dataHora);
    const std::string rotina = individual ? coletiva + "_" + std::to_string(idpessoa) : coletiva;
    if (!iniciarProcessamento(rotina, usuario, maquina, dataHora, apresentouMensagem, false, "", true))
        throw TExceptionProcessoPonto(usuario, maquina, dataHora);
}
