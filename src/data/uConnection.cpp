/*
 * Reads a database's settings from the INI file and opens a PostgreSQL connection with them.
 * connect(db) runs loadConfig, creates the object's own connection on first need and passes the
 * loaded fields to the longer connect, which test also uses on a temporary connection.
 * getConnection hands out a lease from the pool instead of the object's own connection. The path
 * of the INI file is shared by the whole process and guarded by a mutex.
 */
#include "uConnection.h"

#include "CustomQuery.h"
#include "Texto.h"
#include "uEncrypt.h"
#include "uIniFile.h"
#include "uPoolConexao.h"

#include <mutex>
#include <unistd.h>

namespace
{

std::mutex gTravaArquivo;
std::filesystem::path gArquivo;

std::filesystem::path pastaDoExecutavel()
{
    std::error_code ec;
    // On Linux this link points to the running program, whatever the current folder is; the
    // current folder serves only if the link cannot be read.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::string nomeComputador()
{
    // The zeroed buffer and the size of one less keep the text terminated even if gethostname cuts
    // a long name without ending it.
    char nome[256] = {};
    return gethostname(nome, sizeof nome - 1) == 0 ? nome : "";
}

bool temConteudo(const std::string& s)
{
    return s.find_first_not_of(' ') != std::string::npos;
}

} // namespace

std::filesystem::path CONNECTION_FILE()
{
    std::lock_guard trava(gTravaArquivo);
    // The default is worked out on first use and then kept. Setting an empty path brings it back
    // at the next call. The caller gets a copy, so the lock need not outlast this function.
    if (gArquivo.empty())
        gArquivo = pastaDoExecutavel() / "WebConfig.ini";
    return gArquivo;
}

void setConnectionFile(const std::filesystem::path& arquivo)
{
    std::lock_guard trava(gTravaArquivo);
    gArquivo = arquivo;
}

std::string providerIndex(int idx)
{
    // The signed comparison rejects negative indexes before the cast to size_t would turn them
    // into huge ones.
    return idx >= 0 && idx < static_cast<int>(SERVERS.size()) ? SERVERS[static_cast<size_t>(idx)].codigo : "";
}

TConnection::~TConnection()
{
    try
    {
        fConnection.reset();
    }
    catch (const std::exception&)
    {
        // closing a connection the server already dropped must not stop the definition's destruction
    }
}

bool TConnection::loadConfig(const std::string& db)
{
    const auto arquivo = CONNECTION_FILE();
    // Without a file the fields keep their earlier values.
    if (!std::filesystem::exists(arquivo))
        return false;
    const TIniFile ini(arquivo);
    database = db;
    // A missing section is not a failure: the defaults apply, with this computer's own name as the
    // server, and the result is still true.
    servidor = ini.ReadString(db, "servidor", nomeComputador());
    usuario = ini.ReadString(db, "usuario", "");
    schema = ini.ReadString(db, "schema", "");
    porta = ini.ReadString(db, "porta", "");
    banco = ini.ReadString(db, "banco", PROVEDOR_CONECTAVEL);
    sslmode = Trim(ini.ReadString(db, "sslmode", ""));
    // The reverse of gravarArquivoConexao: the stored text goes back to ANSI bytes before it is
    // decrypted, and the plain password then becomes UTF-8.
    senha = AnsiParaUtf8(Descriptografar(Utf8ParaAnsi(ini.ReadString(db, "senha", "")), getChaveCripto()));
    return true;
}

void TConnection::initInstance()
{
    if (!fConnection)
        fConnection = std::make_unique<TADOConnection>();
}

bool TConnection::connect(const std::string& db)
{
    if (loadConfig(db))
    {
        initInstance();
        // The result can be ignored: a failed attempt throws, and the state is read from the
        // connection itself below.
        connect(*fConnection, banco, database, servidor, porta, usuario, schema, senha);
    }
    // When no file was found, this reports on a connection left from an earlier call, or false if
    // there was none.
    return fConnection && fConnection->Connected();
}

bool TConnection::connect(TADOConnection& conn, const std::string& banco, const std::string& database,
                          const std::string& servidor, const std::string& porta, const std::string& usuario,
                          const std::string& schema, const std::string& senha)
{
    try
    {
        // Thrown inside the try, so an unsupported provider reaches the caller as
        // EConnectionException, like a failed Open.
        if (banco != PROVEDOR_CONECTAVEL)
            throw EDatabaseError("Provedor de banco de dados \"" + banco + "\" não suportado");
        TParametrosConexao p;
        p.servidor = servidor;
        p.porta = porta;
        p.database = database;
        p.usuario = usuario;
        p.senha = senha;
        // sslmode is no parameter: it comes from the object, so test too uses what loadConfig last
        // read.
        p.sslmode = sslmode;
        // A schema of blanks is no schema, as the desktop suite ran no current-schema statement for it.
        p.esquema = temConteudo(schema) ? schema : "";
        conn.setParametros(p);
        try
        {
            conn.Open();
        }
        catch (const EEsquemaInvalido& e)
        {
            throw EConnectionException("Falha aplicando o esquema de dados.", e);
        }
        return conn.Connected();
    }
    catch (const std::exception& e)
    {
        throw EConnectionException("Falha tentando conectar-se ao banco de dados.", e);
    }
}

bool TConnection::test(const std::string& banco, const std::string& database, const std::string& servidor,
                       const std::string& porta, const std::string& usuario, const std::string& schema,
                       const std::string& senha)
{
    // Closed with the end of this function; the object's own connection is not touched.
    TADOConnection temporaria;
    return connect(temporaria, banco, database, servidor, porta, usuario, schema, senha);
}

TConexaoLease TConnection::getConnection()
{
    // The leading :: is needed: without it the name would mean this member, which would call
    // itself without end.
    return ::getConnection();
}

std::string TConnection::getSchema() const
{
    // With no schema set, the user's name stands in, as PostgreSQL's default search path starts
    // with the schema named after the user.
    return temConteudo(schema) ? schema : usuario;
}

TDateTime TConnection::getDataHora(bool horaCompleta)
{
    // The database's clock in the portal's time zone; without fractions of a second unless asked.
    auto q = query(horaCompleta ? "select localtimestamp" : "select localtimestamp(0)", true);
    return q->Fields(0).AsDateTime();
}

std::string TConnection::getProviderName()
{
    return "PostgreSQL";
}

std::string TConnection::getProviderVersion()
{
    auto q = query("select current_setting('server_version')", true);
    return Trim(q->Fields(0).AsString());
}

std::unique_ptr<TExADOQuery> TConnection::query(const std::string& sql, bool abrir)
{
    // With abrir false the query comes back unopened, so the caller can still set parameters. The
    // caller owns it either way.
    auto q = std::make_unique<TExADOQuery>();
    q->setSQL(sql);
    if (abrir)
        q->Open();
    return q;
}

void TConnection::updateidentity(const std::string& ptabela, const std::string& CampoCodigo,
                                 const std::string& CampoCodigoValor, const std::string& OutrosCampos,
                                 const std::string& OutrosCamposValores)
{
    if (banco == PROVEDOR_CONECTAVEL)
        return;
    // One separator serves both lists, so extra columns and their values must be given together:
    // "nome" with "'x'" gives "(id,nome) values (1,'x')", and two blank texts give "(id) values
    // (1)".
    const std::string sep = temConteudo(OutrosCampos) || temConteudo(OutrosCamposValores) ? "," : "";
    auto lease = getConnection();
    lease->Execute("insert into " + ptabela + " (" + CampoCodigo + sep + OutrosCampos + ") values (" +
                   CampoCodigoValor + sep + OutrosCamposValores + ")");
}

TConexaoLease getConnection()
{
    return TPoolConexao::getInstancia(false).obter(false);
}
