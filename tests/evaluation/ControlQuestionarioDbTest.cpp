// The questionnaire engine on small questionnaires: what it draws, how it pages, what it stores and when it refuses.
#include "IWControls.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "support/QuestionarioDb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

namespace
{
std::string js(const std::string& texto)
{
    return JavaScriptString(texto);
}
} // namespace

class ControlQuestionarioDb : public QuestionarioDb
{
protected:
    // The answers stored on a matrix row, one "question:option|value|open" per row, in question and option order.
    std::string respostas(int idMatriz, const std::string& tabela = "aval_respostas")
    {
        return valor("select string_agg(idPergunta || ':' || coalesce(idOpcMultipla::text, idOpcObjetiva::text, '') "
                     "|| '|' || coalesce(valor::text, '') || '|' || coalesce(aberta, ''), ' ' order by idPergunta, "
                     "idOpcMultipla) from " +
                     tabela + " where idMatriz = " + std::to_string(idMatriz));
    }
    std::string statusMatriz(int id = 100)
    {
        return valor("select statusResposta || ' ' || coalesce(to_char(dataResposta, 'DD/MM/YYYY HH24:MI'), '-') "
                     "from avaliacao_matriz_pessoas where id = " +
                     std::to_string(id));
    }
    void responderTudo()
    {
        digitar(11, "8");
        escolher(12, 0);
        marcar(21, 212, true);
        digitar(31, "Bom trabalho");
    }
    // The caption of a label or the text of an edit of the page.
    std::string legenda(const std::string& nome)
    {
        if (auto* e = dynamic_cast<TIWEdit*>(controle(nome)))
            return e->Text;
        auto* l = dynamic_cast<TIWLabel*>(controle(nome));
        return l ? l->Caption : "(sem controle " + nome + ")";
    }
    bool alertou(const std::string& mensagem, const std::string& titulo)
    {
        for (const std::string& a : alertas())
            if (a == "qx.mensagem(" + js(mensagem) + ", " + js(titulo) + ");")
                return true;
        return false;
    }
};

