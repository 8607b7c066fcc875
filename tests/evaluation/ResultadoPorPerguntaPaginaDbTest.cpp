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

class ResultadoPorPerguntaPaginaDb : public PaginasAvaliacaoDb
{
protected:
    ResultadoPorPerguntaPaginaDb() : PaginasAvaliacaoDb("aval_desempenho") {}

    void SetUp() override
    {
        PaginasAvaliacaoDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarRotasTeste();
        // Ana (10) manages Bruno (20) and evaluates him; Carla (30) evaluated him already. The questionnaire has a
        // question of every kind, and the evaluation lets the manager see the other evaluators' results and answers
        // and the result per question.
        conexao->Execute(
            "insert into pessoas (id, codigo, nome, tipoPessoa, inativo) values (10, '10', 'ANA GESTORA', 'F', '0'), "
            "(20, '20', 'BRUNO AVALIADO', 'F', '0'), (30, '30', 'CARLA AVALIADORA', 'F', '0');"
            "insert into gpe_equipes (id, codigo, nome) values (1, '01', 'Vendas');"
            "insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (10, 1, 0);"
            "insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (20, 1);"
            "insert into modelo_questionarios (codigo, nome, modelo, verValorPergunta) values ('Q01', 'Desempenho', "
            "'A', '0');"
            "insert into tabela_conceitos (codigo, nome) values ('C1', 'Conceitos');"
            "insert into conceitos_notas (codTabelaConceito, notaMin, notaMax, nome) values ('C1', 0, 6.99, "
            "'Abaixo'), ('C1', 7, 10, 'Bom');"
            "insert into avaliacoes_desempenho (id, nome, tipoAvaliacao, codQuestionario, status, dataLimite, "
            "dataCarregamento, tipoCalculoIndividual, tipoCalculoMedia, codTabelaConceitoIndividual, "
            "codtabelaConceito, gestorExibirNotasMedia, gestorResultado, gestorResultadoFinal, "
            "gestorDetalheResultadoFinal, gestorDetalhesResultado) values (1, 'Ciclo anual', '3', 'Q01', 'I', "
            "'2099-12-31', '2024-03-01', 'P', 'P', 'C1', 'C1', '1', '1', '1', '1', '1');"
            "insert into aval_categorias (id, idAvaliacao, nome, ordem) values (1, 1, 'Geral', 1);"
            "insert into aval_perguntas (id, idCategoria, pergunta, tipoPergunta, ordem, obrigatoria, peso, "
            "codConceito, vinculoMetasInd, gerarNota) values (101, 1, 'Nota', 'N', 1, '1', 2, 'C1', '0', '0'), "
            "(102, 1, 'Objetiva', 'O', 2, '1', 1, null, '0', '1'), (103, 1, 'Múltipla', 'M', 3, '1', 1, null, '0', "
            "'0'), (104, 1, 'Comentário', 'A', 4, '0', 1, null, '0', '0'), (105, 1, 'Valor', 'V', 5, '0', 1, null, "
            "'0', '0');"
            "insert into aval_perguntasOpcoes (id, idPergunta, nome, peso, ordem, nota) values (1021, 102, 'Sempre', "
            "1, 1, 10), (1022, 102, 'Nunca', 1, 2, 5), (1031, 103, 'Prazo', 1, 1, null), (1032, 103, 'Custo', 1, 2, "
            "null);"
            "insert into avaliacao_matriz_pessoas (id, idAvaliacao, idPessoaAvaliador, idPessoaAvaliado, "
            "pesoAvaliador, statusResposta, gestorAvaliador, gestorAvaliado, registroUsuario) values "
            "(11, 1, 10, 20, 1, 1, '1', '0', '0'), (13, 1, 30, 20, 1, 3, '0', '0', '0');"
            "insert into aval_respostas (idMatriz, idPergunta, valor, idOpcObjetiva, idOpcMultipla, aberta) values "
            "(13, 101, 8, null, null, null), (13, 102, null, 1021, null, null), (13, 103, null, null, 1031, null), "
            "(13, 104, null, null, null, 'Ótimo colega'), (13, 105, 3, null, null, null)");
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
