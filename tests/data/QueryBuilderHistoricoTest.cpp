/*
 * Checks when TQueryBuilder in history mode reads the hist_ twin of a table instead of the live
 * one, and which conditions on year, month and process it then adds. The choice depends on the
 * competence given with setCompetencia and on the session's competence, which the context takes
 * from folha or ponto according to the module. It is made inside getInstruction, so a change to a
 * competence between two calls can change the next statement, and the call can itself switch
 * history mode off. Only texts are compared here; no statement is run.
 */
#include "ContextoTeste.h"
#include "QueryBuilder.h"
#include "support/CatalogoTeste.h"

#include <gtest/gtest.h>

namespace
{
// A competence whose answers are set by the test. It also records what it was asked:
// perguntasAtual counts the questions about being current, and processosPedidos keeps the process
// list of the last question about history.
class CompetenciaTeste : public ICompetencia
{
public:
    CompetenciaTeste(int ano, int mes, bool atual, bool temHistorico)
        : ano(ano), mes(mes), atual(atual), temHistorico(temHistorico)
    {
    }
    int getAno() const override { return ano; }
    int getMes() const override { return mes; }
    bool isCompetenciaAtual(TADOConnection*) override
    {
        ++perguntasAtual;
        return atual;
    }
    bool hasDadosHistoricos(const std::vector<std::string>* processos, TADOConnection*) override
    {
        // A null list is recorded as "<nenhum>", which tells it apart from an empty one.
        processosPedidos = processos ? *processos : std::vector<std::string>{"<nenhum>"};
        return temHistorico;
    }

    int ano;
    int mes;
    bool atual;
    bool temHistorico;
    std::vector<std::string> processosPedidos;
    int perguntasAtual = 0;
};

class HistoricoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instalarCatalogoTeste();
        contexto.modulo = "FP";
        contexto.folha = &folhaAtual;
    }

    // The session's competence, November 2023, is current unless a test changes it. The order of
    // these members matters: contexto holds a pointer to folhaAtual and instalacao is built on
    // contexto, so they must be destroyed in the reverse order.
    CompetenciaTeste folhaAtual{2023, 11, true, true};
    ContextoTeste contexto;
    TInstalacaoContextoPortal instalacao{contexto};
};
} // namespace

TEST_F(HistoricoTest, PastCompetenceWithHistoryReadsTheTwinWithItsConditions)
{
    CompetenciaTeste marco(2022, 3, false, true);
    TQueryBuilder builder("pessoas", "p");
    builder.addWhere("p.id = 7");
    builder.setModoHistorico(true);
    builder.setCompetencia(&marco);
    // March 2022 lies before the session's November 2023 and has history, so the twin is read. The
    // caller's conditions stay in brackets of their own and the history conditions follow with
    // "and", so an "or" in the caller's text could not let other months in. No process was set,
    // and 'fol' is used.
    EXPECT_EQ(builder.getInstruction(), "select * from hist_pessoas p where ( p.id = 7) and  p.hist_ano = 2022 and "
                                        "p.hist_mes = 3 and p.hist_processo = 'fol'");
    EXPECT_EQ(marco.processosPedidos, std::vector<std::string>{"fol"});

    // One process is compared with "=", two become an "in" list.
    builder.setProcessosHistoricos({"fol", "adi"});
    EXPECT_EQ(builder.getInstruction(), "select * from hist_pessoas p where ( p.id = 7) and  p.hist_ano = 2022 and "
                                        "p.hist_mes = 3 and p.hist_processo in  ('fol', 'adi' )");
    // An empty list is ignored: the two processes set before remain.
    builder.setProcessosHistoricos({});
    EXPECT_EQ(builder.getProcessosHistoricos().size(), 2u);
}

TEST_F(HistoricoTest, SessionCompetenceDecidesWithoutAnExplicitOne)
{
    TQueryBuilder builder("pessoas");
    builder.setModoHistorico(true);
    // No competence was given, so the session's decides, and as it is current the live table is
    // read.
    EXPECT_EQ(builder.getInstruction(), "select * from pessoas");

    // The same builder follows the changed session on its next call. Without an alias the history
    // conditions carry no prefix.
    folhaAtual.atual = false;
    EXPECT_EQ(builder.getInstruction(),
              "select * from hist_pessoas where hist_ano = 2023 and hist_mes = 11 and hist_processo = 'fol'");

    // The time-clock module reads the time-clock competence.
    CompetenciaTeste pontoAtual(2023, 12, true, true);
    // From here ponto decides. It is current, so the live table is read although folhaAtual still
    // is not current.
    contexto.modulo = "PTE";
    contexto.ponto = &pontoAtual;
    EXPECT_EQ(builder.getInstruction(), "select * from pessoas");
}

