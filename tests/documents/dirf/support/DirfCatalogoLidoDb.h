/*
 * Prepares a PostgreSQL test database with a small payroll and runs the DIRF generation on it.
 * SetUp opens one connection, starts a transaction and fills in the establishment, event groups,
 * events and tax tables; the helpers then add the rows of a test, and gerar or rodar produces a
 * result to inspect. Everything goes through the connection c, because the uncommitted rows are
 * invisible to any other. TearDown rolls the transaction back, which lets tests reuse the same
 * ids. Rows must be inserted before the run, and processo must be called before movimento, which
 * needs its id.
 */
#pragma once
#include "CatalogoTeste.h"
#include "EsquemaLido.h"
#include "LinhaTeste.h"
#include "PgTeste.h"
#include "uDirfAdapter.h"
#include "uGeracaoDirf.h"

#include <map>
#include <memory>
#include <string>

// A small payroll year (2025) on the shared catalogue schema, written in a transaction that is rolled back: an
// establishment, the DIRF event groups, the income-tax tables and helpers that add persons, processes and movements.
class DirfCatalogoLidoDb : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Catalogo); }
    // The catalogue is installed once for the whole suite and put back by the matching call below,
    // so the two must stay paired.
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }

    static constexpr const char* CPF_A = "52998224725";
    static constexpr const char* CPF_B = "11144477735";
    static constexpr const char* CPF_C = "39053344705";

    void SetUp() override
    {
        PgTeste::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is tested here.
        // Returning early leaves c null, which TearDown allows for.
        if (HasFatalFailure())
            return;
        c = conectar();
        c->BeginTrans();
        // Test processes sharing this schema wait here for one another, since they would insert
        // the same fixed ids. The lock belongs to the transaction and is released by the rollback,
        // and it must be taken before the first delete.
        c->Execute("select pg_advisory_xact_lock(hashtext(current_schema()))");
        // Rows already in the shared schema would mix with the ones below. They disappear only
        // inside this transaction.
        c->Execute("delete from variaveis where rotina = 'DIRF'");
        c->Execute("delete from tabela_irrf_faixas");
        c->Execute("delete from tabela_irrf");
        inserir("hierarquias", {{"codigo", "'9301'"},
                                {"nome", "'Loja Centro'"},
                                {"numinscricao", "'11222333000181'"},
                                {"tipoinscricao", "'1'"}});
        // Maps group codes to lists of events separated by semicolons. Group 01 has an empty item
        // between HEX and DESC, so a run has to cope with a blank code in the list.
        const std::pair<const char*, const char*> grupos[] = {{"01", "0SAL;HEX;;DESC;BASD"},
                                                              {"02", "13S"},
                                                              {"05", "IRRF"},
                                                              {"06", "IR13"},
                                                              {"07", "INSS"},
                                                              {"08", "IN13"},
                                                              {"09", "DDNO;DDFE"},
                                                              {"10", "DD13"},
                                                              {"11", "PENS"},
                                                              {"OU", "BASE;AJC"},
                                                              {"C1", "MOLE"},
                                                              {"IC", "INFO"},
                                                              {"PL", "PLR"},
                                                              {"IP", "IRPL"}};
        for (const auto& [g, v] : grupos)
            inserir("variaveis", {{"aplicativo", "'KV9'"},
                                  {"modulo", "'FOLHA'"},
                                  {"rotina", "'DIRF'"},
                                  {"variavel", q(g)},
                                  {"valor", q(v)}});
        // Code, type and subtype. Type and subtype decide the sign within a group: in group 01,
        // 0SAL (V, V) adds, while DESC (type D) and BASD (subtype D) subtract.
        const char* eventos[][3] = {{"0SAL", "V", "V"}, {"HEX", "V", "V"},  {"DESC", "D", "V"}, {"BASD", "B", "D"},
                                    {"13S", "V", "V"},  {"IRRF", "D", "V"}, {"IR13", "D", "V"}, {"INSS", "D", "V"},
                                    {"IN13", "D", "V"}, {"DDNO", "B", "V"}, {"DDFE", "B", "V"}, {"DD13", "B", "V"},
                                    {"PENS", "D", "V"}, {"BASE", "B", "V"}, {"AJC", "V", "V"},  {"MOLE", "V", "V"},
                                    {"INFO", "I", "V"}, {"PLR", "V", "V"},  {"IRPL", "D", "V"}};
        for (const auto& e : eventos)
            inserir("fp_eventos", {{"codigo", q(e[0])},
                                   {"nome", q(std::string("Evento ") + e[0])},
                                   {"tipo", q(e[1])},
                                   {"subtipo", q(e[2])},
                                   {"codesocialirrf", "'11'"}});
        // Two tables so that the year changes rate midway: the one of February 2024 still applies
        // from January to April 2025, and the other from May.
        tabelaIrrf(9301, 2024, 2, "2259.20");
        tabelaIrrf(9302, 2025, 5, "2428.80");
    }
    void TearDown() override
    {
        // The connection is missing when SetUp stopped early. The rollback comes before the base
        // class cleans up.
        if (c)
            c->RollbackTrans();
        PgTeste::TearDown();
    }
    // Produces a quoted SQL literal without escaping, so the text must not contain a single quote.
    static std::string q(const std::string& s) { return "'" + s + "'"; }
    // Values are SQL fragments: numbers go bare, text through q, and a missing value as the word
    // null.
    void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*c, esquema, tabela, valores);
    }
    // Creates a table with an exempt band and one band at 27.5. The exempt limit is what the
    // simplified deduction derives from, a quarter of it: 2259.20 gives 564.80.
    void tabelaIrrf(int id, int ano, int mes, const char* faixaIsenta)
    {
        inserir("tabela_irrf",
                {{"id", std::to_string(id)}, {"ano", std::to_string(ano)}, {"mes", std::to_string(mes)}});
        inserir(
            "tabela_irrf_faixas",
            {{"id", std::to_string(id)}, {"idirrf", std::to_string(id)}, {"faixa", faixaIsenta}, {"aliquota", "0"}});
        // The second band takes id + 50, for example 9351 for table 9301, so table ids must not
        // lie exactly 50 apart.
        inserir("tabela_irrf_faixas", {{"id", std::to_string(id + 50)},
                                       {"idirrf", std::to_string(id)},
                                       {"faixa", "99999"},
                                       {"aliquota", "27.5"}});
    }
    // Null pointers for the retention code or the transfer date are written as SQL null; left out,
    // the code is 0561 and there is no transfer.
    void pessoa(int id, const char* codigo, const char* cpf, const char* nome, const char* codRetencao = "0561",
                const char* transferencia = nullptr)
    {
        inserir("pessoas", {{"id", std::to_string(id)},
                            {"codigo", q(codigo)},
                            {"cpf", q(cpf)},
                            {"nome", q(nome)},
                            {"tipopessoa", "'F'"},
                            {"codhierarquia", "'9301'"},
                            {"codretencao", codRetencao ? q(codRetencao) : "null"},
                            {"datatransferenciaentrada", transferencia ? q(transferencia) : "null"}});
    }
    // A payroll process of the competence; cash basis pays in the competence month.
    int processo(int ano, int mes, const char* tipo = "fol", bool rra = false)
    {
        // Static, so the numbers keep growing across the tests of one program run and are not
        // reset by the rollback.
        static int id = 9300;
        const int competencia = ++id;
        // Several processes may fall in one month, so an existing competence is reused. Only the
        // first process of a month creates it, with its own number as id.
        const TPgResult existente = c->executar("select id from competencias where ano = " + std::to_string(ano) +
                                                " and mes = " + std::to_string(mes));
        const std::string idCompetencia = existente.linhas() ? std::string(existente.valor(0, 0)) : std::to_string(id);
        if (!existente.linhas())
            inserir("competencias",
                    {{"id", idCompetencia}, {"ano", std::to_string(ano)}, {"mes", std::to_string(mes)}});
        // The month is padded to two digits, and day 28 exists in any month: March 2025 gives
        // 2025-03-28.
        const std::string pagamento = std::to_string(ano) + "-" + (mes < 10 ? "0" : "") + std::to_string(mes) + "-28";
        inserir("fp_processos", {{"id", std::to_string(competencia)},
                                 {"idcompetencia", idCompetencia},
                                 {"processo", q(tipo)},
                                 {"datapagamento", q(pagamento)},
                                 {"regimecaixa", "'0'"},
                                 {"rra", rra ? "'1'" : "'0'"}});
        return competencia;
    }
    // The amount is inserted unquoted and must be a plain decimal number. The origin is fol even
    // for movements of other process types.
    void movimento(int idPessoa, int idProcesso, const char* evento, const char* valor)
    {
        inserir("fp_calculado", {{"idpessoa", std::to_string(idPessoa)},
                                 {"idprocesso", std::to_string(idProcesso)},
                                 {"evento", q(evento)},
                                 {"valor", valor},
                                 {"tpprocorigem", "'fol'"}});
    }

    // One run for the persons of the filter, on the test's connection and clock.
    struct TRodada
    {
        // Declared before dirf so that the generator is destroyed first, while the adapter it was
        // built on still exists.
        TDirfAdapterPortal adapter;
        std::unique_ptr<TGeracaoDirf> dirf;
    };
    // The portal adapter of one employee of the establishment for 2025, on the test's connection.
    void configurar(TDirfAdapterPortal& a, int idPessoa, const char* cpf, bool porCpf)
    {
        // The adapter receives a plain pointer; the fixture keeps ownership of the connection.
        a.setConexao(c.get());
        a.setIdPessoa(idPessoa);
        a.setCpfColab(cpf);
        a.setChecarRendimento(porCpf);
        a.setAnoCalendario("2025");
        a.setCodHierarquia("9301");
        a.setTipoInscricao("1");
        a.setTipoGeracao("N");
    }
    std::unique_ptr<TRodada> gerar(int idPessoa, const char* cpf, bool porCpf = true)
    {
        // Allocated on the heap so that the adapter's address, which the generator is given, stays
        // the same when the result is returned.
        auto r = std::make_unique<TRodada>();
        configurar(r->adapter, idPessoa, cpf, porCpf);
        r->dirf = rodar(r->adapter);
        return r;
    }
    // A run on the test's connection, with today in January 2026.
    std::unique_ptr<TGeracaoDirf> rodar(TDirfAdapterAbstract& a, bool moduloBeneficios = false)
    {
        auto d = std::make_unique<TGeracaoDirf>(a, *c);
        // A fixed date makes the result independent of the day the tests run. Like the module
        // switch, it has to be set before Gerar.
        d->setDataServidor(EncodeDate(2026, 1, 15));
        d->setModuloBeneficios(moduloBeneficios);
        d->Gerar();
        return d;
    }
    // The month cells of the values row of a code, CPF and identifier ("" for a cell left null).
    static Currency celula(TGeracaoDirf& d, const std::string& codigo, const std::string& cpf,
                           const std::string& identificador, int mes)
    {
        TDataSet& v = d.DataSetValores();
        // A row that is not found gives -999999, so a test expecting zero cannot pass just because
        // the row is absent.
        if (!v.Locate("chaveRecCpfIdent", Variant(codigo + ";" + cpf + ";" + identificador)))
            return Currency(-999999);
        return v.FieldByName("mes" + std::string(mes < 10 ? "0" : "") + std::to_string(mes)).AsCurrency();
    }

    std::unique_ptr<TADOConnection> c;
};
