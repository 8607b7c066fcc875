#include "wTentativasLogin.h"

#include "ADOConnection.h"
#include "IWApplication.h"
#include "IWProxies.h"
#include "Texto.h"
#include "Transacao.h"
#include "VagasContadas.h"
#include "uConnection.h"
#include "uIniFile.h"
#include "wManterConectado.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <libpq-fe.h>
#include <sstream>

namespace
{

// A key as the table keeps it: the digest of its kind and text, so that a password typed in the login's box is not
// stored; "" for no key, which matches no row.
std::string chaveGuardada(const char* tipo, const std::string& chave)
{
    return chave.empty() ? std::string() : digestoSha256(std::string(tipo) + chave);
}

// The database's clock, moved by the test clock's lead (the parameter, in seconds), and the count of a key's attempts
// in the window.
std::string agora(const char* adiantamento)
{
    return std::string("agora as (select localtimestamp(0) + make_interval(secs => ") + adiantamento +
           "::float8) as t)";
}

std::string contagem(const char* chave)
{
    return std::string("(select count(*) from portal_tentativas_login c, agora where c.chave = ") + chave +
           " and c.momento > agora.t - interval '15 minutes')";
}

// The attempt's keys are locked until the round trip's transaction ends, the lower digest first, so that attempts of
// one key on any process count one after the other, and two attempts never wait on each other in a cycle.
const std::string SQL_TRAVAR =
    "select pg_advisory_xact_lock(hashtextextended('portal_tentativas_login:' || current_schema() || ':' || $1, 0)), "
    "pg_advisory_xact_lock(hashtextextended('portal_tentativas_login:' || current_schema() || ':' || $2, 0))";

// Counts the attempt for each key given ($1 the login's, $2 the address's), unless either reached its limit ($3, $4);
// the attempts that left the window go at the same time. Answers the rows it counted and the login's failures before.
const std::string SQL_INICIAR_INICIO = "with " + agora("$5") +
                                       ", velhas as (delete from portal_tentativas_login where momento <= "
                                       "(select t from agora) - interval '15 minutes')";
const std::string SQL_INICIAR_INSERCAO =
    "insert into portal_tentativas_login (chave, momento) select k.chave, agora.t from agora, (values ($1::varchar), "
    "($2::varchar)) k(chave) where k.chave <> '' and " +
    contagem("$1") + " < $3::integer and " + contagem("$2") +
    " < $4::integer returning id, (select count(*) from portal_tentativas_login c where c.chave = $1 and c.momento > "
    "(select t from agora) - interval '15 minutes') as falhas";
const std::string SQL_INICIAR = SQL_INICIAR_INICIO + " " + SQL_INICIAR_INSERCAO;

// The setting, local to the round trip's transaction, in which the count leaves the ids of its rows for a read that
// follows in the same round trip to give them back.
const char* const GUC_TENTATIVA = "qx.tentativa_login";

const std::string SQL_FALHA = "with " + agora("$3") +
                              " insert into portal_tentativas_login (chave, momento) select k.chave, agora.t from "
                              "agora, (values ($1::varchar), ($2::varchar)) k(chave) where k.chave <> ''";

const std::string SQL_BLOQUEADO = "with " + agora("$5") + " select " + contagem("$1") + " >= $3::integer or " +
                                  contagem("$2") + " >= $4::integer from agora";

// The latest attempt of a key: the one this login counted, or one of its time that others counted meanwhile.
const std::string SQL_SUCESSO = "delete from portal_tentativas_login where chave = $1 or id = (select max(id) from "
                                "portal_tentativas_login where chave = $2)";
const std::string SQL_DESFAZER = "delete from portal_tentativas_login where id in (select max(id) from "
                                 "portal_tentativas_login where chave = $1 union all select max(id) from "
                                 "portal_tentativas_login where chave = $2)";

// The same statements for a query (named parameters: ":Q1" for "$1"), to go in the round trip of another query.
std::string comNomes(const std::string& sql)
{
    std::string r;
    for (size_t i = 0; i < sql.size(); ++i)
        if (sql[i] == '$' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1])))
            r += ":Q";
        else
            r += sql[i];
    return r;
}

