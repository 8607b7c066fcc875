#include "CatalogoDesfeito.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

// The eSocial tables that the suite's database keeps outside the catalogue, as temporary tables of the test's
// session (they come before the schema in the search path).
const char* TABELAS_ESOCIAL = R"(
create temporary table esocial_versao (id integer, versao varchar(20), ativo char(1), nomeversaolayout varchar(30));
create temporary table esocial_eventos (evento varchar(10), tabela_kv9 varchar(30), id_versao integer);
create temporary table esocial_versao_tabelas (nomeEvento varchar(10), inicio_fase1 date, inicio_fase2 date,
    inicio_fase3 date, inicio_fase4 date, id_esocial_versao integer);
create temporary table esocial_validadeeventos (chave_kv9 varchar(50), tabela_kv9 varchar(30), esocial_status integer);
create temporary table s2200_teste (kv9_id integer, kv9_chave varchar(50));
create temporary sequence sq_id_esocial;
)";

// The package as `db init` installs it, over the schema the program shares; every test writes in a transaction that
// it rolls back.
class ESocialPacoteLidoDb : public CatalogoDesfeito
{
protected:
    void SetUp() override
    {
        CatalogoDesfeito::SetUp();
        conexao->Execute(TABELAS_ESOCIAL);
    }

    // The SQLSTATE and message of a statement that must fail; the failure is undone to a savepoint.
    std::string falha(const std::string& sql)
    {
        conexao->Execute("savepoint f");
        std::string r = "<sem erro>";
        try
        {
            conexao->Execute(sql);
        }
        catch (const EDatabaseError& e)
        {
            r = e.sqlState() + " " + e.what();
        }
        conexao->Execute("rollback to savepoint f");
        return r;
    }

    // One protocol row: id, HR table, key, eSocial table and id, kind, receipt, protocol, return code, manager status.
    void protocolo(int id, const std::string& tabela, const std::string& chave, const std::string& tabelaEsocial,
                   int idEsocial, const std::string& tipo, const std::string& recibo = "null",
                   const std::string& protocoloEnvio = "null", const std::string& retorno = "null",
                   const std::string& status = "'0'", const std::map<std::string, std::string>& outros = {})
    {
        std::map<std::string, std::string> v = {{"id", std::to_string(id)},
                                                {"tabela_kv9", "'" + tabela + "'"},
                                                {"chave_kv9", "'" + chave + "'"},
                                                {"tabela_esocial", "'" + tabelaEsocial + "'"},
                                                {"id_esocial", std::to_string(idEsocial)},
                                                {"tipo_informacao", "'" + tipo + "'"},
                                                {"recibo", recibo},
                                                {"protocolo", protocoloEnvio},
                                                {"codigo_retorno", retorno},
                                                {"status_gerenciador", status}};
        for (const auto& [c, valor] : outros)
            v[c] = valor;
        inserir("esocial_protocolo", v);
    }
};

} // namespace

TEST_F(ESocialPacoteLidoDb, ClassificacoesECodigos)
{
    const std::vector<std::pair<std::string, std::string>> casos = {
        // The withholding code that the income statement asks for.
        {"getCodRetencaoIR('T', '101', '')", "3533"},
        {"getCodRetencaoIR('P', '701', 'PLR')", "3533"},
        {"getCodRetencaoIR('F', '101', 'RRA')", "1889"},
        {"getCodRetencaoIR('F', '101', 'PLR')", "3562"},
        {"getCodRetencaoIR('F', '701', '')", "0588"},
        {"getCodRetencaoIR('A', '201', null)", "0588"},
        {"getCodRetencaoIR('F', '101', '')", "0561"},
        {"getCodRetencaoIR(null, null, null)", "0561"},
        {"GetNumInscricaoHierarquia('2062', '12345678000199')", "12345678"},
        {"GetNumInscricaoHierarquia('1015', '12345678000199')", "12345678000199"},
        {"GetNumInscricaoHierarquia(null, '12345678000199')", "12345678000199"},
        {"GetNumInscricaoHierarquia('2062', '12345678901')", "12345678901"},
        {"GetTipoInscricaoHierarquia('1')", "1"},
        {"GetTipoInscricaoHierarquia('2')", "0"},
        {"GetTipoInscricaoHierarquia('3')", "2"},
        {"GetTipoInscricaoHierarquia('4')", "<null>"},
        {"isTSV(null)", "1"},
        {"isTSV('103')", "0"},
        {"isTSV('701')", "1"},
        {"isTSVOpcional('701')", "1"},
        {"isTSVOpcional('101')", "0"},
        {"isAgentePublico('771')", "1"},
        {"isAgentePublico('101')", "0"},
        {"IsModifyable(null)", "1"},
        {"IsModifyable('501')", "1"},
        {"IsModifyable('401')", "0"},
        {"IsModifyable('201')", "0"},
        {"IsModifyable('101')", "0"},
        {"IsWaitting(null, 'P1', '101', '0')", "1"},
        {"IsWaitting(null, 'P1', '201', '0')", "0"},
        {"IsWaitting('R1', 'P1', null, '1')", "1"},
        {"IsWaitting(null, null, null, '0')", "0"},
        {"trocarEscapes('5 > 3 & ''x''')", "5 &gt; 3 &amp; &apos;x&apos;"},
        {"trocarEscapes('  ')", "  "},
        {"trocarEspeciais('Ação/Nº 10-A')", "AcaoNo 10A"},
        {"strParaXML('Sócio <b>')", "Socio &lt;b&gt;"},
        {"trocarEspeciais(null)", "<null>"},
    };
    for (const auto& [chamada, esperado] : casos)
        EXPECT_EQ(um("select pck_kv9_esocial." + chamada), esperado) << chamada;
}

