#include "CatalogoDesfeito.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

// The packages as `db init` installs them, in the schema the program shares; every test writes its rows in a
// transaction that it rolls back.
class PacotesLidoDb : public CatalogoDesfeito
{
protected:
    void SetUp() override
    {
        CatalogoDesfeito::SetUp();
        // The procedures' updates check the keys of rows that this transaction wrote.
        for (const char* evento : {"PISN", "FGNO", "FGNG", "PSNO", "RATN", "POEN", "PEMN", "PEM3"})
            inserir("fp_eventos", {{"codigo", std::string("'") + evento + "'"}});
    }

    // A person of the payroll with a PIS number, a hierarchy and, for the contributions to other entities, an
    // establishment and a tax allocation.
    void pessoa(int id, const std::string& pis, const std::string& hierarquia = "H1")
    {
        inserir("pessoas", {{"id", std::to_string(id)},
                            {"pis", pis.empty() ? "null" : "'" + pis + "'"},
                            {"codhierarquia", "'" + hierarquia + "'"},
                            {"codigo", "'" + std::to_string(id) + "'"},
                            {"tipopessoa", "'F'"},
                            {"idestabelecimento", "1"},
                            {"idlotacao", "1"}});
    }

    void calculado(int pessoa, const std::string& evento, const std::string& referencia, const std::string& valor = "0",
                   int processo = 10)
    {
        inserir("fp_calculado", {{"idprocesso", std::to_string(processo)},
                                 {"idpessoa", std::to_string(pessoa)},
                                 {"evento", "'" + evento + "'"},
                                 {"referencia", referencia},
                                 {"valor", valor}});
    }

    // Competence 1 (the month given) with the calculated monthly process 10.
    void competencia(int ano, int mes)
    {
        inserir("competencias", {{"id", "1"}, {"ano", std::to_string(ano)}, {"mes", std::to_string(mes)}});
        inserir("fp_processos", {{"id", "10"}, {"idcompetencia", "1"}, {"processo", "'fol'"}, {"calculado", "'1'"}});
    }

    // The values of one event, person by person: "1=1.00 2=1.01".
    std::string valores(const std::string& evento)
    {
        return um("select string_agg(idpessoa || '=' || valor, ' ' order by idpessoa, idprocesso) from fp_calculado "
                  "where evento = '" +
                  evento + "'");
    }
};

TEST_F(PacotesLidoDb, TextosDoPacoteUtilitario)
{
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"getNomeProcesso('fol', 'M', '2', '1')", "Folha mensal + Adt. 13° Sal. (2)"},
        {"getNomeProcesso('fol2', 'Q', null, '1')", "Folha quinzenal + Adt. 13° Sal."},
        {"getNomeProcesso('qui', 'M', null, '1')", "Folha quinzenal"},
        {"getNomeProcesso('sem', 'S', '', '1')", "Folha semanal"},
        {"getNomeProcesso('f13', null, null, null)", "13° Salário"},
        {"getNomeProcesso('fol', 'M', repeat('x', 40), '1')", "<null>"},
        {"getNomeMes(3)", "Março"},
        {"getNomeMes(13)", "13"},
        {"getNomeMes(null)", "00"},
        {"getDescCompetencia(3, 2019)", "Março/2019"},
        {"getDescCompetencia(3, null)", "Março/"},
        {"getDataFmt(date '2024-02-03')", "2024-02-03"},
        {"getEstadoCivil(' 5 ')", "Viúvo"},
        {"getOcorrencia(null)", "Trabalhador nunca esteve exposto a agente nocivo"},
        {"getOcorrencia('04')", "Exposto a agente nocivo (aposentadoria especial, 25 anos, um vínculo)"},
        {"getCategoria('103')", "Empregado - Aprendiz"},
        {"getCategoria('999')", "<null>"},
        {"getTipoPessoa('R')", "Terceiro"},
        {"getTipoVinculo('55')", "Aprendiz contratado nos termos do artigo 428 da CLT"},
        {"getTipoContrato('I')", "Trab. Intermitente"},
        {"getTipoAdmissao('1')", "Admissão"},
    };
    for (const auto& [chamada, esperado] : casos)
        EXPECT_EQ(um("select pck_kv9_util." + chamada), esperado) << chamada;
}