TEST_F(ControlQuestionarioDb, pagedByCategoryStoresEachPageAndCompletesOnTheLast)
{
    avaliacao();
    // A stored choice of the multiple-choice question that the respondent will untick, and one left alone.
    sql("insert into aval_respostas (idPergunta, idMatriz, idOpcMultipla) values (21, 100, 211), (21, 100, 213)");
    auto m = motorAvaliacao(1, 100, qpCategoria);
    m->carregarControles();
    // Three categories and the result page, which a required grade asks for.
    EXPECT_EQ(m->getTotalPaginas(), 4);
    EXPECT_EQ(m->getNumeroPagina(), 1);
    EXPECT_TRUE(m->getBotao("lnkProximo"));
    EXPECT_FALSE(m->getBotao("lnkConcluir"));
    EXPECT_FALSE(m->getBotao("lnkVoltarPagina"));

    // Only the current page's questions are on the page.
    EXPECT_THAT(pagina->RenderPage(), Not(HasSubstr("id=\"CTRL31\"")));

    digitar(11, "7,5");
    escolher(12, 0);
    // The button's own event: the footer drawn again keeps the button whose handler is running.
    m->getBotao("lnkProximo")->DoEvent(TIWEventKind::Click);
    EXPECT_THAT(pagina->RenderPage(), AllOf(HasSubstr("id=\"ctrl21\""), Not(HasSubstr("id=\"CTRL11\""))));
    EXPECT_EQ(m->getNumeroPagina(), 2);
    EXPECT_EQ(statusMatriz(), "2 -");
    EXPECT_EQ(respostas(100), "11:|7.50| 12:121|| 21:211|| 21:213||");

    marcar(21, 211, false);
    marcar(21, 212, true);
    // A value that is not a number is refused, by "Próximo" and by "Voltar" alike, and nothing of the page is stored.
    digitar(22, "abc");
    alertas();
    m->clickProximo();
    EXPECT_TRUE(alertou("A pergunta de número 2 aceita somente um número maior ou igual a zero, com até duas "
                        "casas após a vírgula (ex.: 1234,56).",
                        "Alerta"));
    m->clickVoltar();
    EXPECT_TRUE(alertou("A pergunta de número 2 aceita somente um número maior ou igual a zero, com até duas "
                        "casas após a vírgula (ex.: 1234,56).",
                        "Alerta"));
    EXPECT_EQ(m->getNumeroPagina(), 2);
    EXPECT_EQ(respostas(100), "11:|7.50| 12:121|| 21:211|| 21:213||");
    digitar(22, "");
    m->clickProximo();
    EXPECT_EQ(statusMatriz(), "2 -");
    // The untouched option stays; an optional value or grade left blank is stored empty.
    EXPECT_EQ(respostas(100), "11:|7.50| 12:121|| 21:212|| 21:213|| 22:|| 23:||");

    m->clickProximo();
    EXPECT_TRUE(alertou("A pergunta de número 1 deve ser respondida", "Alerta"));
    EXPECT_EQ(m->getNumeroPagina(), 3);
    digitar(31, "Entrega no prazo");
    m->clickProximo();
    EXPECT_EQ(m->getNumeroPagina(), 4);
    EXPECT_EQ(statusMatriz(), "2 -");
    ASSERT_TRUE(m->getBotao("lnkConcluir"));
    EXPECT_TRUE(m->getBotao("lnkVoltarPagina"));
    // Weighted mean of 7,5 (weight 2) and 10 (weight 1).
    EXPECT_EQ(m->getResultado().toDecimalText(), "8.33");

    m->clickConcluir();
    EXPECT_EQ(statusMatriz(), "3 15/03/2024 10:30");
    EXPECT_TRUE(m->questionarioRespondido());
    EXPECT_THAT(markup(*m), HasSubstr("Obrigado pela sua cooperação, o questionário foi concluído com sucesso!"));

    // A completed row keeps its status and date whatever is stored again.
    sql("update avaliacao_matriz_pessoas set dataResposta = '2024-03-01' where id = 100");
    auto outro = motorAvaliacao(1, 100, qpCategoria);
    outro->carregarControles();
    outro->clickProximo();
    EXPECT_EQ(statusMatriz(), "3 01/03/2024 00:00");
}

// What is typed in a grade or value box is stored as typed, or the whole save is refused with a message naming the
// question: never a different number, never an empty answer in place of a typed one.
TEST_F(ControlQuestionarioDb, typedGradesAndValuesAreKeptAsTypedOrRefusedNamingTheQuestion)
{
    avaliacao();
    const std::string nota = "A pergunta de número 1 da categoria Comportamento aceita somente uma nota de 0 a 10, com "
                             "até duas casas após a vírgula (ex.: 7,5).";
    const std::string notaOpcional = "A pergunta de número 3 da categoria Entregas aceita somente uma nota de 0 a 10, "
                                     "com até duas casas após a vírgula (ex.: 7,5).";
    const std::string valorNumerico = "A pergunta de número 2 da categoria Entregas aceita somente um número maior ou "
                                      "igual a zero, com até duas casas após a vírgula (ex.: 1234,56).";
    const std::string obrigatoria = "A pergunta de número 1 da categoria Comportamento deve ser respondida";
    struct Caso
    {
        int pergunta;
        const char* digitado;
        // The value stored for the question, or the alert when the save is refused.
        std::string gravado, alerta;
    };
    const std::vector<Caso> casos = {
        // Grade 11: required, from 0 to 10.
        {11, "7,5", "7.50", ""},
        {11, " 10 ", "10.00", ""},
        {11, "0", "0.00", ""},
        {11, "9,75", "9.75", ""},
        {11, "3.5", "", nota},
        {11, "11", "", nota},
        {11, "10,01", "", nota},
        {11, "-3", "", nota},
        {11, "abc", "", nota},
        {11, "7,", "", nota},
        {11, "7,555", "", nota},
        {11, "", "", obrigatoria},
        // Value 22: optional, zero or more (a count of deliveries is never -2).
        {22, "1234,56", "1234.56", ""},
        {22, "0", "0.00", ""},
        {22, "-3", "", valorNumerico},
        {22, "-0,5", "", valorNumerico},
        {22, "", "", ""},
        {22, "3.5", "", valorNumerico},
        {22, "1.234,5", "", valorNumerico},
        {22, "1,2,3", "", valorNumerico},
        {22, "12a", "", valorNumerico},
        {22, "- 3", "", valorNumerico},
        {22, "123456789012", "", valorNumerico},
        // Grade 23: optional.
        {23, "", "", ""},
        {23, "12", "", notaOpcional},
    };
    for (const Caso& k : casos)
    {
        sql("delete from aval_respostas; update avaliacao_matriz_pessoas set statusResposta = 1, dataResposta = null");
        auto m = motorAvaliacao(1, 100);
        m->carregarControles();
        responderTudo();
        digitar(k.pergunta, k.digitado);
        alertas();
        m->clickConcluir();
        const std::vector<std::string> vistos = alertas();
        if (k.alerta.empty())
        {
            EXPECT_EQ(vistos, std::vector<std::string>{}) << k.digitado;
            EXPECT_EQ(statusMatriz(), "3 15/03/2024 10:30") << k.digitado;
            EXPECT_EQ(valor("select coalesce(valor::text, '') from aval_respostas where idPergunta = " +
                            std::to_string(k.pergunta)),
                      k.gravado)
                << k.digitado;
        }
        else
        {
            EXPECT_EQ(vistos, std::vector<std::string>{"qx.mensagem(" + js(k.alerta) + ", " + js("Alerta") + ");"})
                << k.digitado;
            EXPECT_EQ(statusMatriz(), "1 -") << k.digitado;
            EXPECT_EQ(respostas(100), "") << k.digitado;
        }
    }
}

