/*
 * Checks the finished HR database catalogue as a whole: which tables each module section holds,
 * which keys and columns one build step adds to tables of another, and what the history twins,
 * views and name lengths look like. Constructing the catalogue object runs the build steps, so the
 * tests start from the end result and look things up by name through the fixture's static helpers.
 * Foreign key and view targets are compared by pointer, which proves that they lead to the very
 * table object the catalogue holds. Expected column names are in lower case, while lookups pass
 * the mixed-case names.
 */
#include "Texto.h"
#include "View.h"
#include "uEstruturaRH.h"
#include "uTabelasHistoricas.h"

#include <gtest/gtest.h>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

namespace
{

// One catalogue for the whole suite: the tests only read it, except the one that calls a step a second time,
// which must find nothing to add.
class EstruturaModulosTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { estrutura = new TEstruturaRH(); }
    static void TearDownTestSuite()
    {
        delete estrutura;
        estrutura = nullptr;
    }
    // Tests that dereference the result at once take the table's existence as a precondition;
    // those that walk a list of names assert non-null first, so that a missing table is reported
    // under its traced name.
    static TTabela* tab(const char* nome) { return estrutura->fEstrutura->getTabela(nome); }
    // Hands out the address of the matching element, which relies on getModulos giving access to
    // the stored list and not to a temporary copy. The comparison is exact, case included, and an
    // unknown code gives null.
    static const TTabelasModulos* secao(const std::string& codigo)
    {
        for (const auto& m : estrutura->fEstrutura->getModulos())
            if (m.NomeModulo == codigo)
                return &m;
        return nullptr;
    }
    // Keeps the order of the column list, so comparing two results checks sequence as well as
    // content. Only names are compared this way, not types or sizes.
    static std::vector<std::string> nomes(const TCampos& campos)
    {
        std::vector<std::string> r;
        for (const TCampo* c : campos)
            r.push_back(c->getNome(true));
        return r;
    }
    // Matches single-column keys only: a composite key that contains the column is passed over.
    // The argument is lowered before the comparison, so "codCentroCusto" finds the key on
    // "codcentrocusto". With several keys on one column the first declared wins, and null means
    // there is none.
    static const TForeignKey* fkDe(const TTabela* t, const std::string& coluna)
    {
        for (const TForeignKey& fk : t->getForeignKeys())
            if (fk.Campos.size() == 1 && fk.Campos[0]->getNome(true) == LowerCase(coluna))
                return &fk;
        return nullptr;
    }

    // Static because the suite set-up runs before any fixture object exists; every test therefore
    // sees the same instance, and whatever one test changed would be visible to the next.
    static TEstruturaRH* estrutura;
};
TEstruturaRH* EstruturaModulosTest::estrutura = nullptr;

// Each module step files its own tables first in its section, in declaration order; what a section holds after
// them was added there by the later derived-table steps.
TEST_F(EstruturaModulosTest, EachModuleSectionStartsWithItsOwnTables)
{
    // The table count is a lower bound on the section and also fixes where the last own table
    // stands, while the view count must match exactly. A module that gains a table needs its count
    // changed, and its first or last name too if the new table is declared at an end.
    struct Caso
    {
        const char* modulo;
        size_t tabelas;
        const char* primeira;
        const char* ultima;
        size_t views;
    };
    const Caso casos[] = {
        {"FP", 168, "fp_salario_minimo", "outras_entidades", 1},
        {"SMT", 104, "smt_tabela_fontesacidente", "smt_tabela_agnoc", 1},
        {"BEN", 44, "ben_fornecedores", "ben_integracao_pessoa", 0},
        {"CS", 41, "cs_parametros_gerais", "cs_parametros_gerais_class", 0},
        {"PTE", 34, "pt_relogios", "pt_grupos_batimentos_pessoas", 0},
        {"GPE", 27, "pesquisas", "log_emissao_comprovantes", 0},
        {"SEL", 32, "sel_grupos_candidatos", "sel_bloqueio_candidatos", 0},
        {"TRE", 29, "tre_tabela_recursos", "web_req_cursosinteresse", 0},
    };
    std::cout << "module  own tables  columns  views\n";
    for (const Caso& caso : casos)
    {
        SCOPED_TRACE(caso.modulo);
        const TTabelasModulos* m = secao(caso.modulo);
        ASSERT_NE(m, nullptr);
        // Must stop the test on failure, because the lines below index up to the expected count:
        // for FP the last own table is read at position 167, so at least 168 entries are needed.
        ASSERT_GE(m->tabelas.size(), caso.tabelas);
        EXPECT_EQ(m->tabelas.front(), caso.primeira);
        EXPECT_EQ(m->tabelas[caso.tabelas - 1], caso.ultima);
        EXPECT_EQ(m->views.size(), caso.views);
        // The column total is only printed for the reader of the test output; no expectation
        // depends on it.
        size_t colunas = 0;
        for (size_t i = 0; i < caso.tabelas; ++i)
            colunas += tab(m->tabelas[i].c_str())->getCampos().size();
        std::cout << std::left << std::setw(8) << caso.modulo << std::setw(12) << caso.tabelas << std::setw(9)
                  << colunas << caso.views << "\n";
    }
    // Nothing else is filed under the sections that no later step returns to.
    EXPECT_EQ(secao("SMT")->tabelas.size(), 104u);
    EXPECT_EQ(secao("BEN")->tabelas.size(), 44u);
    EXPECT_EQ(secao("CS")->tabelas.size(), 41u);
    EXPECT_EQ(secao("PTE")->tabelas.size(), 34u);
}

