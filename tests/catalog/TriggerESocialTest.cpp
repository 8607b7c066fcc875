/*
 * Tests the generator of eSocial triggers, which turns a table, an event, a version and mapped
 * fields into trigger names, a procedure call and PostgreSQL text. The tests add fields with
 * AddCampo or AddCampoCalculado, attach targets with AddDePara, then compare the results as
 * strings. The targets of the mapped fields decide the letters that end the data trigger's name,
 * so a name read before a field is added may differ from one read after. Names and the call come
 * without a catalogue; the trigger texts are built here against one.
 */
#include "Mensagem.h"
#include "support/CatalogoESocialTeste.h"
#include "uExceptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Fills the vector in a loop because the targets are held by unique_ptr: an initializer_list hands
// out const elements, so owned pointers could not be moved out of it.
std::vector<std::unique_ptr<TDePara>> alvos(std::initializer_list<std::pair<const char*, TTipoAcaoBanco>> lista)
{
    std::vector<std::unique_ptr<TDePara>> r;
    for (const auto& [campo, acao] : lista)
        r.push_back(std::make_unique<TDePara>(campo, acao));
    return r;
}

// Spells the set in the fixed order insert, update, delete, so one holding acDelete and acUpdate
// reads UD, and an empty one gives an empty string.
std::string acoes(const TAcao& a)
{
    return std::string(a.count(acInsert) ? "I" : "") + (a.count(acUpdate) ? "U" : "") + (a.count(acDelete) ? "D" : "");
}

} // namespace

TEST(CampoRelacao, TargetsKeepTheOrderOfEveryCallAndAnEmptyListIsRefused)
{
    TCampoRelacao relacao("nome", 8);
    relacao.AddDePara(alvos({{"a", taInsert}, {"b", taUpdate}}));
    relacao.AddDePara(alvos({{"c", taDelete}}));
    // The refused call comes after two good ones, so the abc below also shows that a refusal
    // leaves the targets already held as they were.
    EXPECT_EQ(mensagemDe([&] { relacao.AddDePara({}); }), "Erro na estrutura SPED: parâmetro não pode ser nulo.");
    std::string ordem;
    for (const auto& d : relacao.GetDePara())
        ordem += d->GetCampoSped();
    EXPECT_EQ(ordem, "abc");
    EXPECT_EQ(relacao.GetDePara()[2]->GetTipoAcaoBanco(), taDelete);
}

TEST(TriggerESocial, NamesRowTypeAndPiecesOfTheTexts)
{
    // The version S_01_00 becomes S0100 in trigger names, and the table's name is cut to a
    // different length in each place: pessoas_contratos_trabalho keeps 15 characters in the data
    // trigger (pessoas_contrat), 16 in the status trigger (pessoas_contrato) and 18 in the
    // procedure call (pessoas_contratos_). The row variables keep the whole name. The row type
    // drops the underscores, doubled and trailing ones included, so tabela__dupla_ gives
    // TTabelaDupla.
    const struct
    {
        const char* tabela;
        const char* curto;
        const char* dados;
        const char* status;
        const char* tipo;
        const char* chamada;
    } casos[] = {
        {"pessoas", "", "tr_pessoasS0100_ARI", "tr_pessoasS0100_BRIU", "TPessoas",
         "PCK_KV9_ESOCIAL_VS_01_00.p_pessoas_vS_01_00( pessoas_old, pessoas_new, id_manipulado, rec.tipoInscricao, "
         "numInscricao, campos_afetados );"},
        {"pessoas_contratos_trabalho", "", "tr_pessoas_contratS0100_ARI", "tr_pessoas_contratoS0100_BRIU",
         "TPessoasContratosTrabalho",
         "PCK_KV9_ESOCIAL_VS_01_00.p_pessoas_contratos__vS_01_00( pessoas_contratos_trabalho_old, "
         "pessoas_contratos_trabalho_new, id_manipulado, rec.tipoInscricao, numInscricao, campos_afetados );"},
        // A short name longer than 15 characters is cut; it stands for the table in both names and the call.
        {"tabela__dupla_", "abreviado_longo_demais", "tr_abreviado_longoS0100_ARI", "tr_abreviado_longoS0100_BRIU",
         "TTabelaDupla",
         "PCK_KV9_ESOCIAL_VS_01_00.p_abreviado_longo_vS_01_00( tabela__dupla__old, tabela__dupla__new, id_manipulado, "
         "rec.tipoInscricao, numInscricao, campos_afetados );"},
    };
    for (const auto& c : casos)
    {
        TTriggerESocial gerador(c.tabela, "S-2200", "S_01_00", "s2200");
        gerador.SetNomeAbreviado(c.curto);
        // The insert target gives the ending _ARI; taNovaValidade adds no letter to it.
        gerador.AddCampo("x", -1)->AddDePara(alvos({{"y", taInsert}, {"z", taNovaValidade}}));
        EXPECT_EQ(gerador.GetNomeTrigger(), c.dados);
        EXPECT_EQ(gerador.GetRowType(), c.tipo);
        EXPECT_EQ(gerador.GetChamadaProcedure(), c.chamada);
        auto catalogo = std::make_unique<TDatabase>();
        catalogo->addModulo("RH");
        auto tabela = std::make_unique<TTabela>(c.tabela, "");
        tabela->setTriggerLog("tr");
        tabela->addCampo(std::make_unique<TCampo>("id", "ID", tcAutoInt));
        catalogo->addTabela(std::move(tabela));
        // This generator receives a plain pointer to the catalogue, which is declared first and so
        // outlives it. No field is mapped here, yet the status trigger's name ends in BRIU: that
        // ending does not follow the targets.
        TTriggerESocial comCatalogo(c.tabela, "S-2200", "S_01_00", "s2200", catalogo.get());
        comCatalogo.SetNomeAbreviado(c.curto);
        EXPECT_EQ(comCatalogo.GetTriggerContoleStatus()->getNomeTrigger(), c.status);
    }
    TTriggerESocial sub("pessoas_dependentes", "S-2200", "S_01_00", "s2200");
    // With this set, the last four arguments of the call become the constants 0, 0, '' and '' in
    // place of id_manipulado, rec.tipoInscricao, numInscricao and campos_afetados.
    sub.SetSubCadastro(true);
    EXPECT_EQ(sub.GetChamadaProcedure(),
              "PCK_KV9_ESOCIAL_VS_01_00.p_pessoas_dependente_vS_01_00( pessoas_dependentes_old, "
              "pessoas_dependentes_new, 0, 0, '', '' );");
    EXPECT_EQ(sub.GetParamTabela(), "pessoas_dependentes");
}