// The category texts are those the reports print (one table for both): no stray full stop after 101 and 305, the
// temporary worker's law as "6.019/74", the association's director with the building manager.
TEST_F(PacotesLidoDb, CategoriaESocialComOTextoQueOsRelatoriosImprimem)
{
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"'101'",
         "Empregado - Geral, inclusive o empregado público da administração direta ou indireta contratado pela CLT"},
        {"'106'", "Trabalhador Temporário - contrato nos termos da Lei 6.019/74"},
        {"' 305 '", "Servidor Público indicado para conselho ou órgão deliberativo, na condição de representante do "
                    "governo, órgão ou entidade da administração pública"},
        {"'761'", "Contribuinte individual - Associado eleito para direção de Cooperativa, associação ou entidade de "
                  "classe de qualquer natureza ou finalidade, bem como o síndico ou administrador"},
        {"'304'", "<null>"},
        {"null", "<null>"},
    };
    for (const auto& [codigo, esperado] : casos)
        EXPECT_EQ(um("select pck_kv9_util.getCategoria(" + codigo + ")"), esperado) << codigo;
}

TEST_F(PacotesLidoDb, DiasAfastadoPeloMesmoMotivoAntesEDepoisDaData)
{
    inserir("tabela_movimentacoes", {{"codigo", "'AD'"}, {"diasremuneracao", "15"}});
    const auto mov = [&](int id, int idPessoa, const std::string& origem, const std::string& inicio,
                         const std::string& fim) {
        inserir("pessoas_movimentacoes", {{"id", std::to_string(id)},
                                          {"idpessoa", std::to_string(idPessoa)},
                                          {"idmovimentacaoorigem", origem},
                                          {"codmovimentacao", "'AD'"},
                                          {"datainicial", "'" + inicio + "'"},
                                          {"datafinal", fim}});
    };
    mov(1, 1, "null", "2024-01-01", "'2024-01-10'"); // 10 days, the chain's first
    mov(2, 1, "1", "2024-01-20", "'2024-01-24'");    // 5 days
    mov(3, 1, "1", "2024-03-01", "null");            // open: up to today
    mov(4, 1, "null", "2024-01-05", "'2024-01-06'"); // another chain
    // Open, of a kind without paid days: it counts nothing.
    inserir("pessoas_movimentacoes", {{"id", "6"},
                                      {"idpessoa", "1"},
                                      {"idmovimentacaoorigem", "1"},
                                      {"codmovimentacao", "'XX'"},
                                      {"datainicial", "'2024-04-01'"}});
    mov(5, 2, "1", "2023-01-01", "'2023-01-31'"); // another person
    const std::string f = "select pck_kv9_util.getDiasAfastMesmoMotivo(1, 1, date '2024-02-01', ";
    EXPECT_EQ(um(f + "'T')"), "15");
    EXPECT_EQ(um(f + "'F')"), um("select current_date - date '2024-03-01' + 1"));
    EXPECT_EQ(um("select pck_kv9_util.getDiasAfastMesmoMotivo(1, 1, date '2024-01-01', 'T')"), "<null>");
    EXPECT_EQ(um("select pck_kv9_util.getDiasAfastMesmoMotivo(1, null, date '2024-02-01', 'X')"), "0");
    EXPECT_EQ(um(f + "null)"), "<null>");

    conexao->Execute("savepoint antes");
    try
    {
        um(f + "'X')");
        ADD_FAILURE() << "a direção inválida passou";
    }
    catch (const EDatabaseError& e)
    {
        EXPECT_EQ(std::string(e.what()), "Direção inválida");
        EXPECT_EQ(e.sqlState(), "QX001");
    }
    conexao->Execute("rollback to savepoint antes");
}

TEST_F(PacotesLidoDb, DetalheDeAuditoriaSoDoQueMudou)
{
    inserir("log_ocorrencias", {{"id", "7"}});
    conexao->Execute("call pck_kv9_util.lgu(7, 'nome', 'Ana'::varchar, 'Ana'::varchar)");
    conexao->Execute("call pck_kv9_util.lgu(7, 'apelido', ''::varchar, null::varchar)");
    conexao->Execute("call pck_kv9_util.lgu(7, 'cargo', null::varchar, 'Analista'::varchar)");
    conexao->Execute("call pck_kv9_util.lgu(7, 'salario', 10.5, 12)");
    conexao->Execute("call pck_kv9_util.lgu(7, 'obs', repeat('a', 300), 'b')");
    conexao->Execute("call pck_kv9_util.lgd(7, 'admissao', date '2024-05-02')");
    conexao->Execute("call pck_kv9_util.lgd(7, 'demissao', null::date)");
    EXPECT_EQ(um("select string_agg(campo || ':' || coalesce(valorantigo, '-') || '>' || coalesce(valornovo, '-'), "
                 "' ' order by id) from log_detalhes where idlog = 7 and campo <> 'obs'"),
              "cargo:->Analista salario:10.5>12 admissao:2024-05-02>-");
    EXPECT_EQ(um("select length(valorantigo) from log_detalhes where campo = 'obs'"), "255");
}

