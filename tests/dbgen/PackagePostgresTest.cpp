#include "uExceptions.h"
#include "uPackage.h"
#include "uPackageCollection.h"
#include "uStoredMethod.h"
#include "uTrigger.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// The routines of a package in order, as "visibility kind name(parameters)".
std::vector<std::string> membros(const TPackage& pacote, const std::vector<std::string>& nomes)
{
    std::vector<std::string> r;
    for (const auto& nome : nomes)
    {
        const auto* def = pacote.GetStoredMethodDefByName(nome);
        r.push_back(def ? std::string(def->Visibility() == vPublic ? "+" : "-") + def->GetSignature() : "?" + nome);
    }
    return r;
}

} // namespace

TEST(PackagePostgres, EachRoutineBecomesAFunctionOrProcedureOfThePackageSchema)
{
    TPackage pacote("util");
    pacote.AddType("TLista", "table", "", vPrivate);
    auto funcao = std::make_unique<TStoredFunction>("getDobro", true);
    funcao->addParametros("valor numeric, vezes integer DEFAULT 2");
    funcao->setReturnType("numeric");
    funcao->addVariaveis("r numeric;");
    funcao->addSQL("r := valor * vezes;");
    funcao->addSQL("RETURN r;");
    pacote.AddFunction(std::move(funcao), vPublic);
    auto procedure = std::make_unique<TStoredProcedure>("registrar", true);
    procedure->setTransacao("pragma autonomous_transaction;");
    procedure->addParametros("msg text");
    procedure->addParametros("nivel integer");
    procedure->addSQL("NULL;");
    pacote.AddProcedure(std::move(procedure), vPrivate);

    // Types have no PostgreSQL form; a private routine is installed like a public one; the transaction clause is
    // left out, so the routine joins its caller's transaction.
    EXPECT_EQ(pacote.GetPostgresSQL(), "CREATE SCHEMA IF NOT EXISTS pck_kv9_util;\n"
                                       "\n"
                                       "CREATE OR REPLACE FUNCTION pck_kv9_util.getDobro(valor numeric, vezes "
                                       "integer DEFAULT 2) RETURNS numeric\n"
                                       "LANGUAGE plpgsql AS $rotina$\n"
                                       "DECLARE\n"
                                       "    r numeric;\n"
                                       "BEGIN\n"
                                       "    r := valor * vezes;\n"
                                       "    RETURN r;\n"
                                       "END\n"
                                       "$rotina$;\n"
                                       "\n"
                                       "CREATE OR REPLACE PROCEDURE pck_kv9_util.registrar(msg text, nivel integer)\n"
                                       "LANGUAGE plpgsql AS $rotina$\n"
                                       "BEGIN\n"
                                       "    NULL;\n"
                                       "END\n"
                                       "$rotina$;\n");
    EXPECT_FALSE(pacote.Empty());
    EXPECT_TRUE(TPackage("vazio").Empty());
}

TEST(PackagePostgres, TextThatWouldBreakOutOfTheRoutineOrLoseStateIsRefused)
{
    TPackage comMarcador("util");
    auto funcao = std::make_unique<TStoredFunction>("f", true);
    funcao->setReturnType("text");
    funcao->addSQL("RETURN $rotina$; DROP TABLE pessoas; $rotina$;");
    comMarcador.AddFunction(std::move(funcao), vPublic);
    EXPECT_THROW(comMarcador.GetPostgresSQL(), EBaseException);

    TPackage comVariavel("ponto");
    comVariavel.AddStatment("nSaldo number", vPrivate);
    EXPECT_THROW(comVariavel.GetPostgresSQL(), EBaseException);
}

