// The save of a manager's EPI request of 20 items with the ERP link on: the request and its items written in one
// transaction on the portal's database, with the requisition, its 20 items and the final commit on the ERP's (the
// stand-in of tests/support/erp in a database and login of its own) in between. Ours: the create operation as the
// request page runs it, through the pool and the shared ERP connection. Raw: what a careful hand-written libpq
// program needs for the same save on the portal's database, each statement prepared once: the parameters, the two
// people, the items with their stock and the warehouse read in three statements, the request and its items
// inserted in two, the ERP's outcome written in two; the ERP's package calls, which are the ERP's own protocol, are
// the ones our side made, recorded once and prepared. The statements per save and the p95s of single saves, the two
// sides interleaved, and their ratio are printed (goals: 30 statements or fewer, ratio 1.5 or less). Needs the PG*
// variables of scripts/pg; the user must be allowed to create databases and roles.
#include "ErpTeste.h"
#include "ExecutarBench.h"
#include "ObservadorProcesso.h"
#include "PgBench.h"
#include "RelatorMediana.h"
#include "sApiEpiBusiness.h"
#include "uContextoPortal.h"
#include "uPoolConexao.h"
#include "uSafeConnection.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace
{

const std::string ESQUEMA = "bench_epi_" + std::to_string(getpid());
constexpr int kItens = 20;

struct SessaoBench : IContextoPortal
{
    std::string getChaveSessao() override { return "bench"; }
} gSessao;

std::unique_ptr<TADOConnection> gConexao;
TADOConnection gAdmin;
ErpTeste gErp;
PGconn* gRaw = nullptr;
PGconn* gRawErp = nullptr;
std::unique_ptr<TReproducaoRaw> gReproducaoErp;
std::vector<TInstrucaoRaw> gInstrucoes, gInstrucoesErp;
std::string gItens;
int gIdGravado = 0;
// Holds the shared ERP connection open for the whole run, as a portal serving requests all day does.
const int gDonoErp = 0;
TSafeConnectionMorvanta* gConexaoErp = nullptr;

std::string item(int epi)
{
    TJson o = TJson::object();
    o["id"] = "";
    o["qtdRequisitada"] = std::to_string(1 + epi % 3);
    o["complementoProduto"] = "Tamanho " + std::to_string(epi);
    o["observacoes"] = "";
    o["codErroMrv"] = "0";
    o["descErroMrv"] = "";
    o["idRequisicao"] = "";
    o["idEPI"] = std::to_string(epi);
    o["codAlmoxarifado"] = "A1";
    return o.dump();
}

void preparar()
{
    gConexao = montarEsquemaBench(ESQUEMA);
    gConexao->Execute(
        "insert into hierarquias (codigo, nome, ctb_codEmpresa, ctb_codFilial) values ('H1', 'Matriz', '001', '001');"
        "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, codHierarquia) values "
        "(1, '1', 'GESTORA DA CARGA', 'F', '0', 'H1'), (2, '2', 'MEMBRO DA CARGA', 'F', '0', 'H1');"
        "insert into epi_grupos (id, nome) values (1, 'Proteção');"
        "insert into epi_itens (id, idGrupo, nome, unidade, codProduto, dataCadastro) select k, 1, 'EPI ' || k, "
        "'UN', 'P-' || k, current_date from generate_series(1, " +
        std::to_string(kItens) +
        ") k;"
        "insert into smt_almoxarifados (codigo, descricao, codHierarquia, int_codAlmoxarifado) values "
        "('A1', 'Central', 'H1', '01');"
        "insert into epi_itens_saldos (idEpi, codAlmoxarifado, quantidade) select k, 'A1', 100000 from "
        "generate_series(1, " +
        std::to_string(kItens) +
        ") k;"
        "insert into smt_parametros (integra_epi_almoxarifado, integra_epi_utilizar_estoque, "
        "integra_epi_atendido_morvanta, codDepositoPadrao, codRequisitantePadrao, codAplicacao, codNDO) values "
        "('1', '0', '0', '09', 'REQ01', 'APL01', 'NDO1')");
    gAdmin.setParametros(parametrosBench(""));
    gAdmin.Open();
    gErp.criar(gAdmin, ESQUEMA + "_erp");
    gErp.conexao->Execute("insert into " + gErp.login +
                          ".mrv_estoque select '001', '001', '01', 'Depósito Central', 'P-' || k, 100000 from "
                          "generate_series(1, " +
                          std::to_string(kItens) + ") k");
    gConexao->Execute(
        "insert into fp_parametros_gerais (mrv_Host, mrv_Usuario, mrv_Senha, instanciaIntegracaoContabil, "
        "intUsuSistema) values ('" +
        gErp.host() + "', '" + gErp.login + "', '" + gErp.senha + "', null, '0')");
    analisarEsquema(*gConexao);
    gErp.conexao->Execute("analyze");
    arquivoConexaoBench(ESQUEMA);
    static TInstalacaoContextoPortal instalacao(gSessao);
    TPoolConexao::getInstancia(true).iniciarPool();
    gConexaoErp = TSafeConnectionMorvanta::GetInstance(&gDonoErp);
    std::string lista = "[";
    for (int k = 1; k <= kItens; ++k)
        lista += (k > 1 ? "," : "") + item(k);
    gItens = lista + "]";
    gRaw = conectarRaw(ESQUEMA);
    const TParametrosConexao p = parametrosBench("");
    const std::string conninfo = "host=" + p.servidor + " port=" + p.porta + " user=" + gErp.login +
                                 " password=" + gErp.senha + " dbname=" + gErp.banco;
    gRawErp = PQconnectdb(conninfo.c_str());
    if (PQstatus(gRawErp) != CONNECTION_OK)
    {
        std::cerr << "ERP de teste indisponível: " << PQerrorMessage(gRawErp);
        std::exit(1);
    }
    PQclear(PQexec(gRawErp, ("set search_path to " + gErp.login + ", public").c_str()));
    gReproducaoErp = std::make_unique<TReproducaoRaw>(gRawErp);
}

void limpar()
{
    gReproducaoErp.reset();
    PQfinish(gRawErp);
    TSafeConnectionMorvanta::ReleaseInstance(&gDonoErp);
    TPoolConexao::getInstancia(true);
    encerrarRaw(gRaw, ESQUEMA);
    gConexao.reset();
    gErp.remover(gAdmin);
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ESQUEMA);
}

