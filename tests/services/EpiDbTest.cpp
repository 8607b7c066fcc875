// The EPI request operations on a real schema and the ERP stand-in in a database of its own: the validation codes
// of creation, change and deletion, the state rules, the lookups, the ERP exchange (refused items, application code,
// prefix, company and branch codes, quantity changes, version check, attributes) and sixteen saves at once.
#include "../data/support/PoolTeste.h"
#include "ErpTeste.h"
#include "IWServer.h"
#include "IntegracaoEPI.h"
#include "LinhaTeste.h"
#include "Texto.h"
#include "sApiEpiBusiness.h"
#include "sApiEpiUtilities.h"
#include "uRequisicaoEPIPaginas.h"
#include "uSafeConnection.h"
#include "uTuvexExceptions.h"

#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace
{
// An item object with the nine members in column order.
std::string item(const std::string& id, const std::string& qtd, const std::string& idEPI, const std::string& almox,
                 const std::string& complemento = "")
{
    // The operations check the order of the members, so they are set here in the order expected;
    // changing two of these lines would turn valid items into code 006 or 008. Values are texts,
    // the numbers too, as the tests also need to send "x" or "1.5".
    TJson o = TJson::object();
    o["id"] = id;
    o["qtdRequisitada"] = qtd;
    o["complementoProduto"] = complemento;
    o["observacoes"] = "";
    o["codErroMrv"] = "0";
    o["descErroMrv"] = "";
    o["idRequisicao"] = "";
    o["idEPI"] = idEPI;
    o["codAlmoxarifado"] = almox;
    return o.dump();
}

std::string itens(std::initializer_list<std::string> lista)
{
    // A separator is written once s holds more than the opening bracket, so an empty list gives
    // "[]".
    std::string s = "[";
    for (const auto& i : lista)
        s += (s.size() > 1 ? "," : "") + i;
    return s + "]";
}

// What a run left behind, copied into plain values so that a test can look at it after the
// operation object is gone.
struct Execucao
{
    bool status = false;
    std::vector<std::string> erros;     // codes
    std::vector<std::string> mensagens; // "code: text"
    // The operation's whole-number result, which after a creation is the id of the new request; 0
    // when the result is not a number.
    int id = 0;
    std::string json;
};

// Runs an operation of type Op with these parameters. With soItens just the item validation runs,
// through ExecuteJSONValidation(), and nothing is saved; otherwise the whole of execute() does.
template <typename Op> Execucao rodar(const std::map<std::string, std::string>& parametros, bool soItens = false)
{
    Op op;
    // The first value of a name wins, so anything already in the operation has to go before the
    // test's values are added.
    op.clearParameters();
    for (const auto& [n, v] : parametros)
        op.addParameter(n, Variant(v));
    try
    {
        soItens ? op.ExecuteJSONValidation() : op.execute();
    }
    catch (const std::exception&)
    {
        // The operation's status and errors tell what happened.
    }
    Execucao e;
    // Status, id, errors and messages are read before toJson(), which takes the result out of the
    // document; that call has to stay last.
    e.status = op.getStatus();
    e.id = op.AsInteger();
    TTuvexResult& r = op.getReturn();
    for (int i = 0; i < r.GetErrors().Count(); ++i)
        e.erros.push_back(r.GetErrors().GetItem(i)->ItemName());
    for (int i = 0; i < r.GetMessages().Count(); ++i)
        e.mensagens.push_back(r.GetMessages().GetItem(i)->GetDescription());
    e.json = r.toJson().dump();
    return e;
}

using Codigos = std::vector<std::string>;

// Gives the tests a small catalogue with people in three situations: company and branch codes from
// the hierarchy, from the establishment, or from neither. The EPI link starts switched off, and
// ligarErp() turns it on for the tests that need the ERP.
class EpiDb : public PoolTeste
{
protected:
    bool comCatalogo() override { return true; }

    void SetUp() override
    {
        PoolTeste::SetUp();
        // A fatal failure in the base class returns from its own SetUp alone, so without this
        // check the code would go on without a usable database.
        if (HasFatalFailure())
            return;
        conexao = conectar();
        // The gaps are deliberate: hierarchy H2 has no codes, person 4 gets 002/009 from store 50,
        // person 3 has none, item 12 has no product code, and warehouse A2 has no depot of its own
        // and depends on the default 09. The balances in A1 are the limits used below, such as 50
        // for item 10.
        conexao->Execute(
            "insert into hierarquias (codigo, nome, ctb_codEmpresa, ctb_codFilial) values "
            "('H1', 'Matriz', '001', '001'), ('H2', 'Sem integração', null, null);"
            "insert into estabelecimentos (id, nome, tipoInscricao, numInscricao, codHierarquia, ctb_codEmpresa, "
            "ctb_codFilial) values "
            "(50, 'Loja', '1', '11222333000181', 'H2', '002', '009');"
            "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, codHierarquia, idEstabelecimento) values "
            "(1, '1', 'MARIANA GESTORA', 'F', '0', 'H1', null), (2, '2', 'BRUNO MEMBRO', 'F', '0', 'H1', null), "
            "(3, '3', 'CARLA SEM CODIGOS', 'F', '0', 'H2', null), (4, '4', 'DIEGO DA LOJA', 'F', '0', 'H2', 50);"
            "insert into epi_grupos (id, nome) values (1, 'Mãos');"
            "insert into epi_itens (id, idGrupo, nome, unidade, codProduto, dataCadastro) values "
            "(10, 1, 'Luva', 'PAR', 'P-LUVA', current_date), (11, 1, 'Óculos', 'UN', 'P-OCULOS', current_date), "
            "(12, 1, 'Protetor', 'UN', null, current_date), (13, 1, 'Bota', 'PAR', 'P-BOTA', current_date);"
            "insert into smt_almoxarifados (codigo, descricao, codHierarquia, int_codAlmoxarifado) values "
            "('A1', 'Central', 'H1', '01'), ('A2', 'Obra', null, null);"
            "insert into epi_itens_saldos (idEpi, codAlmoxarifado, quantidade) values "
            "(10, 'A1', 50), (11, 'A1', 5), (10, 'A2', 3), (12, 'A1', 9), (13, 'A1', 20);"
            "insert into smt_parametros (integra_epi_almoxarifado, integra_epi_utilizar_estoque, "
            "integra_epi_atendido_morvanta, codDepositoPadrao, codRequisitantePadrao, codAplicacao, codNDO) values "
            "('0', '0', '0', '09', 'REQ01', 'APL01', 'NDO1')");
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when admin may not be there. The test's own
        // connection is then closed before the base class cleans up, so it is not left open on
        // what is being removed.
        if (admin)
            erp.remover(*admin);
        conexao.reset();
        PoolTeste::TearDown();
    }

    // The ERP stand-in, with the EPI link on.
    void ligarErp(const std::string& prefixo = "")
    {
        // The name carries the test's schema, which keeps the ERP database of this test apart from
        // others.
        erp.criar(*admin, "erp_" + esquema, prefixo);
        erp.conexao->Execute("insert into " + (prefixo.empty() ? erp.login : LowerCase(prefixo)) +
                             ".mrv_estoque values ('001', '001', '01', 'Depósito Central', 'P-LUVA', 40), "
                             "('001', '001', '01', 'Depósito Central', 'P-OCULOS', 4), "
                             "('001', '001', '01', 'Depósito Central', 'P-BOTA', 30), "
                             "('001', '001', '09', 'Depósito Padrão', 'P-LUVA', 7), "
                             "('002', '009', '01', 'Loja', 'P-LUVA', 12)");
        // The row is replaced rather than added to, so the operations find just this ERP's host,
        // login and prefix.
        conexao->Execute("delete from fp_parametros_gerais");
        conexao->Execute("insert into fp_parametros_gerais (mrv_Host, mrv_Usuario, mrv_Senha, "
                         "instanciaIntegracaoContabil, intUsuSistema) values ('" +
                         erp.host() + "', '" + erp.login + "', '" + erp.senha + "', " +
                         (prefixo.empty() ? "null" : "'" + prefixo + "'") + ", '0')");
        conexao->Execute("update smt_parametros set integra_epi_almoxarifado = '1'");
    }
    // The ERP schema when no prefix is set. With a prefix the tables live in the prefix's schema
    // in lower case, so that test names it directly.
    std::string esq() const { return erp.login; }

    // A request that passes the validation when its items do; the tests change one member at a
    // time. codAplicacao is empty so that the default application applies, and the changing tests
    // add the id themselves.
    std::map<std::string, std::string> novo(const std::string& lista, const std::string& pessoa = "2")
    {
        return {{"idPessoa", pessoa},
                {"idRequisitante", "1"},
                {"nome", "Requisição de teste"},
                {"dataRequisicao", "2026-01-05"},
                {"observacoes", "Obs"},
                {"codAplicacao", ""},
                {"itens", lista}};
    }

    // A stored request with its items (ids 100 + n), straight into the tables.
    int armazenar(const std::vector<std::pair<int, int>>& epiQtd, const std::string& codigoMrv = "")
    {
        // The id is fixed at 900, so a test can store a second one only after deleting the first.
        // An empty codigoMrv gives null, which means not sent to the ERP.
        conexao->Execute("insert into smt_epi_requisicoes (id, nome, dataRequisicao, codErroMrv, idPessoa, "
                         "idRequisitante, codRequisicaoMrv) values (900, 'Guardada', '2026-01-02', '0', 2, 1, " +
                         (codigoMrv.empty() ? std::string("null") : "'" + codigoMrv + "'") + ")");
        // Numbers the items from 100 in the order given: {{10, 2}, {13, 5}} gives item 100 with
        // two of EPI 10 and item 101 with five of EPI 13, both in A1.
        int n = 0;
        for (const auto& [epi, qtd] : epiQtd)
            conexao->Execute("insert into smt_epi_requisicoes_itens (id, qtdRequisitada, codErroMrv, idRequisicao, "
                             "idEPI, codAlmoxarifado) values (" +
                             std::to_string(100 + n++) + ", " + std::to_string(qtd) + ", '0', 900, " +
                             std::to_string(epi) + ", 'A1')");
        return 900;
    }

    // A delivery that serves the request (its responsible professional is left out of the fixture).
    void entregar(int idRequisicao)
    {
        // In this mode PostgreSQL does not fire the triggers that check foreign keys, so the
        // delivery can name professional 1, who has no row.
        conexao->Execute("set session_replication_role = replica");
        conexao->Execute("insert into epi_movimentacao (idPessoa, idItem, quantidade, dataEntrega, dataCadastro, "
                         "idResponsavel, idRequisicao) values (2, 10, 1, current_date, current_date, 1, " +
                         std::to_string(idRequisicao) + ")");
        // Has to be put back: the tests go on using this connection and count on foreign keys
        // refusing a deletion.
        conexao->Execute("set session_replication_role = default");
    }

    std::string valor(const std::string& sql)
    {
        // No row and a null value both read as "<null>", so the text alone does not tell a missing
        // record from an empty column.
        TPgResult r = conexao->executar(sql);
        return r.linhas() == 0 || r.nulo(0, 0) ? "<null>" : r.valor(0, 0);
    }

    ErpTeste erp;
    // The tests' own connection, used to prepare data and to look at what the operations stored.
    std::unique_ptr<TADOConnection> conexao;
};
} // namespace