// The locks as a query: one row, the locks taken left to right.
const std::string SQL_TRAVAR_CONSULTA = comNomes("select 1 from (" + SQL_TRAVAR + " offset 0) t");
const std::string SQL_INICIAR_CONSULTA =
    comNomes(SQL_INICIAR_INICIO + ", qx_contadas as (" + SQL_INICIAR_INSERCAO + ") select id, falhas, set_config('" +
             GUC_TENTATIVA + "', (select string_agg(cast(id as text), ',') from qx_contadas), true) from qx_contadas");

// A read that gives the attempt counted before it in its round trip back when it finds a row.
std::string devolvendoSeEncontrar(const std::string& sql)
{
    return "with qx_linhas as (" + sql +
           "), qx_devolvida as (delete from portal_tentativas_login where id = any(cast(string_to_array(nullif("
           "current_setting('" +
           GUC_TENTATIVA +
           "', true), ''), ',') as bigint[])) and exists (select 1 from qx_linhas)) select * from "
           "qx_linhas";
}

const std::string SQL_SUCESSO_APOS_FALHAS = "delete from portal_tentativas_login where chave = $1";
// The attempt's rows, and with them the login's earlier failures when its key is given ("" matches no row).
const std::string SQL_DESFAZER_IDS = "delete from portal_tentativas_login where id = any($1::bigint[]) or chave = $2";

// The count's query, which notes when its statement ran alone rather than in the round trip it was sent in (that
// round trip failed): the read after it then ran in a transaction of its own too, where the ids the count left in the
// transaction's setting are gone, and gave nothing back whatever it found.
class TConsultaContagem : public TADOQuery
{
public:
    using TADOQuery::TADOQuery;
    bool sozinha = false;

protected:
    TConexaoLease obterConexao() override
    {
        sozinha = true;
        return TADOQuery::obterConexao();
    }
};

const std::string TEXTO_LIMITE_LOGIN = std::to_string(TTentativasLogin::LIMITE_LOGIN);
const std::string TEXTO_LIMITE_ENDERECO = std::to_string(TTentativasLogin::LIMITE_ENDERECO);

struct TChaves
{
    std::string login, endereco;
    TChaves(const std::string& chaveLogin, const std::string& enderecoCliente)
        : login(chaveGuardada("L:", chaveLogin)), endereco(chaveGuardada("E:", enderecoCliente))
    {
    }
};

} // namespace

TTentativasLogin& TTentativasLogin::instancia()
{
    static TTentativasLogin tentativas(TGuarda::banco);
    return tentativas;
}

bool TTentativasLogin::noBanco() const
{
    if (fGuarda != TGuarda::banco)
        return false;
    if (fFornecedor)
        return true;
    // Logins run in requests, where the pool lends its connections; outside one (a test's set-up) the memory counts.
    const TIWApplication* app = WebApplication();
    std::error_code ec;
    return app && app->InRequest() && std::filesystem::exists(CONNECTION_FILE(), ec);
}

TConexaoLease TTentativasLogin::conexao()
{
    return fFornecedor ? fFornecedor() : getConnection();
}

std::string TTentativasLogin::adiantamento()
{
    std::lock_guard trava(fTrava);
    if (!fRelogio)
        return "0";
    const auto agora = std::chrono::steady_clock::now();
    // Whole seconds, as the table keeps its times.
    return std::to_string(std::llround(std::chrono::duration<double>(fRelogio() - agora).count()));
}

size_t TTentativasLogin::contar(std::map<std::string, TMomentos>& mapa, const std::string& chave)
{
    const auto it = mapa.find(chave);
    if (it == mapa.end())
        return 0;
    const auto agora = fRelogio ? fRelogio() : std::chrono::steady_clock::now();
    TMomentos& momentos = it->second;
    while (!momentos.empty() && agora - momentos.front() >= JANELA)
        momentos.pop_front();
    if (momentos.empty())
    {
        mapa.erase(it);
        return 0;
    }
    return momentos.size();
}

