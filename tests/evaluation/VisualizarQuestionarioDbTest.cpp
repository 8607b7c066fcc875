// The engine's read-only views and the evaluation engine with its final result: stored answers shown without inputs,
// one evaluated person's answers combined across evaluators, and the final result kept while an evaluator types.
#include "DataSetTeste.h"
#include "IWControls.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "support/QuestionarioDb.h"
#include "uControlQuestionarioAvaliacao.h"
#include "uVisualizarQuestionario.h"
#include "uVisualizarResultadoAvaliacao.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::Not;

// These tests run the questionnaire engines on the rows that avaliacao() writes and compare what
// they draw with the stored data. Each test writes its rows first, creates an engine for
// evaluation 1, gives it its settings and only then calls carregarControles(), which fills the one
// page the fixture shares. Results are read either as the markup of the engine's region or as
// captions of controls found by name on that page. The answering engine names its controls "ctrl"
// plus the question's id, the read-only views "ctrlResp" plus the id.
class VisualizarQuestionarioDb : public QuestionarioDb
{
protected:
    // A missing label gives a text with its name instead of a null dereference, so the failed
    // comparison itself says which label was not drawn.
    std::string legenda(const std::string& nome)
    {
        auto* l = dynamic_cast<TIWLabel*>(controle(nome));
        return l ? l->Caption : "(sem rótulo " + nome + ")";
    }
    // The evaluation is fixed at 1, the id avaliacao() inserts; only the engine's class and the
    // matrix row vary. 100 is the row of evaluator 10, and 0 stands for no row of the matrix.
    template <class T> std::unique_ptr<T> motor(int idMatriz)
    {
        return std::make_unique<T>(1, idMatriz, "avaliacoes_desempenho", "avaliacao_matriz_pessoas", "aval",
                                   "idAvaliacao", "codQuestionario", *pagina);
    }
};

TEST_F(VisualizarQuestionarioDb, theReadOnlyViewShowsStoredAnswersWithoutInputs)
{
    avaliacao();
    // Questions 11, 12, 21 and 31 get one answer each, 122 being "Nunca" and 212 "Qualidade". The
    // optional 22 and 23 stay unanswered, which the checks on question 23 depend on.
    sql("insert into aval_respostas (idPergunta, idMatriz, valor, idOpcObjetiva, idOpcMultipla, aberta) values "
        "(11, 100, 8, null, null, null), (12, 100, null, 122, null, null), (21, 100, null, null, 212, null), "
        "(31, 100, null, null, null, 'Entrega <sempre> no prazo')");
    auto m = motor<TVisualizarQuestionario>(100);
    m->carregarControles();
    const std::string html = markup(*m);
    // Grade 8 is the lower limit of the range 8 to 10 of table C1, so the concept is that range's
    // name and description joined by a dash.
    EXPECT_THAT(html, HasSubstr("<label id=\"RCTRLRESP11AUX\" class=\"value-disabled value-with-side-note pull-left\">"
                                "<span id=\"CTRLRESP11\">8</span><small id=\"RLBLCONCEITOCTRLRESP11\" "
                                "class=\"label-explanation-aside\"><em id=\"LBLCONCEITOCTRLRESP11\">Ótimo - Acima do "
                                "esperado</em></small></label>"));
    EXPECT_THAT(html, HasSubstr("<label id=\"LBLPERGUNTA11\" class=\"label question-label-disabled\">1. Colabora com a "
                                "equipe?<span class=\"mandatory\">*</span></label>"));
    // The optional grade left unanswered has only its label, without a number; no answering hints anywhere.
    EXPECT_FALSE(controle("ctrlResp23"));
    EXPECT_THAT(html, HasSubstr("<section id=\"RSCT_LBLCAT22\"><div><label id=\"LBLPERGUNTA23\" class=\"label "
                                "question-label-disabled\">Nota das entregas</label></div></section>"));
    EXPECT_THAT(html, Not(HasSubstr("Atribua uma nota")));
    // Choices as stored, none editable; the open answer as text.
    EXPECT_THAT(html, HasSubstr("value=\"1\" checked disabled><i></i><span>Nunca"));
    EXPECT_THAT(html, HasSubstr("<label id=\"CHK2122_2\" class=\"checkbox state-disabled\"><input type=\"checkbox\" "
                                "id=\"CHK2122_2_INPUT\" name=\"CHK2122_2\" value=\"on\" checked disabled>"));
    // The angle brackets stored with the answer must come out escaped, or the browser would read
    // "sempre" as a tag.
    EXPECT_THAT(html, HasSubstr("<label id=\"RCTRLRESP31AUX\" class=\"textarea\"><span id=\"CTRLRESP31\">Entrega "
                                "&lt;sempre&gt; no prazo</span></label>"));
    EXPECT_FALSE(m->getBotao("lnkConcluir"));
    // Saving a read-only view reports success but leaves the pair's status at the 1 that
    // avaliacao() stored.
    EXPECT_TRUE(m->Salvar());
    EXPECT_EQ(valor("select statusResposta from avaliacao_matriz_pessoas where id = 100"), "1");
}