TEST_F(ControlQuestionarioDb, aClosedOrExpiredEvaluationOrSomeoneElsesRowTakesNothing)
{
    avaliacao();
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"update avaliacoes_desempenho set dataLimite = '2024-03-14'", "prazo vencido"},
        {"update avaliacoes_desempenho set status = 'F'", "finalizada"},
        {"update avaliacao_matriz_pessoas set idPessoaAvaliador = 11", "linha de outro avaliador"},
    };
    for (const auto& [alteracao, caso] : casos)
    {
        sql("update avaliacoes_desempenho set dataLimite = '2024-03-31', status = 'I'; update "
            "avaliacao_matriz_pessoas set idPessoaAvaliador = 10");
        auto m = motorAvaliacao(1, 100);
        m->carregarControles();
        responderTudo();
        sql(alteracao);
        alertas();
        m->clickConcluir();
        EXPECT_TRUE(alertou("Este questionário foi alterado e não pode ser mais respondido. Favor entrar em contato "
                            "com o departamento responsável.",
                            "Aviso"))
            << caso;
        EXPECT_EQ(statusMatriz(), "1 -") << caso;
        EXPECT_EQ(respostas(100), "") << caso;
    }
}

TEST_F(ControlQuestionarioDb, drawsEveryKindWithItsLabelsAndConcepts)
{
    avaliacao();
    sql("insert into aval_respostas (idPergunta, idMatriz, valor) values (11, 100, 8.5)");
    auto m = motorAvaliacao(1, 100);
    m->carregarControles();
    const std::string html = markup(*m);
    // The form, the first category's header with the mobile counter, and a grade with its stored value and concept.
    EXPECT_THAT(html, HasSubstr("<div id=\"questCorpo\" class=\"tuvex-form\"><header id=\"RLBLCAT1\" "
                                "class=\"form-header\"><em id=\"RLBLPAGINACAOMOBILE\" class=\"visible-xs "
                                "pagination-xs\"><span id=\"LBLPAGINACAOMOBILE\">Página 1 de 1</span></em><br>"
                                "<b>Comportamento</b></header><fieldset id=\"RFDS_LBLCAT1\">"));
    EXPECT_THAT(html,
                HasSubstr("<section id=\"RSCT_LBLCAT10\"><div><label id=\"LBLPERGUNTA11\" class=\"label "
                          "question-label\">1. Colabora com a equipe?<span class=\"mandatory\">*</span></label></div>"
                          "<br><small id=\"RLBLAUX1_0_11\" class=\"label-note\"><em id=\"LBLAUX1_0_11\">Atribua uma "
                          "nota de 0 a 10</em></small><div id=\"RDIV_PER_LBLCAT10\" class=\"row\"><div "
                          "id=\"RCTRL11\" class=\"col col-12 margin-top-5 input-container\"><label "
                          "id=\"RCTRL11AUX\" class=\"input number-range-input\"><input id=\"CTRL11\" "
                          "class=\"form-control\" type=\"text\" name=\"CTRL11\" value=\"8,5\" maxlength=\"4\" "
                          "onkeyup=\"limitaValor(this, 0, 10)\" aria-labelledby=\"LBLPERGUNTA11\"><small id=\"RLBLCONCEITOCTRL11\" "
                          "class=\"label-explanation-aside\"><em id=\"LBLCONCEITOCTRL11\">Ótimo - Acima do "
                          "esperado</em></small></label></div></div></section>"));
    // The objective question's options with their grades; an option without one says so.
    EXPECT_THAT(html, HasSubstr("<span>Sempre <span style=\"font-size:75%\"> [nota 10,00] </span></span>"));
    EXPECT_THAT(html, HasSubstr("<span>Às vezes <span style=\"font-size:75%\"> [sem nota] </span></span>"));
    EXPECT_THAT(html, HasSubstr("<em id=\"LBLAUX1_1_12\">Marque apenas uma opção</em>"));
    EXPECT_THAT(html, HasSubstr("<em id=\"LBLAUX2_0_21\">Marque uma ou mais opções</em>"));
    EXPECT_THAT(html, HasSubstr("<em id=\"LBLAUX2_1_22\">Utilize vírgula como separador decimal</em>"));
    EXPECT_THAT(html, HasSubstr("onkeyup=\"justNumbers(this)\""));
    EXPECT_THAT(html, HasSubstr("<div id=\"RCTRL31\" class=\"col col-12 margin-top-5 textarea-container\"><label "
                                "id=\"RCTRL31AUX\" class=\"textarea\"><textarea id=\"CTRL31\" class=\"custom-scroll "
                                "textarea\" name=\"CTRL31\" rows=\"3\" aria-labelledby=\"LBLPERGUNTA31\">"));
    // Without paging only the first category's header holds the counter; the result closes the form.
    EXPECT_EQ(html.find("id=\"LBLPAGINACAOMOBILE\""), html.rfind("id=\"LBLPAGINACAOMOBILE\""));
    EXPECT_THAT(html, HasSubstr("<fieldset id=\"RFDS_LBLCATRESULTADOFINAL\" class=\"resultado-container\"><section "
                                "id=\"RSCT_LBLCATRESULTADOFINAL0\"><div><label id=\"LBLRESULTADO\" "
                                "class=\"label question-label margin-top-20 field-resultado\"><span class=\"results\">"
                                "<b>Resultado: <span class=\"results-value\">8,5</span></b></span></label></div>"));
    EXPECT_THAT(html, HasSubstr("Média ponderada (soma das notas de cada pergunta multiplicadas pelo seu peso e "
                                "dividido pelo somatório dos pesos)."));
    EXPECT_THAT(html, HasSubstr("<footer id=\"RQUEST_RESP_RODAPE\" class=\"form-footer\"><a id=\"LNKCONCLUIR\" "
                                "class=\"pull-left btn btn-primary\" href=\"javascript:void(0);\">Concluir</a>"
                                "</footer></div>"));

    // Leaving a grade box: a grade over 10 stays as typed (the save refuses it), with no concept and no grade in the
    // running result.
    digitar(11, "15");
    m->editConceitoAsyncExit(controle("ctrl11"));
    EXPECT_EQ(legenda("ctrl11"), "15");
    EXPECT_EQ(legenda("lblConceitoctrl11"), "");
    EXPECT_EQ(legenda("lblResultado"), "0");
    digitar(11, "6");
    m->editConceitoAsyncExit(controle("ctrl11"));
    EXPECT_EQ(legenda("lblConceitoctrl11"), "Bom");
    // The objective choice enters the running result: (6 × 2 + 10 × 1) / 3.
    escolher(12, 0);
    m->objetivaAsyncClick();
    EXPECT_EQ(legenda("lblResultado"), "7,33");
    EXPECT_EQ(legenda("lblConceitoResultado"), "Bom");
}

