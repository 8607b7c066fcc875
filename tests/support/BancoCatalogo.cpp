#include "BancoCatalogo.h"

#include "ADOConnection.h"
#include "PgTeste.h"
#include "uSchemaBanco.h"

#include <memory>
#include <mutex>
#include <sstream>

namespace
{
// The schema the template holds; each copy renames it to its test's own, so that names derived from a test's schema
// (its login role, its folders) stay unique across the cluster.
const char* const kEsquemaModelo = "qx_modelo";

TADOConnection* conectarEm(const std::string& banco, std::unique_ptr<TADOConnection>& conexao)
{
    TParametrosConexao p = parametrosPgTeste("");
    if (!banco.empty())
        p.database = banco;
    conexao = std::make_unique<TADOConnection>();
    conexao->setParametros(p);
    conexao->Open();
    return conexao.get();
}

bool existeBanco(TADOConnection& conexao, const std::string& banco)
{
    const char* v[] = {banco.c_str()};
    return conexao.executar("select 1 from pg_database where datname = $1", 1, v).linhas() > 0;
}

// Builds the template under another name and renames it when complete: a process that dies half-way leaves no
// template that looks finished. Another catalogue's templates go.
void montarModelo(TADOConnection& base, const std::string& modelo)
{
    const std::string novo = modelo + "_novo";
    base.Execute("drop database if exists " + novo + " with (force)");
    base.Execute("create database " + novo);
    {
        std::unique_ptr<TADOConnection> conexao;
        std::ostringstream saida;
        montarSchemaBanco(*conectarEm(novo, conexao), kEsquemaModelo, true, saida);
    }
    const TPgResult antigos = base.executar(
        "select datname from pg_database where datname like 'qx\\_modelo\\_%' and datname not like '%\\_novo'");
    for (int i = 0; i < antigos.linhas(); ++i)
        base.Execute("drop database if exists " + QuotedIdent(antigos.valor(i, 0)) + " with (force)");
    // Nobody connects to the template: a connection open on it would make every copy fail.
    base.Execute("alter database " + novo + " with allow_connections false");
    base.Execute("alter database " + novo + " rename to " + modelo);
}

class Modelo
{
public:
    std::string copiar(const std::string& esquema)
    {
        std::lock_guard trava(fTrava);
        TADOConnection& base = conexaoBase();
        if (variavelAmbiente("QX_TESTE_CATALOGO_MONTADO") == "1")
        {
            base.Execute("drop schema if exists " + esquema + " cascade");
            std::ostringstream saida;
            montarSchemaBanco(base, esquema, true, saida);
            return "";
        }
        if (fNome.empty())
        {
            const std::string texto = textoSchemaNovo();
            const char* v[] = {texto.c_str()};
            fNome = std::string("qx_modelo_") + base.executar("select left(md5($1), 16)", 1, v).valor(0, 0);
        }
        if (!existeBanco(base, fNome))
        {
            // Held for the session, so that processes starting together wait for the first one's build.
            const std::string chave = "quorinax: " + fNome;
            const char* v[] = {chave.c_str()};
            base.executar("select pg_advisory_lock(hashtext($1))", 1, v);
            try
            {
                if (!existeBanco(base, fNome))
                    montarModelo(base, fNome);
            }
            catch (...)
            {
                base.executar("select pg_advisory_unlock(hashtext($1))", 1, v);
                throw;
            }
            base.executar("select pg_advisory_unlock(hashtext($1))", 1, v);
        }
        const std::string& banco = esquema;
        base.Execute("drop database if exists " + banco + " with (force)");
        // Copying the template's files is several times faster here than logging each of its pages (the default).
        base.Execute("create database " + banco + " template " + fNome + " strategy file_copy");
        try
        {
            std::unique_ptr<TADOConnection> conexao;
            conectarEm(banco, conexao)->Execute("alter schema " + std::string(kEsquemaModelo) + " rename to " + banco);
        }
        catch (...)
        {
            base.Execute("drop database if exists " + banco + " with (force)");
            throw;
        }
        return banco;
    }

    void remover(const std::string& banco)
    {
        std::lock_guard trava(fTrava);
        conexaoBase().Execute("drop database if exists " + banco + " with (force)");
    }

private:
    // The databases are created and dropped from the database the cluster's variables name.
    TADOConnection& conexaoBase()
    {
        if (!fBase)
            conectarEm("", fBase);
        return *fBase;
    }

    std::mutex fTrava;
    std::string fNome;
    std::unique_ptr<TADOConnection> fBase;
};

Modelo& modelo()
{
    static Modelo m;
    return m;
}
} // namespace

std::string criarBancoCatalogo(const std::string& esquema)
{
    return modelo().copiar(esquema);
}

void removerBancoCatalogo(const std::string& banco)
{
    modelo().remover(banco);
}