TEST_F(EstruturaModulosTest, PublicSectorExportTablesHaveOnlyTheirIdentityKeyAndNoLog)
{
    const char* sagres[] = {
        "fp_sagres_servidor",     "fp_sagres_vinculo",       "fp_sagres_folha",       "fp_sagres_calculado",
        "fp_sagres_cargos",       "fp_sagres_classes",       "fp_sagres_funcional",   "fp_sagres_pessoal",
        "fp_sagres_dependentes",  "fp_sagres_lotacao",       "fp_sagres_recursos",    "fp_sagres_pe_corr",
        "fp_sagres_pe_corr_item", "fp_sagres_pe_corr_campo", "fp_sagres_pe_corr_arq", "fp_sagres_pe_corr_hist"};
    for (const char* nome : sagres)
    {
        SCOPED_TRACE(nome);
        TTabela* t = tab(nome);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->logEnabled());
        // Fatal, unlike the log check before it. A key of one column is required here, and the
        // next line separately requires the table's first column to be the id.
        ASSERT_EQ(t->getPrimaryKey().size(), 1u);
        EXPECT_EQ(t->getCampos().front()->getNome(true), "id");
        EXPECT_TRUE(t->getIndexes().empty());
    }
    EXPECT_EQ(tab("fp_sagres_pe_corr")->getCampo("dataCadastro")->getDefault(), "NOW");
    EXPECT_EQ(tab("fp_sagres_pe_corr")->getCampo("dataCadastro")->getTamanho(), 6);
    EXPECT_EQ(fkDe(tab("fp_sagres_recursos"), "codCentroCusto")->Referencia.Tabela, tab("fp_centrocustos"));
}

TEST_F(EstruturaModulosTest, EveryHistoryListEntryGetsItsTwinOnceTheModulesAreDeclared)
{
    // Driven by the production list itself, so a new history entry is covered without touching
    // this test.
    for (const auto& h : TABELAS_HISTORICAS)
    {
        SCOPED_TRACE(h.tabelaHistorica);
        TTabela* origem = tab(h.tabelaOriginal.c_str());
        TTabela* gemea = tab(h.tabelaHistorica.c_str());
        ASSERT_NE(origem, nullptr);
        ASSERT_NE(gemea, nullptr);
        // The three extra columns are hist_ano, hist_mes and hist_processo, which also lead the
        // twin's primary key as shown below. Because the source is counted in its final state, a
        // column added to it late but not passed on to the twin breaks the equality.
        EXPECT_EQ(gemea->getCampos().size(), origem->getCampos().size() + 3);
    }
    EXPECT_EQ(nomes(tab("hist_func_vt_itens")->getPrimaryKey()),
              (std::vector<std::string>{"hist_ano", "hist_mes", "hist_processo", "func_vt", "idvaletransporte",
                                        "sequencia"}));
    // A later module's additions reach the twin of the table they extend.
    EXPECT_NE(tab("hist_cargos")->getCampo("codPacoteBeneficio"), nullptr);
    EXPECT_NE(tab("hist_pessoas_compsal")->getCampo("idMotivo"), nullptr);
}