TEST_F(ESocialPacoteLidoDb, IdentificadorDoEventoUsaRelogioDeDozeHoras)
{
    conexao->Execute("select setval('sq_id_esocial', 41)");
    const std::string id = um("select pck_kv9_esocial.GetIdRegistro('1', '12345678')");
    EXPECT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(id.substr(0, 17), "ID112345678000000");
    EXPECT_EQ(id.substr(31), "00042");
    const int hora = std::stoi(id.substr(25, 2));
    EXPECT_TRUE(hora >= 1 && hora <= 12) << id;
    EXPECT_EQ(um("select length(pck_kv9_esocial.GetIdRegistro('1', repeat('9', 20)))"), "36");
}

TEST_F(ESocialPacoteLidoDb, ConsultasDeProtocolo)
{
    conexao->Execute("insert into esocial_versao values (1, 'S.01.00.00', '1', 'S_01_00_00');"
                     "insert into esocial_eventos values ('S-2200', 'pessoas', 1), ('S-2205', 'pessoas_alt', 1)");
    protocolo(1, "pessoas", "7", "S2200", 11, "INC", "'R-1'", "'P1'", "'201'");
    protocolo(2, "pessoas", "7", "S2200", 12, "ALT", "'R-3'", "'P2'", "'202'");
    protocolo(3, "pessoas", "7", "S2200", 13, "EXC", "'R-9'", "'P3'", "'201'");
    protocolo(4, "pessoas", "7", " s2200_b ", 14, "ALT", "null", "'P4'", "'501'");
    protocolo(5, "Pessoas", "8", "S2200", 15, "INC", "null", "'P5'", "'101'");
    protocolo(6, "pessoas", "7", "S3000", 16, "EXC", "null", "null", "'301'");
    protocolo(7, "pessoas_alt", "7", "S3000", 17, "EXC", "null", "null", "'301'", "'0'",
              {{"dt_alteracao", "'2024-02-01'"}});
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"GetReciboNumber('7', 'PESSOAS')", "R-3"},
        {"GetReciboNumber('7', 'pessoas', null)", "R-3"},
        {"GetReciboNumber('9', 'pessoas')", "<null>"},
        {"GetIdModifyable('7', 'pessoas', 'S2200_B')", "14"},
        {"GetIdModifyable('7', 'pessoas', 'S2200')", "-1"},
        {"GetIdModifyable('9', 'pessoas', 'S2200')", "0"},
        {"GetRecsCantModify('8', 'pessoas')", "1"},
        {"GetRecsCantModify('7', 'pessoas')", "0"},
        {"GetTabelaKV9ByEvento('S-2200', 'S.01.00.00')", "pessoas"},
        {"GetTabelaKV9ByEvento('S-2200', 'S.09')", ""},
        // Only the pending exclusion counts; for S-2205 its change date must match.
        {"hasExclusionEvt('S-2200', 'S.01.00.00', '7')", "1"},
        {"hasExclusionEvt('S-2200', 'S.01.00.00', '7', date '2020-01-01')", "1"},
        {"hasExclusionEvt('S-2205', 'S.01.00.00', '7', date '2024-02-01')", "1"},
        {"hasExclusionEvt('S-2205', 'S.01.00.00', '7', date '2024-02-02')", "0"},
        {"hasExclusionEvt('S-2205', 'S.01.00.00', '7')", "0"},
    };
    for (const auto& [chamada, esperado] : casos)
        EXPECT_EQ(um("select pck_kv9_esocial." + chamada), esperado) << chamada;
}