TEST_F(PacotesLidoDb, AliquotaEValorDeOutrasEntidades)
{
    inserir("fp_parametros_gerais", {{"id", "1"}, {"desc_jun2020_mp932", "'0'"}});
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"getAliquotaTerceiros('507', '79', '1', '99')", "5.8"},
        {"getAliquotaTerceiros('507', '79', '1', '99', 202005)", "4.55"},
        {"getAliquotaTerceiros('507', '79', '1', '99', 202006)", "5.8"},
        {"getAliquotaTerceiros('507', '79', '1', '01')", "0"},
        {"getAliquotaTerceiros('515', '4', '1', '99')", "<null>"},
        {"getAliquotaTerceiros('876', '9999', '1', '99')", "0"},
        {"getAliquotaTerceiros('744', '512', '3', '99')", "1.5"},
        {"getAliquotaTerceiros('744', '512', '1', '99', 202004)", "1.925"},
        {"getAliquotaTerceiros('999', '1', '1', '99')", "<null>"},
        {"getValorTerceiros('507', 'abc', 100, '0')", "0"},
        {"getValorTerceiros('507', '0079', 1000, '1')", "88.00"},
    };
    for (int codigo : {1, 2, 4, 8, 16, 64})
        inserir("outras_entidades",
                {{"fpas", "'507'"}, {"codigo", std::to_string(codigo)}, {"percentual", codigo == 16 ? "50" : "1.76"}});
    for (const auto& [chamada, esperado] : casos)
        EXPECT_EQ(um("select pck_kv9_calculos." + chamada), esperado) << chamada;
    conexao->Execute("update fp_parametros_gerais set desc_jun2020_mp932 = '1'");
    EXPECT_EQ(um("select pck_kv9_calculos.getAliquotaTerceiros('507', '79', '1', '99', 202006)"), "4.55");
}

// Each value truncated to the cent loses less than a cent; the hierarchy's total truncated once is short by the sum
// of the losses, handed back a cent at a time in PIS order.
TEST_F(PacotesLidoDb, PisDevolveOsCentavosNaOrdemDoPis)
{
    competencia(2024, 5);
    inserir("fp_processos", {{"id", "11"}, {"idcompetencia", "1"}, {"processo", "'cfo'"}, {"calculado", "'1'"}});
    inserir("hierarquias", {{"codigo", "'H1'"}, {"aliquotapis", "1"}});
    inserir("hierarquias", {{"codigo", "'H2'"}, {"aliquotapis", "1"}});
    const std::vector<std::pair<int, std::string>> pessoas = {
        {1, "005"}, {2, "001"}, {3, "004"}, {4, "002"}, {5, "003"}};
    for (const auto& [id, pis] : pessoas)
    {
        pessoa(id, pis);
        calculado(id, "PISN", "100.99"); // 1.0099 truncated to 1.00
    }
    // Two people with one PIS form one entry: only the higher id gets the cent.
    pessoa(6, "000", "H2");
    pessoa(7, "000", "H2");
    calculado(6, "PISN", "100.5");
    calculado(7, "PISN", "100.5");
    // A complementary payroll does not take part in the monthly one.
    calculado(1, "PISN", "100.99", "7", 11);

    conexao->Execute("call pck_kv9_calculos.ajustarEventosPIS(1, 'fol', 2024, 5)");
    // 504.95 at 1% is 5.04 once truncated; five values of 1.00 leave four cents.
    EXPECT_EQ(valores("PISN"), "1=1.00 1=7.00 2=1.01 3=1.01 4=1.01 5=1.01 6=1.00 7=1.01");
    EXPECT_EQ(um("select sum(valor) from fp_calculado where idprocesso = 10 and idpessoa <= 5"), "5.04");

    // A second run recomputes before it hands cents back, so it gives the same values.
    conexao->Execute("call pck_kv9_calculos.ajustarEventosPIS(1, 'fol', 2024, 5)");
    EXPECT_EQ(valores("PISN"), "1=1.00 1=7.00 2=1.01 3=1.01 4=1.01 5=1.01 6=1.00 7=1.01");
}

