/*
 * Checks the in-memory definitions of columns, tables, keys, indexes and foreign keys, including
 * the exact texts of their refusals. A column is handed to its table as a unique_ptr, and the
 * table's keys, indexes and foreign keys then refer to it by raw pointer, so comparisons with
 * TCampos test identity, not equal content. Names given as text are resolved against the table's
 * columns when a key or index is defined, so the columns must be added first. Several tests also
 * confirm that a refused call leaves the definition as it was.
 */
#include <gtest/gtest.h>

#include "Mensagem.h"
#include "Tabela.h"

namespace
{
// Does nothing; its address gives the source column a non-null list procedure, so the clone test
// can see that it is dropped.
void putQualquer(TStrings&) {}

// Columns that differ only in the check name, to probe its length limit.
std::unique_ptr<TCampo> campoComCheck(const std::string& check)
{
    return std::make_unique<TCampo>("uf", "UF", tcChar, 2, tcNull, "", nullptr, check);
}
} // namespace

TEST(Campo, ConstructorsDeriveNullabilityAndTimestampSize)
{
    TCampo autoInt("id", "Código", tcAutoInt, tcNull);
    // The tcNull passed above is overridden: an auto-increment column is never nullable.
    EXPECT_EQ(autoInt.getNulo(), tcNotNull);

    TCampo carimbo("quando", "Quando", tcTimeStamp, tcNotNull);
    EXPECT_EQ(carimbo.getNulo(), tcNotNull);
    EXPECT_EQ(carimbo.getTamanho(), 6);

    // The type of the fourth argument picks the constructor: a nullability above leaves the size
    // at 6, while a number here is the size and leaves the column nullable.
    TCampo carimboDez("quando", "Quando", tcTimeStamp, 10);
    EXPECT_EQ(carimboDez.getTamanho(), 10);
    EXPECT_TRUE(carimboDez.isNull());

    TCampo decimal("valor", "Valor", tcDecimal, 15, 2, tcNotNull, "0");
    EXPECT_EQ(decimal.getTamanho(), 15);
    EXPECT_EQ(decimal.getPrecisao(), 2);
    EXPECT_EQ(decimal.getDefault(), "0");
    EXPECT_EQ(decimal.getNulo(), tcNotNull);

    // With three texts the order is name, title, description.
    TCampo titulado("valor", "Vlr", "Valor", tcDecimal, 15, 2);
    EXPECT_EQ(titulado.getTitulo(), "Vlr");
    EXPECT_EQ(titulado.getDescricao(), "Valor");
}

TEST(Campo, NameKeepsItsCaseUnlessAskedInLowerCase)
{
    TCampo campo("idCompetencia", "Competência", tcInt);
    EXPECT_EQ(campo.getNome(false), "idCompetencia");
    EXPECT_EQ(campo.getNome(true), "idcompetencia");
}

TEST(Campo, CloneCopiesTheDefinitionButNotTitleListCheckOrXmlMapping)
{
    // Every attribute gets a value other than its default, so whatever the clone drops shows up as
    // a default below.
    TCampo origem("uf", "U.F.", "Estado", tcChar, 2, 0, tcNotNull, "SP", &putQualquer, "chk_uf", "endereco",
                  tcAtributo);
    origem.SetIdentificador(true);
    const auto copia = origem.clone();
    EXPECT_EQ(copia->getNome(false), "uf");
    EXPECT_EQ(copia->getDescricao(), "Estado");
    EXPECT_EQ(copia->getTipo(), tcChar);
    EXPECT_EQ(copia->getTamanho(), 2);
    EXPECT_EQ(copia->getNulo(), tcNotNull);
    EXPECT_EQ(copia->getDefault(), "SP");
    EXPECT_EQ(copia->getTitulo(), "");
    EXPECT_EQ(copia->listPutProcedure, nullptr);
    EXPECT_EQ(copia->getNameCheck(), "");
    EXPECT_EQ(copia->getNameCampoPai(), "");
    // The source is tcAtributo, so this is the default and not a copied value.
    EXPECT_EQ(copia->getTipoElemento(), tcElemento);
    EXPECT_FALSE(copia->IsIdentificador());
}

TEST(FieldExpression, NameIsTheExpressionAndAliasDefaultsToIt)
{
    TFieldExpression expressao("UPPER(p.Nome)", "", "Nome", tcVarchar, 100, 0);
    EXPECT_EQ(expressao.getAlias(), "UPPER(p.Nome)");
    // The flag works the opposite way from TCampo::getNome: true returns the expression as written
    // and false lowers its case.
    EXPECT_EQ(expressao.getNome(true), "UPPER(p.Nome)");
    EXPECT_EQ(expressao.getNome(false), "upper(p.nome)");
    expressao.SetIdentificador(true);
    // An expression ignores SetIdentificador, so it can never serve as an identifier.
    EXPECT_FALSE(expressao.IsIdentificador());
    EXPECT_EQ(TFieldExpression("x + 1", "soma", "", tcInt, 0, 0).getAlias(), "soma");
}