TEST_F(ESocialPacoteLidoDb, FaseamentoDaHierarquia)
{
    conexao->Execute("insert into esocial_versao values (1, 'S.01.02.00', '1', 'x'), (2, 'S.01.00.00', '0', 'y');"
                     "insert into esocial_versao_tabelas values "
                     "('S-1210', '2018-01-01', '2019-01-01', '2020-01-01', '2021-01-01', 1),"
                     "('S-2200', '2018-02-01', '2019-02-01', '2020-02-01', '2021-02-01', 1),"
                     "('S-2220', '2018-03-01', '2019-03-01', '2020-03-01', '2021-03-01', 1)");
    const auto hierarquia = [&](const std::string& codigo, const std::string& tipo, const std::string& numero,
                                const std::string& fase, const std::string& classificacao = "'99'",
                                const std::string& ente = "null") {
        inserir("hierarquias", {{"codigo", "'" + codigo + "'"},
                                {"tipoinscricao", "'" + tipo + "'"},
                                {"numinscricao", "'" + numero + "'"},
                                {"faseamento", fase},
                                {"classificacaotributaria", classificacao},
                                {"cnpjentefederativo", ente}});
    };
    hierarquia("01", "1", "11111111000100", "'2'");   // head office, phase 2
    hierarquia("0101", "1", "11111111000280", "'4'"); // branch: its head office's phase governs
    hierarquia("02", "3", "22222222000100", "'3'");   // phase 3 with inscription type 3
    hierarquia("0301", "1", "33333333000280", "null", "'85'", "'44444444000100'"); // public body, head office first
    hierarquia("04", "2", "44444444000100", "'1'");                                // its federative entity
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"('0101', 'S-2200')", "2019-02-01"},
        {"(' 01 ', 's-2200')", "2019-02-01"},
        {"('02', 'S-1210')", "2021-07-19"},
        {"('02', 'S-2200')", "2020-02-01"},
        {"('0301', 'S-2200')", "2019-02-01"},
        // S-2220 counts only while the layout S.01.00.00 is the active one.
        {"('01', 'S-2220')", "<null>"},
        {"('99', 'S-2200')", "<null>"},
    };
    for (const auto& [args, esperado] : casos)
        EXPECT_EQ(um("select pck_kv9_esocial.GetDataFaseamentoHierarquia" + args), esperado) << args;
    EXPECT_EQ(um("select pck_kv9_esocial.GetFaseHierarquia('11111111000999')"), "2");
    EXPECT_EQ(um("select pck_kv9_esocial.GetFaseHierarquia('77777777000100')"), "<null>");
    EXPECT_EQ(um("select pck_kv9_esocial.IsColaboradorAtivo(null, 'S-2200', '01')::text"), "true");
    EXPECT_EQ(um("select pck_kv9_esocial.IsColaboradorAtivo(date '2019-02-01', 'S-2200', '01')::text"), "true");
    EXPECT_EQ(um("select pck_kv9_esocial.IsColaboradorAtivo(date '2019-01-31', 'S-2200', '01')::text"), "false");
    EXPECT_EQ(um("select pck_kv9_esocial.IsColaboradorAtivo(date '2019-01-31', 'S-2220', '01')::text"), "false");
}

TEST_F(ESocialPacoteLidoDb, ProtocoloGravadoOuAtualizado)
{
    const std::string chamada = "call pck_kv9_esocial.InsertOrUpdateProtocolo(";
    // A new record: an unsent row with the eSocial table in upper case and its XML document.
    conexao->Execute(chamada + "'s2200_teste', '0', 'pessoas', 'id', '5', 'S_01_00_00', 'H1', 'INC', null, "
                               "'<xml/>', ' ID1 ')");
    EXPECT_EQ(um("select tabela_esocial || '|' || eventoid || '|' || tipo_informacao from esocial_protocolo"),
              "S2200_TESTE| ID1 |INC");
    EXPECT_EQ(um("select x.xml from esocial_protocolo_xml x join esocial_protocolo p on p.id = x.id_esocial_protocolo"),
              "<xml/>");
    // The same unsent record again: its XML is replaced, and a past schedule keeps the current time.
    conexao->Execute(chamada + "'s2200_teste', '0', 'PESSOAS', 'id', '5', 'S_01_00_00', 'H1', 'INC', null, "
                               "'<novo/>', null, timestamp '2000-01-01')");
    EXPECT_EQ(um("select count(*) from esocial_protocolo"), "1");
    EXPECT_EQ(um("select string_agg(xml, ',') from esocial_protocolo_xml"), "<novo/>");
    EXPECT_EQ(um("select (eventoid is null and dt_hr_inclusao > timestamp '2020-01-01')::text from esocial_protocolo"),
              "true");
    // A positive eSocial id names its row by table and id; a new one keeps the name in lower case.
    conexao->Execute(chamada + "'S2299_Teste', '33', 'rescisoes', 'id', '9', 'S_01_00_00', 'H1', 'INC')");
    EXPECT_EQ(um("select tabela_esocial from esocial_protocolo where id_esocial = 33"), "s2299_teste");
}

