// The questionnaire engine on an evaluation of 60 questions of every kind in 6 categories (grades with concepts,
// objective questions that grade, multiple choices, open answers and values), drawn on a page of a web session:
// - loading and drawing it (the engine made, its rows read, its controls drawn and the form's markup written, then
//   released) against the statements of one load replayed on a plain connection (goal: 20 ms or less, with the same
//   number of statements as a questionnaire of 12 questions);
// - saving every answer, each one changed, in one transaction, against its statements replayed in a transaction
//   rolled back (goal: 40 ms or less);
// - 200 anonymous saves of one survey from 8 sessions at once, every respondent shown the same free matrix row, against
//   a hand-written libpq program doing the same work with prepared statements on 8 connections (goal: 200 distinct
//   rows at 100 saves/s or more; run it pinned to 2 cores with taskset).
// The replays prepare each text once and send together what the data layer sent together (ReproducaoRaw.h). Needs
// the PG* variables of scripts/pg.
#include "ContextoTeste.h"
#include "ExecutarBench.h"
#include "IWAppForm.h"
#include "IWApplication.h"
#include "IWCheckboxRH.h"
#include "IWControls.h"
#include "IWHTMLTag.h"
#include "IWRenderContext.h"
#include "IWServer.h"
#include "IWServerController.h"
#include "PgBench.h"
#include "RelatorMediana.h"
#include "uControlQuestionario.h"
#include "uLookupCheckBoxs.h"
#include "uPoolConexao.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

const std::string ESQUEMA = "bench_questionario_" + std::to_string(getpid());
constexpr int kSessoes = 8;
constexpr int kRespondentes = 200;
// The survey answered anonymously by our side, and the one the raw side answers.
constexpr int kPesquisa = 5;
constexpr int kPesquisaRaw = 6;

class TPaginaBench : public TIWAppForm
{
public:
    using TIWAppForm::TIWAppForm;
};

ContextoTeste gContexto;
std::unique_ptr<TADOConnection> gConexao;
std::unique_ptr<TIWServer> gServidor;
std::unique_ptr<TIWApplication> gApp;
std::unique_ptr<TIWRequestScope> gEscopo;
TPaginaBench* gPagina = nullptr;
PGconn* gRaw = nullptr;
std::unique_ptr<TReproducaoRaw> gReproducao;
std::vector<TInstrucaoRaw> gCarga, gGravacao;
std::unique_ptr<TControlQuestionario> gMotorGravacao;
int gRodada = 0;

// A questionnaire of the family ("aval" or "pesq") for the registration: `categorias` categories of `porCategoria`
// questions each, the kinds in turn (grade with concepts, objective that grades, multiple choice, open answer,
// value), every one required but the values. Category ids are registration × 100 + c, question ids
// registration × 10000 + c × 100 + k, option ids question × 10 + j.
std::string questionario(const std::string& familia, int registro, int categorias, int porCategoria)
{
    const std::string r = std::to_string(registro);
    const std::string chave = familia == "aval" ? "idAvaliacao" : "idPesquisa";
    const std::string conceito = familia == "aval" ? "case when (k - 1) % 5 = 0 then 'C1' end" : "null";
    return "insert into " + familia + "_categorias (id, " + chave + ", nome, ordem) select " + r + " * 100 + c, " + r +
           ", 'Categoria ' || c, c from generate_series(1, " + std::to_string(categorias) + ") c;"
           "insert into " + familia + "_perguntas (id, idCategoria, pergunta, tipoPergunta, ordem, obrigatoria, "
           "peso, codConceito, vinculoMetasInd, gerarNota) select " + r + " * 10000 + c * 100 + k, " + r +
           " * 100 + c, 'Pergunta ' || k || ' da categoria ' || c, substr('NOMAV', (k - 1) % 5 + 1, 1), k, case "
           "when (k - 1) % 5 = 4 then '0' else '1' end, 1 + k % 2, " + conceito + ", '0', case when (k - 1) % 5 = 1 "
           "then '1' else '0' end from generate_series(1, " + std::to_string(categorias) + ") c, generate_series(1, " +
           std::to_string(porCategoria) + ") k;"
           "insert into " + familia + "_perguntasOpcoes (id, idPergunta, nome, peso, ordem, nota) select p.id * 10 + "
           "j, p.id, 'Opção ' || j, 1, j, case when p.tipoPergunta = 'O' then 10 - 5 * (j - 1) end from " + familia +
           "_perguntas p join " + familia + "_categorias c on c.id = p.idCategoria cross join generate_series(1, 4) "
           "j where c." + chave + " = " + r + " and (p.tipoPergunta = 'M' or (p.tipoPergunta = 'O' and j <= 3));";
}

