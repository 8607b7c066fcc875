#include "EsquemaLido.h"
#include "Formatacao.h"
#include "LinhaTeste.h"
#include "PgTeste.h"
#include "Texto.h"
#include "uExceptions.h"
#include "uSchemaBanco.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace
{

std::string um(TADOConnection& c, const std::string& sql)
{
    const TPgResult r = c.executar(sql);
    return r.linhas() && !r.nulo(0, 0) ? r.valor(0, 0) : "";
}

class SchemaDb : public PgTeste
{
protected:
    int montar(bool inicializar)
    {
        std::ostringstream saida;
        const int n = montarSchemaBanco(*conexao, esquema, inicializar, saida);
        ultimaSaida = saida.str();
        return n;
    }

    void SetUp() override
    {
        PgTeste::SetUp();
        conexao = conectar();
    }

    std::string literalEsquema() const { return "'" + esquema + "'"; }

    void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*conexao, esquema, tabela, valores);
    }

    std::unique_ptr<TADOConnection> conexao;
    std::string ultimaSaida;
};

// The schema that `db init` makes, shared by the tests that only read it; rows they write are rolled back.
class SchemaLidoDb : public SchemaDb
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Catalogo); }
};

TEST_F(SchemaLidoDb, InitCriaOCatalogoInteiroEConfereComOInformationSchema)
{
    TEstruturaRH estrutura;
    estrutura.montarCamposExtras(std::vector<TCampoCustom>{});
    const TDatabase& db = *estrutura.fEstrutura;

    std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> colunas;
    TPgResult r = conexao->executar(
        "select table_name, column_name, is_nullable, case when data_type = 'character' then 'char(' || "
        "character_maximum_length || ')' when data_type = 'character varying' then 'varchar' || coalesce('(' || "
        "character_maximum_length || ')', '') when data_type = 'numeric' then 'numeric' || coalesce('(' || "
        "numeric_precision || coalesce(nullif(',' || numeric_scale, ',0'), '') || ')', '') when data_type like "
        "'timestamp%' then 'timestamp(' || datetime_precision || ')' else data_type end from "
        "information_schema.columns where table_schema = " +
        literalEsquema());
    for (int i = 0; i < r.linhas(); ++i)
        colunas[r.valor(i, 0)][r.valor(i, 1)] = {r.valor(i, 2), r.valor(i, 3)};

    std::map<std::string, std::string> chaves;
    r = conexao->executar("select tc.table_name, string_agg(kcu.column_name, ',' order by kcu.ordinal_position) from "
                          "information_schema.table_constraints tc join information_schema.key_column_usage kcu on "
                          "kcu.constraint_name = tc.constraint_name and kcu.constraint_schema = tc.constraint_schema "
                          "where tc.constraint_type = 'PRIMARY KEY' and tc.table_schema = " +
                          literalEsquema() + " group by tc.table_name");
    for (int i = 0; i < r.linhas(); ++i)
        chaves[r.valor(i, 0)] = r.valor(i, 1);

    std::set<std::string> estrangeiras;
    // Read from pg_constraint: the same question put to information_schema's views takes the planner seconds.
    r = conexao->executar("select t.relname || ':' || (select string_agg(a.attname, ',' order by k.n) from "
                          "unnest(c.conkey) with ordinality k(col, n) join pg_attribute a on a.attrelid = c.conrelid "
                          "and a.attnum = k.col) || '->' || f.relname from pg_constraint c join pg_class t on t.oid = "
                          "c.conrelid join pg_class f on f.oid = c.confrelid join pg_namespace n on n.oid = "
                          "c.connamespace where c.contype = 'f' and n.nspname = " +
                          literalEsquema());
    for (int i = 0; i < r.linhas(); ++i)
        estrangeiras.insert(r.valor(i, 0));

    int fksConferidas = 0;
    for (const auto& t : db.getTabelas())
    {
        const auto tabela = colunas.find(t->getNome());
        ASSERT_NE(tabela, colunas.end()) << t->getNome();
        std::set<std::string> naChave;
        std::string chave;
        for (const TCampo* c : t->getPrimaryKey(true))
        {
            naChave.insert(c->getNome(true));
            chave += (chave.empty() ? "" : ",") + c->getNome(true);
        }
        EXPECT_EQ(chaves[t->getNome()], chave) << t->getNome();
        for (const TCampo* c : t->getCampos())
        {
            const auto col = tabela->second.find(c->getNome(true));
            ASSERT_NE(col, tabela->second.end()) << t->getNome() << "." << c->getNome(true);
            const bool obrigatoria = c->getNulo() == tcNotNull || naChave.count(c->getNome(true));
            EXPECT_EQ(col->second.first, obrigatoria ? "NO" : "YES") << t->getNome() << "." << c->getNome(true);
            EXPECT_EQ(col->second.second, tipoPostgres(*c)) << t->getNome() << "." << c->getNome(true);
        }
        // Temporary tables take no foreign key, either side; every other one of the catalogue is in the schema.
        for (const TForeignKey& fk : t->getForeignKeys())
        {
            if (t->getTabelaTemporaria() || fk.Referencia.Tabela->getTabelaTemporaria())
                continue;
            std::string cols;
            for (const TCampo* c : fk.Campos)
                cols += (cols.empty() ? "" : ",") + c->getNome(true);
            const std::string chave = t->getNome() + ":" + cols + "->" + fk.Referencia.Tabela->getNome();
            EXPECT_TRUE(estrangeiras.count(chave)) << chave;
            ++fksConferidas;
        }
    }
    EXPECT_GT(fksConferidas, 1000);

    EXPECT_EQ(colunas["pessoas"].size(), 276u);
    EXPECT_GE(colunas["hierarquias"].size(), 130u);
    EXPECT_EQ(colunas["horariotrabalho"].size(), 32u);
    EXPECT_EQ(um(*conexao, "select count(*) from information_schema.schemata where schema_name = 'pck_kv9_ponto'"),
              "1");
}

