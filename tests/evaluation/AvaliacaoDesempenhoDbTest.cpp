// The evaluator's lists on small fixtures: which evaluations are offered, the pairs of one, and one evaluator's result
// as the list, the other evaluators' grid and the history show it.
#include "DataSet.h"
#include "Formatacao.h"
#include "support/QuestionarioDb.h"
#include "uControlQuestionarioAvaliacao.h"
#include "uEstruturaRH.h"
#include "uGeradorSchema.h"
#include "IWModalRH.h"
#include "wAvaliacaoDesempenho.h"

#include <gtest/gtest.h>
#include <set>

class AvaliacaoDesempenhoDb : public QuestionarioDb
{
protected:
    void SetUp() override
    {
        QuestionarioDb::SetUp();
        if (HasFatalFailure())
            return;
        const std::set<std::string> tabelas = {"niveis_alcadas", "hierarquias", "departamentos", "cargos",
                                               "pessoas_fotos"};
        for (const TComandoSchema& comando : gerarComandosSchema(*dbStruct->fEstrutura, TEstadoSchema{}))
            if (comando.descricao.rfind("tabela ", 0) == 0 && tabelas.count(LowerCase(comando.descricao.substr(7))))
                c->Execute(comando.sql);
        pessoasSoComNome();
        // Today is 15/03/2024 (the fixture's clock). Evaluator 10 evaluates 20 and 30 and himself; 40 evaluates 20.
        sql("insert into pessoas (id, nome, codigo) values (10, 'Ana Avaliadora', '10'), (20, 'Bruno Avaliado', '20'), "
            "(30, 'Carla Avaliada', '30'), (40, 'Davi Gestor', '40');"
            "insert into modelo_questionarios (codigo, nome, modelo, verValorPergunta) values ('Q01', 'Desempenho', "
            "'A', '0');"
            "insert into tabela_conceitos (codigo, nome) values ('C1', 'Conceitos');"
            "insert into conceitos_notas (codTabelaConceito, notaMin, notaMax, nome) values "
            "('C1', 0, 6.99, 'Abaixo'), ('C1', 7, 8, 'Bom'), ('C1', 8.5, 10, 'Ótimo');");
    }

    // An evaluation of the questionnaire Q01 with a required grade (weight 2), a required objective question that
    // grades and an optional open question.
    void avaliacaoAberta(int id, const std::string& nome, const std::string& limite, const std::string& status = "I",
                         bool carregada = true, const std::string& conceito = "C1")
    {
        sql("insert into avaliacoes_desempenho (id, nome, tipoAvaliacao, codQuestionario, status, dataLimite, "
            "dataCarregamento, tipoCalculoIndividual, tipoCalculoMedia, codTabelaConceitoIndividual, "
            "gestorExibirNotasMedia, gestorResultado, gestorResultadoFinal) values (" +
            std::to_string(id) + ", '" + nome + "', '3', 'Q01', '" + status + "', '" + limite + "', " +
            (carregada ? "'2024-03-01'" : "null") + ", 'P', 'P', " + (conceito.empty() ? "null" : "'" + conceito + "'") +
            ", '1', '1', '1')");
        const std::string cat = std::to_string(id * 10);
        sql("insert into aval_categorias (id, idAvaliacao, nome, ordem) values (" + cat + ", " + std::to_string(id) +
            ", 'Geral', 1);"
            "insert into aval_perguntas (id, idCategoria, pergunta, tipoPergunta, ordem, obrigatoria, peso, "
            "vinculoMetasInd, gerarNota) values (" +
            std::to_string(id * 100 + 1) + ", " + cat + ", 'Nota', 'N', 1, '1', 2, '0', '0'), (" +
            std::to_string(id * 100 + 2) + ", " + cat + ", 'Objetiva', 'O', 2, '1', 1, '0', '1'), (" +
            std::to_string(id * 100 + 3) + ", " + cat + ", 'Comentário', 'A', 3, '0', 1, '0', '0');"
            "insert into aval_perguntasOpcoes (id, idPergunta, nome, peso, ordem, nota) values (" +
            std::to_string(id * 1000 + 1) + ", " + std::to_string(id * 100 + 2) + ", 'Sempre', 1, 1, 10), (" +
            std::to_string(id * 1000 + 2) + ", " + std::to_string(id * 100 + 2) + ", 'Nunca', 1, 2, 5)");
    }
    void par(int idMatriz, int avaliacao, int avaliador, int avaliado, int status = 1, int peso = 1)
    {
        sql("insert into avaliacao_matriz_pessoas (id, idAvaliacao, idPessoaAvaliador, idPessoaAvaliado, "
            "pesoAvaliador, statusResposta, gestorAvaliador, gestorAvaliado, registroUsuario) values (" +
            std::to_string(idMatriz) + ", " + std::to_string(avaliacao) + ", " + std::to_string(avaliador) + ", " +
            std::to_string(avaliado) + ", " + std::to_string(peso) + ", " + std::to_string(status) + ", '" +
            (avaliador == 40 ? "1" : "0") + "', '0', '0')");
    }
    // A grade for the required grade question and the option of the objective one (0: none).
    void responder(int idMatriz, int avaliacao, const std::string& nota, int opcao)
    {
        if (!nota.empty())
            sql("insert into aval_respostas (idMatriz, idPergunta, valor) values (" + std::to_string(idMatriz) + ", " +
                std::to_string(avaliacao * 100 + 1) + ", " + nota + ")");
        if (opcao)
            sql("insert into aval_respostas (idMatriz, idPergunta, idOpcObjetiva) values (" +
                std::to_string(idMatriz) + ", " + std::to_string(avaliacao * 100 + 2) + ", " +
                std::to_string(avaliacao * 1000 + opcao) + ")");
    }
    std::vector<std::string> textos(const TListaCadastros& lista)
    {
        std::vector<std::string> r;
        for (const auto& [id, texto] : lista)
            r.push_back(std::to_string(id) + ":" + texto);
        return r;
    }
    // The result column of each pair of the evaluator's list, "evaluee name=result".
    std::vector<std::string> resultados(TAvaliacaoDesempenho& lista, int idAvaliacao)
    {
        lista.consultarAvaliacao(idAvaliacao);
        std::vector<std::string> r;
        TDataSet& ds = *lista.getDataSetMatriz();
        for (ds.First(); !ds.Eof(); ds.Next())
            r.push_back(ds.FieldByName("nome").AsString() + "=" + ds.FieldByName("descResultado").DisplayText());
        return r;
    }
};

