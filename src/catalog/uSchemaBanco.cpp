/*
 * Brings a PostgreSQL schema up to the program's catalogue. montarSchemaBanco reads the present
 * state into a TEstadoSchema, builds the catalogue with the installation's custom fields, adds the
 * facts that need both, and runs the commands generated from the difference, followed by the
 * report templates. It does this in one transaction, after taking a lock shared by schema
 * commands. The order matters: the search path must be set before unqualified tables are read, and
 * the state must be complete before commands are generated. textoSchemaNovo uses the same
 * generator with an empty state and no database.
 */
#include "uSchemaBanco.h"

#include "Formatacao.h"
#include "Texto.h"
#include "Transacao.h"
#include "uExceptions.h"
#include "uRelatoriosSistema.h"

#include <ostream>

namespace
{

// Reads a cell with null turned into an empty text, so callers that must tell the two apart have
// to test nulo themselves.
std::string texto(const TPgResult& r, int linha, int coluna)
{
    return r.nulo(linha, coluna) ? "" : r.valor(linha, coluna);
}

// The views' query builders find tables through the process-wide catalogue, so the new catalogue is made current
// while it is completed, as the portal does at pool start; the one that was current comes back afterwards.
std::unique_ptr<TEstruturaAbstract> catalogoCompleto(const std::vector<TCampoCustom>& customizados)
{
    // From here until the old catalogue is put back, dbStruct is first empty and then incomplete.
    // Nothing else in the process may use it meanwhile.
    std::unique_ptr<TEstruturaAbstract> anterior = std::move(dbStruct);
    try
    {
        dbStruct = std::make_unique<TEstruturaRH>();
        static_cast<TEstruturaRH&>(*dbStruct).montarCamposExtras(customizados);
    }
    catch (...)
    {
        dbStruct = std::move(anterior);
        throw;
    }
    // The finished catalogue is moved out before the old one returns. In the reverse order the
    // assignment would destroy the new catalogue.
    std::unique_ptr<TEstruturaAbstract> pronto = std::move(dbStruct);
    dbStruct = std::move(anterior);
    return pronto;
}

} // namespace