bool TTentativasLogin::atingiuLimite(const std::string& chaveLogin, const std::string& endereco)
{
    return (!chaveLogin.empty() && contar(fPorLogin, chaveLogin) >= LIMITE_LOGIN) ||
           (!endereco.empty() && contar(fPorEndereco, endereco) >= LIMITE_ENDERECO);
}

void TTentativasLogin::contarFalha(const std::string& chaveLogin, const std::string& endereco)
{
    const auto agora = fRelogio ? fRelogio() : std::chrono::steady_clock::now();
    // Old entries go as the keys are counted, so a key's list never grows past what its window holds.
    if (!chaveLogin.empty())
    {
        contar(fPorLogin, chaveLogin);
        fPorLogin[chaveLogin].push_back(agora);
    }
    if (!endereco.empty())
    {
        contar(fPorEndereco, endereco);
        fPorEndereco[endereco].push_back(agora);
    }
}

bool TTentativasLogin::iniciarTentativa(const std::string& chaveLogin, const std::string& endereco)
{
    if (noBanco())
    {
        const TChaves k(chaveLogin, endereco);
        if (k.login.empty() && k.endereco.empty())
            return true;
        std::string primeira = k.login.empty() ? k.endereco : k.login;
        std::string segunda = k.endereco.empty() ? k.login : k.endereco;
        if (segunda < primeira)
            std::swap(primeira, segunda);
        const std::string lead = adiantamento();
        const char* travas[] = {primeira.c_str(), segunda.c_str()};
        const char* valores[] = {k.login.c_str(), k.endereco.c_str(), TEXTO_LIMITE_LOGIN.c_str(),
                                 TEXTO_LIMITE_ENDERECO.c_str(), lead.c_str()};
        TConexaoLease lease = conexao();
        // One round trip: the statements of a pipeline share its transaction, which holds the locks until the count
        // is written. Inside a transaction of the caller's, or when the pipeline failed, one statement at a time.
        if (lease->podeExecutarJuntas())
        {
            std::vector<TPgResult> r = lease->executarJuntas(
                {{&SQL_TRAVAR, 2, travas, nullptr, false}, {&SQL_INICIAR, 5, valores, nullptr, false}});
            if (r[1].get() && PQresultStatus(r[1].get()) == PGRES_TUPLES_OK)
                return r[1].linhas() > 0;
        }
        TTransacao transacao(*lease);
        lease->executar(SQL_TRAVAR, 2, travas);
        const bool contada = lease->executar(SQL_INICIAR, 5, valores).linhas() > 0;
        transacao.confirmar();
        return contada;
    }
    std::lock_guard trava(fTrava);
    if (atingiuLimite(chaveLogin, endereco))
        return false;
    contarFalha(chaveLogin, endereco);
    return true;
}

bool TTentativasLogin::bloqueado(const std::string& chaveLogin, const std::string& endereco)
{
    if (noBanco())
    {
        const TChaves k(chaveLogin, endereco);
        const std::string lead = adiantamento();
        const char* valores[] = {k.login.c_str(), k.endereco.c_str(), TEXTO_LIMITE_LOGIN.c_str(),
                                 TEXTO_LIMITE_ENDERECO.c_str(), lead.c_str()};
        return std::string_view(conexao()->executar(SQL_BLOQUEADO, 5, valores).valor(0, 0)) == "t";
    }
    std::lock_guard trava(fTrava);
    return atingiuLimite(chaveLogin, endereco);
}

void TTentativasLogin::registrarFalha(const std::string& chaveLogin, const std::string& endereco)
{
    if (noBanco())
    {
        const TChaves k(chaveLogin, endereco);
        const std::string lead = adiantamento();
        const char* valores[] = {k.login.c_str(), k.endereco.c_str(), lead.c_str()};
        conexao()->executar(SQL_FALHA, 3, valores);
        return;
    }
    std::lock_guard trava(fTrava);
    contarFalha(chaveLogin, endereco);
}

void TTentativasLogin::retirarUltima(std::map<std::string, TMomentos>& mapa, const std::string& chave)
{
    // The latest attempt: the one counted for this login, or one of its time that others counted meanwhile.
    if (const auto it = mapa.find(chave); it != mapa.end())
    {
        it->second.pop_back();
        if (it->second.empty())
            mapa.erase(it);
    }
}

