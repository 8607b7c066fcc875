#include <gtest/gtest.h>

#include "Mensagem.h"
#include "uExceptions.h"
#include "uJob.h"
#include "uPackage.h"
#include "uPackageCollection.h"
#include "uStoredMethod.h"
#include "uTrigger.h"

TEST(Trigger, HeaderWordsFollowAFixedOrder)
{
    TTrigger composta("tr_qdm_pessoas_FIUD", "pessoas", evCompound, {acDelete, acUpdate, acInsert});
    composta.addSQL("compound trigger");
    composta.addSQL("");
    composta.addSQL("end;");
    EXPECT_EQ(composta.getTriggerCode(), "create or replace trigger tr_qdm_pessoas_FIUD for insert or update or delete "
                                         "on pessoas compound trigger\r\n\r\nend;\r\n");

    TTrigger apos("tr_x", "cargos", evAfter, {acUpdate, acInsert});
    EXPECT_EQ(apos.getTriggerCode(), "create or replace trigger tr_x after insert or update on cargos ");

    TTrigger antes("tr_y", "cargos", evBefore, {acInsert});
    antes.addSQL("for each row");
    EXPECT_EQ(antes.getTriggerCode(), "create or replace trigger tr_y before insert on cargos for each row\r\n");
}

TEST(StoredMethod, StandAloneProcedureAndFunctionTexts)
{
    TStoredProcedure procedure("p_teste", false);
    procedure.addSQL("null;");
    EXPECT_EQ(procedure.GetMethodCode(),
              "CREATE OR REPLACE PROCEDURE \r\np_teste ( \r\n\r\n ) AS \r\n BEGIN\r\nnull;\r\n END;");

    TStoredFunction funcao("f_teste", true);
    funcao.setReturnType("number");
    funcao.setTransacao("pragma autonomous_transaction;");
    funcao.addParametros("a number,");
    funcao.addParametros("b number");
    funcao.addVariaveis("x number;");
    funcao.addVariaveis("y number;");
    funcao.addSQL("x := a;");
    funcao.addSQL("return x + b;");
    EXPECT_EQ(funcao.GetMethodCode(), "CREATE OR REPLACE FUNCTION \r\nf_teste ( \r\na number,b number\r\n ) RETURN "
                                      "number IS \r\npragma autonomous_transaction;\r\nx number;\r\ny number;\r\n "
                                      "BEGIN\r\nx := a;\r\nreturn x + b;\r\n END;");

    TStoredProcedure juntas("p", false);
    juntas.addSQL("a;");
    juntas.addSQL("b;");
    EXPECT_EQ(juntas.getSql(), "a;b;");
    EXPECT_EQ(TStoredMethod::formatarLinhas({}), "");
}

TEST(Package, NameIsTrimmedAndStrippedOfThePrefix)
{
    EXPECT_EQ(TPackage("  pck_kv9_util ").GetName(), "pck_kv9_util");
    EXPECT_EQ(TPackage("util").GetName(), "pck_kv9_util");
    EXPECT_EQ(TPackage("PCK_KV9_util").GetName(), "pck_kv9_PCK_KV9_util");
    EXPECT_EQ(TPackage("ponto", true).GetContext(), "ctx_kv9_ponto");
    EXPECT_EQ(TPackage("ponto", true).GetContextSQL(),
              "insert into contextos_kv9( contexto, conteudo ) values( 'ctx_kv9_ponto', null )");
}

TEST(Package, EmptyPackageTexts)
{
    TPackage vazio("util");
    EXPECT_EQ(vazio.GetSpecSQL(), "create or replace package pck_kv9_util is\r\nend;\r\n");
    EXPECT_EQ(vazio.GetBodySQL(), "create or replace package body pck_kv9_util is\r\n\r\n\r\nend;\r\n");
    EXPECT_EQ(vazio.ToString(), vazio.GetSpecSQL() + "\r\n" + vazio.GetBodySQL());
}