TEST_F(PacotesLidoDb, FgtsDevolveCentavosNoEventoENoCompanheiroAteMarcoDe2024)
{
    inserir("fp_parametros_gerais", {{"id", "1"}, {"fgts_percentual", "8"}, {"fgts_percentualaprendiz", "2"}});
    inserir("hierarquias", {{"codigo", "'H1'"}, {"codcentralizacao", "'0'"}, {"numinscricao", "'12345678000199'"}});
    const auto montar = [&](int ano, int mes) {
        competencia(ano, mes);
        for (int id = 1; id <= 5; ++id)
        {
            pessoa(id, "00" + std::to_string(6 - id)); // PIS order: 5, 4, 3, 2, 1
            calculado(id, "FGNO", "100.09");           // 8.0072 truncated to 8.00
            calculado(id, "FGNG", "100.09");
        }
    };
    montar(2024, 2);
    conexao->Execute("call pck_kv9_calculos.ajustarEventosDeBase(1, 'fol')");
    // 500.45 at 8% is 40.03: three cents, to the three lowest PIS numbers, on the event and its companion.
    EXPECT_EQ(valores("FGNO"), "1=8.00 2=8.00 3=8.01 4=8.01 5=8.01");
    EXPECT_EQ(valores("FGNG"), "1=8.00 2=8.00 3=8.01 4=8.01 5=8.01");

    conexao->Execute("delete from fp_calculado; delete from fp_processos; delete from competencias; "
                     "delete from pessoas");
    montar(2024, 3);
    conexao->Execute("call pck_kv9_calculos.ajustarEventosDeBase(1, 'fol')");
    EXPECT_EQ(valores("FGNO"), "1=0.00 2=0.00 3=0.00 4=0.00 5=0.00");
}

// The cents of the FGTS go back per inscription root, the one the eSocial package gives: a CNPJ's first eight digits,
// the whole inscription of a public body or of a centralised hierarchy.
TEST_F(PacotesLidoDb, FgtsAgrupaPelaRaizDaInscricaoDoESocial)
{
    inserir("fp_parametros_gerais", {{"id", "1"}, {"fgts_percentual", "8"}, {"fgts_percentualaprendiz", "2"}});
    competencia(2024, 2);
    struct Hierarquia
    {
        const char* codigo;
        const char* centralizacao;
        const char* natureza;
        const char* inscricao;
    };
    const Hierarquia hierarquias[] = {
        {"H1", "1", "2062", "12345678000199"}, {"H2", "1", "2062", "12345678000270"}, // the same root as H1
        {"H3", "0", "2062", "12345678000350"}, // centralised: the whole inscription
        {"H4", "1", "1015", "12345678000430"}, // a public body: the whole inscription
        {"H5", "1", "2062", "12345678901"},    // a CPF
    };
    int id = 0;
    for (const auto& h : hierarquias)
    {
        inserir("hierarquias", {{"codigo", std::string("'") + h.codigo + "'"},
                                {"codcentralizacao", std::string("'") + h.centralizacao + "'"},
                                {"codnaturezajuridica", std::string("'") + h.natureza + "'"},
                                {"numinscricao", std::string("'") + h.inscricao + "'"}});
        ++id;
        pessoa(id, "00" + std::to_string(6 - id), h.codigo); // PIS order: 5, 4, 3, 2, 1
        calculado(id, "FGNO", "100.09");                     // 8.0072 truncated to 8.00
        calculado(id, "FGNG", "100.09");
    }
    conexao->Execute("call pck_kv9_calculos.ajustarEventosFGTS(1, 'fol', 2024, 2)");
    // Only H1 and H2 share a root: 200.18 at 8% is 16.01, one cent, to the lower PIS of the two (person 2). Alone,
    // each of the others loses less than a cent.
    EXPECT_EQ(valores("FGNO"), "1=8.00 2=8.01 3=8.00 4=8.00 5=8.00");
    EXPECT_EQ(valores("FGNG"), "1=8.00 2=8.01 3=8.00 4=8.00 5=8.00");
}

TEST_F(PacotesLidoDb, RatTruncaEDevolveCentavosMasNadaParaOrgaoPublico)
{
    competencia(2024, 5);
    inserir("hierarquias", {{"codigo", "'H1'"}, {"aliquotarat", "2"}, {"fatorfap", "1.5"}});
    for (int id = 1; id <= 3; ++id)
    {
        pessoa(id, "00" + std::to_string(id));
        calculado(id, "PSNO", "0", "100.33");
        calculado(id, "RATN", "0");
    }
    conexao->Execute("call pck_kv9_calculos.ajustarEventosRAT(1, 'fol', 2024, 5)");
    // 3% of 100.33 is 3.0099; of 300.99, 9.02: two cents in PIS order.
    EXPECT_EQ(valores("RATN"), "1=3.01 2=3.01 3=3.00");

    // An establishment's own adjusted rate stands before RAT times FAP: 1.5% of 300.99 is 4.51, one cent short.
    inserir("estabelecimentos", {{"id", "1"}, {"aliquotaratajuste", "1.5"}});
    conexao->Execute("call pck_kv9_calculos.ajustarEventosRAT(1, 'fol', 2024, 5)");
    EXPECT_EQ(valores("RATN"), "1=1.51 2=1.50 3=1.50");

    conexao->Execute("update hierarquias set classificacaotributaria = '01'");
    conexao->Execute("call pck_kv9_calculos.ajustarEventosRAT(1, 'fol', 2024, 5)");
    EXPECT_EQ(valores("RATN"), "1=0.00 2=0.00 3=0.00");
}