TEST_F(VisualizarQuestionarioDb, theResultViewCombinesTheEvaluatorsAndCountsTheUnsavedChoice)
{
    avaliacao();
    // Needed before the next insert, which gives people only an id and a name.
    pessoasSoComNome();
    sql("insert into pessoas (id, nome) values (11, 'Ana <Chefe>'), (12, 'Bruno'), (13, 'Carla');"
        "insert into avaliacao_matriz_pessoas (id, idAvaliacao, idPessoaAvaliador, idPessoaAvaliado, pesoAvaliador, "
        "statusResposta) values (101, 1, 11, 20, 2, 3), (102, 1, 12, 20, 1, 3), (103, 1, 13, 20, 0, 3);"
        "insert into aval_respostas (idPergunta, idMatriz, valor, idOpcObjetiva, aberta) values "
        "(11, 101, 8, null, null), (11, 102, 6, null, null), (11, 103, 10, null, null),"
        "(12, 101, null, 121, null), (12, 102, null, 121, null), (12, 103, null, 122, null),"
        "(31, 101, null, null, '<b>Ótima</b>'), (31, 102, null, null, 'Boa');"
        "insert into aval_respostas (idPergunta, idMatriz, idOpcMultipla) values (21, 101, 211), (21, 102, 211)");
    // The answering evaluator (row 100) has chosen "Sempre" and "Prazo" without saving.
    auto m = motor<TVisualizarResultadoAvaliacao>(100);
    m->setIdPessoaAvaliado(20);
    m->setIdPessoaAvaliador(10);
    // Question id paired with option id, not with the option's position. These choices have no row
    // in aval_respostas, so the view can count them only if they are handed over before the
    // controls are loaded.
    m->setIdsRespObjetivaAvaliador({{12, 121}});
    m->setIdsRespMultiAvaliador({{21, 211}});
    m->exibirResultadoFinal(false);
    m->SetExibirRespostasAbertas(true);
    m->carregarControles();
    // (8 × 2 + 6 × 1) / 3; the evaluator of weight 0 does not count.
    EXPECT_EQ(legenda("ctrlResp11"), "7,33");
    const std::string html = markup(*m);
    // Three is Ana's and Bruno's stored choices of option 121 plus the unsaved one.
    EXPECT_THAT(html, HasSubstr("value=\"0\" checked disabled><i></i><span>Sempre <span style=\"font-size:75%\"> "
                                "[nota 10,00] </span><em class=\"answer-extra-info\"><span class=\"fa "
                                "fa-arrow-left\"></span>3 responderam esta opção</em></span>"));
    // The single choice of "Nunca" is Carla's. Her weight of 0 keeps her grade 10 out of the
    // average above, but her choice is still counted here.
    EXPECT_THAT(html, HasSubstr("<span>Nunca <span style=\"font-size:75%\"> [nota 0,00] </span><em "
                                "class=\"answer-extra-info\"><span class=\"fa fa-arrow-left\"></span>1 respondeu esta "
                                "opção</em></span>"));
    // Two stored choices plus the unsaved one again. Question 21 has gerarNota '0' and its options
    // no grade, so no "[nota ...]" follows the name.
    EXPECT_THAT(html, HasSubstr("<span>Prazo<em class=\"answer-extra-info\"><span class=\"fa fa-arrow-left\"></span>3 "
                                "responderam esta opção</em></span>"));
    EXPECT_THAT(html, HasSubstr("A soma das respostas pode passar o número de avaliadores."));
    // Names and answers are shown as text.
    EXPECT_THAT(html, HasSubstr("<span id=\"CTRLRESP31\"><br/><strong>Avaliador:</strong> Ana &lt;Chefe&gt;<br/>"
                                "<strong>Resposta:</strong> &lt;b&gt;Ótima&lt;/b&gt;<br/><br/><strong>Avaliador:"
                                "</strong> Bruno<br/><strong>Resposta:</strong> Boa</span>"));
    // No final result stored: "0" and no concept.
    EXPECT_EQ(m->getResultado().toDecimalText(), "0");
    EXPECT_FALSE(controle("lblConceitoResultado"));

    // With a final result, its category and concept appear once.
    m.reset();
    sql("insert into aval_resultadoFinal (idAvaliacao, idPessoa, media) values (1, 20, 7.33)");
    // The view before it is destroyed first, because both draw on the same page and legenda()
    // finds labels by name alone. This one has no matrix row and depends on the evaluated person
    // only.
    auto historico = motor<TVisualizarResultadoAvaliacao>(0);
    historico->setIdPessoaAvaliado(20);
    historico->contarApenasRespAvaliado(true);
    historico->carregarControles();
    EXPECT_EQ(legenda("lblResultado"), "7,33");
    // 7.33 falls in the range 5 to 7.99, which has no description, so the caption is the bare
    // name.
    EXPECT_EQ(legenda("lblConceitoResultado"), "Bom");
}