TEST_F(EpiDb, CriacaoErros001a018)
{
    // A valid item for the unchanged part of the cases: two of item 10 against the 50 in A1.
    const std::string ok = item("", "2", "10", "A1");
    struct Caso
    {
        const char* nome;
        std::map<std::string, std::string> troca;
        Codigos erros;
    };
    const std::string oitenta(80, 'n');
    // Unless noted, a case breaks one rule. A missing EPI also has no stock, hence 010 with 008.
    // The repeat in 015 is the pair of item and warehouse: item 10 may appear in A1 and in A2, but
    // not twice in A1. Names are measured after trimming, so 80 letters between blanks pass, and
    // member names may differ in case but not in order.
    const std::vector<Caso> casos = {
        {"sem colaborador", {{"idPessoa", "0"}}, {"001"}},
        {"colaborador inexistente", {{"idPessoa", "999"}}, {"002"}},
        {"sem requisitante", {{"idRequisitante", ""}}, {"003"}},
        {"requisitante inexistente", {{"idRequisitante", "999"}}, {"004"}},
        {"sem itens", {{"itens", "  "}}, {"005"}},
        {"lista sem itens", {{"itens", "[]"}}, {"005"}},
        {"membros fora de ordem",
         {{"itens", R"([{"qtdRequisitada":"1","id":"","complementoProduto":"","observacoes":"","codErroMrv":"",)"
                    R"("descErroMrv":"","idRequisicao":"","idEPI":"10","codAlmoxarifado":"A1"}])"}},
         {"006"}},
        {"Id com maiúscula",
         {{"itens", R"([{"Id":"","QTDREQUISITADA":"1","complementoProduto":"","observacoes":"","codErroMrv":"",)"
                    R"("descErroMrv":"","idRequisicao":"","IDEPI":"10","codAlmoxarifado":"A1"}])"}},
         {}},
        {"não é lista", {{"itens", R"({"id":""})"}}, {"006"}},
        {"elemento que não é objeto", {{"itens", "[1, " + ok + "]"}}, {"006"}},
        {"oito membros",
         {{"itens", R"([{"id":"","qtdRequisitada":"1","complementoProduto":"","observacoes":"",)"
                    R"("codErroMrv":"","descErroMrv":"","idRequisicao":"","idEPI":"10"}])"}},
         {"006"}},
        {"JSON inválido", {{"itens", "[{"}}, {"006"}},
        {"quantidade 0", {{"itens", itens({item("", "0", "10", "A1")})}}, {"007"}},
        {"quantidade -1", {{"itens", itens({item("", "-1", "10", "A1")})}}, {"007"}},
        {"quantidade 1.5", {{"itens", itens({item("", "1.5", "10", "A1")})}}, {"007"}},
        {"estoque insuficiente", {{"itens", itens({item("", "51", "10", "A1")})}}, {"008"}},
        {"EPI não numérico", {{"itens", itens({item("", "1", "x", "A1")})}}, {"009"}},
        {"EPI inexistente", {{"itens", itens({item("", "1", "999", "A1")})}}, {"010", "008"}},
        {"almoxarifado vazio", {{"itens", itens({item("", "1", "10", " ")})}}, {"012"}},
        {"almoxarifado inexistente", {{"itens", itens({item("", "1", "10", "ZZ")})}}, {"013"}},
        {"mesmo par duas vezes", {{"itens", itens({ok, item("", "1", "10", "A2"), ok})}}, {"015"}},
        {"nome de 80", {{"nome", "  " + oitenta + "  "}}, {}},
        {"nome de 81", {{"nome", oitenta + "x"}}, {"016"}},
        {"nome em branco", {{"nome", "   "}}, {"016"}},
        {"sem data", {{"dataRequisicao", ""}}, {"017"}},
        {"data inexistente", {{"dataRequisicao", "2024-02-30"}}, {"017"}},
    };
    for (const Caso& c : casos)
    {
        // Built afresh for each case, so one case's change does not leak into the next.
        auto p = novo(itens({ok}));
        for (const auto& [n, v] : c.troca)
            p[n] = v;
        const Execucao e = rodar<TApiEpiIncluirRequisicaoEPIBusiness>(p);
        EXPECT_EQ(e.erros, c.erros) << c.nome;
        EXPECT_EQ(e.status, c.erros.empty()) << c.nome;
    }
    // The two are "Id com maiúscula" and "nome de 80", the cases without an expected code.
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes"), "2") << "só as válidas gravaram";

    // With the EPI link on: the ERP codes of the item and of the warehouse.
    conexao->Execute("update smt_parametros set integra_epi_almoxarifado = '1', codDepositoPadrao = null");
    // Item 12 has no product code, which gives 011. A2 has no depot and the default was just
    // cleared, which gives 014. Just the items are validated, so no ERP is needed here.
    auto p = novo(itens({item("", "1", "12", "A1"), item("", "1", "13", "A2")}));
    EXPECT_EQ(rodar<TApiEpiIncluirRequisicaoEPIBusiness>(p, true).erros, (Codigos{"011", "014"}));
}

