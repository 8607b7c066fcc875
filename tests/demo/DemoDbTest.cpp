#include "EsquemaLido.h"
#include "PgTeste.h"
#include "Texto.h"
#include "Util.h"
#include "uDemo.h"
#include "uEncrypt.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{

class DemoDb : public PgTeste
{
protected:
    void SetUp() override
    {
        PgTeste::SetUp();
        conexao = conectar();
    }

    TResultadoDemo carregar(bool producao = false)
    {
        TOpcoesDemo opcoes;
        opcoes.hoje = EncodeDate(2024, 3, 15);
        opcoes.producao = producao;
        return carregarDemo(*conexao, opcoes);
    }

    std::string um(const std::string& sql)
    {
        const TPgResult r = conexao->executar(sql);
        return r.linhas() && !r.nulo(0, 0) ? r.valor(0, 0) : "";
    }

    // Each foreign key of the schema with the number of rows whose key finds no row in the referenced table (a key
    // the server does not hold as validated counts as broken).
    std::vector<std::pair<std::string, std::string>> chavesEstrangeiras()
    {
        const TPgResult chaves = conexao->executar(
            "select c.conname || ' de ' || c.conrelid::regclass::text, c.conrelid::regclass::text, "
            "c.confrelid::regclass::text, c.convalidated, "
            "(select string_agg('t.' || quote_ident(a.attname), ',' order by k.n) from unnest(c.conkey) "
            " with ordinality k(col, n) join pg_attribute a on a.attrelid = c.conrelid and a.attnum = k.col), "
            "(select string_agg('r.' || quote_ident(a.attname), ',' order by k.n) from unnest(c.confkey) "
            " with ordinality k(col, n) join pg_attribute a on a.attrelid = c.confrelid and a.attnum = k.col) "
            "from pg_constraint c join pg_namespace n on n.oid = c.connamespace where c.contype = 'f' and "
            "n.nspname = '" +
            esquema + "'");
        std::vector<std::pair<std::string, std::string>> lista;
        for (int i = 0; i < chaves.linhas(); ++i)
        {
            const std::string colunas = chaves.valor(i, 4);
            std::string orfaos = um("select count(*) from " + std::string(chaves.valor(i, 1)) + " t where (" + colunas +
                                    ") is not null and not exists (select 1 from " + chaves.valor(i, 2) + " r where (" +
                                    chaves.valor(i, 5) + ") = (" + colunas + "))");
            if (std::string(chaves.valor(i, 3)) != "t")
                orfaos = "não validada";
            lista.emplace_back(chaves.valor(i, 0), orfaos);
        }
        return lista;
    }

    std::unique_ptr<TADOConnection> conexao;
};

// The demo company as `db demo` loads it for 15/03/2024 into a test database, shared by the tests that only read it.
class DemoLidoDb : public DemoDb
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }
};

// The catalogue as `db init` leaves it, in a database of the test's own: the loads that commit.
class DemoCatalogoDb : public DemoDb
{
protected:
    bool comCatalogo() override { return true; }
};