TEST(Tabela, NameIsStoredInLowerCaseAndColumnsFoundInAnyCase)
{
    TTabela tabela("Fp_Processos", "Processos");
    tabela.addCampo(std::make_unique<TCampo>("idCompetencia", "Competência", tcInt));
    EXPECT_EQ(tabela.getNome(), "fp_processos");
    EXPECT_NE(tabela.getCampo("IDCOMPETENCIA"), nullptr);
    // Both lookups return the same column object, whatever the case of the name.
    EXPECT_EQ(tabela.getField("idcompetencia"), tabela.getCampo("idCompetencia"));
    EXPECT_EQ(tabela.getCampo("outro"), nullptr);
}

TEST(Tabela, CheckNameOfThirtyCharactersIsTheLimit)
{
    TTabela tabela("feriados", "");
    EXPECT_NO_THROW(tabela.addCampo(campoComCheck(std::string(30, 'c'))));
    // mensagemDe runs the action and returns the text of the exception it raises. The message
    // gives the column in lower case although it was declared "UF_Nasc".
    EXPECT_EQ(mensagemDe([&] {
                  tabela.addCampo(std::make_unique<TCampo>("UF_Nasc", "UF", tcChar, 2, tcNull, "", nullptr,
                                                           std::string(31, 'c')));
              }),
              "Nome check superior ao limite de 30: feriados->uf_nasc");
    // The length is checked before the column is stored, so only the first one remains.
    EXPECT_EQ(tabela.getCampos().size(), 1u);
}

TEST(Tabela, AutoIncrementColumnBecomesTheWholeKey)
{
    TTabela tabela("pessoas", "");
    tabela.addCampo(std::make_unique<TCampo>("cpf", "CPF", tcChar, 11));
    // The vector type is spelled out because setPrimaryKey also accepts columns, as in the test
    // that copies another table's key.
    tabela.setPrimaryKey(std::vector<std::string>{"cpf"});
    // Adding the auto-increment column replaces the key chosen above instead of extending it.
    TCampo* id = tabela.addCampo(std::make_unique<TCampo>("id", "Código", tcAutoInt));
    EXPECT_EQ(tabela.getPrimaryKey(), TCampos{id});
    EXPECT_EQ(tabela.getIncrementalField(), id);
    EXPECT_TRUE(tabela.hasIncrementalField());

    // A key set afterwards wins over the automatic one, so the order of these calls decides the
    // result.
    tabela.setPrimaryKey(std::vector<std::string>{"CPF"});
    EXPECT_EQ(tabela.getPrimaryKey(), TCampos{tabela.getCampo("cpf")});
}

TEST(Tabela, OnlyOneAutoIncrementColumnEvenForHistoryColumns)
{
    TTabela tabela("pessoas", "");
    tabela.addCampo(std::make_unique<TCampo>("id", "Código", tcAutoInt));
    for (bool historico : {false, true})
    {
        EXPECT_EQ(mensagemDe([&] {
                      // A new column is built on each pass because addCampo takes ownership of it,
                      // even when it refuses it.
                      tabela.addCampo(std::make_unique<TCampo>("id2", "Outro", tcAutoLongInt), false, historico);
                  }),
                  "A tabela só pode possuir um campo auto-incremento.");
    }
    EXPECT_EQ(tabela.getCampos().size(), 1u);
}

TEST(Tabela, HistoryCloneOfAutoColumnIsPlainIntegerOutsideTheKey)
{
    TCampo origem("id", "Código", tcAutoLongInt);
    TTabela twin("hist_pessoas", "");
    // The last argument marks a history column: the auto-increment type turns into its plain
    // counterpart, so copied ids can be stored as they are, and the column does not become the
    // key.
    TCampo* copia = twin.addCampo(origem.clone(), false, true);
    EXPECT_EQ(copia->getTipo(), tcLongInt);
    EXPECT_TRUE(twin.getPrimaryKey().empty());
    // The twin still records the column it received as its incremental one.
    EXPECT_EQ(twin.getIncrementalField(), copia);

    twin.addCampo(std::make_unique<TCampo>("hist_ano", "Ano", tcInt));
    // A history table gets its key only through this call; here it joins the copied id to the
    // year.
    twin.setPrimaryKeyTabelaHistorica({"id", "hist_ano"});
    EXPECT_EQ(twin.getPrimaryKey().size(), 2u);
}