TEST_F(EpiDb, CriacaoGravaUmaTransacaoComOsItens)
{
    // The first item brings an id of 77, which a creation must not use; the second comes without
    // one.
    const Execucao e = rodar<TApiEpiIncluirRequisicaoEPIBusiness>(
        novo(itens({item("77", "2", "10", "A1", "Tamanho G, ação"), item("", "1", "10", "A2")})));
    ASSERT_TRUE(e.status) << e.json;
    // The whole document is the new id: neither errors nor messages go along with a clean save.
    EXPECT_EQ(e.json, R"({"result":)" + std::to_string(e.id) + "}");
    const std::string id = std::to_string(e.id);
    // The empty codAplicacao is stored as null, not as an empty text, and the request starts with
    // error code 0.
    EXPECT_EQ(valor("select nome || '|' || dataRequisicao::date || '|' || codErroMrv || '|' || coalesce(codAplicacao, "
                    "'nulo') || '|' || idPessoa || '|' || idRequisitante from smt_epi_requisicoes where id = " +
                    id),
              "Requisição de teste|2026-01-05|0|nulo|2|1");
    EXPECT_EQ(valor("select string_agg(qtdRequisitada || ':' || coalesce(complementoProduto, '') || ':' || "
                    "codAlmoxarifado || ':' || codErroMrv, ',' order by id) from smt_epi_requisicoes_itens "
                    "where idRequisicao = " +
                    id),
              "2:Tamanho G, ação:A1:0,1::A2:0");
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes_itens where id = 77"), "0") << "o id do item é ignorado";

    // A failure in the middle of the writes leaves nothing behind.
    conexao->Execute("create function falhar() returns trigger language plpgsql as $$ begin "
                     "if new.qtdRequisitada = 3 then raise exception 'recusado'; end if; return new; end $$;"
                     "create trigger falhar before insert on smt_epi_requisicoes_itens for each row "
                     "execute function falhar()");
    // The trigger refuses a quantity of 3, and it is the second item that has it, so the failure
    // comes after earlier rows of the same save were written.
    const Execucao f =
        rodar<TApiEpiIncluirRequisicaoEPIBusiness>(novo(itens({item("", "1", "10", "A1"), item("", "3", "13", "A1")})));
    EXPECT_FALSE(f.status);
    // The one left is the request saved at the start of the test; a save without a single
    // transaction would leave 2.
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes"), "1");
}