TEST(PackageCollection, UtilityPackageMembersInOrder)
{
    const auto util = TPackageCollection::getPackageUtil();
    EXPECT_EQ(membros(*util, {"getNomeProcesso", "getNomeMes", "getDiasAfastMesmoMotivo", "lgu", "lgd"}),
              (std::vector<std::string>{
                  "+function getNomeProcesso( codProcesso text, tipoFolha text, complemento text, calcAdt13 text ) "
                  "RETURN text",
                  "+function getNomeMes( mes numeric ) RETURN text",
                  "+function getDiasAfastMesmoMotivo( pIdPessoa numeric, nIdMov numeric, pDataAfastamento date, "
                  "pDirecao text ) RETURN numeric",
                  "+procedure lgu( l_id numeric, l_campo varchar, l_old varchar, l_new varchar )",
                  "+procedure lgd( l_id numeric, l_campo varchar, l_old varchar )"}));
    // The ten audit-detail procedures are overloads, one per value type, lgu's before lgd's.
    const std::string spec = util->GetSpecSQL();
    EXPECT_LT(spec.find("lgu( l_id numeric, l_campo varchar, l_old text, l_new text )"),
              spec.find("procedure lgd( l_id numeric, l_campo varchar, l_old varchar )"));
    EXPECT_NE(spec.find("lgd( l_id numeric, l_campo varchar, l_old timestamp )"), std::string::npos);
    EXPECT_LT(spec.find("getDescCompetencia"), spec.find("getDiasAfastMesmoMotivo"));
}

TEST(PackageCollection, ESocialPackagePublicRoutinesInOrderAndErrorTypes)
{
    const auto esocial = TPackageCollection::GetPackageESocial();
    const std::string spec = esocial->GetSpecSQL();
    const char* ordem[] = {"procedure log(",
                           "GetDataFaseamentoHierarquia(",
                           "GetFaseHierarquia(",
                           "GetIdRegistro(",
                           "IsWaitting(",
                           "IsModifyable(",
                           "GetNumInscricaoHierarquia(",
                           "GetTipoInscricaoHierarquia(",
                           "GetReciboNumber(",
                           "GetIdModifyable(",
                           "GetRecsCantModify(",
                           "GetTabelaKV9ByEvento(",
                           "HasExclusionEvt(",
                           "IsColaboradorAtivo(",
                           "isTSV(",
                           "isTSVOpcional(",
                           "GetCodLogradouroEsocial(",
                           "GetCodigoMunicipioDV(",
                           "GetTipoAltEsocialPessoas RETURN",
                           "InsertOrUpdateProtocolo(",
                           "archiveESocialInfo(",
                           "InsertMovimDesligTransf(",
                           "getDadosRegistroEsocial(",
                           "setStatusEsocialCadastroBasico(",
                           "ReplicarRetificacao_S2200(",
                           "getInfoESocial(",
                           "enviarEventoSST(",
                           "getCnpjSindicato(",
                           "getCnpjHistSindicato(",
                           "getCodRetencaoIR(",
                           "getHorasSemanais(",
                           "getTipoFolha(",
                           "getPaisESocial(",
                           "getEscolaridadeESocial(",
                           "isCV(",
                           "addCritica(",
                           "getEsquemaPrincipal(",
                           "getSqlInfoEmpregador(",
                           "getEsquemasUnificados(",
                           "isDeveEnviarSexoDep(",
                           "isAgentePublico(",
                           "alterarCPF(",
                           "trocarEscapes(",
                           "trocarEspeciais(",
                           "strParaXML("};
    size_t anterior = 0;
    for (const char* nome : ordem)
    {
        const size_t pos = spec.find(nome);
        ASSERT_NE(pos, std::string::npos) << nome;
        EXPECT_GT(pos, anterior) << nome;
        anterior = pos;
    }
    // The helpers that stand for nested routines and error records stay out of the public interface.
    for (const char* privado : {"replicarDados", "copiarParaArquivo", "raise_application_error", "function TErro_"})
        EXPECT_EQ(spec.find(privado), std::string::npos) << privado;
    EXPECT_NE(spec.find("type TErro_20010 is record( codigo NUMBER(5) NOT NULL DEFAULT -20010, descricao VARCHAR2(255) "
                        "NOT NULL DEFAULT 'Exclusão inválida! Existem dependências na tabela do eSocial.' );"),
              std::string::npos);
    EXPECT_NE(spec.find("type TErro_20082 is record( codigo NUMBER(5) NOT NULL DEFAULT -20082, descricao LONG DEFAULT "
                        "'Null' );"),
              std::string::npos);
    EXPECT_NE(esocial->GetPostgresSQL().find("CREATE OR REPLACE FUNCTION pck_kv9_esocial.getCodRetencaoIR(tipoPessoa "
                                             "varchar, codCategoria varchar, tipoProcesso varchar) RETURNS varchar"),
              std::string::npos);
    EXPECT_EQ(TPackageCollection::GetPackageESocial()->ToString(), esocial->ToString());
}

