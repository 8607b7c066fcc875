#pragma once
// The connection settings of the installation (the first section of WebConfig.ini) and the connection definition that
// opens a PostgreSQL connection with them. The section's name is the database; `servidor` and `porta` are the host and
// port; `senha` is kept scrambled; `schema` becomes the first entry of the search path; `banco` is the provider code,
// of which only the code that always connected ("ORACLE10") connects, now to PostgreSQL.
#include "ADOQuery.h"
#include "DateTime.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>

class TExADOQuery;

// WebConfig.ini beside the executable, unless the start-up (quorinax serve --config) or a test names another file.
std::filesystem::path CONNECTION_FILE();
void setConnectionFile(const std::filesystem::path& arquivo);

struct TServidor
{
    const char* codigo;
    const char* nome;
};
// The provider codes the setup page offers, in index order.
inline constexpr std::array<TServidor, 4> SERVERS{{{"MSSQL7", "MS SQL Server 7"},
                                                   {"MSSQL2K", "MS SQL Server 2000"},
                                                   {"MSSQL2K5", "MS SQL Server 2005"},
                                                   {"ORACLE10", "Oracle"}}};
// The code of row `idx` of SERVERS, or empty text outside 0..3.
std::string providerIndex(int idx);
inline constexpr const char* PROVEDOR_CONECTAVEL = "ORACLE10";

// A connection definition, as the pool and the setup page see it.
class IConexao
{
public:
    virtual ~IConexao() = default;
    virtual void updateidentity(const std::string& ptabela, const std::string& CampoCodigo,
                                const std::string& CampoCodigoValor, const std::string& OutrosCampos,
                                const std::string& OutrosCamposValores) = 0;
    virtual bool connect(TADOConnection& conn, const std::string& banco, const std::string& database,
                         const std::string& servidor, const std::string& porta, const std::string& usuario,
                         const std::string& schema, const std::string& senha) = 0;
    virtual std::string provider() const = 0;
    virtual std::string basedados() const = 0;
    virtual TConexaoLease getConnection() = 0;
    virtual std::string port() const = 0;
    virtual std::string server() const = 0;
    virtual std::string password() const = 0;
    virtual std::string GetSenha() const = 0;
    virtual std::string getUser() const = 0;
    virtual std::string getSchema() const = 0;
    virtual TDateTime getDataHora(bool horaCompleta) = 0;
    virtual void setSchema(const std::string& schema) = 0;
    virtual bool tableExists(const std::string& tableName) = 0;
};

class TConnection : public IConexao
{
public:
    TConnection() = default;
    ~TConnection() override;

    // Reads section `db` of the connection file; false when the file does not exist.
    bool loadConfig(const std::string& db);
    // Reads section `db`, opens the definition's own connection and sets the session; true when it is open.
    bool connect(const std::string& db);
    // Opens `conn` with the given settings. Failures raise EConnectionException "Falha tentando conectar-se ao
    // banco de dados." (a schema that cannot be made current carries "Falha aplicando o esquema de dados." as its
    // inner message).
    bool connect(TADOConnection& conn, const std::string& banco, const std::string& database,
                 const std::string& servidor, const std::string& porta, const std::string& usuario,
                 const std::string& schema, const std::string& senha) override;
    // Tries the settings on a temporary connection.
    bool test(const std::string& banco, const std::string& database, const std::string& servidor,
              const std::string& porta, const std::string& usuario, const std::string& schema,
              const std::string& senha);
    void initInstance();
    TADOConnection* ObjConexao() const { return fConnection.get(); }

    // A connection of the pool (not the definition's own).
    TConexaoLease getConnection() override;
    TConexaoLease getObjConexao() { return getConnection(); }

    std::string provider() const override { return banco; }
    std::string basedados() const override { return database; }
    std::string server() const override { return servidor; }
    std::string port() const override { return porta; }
    std::string password() const override { return senha; }
    std::string GetSenha() const override { return senha; }
    std::string getUser() const override { return usuario; }
    void setSchema(const std::string& s) override { schema = s; }
    // The schema, or the user when no schema is configured (the user's own schema).
    std::string getSchema() const override;
    TDateTime getDataHora(bool horaCompleta) override;
    std::string getProviderName();
    std::string getProviderVersion();
    bool isOracle10() { return getProviderVersion().rfind("10", 0) == 0; }
    // A query on a pooled connection holding `sql`, opened when `abrir`; the caller owns it.
    std::unique_ptr<TExADOQuery> query(const std::string& sql, bool abrir);
    bool tableExists(const std::string&) override { return false; }
    // Nothing to do for the connectable provider, whose identity columns fill themselves.
    void updateidentity(const std::string& ptabela, const std::string& CampoCodigo, const std::string& CampoCodigoValor,
                        const std::string& OutrosCampos, const std::string& OutrosCamposValores) override;

private:
    std::string servidor, porta, usuario, schema, senha, database, banco;
    // The connection file's "sslmode", handed to libpq as it is.
    std::string sslmode;
    std::unique_ptr<TADOConnection> fConnection;
};

// A connection of the process pool; the lease hands it back.
TConexaoLease getConnection();