void preparar()
{
    gConexao = montarEsquemaBench(ESQUEMA);
    gConexao->Execute(
        "insert into pessoas (id, codigo, nome, tipoPessoa, inativo) select k, k::text, 'PESSOA ' || k, 'F', '0' "
        "from generate_series(1, 20) k union all select 1000 + k, (1000 + k)::text, 'RESPONDENTE ' || k, 'F', '0' "
        "from generate_series(1, " + std::to_string(kRespondentes) + ") k;"
        "insert into modelo_questionarios (codigo, nome, modelo, verValorPergunta) values ('Q01', 'Desempenho', 'A', "
        "'0');"
        "insert into tabela_conceitos (codigo, nome) values ('C1', 'Conceitos');"
        "insert into conceitos_notas (codTabelaConceito, notaMin, notaMax, nome, descricao) values ('C1', 0, 4.99, "
        "'Ruim', 'Abaixo do esperado'), ('C1', 5, 7.99, 'Bom', null), ('C1', 8, 10, 'Ótimo', 'Acima do esperado');"
        "insert into avaliacoes_desempenho (id, nome, tipoAvaliacao, codQuestionario, status, dataLimite, "
        "dataCarregamento, tipoCalculoIndividual, tipoCalculoMedia, codTabelaConceitoIndividual, codtabelaConceito, "
        "gestorExibirNotasMedia) select k, 'Avaliação ' || k, '3', 'Q01', 'I', '2099-12-31', '2026-01-01', 'P', "
        "'P', 'C1', 'C1', '1' from generate_series(1, 2) k;"
        "insert into avaliacao_matriz_pessoas (id, idAvaliacao, idPessoaAvaliador, idPessoaAvaliado, pesoAvaliador, "
        "statusResposta, gestorAvaliador, gestorAvaliado, registroUsuario) values (100, 1, 10, 20, 1, 1, '0', '0', "
        "'0'), (200, 2, 10, 20, 1, 1, '0', '0', '0');" +
        questionario("aval", 1, 6, 10) + questionario("aval", 2, 6, 2) +
        "insert into pesquisas (id, nome, codQuestionario, status, dataLimite, anonima) values (" +
        std::to_string(kPesquisa) + ", 'Clima', 'Q01', 'I', '2099-12-31', 'A'), (" + std::to_string(kPesquisaRaw) +
        ", 'Clima (raw)', 'Q01', 'I', '2099-12-31', 'A');" + questionario("pesq", kPesquisa, 2, 5) +
        questionario("pesq", kPesquisaRaw, 2, 5) +
        "insert into pesq_clima_matriz_pessoas (id, idPesquisa, pesoAvaliador, statusResposta) select p * 1000 + k, "
        "p, 1, 1 from generate_series(1, " + std::to_string(kRespondentes) + ") k, (values (" +
        std::to_string(kPesquisa) + "), (" + std::to_string(kPesquisaRaw) + ")) v(p)");
    analisarEsquema(*gConexao);
    arquivoConexaoBench(ESQUEMA);
    static TInstalacaoContextoPortal instalacao(gContexto);
    gContexto.atual = {"avaliador", "Avaliador", 10};
    gContexto.relogio = [] { return EncodeDateTime(2026, 12, 15, 10, 0, 0); };
    ContextoTeste::entrar("sessao-bench");
    TPoolConexao::getInstancia(true).iniciarPool();
    gServidor = std::make_unique<TIWServer>(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>());
    gApp = std::make_unique<TIWApplication>(*gServidor, "sessao-bench");
    gEscopo = std::make_unique<TIWRequestScope>(*gApp, nullptr, nullptr);
    gPagina = gApp->CreateForm<TPaginaBench>();
    gRaw = conectarRaw(ESQUEMA);
    gReproducao = std::make_unique<TReproducaoRaw>(gRaw);
}