TEST_F(ESocialPacoteLidoDb, ArquivamentoMoveOHistoricoDoRegistro)
{
    conexao->Execute("insert into s2200_teste values (11, '7'), (12, '7')");
    protocolo(1, "pessoas", "7", "s2200_teste", 11, "INC", "'R1'");
    protocolo(2, "pessoas", "7", "s2200_teste", 12, "ALT", "'R2'");
    protocolo(3, "pessoas", "7", "s3000", 13, "EXC", "'R3'");
    protocolo(4, "pessoas", "7", "s2200", 0, "ALT", "'R4'"); // short name, no staging row
    inserir("esocial_protocolo_xml", {{"id_esocial_protocolo", "1"}, {"xml", "'<a/>'"}});
    inserir("esocial_protocolo_ocr", {{"id_esocial_protocolo", "2"}, {"ocr_descricao", "'aviso'"}});

    // Only the listed receipt; the list is read as values.
    conexao->Execute("call pck_kv9_esocial.archiveESocialInfo('pessoas', '7', '(''R2'', ''R9'')')");
    EXPECT_EQ(um("select string_agg(id::text, ',' order by id) from esocial_protocolo"), "1,3,4");
    EXPECT_EQ(um("select string_agg(kv9_id::text, ',') from s2200_teste"), "11");
    EXPECT_EQ(um("select ocr_descricao from esocial_protocolo_ocr_e"), "aviso");

    conexao->Execute("call pck_kv9_esocial.archiveESocialInfo('pessoas', '7')");
    EXPECT_EQ(um("select string_agg(id::text, ',' order by id) from esocial_protocolo"), "3");
    EXPECT_EQ(um("select string_agg(id::text || recibo, ',' order by id) from esocial_protocolo_e"), "1R1,2R2,4R4");
    EXPECT_EQ(um("select xml from esocial_protocolo_xml_e"), "<a/>");
    EXPECT_EQ(um("select count(*) from s2200_teste"), "0");
    // A receipt list that holds SQL is only a receipt that matches nothing.
    conexao->Execute("call pck_kv9_esocial.archiveESocialInfo('pessoas', '7', '(''x''); drop table pessoas; --')");
    EXPECT_EQ(um("select count(*) from pessoas"), "0");
    EXPECT_EQ(um("select count(*) from esocial_protocolo"), "1");
}

TEST_F(ESocialPacoteLidoDb, AcaoDoRegistroPeloUltimoProtocolo)
{
    const std::string info = "call pck_kv9_esocial.getInfoESocial('7', 'pessoas', '2024-01', 'H1', null, null)";
    const auto acao = [&](const std::string& sql) {
        const TPgResult r = conexao->executar(sql);
        return (r.nulo(0, 0) ? std::string("<null>") : r.valor(0, 0)) + "/" + r.valor(0, 1);
    };
    EXPECT_EQ(acao(info), "I/0");
    const std::map<std::string, std::string> validade = {{"iniciovalidade", "'2024-01'"},
                                                         {"codigohierarquia_kv9", "'H1'"}};
    const struct
    {
        const char* tipo;
        const char* recibo;
        const char* protocolo;
        const char* retorno;
        const char* status;
        const char* esperado;
    } casos[] = {
        {"EXC", "'R'", "'P'", "'201'", "'5'", "I"},   {"ALT", "'R'", "'P'", "'201'", "'5'", "A"},
        {"ALT", "null", "null", "null", "'0'", "AA"}, {"INC", "null", "null", "null", "'0'", "IA"},
        {"INC", "null", "'P'", "'401'", "'6'", "I"},  {"EXC", "null", "'P'", "'402'", "'6'", "A"},
        {"INC", "null", "'P'", "null", "'4'", "P"},   {"INC", "null", "null", "null", "'1'", "IA"},
        {"INC", "null", "null", "'301'", "'1'", "P"}, {"INC", "null", "null", "'301'", "'3'", "<null>"},
    };
    int id = 1;
    for (const auto& c : casos)
    {
        protocolo(id, "pessoas", "7", "s2200_teste", 100 + id, c.tipo, c.recibo, c.protocolo, c.retorno, c.status,
                  validade);
        EXPECT_EQ(acao(info), std::string(c.esperado) + "/" + std::to_string(id)) << id;
        ++id;
    }
    // The other form gives the eSocial id, after dropping the staging rows that no protocol row names.
    conexao->Execute("insert into s2200_teste values (110, '7'), (999, '7'), (998, '8')");
    EXPECT_EQ(acao("call pck_kv9_esocial.getDadosRegistroEsocial('7', 's2200_teste', 'pessoas', '2024-01', 'H1', "
                   "null, null)"),
              "<null>/110");
    EXPECT_EQ(um("select string_agg(kv9_id::text, ',' order by kv9_id) from s2200_teste"), "110,998");
}

