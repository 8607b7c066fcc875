// The manager's answer page as the browser gets it, with its pop-ups open: the result per question and one other
// evaluator's answers are drawn beside the manager's own questionnaire, and no element id of the page repeats.
#include "support/PaginaTeste.h"
#include "support/PaginasAvaliacaoDb.h"
#include "support/SessaoTeste.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>

using ::testing::HasSubstr;

namespace
{

// The ids written more than once in the page's markup, with their counts.
std::string idsRepetidos(const std::string& pagina)
{
    std::map<std::string, int> contagem;
    static const std::regex id("\\sid=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(pagina.begin(), pagina.end(), id); it != std::sregex_iterator(); ++it)
        ++contagem[(*it)[1].str()];
    std::string repetidos;
    for (const auto& [nome, n] : contagem)
        if (n > 1)
            repetidos += nome + " ×" + std::to_string(n) + " ";
    return repetidos;
}

class ResultadoPorPerguntaPaginaDb : public AvaliacaoDesempenhoPaginaDb
{
protected:
    // Ana (10) manages Bruno (20) and evaluates him; Carla (30) evaluated him already. The questionnaire has a question
    // of every kind, and the evaluation lets the manager see the other evaluators' results and answers and the result
    // per question.
    std::string dados() const override
    {
        return pessoas({{10, "ANA GESTORA"}, {20, "BRUNO AVALIADO"}, {30, "CARLA AVALIADORA"}}) +
               "insert into gpe_equipes (id, codigo, nome) values (1, '01', 'Vendas');"
               "insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (10, 1, 0);"
               "insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (20, 1);"
               "insert into modelo_questionarios (codigo, nome, modelo, verValorPergunta) values ('Q01', 'Desempenho', "
               "'A', '0');"
               "insert into tabela_conceitos (codigo, nome) values ('C1', 'Conceitos');"
               "insert into conceitos_notas (codTabelaConceito, notaMin, notaMax, nome) values ('C1', 0, 6.99, "
               "'Abaixo'), ('C1', 7, 10, 'Bom');" +
               avaliacao({{"codQuestionario", "'Q01'"},
                          {"codTabelaConceitoIndividual", "'C1'"},
                          {"codtabelaConceito", "'C1'"},
                          {"gestorResultado", "'1'"},
                          {"gestorResultadoFinal", "'1'"},
                          {"gestorDetalheResultadoFinal", "'1'"},
                          {"gestorDetalhesResultado", "'1'"}}) +
               "insert into aval_categorias (id, idAvaliacao, nome, ordem) values (1, 1, 'Geral', 1);"
               "insert into aval_perguntas (id, idCategoria, pergunta, tipoPergunta, ordem, obrigatoria, peso, "
               "codConceito, vinculoMetasInd, gerarNota) values (101, 1, 'Nota', 'N', 1, '1', 2, 'C1', '0', '0'), "
               "(102, 1, 'Objetiva', 'O', 2, '1', 1, null, '0', '1'), (103, 1, 'Múltipla', 'M', 3, '1', 1, null, "
               "'0', '0'), (104, 1, 'Comentário', 'A', 4, '0', 1, null, '0', '0'), (105, 1, 'Valor', 'V', 5, '0', 1, "
               "null, '0', '0');"
               "insert into aval_perguntasOpcoes (id, idPergunta, nome, peso, ordem, nota) values (1021, 102, "
               "'Sempre', 1, 1, 10), (1022, 102, 'Nunca', 1, 2, 5), (1031, 103, 'Prazo', 1, 1, null), (1032, 103, "
               "'Custo', 1, 2, null);" +
               pares({{11, 10, 20, 1, true}, {13, 30, 20, 3, false}}) +
               "insert into aval_respostas (idMatriz, idPergunta, valor, idOpcObjetiva, idOpcMultipla, aberta) values "
               "(13, 101, 8, null, null, null), (13, 102, null, 1021, null, null), (13, 103, null, null, 1031, null), "
               "(13, 104, null, null, null, 'Ótimo colega'), (13, 105, 3, null, null, null)";
    }
};

} // namespace

TEST_F(ResultadoPorPerguntaPaginaDb, ThePopUpsBesideTheQuestionnaireRepeatNoElementId)
{
    std::string corpo;
    const std::string cookie = sessao_gestor::abrir("gestor/10/TWebHomeGestorAvalDesempenhoLista", corpo);
    ASSERT_EQ(corpo, "aberto");
    const std::string lista = pedirPagina(cookie).body;
    const std::string par = pagina_teste::linkDe(lista, "BRUNO AVALIADO");
    ASSERT_FALSE(par.empty()) << lista;
    sessao_gestor::evento(cookie, par, "click", {}, lista);
    std::string pagina = pedirPagina(cookie).body;
    ASSERT_THAT(pagina, HasSubstr("id=\"CTRL102\""));
    ASSERT_THAT(pagina, HasSubstr("id=\"LNKDETALHESRESULTADO\""));
    EXPECT_EQ(idsRepetidos(pagina), "");

    sessao_gestor::evento(cookie, "LNKDETALHESRESULTADO", "click", {}, pagina);
    pagina = pedirPagina(cookie).body;
    // The pop-up holds the same questions as the page: the objective one counts Carla's choice.
    ASSERT_THAT(pagina, HasSubstr("1 respondeu esta opção"));
    EXPECT_EQ(idsRepetidos(pagina), "");

    // A typed grade still reaches the manager's own questionnaire, and the pop-up's drawing none of the page's
    // questions: the grade's concept shows beside the box typed in.
    sessao_gestor::evento(cookie, "CTRL101", "change", {{"CTRL101", "7,5"}}, pagina);
    pagina = pedirPagina(cookie).body;
    EXPECT_THAT(pagina, HasSubstr("<em id=\"LBLCONCEITOCTRL101\">Bom</em>"));
    EXPECT_THAT(pagina, HasSubstr("value=\"7,5\""));

    const std::string avaliadora = pagina_teste::linkDe(pagina, "CARLA AVALIADORA");
    ASSERT_FALSE(avaliadora.empty());
    sessao_gestor::evento(cookie, avaliadora, "click", {}, pagina);
    pagina = pedirPagina(cookie).body;
    ASSERT_THAT(pagina, HasSubstr("Ótimo colega"));
    EXPECT_EQ(idsRepetidos(pagina), "");
}