// Goes through one request's life in order: not sent, sent to the ERP, then attended. The stages
// build on each other, so the quantities saved in one are the starting point of the next.
TEST_F(EpiDb, AlteracaoErros001a023EEstados)
{
    const int id = armazenar({{10, 2}, {13, 5}});
    const std::string a = item("100", "2", "10", "A1"), b = item("101", "5", "13", "A1");
    // Both stored items must be in the list for an unchanged request, because one left out counts
    // as removed.
    auto base = [&](const std::string& lista) {
        auto p = novo(lista);
        p["id"] = std::to_string(id);
        return p;
    };
    struct Caso
    {
        const char* nome;
        std::map<std::string, std::string> troca;
        Codigos erros;
    };
    // Codes run two ahead of creation's for the same rule, as 001 and 002 are about the id: a zero
    // quantity is 007 there and 009 here. The refused cases leave the request as it was, so they
    // share it; the accepted one changes the items and has to come last.
    const std::vector<Caso> casos = {
        {"sem id", {{"id", "0"}}, {"001"}},
        {"id inexistente", {{"id", "5"}}, {"002"}},
        {"sem colaborador", {{"idPessoa", "-1"}}, {"003"}},
        {"colaborador inexistente", {{"idPessoa", "999"}}, {"004"}},
        {"sem requisitante", {{"idRequisitante", "0"}}, {"005"}},
        {"requisitante inexistente", {{"idRequisitante", "999"}}, {"006"}},
        {"sem itens", {{"itens", ""}}, {"007"}},
        {"fora de ordem", {{"itens", "[{\"qtdRequisitada\":\"1\"}]"}}, {"008"}},
        {"quantidade 0", {{"itens", itens({item("100", "0", "10", "A1"), b})}}, {"009"}},
        {"estoque", {{"itens", itens({item("100", "60", "10", "A1"), b})}}, {"010"}},
        {"EPI não numérico", {{"itens", itens({item("100", "1", "", "A1"), b})}}, {"011"}},
        {"EPI inexistente", {{"itens", itens({item("100", "1", "998", "A1"), b})}}, {"012", "010"}},
        {"almoxarifado vazio", {{"itens", itens({item("100", "1", "10", ""), b})}}, {"014"}},
        {"almoxarifado inexistente", {{"itens", itens({item("100", "1", "10", "QQ"), b})}}, {"015"}},
        {"par repetido", {{"itens", itens({a, item("101", "1", "10", "A1")})}}, {"017"}},
        {"nome", {{"nome", std::string(81, 'x')}}, {"018"}},
        {"data", {{"dataRequisicao", "05/01/2026"}}, {"019"}},
        {"remove, acrescenta e muda", {{"itens", itens({a, item("0", "1", "11", "A1")})}}, {}},
    };
    for (const Caso& c : casos)
    {
        auto p = base(itens({a, b}));
        for (const auto& [n, v] : c.troca)
            p[n] = v;
        const Execucao e = rodar<TApiEpiAlterarRequisicaoEPIBusiness>(p);
        EXPECT_EQ(e.erros, c.erros) << c.nome;
    }
    // The last case saved: item 101 removed, 100 kept, a new item added.
    EXPECT_EQ(valor("select string_agg(idEPI || ':' || qtdRequisitada || ':' || codErroMrv, ',' order by idEPI) "
                    "from smt_epi_requisicoes_itens where idRequisicao = 900"),
              "10:2:0,11:1:0");
    // Item 100 still has its id: a kept item is updated in place, not deleted and written again.
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes_itens where id = 100"), "1");
    // The new item's id comes from the database, and the next stages need it to name the item as
    // an existing one.
    const std::string novoId = valor("select id from smt_epi_requisicoes_itens where idEPI = 11");
    const std::string c = item(novoId, "1", "11", "A1");

    // Sent to the ERP: no removing, no adding, no lowering; raising is allowed.
    conexao->Execute("update smt_epi_requisicoes set codRequisicaoMrv = '00000001' where id = 900");
    // "troca por um novo" and "id de outra requisição" keep the list at two items, so comparing
    // counts alone would miss them. Lowering 2 to 1 gives 022; raising to 3 is saved, which the
    // next stage relies on. The link is off here, so it is the stored ERP code that brings these
    // rules in.
    const std::vector<Caso> integrada = {
        {"remove", {{"itens", itens({a})}}, {"021"}},
        {"acrescenta", {{"itens", itens({a, c, item("", "1", "13", "A1")})}}, {"021"}},
        {"troca por um novo", {{"itens", itens({a, item("", "1", "13", "A1")})}}, {"021"}},
        {"id de outra requisição", {{"itens", itens({a, item("5", "1", "13", "A1")})}}, {"021"}},
        {"diminui", {{"itens", itens({item("100", "1", "10", "A1"), c})}}, {"022"}},
        {"aumenta", {{"itens", itens({item("100", "3", "10", "A1"), c})}}, {}},
    };
    for (const Caso& k : integrada)
        EXPECT_EQ(rodar<TApiEpiAlterarRequisicaoEPIBusiness>(base(k.troca.at("itens"))).erros, k.erros) << k.nome;

    // Attended: nothing changes.
    entregar(900);
    // The last case sends the quantities just as they are stored and is still refused, with one
    // 020 for each of its two items; a changed set of items gives a single 020.
    const std::vector<Caso> atendida = {
        {"remove", {{"itens", itens({a})}}, {"020"}},
        {"acrescenta", {{"itens", itens({a, c, item("", "1", "13", "A1")})}}, {"020"}},
        {"qualquer item", {{"itens", itens({item("100", "3", "10", "A1"), c})}}, {"020", "020"}},
    };
    for (const Caso& k : atendida)
        EXPECT_EQ(rodar<TApiEpiAlterarRequisicaoEPIBusiness>(base(k.troca.at("itens"))).erros, k.erros) << k.nome;
    // Still the 3 saved by the accepted raise, so the refused lists of the attended stage wrote
    // nothing.
    EXPECT_EQ(valor("select qtdRequisitada from smt_epi_requisicoes_itens where id = 100"), "3");
}

TEST_F(EpiDb, ExclusaoCodigosEDocumento)
{
    // The whole document is compared here, so this also fixes the error's text and its reference,
    // which is the operation's name.
    const Execucao semId = rodar<TApiEpiExcluirRequisicaoEPIBusiness>({{"id", "0"}});
    EXPECT_EQ(semId.json, R"({"_erro":[["001","ID do registro não informado",)"
                          R"("TApiEpiExcluirRequisicaoEPIBusiness"]],"result":false})");
    EXPECT_EQ(rodar<TApiEpiExcluirRequisicaoEPIBusiness>({{"id", "5"}}).erros, Codigos{"002"});

    // The extra table refers to the request without a cascade, so the database itself refuses the
    // deletion, and that comes back as 004.
    armazenar({{10, 1}});
    conexao->Execute("create table bloqueio (id integer references smt_epi_requisicoes (id))");
    conexao->Execute("insert into bloqueio values (900)");
    EXPECT_EQ(rodar<TApiEpiExcluirRequisicaoEPIBusiness>({{"id", "900"}}).erros, Codigos{"004"});
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes_itens"), "1") << "a recusa não apaga os itens";
    // The blocking row goes first, so the 003 expected next comes from the delivery alone.
    conexao->Execute("delete from bloqueio");

    // From here the operation's own check finds the delivery and answers 003, before the database
    // has to refuse.
    entregar(900);
    EXPECT_TRUE(ExisteMovimentacaoRequisicao(900));
    EXPECT_EQ(rodar<TApiEpiExcluirRequisicaoEPIBusiness>({{"id", "900"}}).erros, Codigos{"003"});
    conexao->Execute("delete from epi_movimentacao");

    const Execucao ok = rodar<TApiEpiExcluirRequisicaoEPIBusiness>({{"id", "900"}});
    EXPECT_TRUE(ok.status);
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes_itens"), "0") << "os itens vão junto";
}