TEST_F(DemoLidoDb, CarregaNumSchemaVazioComTodasAsChavesEstrangeirasValidas)
{
    // Besides the generated people, a second registration of one of them under the same CPF, and the hired candidate.
    EXPECT_EQ(um("select count(*) from pessoas"),
              std::to_string(gerarEmpresaDemo(EncodeDate(2024, 3, 15)).pessoas.size() + 2));
    EXPECT_EQ(um("select count(*) from (select cpf from pessoas group by cpf having count(*) > 1) d"), "1");
    EXPECT_EQ(um("select string_agg(distinct tipoPessoa, '' order by tipoPessoa) from pessoas"), "ACDEFPRST");

    // Every foreign key of the schema, checked row by row rather than trusted to the constraint.
    ASSERT_GT(chavesEstrangeiras().size(), 100u);
    for (const auto& [nome, orfaos] : chavesEstrangeiras())
        EXPECT_EQ(orfaos, "0") << nome;

    // The rows the pages rely on.
    EXPECT_EQ(um("select count(*) from pessoas p where p.cpf is null or length(p.cpf) <> 11"), "0");
    const TPgResult cpfs = conexao->executar("select cpf from pessoas union all select cpf from candidatos");
    for (int i = 0; i < cpfs.linhas(); ++i)
        EXPECT_TRUE(validarCPF(cpfs.valor(i, 0))) << cpfs.valor(i, 0);
    // Two teams, the second with two managers; 25 active members, one of them in both teams.
    EXPECT_EQ(um("select count(distinct idEquipe) || '/' || count(distinct idGestor) from equipes_v"), "2/2");
    EXPECT_EQ(um("select count(distinct id) from equipes_v where id <> idGestor"), "25");
    EXPECT_EQ(um("select count(*) from (select idPessoa from gpe_equipes_pessoas group by idPessoa "
                 "having count(*) > 1) d"),
              "1");
    EXPECT_EQ(um("select string_agg(tipoAnotacao || count, ',' order by tipoAnotacao) from (select tipoAnotacao, "
                 "count(*) from pessoas_anotacoes group by tipoAnotacao) t"),
              "A1,C3,E8,R3");
    EXPECT_EQ(um("select count(*) from estabelecimentos"), "2");
    // The company's logo, so that the pages show it.
    EXPECT_EQ(um("select count(*) from portal_configuracao where logomarca is not null"), "1");
    EXPECT_EQ(
        um("select to_char(qtdHorasJustificativas, 'HH24:MI') || justificarGestor || (idModeloEspelhoPonto is not "
           "null) from portal_configuracao"),
        "08:000true");
    EXPECT_EQ(um("select count(*) from competencias"), "14");
    EXPECT_EQ(um("select c.ano || '/' || c.mes from fp_processos p join competencias c on c.id = p.idCompetencia "
                 "where p.fechado = '0' and p.processo = 'fol'"),
              "2024/3");
    // Open on the portal: two for everybody, one external, one internal and one whose enrolments have closed.
    EXPECT_EQ(um("select string_agg(tipo, '' order by tipo) from sel_processos where disponivelPortal = '1' and "
                 "status in ('N', 'A')"),
              "EGGGI");
    // The printed candidate in an open process and in a closed one; the hired candidate in the open one.
    EXPECT_EQ(um("select string_agg(p.status, '' order by p.status) from cand_processos cp join sel_processos p on "
                 "p.id = cp.idProcesso"),
              "AAF");
    // The hired candidate's admission: his person row of kind "C" in the open process, whose responsible has a
    // company e-mail; two dependants, a pensioner paid through an agency, a photo.
    EXPECT_EQ(um("select count(*) || '/' || (select count(*) from pessoas_dependentes d where d.idPessoa = p.id) || "
                 "'/' || (select count(*) from func_pensionistas f where f.idPessoa = p.id and f.idAgencia is not "
                 "null) || '/' || (select count(*) from pessoas_fotos f where f.idPessoa = p.id) || '/' || "
                 "(select count(*) from sel_processos s join pessoas r on r.id = s.idPessoaResponsavel where s.id = "
                 "p.idProcessoSelecao and r.emailEmpresa is not null) from pessoas p join candidatos c on c.id = "
                 "p.idCandidato where p.tipoPessoa = 'C' group by p.id"),
              "1/2/1/1/1");
    EXPECT_EQ(um("select count(*) from candidatos where idPessoaInterna is not null"), "1");
    EXPECT_EQ(um("select count(*) from modulos where ativo = '1'"), "10");
    EXPECT_EQ(um("select mascaraDepartamento from configuracoes"), "99.999");
    // Every point of the three views, the workflow's included.
    EXPECT_EQ(um("select count(*) from portal_visao_acessos where acesso = '1'"), std::to_string(25 + 30 + 19));
    EXPECT_EQ(um("select string_agg(id_fluxo::text, ',' order by id_fluxo) from portal_qdm_fluxos"), "1,2");
    // A test database unless asked: the production schema named is not this one.
    EXPECT_NE(UpperCase(um("select SchemaProducao from configuracoes")), UpperCase(esquema));

    // The check itself sees a broken key: a team member who does not exist, written past the constraints.
    conexao->BeginTrans();
    conexao->Execute("set session_replication_role = replica; insert into gpe_equipes_pessoas (idPessoa, idEquipe) "
                     "select 999999, min(id) from gpe_equipes; set session_replication_role = origin");
    int quebradas = 0;
    for (const auto& [nome, orfaos] : chavesEstrangeiras())
        quebradas += orfaos != "0";
    EXPECT_EQ(quebradas, 1);
    conexao->RollbackTrans();
}

TEST_F(DemoLidoDb, OsLembretesDeSenhaTemModelosQueRecebemOLink)
{
    // The reminder puts the one-time link where the template shows the password of the employee or the candidate.
    EXPECT_NE(um("select m.texto from modelo_emails m join portal_configuracao c on c.codEmailColaborador = m.codigo")
                  .find("<pessoas.portal_senha>"),
              std::string::npos);
    EXPECT_NE(um("select m.texto from modelo_emails m join portal_configuracao c on c.codEmailCandidato = m.codigo")
                  .find("<candidatos.portal_senha>"),
              std::string::npos);
}

TEST_F(DemoLidoDb, SegundaCargaERecusadaSemMudarNada)
{
    const std::string antes = um("select count(*) || '/' || (select count(*) from candidatos) from pessoas");
    try
    {
        carregar();
        FAIL() << "a segunda carga deveria ser recusada";
    }
    catch (const EDemoRecusada& e)
    {
        EXPECT_NE(std::string(e.what()).find("já possui 62 pessoas cadastradas"), std::string::npos) << e.what();
    }
    EXPECT_EQ(um("select count(*) || '/' || (select count(*) from candidatos) from pessoas"), antes);
    EXPECT_FALSE(conexao->InTransaction());
}