TEST_F(ControlQuestionarioDb, pagesOfTwoQuestionsNumberAcrossPages)
{
    avaliacao();
    sql("update aval_perguntas set obrigatoria = '0', gerarNota = '0'; delete from aval_perguntas where id = 31");
    auto m = motorAvaliacao(1, 100, qpNumeroQuestoes, 2);
    m->carregarControles();
    EXPECT_EQ(m->getTotalPaginas(), 3);
    std::vector<std::string> numeros;
    for (int pagina = 1; pagina <= 3; ++pagina)
    {
        EXPECT_EQ(m->getNumeroPagina(), pagina);
        const std::string html = markup(*m);
        EXPECT_THAT(html, Not(HasSubstr("<header"))) << pagina;
        for (const TCategorias& c : m->getCategorias())
            for (const TControls& p : c.perguntas)
                if (html.find("id=\"" + p.pergunta->HTMLName() + "\"") != std::string::npos)
                    numeros.push_back(p.numPergunta);
        EXPECT_EQ(m->getBotao("lnkConcluir") != nullptr, pagina == 3) << pagina;
        if (pagina < 3)
            m->clickProximo();
    }
    EXPECT_EQ(numeros, (std::vector<std::string>{"1.", "2.", "3.", "4.", "5."}));
    // "Voltar" keeps the numbers given.
    m->clickVoltar();
    EXPECT_EQ(m->getNumeroPagina(), 2);
    EXPECT_EQ(legenda("lblPergunta21"), "3. O que entrega bem?");
}