// Takes a snapshot through six catalogue queries, without changing the database. The server's
// forms of the defaults and the counts of rows without a value are left for lerColunasExistentes,
// which needs the program's catalogue as well.
TEstadoSchema lerEstadoSchema(TADOConnection& conexao, const std::string& schema)
{
    TEstadoSchema estado;
    const std::string esquema = LowerCase(schema);
    const char* parametros[] = {esquema.c_str()};
    TPgResult r = conexao.executar("select table_name, column_name, column_default, is_nullable from "
                                   "information_schema.columns where table_schema = $1 and table_name in (select "
                                   "table_name from information_schema.tables where table_schema = $1 and table_type "
                                   "= 'BASE TABLE')",
                                   1, parametros);
    for (int i = 0; i < r.linhas(); ++i)
    {
        const std::string tabela = texto(r, i, 0), coluna = texto(r, i, 1);
        estado.colunas[tabela].insert(coluna);
        // A column without a default gets no entry, so absence in the map differs from a default
        // whose text is empty.
        if (!r.nulo(i, 2))
            estado.defaults[tabela][coluna] = r.valor(i, 2);
        if (texto(r, i, 3) == "YES")
            estado.anulaveis.insert(tabela + "." + coluna);
    }
    r = conexao.executar("select c.relname, c.relkind, obj_description(c.oid, 'pg_class') from pg_class c join "
                         "pg_namespace n on n.oid = c.relnamespace where n.nspname = $1",
                         1, parametros);
    for (int i = 0; i < r.linhas(); ++i)
    {
        estado.relacoes.insert(texto(r, i, 0));
        // The view's comment serves as its signature; a view without one is recorded with an empty
        // signature instead of being left out.
        if (texto(r, i, 1) == "v")
            estado.assinaturasViews[texto(r, i, 0)] = texto(r, i, 2);
        // Indexing alone creates an empty column set. A table that gave no rows in
        // information_schema, such as one with no columns, thus still counts as existing.
        if (texto(r, i, 1) == "r" && !estado.colunas.count(texto(r, i, 0)))
            estado.colunas[texto(r, i, 0)];
    }
    r = conexao.executar("select con.conname, con.contype, cl.relname from pg_constraint con join pg_namespace n on "
                         "n.oid = con.connamespace join pg_class cl on cl.oid = con.conrelid where n.nspname = $1",
                         1, parametros);
    for (int i = 0; i < r.linhas(); ++i)
    {
        estado.constraints.insert(texto(r, i, 0));
        if (texto(r, i, 1) == "p")
            estado.comChavePrimaria.insert(texto(r, i, 2));
    }
    r = conexao.executar("select p.proname, obj_description(p.oid, 'pg_proc') from pg_proc p join pg_namespace n on "
                         "n.oid = p.pronamespace where n.nspname = $1",
                         1, parametros);
    for (int i = 0; i < r.linhas(); ++i)
        estado.assinaturasFuncoes[texto(r, i, 0)] = texto(r, i, 1);
    // PostgreSQL records what a view's query uses against its rewrite rule, not the view itself.
    // The joins therefore go from view to rule, to dependency, to function, to that function's
    // schema. Functions of the schema being read are excluded, so only the outside schemas a view
    // relies on are kept.
    r = conexao.executar("select distinct v.relname, pn.nspname from pg_rewrite rw join pg_class v on v.oid = "
                         "rw.ev_class join pg_namespace vn on vn.oid = v.relnamespace join pg_depend d on d.classid = "
                         "'pg_rewrite'::regclass and d.objid = rw.oid and d.refclassid = 'pg_proc'::regclass join "
                         "pg_proc p on p.oid = d.refobjid join pg_namespace pn on pn.oid = p.pronamespace where "
                         "vn.nspname = $1 and pn.nspname <> $1",
                         1, parametros);
    for (int i = 0; i < r.linhas(); ++i)
        estado.pacotesDasViews[texto(r, i, 0)].insert(texto(r, i, 1));
    // Reads the schemas of the whole database, without the name filter, since the package schemas
    // lie outside the one being built.
    r = conexao.executar("select nspname, obj_description(oid, 'pg_namespace') from pg_namespace");
    for (int i = 0; i < r.linhas(); ++i)
        estado.assinaturasPacotes[texto(r, i, 0)] = texto(r, i, 1);
    return estado;
}

std::vector<TCampoCustom> lerCustomCampos(TADOConnection& conexao, const std::string& schema)
{
    // Named with its schema: public, also on the search path, may hold another installation's table of the same name.
    const std::string tabela = identificador(schema) + ".custom_campos";
    std::vector<TCampoCustom> linhas;
    const char* parametros[] = {tabela.c_str()};
    // to_regclass answers null for a missing table instead of raising an error, which inside a
    // transaction would make PostgreSQL refuse the statements that follow. A schema without the
    // table simply has no custom fields.
    const TPgResult existe = conexao.executar("select to_regclass($1) is not null", 1, parametros);
    if (texto(existe, 0, 0) != "t")
        return linhas;
    const TPgResult r = conexao.executar(
        "select nome, tipo, valordefault, descricao, tabela, coalesce(tamanho, 0), coalesce(precisao, 0) from " +
        tabela + " order by id");
    for (int i = 0; i < r.linhas(); ++i)
        linhas.push_back({texto(r, i, 0), texto(r, i, 1), texto(r, i, 2), texto(r, i, 3), texto(r, i, 4),
                          static_cast<int>(StrToIntDef(texto(r, i, 5), 0)),
                          static_cast<int>(StrToIntDef(texto(r, i, 6), 0))});
    return linhas;
}