// Columns and keys that one step adds to a table another step declared, each after its target exists.
TEST_F(EstruturaModulosTest, AdditionsToTablesOfEarlierSteps)
{
    // Each row names the extended table, the added column and the table its foreign key must point
    // at. The same table may appear in several rows, as pessoas does.
    struct Caso
    {
        const char* tabela;
        const char* coluna;
        const char* referenciada;
    };
    const Caso casos[] = {
        {"tabela_movimentacoes", "remuEspecificaEvento", "fp_eventos"},
        {"departamentos", "codCentroCusto", "fp_centrocustos"},
        {"sindicatos", "fin_evento_contribSindical", "fp_eventos"},
        {"pessoas", "idGrupoPagamento", "fp_grupos_pagamento"},
        {"pessoas", "idPreAdmissao", "pessoas_pre_admissao"},
        {"pessoas_dependentes", "IDPensionista", "func_pensionistas"},
        {"pessoas_movimentacoes", "idCessao", "cessoes"},
        {"hierarquias", "pcmso_idcoordenador", "smt_profissionais"},
        {"epi_movimentacao", "idRequisicao", "smt_epi_requisicoes"},
        {"cargos", "codPacoteBeneficio", "ben_pacotes"},
        {"cargos", "idClasseTabela", "cs_salarios_steps"},
        {"pessoas", "codTabelaSalario", "cs_tabela_salarios"},
        {"fp_pessoas_composicaoSalario", "idGratificacaoFuncao", "cs_gratificacoes_funcoes"},
        {"pessoas", "ponto_nivelAcesso", "pt_tabela_niveisAcesso"},
        {"fp_eventos_extras_ponto", "idPeriodo", "pt_periodos"},
        {"quest_perguntas", "codIndicador", "gpe_indicadores"},
        {"pessoas", "idCandidato", "candidatos"},
        {"cs_quadroPosicoes", "idProcessoSelecao", "sel_processos"},
        {"pessoas_habilidades", "idTreinamento", "treinamentos"},
        // Declared on a table before the tables they point at, and added once those exist.
        {"sel_processos", "idEtapaLimitePortal", "sel_proc_etapas"},
        {"sel_processos", "idEmpresaSelecao", "sel_empresa_selecao"},
        {"sel_processos", "idModeloProcesso", "sel_modelo_processos"},
    };
    for (const Caso& caso : casos)
    {
        SCOPED_TRACE(std::string(caso.tabela) + "." + caso.coluna);
        const TTabela* t = tab(caso.tabela);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->getCampo(caso.coluna), nullptr);
        // The column alone is not enough: it must also carry a foreign key of its own, which is
        // checked after the column so that a failure tells the two cases apart.
        const TForeignKey* fk = fkDe(t, caso.coluna);
        ASSERT_NE(fk, nullptr);
        EXPECT_EQ(fk->Referencia.Tabela, tab(caso.referenciada));
    }
    // Looks at the tail of the column list, since added columns are appended behind the declared
    // ones. Any step that later appends another column to this table shifts the last two and must
    // update the expectation.
    const auto grupos = nomes(tab("fp_grupos_pagamento")->getCampos());
    EXPECT_EQ(std::vector<std::string>(grupos.end() - 2, grupos.end()),
              (std::vector<std::string>{"descvtporpedido", "descvrporpedido"}));
    const auto composicao = nomes(tab("fp_pessoas_composicaoSalario")->getCampos());
    EXPECT_EQ(std::vector<std::string>(composicao.end() - 2, composicao.end()),
              (std::vector<std::string>{"idgratificacaofuncao", "idmotivo"}));
    // The benefit step's own late key comes first, the time clock's after it.
    const TForeignKeys& mensal = tab("ben_movimentacao_mensal")->getForeignKeys();
    // The second-to-last key is read by position, so the order in which the steps run is part of
    // what is tested: swapping them would exchange the two targets.
    EXPECT_EQ(mensal[mensal.size() - 2].Referencia.Tabela, tab("ben_pedidosCompra"));
    EXPECT_EQ(mensal.back().Referencia.Tabela, tab("pt_periodos"));
}