// One save; answers the new request's id.
int salvar()
{
    TApiEpiIncluirRequisicaoEPIBusiness op;
    op.clearParameters();
    for (const auto& [n, v] : std::vector<std::pair<std::string, std::string>>{{"idPessoa", "2"},
                                                                               {"idRequisitante", "1"},
                                                                               {"nome", "Requisição da carga"},
                                                                               {"dataRequisicao", "2026-01-05"},
                                                                               {"observacoes", "Carga"},
                                                                               {"codAplicacao", ""},
                                                                               {"itens", gItens}})
        op.addParameter(n, Variant(v));
    op.execute();
    if (!op.getStatus() || op.getReturn().GetMessages().Count() > 0)
    {
        std::cerr << "a gravação falhou: " << op.getReturn().toJson().dump() << "\n";
        std::exit(1);
    }
    return op.AsInteger();
}

// What a save left, taken away outside the time measured, so that every save meets tables of the same size.
void desfazer(int id)
{
    const std::string codigo =
        gConexao
            ->executar("select coalesce(codRequisicaoMrv, '') from smt_epi_requisicoes where id = " +
                       std::to_string(id))
            .valor(0, 0);
    gConexao->Execute("delete from smt_epi_requisicoes where id = " + std::to_string(id));
    gErp.conexao->Execute("delete from " + gErp.login + ".mrv_requisicao where requisicao = '" + codigo + "'");
}

void salvarEDesfazer()
{
    desfazer(salvar());
}

// The statements of one save, each with the database it ran on.
void gravar()
{
    salvarEDesfazer();
    bool doErp = false;
    gConexaoErp->setObservador([&](const std::string&, int, const char* const*) { doErp = true; });
    setObservadorInstrucoesProcesso([&](const std::string& sql, int n, const char* const* valores, bool comAnterior) {
        (doErp ? gInstrucoesErp : gInstrucoes).push_back(instrucaoObservada(sql, n, valores, comAnterior));
        doErp = false;
    });
    gIdGravado = salvar();
    setObservadorInstrucoesProcesso(nullptr);
    gConexaoErp->setObservador(nullptr);
    desfazer(gIdGravado);
}