TEST_F(ControlQuestionarioDb, aGoalLinkedQuestionTakesItsBandGradeAndAnUnmeasuredGoalHidesConcluir)
{
    avaliacao();
    pessoasSoComNome();
    sql("insert into gpe_indicadores (codigo, codFaixa, nome, tipoIndicador) values ('IND1', 'F1', 'Vendas', 'P');"
        "insert into gpe_faixas_valores (nome, codFaixa, percInicio, percFim, nota) values "
        "('Não atingiu', 'F1', 0, 49.99, 2), ('Parcial', 'F1', 50, 79.99, 6), ('Atingiu', 'F1', 80, 200, 10),"
        "('Outra', 'F2', 0, 200, 1);"
        "insert into pessoas (id, nome) values (5, 'Gestora Medidora');"
        "insert into gpe_metas (id, nome, codIndicador, dataInicial, dataFinal, idResponsavelMeta, valorMeta, "
        "valorAferido, dataValorAferido, idResponsavelAfericao, status, tipoAbrangencia) values "
        "(900, 'Vendas', 'IND1', '2024-01-01', '2024-12-31', 5, 3, 2, '2024-03-10', 5, 'P', 'I'),"
        "(901, 'Visitas', 'IND1', '2024-01-01', '2024-12-31', 5, 10, null, '2024-03-10', null, 'P', 'I');"
        "insert into aval_perguntas (id, idCategoria, pergunta, tipoPergunta, ordem, obrigatoria, peso, "
        "vinculoMetasInd, idAvaliado, idMeta) values "
        "(15, 1, 'Meta de vendas', 'N', 5, '1', 1, '1', 20, 900), (16, 1, 'Meta de visitas', 'N', 6, '1', 1, '1', "
        "20, 901), (17, 1, 'Meta de outro avaliado', 'N', 7, '1', 1, '1', 21, 900)");
    auto m = motorAvaliacao(1, 100);
    m->setIdAvaliado(20);
    m->carregarControles();
    EXPECT_TRUE(alertou("Existem perguntas vinculadas às metas que ainda não foram aferidas, só é possível salvar a "
                        "avaliação após a aferição.",
                        "Aviso"));
    EXPECT_TRUE(m->getMetaNaoAferida());
    EXPECT_FALSE(m->getBotao("lnkConcluir"));
    // 2 of 3 is 66,6667 %, in the band of grade 6; the grade cannot be typed.
    auto* vendas = dynamic_cast<TIWEdit*>(controle("ctrl15"));
    ASSERT_TRUE(vendas);
    EXPECT_EQ(vendas->Text, "6");
    EXPECT_FALSE(vendas->Enabled);
    EXPECT_EQ(legenda("lblDescMetactrl15"),
              "Nota referente ao valor da meta 2 aferido no dia 10/03/2024 por Gestora Medidora");
    EXPECT_EQ(legenda("ctrl16"), "");
    EXPECT_EQ(legenda("lblDescMetactrl16"), "A meta não foi aferida");
    EXPECT_EQ(legenda("lblAux1_2_15"),
              "Nota referente ao valor aferido na meta do colaborador");
    // Another evaluated person's goal is not this questionnaire's.
    EXPECT_FALSE(controle("ctrl17"));
}