TEST_F(ESocialPacoteLidoDb, SituacaoDoCadastroBasicoPelasValidades)
{
    inserir("departamentos", {{"codigo", "'D1'"}, {"esocial_status", "0"}});
    const auto situacao = [&](const std::vector<int>& status) {
        conexao->Execute("delete from esocial_validadeeventos");
        for (int s : status)
            conexao->Execute("insert into esocial_validadeeventos values ('D1', 'departamentos', " + std::to_string(s) +
                             ")");
        conexao->Execute("call pck_kv9_esocial.setStatusEsocialCadastroBasico('D1', 'departamentos')");
        return um("select esocial_status from departamentos where codigo = 'D1'");
    };
    EXPECT_EQ(situacao({}), "0");
    EXPECT_EQ(situacao({11, 6}), "11");
    EXPECT_EQ(situacao({15, 0}), "15");
    EXPECT_EQ(situacao({15, 16}), "16");
    EXPECT_EQ(situacao({10, 0}), "10");
    EXPECT_EQ(situacao({15, 12}), "12");
    EXPECT_EQ(situacao({6, 99}), "6");
    EXPECT_EQ(situacao({5}), "5");
    EXPECT_NE(falha("call pck_kv9_esocial.setStatusEsocialCadastroBasico('1', 'pessoas; drop table pessoas')"),
              "<sem erro>");
}

TEST_F(ESocialPacoteLidoDb, CriticasEErrosNumerados)
{
    conexao->Execute("call pck_kv9_esocial.log('5', 'S-2200', 'falhou')");
    EXPECT_EQ(um("select pck_kv9_esocial.addCritica('12', 'S-2205', 'outra')"), "12");
    EXPECT_EQ(um("select string_agg(chave || evento || descricao, ',' order by chave) from criticas_esocial_tmp"),
              "12S-2205outra,5S-2200falhou");
    EXPECT_EQ(um("select (pck_kv9_esocial.TErro_20010()).codigo"), "-20010");
    const std::string erro = falha("do $$declare e record := pck_kv9_esocial.TErro_20010(); begin "
                                   "call pck_kv9_esocial.raise_application_error(e.codigo, e.descricao); end$$");
    EXPECT_NE(erro.find("QE010"), std::string::npos) << erro;
    EXPECT_NE(erro.find("[-20010] Exclusão inválida! Existem dependências na tabela do eSocial."), std::string::npos)
        << erro;
}

TEST_F(ESocialPacoteLidoDb, ConsultasPorIdEEsquemas)
{
    inserir("sindicatos", {{"id", "3"}, {"numinscricao", "'12345678000199'"}});
    inserir("tabela_paises", {{"id", "4"}, {"cod_esocial", "'105'"}});
    inserir("tipo_logradouro", {{"codigo", "'R'"}, {"sigla", "'R'"}});
    inserir("pessoas", {{"id", "1"}, {"codcategoriaesocial", "'701'"}});
    inserir("hierarquias", {{"codigo", "'H1'"}, {"esquemaprincipal", "' principal '"}, {"esocialunificado", "'1'"}});
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"getCnpjSindicato(3)", "12345678000199"},
        {"getCnpjSindicato(9)", "<null>"},
        {"getPaisESocial(4)", "105"},
        {"GetCodLogradouroEsocial('R')", "R"},
        {"GetCodLogradouroEsocial('X')", "<null>"},
        {"isCV(1)", "1"},
        {"getEsquemaPrincipal('H1')", "principal"},
        {"getEsquemaPrincipal('H9')", ""},
        {"getSqlInfoEmpregador('O''Neil ', '')",
         "select pck_kv9_esocial.GetTipoInscricaoHierarquia( tipoInscricao ) tipoInscricao, numInscricao, "
         "codNaturezaJuridica from hierarquias where codigo = 'O''Neil'"},
        {"getSqlInfoEmpregador('H1', ' Outro ')",
         "select pck_kv9_esocial.GetTipoInscricaoHierarquia( tipoInscricao ) tipoInscricao, numInscricao, "
         "codNaturezaJuridica from outro.hierarquias where codigo = 'H1'"},
    };
    for (const auto& [chamada, esperado] : casos)
        EXPECT_EQ(um("select pck_kv9_esocial." + chamada), esperado) << chamada;
    inserir("tabela_municipios", {{"codigo", "'420540'"}, {"codigodv", "'4205407'"}});
    inserir("cargahoraria", {{"id", "5"}, {"ch_semanal", "44"}});
    inserir("fp_grupos_pagamento", {{"id", "6"}, {"tipofolha", "'M'"}});
    const std::vector<std::pair<std::string, std::string>> outros = {
        {"GetCodigoMunicipioDV(' 420540 ')", "4205407"},
        {"getHorasSemanais(5)", "44"},
        {"getTipoFolha(6)", "M"},
        {"getTipoFolha(7)", "<null>"},
        {"GetTipoAltEsocialPessoas()", "<null>"},
    };
    for (const auto& [chamada, esperado] : outros)
        EXPECT_EQ(um("select pck_kv9_esocial." + chamada), esperado) << chamada;
    conexao->Execute("set local pck_kv9_esocial.record_alt_pessoas_retificacao = 'S'");
    EXPECT_EQ(um("select pck_kv9_esocial.GetTipoAltEsocialPessoas()"), "S");
    // An id without a row is the no-data error.
    EXPECT_EQ(falha("select pck_kv9_esocial.getPaisESocial(99)").substr(0, 5), "P0002");

    // Two other schemas of the same principal one; a blank code adds nothing.
    conexao->Execute("create schema qx_unif_a; create schema qx_unif_b; create schema qx_unif_c;"
                     "create table qx_unif_a.hierarquias (codigo varchar(15), esquemaprincipal varchar(30), "
                     "cnpjentefederativo char(14));"
                     "create table qx_unif_b.hierarquias (like qx_unif_a.hierarquias);"
                     "insert into qx_unif_a.hierarquias values ('A1', 'QX_PRINC', '11111111000100'), "
                     "('  ', 'qx_princ', '11111111000100');"
                     "insert into qx_unif_b.hierarquias values ('B1', 'qx_princ', '11111111000100'), "
                     "('B2', 'qx_princ', '22222222000100')");
    EXPECT_EQ(um("select pck_kv9_esocial.getEsquemasUnificados('qx_princ', '11111111000100')"),
              "qx_unif_a,A1;qx_unif_b,B1");
}