// What the catalogue's view of the existing columns needs from the server: how it prints each default the catalogue
// declares (read off a scratch table with a column of each), and how many rows lack a value in each column the
// catalogue makes mandatory and the schema does not.
void lerColunasExistentes(TADOConnection& conexao, const TDatabase& db, TEstadoSchema& estado)
{
    std::vector<std::string> chaves;
    // Only tables already in the schema matter, as a new table has no existing default to compare.
    // Auto-increment columns are skipped, and so are those with an empty key.
    for (const auto& t : db.getTabelas())
        if (estado.colunas.count(t->getNome()))
            for (const TCampo* c : t->getCampos())
                if (!c->isAutoIncremento())
                    if (std::string chave = chaveDefault(*c); !chave.empty() && !estado.formasDefault.count(chave))
                    {
                        // The empty entry marks the key as collected, so a default shared by
                        // several columns is asked for once. The server's text replaces it below.
                        estado.formasDefault[chave];
                        chaves.push_back(std::move(chave));
                    }
    // A table holds at most 1600 columns.
    for (size_t inicio = 0; inicio < chaves.size(); inicio += 1500)
    {
        std::string colunas;
        // The column name carries the index in the whole key list, not in the batch: the second
        // table starts at c1500. The query below cuts off the "c" to get the index back and find
        // its key.
        for (size_t i = inicio; i < std::min(chaves.size(), inicio + 1500); ++i)
            colunas += (colunas.empty() ? "c" : ", c") + std::to_string(i) + " " + chaves[i];
        conexao.Execute("CREATE TEMPORARY TABLE qx_formas_default (" + colunas + ")");
        // The server prints a default in its own form: 'x' on a varchar column comes back as
        // 'x'::character varying. Comparing the catalogue's own spelling with a stored default
        // would show differences where there are none.
        const TPgResult r = conexao.executar("select substr(a.attname, 2)::int, pg_get_expr(d.adbin, d.adrelid) from "
                                             "pg_attrdef d join pg_attribute a on a.attrelid = d.adrelid and a.attnum "
                                             "= d.adnum where d.adrelid = 'pg_temp.qx_formas_default'::regclass");
        for (int i = 0; i < r.linhas(); ++i)
            estado.formasDefault[chaves[static_cast<size_t>(StrToIntDef(r.valor(i, 0), 0))]] = texto(r, i, 1);
        // Dropped so that the next batch can create the same name again; the pg_temp prefix keeps
        // the command from reaching a table of the schema.
        conexao.Execute("DROP TABLE pg_temp.qx_formas_default");
    }
    for (const auto& [coluna, campo] : colunasSemNotNull(db, estado))
    {
        const size_t ponto = coluna.find('.');
        // The table name has no schema, so the caller must have set the search path first, as
        // montarSchemaBanco does. The key has the form table.column; its first part names the
        // table, and the field supplies the column.
        const std::string n = texto(conexao.executar("select count(*) from " + identificador(coluna.substr(0, ponto)) +
                                                     " where " + identificador(campo->getNome(true)) + " is null"),
                                    0, 0);
        // Columns with no missing values get no entry. If the count does not convert to a number,
        // 1 is stored, so the column still counts as having rows without a value.
        if (n != "0")
            estado.linhasSemValor[coluna] = StrToIntDef(n, 1);
    }
}

void travarObjetosCompartilhados(TADOConnection& conexao)
{
    // The lock lasts until the transaction commits or rolls back, so it must be taken inside one;
    // otherwise it ends with the statement. Commands exclude each other only while they hash the
    // same text, so changing it would let differing programs run side by side.
    conexao.Execute("SELECT pg_advisory_xact_lock(hashtext('quorinax: esquema do banco'))");
}