TEST_F(AvaliacaoDesempenhoDb, OffersOnlyOpenLoadedEvaluationsUntilTheirDeadlineDay)
{
    avaliacaoAberta(1, "Hoje", "2024-03-15");
    avaliacaoAberta(2, "Ontem", "2024-03-14");
    avaliacaoAberta(3, "Planejada", "2024-04-30", "P");
    avaliacaoAberta(4, "Sem carga", "2024-04-30", "I", false);
    avaliacaoAberta(5, "Abril", "2024-04-30");
    avaliacaoAberta(6, "De outro avaliador", "2024-04-30");
    for (int a = 1; a <= 5; ++a)
        par(a * 10, a, 10, 20);
    par(60, 6, 40, 20);
    TAvaliacaoDesempenho lista(10, nullptr);
    EXPECT_EQ(textos(lista.getAvaliacoes()),
              (std::vector<std::string>{"1:Hoje - Data Limite: 15/03/2024", "5:Abril - Data Limite: 30/04/2024"}));
    EXPECT_EQ(textos(lista.getAvaliacoes(false)), (std::vector<std::string>{"1:Hoje", "5:Abril"}));
    // An evaluation that is not offered to him lists none of its pairs, whatever id is asked for.
    lista.consultarAvaliacao(6);
    EXPECT_TRUE(lista.getDataSetMatriz()->IsEmpty());
    EXPECT_FALSE(lista.localizarMatriz(60));
}

TEST_F(AvaliacaoDesempenhoDb, ListsTheEvaluatorsPairsUnansweredFirstWithTheirResults)
{
    avaliacaoAberta(1, "Ciclo 2024", "2024-03-31");
    par(11, 1, 10, 20, 3);
    par(12, 1, 10, 30, 1);
    par(13, 1, 10, 10, 2);
    par(14, 1, 40, 20, 3);
    // Bruno: 7 (weight 2) and "Sempre" 10 (weight 1) by the weighted mean: 8, between the bands "Bom" and "Ótimo".
    responder(11, 1, "7", 1);
    // Himself: 7,5 alone.
    responder(13, 1, "7.5", 0);
    // Davi's answers are not Ana's.
    responder(14, 1, "1", 2);
    TAvaliacaoDesempenho lista(10, nullptr);
    EXPECT_EQ(resultados(lista, 1), (std::vector<std::string>{"Carla Avaliada=", "Ana Avaliadora=7,5 - Bom",
                                                               "Bruno Avaliado=8 - Bom"}));
    TDataSet& ds = *lista.getDataSetMatriz();
    ds.First();
    EXPECT_EQ(ds.FieldByName("descStatusResp").DisplayText(), "Não respondido");
    EXPECT_EQ(ds.FieldByName("descTipoAval").DisplayText(), "360 graus");
    EXPECT_EQ(lista.getTextoAutoAvaliacao(), "Não");
    EXPECT_TRUE(lista.exibirResultado());
    EXPECT_TRUE(lista.localizarMatriz(11));
    EXPECT_EQ(ds.FieldByName("idPessoaAvaliado").AsInteger(), 20);
    EXPECT_FALSE(lista.localizarMatriz(14)) << "o par de outro avaliador";
}