// A request owns its items: deleting it takes them. A delivery is the store's stock history and keeps the request it
// served: the database refuses that deletion whoever asks, also when the delivery is recorded after the deletion's own
// check (as the store's desktop may record it meanwhile), and then the request, its items and the delivery all stay.
TEST_F(EpiDb, ExclusaoLevaOsItensEGuardaAsEntregas)
{
    armazenar({{10, 1}, {13, 2}});
    entregar(900);
    // Plain SQL, without the operation: the foreign key of the delivery protects the request
    // whoever deletes it, and the items that would have gone with it are still there.
    EXPECT_THROW(conexao->Execute("delete from smt_epi_requisicoes where id = 900"), std::exception);
    EXPECT_EQ(valor("select count(*) from epi_movimentacao where idRequisicao = 900"), "1");
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes_itens where idRequisicao = 900"), "2");
    conexao->Execute("delete from epi_movimentacao");

    // The trigger below inserts its delivery with foreign keys in force, so professional 1 must
    // exist here, unlike in entregar().
    inserirLinhaTeste(*conexao, esquema, "smt_profissionais", {{"id", "1"}});
    conexao->Execute("create function entregaNoMeio() returns trigger language plpgsql as $$ begin "
                     "insert into epi_movimentacao (idPessoa, idItem, quantidade, dataEntrega, dataCadastro, "
                     "idResponsavel, idRequisicao) values (2, 10, 1, current_date, current_date, 1, old.id); "
                     "return old; end $$;"
                     "create trigger entregaNoMeio before delete on smt_epi_requisicoes for each row "
                     "execute function entregaNoMeio()");
    // No delivery exists when the operation checks, so it goes on to delete; the trigger then adds
    // one and the foreign key refuses. The answer is therefore the database's 004 and not 003.
    EXPECT_EQ(rodar<TApiEpiExcluirRequisicaoEPIBusiness>({{"id", "900"}}).erros, Codigos{"004"});
    EXPECT_EQ(valor("select (select count(*) from smt_epi_requisicoes) || '/' || (select count(*) from "
                    "smt_epi_requisicoes_itens) || '/' || (select count(*) from epi_movimentacao)"),
              "1/2/0")
        << "a exclusão recusada desfaz tudo, a entrega do meio junto";
    // With the trigger gone and no delivery left, the same call must succeed, so the refusal left
    // nothing behind that blocks it.
    conexao->Execute("drop trigger entregaNoMeio on smt_epi_requisicoes");

    EXPECT_TRUE(rodar<TApiEpiExcluirRequisicaoEPIBusiness>({{"id", "900"}}).status);
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes_itens"), "0") << "os itens vão com a requisição";
}

TEST_F(EpiDb, ConsultasEMatrizDeEstados)
{
    EXPECT_FALSE(IsEPIIntegradoMrv());
    // The stock switch gets 'S' to show that a value other than '1' leaves it off, while the link
    // itself is turned on.
    conexao->Execute("update smt_parametros set integra_epi_almoxarifado = '1', integra_epi_utilizar_estoque = 'S'");
    EXPECT_TRUE(IsEPIIntegradoMrv());
    EXPECT_FALSE(EstoqueIntegradoMorvanta()) << "só 1 liga";
    EXPECT_EQ(GetCodigoAlmoxarifadoMorvanta("A1"), "01");
    EXPECT_EQ(GetCodigoAlmoxarifadoMorvanta("A2"), "09") << "sem depósito, o padrão";
    // Item 12 has no product code and id 12345 does not exist: the lookups answer with an empty
    // text and 0 instead of failing.
    EXPECT_EQ(GetCodigoEPIMorvanta(12), "");
    EXPECT_EQ(GetQuantidadeQuantidadeRequisitada(12345), 0);
    conexao->Execute("delete from smt_parametros");
    EXPECT_FALSE(IsEPIIntegradoMrv()) << "sem linha, desligada";
    // A2 depends on the default depot, which went away with the parameter row, so nothing is left
    // to answer.
    EXPECT_EQ(GetCodigoAlmoxarifadoMorvanta("A2"), "");

    armazenar({{10, 2}, {13, 1}});
    EXPECT_TRUE(RequisicaoExiste(900));
    // Being sent is told by the stored ERP code: false while it is null, true after the update
    // below.
    EXPECT_FALSE(RequisicaoIntegrada(900));
    EXPECT_EQ(GetQuantidadeItensRequisicao(900), 2);
    EXPECT_EQ(GetQuantidadeQuantidadeRequisitada(100), 2);
    conexao->Execute("update smt_epi_requisicoes set codRequisicaoMrv = '00000009' where id = 900");
    EXPECT_TRUE(RequisicaoIntegrada(900));
    EXPECT_FALSE(ExisteMovimentacaoRequisicao(900));
}

TEST_F(EpiDb, ErpItemRecusadoDesfazARequisicao)
{
    ligarErp();
    // Makes the ERP refuse the second of the three items, so one has already been taken when the
    // refusal comes.
    erp.conexao->Execute("insert into " + esq() + ".mrv_produto_recusado values ('P-OCULOS', 120)");
    const Execucao e = rodar<TApiEpiIncluirRequisicaoEPIBusiness>(
        novo(itens({item("", "2", "10", "A1"), item("", "1", "11", "A1"), item("", "3", "13", "A1")})));
    // The portal's save succeeds although the ERP refused: the refusal comes back as a message,
    // not as an error, and the request stays stored.
    ASSERT_TRUE(e.status) << e.json;
    ASSERT_EQ(e.mensagens.size(), 1u) << e.json;
    EXPECT_EQ(e.mensagens[0], "018: Ocorreu um erro na integração de um ou mais itens de EPI. (120 - Produto "
                              "bloqueado para requisição.)\rSolução: Desbloqueie o produto no cadastro de produtos.");
    const std::string id = std::to_string(e.id);
    // Without an ERP code the request counts as not sent, and the -1 records that the sending
    // failed.
    EXPECT_EQ(valor("select coalesce(codRequisicaoMrv, 'nulo') || '|' || codErroMrv || '|' || descErroMrv from "
                    "smt_epi_requisicoes where id = " +
                    id),
              "nulo|-1|Erro na integração de um ou mais itens de EPI");
    // The cause is kept on the refused item alone; the items before and after it keep code 0.
    EXPECT_EQ(valor("select string_agg(codErroMrv || ':' || coalesce(descErroMrv, ''), ',' order by id) from "
                    "smt_epi_requisicoes_itens where idRequisicao = " +
                    id),
              "0:,120:Produto bloqueado para requisição.,0:");
    // The ERP must not be left with a requisition holding some of the items, so the whole of it is
    // taken back.
    EXPECT_EQ(erp.valor("select count(*) from " + esq() + ".mrv_requisicao"), "0") << "a requisição foi excluída";
}