TEST(TriggerESocial, ActionSetComesFromTheMappedTargetsOnly)
{
    TTriggerESocial gerador("cargos", "S-1030", "S_01_00", "s1030");
    EXPECT_EQ(acoes(gerador.GetAcoesTrigger()), "");
    // Neither of these two fields adds an action: the first has just taNovaValidade, and the
    // delete target of the second belongs to a calculated field.
    gerador.AddCampo("a", -1)->AddDePara(alvos({{"x", taNovaValidade}}));
    gerador.AddCampoCalculado("b", -1)->AddDePara(alvos({{"x", taDelete}}));
    EXPECT_EQ(acoes(gerador.GetAcoesTrigger()), "");
    gerador.AddCampo("c", -1)->AddDePara(alvos({{"x", taUpdate}, {"y", taDelete}}));
    EXPECT_EQ(acoes(gerador.GetAcoesTrigger()), "UD");
    EXPECT_EQ(gerador.GetNomeTrigger(), "tr_cargosS0100_ARUD");
    // No field is mapped here, yet the name carries all three letters: the deletion check does not
    // take its actions from targets.
    TTriggerESocialValidacaoExclusao exclusao("cargos", "S-1030", "S_01_00", "s1030");
    EXPECT_EQ(exclusao.GetNomeTrigger(), "tr_cargosS0100_ARIUD");
}