TEST(PackageCollection, PayrollPackageKeepsTheFgtsAdjustmentPrivate)
{
    const auto calculos = TPackageCollection::GetPackageCalculo();
    const std::string spec = calculos->GetSpecSQL();
    EXPECT_EQ(spec.find("ajustarEventosFGTS"), std::string::npos);
    EXPECT_NE(calculos->GetBodySQL().find("procedure ajustarEventosFGTS( pIdCompetencia numeric"), std::string::npos);
    const char* publicos[] = {"ajustarEventosRAT",
                              "ajustarEventosPIS",
                              "ajustarEventosPOE",
                              "ajustarEventosPEM",
                              "ajustarEventosRPPSEnte",
                              "ajustarEventosRPPSSuplementar",
                              "ajustarEventosDeBase( pIdCompetencia numeric, pProcesso text )",
                              "getAliquotaTerceiros",
                              "getValorTerceiros"};
    size_t anterior = 0;
    for (const char* nome : publicos)
    {
        const size_t pos = spec.find(nome);
        ASSERT_NE(pos, std::string::npos) << nome;
        EXPECT_GT(pos, anterior) << nome;
        anterior = pos;
    }
    EXPECT_NE(calculos->GetBodySQL().find("nDif decimal(13,2);"), std::string::npos);
}

TEST(PackageCollection, JobLogPackageHasFourProcedures)
{
    const auto tuvex = TPackageCollection::GetPackageTuvex();
    EXPECT_EQ(tuvex->GetSpecSQL(), "create or replace package pck_kv9_tuvex is\r\n"
                                   "  procedure sRegLogOk( msg text );\r\n"
                                   "  procedure sRegLogFail( msg text );\r\n"
                                   "  procedure rRegLogOk( msg text );\r\n"
                                   "  procedure rRegLogFail( msg text );\r\n"
                                   "end;\r\n");
}

TEST(PackageCollection, WorkflowPackageMembersInOrder)
{
    const auto qdm = TPackageCollection::GetPackageQDM();
    const std::string spec = qdm->GetSpecSQL();
    // The lookups are private: only the e-mail switch and the procedures are in the package header, in order.
    EXPECT_EQ(spec.find("podeIntegrarQDM"), std::string::npos);
    EXPECT_EQ(spec.find("getUsuarioQDM"), std::string::npos);
    const char* publicos[] = {"utilizarEmailPessoal",  "atualizarGrupo",          "atualizarPessoaFoto",
                              "removerPessoaFoto",     "atualizarPessoa",         "removerPessoa",
                              "atualizarSubstituicao", "removerSubstituicao",     "atualizarSuperiorGestor",
                              "removerSuperiorGestor", "atualizarSuperiorPessoa", "removerSuperiorPessoa"};
    size_t anterior = 0;
    for (const char* nome : publicos)
    {
        const size_t pos = spec.find(std::string(nome) + (std::string(nome) == "utilizarEmailPessoal" ? " " : "("));
        ASSERT_NE(pos, std::string::npos) << nome;
        EXPECT_GT(pos, anterior) << nome;
        anterior = pos;
    }
}

TEST(TriggerPostgres, AfterRowTriggerRunsAFunctionOfItsName)
{
    TTrigger trigger("tr_qdm_hierarquias_ARIUD", "hierarquias", evCompound, {acDelete, acInsert, acUpdate});
    EXPECT_EQ(trigger.getPostgresCode(), "");
    trigger.addSQL("BEGIN");
    trigger.addSQL("    RETURN NULL;");
    trigger.addSQL("END");
    EXPECT_EQ(trigger.getPostgresCode(),
              "CREATE OR REPLACE FUNCTION tr_qdm_hierarquias_ARIUD() RETURNS trigger LANGUAGE plpgsql AS $gatilho$\n"
              "BEGIN\n    RETURN NULL;\nEND\n$gatilho$;\n"
              "CREATE OR REPLACE TRIGGER tr_qdm_hierarquias_ARIUD AFTER INSERT OR UPDATE OR DELETE ON hierarquias FOR "
              "EACH ROW EXECUTE FUNCTION tr_qdm_hierarquias_ARIUD();\n");
    TTrigger antes("tr_x", "cargos", evBefore, {acUpdate});
    antes.addSQL("BEGIN RETURN NEW; END");
    EXPECT_NE(antes.getPostgresCode().find("tr_x BEFORE UPDATE ON cargos"), std::string::npos);
}