TEST_F(EpiDb, ErpEnviaAplicacaoOrigemAtributosEDepositos)
{
    ligarErp();
    // The first attribute names a real column of pessoas; the second carries SQL after one. The
    // names come from a parameter table, so the link has to check them against the real columns
    // before using them.
    conexao->Execute("update smt_parametros set codAtributo1 = 'MATR', campoAtributo1 = 'codigo', "
                     "codAtributo2 = 'X', campoAtributo2 = 'nome; drop table pessoas'");
    const Execucao e = rodar<TApiEpiIncluirRequisicaoEPIBusiness>(
        novo(itens({item("", "2", "10", "A1", "Punho longo"), item("", "1", "10", "A2")})));
    ASSERT_TRUE(e.status) << e.json;
    EXPECT_TRUE(e.mensagens.empty()) << e.json;
    const std::string codigo =
        valor("select codRequisicaoMrv from smt_epi_requisicoes where id = " + std::to_string(e.id));
    // Other tests check this same length of 8 to tell that a request was integrated.
    EXPECT_EQ(codigo.size(), 8u);
    // APL01 comes from the parameters and goes to the ERP, as the next check shows, but the
    // portal's own record keeps its null.
    EXPECT_EQ(valor("select coalesce(codAplicacao, 'nulo') from smt_epi_requisicoes"), "nulo");
    EXPECT_EQ(erp.valor("select empresa || filial || '|' || aplicacao || '|' || requisitante || '|' || origem || "
                        "'|' || data_requisicao || '|' || ndo || '|' || observacao from " +
                        esq() + ".mrv_requisicao where requisicao = '" + codigo + "'"),
              "001001|APL01|REQ01|59|2026-01-05|NDO1|Obs");
    // A1 is sent as its depot 01, A2 as the default 09, and the unit comes from the item's
    // catalogue entry.
    EXPECT_EQ(erp.valor("select string_agg(deposito || ':' || produto || ':' || qtd_requisitada::int || ':' || "
                        "coalesce(complemento, '') || ':' || unimed, ',' order by indice) from " +
                        esq() + ".mrv_requisicao_item"),
              "01:P-LUVA:2:Punho longo:PAR,09:P-LUVA:1::PAR")
        << "um almoxarifado sem depósito usa o padrão";
    // MATR carries the code of person 2. X is still sent for both items, with no content, as its
    // column was not accepted.
    EXPECT_EQ(erp.valor("select string_agg(tipo_atributo || '=' || coalesce(conteudo, ''), ',') from " + esq() +
                        ".mrv_atributo_item"),
              "MATR=2,X=,MATR=2,X=")
        << "uma coluna que não é de pessoas não vira SQL";
    // All four people are still there, so the text after the semicolon did not run.
    EXPECT_EQ(valor("select count(*) from pessoas"), "4");
}

TEST_F(EpiDb, ErpCodigosDaPessoaEPrefixo)
{
    ligarErp("ERP");
    struct Caso
    {
        const char* pessoa;
        const char* empresaFilial; // in the ERP; empty: not sent
        const char* codErro;
    };
    // Person 2 gets the codes from hierarchy H1. Person 4 belongs to H2, which has none, and gets
    // them from store 50. Person 3 has neither, so the request is saved but not sent.
    const Caso casos[] = {{"2", "001001", "0"}, {"4", "002009", "0"}, {"3", "", "-1"}};
    for (const Caso& c : casos)
    {
        const Execucao e =
            rodar<TApiEpiIncluirRequisicaoEPIBusiness>(novo(itens({item("", "1", "10", "A1")}), c.pessoa));
        // Also expected for the person without codes: a sending that cannot be done does not stop
        // the portal's save.
        ASSERT_TRUE(e.status) << c.pessoa << e.json;
        const std::string id = std::to_string(e.id);
        EXPECT_EQ(valor("select codErroMrv from smt_epi_requisicoes where id = " + id), c.codErro) << c.pessoa;
        const std::string codigo = valor("select codRequisicaoMrv from smt_epi_requisicoes where id = " + id);
        // With the prefix "ERP" the requisitions are in the schema erp, which is why the query
        // does not use esq().
        if (*c.empresaFilial)
            EXPECT_EQ(erp.valor("select empresa || filial from erp.mrv_requisicao where requisicao = '" + codigo + "'"),
                      c.empresaFilial)
                << c.pessoa;
        else
        {
            EXPECT_EQ(codigo, "<null>");
            EXPECT_EQ(valor("select descErroMrv from smt_epi_requisicoes where id = " + id),
                      "A hierarquia do colaborador informado está desativada para integração");
        }
    }
    // The prefix loses its dot and is joined by an underscore, all in lower case; an empty one
    // adds nothing. One that is not a plain name gives an empty call name, as it would become part
    // of the SQL.
    EXPECT_EQ(TIntegracaoEPIMorvanta::nomeChamada("ERP.", "PCK_MRV_REQUISICAO", "GeraRequisicao"),
              "erp_pck_mrv_requisicao.gerarequisicao");
    EXPECT_EQ(TIntegracaoEPIMorvanta::nomeChamada("", "PCK_MRV_REQUISICAO", "GeraRequisicao"),
              "pck_mrv_requisicao.gerarequisicao");
    EXPECT_EQ(TIntegracaoEPIMorvanta::nomeChamada("x;drop", "PCK_MRV_REQUISICAO", "GeraRequisicao"), "");
}