TEST(TriggerESocial, StructureErrorsAddNothing)
{
    TTriggerESocial gerador("cargos", "S-1030", "S_01_00", "s1030");
    gerador.AddCampo("nome", 10);
    EXPECT_EQ(mensagemDe([&] { gerador.AddCampo(" ", 1); }),
              "Erro na estrutura do eSocial: campo do KV9 não informado na tabela cargos.");
    EXPECT_EQ(mensagemDe([&] { gerador.AddCampo("nome", 1); }),
              "Erro na estrutura do eSocial: campo nome repetido na tabela cargos.");
    gerador.AddCampo("Nome", 1); // the exact case tells the columns apart
    // Accepted although a mapped field has the same name: calculated fields are kept apart, so the
    // count below is 2, for nome and Nome.
    gerador.AddCampoCalculado("nome", 1);
    EXPECT_EQ(gerador.GetCampos().size(), 2u);
    EXPECT_EQ(mensagemDe([&] { gerador.SetCamposInicioValidade({}); }),
              "Erro na estrutura do eSocial: parâmetro pCamposIniValid não pode ser nulo.");
    EXPECT_EQ(mensagemDe([&] { gerador.SetCamposFimValidade({}); }),
              "Erro na estrutura do eSocial: parâmetro pCamposFimValid não pode ser nulo.");
    // The query lacks tipoInscricao, which is enough for the refusal. The object named in the
    // message ends in AR with no letter after it, since no field here has a target yet.
    EXPECT_EQ(mensagemDe([&] { gerador.SetSQLHierarquia("select codigo, NUMINSCRICAO from hierarquias"); }),
              "A consulta da tabela de hierarquias precisa ter os campos \"tipoInscricao\" e \"numInscricao\". "
              "Objeto: tr_cargosS0100_AR");
    // The refused query has replaced the previous one all the same.
    EXPECT_EQ(gerador.GetSQLHierarquia(), "select codigo, NUMINSCRICAO from hierarquias");
    // A table the catalogue does not declare fails the text, naming the trigger.
    const auto catalogo = catalogoESocialTeste();
    // Constructing the generator with an undeclared table is accepted; the error surfaces when
    // GetTrigger builds the text.
    TTriggerESocial semTabela("inexistente", "S-1030", "S_01_00", "s1030", catalogo.get());
    EXPECT_EQ(mensagemDe([&] { semTabela.GetTrigger(); }),
              "Ocorreu um erro na criação da trigger tr_inexistenteS0100_AR");
}

TEST(TriggerESocial, CloneCopiesTheDescriptionForAnotherVersion)
{
    const auto catalogo = catalogoESocialTeste();
    auto gerador = geradorESocialTeste(*catalogo, "S_01_00");
    gerador->SetNomeAbreviado("contratos");
    gerador->SetGerarRegistroTemporario(true);
    gerador->AddParametro("p");
    gerador->AddCampoCalculado("esocial_status", -1)
        ->AddDePara(alvos({{"a", taInsert}, {"b", taUpdate}, {"c", taDelete}, {"d", taNovaValidade}}));
    // The version and the parent table come from the arguments, the rest from the original: the
    // short name contratos and the new version give tr_contratosS0102, and the parameter, the
    // field size of 10 and the hierarchy query are carried over.
    const auto copia = gerador->Clone("S_01_02", "s1000_nova");
    EXPECT_EQ(copia->GetNomeTrigger(), "tr_contratosS0102_ARIUD");
    EXPECT_EQ(copia->GetTabelaPaiESocial(), "s1000_nova");
    EXPECT_TRUE(copia->GetGerarRegistroTemporario());
    EXPECT_EQ(copia->GetParametros(), std::vector<std::string>{"p"});
    EXPECT_EQ(copia->GetCamposCalculados()[0].second->GetDePara().size(), 3u);
    EXPECT_EQ(copia->GetCampos()[0].second->GetTamanhoSped(), 10);
    EXPECT_EQ(copia->GetSQLHierarquia(), gerador->GetSQLHierarquia());
}