TEST_F(ESocialPacoteLidoDb, EnvioDeEventoDeSaudeESeguranca)
{
    EXPECT_EQ(um("select pck_kv9_esocial.enviarEventoSST('S-2220', 5)"), "<null>");
    conexao->Execute("insert into esocial_versao values (1, 'S.01.03.00', '1', 'teste_sst');"
                     "insert into esocial_eventos values ('S-2220', 'smt_aso', 1);"
                     "create schema pck_kv9_esocial_teste_sst;"
                     "create temporary table enviados (id numeric);"
                     "create procedure pck_kv9_esocial_teste_sst.aso_s2220(p numeric) language sql "
                     "as 'insert into enviados values (p)'");
    EXPECT_EQ(um("select pck_kv9_esocial.enviarEventoSST('S-2220', 5)"), "0");
    EXPECT_EQ(um("select string_agg(id::text, ',') from enviados"), "5");
    // A pending exclusion and a pending send both refuse; the result is the last refusal.
    protocolo(1, "smt_aso", "6", "s3000", 1, "EXC");
    protocolo(2, "smt_aso", "6", "s2220", 2, "INC", "null", "null", "null", "'1'");
    EXPECT_EQ(um("select pck_kv9_esocial.enviarEventoSST('S-2220', 6)"), "-20020");
    EXPECT_EQ(um("select string_agg(chave || ':' || left(descricao, 20), ',' order by chave desc) from "
                 "criticas_esocial_tmp"),
              "-20081:O registro possui um,-20020:O registro está pend");
    EXPECT_EQ(um("select string_agg(id::text, ',') from enviados"), "5");
}

TEST_F(ESocialPacoteLidoDb, DesligamentoPorTransferencia)
{
    inserir("pessoas", {{"id", "1"}, {"codcategoriaesocial", "'101'"}});
    inserir("pessoas", {{"id", "2"}, {"codcategoriaesocial", "'701'"}});
    inserir("pessoas_movimentacoes",
            {{"id", "10"}, {"idpessoa", "1"}, {"datainicial", "'2024-03-01'"}, {"codsituacao", "'07'"}});
    conexao->Execute("call pck_kv9_esocial.InsertMovimDesligTransf(2, 1, date '2024-03-01')");
    EXPECT_EQ(um("select count(*) from rescisoes"), "0");
    conexao->Execute("call pck_kv9_esocial.InsertMovimDesligTransf(1, 1, date '2024-03-01')");
    EXPECT_EQ(um("select idpessoa || tiporescisao || causa || avisopreviotrabalhado || idpessoasmovimentacoes || "
                 "esocial_status from rescisoes"),
              "1N31410" + std::string("5"));
    // Without the transfer movement the no-data error reaches the caller.
    EXPECT_EQ(falha("call pck_kv9_esocial.InsertMovimDesligTransf(1, 0, date '2024-03-02')").substr(0, 5), "P0002");
}