TEST(Tabela, PrimaryKeyWithAutoIncludedTakesOnlyAutoInt)
{
    TTabela longa("a", "");
    longa.addCampo(std::make_unique<TCampo>("id", "Código", tcAutoLongInt), false, true);
    // The history column is now a plain tcLongInt, and asking for the auto-increment column to be
    // included does not bring it in.
    EXPECT_TRUE(longa.getPrimaryKey(true).empty());

    TTabela curta("b", "");
    TCampo* id = curta.addCampo(std::make_unique<TCampo>("id", "Código", tcAutoInt), false, false);
    // Empties the automatic key, so that only the argument of getPrimaryKey can put the column
    // into the result.
    curta.setPrimaryKeyTabelaHistorica({});
    EXPECT_TRUE(curta.getPrimaryKey(false).empty());
    EXPECT_EQ(curta.getPrimaryKey(true), TCampos{id});
}

TEST(Tabela, KeyFromAnotherTablesKeyMatchesByName)
{
    TTabela origem("pessoas", "");
    origem.addCampo(std::make_unique<TCampo>("ID", "Código", tcInt));
    origem.setPrimaryKey(std::vector<std::string>{"id"});
    TTabela copia("carga_pessoas", "");
    TCampo* id = copia.addCampo(std::make_unique<TCampo>("id", "Código", tcInt));
    // The pointers passed belong to the other table. Only their names are used, in any case, and
    // the key ends up holding this table's own "id".
    copia.setPrimaryKey(origem.getPrimaryKey());
    EXPECT_EQ(copia.getPrimaryKey(), TCampos{id});

    TTabela vazia("vazia", "");
    // The message repeats the name as the source column spells it.
    EXPECT_EQ(mensagemDe([&] { vazia.setPrimaryKey(origem.getPrimaryKey()); }),
              "Campo \"ID\" inexistente na tabela \"vazia\".");
}

TEST(Tabela, UnknownColumnsInKeysIndexesAndForeignKeysAreRefused)
{
    TTabela pai("competencias", "");
    pai.addCampo(std::make_unique<TCampo>("id", "Código", tcInt));
    TTabela filha("fp_processos", "");
    filha.addCampo(std::make_unique<TCampo>("idCompetencia", "Competência", tcInt));

    EXPECT_EQ(mensagemDe([&] { filha.setPrimaryKey(std::vector<std::string>{"Codigo"}); }),
              "Campo \"Codigo\" inexistente na tabela \"fp_processos\".");
    EXPECT_EQ(mensagemDe([&] { filha.addIndex({"nada"}, "x"); }),
              "Campo \"nada\" inexistente na tabela \"fp_processos\".");
    // A missing referenced column is reported with the parent's name, not the child's.
    EXPECT_EQ(mensagemDe([&] { filha.addForeignKey({"idCompetencia"}, &pai, {"idx"}); }),
              "Campo \"idx\" inexistente na tabela \"competencias\".");
    // "outro" does not exist in the parent either, yet the message is about the count: the numbers
    // of columns are compared before the names are looked up.
    EXPECT_EQ(mensagemDe([&] { filha.addForeignKey({"idCompetencia"}, &pai, {"id", "outro"}); }),
              "O número de campos de referência deve ser igual ao número de campos referenciados.");
    // None of the refused calls may leave a partial entry behind.
    EXPECT_TRUE(filha.getForeignKeys().empty());
    EXPECT_TRUE(filha.getIndexes().empty());

    filha.addForeignKey({"IDCOMPETENCIA"}, &pai, {"ID"}, tfCascade, tfRestrict, false);
    ASSERT_EQ(filha.getForeignKeys().size(), 1u);
    const TForeignKey& fk = filha.getForeignKeys()[0];
    EXPECT_EQ(fk.Campos, TCampos{filha.getCampo("idcompetencia")});
    // The foreign key points to the parent itself, not to a copy, so the parent table must outlive
    // it.
    EXPECT_EQ(fk.Referencia.Tabela, &pai);
    EXPECT_EQ(fk.Referencia.Campos, TCampos{pai.getCampo("id")});
    EXPECT_EQ(fk.onDelete, tfCascade);
    EXPECT_FALSE(fk.MakeIndex);
}