// The time clock identifies people by badge: every working person has one of their own, and a valid PIS.
TEST_F(DemoLidoDb, BatimentoDoPortalChegaAoColaboradorPeloCracha)
{
    EXPECT_EQ(um("select string_agg(identificador, ',') from pt_parametros_gerais"), "C");
    const std::string ativos = "from pessoas where dataRescisao is null and tipoPessoa in ('F', 'E', 'D', 'S')";
    EXPECT_EQ(um("select count(*) - count(distinct cracha) " + ativos), "0");
    EXPECT_EQ(um("select count(*) " + ativos + " and (cracha is null or pis !~ '^[0-9]{11}$')"), "0");
    // The PIS check digit: weights 3,2,9,8,7,6,5,4,3,2; eleven less the remainder, 10 and 11 giving 0.
    EXPECT_EQ(um("select count(*) " + ativos +
                 " and substr(pis, 11, 1)::int <> (select case when 11 - s % 11 >= 10 then 0 else 11 - s % 11 end "
                 "from (select sum(substr(pis, k, 1)::int * (array[3,2,9,8,7,6,5,4,3,2])[k]) s "
                 "from generate_series(1, 10) k) t)"),
              "0");

    conexao->BeginTrans();
    const std::string id = um("select min(id) " + ativos + " and tipoPessoa = 'F'");
    const auto batimentos = [&] {
        return std::stoi(um("select count(*) from pt_batimentos b join pessoas p on p.cracha = b.numCracha and "
                            "p.id = b.idPessoa where p.id = " +
                            id));
    };
    const int antes = batimentos();
    EXPECT_NE(um("select pck_kv9_ponto.registrarBatimento(" + id + ")"), "");
    EXPECT_EQ(batimentos(), antes + 1);
    conexao->RollbackTrans();
}

// The demo's vacations, leaves, payroll and time clock tell one story: a person is on one thing at a time, nobody
// punches on a day a movement takes off the clock, and each month of a paid vacation has its payslip pay the other
// days' salary and carry the vacation's share of its receipt.
TEST_F(DemoLidoDb, FeriasAfastamentosFolhaEPontoContamAMesmaHistoria)
{
    EXPECT_EQ(um("select count(*) from pessoas_movimentacoes m left join tabela_movimentacoes t on t.codigo = "
                 "m.codMovimentacao where t.influenciaPonto is distinct from '1' or t.ausenciaProgramado is distinct "
                 "from '1'"),
              "0");
    EXPECT_EQ(um("select count(*) from pessoas_movimentacoes a join pessoas_movimentacoes b on b.idPessoa = "
                 "a.idPessoa and b.id > a.id and b.dataInicial <= coalesce(a.dataFinal, 'infinity') and "
                 "a.dataInicial <= coalesce(b.dataFinal, 'infinity')"),
              "0");
    EXPECT_EQ(um("select count(*) from ferias f left join pessoas_movimentacoes m on m.id = f.idPessoasMovimentacoes "
                 "where m.dataInicial is distinct from f.dataInicioGozo or m.dataFinal is distinct from "
                 "f.dataFimGozo"),
              "0");
    // A night shift begun the evening before a movement still ends on its first morning.
    const std::string batidasAusente =
        "select count(*) from pt_batimentos b join pessoas_movimentacoes m on m.idPessoa = b.idPessoa and "
        "b.dataBatimento between m.dataInicial and coalesce(m.dataFinal, 'infinity') and not (b.dataBatimento = "
        "m.dataInicial and b.horaBatimento < timestamp '1899-12-30 12:00')";
    EXPECT_GT(std::stoi(um("select count(*) from pessoas_movimentacoes m where m.dataInicial <= '2024-03-14' and "
                           "coalesce(m.dataFinal, 'infinity') >= '2024-02-01'")),
              3);
    EXPECT_EQ(um(batidasAusente), "0");

    // The first member of the production team is on vacation on the load's day, paid by the month it began in and
    // released to the portal; nobody else is.
    EXPECT_EQ(um("select string_agg(p.nome, ',') from ferias f join pessoas p on p.id = f.idPessoa where "
                 "'2024-03-15' between f.dataInicioGozo and f.dataFimGozo and f.idProcesso is not null and "
                 "f.liberadoPortal = '1'"),
              um("select min(p.nome) from pessoas p where p.id = (select min(idPessoa) from gpe_equipes_pessoas e "
                 "join gpe_equipes q on q.id = e.idEquipe and q.codigo = '01' join pessoas x on x.id = e.idPessoa "
                 "and x.dataRescisao is null)"));

    // Each monthly payslip that a paid vacation touches: the salary of 30 days less the vacation's, the vacation's
    // days and share, and the advance that the receipt paid.
    const std::string folhas = "from ferias f join fp_processos pr on pr.processo = 'fol' and pr.calculado = '1' and "
                               "f.dataInicioGozo <= pr.dataFim and f.dataFimGozo >= pr.dataInicio where "
                               "f.idProcesso is not null";
    ASSERT_GT(std::stoi(um("select count(*) " + folhas)), 20);
    const auto evento = [](const char* codigo, const char* coluna) {
        return std::string("(select c.") + coluna +
               " from fp_calculado c where c.idProcesso = pr.id and c.idPessoa = "
               "f.idPessoa and c.evento = '" +
               codigo + "')";
    };
    const std::string dias = "(least(f.dataFimGozo::date, pr.dataFim::date) - greatest(f.dataInicioGozo::date, "
                             "pr.dataInicio::date) + 1)";
    EXPECT_EQ(um("select count(*) " + folhas + " and (" + evento("FERI", "referencia") + " is distinct from " + dias +
                 " or " + evento("0001", "referencia") + " is distinct from greatest(0, 30 - " + dias + ") or " +
                 evento("ADFE", "valor") + " is distinct from " + evento("FERI", "valor") + " + " +
                 evento("TERF", "valor") + ")"),
              "0");
    // The months' shares add up to the receipt's (but for a vacation begun before the payroll's first month, whose
    // earlier days no payslip here carries), and a split receipt's first month is the first payslip's.
    EXPECT_EQ(um("select count(*) from ferias f join ferias_eventos e on e.idFerias = f.id and e.evento in ('FERI', "
                 "'TERF') where f.idProcesso is not null and e.valor <> (select sum(c.valor) from fp_calculado c "
                 "join fp_processos pr on pr.id = c.idProcesso and pr.processo = 'fol' where c.idPessoa = "
                 "f.idPessoa and c.evento = e.evento and f.dataInicioGozo <= pr.dataFim and f.dataFimGozo >= "
                 "pr.dataInicio) and f.dataFimGozo <= (select max(dataFim) from fp_processos where calculado = '1') "
                 "and f.dataInicioGozo >= (select min(dataInicio) from fp_processos)"),
              "0");
    EXPECT_EQ(um("select count(*) from ferias f join ferias_eventos e on e.idFerias = f.id and e.evento = 'FERI' "
                 "join fp_calculado c on c.idPessoa = f.idPessoa and c.evento = 'FERI' and c.idProcesso = "
                 "f.idProcesso where f.calculoPartido = '1' and c.valor <> e.valorPrimeiroMes and "
                 "f.dataInicioGozo >= (select min(dataInicio) from fp_processos)"),
              "0");
    // A split receipt begun before the payroll's first month is paid by the month it ends in, whose payslip carries
    // its second month's share.
    EXPECT_EQ(um("select count(*) from ferias f join ferias_eventos e on e.idFerias = f.id and e.evento = 'FERI' "
                 "join fp_calculado c on c.idPessoa = f.idPessoa and c.evento = 'FERI' and c.idProcesso = "
                 "f.idProcesso where f.calculoPartido = '1' and c.valor <> e.valorSegundoMes and "
                 "f.dataInicioGozo < (select min(dataInicio) from fp_processos)"),
              "0");
    // No payslip carries a vacation its month has not, and a month without vacation or a leave the social security
    // pays (from its 16th day) pays the whole salary.
    EXPECT_EQ(um("select count(*) from fp_calculado c where c.evento in ('FERI', 'TERF', 'ADFE') and not exists "
                 "(select 1 from ferias f join fp_processos pr on pr.id = c.idProcesso where f.idPessoa = c.idPessoa "
                 "and f.dataInicioGozo <= pr.dataFim and f.dataFimGozo >= pr.dataInicio)"),
              "0");
    EXPECT_EQ(um("select count(*) from fp_calculado c join fp_processos pr on pr.id = c.idProcesso where c.evento = "
                 "'0001' and c.referencia <> 30 and not exists (select 1 from ferias f where f.idPessoa = "
                 "c.idPessoa and f.dataInicioGozo <= pr.dataFim and f.dataFimGozo >= pr.dataInicio) and not exists "
                 "(select 1 from pessoas_movimentacoes m join tabela_movimentacoes t on t.codigo = m.codMovimentacao "
                 "and t.caracteristica = 'A' where m.idPessoa = c.idPessoa and m.dataInicial::date + "
                 "coalesce(t.diasRemuneracao, 15) <= least(pr.dataFim, m.dataFinal)::date and coalesce(m.dataFinal, "
                 "pr.dataFim) >= pr.dataInicio)"),
              "0");
}