TEST_F(ControlQuestionarioDb, anonymousSavesTakeDistinctFreeRowsOncePerPerson)
{
    // Each answer is written as it comes (the batches are PesquisaAnonimaDbTest's).
    loteAnonimo(1);
    avaliacao();
    sql("insert into pesquisas (id, nome, codQuestionario, status, dataLimite, anonima) values "
        "(5, 'Clima 2024', 'Q01', 'I', '2024-03-31', 'A');"
        "insert into pesq_categorias (id, idPesquisa, nome, ordem) values (51, 5, 'Ambiente', 1);"
        "insert into pesq_perguntas (id, idCategoria, pergunta, tipoPergunta, ordem, obrigatoria, peso, "
        "vinculoMetasInd, gerarNota) values (501, 51, 'Recomendaria a empresa?', 'O', 1, '1', 1, '0', '0');"
        "insert into pesq_perguntasOpcoes (id, idPergunta, nome, peso, ordem) values (5011, 501, 'Sim', 1, 1), "
        "(5012, 501, 'Não', 1, 2);"
        "insert into pesq_clima_matriz_pessoas (id, idPesquisa, pesoAvaliador, statusResposta) values "
        "(600, 5, 1, 1), (601, 5, 1, 1)");
    const auto responder = [&](int pessoa, const std::string& sessao) {
        ContextoTeste::entrar(sessao);
        // Every respondent is shown the same free row.
        auto m = motorPesquisa(5, 600, pessoa);
        m->carregarControles();
        // Nobody is shown what another respondent stored on the row.
        EXPECT_EQ(dynamic_cast<TIWRadioGroup*>(controle("ctrl501"))->ItemIndex, -1) << pessoa;
        escolher(501, 0);
        alertas();
        m->clickConcluir();
    };
    responder(30, "sessao-30");
    responder(31, "sessao-31");
    EXPECT_EQ(valor("select string_agg(id || ':' || statusResposta || ':' || to_char(dataResposta, 'DD/MM/YYYY "
                    "HH24:MI'), ' ' order by id) from pesq_clima_matriz_pessoas"),
              "600:3:15/03/2024 00:00 601:3:15/03/2024 00:00");
    // The respondents' rows say that they answered, and not when.
    EXPECT_EQ(valor("select string_agg(idPessoa || ':' || statusResposta || ':' || coalesce(to_char(dataResposta, "
                    "'DD/MM/YYYY HH24:MI'), '-'), ' ' order by idPessoa) from pesq_clima_anon"),
              "30:3:- 31:3:-");
    EXPECT_EQ(respostas(600, "pesq_respostas"), "501:5011||");
    EXPECT_EQ(respostas(601, "pesq_respostas"), "501:5011||");

    // No free row left: the third respondent stores nothing, not even his anonymous row.
    responder(32, "sessao-32");
    bool semMatriz = false;
    for (const std::string& a : alertas())
        semMatriz = semMatriz || a.find(js("Não foi localizado nenhuma matriz disponível para resposta. Favor entrar "
                                           "em contato com o departamento responsável.")
                                            .substr(1)) != std::string::npos;
    EXPECT_TRUE(semMatriz);
    EXPECT_EQ(valor("select count(*) from pesq_clima_anon where idPessoa = 32"), "0");

    // The same person from another session answers once.
    sql("insert into pesq_clima_matriz_pessoas (id, idPesquisa, pesoAvaliador, statusResposta) values (602, 5, 1, 1)");
    responder(30, "sessao-30b");
    EXPECT_EQ(valor("select statusResposta from pesq_clima_matriz_pessoas where id = 602"), "1");
    EXPECT_EQ(valor("select count(*) from pesq_respostas"), "2");
    ContextoTeste::entrar("cookie-secreto-de-teste-0001");
}