std::unique_ptr<TControlQuestionario> motorAvaliacao(int idAvaliacao, TIWAppForm& pagina)
{
    auto m = std::make_unique<TControlQuestionario>(idAvaliacao, idAvaliacao * 100, "avaliacoes_desempenho",
                                                    "avaliacao_matriz_pessoas", "aval", "idAvaliacao",
                                                    "codQuestionario", pagina);
    m->setCampoStatusResposta("statusResposta");
    return m;
}

// The form's markup, as the page writes it.
size_t desenho(TControlQuestionario& m, TIWAppForm& pagina)
{
    TIWRenderContext contexto(pagina);
    auto tag = m.getRegion()->RenderTag(contexto);
    return tag ? tag->Render().size() : 0;
}

// What a respondent does: every question answered, each answer different from the round before.
void responder(TControlQuestionario& m, int rodada)
{
    for (const TCategorias& c : m.getCategorias())
        for (const TControls& p : c.perguntas)
        {
            if (p.resultadoFinal)
                continue;
            switch (p.tipo)
            {
            case 'N':
                if (auto* e = dynamic_cast<TIWEdit*>(p.objControl))
                    e->Text = rodada % 2 ? "7,5" : "8";
                break;
            case 'V':
                if (auto* e = dynamic_cast<TIWEdit*>(p.objControl))
                    e->Text = std::to_string(rodada) + ",5";
                break;
            case 'A':
                if (auto* t = dynamic_cast<TIWMemo*>(p.objControl))
                    t->Text = "Resposta da rodada " + std::to_string(rodada);
                break;
            case 'O':
                if (auto* g = dynamic_cast<TIWRadioGroup*>(p.objControl))
                    g->ItemIndex = rodada % 2;
                break;
            case 'M':
                for (size_t j = 0; p.checks && j < p.opcoes.size(); ++j)
                    if (TIWCheckboxRH* box = p.checks->getCheckBox(p.opcoes[j].getId()))
                        box->Checked = j == 0 || (j == 1 && rodada % 2);
                break;
            default:
                break;
            }
        }
}

void carregar(int idAvaliacao)
{
    auto m = motorAvaliacao(idAvaliacao, *gPagina);
    m->carregarControles();
    benchmark::DoNotOptimize(desenho(*m, *gPagina));
}

void salvar()
{
    responder(*gMotorGravacao, ++gRodada);
    if (!gMotorGravacao->Salvar())
    {
        std::fprintf(stderr, "a gravação foi recusada\n");
        std::exit(1);
    }
}

void BM_Carga_Nosso(benchmark::State& state)
{
    for (auto _ : state)
        carregar(1);
}

void BM_Carga_Raw(benchmark::State& state)
{
    for (auto _ : state)
        reproduzirBench(*gReproducao, gCarga);
}

void BM_Gravacao_Nosso(benchmark::State& state)
{
    for (auto _ : state)
        salvar();
}

void BM_Gravacao_Raw(benchmark::State& state)
{
    for (auto _ : state)
        reproduzirDesfeito(*gReproducao, gGravacao);
}

