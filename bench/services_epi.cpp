// The save of a manager's EPI request of 20 items with the ERP link on: the request and its items written in one
// transaction on the portal's database, then the requisition, its 20 items and the final commit on the ERP's (the
// stand-in of tests/support/erp in a database and login of its own). Ours: the create operation as the request page
// runs it, through the pool and the shared ERP connection. Raw: the statements each connection ran, recorded once,
// each text prepared once on a plain connection of the same database and replayed in the same round trips, each
// database's in a transaction rolled back. The p95s of single saves, the two sides interleaved, and their ratio are
// printed (goal: 1.5 or less). Needs the PG* variables of scripts/pg; the user must be allowed to create databases
// and roles.
#include "ErpTeste.h"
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
std::unique_ptr<TReproducaoRaw> gReproducao, gReproducaoErp;
std::vector<TInstrucaoRaw> gInstrucoes, gInstrucoesErp;
std::string gItens;
// The id the recorded save got: the replay's insert gets it again, as its items name it.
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
    gConexao->Execute("insert into fp_parametros_gerais (mrv_Host, mrv_Usuario, mrv_Senha, instanciaIntegracaoContabil, "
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
    gReproducao = std::make_unique<TReproducaoRaw>(gRaw);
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
        gConexao->executar("select coalesce(codRequisicaoMrv, '') from smt_epi_requisicoes where id = " +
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

// Outside the time measured: the request's sequence hands the replay's insert the recorded id again.
void antesDaReproducao()
{
    executarRaw(gRaw, "select setval(pg_get_serial_sequence('smt_epi_requisicoes', 'id'), " +
                          std::to_string(gIdGravado) + ", false)");
}

void reproduzir()
{
    reproduzirDesfeito(*gReproducao, gInstrucoes);
    reproduzirDesfeito(*gReproducaoErp, gInstrucoesErp);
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
        state.PauseTiming();
        antesDaReproducao();
        state.ResumeTiming();
        reproduzir();
    }
}

BENCHMARK(BM_EpiSalvar_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EpiSalvar_Raw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    preparar();
    gravar();
    if (std::getenv("QX_BENCH_INSTRUCOES"))
        for (const auto* lista : {&gInstrucoes, &gInstrucoesErp})
            for (const TInstrucaoRaw& i : *lista)
                std::printf("%s%s\n", lista == &gInstrucoes ? "portal: " : "erp:    ", i.sql.c_str());
    RelatorMediana relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    // The p95 of single saves, the two sides interleaved so that the machine's load falls on both alike.
    std::vector<double> nosso, raw;
    for (int i = 0; i < 200; ++i)
    {
        auto t0 = std::chrono::steady_clock::now();
        const int id = salvar();
        auto t1 = std::chrono::steady_clock::now();
        desfazer(id);
        antesDaReproducao();
        auto t2 = std::chrono::steady_clock::now();
        reproduzir();
        auto t3 = std::chrono::steady_clock::now();
        nosso.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        raw.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    }
    const double pn = p95(nosso), pr = p95(raw);
    std::printf("Requisição de EPI com %d itens, integrada (%zu instruções no portal, %zu no ERP): p95 nosso %.2f ms, "
                "raw %.2f ms, razão %.2f (meta: 1,50 ou menos)\n",
                kItens, gInstrucoes.size(), gInstrucoesErp.size(), pn, pr, pn / pr);
    limpar();
    benchmark::Shutdown();
    return 0;
}
