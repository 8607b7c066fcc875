// The manager pages against a real schema. The home of a manager with 500 members shows its 10 (the limit is in the
// statement) in at most 1.5 times the time of the home of a 20-member team; a member profile with 30 rows in every
// history list renders in at most 2 times the time of one with a single row. Needs the PG* variables of scripts/pg.
#include "ADOConnection.h"
#include "ExecutarBench.h"
#include "IWApplication.h"
#include "IWServer.h"
#include "PgBench.h"
#include "RelatorMediana.h"
#include "uContextoPortal.h"
#include "uEstruturaRH.h"
#include "uPoolConexao.h"
#include "uSchemaBanco.h"
#include "wAcessoWeb.h"
#include "wHomeGestorPerfilEquipeDetalhe.h"
#include "wPaginasPortal.h"
#include "wUserSession.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace
{

// Times portal page requests handed directly to TIWServer::Process, against a PostgreSQL schema
// built for this run alone. preparar creates and fills the schema, starts the pool and registers
// the pages; medir then opens one session per call, optionally visits an address that opens a
// profile, and times repeated GETs of that session; limpar takes the setup down after the ratios
// are printed. gGestor carries the chosen manager from medir into TControladorBench::OnNewSession,
// so it has to be set before the first request.
std::string env(const char* n, const char* padrao = "")
{
    const char* v = std::getenv(n);
    // getenv returns null for an unset variable, and a std::string can't be built from null. A
    // variable that is set but empty gives the empty string, not padrao.
    return v ? v : padrao;
}

// The process id keeps two runs on one machine apart. The name is pasted unquoted into SQL, so it
// must stay a plain lower-case identifier.
const std::string ESQUEMA = "bench_gestor_" + std::to_string(getpid());

struct SessaoBench : IContextoPortal
{
    std::string getChaveSessao() override { return "bench"; }
} gSessao;

class TVisaoBench : public TAcessoWeb
{
public:
    bool temAcesso(const std::string& nome) const override
    {
        // rfind with start 0 can match only at position 0, which makes it a prefix test: "peg_x"
        // passes, "x_peg_" does not.
        return nome.rfind("peg_", 0) == 0 || nome == "perfil_equipe_gestor";
    }
    // Hands out the address of a member, so the pointer is good only while this view lives.
    const std::vector<std::string>* getAcessosValidos() const override { return &validos; }
    std::vector<std::string> validos{"perfil_equipe_gestor"};
};

// The manager of the session that opens next: 1 leads 20 members, 2 leads 500.
int32_t gGestor = 1;

class TControladorBench : public TIWServerControllerBase
{
public:
    void OnNewSession(TIWApplication& app) override
    {
        auto s = std::make_unique<TUserSession>();
        // Both access levels get a login with the same id, read from gGestor as the session opens.
        // Changing gGestor later leaves open sessions as they are.
        for (TNivelAcesso nivel : {aColaborador, aGestor})
        {
            auto u = std::make_unique<TWebUser>();
            u->setId(gGestor);
            s->setUserAccess(nivel, std::move(u));
        }
        s->setAtualUser(aGestor);
        s->setAcessoColaborador(std::make_unique<TVisaoBench>());
        s->setAcessoGestor(std::make_unique<TVisaoBench>());
        app.SetData(std::move(s));
    }
};

std::unique_ptr<TADOConnection> gConexao;

void preparar()
{
    TParametrosConexao p;
    p.servidor = env("PGHOST");
    p.porta = env("PGPORT");
    p.database = env("PGDATABASE", "quorinax_test");
    p.usuario = env("PGUSER", "postgres");
    {
        // This first connection is opened without p.esquema, since the schema does not exist until
        // the create statement has run. It is gone at the end of the block, before gConexao opens
        // with the schema set.
        TADOConnection admin;
        admin.setParametros(p);
        admin.Open();
        admin.Execute("create schema " + ESQUEMA);
    }
    p.esquema = ESQUEMA;
    gConexao = std::make_unique<TADOConnection>();
    gConexao->setParametros(p);
    gConexao->Open();
    std::ostringstream saida;
    // The builder's text output goes into a local stream and is dropped, which keeps it out of the
    // benchmark's console report.
    montarSchemaBanco(*gConexao, ESQUEMA, true, saida);
    // Manager 1 with 20 members in team 1, manager 2 with 500 in team 2; member 3 has one row in every history list
    // and member 4 thirty.
    gConexao->Execute(
        "insert into pessoas (id, codigo, nome, tipoPessoa, inativo) select i, i::text, 'PESSOA ' || i, 'F', '0' "
        "from generate_series(1, 600) i;"
        "insert into gpe_equipes (id, codigo, nome) values (1, '01', 'Pequena'), (2, '02', 'Grande');"
        "insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 1, 0), (2, 2, 0);"
        "insert into gpe_equipes_pessoas (idPessoa, idEquipe) select i, 1 from generate_series(3, 22) i;"
        "insert into gpe_equipes_pessoas (idPessoa, idEquipe) select i, 2 from generate_series(23, 522) i;"
        "insert into tabela_situacoes (codigo, descricao) values ('01', 'Afastado');"
        "insert into tabela_movimentacoes (codigo, descricaoResumida, descricaoCompleta, codSituacao, caracteristica) "
        "values ('01', 'Afast.', 'Afastamento', '01', 'A');"
        "insert into beneficios (codigo, nome, dataInicioVigencia) values ('VT1', 'Vale-transporte', '2020-01-01');"
        "insert into tabela_habilidades (id, nome) values (1, 'Habilidade');"
        "insert into tabela_competencias (id, nome, tipoCompetencia) values (1, 'Competência', 'T');"
        "insert into tabela_idiomas (id, nome) values (1, 'Inglês');"
        "insert into tabela_caracteristicas (id, nome) values (1, 'Característica');"
        "insert into tre_tabela_entidades (codigo, nome, tipoInscricao, numInscricao) values ('001', 'E', '1', '1');"
        "insert into tre_tabela_cursos (codigo, nome, cargaHoraria, tipoNatureza, status) "
        "values ('0001', 'C', 8, 'I', 'A');");
    for (const auto& [pessoa, linhas] : {std::pair{3, 1}, std::pair{4, 30}})
    {
        // Appended to the selects below, so that one statement text serves both members. With
        // linhas = 30 it reads "from generate_series(1, 30) k" and each select yields 30 rows.
        const std::string serie = " from generate_series(1, " + std::to_string(linhas) + ") k";
        const std::string id = std::to_string(pessoa);
        // k spreads the rows so that they differ. Leaves start ten days apart and end four days
        // after their start: k = 1 gives 2020-01-11 to 2020-01-15, k = 2 gives 2020-01-21 to
        // 2020-01-25, so they don't overlap. Job years wrap through k % 20: k = 30 gives 2010 to
        // 2011.
        gConexao->Execute(
            "insert into pessoas_contratos_trabalho (idPessoa, tipo, dataInicial, prazo) select " + id +
            ", 'E', date '2020-01-01' + k, 45" + serie +
            "; insert into pessoas_movimentacoes (idPessoa, codMovimentacao, codSituacao, dataInicial, dataFinal) "
            "select " +
            id + ", '01', '01', date '2020-01-01' + 10 * k, date '2020-01-05' + 10 * k" + serie +
            "; insert into pessoas_beneficios (idPessoa, codBeneficio, dataInicio) select " + id +
            ", 'VT1', date '2020-01-01' + k" + serie +
            "; insert into ben_pessoas_historico (idPessoa, codBeneficio, dataMovimentacao, tipoMovimentacao) select " +
            id + ", 'VT1', date '2020-01-01' + k, 'I'" + serie +
            "; insert into pessoas_cursos (idPessoa, nome, nivelCurso) select " + id + ", 'Curso ' || k, 10" + serie +
            "; insert into pessoas_experiencias (idPessoa, nomeEmpresa, entradaMes, entradaAno, saidaMes, saidaAno) "
            "select " +
            id + ", 'Empresa ' || k, 3, 2000 + k % 20, 8, 2001 + k % 20" + serie +
            "; insert into pessoas_habilidades (idPessoa, idHabilidade, dataInicio) select " + id + ", 1, now()" +
            serie + "; insert into pessoas_competencias (idPessoa, idCompetencia) select " + id + ", 1" + serie +
            "; insert into pessoas_idiomas (idPessoa, idIdioma, nivel) select " + id + ", 1, 2" + serie +
            "; insert into pessoas_caracteristicas (idPessoa, idCaracteristica, peso) select " + id + ", 1, 10" +
            serie);
        // A participant row needs the id generated for its training, so each pass inserts one
        // training and feeds the returned id to the participant insert in the same statement.
        // Member 4 therefore ends up in 30 separate trainings.
        for (int k = 0; k < linhas; ++k)
            gConexao->Execute(
                "with t as (insert into treinamentos (nome, codCurso, codEntidade, dataInicio, horaInicio, "
                "cargaHorariaTotal, tipoNatureza, status) values ('T', '0001', '001', now(), now(), 8, "
                "'I', 'F') returning id) insert into treinamento_participantes (idTreinamento, idPessoa) "
                "select id, " +
                id + " from t");
    }
    analisarEsquema(*gConexao);
    arquivoConexaoBench(ESQUEMA);
    // Static, so that the installation outlasts preparar; a plain local would be destroyed at the
    // closing brace, before the first benchmark runs.
    static TInstalacaoContextoPortal instalacao(gSessao);
    TPoolConexao::getInstancia(true).iniciarPool();
    dbStruct = std::make_unique<TEstruturaRH>();
    // The downcast is unchecked and holds only because the line above has just stored a
    // TEstruturaRH.
    static_cast<TEstruturaRH*>(dbStruct.get())->montarCamposExtras();
    registrarPaginasPortal();
    // The member profile as its opener leaves it: "/bench/perfil/<id>".
    TIWServer::RegisterContentHandler("/bench/perfil/", [](TIWApplication& app, const TIWRequest& r, TIWResponse&) {
        // The form is looked up by class name when a request arrives, and the cast trusts that
        // this name yields that class.
        auto* perfil = static_cast<TWebHomeGestorPerfilEquipeDetalhe*>(
            app.CreateForm(*TIWFormRegistry::Find("TWebHomeGestorPerfilEquipeDetalhe")));
        // What follows the prefix is passed on as text: "/bench/perfil/3" gives "3".
        perfil->setIdPessoa(r.path.substr(std::string("/bench/perfil/").size()));
        perfil->Show();
        return true;
    });
    TIWServer::SetMainForm("TWebHomeGestor");
}

void limpar()
{
    dbStruct.reset();
    TPoolConexao::getInstancia(true);
    // Needs gConexao still open, hence before its reset. cascade takes the tables along with the
    // schema.
    gConexao->Execute("drop schema " + ESQUEMA + " cascade");
    gConexao.reset();
    // Deletes the whole directory of that name, which is why the name must belong to this process;
    // a missing directory is not an error.
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ESQUEMA);
}