// Three people answer two anonymous surveys, each person always the same option, in another order in each survey.
// Nothing the database keeps of the people's rows (the transaction that wrote them, their place in the table, a time)
// differs between the two orders, and no answer shares its transaction with the row of one person alone: no query
// over xmin, ctid, order or times ties an answer to whoever gave it. Every answer is kept, each person once.
TEST_F(ControlQuestionarioDb, anonymousAnswersCannotBeTiedToTheirPeople)
{
    loteAnonimo(3);
    avaliacao();
    const std::map<int, int> escolha = {{30, 0}, {31, 1}, {32, 2}};
    const auto pesquisa = [&](int id, const std::vector<int>& ordem) {
        const std::string n = std::to_string(id), p = std::to_string(id * 100 + 1);
        sql("insert into pesquisas (id, nome, codQuestionario, status, dataLimite, anonima) values (" + n +
            ", 'Clima " + n +
            "', 'Q01', 'I', '2024-03-31', 'A');"
            "insert into pesq_categorias (id, idPesquisa, nome, ordem) values (" +
            n + ", " + n +
            ", 'Ambiente', 1);"
            "insert into pesq_perguntas (id, idCategoria, pergunta, tipoPergunta, ordem, obrigatoria, peso, "
            "vinculoMetasInd, gerarNota) values (" +
            p + ", " + n +
            ", 'Recomendaria a empresa?', 'O', 1, '1', 1, "
            "'0', '0');"
            "insert into pesq_perguntasOpcoes (id, idPergunta, nome, peso, ordem) values (" +
            p + "1, " + p + ", 'Sim', 1, 1), (" + p + "2, " + p + ", 'Não', 1, 2), (" + p + "3, " + p +
            ", 'Talvez', 1, 3);"
            "insert into pesq_clima_matriz_pessoas (id, idPesquisa, pesoAvaliador, statusResposta) values (" +
            n + "0, " + n + ", 1, 1), (" + n + "1, " + n + ", 1, 1), (" + n + "2, " + n + ", 1, 1)");
        for (int pessoa : ordem)
        {
            ContextoTeste::entrar("sessao-" + std::to_string(pessoa));
            auto m = motorPesquisa(id, id * 10, pessoa);
            m->carregarControles();
            escolher(id * 100 + 1, escolha.at(pessoa));
            m->clickConcluir();
            EXPECT_TRUE(m->questionarioRespondido()) << pessoa;
        }
        // What the database keeps of the people's rows: how many transactions wrote them, their physical order, and
        // the times they hold.
        return valor("select count(distinct xmin::text) || ' | ' || string_agg(idPessoa::text, ' ' order by ctid) || "
                     "' | ' || count(dataResposta) from pesq_clima_anon where idPesquisa = " +
                     n);
    };
    const std::string primeira = pesquisa(5, {31, 32, 30});
    const std::string segunda = pesquisa(6, {32, 30, 31});
    ContextoTeste::entrar("cookie-secreto-de-teste-0001");
    EXPECT_EQ(primeira, segunda);
    EXPECT_EQ(primeira.substr(0, 4), "1 | ");

    // No answer shares its transaction (or its matrix row's) with the row of one person alone.
    EXPECT_EQ(valor("select count(*) from (select r.id from pesq_respostas r join pesq_clima_matriz_pessoas m on m.id "
                    "= r.idMatriz join pesq_clima_anon a on a.idPesquisa = m.idPesquisa and a.xmin in (r.xmin, m.xmin) "
                    "group by r.id having count(*) = 1) ligadas"),
              "0");
    // Every answer was kept, on a row of its own, and every person answered once.
    for (const std::string n : {"5", "6"})
    {
        EXPECT_EQ(valor("select string_agg(o.nome, ' ' order by o.nome) || ' / ' || count(distinct r.idMatriz) from "
                        "pesq_respostas r join pesq_perguntasOpcoes o on o.id = r.idOpcObjetiva join "
                        "pesq_clima_matriz_pessoas m on m.id = r.idMatriz where m.idPesquisa = " +
                        n),
                  "Não Sim Talvez / 3")
            << n;
        EXPECT_EQ(valor("select string_agg(idPessoa || ':' || statusResposta, ' ' order by idPessoa) from "
                        "pesq_clima_anon where idPesquisa = " +
                        n),
                  "30:3 31:3 32:3")
            << n;
    }
}