// The hand-written save on the portal's database.
struct TSalvarRaw
{
    // The items as arrays, in the order typed.
    std::string epis, quantidades, complementos, observacoes, almoxarifados;

    static PGresult* rodar(const char* nome, std::initializer_list<const char*> valores, ExecStatusType esperado)
    {
        const std::vector<const char*> v(valores);
        PGresult* r = PQexecPrepared(gRaw, nome, static_cast<int>(v.size()), v.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != esperado)
        {
            std::cerr << nome << ": " << PQresultErrorMessage(r);
            std::exit(1);
        }
        return r;
    }
    static void preparar(const char* nome, const char* sql)
    {
        PGresult* r = PQprepare(gRaw, nome, sql, 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
        {
            std::cerr << nome << ": " << PQresultErrorMessage(r);
            std::exit(1);
        }
        PQclear(r);
    }

    TSalvarRaw()
    {
        std::string e = "{", q = "{", c = "{", o = "{", a = "{";
        for (int k = 1; k <= kItens; ++k)
        {
            const char* sep = k > 1 ? "," : "";
            e += sep + std::to_string(k);
            q += sep + std::to_string(1 + k % 3);
            c += sep + std::string("\"Tamanho ") + std::to_string(k) + "\"";
            o += sep + std::string("NULL");
            a += sep + std::string("A1");
        }
        epis = e + "}", quantidades = q + "}", complementos = c + "}", observacoes = o + "}", almoxarifados = a + "}";
        preparar("parametros", "select integra_epi_almoxarifado, integra_epi_utilizar_estoque, codDepositoPadrao, "
                               "codAplicacao, codRequisitantePadrao, codNDO, codAtributo1, campoAtributo1, "
                               "codAtributo2, campoAtributo2 from smt_parametros order by 1 limit 1");
        // The two people, the receiver's company and branch, and the ERP's prefix.
        preparar("pessoas", "select p.id, coalesce(e.ctb_codFilial, h.ctb_codFilial), "
                            "coalesce(e.ctb_codEmpresa, h.ctb_codEmpresa), p.nome, "
                            "(select instanciaIntegracaoContabil from fp_parametros_gerais limit 1) from pessoas p "
                            "left join hierarquias h on h.codigo = p.codHierarquia "
                            "left join estabelecimentos e on e.id = p.idEstabelecimento where p.id = any($1::int[])");
        preparar("itens", "select i.id, i.codProduto, i.unidade, s.codAlmoxarifado, coalesce(s.quantidade, 0) "
                          "from epi_itens i left join epi_itens_saldos s on s.idEPI = i.id "
                          "and s.codAlmoxarifado = any($2::varchar[]) where i.id = any($1::int[])");
        preparar("almoxarifados", "select codigo, int_codAlmoxarifado from smt_almoxarifados "
                                  "where codigo = any($1::varchar[])");
        preparar("requisicao", "insert into smt_epi_requisicoes (nome, dataRequisicao, observacoes, codErroMrv, "
                               "idPessoa, idRequisitante, codAplicacao) values ($1, $2::date, $3, '0', $4, $5, $6) "
                               "returning id");
        preparar("inserirItens", "insert into smt_epi_requisicoes_itens (idRequisicao, codErroMrv, qtdRequisitada, "
                                 "complementoProduto, observacoes, idEPI, codAlmoxarifado) select $1, '0', q, c, o, "
                                 "e, a from unnest($2::int[], $3::varchar[], $4::varchar[], $5::int[], $6::varchar[]) "
                                 "as t(q, c, o, e, a) returning id");
        preparar("desfecho", "update smt_epi_requisicoes set codRequisicaoMrv = $1, codErroMrv = '0', "
                             "descErroMrv = null where id = $2");
        preparar("desfechoItens", "update smt_epi_requisicoes_itens set codErroMrv = '0', descErroMrv = null "
                                  "where idRequisicao = $1");
    }

    void salvar()
    {
        PQclear(rodar("parametros", {}, PGRES_TUPLES_OK));
        PQclear(rodar("pessoas", {"{1,2}"}, PGRES_TUPLES_OK));
        PQclear(rodar("itens", {epis.c_str(), "{A1}"}, PGRES_TUPLES_OK));
        PQclear(rodar("almoxarifados", {"{A1}"}, PGRES_TUPLES_OK));
        executarRaw(gRaw, "begin");
        PGresult* r =
            rodar("requisicao", {"Requisição da carga", "2026-01-05", "Carga", "2", "1", nullptr}, PGRES_TUPLES_OK);
        const std::string id = PQgetvalue(r, 0, 0);
        PQclear(r);
        PQclear(rodar("inserirItens",
                      {id.c_str(), quantidades.c_str(), complementos.c_str(), observacoes.c_str(), epis.c_str(),
                       almoxarifados.c_str()},
                      PGRES_TUPLES_OK));
        // The ERP's calls, on its own connection, inside the portal's transaction as ours are.
        reproduzirDesfeito(*gReproducaoErp, gInstrucoesErp);
        PQclear(rodar("desfecho", {"00000001", id.c_str()}, PGRES_COMMAND_OK));
        PQclear(rodar("desfechoItens", {id.c_str()}, PGRES_COMMAND_OK));
        executarRaw(gRaw, "commit");
        gIdRaw = std::stoi(id);
    }

    int gIdRaw = 0;
};
std::unique_ptr<TSalvarRaw> gSalvarRaw;

void reproduzir()
{
    gSalvarRaw->salvar();
}

// What the raw save left, taken away outside the time measured.
void desfazerRaw()
{
    executarRaw(gRaw, "delete from smt_epi_requisicoes where id = " + std::to_string(gSalvarRaw->gIdRaw));
}

double p95(std::vector<double> tempos)
{
    std::sort(tempos.begin(), tempos.end());
    return tempos[static_cast<size_t>(0.95 * static_cast<double>(tempos.size() - 1))];
}

void BM_EpiSalvar_Nosso(benchmark::State& state)
{
    for (auto _ : state)
    {
        const int id = salvar();
        state.PauseTiming();
        desfazer(id);
        state.ResumeTiming();
    }
}

void BM_EpiSalvar_Raw(benchmark::State& state)
{
    for (auto _ : state)
    {
        reproduzir();
        state.PauseTiming();
        desfazerRaw();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_EpiSalvar_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EpiSalvar_Raw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return executarBenches(
        argc, argv, TOrdemBench::Seguida,
        [] {
            preparar();
            gravar();
            gSalvarRaw = std::make_unique<TSalvarRaw>();
            if (std::getenv("QX_BENCH_INSTRUCOES"))
                for (const auto* lista : {&gInstrucoes, &gInstrucoesErp})
                    for (const TInstrucaoRaw& i : *lista)
                        std::printf("%s%s\n", lista == &gInstrucoes ? "portal: " : "erp:    ", i.sql.c_str());
            return true;
        },
        [](RelatorMediana&) {
            // The p95 of single saves, the two sides interleaved so that the machine's load falls on both alike.
            std::vector<double> nosso, raw;
            for (int i = 0; i < 200; ++i)
            {
                auto t0 = std::chrono::steady_clock::now();
                const int id = salvar();
                auto t1 = std::chrono::steady_clock::now();
                desfazer(id);
                auto t2 = std::chrono::steady_clock::now();
                reproduzir();
                auto t3 = std::chrono::steady_clock::now();
                desfazerRaw();
                nosso.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                raw.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
            }
            const double pn = p95(nosso), pr = p95(raw);
            std::printf("Requisição de EPI com %d itens, integrada: %zu instruções por gravação no portal (meta: 30 "
                        "ou menos), %zu no ERP; p95 nosso %.2f ms, raw %.2f ms, razão %.2f (meta: 1,50 ou menos)\n",
                        kItens, gInstrucoes.size(), gInstrucoesErp.size(), pn, pr, pn / pr);
            limpar();
        });
}