TIWResponse pedir(TIWServer& server, const std::string& sessao, const std::string& caminho = "/")
{
    TIWRequest get;
    get.method = "GET";
    get.path = caminho;
    get.headers["host"] = "portal.local";
    // With an empty sessao no cookie header is sent, which is how medir makes its first request
    // without a session.
    if (!sessao.empty())
        get.headers["cookie"] = "QXSID=" + sessao;
    TIWResponse r;
    server.Process(get, r);
    return r;
}

// One render of the page the session shows, per iteration.
void medir(benchmark::State& state, int32_t gestor, const std::string& abrir, const std::string& esperado)
{
    gGestor = gestor;
    TIWServer server(TIWServerOptions{}, std::make_unique<TControladorBench>());
    // Untimed: opens the session and brings back the cookie that ties the later requests to it.
    const TIWResponse primeira = pedir(server, {});
    std::string sessao;
    for (const auto& c : primeira.cookies)
        if (c.name == "QXSID")
            sessao = c.value;
    // Also untimed. The visit leaves the profile shown in the session, so the GETs of "/" in the
    // loop render that profile instead of the home.
    if (!abrir.empty())
        pedir(server, sessao, abrir);
    for (auto _ : state)
    {
        const TIWResponse r = pedir(server, sessao);
        // A login or error page would be timed as if it were the right one, so the body must hold
        // a text expected only on the wanted page. The message carries at most 300 bytes of it.
        if (r.body.find(esperado) == std::string::npos)
            state.SkipWithError(("página inesperada: " + r.body.substr(0, 300)).c_str());
        benchmark::DoNotOptimize(r.body);
    }
}