TEST(Package, SpecificationAndBodyTexts)
{
    TPackage pacote("pck_kv9_ponto");
    pacote.AddType("TConstante", "table", "varchar2(64) index by varchar2(64)", vPrivate);
    pacote.AddType("TLista", "table", "", vPublic);
    pacote.AddStatment("versao number := 1", vPublic);
    pacote.AddStatment("cache TConstante", vPrivate);
    auto compensar = std::make_unique<TStoredProcedure>("compensarBH", true);
    compensar->addParametros("pIdPessoa NUMBER");
    compensar->addParametros("pIdBH NUMBER");
    compensar->addSQL("null;");
    pacote.AddProcedure(std::move(compensar), vPublic);
    auto horas = std::make_unique<TStoredFunction>("getHoras", true);
    horas->setReturnType("number");
    horas->setTransacao("pragma autonomous_transaction;");
    horas->addVariaveis("x number;");
    horas->addSQL("");
    horas->addSQL("return 0;");
    pacote.AddFunction(std::move(horas), vPrivate);

    EXPECT_EQ(pacote.GetSpecSQL(), "create or replace package pck_kv9_ponto is\r\n"
                                   "  type TLista is table;\r\n"
                                   "\r\n"
                                   "  versao number := 1;\r\n"
                                   "  procedure compensarBH( pIdPessoa NUMBER, pIdBH NUMBER );\r\n"
                                   "end;\r\n");
    EXPECT_EQ(pacote.GetBodySQL(), "create or replace package body pck_kv9_ponto is\r\n\r\n"
                                   "  type TConstante is table of varchar2(64) index by varchar2(64);\r\n"
                                   "\r\n"
                                   "  cache TConstante;\r\n"
                                   "\r\n"
                                   "  procedure compensarBH( pIdPessoa NUMBER, pIdBH NUMBER ) is\r\n"
                                   "  begin\r\n\r\n"
                                   "    null;\r\n"
                                   "\r\n  end;\r\n"
                                   "\r\n"
                                   "  function getHoras RETURN number is\r\n"
                                   "    pragma autonomous_transaction;\r\n"
                                   "    x number;\r\n"
                                   "  begin\r\n\r\n"
                                   "    \r\n"
                                   "    return 0;\r\n"
                                   "\r\n  end;\r\n"
                                   "\r\nend;\r\n");
    EXPECT_EQ(pacote.GetProcedure("GETHORAS"), pacote.GetFunction("gethoras"));
    EXPECT_NE(pacote.GetProcedure("getHoras"), nullptr);
    EXPECT_EQ(pacote.GetFunction("nada"), nullptr);
    EXPECT_EQ(pacote.AddProcedure(nullptr, vPublic), nullptr);
}

TEST(Package, RepeatedTypeNameIsRefused)
{
    TPackage pacote("esocial");
    pacote.AddType("TConstante", "table", "", vPrivate);
    EXPECT_EQ(mensagemDe([&] { pacote.AddType("tconstante", "record", "", vPublic); }),
              "O tipo 'tconstante' informado já foi adicionado ao package pck_kv9_esocial");
    EXPECT_THROW(pacote.AddType("TCONSTANTE", "record", "", vPublic), EBaseException);
    EXPECT_EQ(pacote.GetSpecSQL(), "create or replace package pck_kv9_esocial is\r\nend;\r\n");
}

TEST(PackageCollection, GettersBuildFreshPackagesUnderTheirNames)
{
    EXPECT_EQ(TPackageCollection::GetPackageCalculo()->GetName(), "pck_kv9_calculos");
    EXPECT_EQ(TPackageCollection::GetPackageTuvex()->GetName(), "pck_kv9_tuvex");
    const auto a = TPackageCollection::getPackageUtil();
    const auto b = TPackageCollection::getPackageUtil();
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->GetName(), "pck_kv9_util");
    EXPECT_NE(a->ToString().find("pck_kv9_util"), std::string::npos) << a->ToString();
    EXPECT_EQ(a->ToString(), b->ToString());
}

TEST(Job, NameOfAtMostFifteenCharactersUpperCased)
{
    EXPECT_EQ(TJob(std::string(15, 'j'), "PLSQL_BLOCK", "sysdate", true).getName(), std::string(15, 'J'));
    EXPECT_EQ(mensagemDe([] { TJob(std::string(16, 'j'), "PLSQL_BLOCK", "sysdate", true); }),
              "O nome do job não pode ter mais de 15 caracteres.");
    EXPECT_THROW(TJob(std::string(16, 'j'), "PLSQL_BLOCK", "sysdate", true), EBaseException);
}

TEST(Job, JobText)
{
    TJob job("limpa_log", "PLSQL_BLOCK", "sysdate", false);
    job.Action().push_back("begin delete from log where tipo = ''X''; ");
    job.Action().push_back("end;");
    const std::string prefixo = "BEGIN begin   DBMS_SCHEDULER.DROP_JOB ('LIMPA_LOG', true ); exception when others "
                                "then   begin DBMS_SCHEDULER.DROP_JOB ('LIMPA_LOG' ); exception when others then "
                                "null; end;end;DBMS_SCHEDULER.CREATE_JOB ( job_name => 'LIMPA_LOG', job_type => "
                                "'PLSQL_BLOCK', job_action => 'begin delete from log where tipo = ''X''; end;', "
                                "start_date => sysdate, ";
    const std::string sufixo = "enabled => FALSE ); DBMS_SCHEDULER.SET_ATTRIBUTE( name => 'LIMPA_LOG', attribute => "
                               "'job_priority', value => '3' );DBMS_SCHEDULER.enable( name => 'LIMPA_LOG' );END;";
    EXPECT_EQ(job.getJobCode(), prefixo + sufixo);

    job.setRepeatInterval("FREQ=DAILY");
    job.setComments("Limpeza d'agora");
    EXPECT_EQ(job.getJobCode(),
              prefixo + "repeat_interval => 'FREQ=DAILY', comments => 'Limpeza d''agora', " + sufixo);
}