TEST_F(SchemaDb, InitRecusaSchemaComTabelasEUpgradeNaoMudaNadaNaSegundaVez)
{
    montar(true);
    EXPECT_THROW(montar(true), EBaseException);
    montar(false);
    EXPECT_EQ(montar(false), 0) << ultimaSaida;
}

// The package schemas belong to the whole database, so the change is made and undone inside one transaction.
TEST_F(SchemaDb, UpgradeSubstituiPacoteCujoTextoMudou)
{
    montar(true);
    conexao->BeginTrans();
    // The schema commands' lock first, as they take it: a package altered before it could deadlock with another
    // test's schema command.
    travarObjetosCompartilhados(*conexao);
    conexao->Execute("comment on schema pck_kv9_util is 'quorinax:texto antigo'; "
                     "drop function pck_kv9_util.getnomemes(numeric)");
    EXPECT_EQ(montar(false), 1) << ultimaSaida;
    EXPECT_EQ(ultimaSaida, "criado: pacote pck_kv9_util\n");
    EXPECT_EQ(um(*conexao, "select pck_kv9_util.getNomeMes(12)"), "Dezembro");
    conexao->RollbackTrans();
}

// A routine whose result or parameters changed cannot be replaced in place, and one the text no longer has would stay
// beside the new ones: the package's routines are replaced whole.
TEST_F(SchemaDb, UpgradeTrocaRotinasDoPacoteCujaAssinaturaMudou)
{
    montar(true);
    conexao->BeginTrans();
    // The schema commands' lock first, as they take it: a package altered before it could deadlock with another
    // test's schema command.
    travarObjetosCompartilhados(*conexao);
    conexao->Execute("comment on schema pck_kv9_util is 'quorinax:texto antigo'; "
                     "drop function pck_kv9_util.getnomemes(numeric); "
                     "create function pck_kv9_util.getnomemes(mes numeric) returns integer language sql as "
                     "'select 0'; "
                     "create function pck_kv9_util.rotinaabandonada(a text) returns text language sql as 'select a'");
    EXPECT_EQ(montar(false), 1) << ultimaSaida;
    EXPECT_EQ(um(*conexao, "select pck_kv9_util.getNomeMes(12)"), "Dezembro");
    EXPECT_EQ(um(*conexao, "select count(*) from pg_proc where proname = 'rotinaabandonada'"), "0");
    conexao->RollbackTrans();
}