void TTentativasLogin::registrarSucesso(const std::string& chaveLogin, const std::string& endereco)
{
    if (noBanco())
    {
        const TChaves k(chaveLogin, endereco);
        const char* valores[] = {k.login.c_str(), k.endereco.c_str()};
        conexao()->executar(SQL_SUCESSO, 2, valores);
        return;
    }
    std::lock_guard trava(fTrava);
    fPorLogin.erase(chaveLogin);
    retirarUltima(fPorEndereco, endereco);
}

void TTentativasLogin::desfazerTentativa(const std::string& chaveLogin, const std::string& endereco)
{
    if (noBanco())
    {
        const TChaves k(chaveLogin, endereco);
        const char* valores[] = {k.login.c_str(), k.endereco.c_str()};
        conexao()->executar(SQL_DESFAZER, 2, valores);
        return;
    }
    std::lock_guard trava(fTrava);
    retirarUltima(fPorLogin, chaveLogin);
    retirarUltima(fPorEndereco, endereco);
}

TTentativasLogin::TTentativa TTentativasLogin::iniciarCom(const std::string& chaveLogin, const std::string& endereco,
                                                          TADOQuery& leitura)
{
    return iniciarJunto(chaveLogin, endereco, leitura, false);
}

TTentativasLogin::TTentativa TTentativasLogin::iniciarLendo(const std::string& chaveLogin, const std::string& endereco,
                                                            TADOQuery& leitura, bool devolverSeEncontrar)
{
    return iniciarJunto(chaveLogin, endereco, leitura, devolverSeEncontrar);
}

TTentativasLogin::TTentativa TTentativasLogin::iniciarJunto(const std::string& chaveLogin, const std::string& endereco,
                                                            TADOQuery& leitura, bool devolver)
{
    TTentativa t;
    TADOConnection* conexao = leitura.Connection();
    const TChaves k(chaveLogin, endereco);
    if (!noBanco() || !conexao || (k.login.empty() && k.endereco.empty()))
    {
        // Counted in memory (or for no key): concluir gives it back.
        t.contada = iniciarTentativa(chaveLogin, endereco);
        leitura.Open();
        return t;
    }
    if (devolver)
        leitura.setSQL(devolvendoSeEncontrar(leitura.SQL()));
    std::string primeira = k.login.empty() ? k.endereco : k.login;
    std::string segunda = k.endereco.empty() ? k.login : k.endereco;
    if (segunda < primeira)
        std::swap(primeira, segunda);
    const auto texto = [](TADOQuery& q, const char* nome, const std::string& valor) {
        TParam& p = q.ParamByName(nome);
        p.setDataType(TFieldType::ftString);
        p.setValue(Variant(valor));
    };
    TADOQuery travas(conexao);
    TConsultaContagem inicio(conexao);
    travas.setSQL(SQL_TRAVAR_CONSULTA);
    texto(travas, "Q1", primeira);
    texto(travas, "Q2", segunda);
    inicio.setSQL(SQL_INICIAR_CONSULTA);
    texto(inicio, "Q1", k.login);
    texto(inicio, "Q2", k.endereco);
    texto(inicio, "Q3", TEXTO_LIMITE_LOGIN);
    texto(inicio, "Q4", TEXTO_LIMITE_ENDERECO);
    texto(inicio, "Q5", adiantamento());
    // The statements of one round trip share its transaction, which holds the locks until the count is written;
    // inside a transaction of the caller's they run one by one in it.
    bool umaTransacao = true;
    if (conexao->podeExecutarJuntas())
    {
        TADOQuery::abrirJuntas(*conexao, {&travas, &inicio, &leitura});
        umaTransacao = !inicio.sozinha;
    }
    else
    {
        TTransacao transacao(*conexao);
        travas.Open();
        inicio.Open();
        if (devolver)
            leitura.Open();
        transacao.confirmar();
        if (!devolver)
            leitura.Open();
    }
    t.contada = !inicio.IsEmpty();
    t.devolvida = devolver && umaTransacao && t.contada && !leitura.IsEmpty();
    for (inicio.First(); !inicio.Eof(); inicio.Next())
    {
        t.ids += (t.ids.empty() ? "{" : ",") + inicio.Fields(0).AsString();
        t.falhasAntes = std::max<long>(t.falhasAntes, static_cast<long>(inicio.Fields(1).AsInteger()));
    }
    if (!t.ids.empty())
        t.ids += "}";
    return t;
}

