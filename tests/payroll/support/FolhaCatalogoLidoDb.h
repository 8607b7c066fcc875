/*
 * Prepares the rows on which the vacation entitlement is tested, inside one open transaction.
 * SetUp connects, takes a lock, and inserts the parameters, a workload, seven people and three
 * movement types; each test then adds its own history through movimento, ferias and falta. All of
 * them write through inserir on the connection c, so they work only after SetUp has run. Since
 * nothing is committed, only queries on that same connection see the rows, and TearDown rolls them
 * back.
 */
#pragma once
#include "CatalogoTeste.h"
#include "EsquemaLido.h"
#include "LinhaTeste.h"
#include "PgTeste.h"

#include <map>
#include <memory>
#include <string>

// Fixture people on the shared catalogue schema, each with the history that one rule of the entitlement reads; the
// rows live in a transaction that is rolled back.
class FolhaCatalogoLidoDb : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Catalogo); }
    // GoogleTest runs these two once around the whole suite, so they stay outside the transaction
    // that each test rolls back.
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }

    void SetUp() override
    {
        PgTeste::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here. Leaving early keeps c null, which TearDown allows for.
        if (HasFatalFailure())
            return;
        c = conectar();
        c->BeginTrans();
        // Held until the transaction ends, so another run on the same schema that takes this lock
        // waits here instead of colliding on the fixed ids. It must come before the first write.
        c->Execute("select pg_advisory_xact_lock(hashtext(current_schema()))");
        // Leaves the row inserted next as the only one in the table; the rollback brings the
        // earlier content back.
        c->Execute("delete from fp_parametros_gerais");
        inserir("fp_parametros_gerais", {{"computarSuspFerMP936", "'0'"}, {"apuracaoFaltasPonto", "'0'"}});
        inserir("cargahoraria", {{"id", "9100"}, {"ch_dsr", "8"}, {"ch_semanal", "25"}, {"ch_mensal", "110"}});
        const std::pair<int, const char*> pessoas[] = {{9101, "2023-03-10"}, {9102, "2020-01-01"}, {9103, "2023-06-01"},
                                                       {9104, "2022-01-01"}, {9105, "2023-01-01"}, {9106, "2023-01-01"},
                                                       {9107, "2023-01-01"}};
        for (const auto& [id, admissao] : pessoas)
            inserir("pessoas", {{"id", std::to_string(id)},
                                {"dataadmissao", "'" + std::string(admissao) + "'"},
                                {"tipopessoa", "'F'"},
                                {"idcargahoraria", "9100"}});
        const char* tipos[][5] = {// codigo, perdeFerias, prazo, tipo de prazo, código eSocial
                                  {"X1", "1", "6", "M", "01"},
                                  {"X2", "0", "0", "D", "24"},
                                  {"X3", "0", "0", "D", "01"}};
        // The digit of the code also picks two columns: X1 gets "Auxílio doença" with "A", X2
        // "Outro" with "A", X3 "Outro" with "J". X1 and X3 thus share the eSocial code but differ
        // in the rest.
        for (const auto& t : tipos)
            inserir("tabela_movimentacoes", {{"codigo", q(t[0])},
                                             {"descricaoresumida", q(t[0][1] == '1' ? "Auxílio doença" : "Outro")},
                                             {"perdeferias", q(t[1])},
                                             {"perdeferiasprazo", t[2]},
                                             {"perdeferiastipoprazo", q(t[3])},
                                             {"perdeferiastipocontagem", "'C'"},
                                             {"caracteristica", q(t[0][1] == '3' ? "J" : "A")},
                                             {"codesocial", q(t[4])}});
    }
    void TearDown() override
    {
        if (c)
            c->RollbackTrans();
        PgTeste::TearDown();
    }
    static std::string q(const std::string& s) { return "'" + s + "'"; }
    // Values are SQL text, not plain data: strings and dates need their own quotes, usually
    // through q, while numbers and null go bare.
    void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*c, esquema, tabela, valores);
    }
    // A null fim stores an open-ended movement. The other text arguments must not be null, because
    // q builds a std::string from them.
    void movimento(int pessoa, const char* tipo, const char* inicio, const char* fim)
    {
        // Counts on across the tests of the process, so the first movement gets 9101. ferias and
        // falta keep counters of their own.
        static int id = 9100;
        inserir("pessoas_movimentacoes", {{"id", std::to_string(++id)},
                                          {"idpessoa", std::to_string(pessoa)},
                                          {"codmovimentacao", q(tipo)},
                                          {"datainicial", q(inicio)},
                                          {"datafinal", fim ? q(fim) : "null"}});
    }
    void ferias(int pessoa, const char* tipo, const char* inicioAq, const char* fimAq, const char* gozo, int dias,
                int saldo)
    {
        static int id = 9100;
        inserir("ferias", {{"id", std::to_string(++id)},
                           {"idpessoa", std::to_string(pessoa)},
                           {"tipoferias", q(tipo)},
                           {"datainicioaquisicao", q(inicioAq)},
                           {"datafimaquisicao", q(fimAq)},
                           {"datainiciogozo", q(gozo)},
                           {"numdiasgozo", std::to_string(dias)},
                           {"saldo", std::to_string(saldo)},
                           {"abonopecuniario", "'0'"}});
    }
    // Payroll absences of a month: an event of the absence group, in days ("D") or hours ("H").
    void falta(int pessoa, int ano, int mes, const char* referencia, int quantidade)
    {
        static int id = 9100;
        const std::string evento = std::string("FA") + referencia;
        // The event is created on first use, "FAD" for "D" and "FAH" for "H". The table is asked,
        // rather than a static flag, because each rollback removes the event again.
        if (c->executar("select count(*) from fp_eventos where codigo = " + q(evento)).valor(0, 0) == std::string("0"))
        {
            inserir("fp_eventos", {{"codigo", q(evento)}, {"referencia", q(referencia)}});
            inserir("fp_param_grupoeventos", {{"grupo", "'FA'"}, {"evento", q(evento)}});
        }
        // One new id serves both the competence and its process, which link the calculated row to
        // its month. Two calls for the same month therefore create two competences. In
        // fp_calculado, referencia holds the quantity; in fp_eventos it holds the unit.
        ++id;
        inserir("competencias",
                {{"id", std::to_string(id)}, {"ano", std::to_string(ano)}, {"mes", std::to_string(mes)}});
        inserir("fp_processos", {{"id", std::to_string(id)}, {"idcompetencia", std::to_string(id)}});
        inserir("fp_calculado", {{"idprocesso", std::to_string(id)},
                                 {"idpessoa", std::to_string(pessoa)},
                                 {"evento", q(evento)},
                                 {"referencia", std::to_string(quantidade)},
                                 {"valor", "0"}});
    }

    std::unique_ptr<TADOConnection> c;
};