TEST_F(HistoricoTest, ExplicitCompetenceEqualToTheCurrentOneReadsLiveTables)
{
    // A different object with the same year and month as folhaAtual: the two are matched by value.
    // History mode stays on even though the live table is read.
    CompetenciaTeste mesma(2023, 11, true, true);
    TQueryBuilder builder("pessoas", "p");
    builder.setModoHistorico(true);
    builder.setCompetencia(&mesma);
    EXPECT_EQ(builder.getInstruction(), "select * from pessoas p");
    EXPECT_TRUE(builder.getModoHistorico());
}

// Whether the session's competence is current is asked only when the given one is not before it: a past one is read
// from history either way.
TEST_F(HistoricoTest, TheSessionsStateIsAskedOnlyWhenItDecides)
{
    struct Caso
    {
        // perguntas is the number of times isCompetenciaAtual is expected to be called on the
        // session's competence.
        int ano, mes;
        bool sessaoAtual;
        int perguntas;
        const char* instrucao;
    };
    // The session stands at 2023/11. 2022/3 and 2023/10 come before it and need no question;
    // 2023/11 asks once and follows the answer. 2024/1 comes later although its month 1 is below
    // 11, so the year has to be compared before the month.
    for (const Caso& c : std::vector<Caso>{
             {2022, 3, true, 0,
              "select * from hist_pessoas p where p.hist_ano = 2022 and p.hist_mes = 3 and "
              "p.hist_processo = 'fol'"},
             {2023, 10, true, 0,
              "select * from hist_pessoas p where p.hist_ano = 2023 and p.hist_mes = 10 and "
              "p.hist_processo = 'fol'"},
             {2023, 11, true, 1, "select * from pessoas p"},
             {2023, 11, false, 1,
              "select * from hist_pessoas p where p.hist_ano = 2023 and p.hist_mes = 11 and "
              "p.hist_processo = 'fol'"},
             {2024, 1, true, 1, "select * from pessoas p"},
         })
    {
        folhaAtual.atual = c.sessaoAtual;
        folhaAtual.perguntasAtual = 0;
        // The given competence says in each case that it is not current, also where the live table
        // is expected, so its own answer is not what selects the live table.
        CompetenciaTeste dada(c.ano, c.mes, false, true);
        TQueryBuilder builder("pessoas", "p");
        builder.setModoHistorico(true);
        builder.setCompetencia(&dada);
        EXPECT_EQ(builder.getInstruction(), c.instrucao) << c.ano << "/" << c.mes;
        EXPECT_EQ(folhaAtual.perguntasAtual, c.perguntas) << c.ano << "/" << c.mes;
    }
}

TEST_F(HistoricoTest, PastCompetenceWithoutHistoryRowsSwitchesHistoryModeOff)
{
    CompetenciaTeste semHistorico(2022, 3, false, false);
    TQueryBuilder builder("pessoas", "p");
    builder.setModoHistorico(true);
    builder.setCompetencia(&semHistorico);
    // hasDadosHistoricos answers false, so the live table is read and getInstruction leaves the
    // builder out of history mode.
    EXPECT_EQ(builder.getInstruction(), "select * from pessoas p");
    EXPECT_FALSE(builder.getModoHistorico());
    // History rows turning up later change nothing, because the first call has already switched
    // the mode off.
    semHistorico.temHistorico = true;
    EXPECT_EQ(builder.getInstruction(), "select * from pessoas p");
}

TEST_F(HistoricoTest, OutsideASessionTheLiveTablesAreRead)
{
    // The competence is a past one with history, so this flag alone brings the live table back.
    contexto.requisicao = false;
    CompetenciaTeste marco(2022, 3, false, true);
    TQueryBuilder builder("pessoas", "p");
    builder.setModoHistorico(true);
    builder.setCompetencia(&marco);
    EXPECT_EQ(builder.getInstruction(), "select * from pessoas p");
}

TEST_F(HistoricoTest, JoinsReadTwinsWhereTheyExist)
{
    CompetenciaTeste marco(2022, 3, false, true);
    TQueryBuilder builder("fp_processos", "pr");
    builder.addLeftJoin("pessoas", "", "pessoas.id = pr.id");
    builder.addLeftJoin("funcionarios", "f", "f.id = pr.id");
    builder.addLeftJoin("competencias", "c", "c.id = pr.idCompetencia");
    builder.setModoHistorico(true);
    builder.setCompetencia(&marco);
    // The history conditions of a joined table go into its "on" clause. In the "where" they would
    // drop the rows of fp_processos without a match and undo the left join. fp_processos and
    // competencias have no twin, so they keep their names and gain no conditions.
    EXPECT_EQ(builder.getInstruction(),
              "select * from fp_processos pr left join hist_pessoas on pessoas.id = pr.id and hist_ano = 2022 and "
              "hist_mes = 3 and hist_processo = 'fol' left join hist_funcionarios f on f.id = pr.id and f.hist_ano = "
              "2022 and f.hist_mes = 3 and f.hist_processo = 'fol' left join competencias c on c.id = "
              "pr.idCompetencia");
}