TEST_F(EpiDb, ErpQuantidadeAumentadaEDiminuidaEExclusao)
{
    ligarErp();
    const Execucao e =
        rodar<TApiEpiIncluirRequisicaoEPIBusiness>(novo(itens({item("", "2", "10", "A1"), item("", "5", "13", "A1")})));
    ASSERT_TRUE(e.status) << e.json;
    const std::string id = std::to_string(e.id);
    // Ids grow in the order of the list, so the lowest is the P-LUVA item and the highest the
    // P-BOTA one.
    const std::string i1 = valor("select min(id) from smt_epi_requisicoes_itens where idRequisicao = " + id);
    const std::string i2 = valor("select max(id) from smt_epi_requisicoes_itens where idRequisicao = " + id);
    // Sends both items with their ids, so a call changes quantities alone and does not count as
    // removing or adding an item.
    auto alterar = [&](const std::string& q1, const std::string& q2) {
        auto p = novo(itens({item(i1, q1, "10", "A1"), item(i2, q2, "13", "A1")}));
        p["id"] = id;
        return rodar<TApiEpiAlterarRequisicaoEPIBusiness>(p);
    };
    const std::string qtdErp = "select string_agg(produto || ':' || qtd_requisitada::int, ',' order by indice) from " +
                               esq() + ".mrv_requisicao_item";
    EXPECT_TRUE(alterar("5", "5").erros.empty());
    EXPECT_EQ(erp.valor(qtdErp), "P-LUVA:5,P-BOTA:5") << "o aumento vai ao Morvanta";
    // Measured against the 5 just saved: the original quantity of 2 is now a lowering and is
    // refused.
    EXPECT_EQ(alterar("2", "5").erros, Codigos{"022"});

    // The ERP refuses the raise: the portal keeps the earlier quantity.
    erp.conexao->Execute("insert into " + esq() + ".mrv_produto_recusado values ('P-BOTA', 120)");
    // P-LUVA stays at 5, so the refused product is the one being raised, from 5 to 9. The change
    // ends with a good status and a message.
    const Execucao recusa = alterar("5", "9");
    EXPECT_TRUE(recusa.status);
    ASSERT_EQ(recusa.mensagens.size(), 1u);
    EXPECT_NE(recusa.mensagens[0].find("023: Erros ocorridos na integração da requisição: Package: "
                                       "PCK_MRV_REQUISICAO.AlteraItemRequisicao\nErro: 120 - Produto bloqueado"),
              std::string::npos)
        << recusa.mensagens[0];
    // Portal and ERP agree again on 5; keeping the 9 here would leave the two apart.
    EXPECT_EQ(valor("select qtdRequisitada from smt_epi_requisicoes_itens where id = " + i2), "5");
    EXPECT_EQ(erp.valor(qtdErp), "P-LUVA:5,P-BOTA:5");

    // Deleting: an ERP refusal keeps the request; then both go.
    erp.conexao->Execute("update " + esq() + ".mrv_requisicao set situacao = 'A'");
    const Execucao refusada = rodar<TApiEpiExcluirRequisicaoEPIBusiness>({{"id", id}});
    // Unlike a failed sending, an ERP refusal to delete is an error: deleting just the portal's
    // side would leave a requisition in the ERP without its request.
    EXPECT_FALSE(refusada.status);
    EXPECT_EQ(refusada.erros, Codigos{"005"});
    ASSERT_EQ(refusada.mensagens.size(), 1u);
    EXPECT_NE(refusada.mensagens[0].find("Requisição já atendida."), std::string::npos);
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes"), "1");
    // Putting the state back lets the same deletion through, and both sides go.
    erp.conexao->Execute("update " + esq() + ".mrv_requisicao set situacao = 'P'");
    EXPECT_TRUE(rodar<TApiEpiExcluirRequisicaoEPIBusiness>({{"id", id}}).status);
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes"), "0");
    EXPECT_EQ(erp.valor("select count(*) from " + esq() + ".mrv_requisicao"), "0");

    // A request never sent is still deleted with the link on.
    armazenar({{10, 1}});
    // Stored without an ERP code, so there is nothing to delete over there and the link being on
    // must not block it. It also frees id 900 for the next step.
    EXPECT_TRUE(rodar<TApiEpiExcluirRequisicaoEPIBusiness>({{"id", "900"}}).status);
    // A request whose sending failed is sent again when saved.
    const int guardada = armazenar({{10, 1}});
    // Error code 120 with no ERP code is the state a refused sending leaves; the quantity is not
    // changed below, so the new sending comes from that state.
    conexao->Execute("update smt_epi_requisicoes set codErroMrv = '120' where id = 900");
    auto p = novo(itens({item("100", "1", "10", "A1")}));
    p["id"] = std::to_string(guardada);
    EXPECT_TRUE(rodar<TApiEpiAlterarRequisicaoEPIBusiness>(p).status);
    // Reads as error code 0 followed by a code of 8 characters: the request has now been
    // integrated.
    EXPECT_EQ(valor("select codErroMrv || length(codRequisicaoMrv) from smt_epi_requisicoes where id = 900"), "08");
}

TEST_F(EpiDb, ErpVersaoEstoqueEFalhas)
{
    EXPECT_LT(TIntegracaoEPIMorvanta::compararVersoes("5.18.99", "5.19.00"), 0);
    EXPECT_EQ(TIntegracaoEPIMorvanta::compararVersoes("5.19.00", "5.19.00"), 0);
    EXPECT_GT(TIntegracaoEPIMorvanta::compararVersoes("10.00.00", "5.19.00"), 0);
    // Part by part, 2 is less than 19; compared as text, "5.2" would come after "5.19.00".
    EXPECT_LT(TIntegracaoEPIMorvanta::compararVersoes("5.2", "5.19.00"), 0) << "números, não texto";
    ligarErp();
    conexao->Execute("update smt_parametros set integra_epi_utilizar_estoque = '1'");
    struct Caso
    {
        std::vector<std::string> versoes;
        bool aceita;
    };
    // 5.19.00 itself is enough. With two rows the older one does not spoil the newer 10.00.00,
    // which as text would sort before it, and a table without rows is accepted as well.
    const Caso casos[] = {{{"5.18.99"}, false}, {{"5.19.00"}, true}, {{"10.00.00", "5.18.99"}, true}, {{}, true}};
    for (const Caso& c : casos)
    {
        // Emptied first, as the rows of the case before would otherwise decide this one.
        erp.conexao->Execute("delete from " + esq() + ".mrv_versao_morvanta");
        for (const auto& v : c.versoes)
            erp.conexao->Execute("insert into " + esq() + ".mrv_versao_morvanta values ('" + v + "')");
        // Drops notices left by earlier steps, so the check further down sees just what this link
        // might raise.
        contexto.retirarAvisos();
        TIntegracaoEPIMorvanta link(2, "");
        link.SetCodigoProduto("P-LUVA");
        const auto lista = link.GetAlmoxarifadosMorvanta(true);
        EXPECT_TRUE(contexto.retirarAvisos().empty()) << "o aviso é da página, não do vínculo";
        // A refused version gives a null list, so the rest of the loop uses lista in accepted
        // cases alone.
        EXPECT_EQ(lista != nullptr, c.aceita) << (c.versoes.empty() ? "vazia" : c.versoes[0]);
        if (!c.aceita)
        {
            // The reason is the link's one failure: its error line, its code and its description.
            ASSERT_EQ(link.GetErros().size(), 1u);
            // rfind with position 0 asks whether the line starts with this text; what follows is
            // left open.
            EXPECT_EQ(link.GetErros()[0].rfind("Versão inválida do Morvanta Daltrevo! (5.18.99)", 0), 0u);
            EXPECT_EQ(link.GetCodigoErro(), -1);
            EXPECT_EQ(link.GetDescricaoErro(), link.GetErros()[0]);
            continue;
        }
        std::vector<std::string> linhas;
        for (lista->First(); !lista->Eof(); lista->Next())
            linhas.push_back(
                lista->FieldByName("codigo").AsString() + "/" + lista->FieldByName("codigoKV9").AsString() + "/" +
                lista->FieldByName("descricao").AsString() + "/" + lista->FieldByName("quantidade").AsString());
        // Depot 01 is matched to warehouse A1 and takes the portal's description, with the ERP's
        // 40. Depot 09 has no warehouse here, so its code is blanks and the ERP's description
        // stays. The 12 of company 002 do not appear, as person 2 belongs to 001/001.
        EXPECT_EQ(linhas, (std::vector<std::string>{"01/A1/Central/40", "09/   /Depósito Padrão/7"}));
    }
    // Stock from the ERP: 40 in depot 01 for the employee's company and branch.
    EXPECT_EQ(rodar<TApiEpiIncluirRequisicaoEPIBusiness>(novo(itens({item("", "41", "10", "A1")})), true).erros,
              Codigos{"008"});
    // Exactly the 40 is still accepted and 41 was refused, although the portal's own balance of 50
    // would have allowed both.
    EXPECT_TRUE(rodar<TApiEpiIncluirRequisicaoEPIBusiness>(novo(itens({item("", "40", "10", "A1")})), true).status);
    // Without the view the stock cannot be read. The failure is told by 018, and the quantity is
    // treated as not available, hence 008 even for a single unit.
    erp.conexao->Execute("drop view " + esq() + ".vw_consulta_prod_kv9");
    EXPECT_EQ(rodar<TApiEpiIncluirRequisicaoEPIBusiness>(novo(itens({item("", "1", "10", "A1")})), true).erros,
              (Codigos{"018", "008"}));
}