TEST_F(VisualizarQuestionarioDb, theFinalResultCombinesTheOwnResultWithTheStoredOnes)
{
    avaliacao();
    // With the weight of 1 from avaliacao() the weighted and the simple average would both be 7; a
    // weight of 2 tells the methods apart.
    sql("update avaliacao_matriz_pessoas set pesoAvaliador = 2 where id = 100");
    // Both labels are created once on the page and serve all three rounds, while each round has
    // its own engine. The name final is legal here, as C++ gives it a special meaning only in
    // certain declarations.
    auto* final = pagina->Create<TIWLabelRH>("lblResultadoFinal");
    auto* conceito = pagina->Create<TIWLabelRH>("lblConceitoResultadoFinal");
    struct Caso
    {
        const char* metodo;
        const char* texto;
        const char* conceito;
    };
    // From an own result of 8 with weight 2 and a stored 6 with weight 1, P gives (8 × 2 + 6 × 1)
    // / 3 = 7.33, S gives (8 + 6) / 2 = 7 and T gives 8 × 2 + 6 × 1 = 22. If the 9 of weight 0
    // counted, S would give 7.67.
    for (const Caso& k : std::vector<Caso>{{"P", "7,33", "Bom"}, {"S", "7", "Bom"}, {"T", "22 Pontos", ""}})
    {
        // The method has to be in the table before the engine loads; the rows of the data set
        // below carry the same letter.
        sql(std::string("update avaliacoes_desempenho set tipoCalculoMedia = '") + k.metodo + "'");
        auto m = motor<TControlQuestionarioAvaliacao>(100);
        m->setlabelResultadoFinal(final, conceito);
        m->carregarControles();
        // The other evaluators' results: 6 of weight 1, and one of weight 0 that does not count.
        auto outros = dataSetTeste({{"resultadoFinal", TFieldType::ftBCD},
                                    {"pesoAvaliador", TFieldType::ftInteger},
                                    {"codQuestionario", TFieldType::ftString},
                                    {"idMatriz", TFieldType::ftInteger},
                                    {"tipoCalculoMedia", TFieldType::ftString},
                                    {"tipoCalculoIndividual", TFieldType::ftString}},
                                   {{Variant(Currency(6)), Variant(int64_t{1}), Variant("Q01"),
                                     Variant(int64_t{101}), Variant(k.metodo), Variant("P")},
                                    {Variant(Currency(9)), Variant(int64_t{0}), Variant("Q01"),
                                     Variant(int64_t{102}), Variant(k.metodo), Variant("P")}});
        // The engine receives a plain pointer; outros keeps ownership and has to live while the
        // engine still calculates in this round.
        m->setDataSetResultados(outros.get());
        // Nothing typed yet: only the stored result counts.
        EXPECT_EQ(final->Caption, std::string(k.metodo) == "T" ? "6 Pontos" : "6") << k.metodo;
        // Assigning the text raises no event, so the exit handler is called by hand to make the
        // engine recalculate.
        dynamic_cast<TIWEdit*>(controle("ctrl11"))->Text = "8";
        m->editConceitoAsyncExit(controle("ctrl11"));
        // Question 11 is the only one answered, so its weight of 2 cancels out: 8 × 2 / 2 = 8.
        EXPECT_EQ(m->getResultado().toDecimalText(), "8") << k.metodo;
        EXPECT_EQ(final->Caption, k.texto) << k.metodo;
        // 22 is above every range of the table.
        EXPECT_EQ(conceito->Caption, *k.conceito ? k.conceito : "Fora da faixa dos conceitos") << k.metodo;
    }
}
