#include "uSafeConnection.h"

#include "CustomQuery.h"
#include "Texto.h"
#include "uEncrypt.h"
#include "uPoolConexao.h"
#include "wDebugPortal.h"

#include <algorithm>

namespace
{
std::mutex KV9SafeConnCriticalSection;
std::mutex KV9SafeConnIntCriticalSection;
std::unique_ptr<TSafeConnection> gSafe;
std::unique_ptr<TSafeConnectionMorvanta> gSafeMorvanta;
} // namespace

template <typename T>
T* TSafeConnection::obterInstancia(std::unique_ptr<T>& instancia, std::mutex& trava, const void* requester)
{
    std::lock_guard guarda(trava);
    if (!instancia)
    {
        auto nova = std::make_unique<T>();
        static_cast<TSafeConnection*>(nova.get())->ConnectInstance(); // a failure leaves no instance behind
        instancia = std::move(nova);
    }
    auto& lista = instancia->fRef_Count;
    if (std::find(lista.begin(), lista.end(), requester) == lista.end())
        lista.push_back(requester);
    return instancia.get();
}

template <typename T>
void TSafeConnection::liberarInstancia(std::unique_ptr<T>& instancia, std::mutex& trava, const void* requester)
{
    std::lock_guard guarda(trava);
    if (!instancia)
        return;
    auto& lista = instancia->fRef_Count;
    lista.erase(std::remove(lista.begin(), lista.end(), requester), lista.end());
    if (lista.empty())
        instancia.reset();
}

TSafeConnection::TSafeConnection() = default;

TSafeConnection::~TSafeConnection()
{
    fRef_Count.clear();
    Close();
}

TSafeConnection* TSafeConnection::GetInstance(const void* requester)
{
    return obterInstancia(gSafe, KV9SafeConnCriticalSection, requester);
}

void TSafeConnection::ReleaseInstance(const void* requester)
{
    liberarInstancia(gSafe, KV9SafeConnCriticalSection, requester);
}

void TSafeConnection::ConnectInstance()
{
    TPoolConexao::getInstancia().gerarConexao(*this);
}

TConexaoLease TSafeConnection::usar()
{
    fUso.lock();
    return TConexaoLease(this, [this](TADOConnection*) { fUso.unlock(); });
}

void TSafeConnection::SetStatus(TStatusObjeto status)
{
    fStatusProprio = status;
    fDataAltStatusProprio = Now();
}

TSafeConnectionMorvanta* TSafeConnectionMorvanta::GetInstance(const void* requester)
{
    return obterInstancia(gSafeMorvanta, KV9SafeConnIntCriticalSection, requester);
}

void TSafeConnectionMorvanta::ReleaseInstance(const void* requester)
{
    liberarInstancia(gSafeMorvanta, KV9SafeConnIntCriticalSection, requester);
}

void TSafeConnectionMorvanta::ConnectInstance()
{
    {
        TExADOQuery q;
        q.setSQL("select mrv_Senha, mrv_Usuario, mrv_Host, instanciaIntegracaoContabil, intUsuSistema "
                 "from fp_parametros_gerais");
        q.Open();
        if (!q.IsEmpty())
        {
            fDatabase = Trim(q.FieldByName("mrv_Host").AsString());
            fEsquema = Trim(q.FieldByName("instanciaIntegracaoContabil").AsString());
            if (q.FieldByName("intUsuSistema").AsString() == "1")
            {
                // The portal has no suite user of its own; the integration runs as the first suite user that has an
                // integration login.
                TExADOQuery u;
                u.setSQL("select usuIntegracao, usuIntSenha from usuarios "
                         "where coalesce(usuIntegracao, '') <> '' order by id limit 1");
                u.Open();
                fUsuario = u.FieldByName("usuIntegracao").AsString();
                fSenha = AnsiParaUtf8(
                    Descriptografar(Utf8ParaAnsi(u.FieldByName("usuIntSenha").AsString()), getChaveCripto()));
            }
            else
            {
                fSenha = Trim(q.FieldByName("mrv_Senha").AsString());
                fUsuario = Trim(q.FieldByName("mrv_Usuario").AsString());
            }
        }
    }
    if (IsKV9Connection())
    {
        TSafeConnection::ConnectInstance();
        return;
    }
    try
    {
        Close();
        TParametrosConexao p;
        std::string banco = fDatabase;
        if (const size_t barra = fDatabase.rfind('/'); barra != std::string::npos)
        {
            std::string servidor = fDatabase.substr(0, barra);
            banco = fDatabase.substr(barra + 1);
            if (const size_t dois = servidor.rfind(':'); dois != std::string::npos)
            {
                p.porta = servidor.substr(dois + 1);
                servidor.resize(dois);
            }
            p.servidor = servidor;
        }
        p.database = banco;
        p.usuario = fUsuario;
        p.senha = fSenha;
        if (p.servidor.empty())
        {
            // Just a database name: on the portal's own server.
            const auto proprio = TPoolConexao::getInstancia().getServidor();
            p.servidor = proprio.first;
            if (p.porta.empty())
                p.porta = proprio.second;
        }
        setParametros(p);
        Open();
    }
    catch (const std::exception& e)
    {
        Close();
        fMensagemErro = "Caro usuário,\rO sistema não conseguiu conectar-se ao banco de dados " + fDatabase + "(" +
                        fUsuario + ")" + "\r" + "Erro: " + e.what();
        getDebug().log(dpConexao, "Conexão: " + fMensagemErro);
    }
}

bool TSafeConnectionMorvanta::EsquemaExiste()
{
    auto lease = usar();
    // The query retries on a new session when the server dropped this one while it was idle.
    TADOQuery q(this);
    q.setSQL("select 1 from information_schema.tables "
             "where upper(table_name) = 'MRV_APLICATIVO' and upper(table_schema) = :dono");
    q.ParamByName("dono").setValue(Variant(UpperCase(fEsquema.empty() ? fUsuario : fEsquema)));
    q.Open();
    return !q.IsEmpty();
}

bool TSafeConnectionMorvanta::ValidConnection()
{
    try
    {
        auto lease = usar();
        checarInatividade();
        if (!Connected())
            return false;
        if (IsKV9Connection())
            return true;
        if (EsquemaExiste())
            return true;
    }
    catch (const std::exception& e)
    {
        // Unreachable now: the link reports it as a connection it could not use.
        getDebug().log(dpConexao, std::string("Conexão: ") + e.what());
        return false;
    }
    getDebug().log(dpConexao, std::string("Confirmação: ") + MSG_ESQUEMA_ERP_INVALIDO + " Não");
    return false;
}