// The views that call a package give way while its routines are replaced, and come back.
TEST_F(SchemaDb, UpgradeRefazAsViewsQueChamamOPacoteSubstituido)
{
    montar(true);
    conexao->BeginTrans();
    // The schema commands' lock first, as they take it: a package altered before it could deadlock with another
    // test's schema command.
    travarObjetosCompartilhados(*conexao);
    conexao->Execute("comment on schema pck_kv9_ponto is 'quorinax:texto antigo'");
    EXPECT_GE(montar(false), 3) << ultimaSaida;
    for (const char* view : {"extrato_multi_v", "extrato_bh_compensacoes_v", "extrato_bh_compensacoes_ev_v"})
    {
        EXPECT_NE(ultimaSaida.find("removido: view " + std::string(view) + " (volta após os pacotes)"),
                  std::string::npos)
            << ultimaSaida;
        EXPECT_EQ(um(*conexao, "select count(*) from " + std::string(view)), "0");
    }
    conexao->RollbackTrans();
}

// A schema made by an older installer: defaults missing, wrong or left over, and mandatory columns that accept NULL.
// The upgrade brings each to the catalogue's, except a mandatory column that rows leave blank, which it names.
TEST_F(SchemaDb, UpgradeDevolveDefaultsEObrigatoriedadeDoCatalogo)
{
    montar(true);
    conexao->Execute("alter table rescisoes alter column motivorescomp drop default; "
                     "alter table rescisoes alter column tiporescisao set default 'X'; "
                     "alter table rescisoes alter column causa set default 'ZZ'; "
                     "alter table rescisoes alter column regimecaixa drop not null; "
                     "alter table tabela_feriados alter column mes drop not null");
    inserir("tabela_feriados", {{"id", "7"}, {"nome", "'Natal'"}, {"dia", "25"}, {"mes", "null"}});
    EXPECT_EQ(montar(false), 4) << ultimaSaida;
    EXPECT_NE(ultimaSaida.find("Aviso: a coluna tabela_feriados.mes é obrigatória, mas 1 linha não tem valor nela; "
                               "ela continua aceitando vazio até que essas linhas sejam preenchidas e o upgrade seja "
                               "executado de novo.\n"),
              std::string::npos)
        << ultimaSaida;
    const struct
    {
        const char* tabela;
        const char* coluna;
        const char* padrao; // as the server prints it; empty: none
        const char* anulavel;
    } casos[] = {
        {"rescisoes", "motivorescomp", "' '::bpchar", "NO"},
        {"rescisoes", "tiporescisao", "'N'::character varying", "NO"},
        {"rescisoes", "causa", "", "NO"},
        {"rescisoes", "regimecaixa", "'1'::bpchar", "NO"},
        {"tabela_feriados", "mes", "", "YES"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(um(*conexao, "select coalesce(column_default, '') || '|' || is_nullable from "
                               "information_schema.columns where table_schema = " +
                                   literalEsquema() + " and table_name = '" + c.tabela + "' and column_name = '" +
                                   c.coluna + "'"),
                  std::string(c.padrao) + "|" + c.anulavel)
            << c.tabela << "." << c.coluna;

    // A termination written with only the columns that have no default.
    inserir("rescisoes", {{"id", "1"}});
    EXPECT_EQ(um(*conexao, "select (motivorescomp = ' ')::text || tiporescisao from rescisoes"), "trueN");

    conexao->Execute("update tabela_feriados set mes = 12");
    EXPECT_EQ(montar(false), 1) << ultimaSaida;
    EXPECT_EQ(ultimaSaida, "alterado: obrigatoriedade da coluna tabela_feriados.mes\n");
    EXPECT_EQ(montar(false), 0) << ultimaSaida;
}

// A mistyped name in an upgrade is refused, not built into a new schema.
TEST_F(SchemaDb, UpgradeDeSchemaInexistenteRecusaSemCriarNada)
{
    admin->Execute("drop schema " + esquema + " cascade");
    try
    {
        montar(false);
        FAIL() << "o upgrade aceitou um schema que não existe";
    }
    catch (const EBaseException& e)
    {
        EXPECT_STREQ(e.what(), ("O schema " + esquema + " não existe; use db init").c_str());
    }
    EXPECT_EQ(um(*admin, "select count(*) from pg_namespace where nspname = " + literalEsquema()), "0");
}

// A schema behind the catalogue, with rows: the upgrade brings back what is missing around the rows and keeps them.
TEST_F(SchemaDb, UpgradeCompletaTabelaComLinhasSemPerdeLas)
{
    montar(true);
    inserir("tabela_feriados", {{"id", "7"}, {"nome", "'Natal'"}, {"dia", "25"}, {"mes", "12"}});
    conexao->Execute("alter table tabela_feriados drop column mes; alter table tabela_feriados drop column cidade; "
                     "drop index ix_tabela_feriados_idsindicato; drop view funcionarios");
    EXPECT_EQ(montar(false), 4) << ultimaSaida;
    for (const char* mudanca : {"coluna tabela_feriados.mes", "coluna tabela_feriados.cidade",
                                "índice ix_tabela_feriados_idsindicato", "view funcionarios"})
        EXPECT_NE(ultimaSaida.find(mudanca), std::string::npos) << mudanca << "\n" << ultimaSaida;
    EXPECT_EQ(um(*conexao, "select id || ':' || nome || ':' || dia || ':' || coalesce(mes::text, 'nulo') from "
                           "tabela_feriados"),
              "7:Natal:25:nulo");
    // The mandatory column came back nullable, since the row has no value for it; the next upgrade leaves it so.
    EXPECT_EQ(um(*conexao, "select is_nullable from information_schema.columns where table_schema = " +
                               literalEsquema() + " and table_name = 'tabela_feriados' and column_name = 'mes'"),
              "YES");
    EXPECT_EQ(montar(false), 0) << ultimaSaida;
}

TEST_F(SchemaDb, CampoAdicionalChegaATabelaAoHistoricoEAsViews)
{
    montar(true);
    conexao->Execute("insert into custom_campos (nome, descricao, tabela, tipo, tamanho, valordefault, precisao) "
                     "values ('vlAdicional', 'Valor adicional', 'pessoas', 'M', 13, '0,5', 2)");
    EXPECT_GT(montar(false), 0);
    EXPECT_NE(ultimaSaida.find("coluna pessoas.vladicional"), std::string::npos) << ultimaSaida;
    for (const char* tabela : {"pessoas", "hist_pessoas", "funcionarios", "hist_funcionarios"})
        EXPECT_EQ(
            um(*conexao, "select data_type || ':' || numeric_precision || ',' || numeric_scale || ':' || "
                         "coalesce(column_default, '') from information_schema.columns where table_schema = " +
                             literalEsquema() + " and table_name = '" + tabela + "' and column_name = 'vladicional'"),
            std::string("numeric:13,2:") + (std::string(tabela).find("pessoas") != std::string::npos ? "0.5" : ""))
            << tabela;
    EXPECT_EQ(montar(false), 0) << ultimaSaida;
}

// A database whose public schema holds an older installation: its user-defined columns are not this schema's.
TEST_F(SchemaDb, InitNaoLeOsCamposAdicionaisDeOutraInstalacaoNoPublic)
{
    // Left uncommitted, so that no other test ever sees the table in public.
    conexao->BeginTrans();
    conexao->Execute("create table public.custom_campos (id int, nome varchar(30), descricao varchar(60), tabela "
                     "varchar(30), tipo char(1), tamanho int, precisao int, valordefault varchar(30)); insert into "
                     "public.custom_campos values (1, 'vlAlheio', 'Campo alheio', 'pessoas', 'B', 10, 0, null)");
    montar(true);
    EXPECT_EQ(ultimaSaida.find("alheio"), std::string::npos);
    EXPECT_EQ(um(*conexao, "select count(*) from information_schema.columns where table_schema = " + literalEsquema() +
                               " and column_name = 'vlalheio'"),
              "0");
    conexao->RollbackTrans();
}

TEST_F(SchemaLidoDb, ViewsDeTipoDePessoaSelecionamSeuTipo)
{
    conexao->BeginTrans();
    int id = 1;
    for (const char* tipo : {"F", "E", "D", "A", "S", "T", "P", "R", "C"})
    {
        inserir("pessoas", {{"id", std::to_string(id)},
                            {"tipopessoa", std::string("'") + tipo + "'"},
                            {"codigo", "'" + std::to_string(id) + "'"}});
        inserir("hist_pessoas", {{"id", std::to_string(id)},
                                 {"tipopessoa", std::string("'") + tipo + "'"},
                                 {"hist_ano", "2024"},
                                 {"hist_mes", "1"},
                                 {"hist_processo", "'FM'"}});
        ++id;
    }
    EXPECT_EQ(um(*conexao, "select string_agg(tipopessoa, '') from funcionarios"), "F");
    // The views over module tables, when the modules are declared: one row in each of their sources.
    auto existe = [this](const char* tabela) {
        return um(*conexao, std::string("select to_regclass('") + tabela + "')") != "";
    };
    if (existe("gpe_equipes_pessoas"))
    {
        inserir("gpe_equipes", {{"id", "1"}, {"codigo", "'01'"}, {"nome", "'Equipe'"}});
        inserir("gpe_equipes_gestores", {{"idpessoa", "2"}, {"idequipe", "1"}, {"gestorsubniveis", "'1'"}});
        inserir("gpe_equipes_pessoas", {{"idpessoa", "1"}, {"idequipe", "1"}});
    }
    if (existe("pt_bh_movimentacoes"))
        inserir("pt_bh_movimentacoes", {{"id", "1"},
                                        {"idpessoa", "1"},
                                        {"databanco", "'2024-01-02'"},
                                        {"qtdhoras", "1.5"},
                                        {"tipomovimentacao", "'C'"},
                                        {"coeficiente", "1"},
                                        {"coeficientesaida", "1"},
                                        {"datacompensacao", "null"}});
    if (existe("smt_profissionais"))
    {
        inserir("smt_funcoes", {{"id", "1"}, {"nome", "'Médico'"}, {"marcacaoexame", "'1'"}});
        inserir("smt_profissionais", {{"id", "1"}, {"idpessoa", "1"}, {"idfuncaosmt", "1"}, {"situacao", "'A'"}});
    }
    if (existe("fp_calculado"))
        inserir("fp_calculado", {{"idprocesso", "1"}, {"idpessoa", "1"}, {"provisao", "'0'"}});
    const TPgResult views =
        conexao->executar("select table_name from information_schema.views where table_schema = " + literalEsquema());
    ASSERT_GE(views.linhas(), 18);
    for (int i = 0; i < views.linhas(); ++i)
        EXPECT_GE(StrToIntDef(um(*conexao, std::string("select count(*) from ") + views.valor(i, 0)), 0), 1)
            << views.valor(i, 0);
    conexao->RollbackTrans();
}

TEST_F(SchemaLidoDb, ViewsDosModulosLeemSuasTabelas)
{
    conexao->BeginTrans();
    inserir("pessoas", {{"id", "1"}, {"tipopessoa", "'F'"}, {"codigo", "'1'"}, {"nome", "'Ana'"}});
    inserir("smt_funcoes", {{"id", "1"}, {"nome", "'Médico'"}, {"marcacaoexame", "'1'"}});
    inserir("smt_funcoes", {{"id", "2"}, {"nome", "'Técnico'"}, {"marcacaoexame", "'0'"}});
    inserir("smt_profissionais", {{"id", "1"}, {"idpessoa", "1"}, {"idfuncaosmt", "1"}, {"situacao", "'A'"}});
    inserir("smt_profissionais", {{"id", "2"}, {"idpessoa", "1"}, {"idfuncaosmt", "1"}, {"situacao", "'I'"}});
    inserir("smt_profissionais", {{"id", "3"}, {"idpessoa", "1"}, {"idfuncaosmt", "2"}, {"situacao", "'A'"}});
    // Only the active professional whose function performs exams, with the person's columns first.
    EXPECT_EQ(um(*conexao, "select string_agg(nome || ':' || idfuncaosmt, ',') from smt_medicos_v"), "Ana:1");

    inserir("fp_calculado", {{"idprocesso", "1"}, {"idpessoa", "1"}, {"evento", "'0001'"}, {"valor", "10"}});
    inserir("fp_calculado_transferido", {{"idprocesso", "2"}, {"idpessoa", "1"}, {"evento", "'0001'"}, {"valor", "5"}});
    EXPECT_EQ(um(*conexao, "select count(*) || ':' || sum(valor) from fp_fichafinanceira_v"), "2:15.00");
    conexao->RollbackTrans();
}

// A manager linked with sub-levels also manages the teams whose code starts with his team's code, unless he is linked
// to one of them directly; one row per member, manager and team, never an inactive member or a candidate.
TEST_F(SchemaLidoDb, ViewDeEquipesEstendeOGestorComSubniveisAsEquipesDeCodigoDescendente)
{
    conexao->BeginTrans();
    int pessoa = 1;
    for (const char* tipoInativo : {"F0", "F0", "F0", "F0", "F0", "F0", "F1", "C0"})
        inserir("pessoas", {{"id", std::to_string(pessoa++)},
                            {"tipopessoa", std::string("'") + tipoInativo[0] + "'"},
                            {"inativo", std::string("'") + tipoInativo[1] + "'"},
                            {"codigo", "'" + std::to_string(pessoa) + "'"}});
    for (const auto& [id, codigo] : {std::pair{1, "02"}, {2, "0201"}, {3, "020101"}, {4, "03"}})
        inserir("gpe_equipes", {{"id", std::to_string(id)}, {"codigo", std::string("'") + codigo + "'"}});
    // Manager 1 leads 02 with sub-levels and 0201 directly (order 1, no sub-levels); manager 2 leads 03 only.
    for (const auto& [gestor, equipe, ordem, sub] : {std::tuple{1, 1, 2, "1"}, {1, 2, 1, "0"}, {2, 4, 0, "1"}})
        inserir("gpe_equipes_gestores", {{"idpessoa", std::to_string(gestor)},
                                         {"idequipe", std::to_string(equipe)},
                                         {"ordem", std::to_string(ordem)},
                                         {"gestorsubniveis", std::string("'") + sub + "'"}});
    // Members 3..6 in one team each, 7 inactive and 8 a candidate in 02, 5 in 03 as well.
    for (const auto& [membro, equipe] : {std::pair{3, 1}, {4, 2}, {5, 3}, {6, 4}, {5, 4}, {7, 1}, {8, 1}})
        inserir("gpe_equipes_pessoas", {{"idpessoa", std::to_string(membro)}, {"idequipe", std::to_string(equipe)}});
    EXPECT_EQ(um(*conexao, "select string_agg(idgestor || ':' || codequipe || ':' || ordemgestor || ':' || "
                           "gestorsubniveis || ':' || id, ' ' order by idgestor, codequipe, id) from equipes_v "
                           "where idgestor is not null"),
              "1:02:2:1:3 1:0201:1:0:4 1:020101:2:1:5 2:03:0:1:5 2:03:0:1:6");
    conexao->RollbackTrans();
}

TEST_F(SchemaLidoDb, MinutosDeHorasCentesimais)
{
    EXPECT_EQ(um(*conexao, "select pck_kv9_ponto.centesimaltominute(1.5) || ' ' || "
                           "pck_kv9_ponto.centesimaltominute(1.999) || ' ' || "
                           "pck_kv9_ponto.centesimaltominute(-0.25) || ' ' || "
                           "pck_kv9_ponto.centesimaltominute(0.9999) || ' ' || "
                           "pck_kv9_ponto.centesimaltominute(0) || ' ' || "
                           // 10.5 and 31.5 minutes: halves go to the even minute
                           "pck_kv9_ponto.centesimaltominute(0.175) || ' ' || "
                           "pck_kv9_ponto.centesimaltominute(0.525)"),
              "90 120 -15 60 0 10 32");
}

} // namespace