// Answers the number of commands run plus report rows written; warnings are not counted, so 0
// means that nothing needed changing. With inicializar it creates the schema and refuses one that
// has tables; without it the schema must already exist.
int montarSchemaBanco(TADOConnection& conexao, const std::string& schema, bool inicializar, std::ostream& saida)
{
    const std::string esquema = LowerCase(Trim(schema));
    if (esquema.empty())
        throw EBaseException("Schema não configurado.");
    // An upgrade completes a schema; a mistyped name must not build a new one.
    const char* nome = esquema.c_str();
    if (!inicializar)
    {
        // No row means that the schema does not exist. Otherwise the first column is true for a
        // superuser or a role that holds the owner's privileges, which includes members that
        // inherit them, not just the owner itself.
        const TPgResult dono = conexao.executar(
            "select pg_has_role(current_user, n.nspowner, 'USAGE') or r.rolsuper, pg_get_userbyid(n.nspowner), "
            "current_user from pg_namespace n join pg_roles r on r.rolname = current_user where n.nspname = $1",
            1, &nome);
        if (dono.linhas() == 0)
            throw EBaseException("O schema " + esquema + " não existe; use db init");
        // The portal's own connection file holds a role that only reads and writes rows: an upgrade changes tables,
        // which only the schema's owner may do, and PostgreSQL's own refusal would read as a fault.
        if (std::string(dono.valor(0, 0)) != "t")
            throw EBaseException(
                "O usuário " + std::string(dono.valor(0, 2)) + " não pode atualizar o schema " + esquema +
                ": uma atualização altera tabelas, e só o dono do schema (" + std::string(dono.valor(0, 1)) +
                ") pode fazê-la. O arquivo de conexão do portal (WebConfig.ini) guarda um usuário que só lê e grava "
                "dados; rode a atualização com o login do dono, por exemplo PGUSER=" +
                std::string(dono.valor(0, 1)) + " PGPASSWORD=... quorinax db upgrade --schema " + esquema + ".");
    }
    TTransacao transacao(conexao);
    // The extension and the package schemas belong to the whole database: two schema commands running at once
    // (two installations of one database, or parallel tests) would both try to create them.
    travarObjetosCompartilhados(conexao);
    // Created only when missing: creating anything in the database needs a right that a schema's owner may lack.
    if (conexao.executar("select 1 from pg_extension where extname = 'orafce'").linhas() == 0)
        conexao.Execute("CREATE EXTENSION IF NOT EXISTS orafce");
    if (inicializar)
        conexao.Execute("CREATE SCHEMA IF NOT EXISTS " + identificador(esquema));
    // LOCAL limits the path to this transaction, so it has to come after the transaction starts.
    // The schema stands first, so unqualified names are created there and are looked up there
    // before public and oracle.
    conexao.Execute("SET LOCAL search_path TO " + identificador(esquema) + ", public, oracle");
    TEstadoSchema estado = lerEstadoSchema(conexao, esquema);
    // Only tables count here: a schema that exists but has none is accepted.
    if (inicializar && !estado.colunas.empty())
        throw EBaseException("O schema " + esquema +
                             " já possui tabelas; use \"quorinax db upgrade\" para completá-lo.");
    // Custom fields come from the database and must be known before the catalogue is built, or
    // their columns would be missing from the comparison. The next call then adds to estado what
    // the command generator needs.
    const auto estrutura = catalogoCompleto(lerCustomCampos(conexao, esquema));
    lerColunasExistentes(conexao, *estrutura->fEstrutura, estado);
    const std::vector<TComandoSchema> comandos = gerarComandosSchema(*estrutura->fEstrutura, estado);
    for (const TComandoSchema& c : comandos)
    {
        try
        {
            conexao.Execute(c.sql);
        }
        catch (const std::exception& e)
        {
            // A failed statement leaves the PostgreSQL transaction unusable, so the loop stops
            // instead of going on to the next command. The new error names the object and keeps
            // the original as its cause.
            throw EBaseException("Falha ao criar " + c.descricao + ": " + e.what(), e);
        }
        saida << c.verbo << ": " << c.descricao << '\n';
    }
    // estado still describes the schema as it was before the commands, so the warnings are worked
    // out from what was found, not from the result.
    for (const std::string& aviso : avisosSchema(*estrutura->fEstrutura, estado))
        saida << aviso << '\n';
    // Runs after the commands because the tables it writes to may just have been created, and
    // before the commit so that schema and templates are stored together.
    const int relatorios = instalarRelatoriosSistema(conexao, modelosRelatorioEmbutidos(), saida);
    transacao.confirmar();
    return static_cast<int>(comandos.size()) + relatorios;
}

// An empty state makes the generator treat the whole catalogue as missing, which gives the text of
// a new schema without custom fields. The templates follow, each under a "-- " line with its file
// name; their text is not commented out, so the result as a whole is not a script to run.
std::string textoSchemaNovo()
{
    const auto estrutura = catalogoCompleto({});
    std::string texto;
    for (const TComandoSchema& c : gerarComandosSchema(*estrutura->fEstrutura, TEstadoSchema{}))
        texto += c.sql + ";\n";
    for (const TModeloEmbutido& m : modelosRelatorioEmbutidos())
        texto += std::string("-- ") + m.arquivo + "\n" + m.texto + "\n";
    return texto;
}