void TTentativasLogin::abrirDevolvendo(TTentativa& tentativa, TADOQuery& consulta)
{
    if (tentativa.ids.empty())
    {
        consulta.Open();
        return;
    }
    consulta.setSQL("with qx_linhas as (" + consulta.SQL() +
                    "), qx_devolvida as (delete from portal_tentativas_login where id = any(cast(:QX_TENTATIVAS as "
                    "bigint[])) and exists (select 1 from qx_linhas)) select * from qx_linhas");
    TParam& ids = consulta.ParamByName("QX_TENTATIVAS");
    ids.setDataType(TFieldType::ftString);
    ids.setValue(Variant(tentativa.ids));
    consulta.Open();
    tentativa.devolvida = !consulta.IsEmpty();
}

void TTentativasLogin::concluir(const TTentativa& tentativa, const std::string& chaveLogin, const std::string& endereco,
                                TDesfecho desfecho)
{
    if (!tentativa.contada)
        return;
    if (tentativa.ids.empty())
    {
        // Counted in memory, or for no key at all.
        if (desfecho == TDesfecho::sucesso)
            registrarSucesso(chaveLogin, endereco);
        else if (desfecho == TDesfecho::nenhum)
            desfazerTentativa(chaveLogin, endereco);
        return;
    }
    if (!tentativa.devolvida)
    {
        // Not given back by the read: a refusal leaves the attempt a failure; a success (the person found by a read
        // outside the count's transaction) takes it back and starts the login's count again; anything else (an error
        // on its way) takes it back.
        if (desfecho != TDesfecho::recusa)
        {
            const std::string chave = desfecho == TDesfecho::sucesso && tentativa.falhasAntes > 0
                                          ? chaveGuardada("L:", chaveLogin)
                                          : std::string();
            const char* valores[] = {tentativa.ids.c_str(), chave.c_str()};
            conexao()->executar(SQL_DESFAZER_IDS, 2, valores);
        }
        return;
    }
    if (desfecho == TDesfecho::recusa)
        registrarFalha(chaveLogin, endereco);
    else if (desfecho == TDesfecho::sucesso && tentativa.falhasAntes > 0)
    {
        const std::string chave = chaveGuardada("L:", chaveLogin);
        const char* valores[] = {chave.c_str()};
        conexao()->executar(SQL_SUCESSO_APOS_FALHAS, 1, valores);
    }
}

void TTentativasLogin::setRelogio(std::function<std::chrono::steady_clock::time_point()> relogio)
{
    std::lock_guard trava(fTrava);
    fRelogio = std::move(relogio);
}

void TTentativasLogin::limpar()
{
    if (noBanco())
        conexao()->executar("delete from portal_tentativas_login");
    std::lock_guard trava(fTrava);
    fPorLogin.clear();
    fPorEndereco.clear();
}

std::string enderecoCliente(const TIWRequest& request, const std::vector<std::string>& proxies)
{
    return ClientAddress(request, proxies);
}

std::vector<std::string> proxiesConfigurados(const TIniFile& ini)
{
    std::string texto = ini.ReadString("web", "proxies", "");
    std::replace(texto.begin(), texto.end(), ',', ' ');
    std::istringstream lista(texto);
    std::vector<std::string> proxies;
    for (std::string endereco; lista >> endereco;)
        proxies.push_back(endereco);
    return proxies;
}

std::string enderecoClienteAtual()
{
    const TIWApplication* app = WebApplication();
    if (!app || !app->InRequest())
        return {};
    std::vector<std::string> proxies;
    std::error_code ec;
    if (const std::filesystem::path arquivo = CONNECTION_FILE(); std::filesystem::exists(arquivo, ec))
        proxies = proxiesConfigurados(TIniFile(arquivo));
    return ChaveDoEndereco(enderecoCliente(app->Request(), proxies));
}