void BM_HomeGestor20(benchmark::State& state)
{
    // 10 members listed out of 20: the text also shows which team was loaded.
    medir(state, 1, {}, "10 de 20");
}
void BM_HomeGestor500(benchmark::State& state)
{
    medir(state, 2, {}, "10 de 500");
}
void BM_PerfilMembro1Linha(benchmark::State& state)
{
    // The "<" after the name ends the match, so "Empresa 10" would not pass for "Empresa 1".
    medir(state, 1, "/bench/perfil/3", "Empresa 1<");
}
void BM_PerfilMembro30Linhas(benchmark::State& state)
{
    // Only the row with k = 30 carries this name, so the profile of member 3, whose single row is
    // "Empresa 1", can't pass.
    medir(state, 1, "/bench/perfil/4", "Empresa 30<");
}

} // namespace

// Each pair is compared by the medians of ten repetitions taken in random order, so that a change in the machine's
// load during the run falls on both sides.
BENCHMARK(BM_HomeGestor20)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_HomeGestor500)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_PerfilMembro1Linha)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_PerfilMembro30Linhas)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return executarBenches(
        argc, argv, TOrdemBench::Intercalada,
        [] {
            preparar();
            return true;
        },
        [](RelatorMediana& relator) {
            // The result is tested before use, so a ratio that is not available prints nothing.
            if (const auto r = relator.razaoEntre("BM_HomeGestor500", "BM_HomeGestor20"))
                std::cout << "home de 500 membros / de 20: " << *r << " (meta: até 1,5)\n";
            if (const auto r = relator.razaoEntre("BM_PerfilMembro30Linhas", "BM_PerfilMembro1Linha"))
                std::cout << "perfil com 30 linhas / com 1: " << *r << " (meta: até 2)\n";
            // Cleanup comes last in the closing step, when the benchmarks no longer need the
            // schema.
            limpar();
        });
}