BENCHMARK(BM_Carga_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Carga_Raw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Gravacao_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Gravacao_Raw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Runs the work of each session on a thread of its own, all released at once; answers the seconds from the release
// until the last one ended.
double emParalelo(const std::function<void(int)>& sessao)
{
    std::atomic<int> prontas{0};
    std::atomic<bool> largar{false};
    std::vector<std::thread> threads;
    for (int s = 0; s < kSessoes; ++s)
        threads.emplace_back([&, s] {
            ++prontas;
            while (!largar)
                std::this_thread::yield();
            sessao(s);
        });
    while (prontas < kSessoes)
        std::this_thread::yield();
    const auto t0 = std::chrono::steady_clock::now();
    largar = true;
    for (auto& t : threads)
        t.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Our side: each of the 8 sessions holds the pages of its 25 respondents, the survey loaded and answered on each,
// every one shown the survey's first free row; then the sessions save at once.
double anonimasNosso(int& falhas)
{
    std::vector<std::unique_ptr<TIWApplication>> apps;
    std::vector<std::vector<std::unique_ptr<TControlQuestionario>>> motores(kSessoes);
    for (int s = 0; s < kSessoes; ++s)
    {
        const std::string chave = "sessao-anonima-" + std::to_string(s);
        apps.push_back(std::make_unique<TIWApplication>(*gServidor, chave));
        ContextoTeste::entrar(chave);
        TIWRequestScope escopo(*apps.back(), nullptr, nullptr);
        for (int r = s; r < kRespondentes; r += kSessoes)
        {
            auto* pagina = apps.back()->CreateForm<TPaginaBench>();
            auto m = std::make_unique<TControlQuestionario>(kPesquisa, kPesquisa * 1000 + 1, "pesquisas",
                                                            "pesq_clima_matriz_pessoas", "pesq", "idPesquisa",
                                                            "codQuestionario", *pagina);
            m->setQuestAnonimo("pesq_clima_anon", "idPesquisa", "statusResposta", 1001 + r);
            m->carregarControles();
            responder(*m, r);
            motores[static_cast<size_t>(s)].push_back(std::move(m));
        }
    }
    // The pool holds as many connections as sessions save at once, as a running portal does; the raw side connects
    // before its clock starts too.
    std::atomic<int> obtidas{0};
    emParalelo([&](int s) {
        ContextoTeste::entrar("sessao-anonima-" + std::to_string(s));
        TConexaoLease lease = wPoolConexao().obter(true);
        TADOConnection* conexao = lease.get();
        ++obtidas;
        while (obtidas < kSessoes)
            std::this_thread::yield();
        lease = {};
        wPoolConexao().liberar(conexao, true);
    });
    std::atomic<int> recusadas{0};
    const double segundos = emParalelo([&](int s) {
        ContextoTeste::entrar("sessao-anonima-" + std::to_string(s));
        TIWRequestScope escopo(*apps[static_cast<size_t>(s)], nullptr, nullptr);
        for (auto& m : motores[static_cast<size_t>(s)])
            if (!m->Salvar())
                ++recusadas;
    });
    falhas = recusadas;
    for (int s = 0; s < kSessoes; ++s)
    {
        ContextoTeste::entrar("sessao-anonima-" + std::to_string(s));
        TIWRequestScope escopo(*apps[static_cast<size_t>(s)], nullptr, nullptr);
        motores[static_cast<size_t>(s)].clear();
        apps[static_cast<size_t>(s)].reset();
    }
    ContextoTeste::entrar("sessao-bench");
    return segundos;
}

void exigir(PGresult* r, PGconn* c)
{
    const auto st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
    {
        std::fprintf(stderr, "raw: %s", r ? PQresultErrorMessage(r) : PQerrorMessage(c));
        std::exit(1);
    }
}

// The raw side: a careful libpq program on 8 connections, each statement prepared once per connection: the survey's
// row locked, the respondent's anonymous row taken and read, a free row of the survey taken with SKIP LOCKED, every
// answer in one insert, both rows marked answered and the respondents' rows written again in the people's order, in
// one transaction per respondent.
double anonimasRaw()
{
    const char* const instrucoes[][2] = {
        {"pesquisa", "select id from pesquisas where id = $1 for no key update"},
        {"anon", "insert into pesq_clima_anon (idPesquisa, idPessoa, statusResposta) values ($1, $2, 1) on conflict "
                 "do nothing"},
        {"trava", "select statusResposta from pesq_clima_anon where idPesquisa = $1 and idPessoa = $2"},
        {"livre", "select id from pesq_clima_matriz_pessoas where idPesquisa = $1 and statusResposta = 1 limit 1 "
                  "for update skip locked"},
        {"matriz", "update pesq_clima_matriz_pessoas set statusResposta = 3, dataResposta = $2 where id = $1"},
        {"respostas", "insert into pesq_respostas (idMatriz, idPergunta, valor, idOpcObjetiva, idOpcMultipla, aberta) "
                      "select $1::int, p.id, case when p.tipoPergunta in ('N', 'V') then 7.5 end, case when "
                      "p.tipoPergunta = 'O' then p.id * 10 + 1 end, case when p.tipoPergunta = 'M' then p.id * 10 + "
                      "1 end, case when p.tipoPergunta = 'A' then $2::text end from unnest($3::int[]) q(id) join "
                      "pesq_perguntas p on p.id = q.id"},
        {"concluir", "update pesq_clima_anon set statusResposta = 3 where idPesquisa = $1 and idPessoa = $2"},
        {"regravar", "with anteriores as (delete from pesq_clima_anon where idPesquisa = $1 returning idPessoa, "
                     "statusResposta, dataResposta) insert into pesq_clima_anon (idPesquisa, idPessoa, statusResposta, "
                     "dataResposta) select $1, idPessoa, statusResposta, dataResposta from anteriores order by "
                     "idPessoa"},
    };
    // The questions, as the program holds them.
    std::string perguntas = "{";
    for (int c = 1; c <= 2; ++c)
        for (int k = 1; k <= 5; ++k)
            perguntas += (perguntas.size() > 1 ? "," : "") + std::to_string(kPesquisaRaw * 10000 + c * 100 + k);
    perguntas += "}";
    std::vector<PGconn*> conexoes;
    for (int s = 0; s < kSessoes; ++s)
    {
        PGconn* c = conectarRaw(ESQUEMA);
        for (const auto& [nome, sql] : instrucoes)
            exigir(PQprepare(c, nome, sql, 0, nullptr), c);
        conexoes.push_back(c);
    }
    const std::string pesquisa = std::to_string(kPesquisaRaw);
    const double segundos = emParalelo([&](int s) {
        PGconn* c = conexoes[static_cast<size_t>(s)];
        const auto executar = [c](const char* nome, std::vector<const char*> valores) {
            PGresult* r =
                PQexecPrepared(c, nome, static_cast<int>(valores.size()), valores.data(), nullptr, nullptr, 0);
            exigir(r, c);
            return r;
        };
        for (int r = s; r < kRespondentes; r += kSessoes)
        {
            const std::string pessoa = std::to_string(1001 + r);
            PQclear(PQexec(c, "begin"));
            PQclear(executar("pesquisa", {pesquisa.c_str()}));
            PQclear(executar("anon", {pesquisa.c_str(), pessoa.c_str()}));
            PQclear(executar("trava", {pesquisa.c_str(), pessoa.c_str()}));
            PGresult* livre = executar("livre", {pesquisa.c_str()});
            const std::string matriz = PQntuples(livre) ? PQgetvalue(livre, 0, 0) : "";
            PQclear(livre);
            if (matriz.empty())
            {
                PQclear(PQexec(c, "rollback"));
                continue;
            }
            PQclear(executar("matriz", {matriz.c_str(), "2026-12-15"}));
            PQclear(executar("respostas", {matriz.c_str(), "Resposta", perguntas.c_str()}));
            PQclear(executar("concluir", {pesquisa.c_str(), pessoa.c_str()}));
            PQclear(executar("regravar", {pesquisa.c_str()}));
            PQclear(PQexec(c, "commit"));
        }
    });
    for (PGconn* c : conexoes)
        PQfinish(c);
    return segundos;
}

std::string valor(const std::string& consulta)
{
    const TPgResult r = gConexao->executar(consulta);
    return r.linhas() && !r.nulo(0, 0) ? r.valor(0, 0) : "";
}

int nucleos()
{
    cpu_set_t conjunto;
    return sched_getaffinity(0, sizeof(conjunto), &conjunto) == 0 ? CPU_COUNT(&conjunto) : 0;
}

void limpar()
{
    gMotorGravacao.reset();
    gEscopo.reset();
    gApp.reset();
    gServidor.reset();
    TPoolConexao::getInstancia(true);
    encerrarRaw(gRaw, ESQUEMA);
    gConexao.reset();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ESQUEMA);
}

const char* meta(bool cumprida)
{
    return cumprida ? "cumprida" : "NÃO cumprida";
}

} // namespace