TEST_F(ESocialPacoteLidoDb, ReplicacaoDaRetificacaoNoHistorico)
{
    inserir("pessoas", {{"id", "1"}, {"nome", "'Novo nome'"}, {"apelido", "'Novo'"}});
    for (const auto& [mes, ano] :
         std::vector<std::pair<int, int>>{{10, 2020}, {11, 2020}, {12, 2020}, {1, 2021}, {11, 2021}})
        inserir("hist_pessoas", {{"id", "1"},
                                 {"hist_mes", std::to_string(mes)},
                                 {"hist_ano", std::to_string(ano)},
                                 {"hist_processo", "1"},
                                 {"nome", "'Antigo'"},
                                 {"apelido", "'Ant'"}});
    const std::string replicar = "select pck_kv9_esocial.ReplicarRetificacao_S2200(1)";
    const std::string historico =
        "select string_agg(hist_mes || '/' || hist_ano || '=' || nome, ',' order by hist_ano, hist_mes) from "
        "hist_pessoas where id = 1";
    // Without a receipt of the initial registration nothing changes.
    conexao->Execute("insert into criticas_esocial_tmp (chave, evento, descricao, tabela_kv9) values "
                     "('1', 'S-2200', 'Xnome', 'pessoas')");
    EXPECT_EQ(um(replicar), "0");
    EXPECT_EQ(um(historico), "10/2020=Antigo,11/2020=Antigo,12/2020=Antigo,1/2021=Antigo,11/2021=Antigo");

    protocolo(1, "pessoas_cadastro_ini_vinc", "1", "s2200", 1, "INC", "'R1'", "'P1'", "'201'", "'5'",
              {{"dt_hr_recibo", "'2020-11-20 10:00'"}});
    EXPECT_EQ(um(replicar), "0");
    EXPECT_EQ(um(historico), "10/2020=Antigo,11/2020=Novo nome,12/2020=Novo nome,1/2021=Antigo,11/2021=Novo nome");
    EXPECT_EQ(um("select count(*) from hist_pessoas where apelido = 'Novo'"), "0");

    // Two critiques of the person: the failure is reported by -1 and a critique.
    conexao->Execute("insert into criticas_esocial_tmp (chave, evento, descricao, tabela_kv9) values "
                     "('1', 'S-2200', 'Xapelido', 'pessoas')");
    EXPECT_EQ(um(replicar), "-1");
    EXPECT_EQ(um("select left(descricao, 54) from criticas_esocial_tmp where chave = '-1'"),
              "Falha ao atualizar os dados históricos Código Oracle: ");
}

TEST_F(ESocialPacoteLidoDb, TrocaDeCpfRecusaAntesDeMudarQualquerCoisa)
{
    inserir("pessoas_movimentacoes", {{"id", "10"}, {"idpessoa", "1"}, {"codmovimentacao", "'AF'"}});
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"(10, '12345', '123')", "QE300 [-20300] A nova matrícula deve conter 6 dígitos"},
        {"(10, '123456', '123')", "QE301 [-20301] O novo CPF deve conter 11 dígitos"},
        {"(99, '123456', '12345678901')", "QE302 [-20302] Movimentação não localizada"},
        {"(10, ' 123456 ', '12345678901')", "QE303 [-20303] Código da movimentação inválido"},
    };
    for (const auto& [args, esperado] : casos)
        EXPECT_EQ(falha("call pck_kv9_esocial.alterarCPF" + args).substr(0, esperado.size()), esperado) << args;
    EXPECT_EQ(um("select count(*) from pessoas"), "0");
}

TEST_F(ESocialPacoteLidoDb, TrocaDeCpfCopiaAPessoaEEncerraAAntiga)
{
    inserir("pessoas", {{"id", "900001"},
                        {"codigo", "'000001'"},
                        {"cpf", "'11111111111'"},
                        {"tipopessoa", "'F'"},
                        {"codhierarquia", "'H1'"},
                        {"codcategoriaesocial", "'101'"},
                        {"nome", "'Maria'"}});
    const auto mov = [&](int id, const std::string& codigo, const std::string& data) {
        inserir("pessoas_movimentacoes", {{"id", std::to_string(id)},
                                          {"idpessoa", "900001"},
                                          {"codmovimentacao", "'" + codigo + "'"},
                                          {"datainicial", "'" + data + "'"}});
    };
    mov(900010, "AJ", "2024-03-10");
    mov(900011, "AD", "2024-01-05");
    inserir("pessoas_dependentes", {{"id", "900020"}, {"idpessoa", "900001"}, {"nome", "'Filho'"}});
    inserir("ferias", {{"id", "900030"}, {"idpessoa", "900001"}});
    inserir("ferias_eventos", {{"idferias", "900030"}, {"evento", "'FER'"}});
    for (const auto& [id, data] :
         std::vector<std::pair<int, std::string>>{{40, "2024-03-10 18:00"}, {41, "2024-03-11 08:00"}})
        inserir("pt_batimentos",
                {{"id", std::to_string(id)}, {"idpessoa", "900001"}, {"databatimento", "'" + data + "'"}});
    for (const auto& [id, data] : std::vector<std::pair<int, std::string>>{{50, "2024-03-10"}, {51, "2024-03-11"}})
        inserir("pt_bh_movimentacoes",
                {{"id", std::to_string(id)}, {"idpessoa", "900001"}, {"databanco", "'" + data + "'"}});

    // The rows above carry only what the copy reads, so the keys are not checked while it runs.
    conexao->Execute("set local session_replication_role = replica");
    conexao->Execute("call pck_kv9_esocial.alterarCPF(900010, ' 654321 ', '22222222222')");
    const std::string novo = um("select id from pessoas where cpf = '22222222222'");
    ASSERT_NE(novo, "<null>");
    EXPECT_EQ(um("select codigo || '|' || matricula_esocial || '|' || idpessoacpfant || '|' || tipoadmissaoesocial || "
                 "'|' || nome from pessoas where id = " +
                 novo),
              "654321|FH1654321|900001|6|Maria");
    // The CPF-change movement stays with the old person.
    EXPECT_EQ(um("select string_agg(codmovimentacao, ',') from pessoas_movimentacoes where idpessoa = " + novo), "AD");
    EXPECT_EQ(um("select nome from pessoas_dependentes where idpessoa = " + novo), "Filho");
    EXPECT_EQ(
        um("select trim(e.evento) from ferias f join ferias_eventos e on e.idferias = f.id where f.idpessoa = " + novo),
        "FER");
    EXPECT_EQ(um("select string_agg(id || '=' || coalesce(idpessoa::text, '-'), ',' order by id) from pt_batimentos"),
              "40=900001,41=-");
    EXPECT_EQ(um("select string_agg(databanco::date::text, ',') from pt_bh_movimentacoes where idpessoa = " + novo),
              "2024-03-10");
    EXPECT_EQ(um("select idpessoa || causa || novocpf || esocial_status || idpessoasmovimentacoes from rescisoes"),
              "90000121222222222225900010");
}