TEST(TriggerESocial, GeneratedTextsCarryTheNamesAndConditions)
{
    const auto catalogo = catalogoESocialTeste();
    const auto gerador = geradorESocialTeste(*catalogo, "S_01_00");
    const auto dados = gerador->GetTrigger();
    EXPECT_EQ(dados->getNomeTrigger(), "tr_contratos_testeS0100_ARIUD");
    EXPECT_EQ(dados->getEvento(), evAfter);
    const std::string texto = dados->getPostgresCode();
    // Fragments are matched with their spaces and line breaks, so a change of layout in the
    // generator can fail here too; their order in the text is not checked. The version is spelled
    // S_01_00 in package and procedure names but S.01.00 in the hasExclusionEvt call, and
    // contratos_teste_esocial is cut to 18 characters in the procedure name, giving
    // contratos_teste_es.
    const char* trechos[] = {
        "   contratos_teste_esocial_old PCK_KV9_ESOCIAL_VS_01_00.TContratosTesteEsocial;",
        "   ERRO_20081 record := pck_kv9_esocial.TErro_20081();",
        "            ( NEW.nome is not null ) or\n            ( NEW.descricao is not null )\n",
        "            ( ( NEW.descricao is null ) and ( OLD.descricao is not null ) ) or",
        "      executar_trigger := ( coalesce( NEW.esocial_status, 0 ) >= 5 ) or ( coalesce( OLD.esocial_status, 0 ) "
        ">= 5 ) or deleting;",
        "   if ( not PCK_KV9_ESOCIAL_VS_01_00.getCtx() ) then",
        "      contratos_teste_esocial_old.descricao := OLD.descricao;",
        "      if ( contratos_teste_esocial_old.id is null ) and ( contratos_teste_esocial_new.id is null ) then\n"
        "         CALL pck_kv9_esocial.raise_application_error( ERRO_20000.codigo, ERRO_20000.descricao );",
        "( h.faseamento is not null and h.faseamento <> '0' )",
        "                        and ( ( pro.status_gerenciador = '1' ) or ( pro.protocolo is not null and "
        "pro.recibo is null and ( pro.codigo_retorno is null or pro.codigo_retorno not like '4%' ) ) )",
        "if ( PCK_KV9_ESOCIAL.hasExclusionEvt( 'S-1000', 'S.01.00', ( contratos_teste_esocial_new.id )::text ) ) > 0",
        // The value is cut to the eSocial size in the insert and in the update; the text column is shown as text.
        ", substr( contratos_teste_esocial_new.nome, 1, 10 ), contratos_teste_esocial_new.descricao );",
        "'nome_esocial = ' || ( case when trim( ( contratos_teste_esocial_new.nome )::text ) is null then 'null' else "
        "quote_literal( substr( contratos_teste_esocial_new.nome, 1, 10 ) ) end )",
        "quote_literal( ( contratos_teste_esocial_new.descricao )::text )",
        "select to_char( nextval( 'sq_id_esocial' ), 'fm00009' ) into prox_sequencial;",
        "select currval( 'sq_s1000_teste' ) into id_manipulado;",
        "values ( 's1000_teste', 'contratos_teste_esocial', 'id', 'S_01_00', id_manipulado, "
        "contratos_teste_esocial_new.id, rec.codigo, 'INC' );",
        "pro.codigo_retorno in ( '200', '201', '202' )",
        "CALL PCK_KV9_ESOCIAL_VS_01_00.p_contratos_teste_es_vS_01_00( contratos_teste_esocial_old, "
        "contratos_teste_esocial_new, id_manipulado, rec.tipoInscricao, numInscricao, campos_afetados );",
    };
    for (const char* trecho : trechos)
        EXPECT_NE(texto.find(trecho), std::string::npos) << trecho;
    EXPECT_EQ(texto.find("controle_trigger_sub_cad_tmp"), std::string::npos);

    // This trigger has to run before the write because it clears origem_cadastro in NEW and
    // returns the changed row; PostgreSQL ignores the row that an after trigger returns.
    const auto status = gerador->GetTriggerContoleStatus();
    EXPECT_EQ(status->getEvento(), evBefore);
    EXPECT_EQ(acoes(status->getAcao()), "IU");
    const std::string textoStatus = status->getPostgresCode();
    for (const char* trecho : {"   if ( inserting and ( upper( NEW.origem_cadastro ) = 'KV9' ) ) then",
                               "         ( ( NEW.nome is not null ) and ( OLD.nome is null ) )\n         ) or\n",
                               "   NEW.origem_cadastro := null;\n   RETURN NEW;"})
        EXPECT_NE(textoStatus.find(trecho), std::string::npos) << trecho;

    // In restricted production the deletion check does not look up the phase date.
    auto exclusao = geradorESocialTeste<TTriggerESocialValidacaoExclusao>(*catalogo, "S_01_00");
    EXPECT_NE(exclusao->GetTrigger()->getPostgresCode().find(
                  "dataFaseamento := pck_kv9_esocial.GetDataFaseamentoHierarquia( rec.codigo,'S-1000' );"),
              std::string::npos);
    // The same object is asked again after the flag changes, so the text has to be built anew by
    // GetTrigger; a text kept from the first call would still hold the date lookup.
    exclusao->restrita = true;
    EXPECT_NE(exclusao->GetTrigger()->getPostgresCode().find("dataFaseamento := null;"), std::string::npos);
}

TEST(TriggerESocial, CatalogueFilesTheGeneratorUnderItsModule)
{
    auto catalogo = catalogoESocialTeste();
    catalogo->addModulo("FP");
    // The generator is passed as a temporary and used afterwards through the returned pointer, so
    // it has to live on in the catalogue. FP, added just before, is the last module and the one
    // that gets the trigger's name.
    const ITriggerESocial* filed = catalogo->AddTriggerESocial(geradorESocialTeste(*catalogo, "S_01_00"));
    EXPECT_EQ(filed->GetNomeTrigger(), "tr_contratos_testeS0100_ARIUD");
    EXPECT_EQ(catalogo->getModulos().back().triggers, std::vector<std::string>{"tr_contratos_testeS0100_ARIUD"});
    EXPECT_EQ(catalogo->getTriggersESocial().size(), 1u);
}