// A named survey open in two tabs: the other tab completes it while this one is still open. This tab's save is refused
// with a message saying so, and the answers stored are the other tab's. A survey that was already completed when the
// page opened takes the respondent's changes, as before.
TEST_F(ControlQuestionarioDb, aSurveyCompletedInAnotherTabIsNotOverwritten)
{
    avaliacao();
    sql("insert into pesquisas (id, nome, codQuestionario, status, dataLimite, anonima) values "
        "(6, 'Clima nomeado', 'Q01', 'I', '2024-03-31', 'N');"
        "insert into pesq_categorias (id, idPesquisa, nome, ordem) values (61, 6, 'Ambiente', 1);"
        "insert into pesq_perguntas (id, idCategoria, pergunta, tipoPergunta, ordem, obrigatoria, peso, "
        "vinculoMetasInd, gerarNota) values (601, 61, 'Recomendaria a empresa?', 'O', 1, '1', 1, '0', '0');"
        "insert into pesq_perguntasOpcoes (id, idPergunta, nome, peso, ordem) values (6011, 601, 'Sim', 1, 1), "
        "(6012, 601, 'Não', 1, 2);"
        "insert into pesq_clima_matriz_pessoas (id, idPesquisa, idPessoaAvaliador, pesoAvaliador, statusResposta) "
        "values (700, 6, 10, 1, 1)");
    const auto motor = [this] {
        auto m = std::make_unique<TControlQuestionario>(6, 700, "pesquisas", "pesq_clima_matriz_pessoas", "pesq",
                                                        "idPesquisa", "codQuestionario", *pagina);
        m->setCampoStatusResposta("statusResposta");
        m->carregarControles();
        alertas();
        return m;
    };
    const auto status = [this] {
        return valor("select statusResposta || ' ' || to_char(dataResposta, 'DD/MM/YYYY') from "
                     "pesq_clima_matriz_pessoas where id = 700");
    };

    auto segundaAba = motor();
    // The first tab answers "Sim" and completes the survey.
    sql("insert into pesq_respostas (idMatriz, idPergunta, idOpcObjetiva) values (700, 601, 6011);"
        "update pesq_clima_matriz_pessoas set statusResposta = 3, dataResposta = '2024-03-14' where id = 700");
    escolher(601, 1);
    segundaAba->clickConcluir();
    EXPECT_EQ(alertas(), std::vector<std::string>{"qx.mensagem(" + js("Esta pesquisa já foi respondida por você.") +
                                                  ", " + js("Aviso") + ");"});
    EXPECT_THAT(markup(*segundaAba), Not(HasSubstr("concluído com sucesso")));
    EXPECT_EQ(respostas(700, "pesq_respostas"), "601:6011||");
    EXPECT_EQ(status(), "3 14/03/2024");
    segundaAba.reset();

    // Opened again after completion, the survey takes a change of answer.
    auto depois = motor();
    escolher(601, 1);
    depois->clickConcluir();
    EXPECT_EQ(alertas(), std::vector<std::string>{});
    EXPECT_THAT(markup(*depois), HasSubstr("concluído com sucesso"));
    EXPECT_EQ(respostas(700, "pesq_respostas"), "601:6012||");
    EXPECT_EQ(status(), "3 14/03/2024");
}