TEST_F(AvaliacaoDesempenhoDb, TheResultsConceptIsTheBandThatHoldsItBoundsIncluded)
{
    struct Caso
    {
        const char* nota;
        const char* conceito;
        const char* texto;
    } casos[] = {
        {"7.5", "C1", "7,5 - Bom"},
        {"7", "C1", "7 - Bom"},
        {"8", "C1", "8 - Bom"},
        {"8.25", "C1", "8,25 - Fora da faixa dos conceitos"},
        {"7.5", "", "7,5"},
        {"7.5", "ZZ", "7,5"},
    };
    int id = 1;
    for (const Caso& caso : casos)
    {
        SCOPED_TRACE(std::string(caso.nota) + " " + caso.conceito);
        avaliacaoAberta(id, "Caso", "2024-03-31", "I", true, caso.conceito);
        par(id * 10, id, 10, 20);
        responder(id * 10, id, caso.nota, 0);
        TAvaliacaoDesempenho lista(10, nullptr);
        EXPECT_EQ(resultados(lista, id), (std::vector<std::string>{std::string("Bruno Avaliado=") + caso.texto}));
        ++id;
    }
}

TEST_F(AvaliacaoDesempenhoDb, AnswersOfNoCountingQuestionAreASubjectiveResult)
{
    avaliacaoAberta(1, "Ciclo", "2024-03-31");
    par(11, 1, 10, 20, 2);
    sql("insert into aval_respostas (idMatriz, idPergunta, aberta) values (11, 103, 'Muito bom')");
    TAvaliacaoDesempenho lista(10, nullptr);
    EXPECT_EQ(resultados(lista, 1), (std::vector<std::string>{"Bruno Avaliado=Resultado subjetivo"}));
}

// The manager's grid of the other evaluators shows each pair's result by the list's rule; his own row and the
// evaluators of other evaluees are left out; the final result ignores an evaluator of weight 0.
TEST_F(AvaliacaoDesempenhoDb, TheOtherEvaluatorsGridShowsTheListsResultsAndTheFinalResultSkipsWeightZero)
{
    avaliacaoAberta(1, "Ciclo", "2024-03-31");
    par(11, 1, 10, 20, 3, 2);
    par(12, 1, 30, 20, 3, 0);
    par(14, 1, 40, 20, 2, 1);
    par(15, 1, 10, 30, 3, 1);
    responder(11, 1, "7", 1);  // 8
    responder(12, 1, "10", 1); // 10, weight 0
    responder(14, 1, "6", 2);
    responder(15, 1, "1", 2);
    TAvaliacaoDesempenho lista(10, nullptr);
    const std::vector<std::string> naLista = resultados(lista, 1);
    ASSERT_EQ(naLista.size(), 2u);

    TAvaliado avaliado(20, nullptr);
    TIWBootstrapModalRH* modal = pagina->Create<TIWBootstrapModalRH>("modalResultado");
    TIWRegion* corpo = modal->Create<TIWRegion>("resultadoCorpo");
    avaliado.consultarResultadosAvaliado(1, 14, 40, *modal, *corpo);
    EXPECT_TRUE(avaliado.verResultadosAvaliadores());
    EXPECT_EQ(avaliado.descResultadoFinal(), "Resultado final");
    TDataSet& t = *avaliado.getDataSetResultados();
    std::vector<std::string> grade;
    for (t.First(); !t.Eof(); t.Next())
        grade.push_back(t.FieldByName("nome").AsString() + "=" + t.FieldByName("descResultado").AsString() + " " +
                        t.FieldByName("descStatusResp").DisplayText());
    EXPECT_EQ(grade, (std::vector<std::string>{"Ana Avaliadora=8 - Bom Respondido",
                                               "Carla Avaliada=10 - Ótimo Respondido"}));
    EXPECT_NE(std::find(naLista.begin(), naLista.end(), "Bruno Avaliado=8 - Bom"), naLista.end());

    // Davi answering: 6 and "Nunca" 5 give 5,67; with Ana's 8 of weight 2 the final result is 7,22, Carla's
    // weight 0 left out.
    auto motor = std::make_unique<TControlQuestionarioAvaliacao>(1, 14, "avaliacoes_desempenho",
                                                                 "avaliacao_matriz_pessoas", "aval", "idAvaliacao",
                                                                 "codQuestionario", *pagina);
    motor->carregarControles();
    motor->setDataSetResultados(&t);
    EXPECT_EQ(CurrToStr(motor->getResultadoFinal()), "7,22");

    // Evaluating himself, the manager sees nobody's results.
    TAvaliado proprio(40, nullptr);
    par(16, 1, 40, 40, 1, 1);
    par(17, 1, 10, 40, 3, 1);
    proprio.consultarResultadosAvaliado(1, 16, 40, *modal, *corpo);
    EXPECT_FALSE(proprio.verResultadosAvaliadores());
}