TEST(Tabela, IndexesAndIndexesToDrop)
{
    TTabela tabela("pessoas", "");
    tabela.addCampo(std::make_unique<TCampo>("cpf", "CPF", tcChar, 11));
    tabela.addIndex({"cpf"}, tcUnique, "pessoas_cpf", true);
    // A second index on the same column is accepted; entries are not merged by their columns.
    tabela.addIndex({"CPF"}, "");
    // This only records an index to be dropped and leaves the two definitions above in place.
    tabela.deleteIndex({"cpf"}, true);
    ASSERT_EQ(tabela.getIndexes().size(), 2u);
    EXPECT_TRUE(tabela.getIndexes()[0].Unico);
    EXPECT_TRUE(tabela.getIndexes()[0].souConstraint);
    // The given name is prefixed with "IDX_" and put in upper case.
    EXPECT_EQ(tabela.getIndexes()[0].getNome(), "IDX_PESSOAS_CPF");
    EXPECT_FALSE(tabela.getIndexes()[1].Unico);
    ASSERT_EQ(tabela.getDeleteIndexes().size(), 1u);
    EXPECT_EQ(tabela.getDeleteIndexes()[0].nome, "");
    EXPECT_TRUE(tabela.getDeleteIndexes()[0].souConstraint);
}

TEST(Tabela, LogTriggerNameOfOneToTwentyCharacters)
{
    TTabela tabela("pessoas", "");
    EXPECT_TRUE(tabela.logEnabled());
    // Logging is on by default, but a trigger exists only when logging is on and a name is set.
    EXPECT_FALSE(tabela.temTriggerLog());
    tabela.setTriggerLog(std::string(20, 't'));
    EXPECT_TRUE(tabela.temTriggerLog());
    // One character over the limit and none at all: the nearest invalid lengths on each side of 1
    // to 20.
    for (const std::string& nome : {std::string(21, 't'), std::string()})
        EXPECT_EQ(mensagemDe([&] { tabela.setTriggerLog(nome); }),
                  "Nome da trigger de log para tabela pessoas é inválido");
    // A refused name keeps the previous one.
    EXPECT_EQ(tabela.getTriggerLog(), std::string(20, 't'));
    tabela.enableLog(false);
    EXPECT_FALSE(tabela.temTriggerLog());
}

TEST(Tabela, CustomSequenceNameIsTrimmedAndAtMostTwentySevenCharacters)
{
    TTabela tabela("pessoas", "");
    // 31 characters with the spaces, 27 without: the limit applies to the trimmed name.
    tabela.setCustomSequenceName("  " + std::string(27, 's') + "  ");
    EXPECT_EQ(tabela.getCustomSequenceName(), std::string(27, 's'));
    // A blank name is ignored without an error and does not clear the one already set.
    tabela.setCustomSequenceName("   ");
    EXPECT_EQ(tabela.getCustomSequenceName(), std::string(27, 's'));
    EXPECT_EQ(mensagemDe([&] { tabela.setCustomSequenceName(std::string(28, 's')); }),
              "Tabela: pessoas. O tamanho máximo para o nome customizado da sequence não pode ultrapassar 27 "
              "posições.");
}

TEST(Tabela, AddCamposClonesAndAdditionalColumnsCanBeTakenBack)
{
    TTabela origem("pessoas", "");
    origem.addCampo(std::make_unique<TCampo>("nome", "Nome", tcVarchar, 100));
    TTabela tabela("hist_pessoas", "");
    tabela.addCampos(origem.getCampos());
    // Each table owns its own copy; sharing one object would give it two owners.
    EXPECT_NE(tabela.getCampo("nome"), origem.getCampo("nome"));

    // Additional columns are also listed among the ordinary ones, which is why getCampos counts
    // them below.
    tabela.addCampo(std::make_unique<TCampo>("CUSTOM_1", "Extra", tcVarchar, 10), true);
    tabela.addCampo(std::make_unique<TCampo>("custom_2", "Extra", tcVarchar, 10), true);
    EXPECT_NE(tabela.getCampoAdicional("custom_1"), nullptr);
    EXPECT_EQ(tabela.getCampoAdicional("nome"), nullptr);

    // The argument is compared as given with the lower-case column name, so the upper-case
    // spelling removes nothing and the count stays at 3: "nome" and the two additional columns.
    tabela.deleteCampoAdicional("CUSTOM_1");
    EXPECT_EQ(tabela.getCampos().size(), 3u);
    tabela.deleteCampoAdicional("custom_1");
    // Removal takes the column out of both lists, the general one and the additional one.
    EXPECT_EQ(tabela.getCampo("custom_1"), nullptr);
    EXPECT_EQ(tabela.getCamposAdicionais().size(), 1u);

    // An unknown name is ignored. The next call then removes the last additional column,
    // "custom_2", and leaves only "nome".
    tabela.deleteCampoAdicional("nao_existe");
    tabela.deleteUltimoCampoAdicional();
    EXPECT_EQ(tabela.getCampos().size(), 1u);
    EXPECT_TRUE(tabela.getCamposAdicionais().empty());
}