int main(int argc, char** argv)
{
    std::string linhas;
    size_t instrucoes12 = 0;
    return executarBenches(
        argc, argv, TOrdemBench::Seguida,
        [&] {
            preparar();
            gCarga = gravarInstrucoes([] { carregar(1); });
            instrucoes12 = gravarInstrucoes([] { carregar(2); }).size();
            // The saving engine on a page of its own, beside the pages the loads draw on.
            gMotorGravacao = motorAvaliacao(1, *gApp->CreateForm<TPaginaBench>());
            gMotorGravacao->carregarControles();
            gGravacao = gravarInstrucoes(salvar);
            linhas = valor("select count(*) from aval_respostas where idMatriz = 100");
            return true;
        },
        [&](RelatorMediana& relator) {
            int falhas = 0;
            const double nosso = anonimasNosso(falhas);
            const double raw = anonimasRaw();
            const std::string distintas =
                valor("select count(distinct idMatriz) from pesq_respostas r join "
                      "pesq_clima_matriz_pessoas m on m.id = r.idMatriz where m.idPesquisa = " +
                      std::to_string(kPesquisa));
            const std::string concluidas =
                valor("select count(*) from pesq_clima_matriz_pessoas where idPesquisa = " + std::to_string(kPesquisa) +
                      " and statusResposta = 3");

            // The medians are in the benchmarks' unit, milliseconds.
            const auto ms = [&](const char* nome) { return relator.tempos[nome]; };
            const double carga = ms("BM_Carga_Nosso"), gravacao = ms("BM_Gravacao_Nosso");
            std::printf("Carga e desenho de 60 perguntas em 6 categorias (%zu instruções; 12 perguntas: %zu): mediana "
                        "%.2f ms, raw %.2f ms, razão %.2f; meta 20 ms ou menos: %s; instruções fixas: %s\n",
                        gCarga.size(), instrucoes12, carga, ms("BM_Carga_Raw"), carga / ms("BM_Carga_Raw"),
                        meta(carga <= 20), meta(instrucoes12 == gCarga.size()));
            std::printf("Gravação das respostas das 60 perguntas (%s linhas, %zu instruções, uma transação): mediana "
                        "%.2f ms, raw %.2f ms, razão %.2f; meta 40 ms ou menos: %s\n",
                        linhas.c_str(), gGravacao.size(), gravacao, ms("BM_Gravacao_Raw"),
                        gravacao / ms("BM_Gravacao_Raw"), meta(gravacao <= 40));
            const double taxa = kRespondentes / nosso, taxaRaw = kRespondentes / raw;
            std::printf("%d gravações anônimas de %d sessões ao mesmo tempo em %d núcleos: %s linhas distintas, %s "
                        "concluídas, %d recusadas, %.1f gravações/s (raw %.1f/s, razão %.2f); meta 200 linhas "
                        "distintas a 100 gravações/s ou mais: %s\n",
                        kRespondentes, kSessoes, nucleos(), distintas.c_str(), concluidas.c_str(), falhas, taxa,
                        taxaRaw, taxaRaw / taxa, meta(distintas == std::to_string(kRespondentes) && taxa >= 100));
            limpar();
        });
}