TEST_F(EstruturaModulosTest, TransferredMovementMirrorsTheCalculatedOneWithoutItsIndexes)
{
    const TTabela* calculado = tab("fp_calculado");
    const TTabela* transferido = tab("fp_calculado_transferido");
    // Equal names in equal order matter because the view checked below joins both tables in a
    // union, where columns are matched by position.
    EXPECT_EQ(nomes(transferido->getCampos()), nomes(calculado->getCampos()));
    EXPECT_EQ(nomes(transferido->getPrimaryKey()), nomes(calculado->getPrimaryKey()));
    EXPECT_EQ(transferido->getPrimaryKey().size(), 5u);
    ASSERT_EQ(transferido->getForeignKeys().size(), 3u);
    EXPECT_FALSE(calculado->getIndexes().empty());
    EXPECT_TRUE(transferido->getIndexes().empty());
    EXPECT_FALSE(transferido->logEnabled());

    const TView* ficha = estrutura->fEstrutura->getView("fp_fichafinanceira_v");
    ASSERT_NE(ficha, nullptr);
    // The calculated table is the view's base and the transferred one its single union branch, so
    // the view reads from both.
    EXPECT_EQ(ficha->getTable(), calculado);
    ASSERT_EQ(ficha->getUnions().size(), 1u);
    EXPECT_EQ(ficha->getUnions()[0].union_.table, transferido);
}

TEST_F(EstruturaModulosTest, DoctorsViewTakesThePeopleColumnsOfItsMomentThenTheProfessionalOnes)
{
    const TView* medicos = estrutura->fEstrutura->getView("smt_medicos_v");
    ASSERT_NE(medicos, nullptr);
    // Two field groups are expected, the first taken from pessoas and the second holding eight
    // fields. The size of the first group is left open, as it depends on how many columns the
    // table had when the view was built.
    ASSERT_EQ(medicos->getFields().size(), 2u);
    EXPECT_EQ(medicos->getFields()[0].table.table, tab("pessoas"));
    EXPECT_EQ(medicos->getFields()[1].fields.size(), 8u);
    EXPECT_EQ(medicos->getJoins().size(), 2u);
    // Compared character by character, including the leading space and the uneven spacing around
    // the equals signs, so even a reformatting of the condition shows up here.
    EXPECT_EQ(medicos->getWhere(), " f.marcacaoExame = '1' and s.situacao='A'");
}

TEST_F(EstruturaModulosTest, DeclarationsKeepTheNameLimitsOfTheDatabase)
{
    for (const char* modulo : {"FP", "SMT", "BEN", "CS", "PTE", "GPE", "SEL", "TRE"})
    {
        // Without this check an empty section would pass unnoticed, because the loop over its
        // tables would simply not run.
        EXPECT_FALSE(secao(modulo)->tabelas.empty()) << modulo;
        for (const std::string& nome : secao(modulo)->tabelas)
        {
            SCOPED_TRACE(nome);
            const TTabela* t = tab(nome.c_str());
            EXPECT_LE(nome.size(), 30u);
            // A trigger name is demanded only where logging is on, and then it must have 1 to 20
            // characters; a table without logging passes whatever its trigger name is.
            EXPECT_TRUE(!t->logEnabled() || (!t->getTriggerLog().empty() && t->getTriggerLog().size() <= 20));
            for (const TIndex& i : t->getIndexes())
                EXPECT_LE(i.nome.size(), 26u);
            for (const TCampo* c : t->getCampos())
            {
                EXPECT_LE(c->getNome(false).size(), 30u);
                // Only an upper bound, so a column with an empty check name passes with length 0.
                EXPECT_LE(c->getNameCheck().size(), 30u);
            }
        }
    }
}

TEST_F(EstruturaModulosTest, AModuleStepRunsOncePerCatalogue)
{
    // The counts are taken before the repeated calls because construction has already run these
    // steps once. The payment groups table is included since it receives columns from another
    // step: a repeat that appended them again would leave the number of tables unchanged but raise
    // this count.
    const size_t tabelas = estrutura->fEstrutura->getTabelas().size();
    const size_t secoes = estrutura->fEstrutura->getModulos().size();
    const size_t grupos = tab("fp_grupos_pagamento")->getCampos().size();
    estrutura->montarEstruturaFolha();
    estrutura->montarEstruturaMedicina();
    estrutura->montarEstruturaBeneficio();
    estrutura->montarEstruturaCargoSalario();
    estrutura->montarEstruturaPontoEletronico();
    estrutura->montarEstruturaGestaoPessoas();
    estrutura->montarEstruturaSelecao();
    estrutura->montarEstruturaTreinamento();
    EXPECT_EQ(estrutura->fEstrutura->getTabelas().size(), tabelas);
    EXPECT_EQ(estrutura->fEstrutura->getModulos().size(), secoes);
    EXPECT_EQ(tab("fp_grupos_pagamento")->getCampos().size(), grupos);
}

} // namespace