// What the planning pages show for the load of 15/03/2024: the roster's fourth week of March (training on Monday and
// Tuesday, a launched absence on Wednesday, an exam on Thursday, a holiday on Friday), the charts' plans, periods,
// movements, notice and recesses, the twelfths falling due, and the résumé's attributes of the candidate's positions.
TEST_F(DemoLidoDb, CadaPaginaDePlanejamentoTemOsSeusCasos)
{
    const std::string equipe = "(select id from equipes_v where id <> idGestor)";
    const std::string marco = " between '2024-03-01' and '2024-03-31'";
    const struct
    {
        const char* caso;
        std::string sql, esperado;
    } casos[] = {
        {"treinamento externo: aulas e participantes da equipe",
         "select count(distinct tp.idPessoa) || '/' || string_agg(distinct to_char(ta.dataAula, 'DD'), ',') from "
         "treinamentos t join treinamento_aulas ta on ta.idTreinamento = t.id join treinamento_participantes tp on "
         "tp.idTreinamento = t.id where t.tipoNatureza = 'E' and tp.idPessoa in " +
             equipe + " and ta.dataAula" + marco,
         "2/18,19"},
        {"ausência lançada, sem batidas no dia",
         "select string_agg(to_char(a.dataInicio, 'DD') || '/' || (select count(*) from pt_batimentos b where "
         "b.idPessoa = a.idPessoa and b.dataBatimento = a.dataInicio), ',') from pt_ausencias a where a.idPessoa in " +
             equipe + " and a.dataInicio" + marco,
         "20/0"},
        {"exame externo",
         "select string_agg(to_char(dataAgenda, 'DD') || codSituacaoSmt, ',') from smt_agenda where "
         "tipoAgenda = 'E' and idPessoa in " +
             equipe + " and dataAgenda" + marco,
         "211"},
        {"nenhum desses dias cai numa movimentação da pessoa",
         "select count(*) from (select tp.idPessoa, ta.dataAula dia from treinamento_aulas ta join "
         "treinamento_participantes tp using (idTreinamento) union all select idPessoa, dataInicio from pt_ausencias "
         "union all select idPessoa, dataAgenda from smt_agenda) x join pessoas_movimentacoes m on m.idPessoa = "
         "x.idPessoa and x.dia between m.dataInicial and coalesce(m.dataFinal, 'infinity')",
         "0"},
        {"categoria do eSocial, que as regras de férias e recesso pedem, de cada empregado e estagiário",
         "select string_agg(distinct tipoPessoa || coalesce(trim(codCategoriaESocial), '-'), ',') from pessoas where "
         "tipoPessoa in ('F', 'E')",
         "E901,F101"},
        {"feriados da empresa: mês passado, este mês e um mês planejável",
         "select string_agg(make_date(ano, mes, dia)::text, ',' order by ano, mes, dia) from tabela_feriados where "
         "nome like '%(demonstração)'",
         "2024-02-15,2024-03-22,2024-06-10"},
        {"feriados nacionais de data fixa, todos os anos",
         "select string_agg(to_char(make_date(2000, mes, dia), 'DD/MM'), ',' order by mes, dia) from tabela_feriados "
         "where ano is null",
         "01/01,21/04,01/05,07/09,12/10,02/11,15/11,20/11,25/12"},
        {"feriados nacionais móveis do ano, pela Páscoa",
         "select string_agg(to_char(make_date(ano, mes, dia), 'DD/MM') || ' ' || nome, ',' order by mes, dia) from "
         "tabela_feriados where ano = 2024 and nome not like '%(demonstração)'",
         "12/02 Carnaval,13/02 Carnaval,29/03 Paixão de Cristo,30/05 Corpus Christi"},
        {"avos na competência de cada membro; os 12 de um período gozado em parte",
         "select count(distinct a.idPessoa) = (select count(*) from pessoas p where p.id in " + equipe +
             " and p.tipoPessoa = 'F') and bool_or(a.avos = 12 and exists (select 1 from ferias f where f.idPessoa = "
             "a.idPessoa and f.dataInicioAquisicao = a.dataIni and f.dataFimAquisicao = a.dataFim and f.saldo > 0)) "
             "from pessoas_periodos_aquisitivos a where a.mes = 3 and a.ano = 2024 and a.idPessoa in " +
             equipe,
         "t"},
        {"planos do gestor para a equipe: abono cruzando dois meses, cancelado, ativo; períodos ainda não gozados",
         "select string_agg(fp.status || fp.numDiasGozo::int || '+' || fp.abonoPecuniario || "
         "coalesce(fp.diasAbonoPecuniario::int, 0) || (case when extract(month from fp.dataInicioGozo) <> "
         "extract(month from fp.dataRetorno - 1) then ' 2 meses' else '' end) || (case when exists (select 1 from "
         "ferias f where f.idPessoa = fp.idPessoa and f.dataInicioAquisicao = fp.dataInicioAquisicao) then ' gozado' "
         "else '' end), ',' order by fp.dataInicioGozo) from ferias_planejamento fp where fp.idGestor is not null "
         "and fp.idPessoa in " +
             equipe,
         "A20+110 2 meses,C30+00 2 meses,A30+00 2 meses"},
        {"um período concluído há mais de nove meses sem férias, perto do fim da concessão",
         "select count(*) > 0 from (select p.id, (p.dataAdmissao + date_part('year', age(date '2024-03-15', "
         "p.dataAdmissao))::int * interval '1 year')::date fim from pessoas p where p.id in " +
             equipe +
             " and p.tipoPessoa = 'F' and p.dataAdmissao < '2023-03-15') x where x.fim <= '2023-06-15' and not "
             "exists (select 1 from ferias f where f.idPessoa = x.id and f.dataFimAquisicao = x.fim - 1)",
         "t"},
        {"movimentações no semestre com e sem colisão",
         "select string_agg(distinct t.permiteColisao, '' order by t.permiteColisao) from pessoas_movimentacoes m "
         "join tabela_movimentacoes t on t.codigo = m.codMovimentacao where t.caracteristica not in ('R', 'T', 'G') "
         "and m.idPessoa in " +
             equipe +
             " and m.dataInicial <= '2024-06-30' and coalesce(m.dataFinal, 'infinity') "
             ">= '2024-01-01'",
         "01"},
        {"aviso prévio ativo", "select count(*) from rescisoes_aviso where status = 'A' and idPessoa in " + equipe,
         "1"},
        {"recesso gozado no semestre; o planejado segue na lista do estagiário",
         "select (select count(*) from recessos r join pessoas p on p.id = r.idPessoa where p.tipoPessoa = 'E' and "
         "r.dataInicioGozo between '2024-01-01' and '2024-03-14') || '/' || count(*) from recessos_planejamento rp "
         "where not exists (select 1 from recessos r where r.idPessoa = rp.idPessoa and r.dataInicioAquisicao = "
         "rp.dataInicioAquisicao)",
         "1/1"},
        {"férias fracionadas permitidas", "select string_agg(feriasFracionadas, ',') from fp_parametros_gerais", "1"},
        {"atributos vinculados aos cargos pretendidos do candidato impresso",
         "select count(distinct cp.idCandidato) || '/' || count(distinct ac.idAtributo) || '/' || (select "
         "count(distinct idAtributo) from sel_atributos_cargos) from cand_cargospretendidos cp left join "
         "sel_atributos_cargos ac on ac.codCargo = cp.codCargo",
         "1/2/2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(um(c.sql), c.esperado) << c.caso;
}

// The course-interest requests of the manager's members, in every status, as the request pages would have written
// them, and the three notices with the addresses they go to.
TEST_F(DemoLidoDb, CursosDeInteresseEmTodosOsStatusComOsAvisos)
{
    const std::string pedidos = "from web_req_cursosInteresse r ";
    const struct
    {
        const char* caso;
        std::string sql, esperado;
    } casos[] = {
        {"um em cada status, dois novos", "select string_agg(status, '' order by status) " + pedidos, "AGNNT"},
        {"todos de membros ativos das equipes do gestor, que os lista",
         "select count(*) " + pedidos +
             "where not exists (select 1 from equipes_v ev where ev.id = r.idPessoaInteresse and ev.id <> "
             "ev.idGestor and ev.inativo <> '1')",
         "0"},
        {"um incluído pelo gestor do membro, novo",
         "select string_agg(r.status, '') " + pedidos +
             "where r.idPessoaCadastro <> r.idPessoaInteresse and exists (select 1 from equipes_v ev where ev.id = "
             "r.idPessoaInteresse and ev.idGestor = r.idPessoaCadastro)",
         "N"},
        {"curso, turma e entidade informados e datas em ordem",
         "select count(*) " + pedidos +
             "where (codCurso is null and nomeCurso is null) or (idtreinamentos is null and nomeTreinamento is null) "
             "or (codEntidade is null and nomeEntidade is null) or melhorDataFim < melhorDataInicio",
         "0"},
        {"a turma do catálogo traz a entidade dela",
         "select count(*) " + pedidos +
             "join treinamentos t on t.id = r.idtreinamentos where t.codEntidade <> r.codEntidade or t.codCurso <> "
             "r.codCurso",
         "0"},
        {"do catálogo, de texto livre e de um curso sem turmas",
         "select count(*) filter (where codCurso is not null) || '/' || count(*) filter (where codCurso is null) || "
         "'/' || count(*) filter (where codCurso is not null and not exists (select 1 from treinamentos t where "
         "t.codCurso = r.codCurso)) " +
             pedidos,
         "4/1/2"},
        {"nenhum do curso que o teste do navegador inclui", "select count(*) " + pedidos + "where codCurso = '0001'",
         "0"},
        {"os três modelos de aviso existem",
         "select count(*) from portal_configuracao c join modelo_emails m on m.codigo in (c.codEmailCursoInclusao, "
         "c.codEmailCursoAlteracao, c.codEmailCursoExclusao)",
         "3"},
        {"as marcas dos modelos são colunas do pedido ou da pessoa",
         "select count(*) from (select (regexp_matches(m.assunto || m.texto, '<(\\w+)\\.(\\w+)>', 'g')) t from "
         "portal_configuracao c join modelo_emails m on m.codigo in (c.codEmailCursoInclusao, "
         "c.codEmailCursoAlteracao, c.codEmailCursoExclusao)) x where not exists (select 1 from "
         "information_schema.columns i where i.table_schema = current_schema() and i.table_name = case x.t[1] when "
         "'curso' then 'web_req_cursosinteresse' when 'pessoas' then 'pessoas' end and i.column_name = lower(x.t[2]))",
         "0"},
        {"dois endereços extras", "select count(*) from portal_configuracao_Curso_Int", "2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(um(c.sql), c.esperado) << c.caso;
    // The tag rule itself finds a tag that names no column.
    EXPECT_EQ(um("select count(*) from (select (regexp_matches('<curso.nomecurso> <curso.semcoluna>', "
                 "'<(\\w+)\\.(\\w+)>', 'g')) t) x where not exists (select 1 from information_schema.columns i "
                 "where i.table_schema = current_schema() and i.table_name = 'web_req_cursosinteresse' and "
                 "i.column_name = x.t[2])"),
              "1");
}

// What HR reads of the load of 15/03/2024: social security by the brackets of each payslip's competence (2024's:
// 7.5 % up to 1,412.00, 9 % up to 2,666.68, 12 % up to 4,000.03, 14 % up to the ceiling of 7,786.02), holidays of
// their own dates, the countries of the nationality selects, the twelfths of every employee's open acquisition
// periods, the vacation plans with their ends, and the night hours of the night workers.
TEST_F(DemoLidoDb, FolhaFeriadosPaisesFeriasEPontoComoORHLe)
{
    const std::string inssMarco =
        "from fp_calculado i join fp_processos pr on pr.id = i.idProcesso and pr.processo = "
        "'fol' join competencias k on k.id = pr.idCompetencia and k.ano = 2024 and k.mes = 3 "
        "join fp_calculado b on b.idProcesso = i.idProcesso and b.idPessoa = i.idPessoa and "
        "b.evento = 'PSNO' join pessoas p on p.id = i.idPessoa where i.evento = '0900' and not exists "
        "(select 1 from fp_calculado v where v.idProcesso = i.idProcesso and v.idPessoa = "
        "i.idPessoa and v.evento = 'FERI') ";
    const struct
    {
        const char* caso;
        std::string sql, esperado;
    } casos[] = {
        {"cada empregado de março paga pelas faixas: nem 9 % fixos, nem acima do teto",
         "select count(*) " + inssMarco +
             "and p.tipoPessoa = 'F' and i.valor <> trunc(least(b.valor, 1412) * 0.075, 2) + trunc(greatest(0, "
             "least(b.valor, 2666.68) - 1412) * 0.09, 2) + trunc(greatest(0, least(b.valor, 4000.03) - 2666.68) * "
             "0.12, 2) + trunc(greatest(0, least(b.valor, 7786.02) - 4000.03) * 0.14, 2)",
         "0"},
        {"a alíquota efetiva impressa cresce com a base",
         "select count(*) from (select i.referencia, b.valor " + inssMarco +
             "and p.tipoPessoa = 'F') x join (select i.referencia, b.valor " + inssMarco +
             "and p.tipoPessoa = 'F') y on x.valor < y.valor and x.referencia > y.referencia",
         "0"},
        {"pró-labore e autônomos: 11 % até o teto",
         "select count(*) " + inssMarco +
             "and p.tipoPessoa in ('A', 'D') and i.valor <> trunc(least(b.valor, 7786.02) * 0.11, 2)",
         "0"},
        {"o INSS das férias pelas faixas do mês do gozo",
         "select count(*) from ferias_eventos e join ferias f on f.id = e.idFerias where e.evento = 'INSF' and "
         "e.referencia = 9",
         "0"},
        {"nenhum dia com dois feriados",
         "select count(*) from (select make_date(coalesce(ano, 2024), mes, dia) from tabela_feriados group by 1 "
         "having count(*) > 1) d",
         "0"},
        {"países do eSocial, o Brasil entre eles",
         "select (count(*) >= 40) || '/' || count(*) filter (where nome = 'Brasil' and cod_esocial = '105') || '/' || "
         "count(*) filter (where cod_esocial is null) from tabela_paises",
         "true/1/0"},
        {"todo empregado ativo tem os avos do período em curso, passados 15 dias dele",
         "select count(*) from pessoas p cross join lateral (select (p.dataAdmissao + date_part('year', age(date "
         "'2024-03-15', p.dataAdmissao))::int * interval '1 year')::date inicio) c where p.tipoPessoa in ('F', 'S') "
         "and p.inativo = '0' and p.dataRescisao is null and date '2024-03-15' - c.inicio >= 15 and not exists "
         "(select 1 from pessoas_periodos_aquisitivos a where a.idPessoa = p.id and a.mes = 3 and a.ano = 2024 and "
         "a.dataIni = c.inicio)",
         "0"},
        {"o último período completo fica enquanto não gozado ou com saldo",
         "select count(*) from pessoas_periodos_aquisitivos a where a.mes = 3 and a.ano = 2024 and a.avos = 12 and "
         "exists (select 1 from ferias f where f.idPessoa = a.idPessoa and f.dataInicioAquisicao::date = a.dataIni "
         "and coalesce(f.saldo, 0) = 0)",
         "0"},
        {"planos de férias nos períodos aquisitivos da pessoa (da admissão), gozados no período concessivo",
         "select count(*) from ferias_planejamento f join pessoas p on p.id = f.idPessoa where "
         "f.dataInicioAquisicao::date <> (p.dataAdmissao + make_interval(years => extract(year from "
         "age(f.dataInicioAquisicao, p.dataAdmissao))::int))::date or f.dataInicioGozo::date <= "
         "f.dataFimAquisicao::date or f.dataInicioGozo::date > (f.dataFimAquisicao + interval '12 months')::date",
         "0"},
        {"o gestor, com um período livre para os seus planos, tem o próprio recibo de férias entre os meses da folha",
         "select (count(*) > 0)::text from ferias f where f.idProcesso is not null and f.liberadoPortal = '1' and "
         "f.idPessoa in (select idPessoa from gpe_equipes_gestores)",
         "true"},
        {"planos de férias e recesso com fim da aquisição e retorno",
         "select count(*) from (select dataFimAquisicao, dataRetorno, dataInicioAquisicao, dataInicioGozo, "
         "numDiasGozo from ferias_planejamento union all select dataFimAquisicao, dataRetorno, dataInicioAquisicao, "
         "dataInicioGozo, numDiasGozo from recessos_planejamento) x where dataFimAquisicao is null or dataRetorno is "
         "null or dataFimAquisicao <> (dataInicioAquisicao + interval '1 year' - interval '1 day')::date or "
         "dataRetorno < dataInicioGozo + numDiasGozo::int",
         "0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(um(c.sql), c.esperado) << c.caso;
}

// The command keeps the passwords just before the commit; when it cannot, the company must not stay loaded.
TEST_F(DemoCatalogoDb, FalhaAntesDeConfirmarDesfazACarga)
{
    TOpcoesDemo opcoes;
    opcoes.hoje = EncodeDate(2024, 3, 15);
    size_t destaques = 0, logins = 0;
    opcoes.antesDeConfirmar = [&](const TResultadoDemo& r) {
        logins = r.logins.size();
        for (const TLoginDemo& l : r.logins)
            destaques += l.destaque;
        throw EBaseException("sem onde gravar");
    };
    EXPECT_THROW(carregarDemo(*conexao, opcoes), EBaseException);
    EXPECT_GT(logins, 50u);
    EXPECT_EQ(destaques, 9u) << "a lista curta já está marcada quando os logins são entregues";
    for (const char* tabela : {"pessoas", "departamentos", "modulos", "candidatos"})
        EXPECT_EQ(um(std::string("select count(*) from ") + tabela), "0") << tabela;
    EXPECT_GT(carregar().pessoas, 0) << "uma carga recusada não impede a seguinte";
}

TEST_F(DemoDb, SemAsTabelasDoPortalPedeODbInit)
{
    try
    {
        carregar();
        FAIL() << "sem tabelas não há carga";
    }
    catch (const EDemoRecusada& e)
    {
        EXPECT_NE(std::string(e.what()).find("quorinax db init"), std::string::npos) << e.what();
    }
}

TEST_F(DemoCatalogoDb, OsLoginsImpressosSaoOsGravados)
{
    const TResultadoDemo r = carregar(true);
    // The hired candidate's row of kind "C" is no employee: he logs in as a candidate.
    EXPECT_EQ(std::to_string(r.pessoas), um("select count(*) from pessoas where tipoPessoa <> 'C'"));
    EXPECT_EQ(um("select count(*) from pessoas where tipoPessoa = 'C'"), "1");
    EXPECT_EQ(UpperCase(um("select SchemaProducao from configuracoes")), UpperCase(esquema));
    EXPECT_EQ(um("select campologin from portal_configuracao"), "cpf");
    EXPECT_EQ(r.logins.size(), 63u);

    // Read the printed table back: login and password are the last two columns of each line.
    for (bool curta : {true, false})
    {
        std::istringstream texto(textoLoginsDemo(r.logins, curta));
        std::string linha;
        std::getline(texto, linha);
        int lidas = 0;
        while (std::getline(texto, linha))
        {
            const size_t fimSenha = linha.find_last_not_of(' ');
            const size_t inicioSenha = linha.rfind(' ', fimSenha) + 1;
            const size_t fimLogin = linha.find_last_not_of(' ', inicioSenha - 1);
            const size_t inicioLogin = linha.rfind(' ', fimLogin) + 1;
            const std::string senha = linha.substr(inicioSenha, fimSenha + 1 - inicioSenha);
            const std::string login = linha.substr(inicioLogin, fimLogin + 1 - inicioLogin);
            const bool candidato = linha.rfind("Candidato", 0) == 0;
            const bool admin = linha.rfind(PERFIL_ADMIN_RELATORIOS, 0) == 0;
            const std::string guardada =
                admin ? um("select senha from usuarios where usuario = '" + login + "' and status = 'A'")
                      : um("select portal_senha from " + std::string(candidato ? "candidatos" : "pessoas") +
                           " where cpf = '" + login + "'");
            EXPECT_EQ(guardada, AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto()))) << linha;
            EXPECT_EQ(AnsiParaUtf8(Descriptografar(Utf8ParaAnsi(guardada), getChaveCripto())), senha) << linha;
            ++lidas;
        }
        EXPECT_EQ(lidas, curta ? 9 : 63);
    }
    // Exactly the employee printed with the never-changed password has to change it at the first login, and no
    // password expires.
    EXPECT_EQ(um("select count(*) from pessoas where portal_senha is null and tipoPessoa <> 'C'"), "0");
    std::string senhaPadrao;
    for (const TLoginDemo& l : r.logins)
        if (l.perfil == PERFIL_SENHA_PADRAO)
        {
            EXPECT_TRUE(senhaPadrao.empty()) << "only one";
            EXPECT_TRUE(l.destaque);
            senhaPadrao = l.login;
        }
    EXPECT_EQ(um("select string_agg(cpf, ',') from pessoas where portal_dataAltSenha is null and tipoPessoa <> 'C'"),
              senhaPadrao);
    EXPECT_NE(textoLoginsDemo(r.logins, true).find(PERFIL_SENHA_PADRAO), std::string::npos);
    EXPECT_EQ(um("select diasexpiracaosenha from portal_configuracao"), "0");
    // The administrator's group holds the report repository's right.
    EXPECT_EQ(um("select count(*) from usuarios u join grupos_acessos a on a.idGrupo = u.idGrupo where u.usuario = "
                 "'admin' and a.rotina = 'repositorio_relatorios' and a.operacao = 'ACE' and a.codModulo = 'GR' and "
                 "a.acesso = '1'"),
              "1");
}

} // namespace