TEST_F(ESocialPacoteLidoDb, TrocaDeCpfDoBeneficiarioLevaAsInclusoesDoCpfAntigo)
{
    inserir("pessoas", {{"id", "900001"},
                        {"codigo", "'000001'"},
                        {"cpf", "'11111111111'"},
                        {"tipopessoa", "'T'"},
                        {"codhierarquia", "'H1'"},
                        {"nome", "'Pensionista'"}});
    inserir("pessoas_movimentacoes",
            {{"id", "900010"}, {"idpessoa", "900001"}, {"codmovimentacao", "'AJ'"}, {"datainicial", "'2024-03-10'"}});
    const auto beneficiario = [&](const std::string& cnpj, const std::string& cpf, const std::string& tipo) {
        inserir("beneficiarios", {{"cnpj", "'" + cnpj + "'"},
                                  {"cpf", "'" + cpf + "'"},
                                  {"tipoocorrencia", "'" + tipo + "'"},
                                  {"dataocorrencia", "'2020-01-01'"}});
    };
    beneficiario("11111111000100", "11111111111", "I");
    beneficiario("22222222000100", "11111111111", "A"); // a change, not an inclusion
    beneficiario("33333333000100", "22222222222", "I"); // already under the new CPF: nothing of the old one
    beneficiario("44444444000100", "33333333333", "I"); // someone else

    conexao->Execute("set local session_replication_role = replica");
    conexao->Execute("call pck_kv9_esocial.alterarCPF(900010, '654321', '22222222222')");
    EXPECT_EQ(um("select string_agg(cnpj || '|' || cpf || '|' || tipoocorrencia, ',' order by cnpj) from beneficiarios "
                 "where dataocorrencia = '2024-03-10'"),
              "11111111000100|22222222222|I");
    EXPECT_EQ(um("select idpessoa || '|' || motivo || '|' || novocpf from cessacoes"), "900001|10|22222222222");
}

TEST_F(ESocialPacoteLidoDb, SexoDoDependenteSoParaEmpregadoDoRegimeGeral)
{
    conexao->Execute("insert into esocial_versao values (1, 'S.01.02.00', '1', 'x');"
                     "insert into esocial_versao_tabelas values ('S-2200', '2021-01-01', null, null, null, 1)");
    inserir(
        "hierarquias",
        {{"codigo", "'01'"}, {"tipoinscricao", "'1'"}, {"numinscricao", "'11111111000100'"}, {"faseamento", "'1'"}});
    const auto pessoa = [&](int id, const std::string& categoria, const std::string& regime,
                            const std::string& admissao, const std::string& tipoAdmissao,
                            const std::string& transferencia = "null") {
        inserir("pessoas", {{"id", std::to_string(id)},
                            {"codigo", "'" + std::to_string(id) + "'"},
                            {"codcategoriaesocial", categoria},
                            {"tiporegimeprev", regime},
                            {"dataadmissao", "'" + admissao + "'"},
                            {"tipoadmissaoesocial", tipoAdmissao},
                            {"datatransferenciaentrada", transferencia},
                            {"codhierarquia", "'01'"}});
    };
    pessoa(1, "'101'", "'2'", "2022-05-01", "'1'");
    pessoa(2, "'101'", "'2'", "2020-05-01", "'1'");                 // admitted before the phase
    pessoa(3, "'101'", "'2'", "2020-05-01", "'2'", "'2021-06-01'"); // transferred in after it
    pessoa(4, "'701'", "'2'", "2022-05-01", "'1'");                 // no employment bond
    pessoa(5, "'101'", "null", "2022-05-01", "'1'");                // another social security regime
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"1, 'S-2200'", "1"}, {"2, 'S-2200'", "0"}, {"2, 'S-2205'", "1"},  {"3, 'S-2200'", "1"},
        {"4, 'S-2200'", "0"}, {"5, 'S-2200'", "0"}, {"99, 'S-2200'", "0"},
    };
    for (const auto& [args, esperado] : casos)
        EXPECT_EQ(um("select pck_kv9_esocial.isDeveEnviarSexoDep(" + args + ")"), esperado) << args;
}