TEST_F(HistoricoTest, ProcessAsAColumnExpression)
{
    CompetenciaTeste marco(2022, 3, false, true);
    TQueryBuilder builder("pessoas", "p");
    builder.setModoHistorico(true);
    builder.setCompetencia(&marco);
    // The true marks the text as a column expression. It goes into the statement unquoted, and
    // hasDadosHistoricos receives null instead of a list, as the process is not known before the
    // statement runs.
    builder.setProcessoHistorico("pr.codigo", true);
    EXPECT_EQ(builder.getInstruction(), "select * from hist_pessoas p where p.hist_ano = 2022 and p.hist_mes = 3 and "
                                        "p.hist_processo = pr.codigo");
    EXPECT_EQ(marco.processosPedidos, std::vector<std::string>{"<nenhum>"});

    builder.setProcessoHistorico("", false);
    // With false the text is a value: it is quoted and its apostrophe doubled. The empty process
    // given just before leaves no trace in the condition.
    builder.setProcessoHistorico("O'X", false);
    EXPECT_EQ(builder.getInstruction(), "select * from hist_pessoas p where p.hist_ano = 2022 and p.hist_mes = 3 and "
                                        "p.hist_processo = 'O''X'");
}

TEST_F(HistoricoTest, NestedJoinTakesItsOwnersStateNestedSourceWorksItsOwn)
{
    CompetenciaTeste marco(2022, 3, false, true);
    TQueryBuilder interno("pessoas", "pi");
    interno.setModoHistorico(true);

    TQueryBuilder dono("cargos", "c");
    dono.setModoHistorico(true);
    dono.setCompetencia(&marco);
    // interno has no competence of its own. As a join it takes marco from dono, so both levels
    // read March 2022 and not the session's November 2023.
    dono.addLeftJoin(&interno, "x", "x.idCargo = c.id");
    EXPECT_EQ(dono.getInstruction(),
              "select * from hist_cargos c left join (select * from hist_pessoas pi where pi.hist_ano = 2022 and "
              "pi.hist_mes = 3 and pi.hist_processo = 'fol') x on x.idCargo = c.id where c.hist_ano = 2022 and "
              "c.hist_mes = 3 and c.hist_processo = 'fol'");

    // An owner out of history mode takes its nested join out of it for good.
    dono.setModoHistorico(false);
    EXPECT_EQ(dono.getInstruction(),
              "select * from cargos c left join (select * from pessoas pi) x on x.idCargo = c.id");
    // The mode has changed on interno itself, so the join works on the object that was passed and
    // not on a copy. interno must therefore outlive dono.
    EXPECT_FALSE(interno.getModoHistorico());

    TQueryBuilder fonte("pessoas", "p");
    fonte.setModoHistorico(true);
    // fonte has no competence either, but as a source it goes by the session, which is no longer
    // current, and reads 2023/11. externo is not in history mode and, unlike the owner of a join,
    // does not take fonte out of it.
    folhaAtual.atual = false;
    TQueryBuilder externo(&fonte, "y");
    EXPECT_EQ(externo.getInstruction(), "select * from (select * from hist_pessoas p where p.hist_ano = 2023 and "
                                        "p.hist_mes = 11 and p.hist_processo = 'fol') y");
}

TEST_F(HistoricoTest, TwinNames)
{
    // An empty result means that no twin exists, and the look-up is case-sensitive. The names
    // cannot be derived by one rule: composicaosalario is shortened to compsalario for fp_pessoas
    // but to compsal for cargos.
    EXPECT_EQ(getTabelaHistorica("funcionarios"), "hist_funcionarios");
    EXPECT_EQ(getTabelaHistorica("terceiros"), "hist_terceiros");
    EXPECT_EQ(getTabelaHistorica("Funcionarios"), "");
    EXPECT_EQ(getTabelaHistorica("cargos"), "hist_cargos");
    EXPECT_EQ(getTabelaHistorica("fp_pessoas_composicaosalario"), "hist_fp_pessoas_compsalario");
    EXPECT_EQ(getTabelaHistorica("cargos_composicaosalario"), "hist_cargos_compsal");
    EXPECT_EQ(getTabelaHistorica("fp_processos"), "");
}