// Rows with no positive value take no cent; when the positive ones run out, the next pass starts from the largest.
TEST_F(PacotesLidoDb, PoeDevolveADiferencaDoMaiorValorParaOMenor)
{
    competencia(2024, 5);
    inserir("hierarquias", {{"codigo", "'H1'"}});
    inserir("lotacoes_tributarias", {{"id", "1"}, {"fpas", "'507'"}, {"codterceiros", "'0001'"}});
    inserir("outras_entidades", {{"fpas", "'507'"}, {"codigo", "1"}, {"percentual", "2.5"}});
    const std::vector<std::pair<int, std::string>> bases = {{1, "79.99"}, {2, "39.99"}, {3, "0.39"}, {4, "0.39"}};
    for (const auto& [id, base] : bases)
    {
        pessoa(id, "00" + std::to_string(id));
        calculado(id, "PSNO", "0", base);
        calculado(id, "POEN", "0");
    }
    conexao->Execute("call pck_kv9_calculos.ajustarEventosPOE(1, 'fol', 2024, 5)");
    // 120.76 at 2.5% is 3.01; the rows truncated give 1.99 + 0.99: three cents.
    EXPECT_EQ(valores("POEN"), "1=2.01 2=1.00 3=0.00 4=0.00");
    EXPECT_EQ(um("select string_agg(distinct referencia::text, ',') from fp_calculado where evento = 'POEN'"), "2.50");
}

TEST_F(PacotesLidoDb, PemDe2026ComSubstituicaoPatronalUsaDezPorCento)
{
    competencia(2026, 4);
    inserir("hierarquias", {{"codigo", "'H1'"}});
    inserir("competencias_esocial", {{"id", "1"},
                                     {"codhierarquia", "'H1'"},
                                     {"evento", "'S-1280'"},
                                     {"ano", "2026"},
                                     {"mes", "4"},
                                     {"indsubstpatr", "'1'"}});
    for (int id = 1; id <= 3; ++id)
    {
        pessoa(id, "00" + std::to_string(id));
        calculado(id, "PSNO", "0", "100.09");
        calculado(id, "PEMN", "20");
        calculado(id, "PEM3", "20");
    }
    conexao->Execute("call pck_kv9_calculos.ajustarEventosPEM(1, 'fol', 2026, 4)");
    // 10% of 100.09 is 10.009; of 300.27, 30.02: two cents.
    EXPECT_EQ(valores("PEMN"), "1=10.01 2=10.01 3=10.00");
    EXPECT_EQ(um("select string_agg(distinct referencia::text, ',') from fp_calculado where evento = 'PEM3'"), "0.00");
}

TEST_F(PacotesLidoDb, MonitorDosJobsRegistraUmaLinhaPorChamada)
{
    conexao->Execute("call pck_kv9_tuvex.sRegLogOk('enviado')");
    conexao->Execute("call pck_kv9_tuvex.sRegLogFail('')");
    conexao->Execute("call pck_kv9_tuvex.rRegLogOk('lote 3')");
    conexao->Execute("call pck_kv9_tuvex.rRegLogFail('recusado')");
    EXPECT_EQ(um("select string_agg(nome_job || ':' || status_execucao || ':' || coalesce(msg_retorno, '-'), ' ' "
                 "order by id) from tuvex_monitor_log where abs(extract(epoch from datahora_execucao - "
                 "localtimestamp)) <= 1"),
              "s_ctenv_esocial:S:enviado s_ctenv_esocial:F:- s_ctenv_reinf:S:lote 3 s_ctenv_reinf:F:recusado");
}

// The workflow integration is off unless the process turns it on: no sync trigger is installed.
TEST_F(PacotesLidoDb, SemIntegracaoComOFluxoNenhumTriggerDeSincronizacao)
{
    EXPECT_EQ(um("select count(*) from pg_trigger t join pg_class c on c.oid = t.tgrelid join pg_namespace n on "
                 "n.oid = c.relnamespace where n.nspname = '" +
                 esquema + "' and t.tgname like 'tr_qdm_%'"),
              "0");
}

} // namespace