TEST_F(EpiDb, SemItensNadaVaiAoErpELigacaoCaidaOuFalhaNaoDeixamMeiaGravacao)
{
    ligarErp();
    const std::string requisicoesErp = "select count(*) from " + esq() + ".mrv_requisicao";
    // A list without items is refused with its message: nothing is stored, nothing reaches the ERP.
    const Execucao vazia = rodar<TApiEpiIncluirRequisicaoEPIBusiness>(novo("[]"));
    EXPECT_FALSE(vazia.status);
    EXPECT_EQ(vazia.erros, Codigos{"005"});
    EXPECT_NE(vazia.json.find("Nenhum item da requisição foi informado"), std::string::npos) << vazia.json;
    // Both sides are counted, as a request without items must not reach the ERP even if the portal
    // refused it later.
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes"), "0");
    EXPECT_EQ(erp.valor(requisicoesErp), "0");

    // The ERP connection stays open between saves, as on a portal serving all day; the ERP's server drops it.
    struct TDonoErp
    {
        // Holds the shared ERP connection for the life of dono, so that it is not let go between
        // the saves; the destructor gives it back under the same owner.
        TDonoErp() { TSafeConnectionMorvanta::GetInstance(this); }
        ~TDonoErp() { TSafeConnectionMorvanta::ReleaseInstance(this); }
    } dono;
    const auto umItem = novo(itens({item("", "1", "10", "A1")}));
    // Opens the connection that the next statement cuts off.
    ASSERT_TRUE(rodar<TApiEpiIncluirRequisicaoEPIBusiness>(umItem).status);
    // Ends the ERP database's sessions except the test's own, which it still needs. The 10000
    // makes PostgreSQL wait up to that many milliseconds for each to end, so the next save really
    // meets a dead connection.
    admin->executar("select pg_terminate_backend(pid, 10000) from pg_stat_activity where datname = '" + erp.banco +
                    "' and pid <> " + std::to_string(erp.conexao->backendPid()));
    const Execucao depois = rodar<TApiEpiIncluirRequisicaoEPIBusiness>(umItem);
    ASSERT_TRUE(depois.status) << depois.json;
    EXPECT_TRUE(depois.mensagens.empty()) << depois.json;
    EXPECT_EQ(valor("select codErroMrv || length(codRequisicaoMrv) from smt_epi_requisicoes where id = " +
                    std::to_string(depois.id)),
              "08")
        << "a gravação seguinte reconecta e integra";
    // One requisition from before the cut and one after it: the retry did not send the second
    // request twice.
    EXPECT_EQ(erp.valor(requisicoesErp), "2");

    // The portal refuses the ERP's outcome after the ERP took the requisition: nothing of this save stays, here or
    // there, and the page says so while the log keeps the cause.
    conexao->Execute("create function recusar() returns trigger language plpgsql as $$ begin "
                     "raise exception 'gravação recusada pelo banco'; end $$;"
                     "create trigger recusar before update on smt_epi_requisicoes for each row "
                     "execute function recusar()");
    std::vector<std::string> log;
    // The logger writes into a local of this test, so it must be taken off before log goes away.
    // No fatal check stands between the two calls that could return early.
    TIWServer::SetLogger([&log](const std::string& linha) { log.push_back(linha); });
    // Built by hand rather than through rodar(), which swallows the exception; here the page's own
    // way of running and reporting the operation is under test.
    TApiEpiIncluirRequisicaoEPIBusiness op;
    op.clearParameters();
    for (const auto& [n, v] : umItem)
        op.addParameter(n, Variant(v));
    // The trigger refuses updates but not inserts, so the request is stored and sent, and the save
    // breaks when the ERP's outcome is written back. The text returned is what the page would
    // show.
    const std::string falha = executarOperacaoEPI(op, false);
    TIWServer::SetLogger(nullptr);
    EXPECT_FALSE(op.getStatus());
    // The page's text starts with this sentence, and the next check makes sure the database's own
    // words are not in it.
    EXPECT_EQ(falha.rfind("Não foi possível salvar a requisição. ", 0), 0u) << falha;
    EXPECT_EQ(falha.find("gravação recusada"), std::string::npos) << "o texto do banco fica no log";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("gravação recusada pelo banco"), std::string::npos) << log[0];
    // The two from the earlier saves: the third was rolled back with its item.
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes"), "2");
    EXPECT_EQ(valor("select count(*) from smt_epi_requisicoes_itens"), "2");
    // A rollback in the portal does not reach the other database, so the requisition there has to
    // be taken back separately; 3 here would mean one was left without a request.
    EXPECT_EQ(erp.valor(requisicoesErp), "2") << "a requisição do Morvanta foi desfeita";
}

TEST_F(EpiDb, DezesseisGravacoesAoMesmoTempo)
{
    ligarErp();
    // Quantities go up to 115 in one request, above the 20 of item 13, so the balances are raised
    // in the portal and in the ERP; no save should fail for lack of stock.
    conexao->Execute("update epi_itens_saldos set quantidade = 1000");
    erp.conexao->Execute("update " + esq() + ".mrv_estoque set qtd_estoque = 1000");
    constexpr int N = 16;
    std::vector<std::thread> threads;
    // Given its full size before the threads start, so it does not move in memory, and a thread
    // writes its own element alone; no lock is needed.
    std::vector<Execucao> resultados(N);
    for (int t = 0; t < N; ++t)
        threads.emplace_back([&, t] {
            // The thread enters under a session name of its own, so the sixteen saves run as
            // sixteen separate users of the portal.
            ContextoTeste::entrar("sessao-epi-" + std::to_string(t));
            resultados[t] = rodar<TApiEpiIncluirRequisicaoEPIBusiness>(novo(
                itens({item("", std::to_string(t + 1), "10", "A1"), item("", std::to_string(100 + t), "13", "A1")})));
        });
    // All threads are finished before a result is read, and the checks run on the main thread.
    for (auto& t : threads)
        t.join();
    for (int t = 0; t < N; ++t)
    {
        ASSERT_TRUE(resultados[t].status) << resultados[t].json;
        // Follows the stored code to the ERP. Quantities differ from thread to thread, 1 and 100
        // for the first and 16 and 115 for the last, so a code or an item that ended up in another
        // thread's request would show.
        const std::string codigo =
            valor("select codRequisicaoMrv from smt_epi_requisicoes where id = " + std::to_string(resultados[t].id));
        EXPECT_EQ(erp.valor("select string_agg(produto || ':' || qtd_requisitada::int, ',' order by indice) from " +
                            esq() + ".mrv_requisicao_item where requisicao = '" + codigo + "'"),
                  "P-LUVA:" + std::to_string(t + 1) + ",P-BOTA:" + std::to_string(100 + t));
    }
}
