#pragma once
// One evaluated person's result in a performance evaluation, over every evaluator: each required grade question shows
// the grade combined over the evaluators (weighted by their weights, with the evaluation's final method), each option
// of an objective or multiple-choice question how many evaluators chose it, the open answers with their evaluators'
// names when asked, and the final result with its concept. It works on the evaluation tables only.
//
// Three uses: the details of an evaluator who is answering (the other evaluators' stored answers plus this evaluator's
// unsaved ones, taken from his engine), the manager's history and the employee's history.
#include "uVisualizarQuestionario.h"

#include <map>
#include <utility>

class TVisualizarResultadoAvaliacao : public TVisualizarQuestionario
{
public:
    TVisualizarResultadoAvaliacao(int idRegistro, int idMatriz, std::string tabelaCadastro, std::string tabelaMatriz,
                                  std::string tabelaPrefixo, std::string campoPesquisaCategoria,
                                  std::string campoModeloQuest, TIWControl& owner);

    void setIdPessoaAvaliado(int id) { fIdAvaliado = id; }
    // The evaluator whose stored answers are left out (0: none).
    void setIdPessoaAvaliador(int id) { fIdAvaliador = id; }
    void setRespotasAvaliador(const TRespostasPerguntas& respostas) { respostasAvaliador = respostas; }
    void setIdsRespMultiAvaliador(const TIdsRespostasMultipla& respostas) { idsRespMultipla = respostas; }
    void setIdsRespObjetivaAvaliador(const TIdsRespostasObjetivas& respostas) { idsRespObjetiva = respostas; }
    void setVisaoGestor(bool valor) { fVisaoGestor = valor; }
    void exibirResultadoFinal(bool exibir) { exibirResultado = exibir; }
    // Count every matrix row of the evaluated person, the viewer's own included.
    void contarApenasRespAvaliado(bool contar) { fContarApensRespAvaliado = contar; }
    void SetExibirRespostasAbertas(bool exibir) { exibirRespAbertas = exibir; }

protected:
    void addPergunta(TControls& pergunta, int indiceCategoria, const TDadosPergunta& dados) override;
    void atualizarResultado() override;
    void consultarRespostas() override;
    void criarCategoria(int id, int ordem, const std::string& nome) override;
    TIWControl* createControl(TControls& pergunta, bool enabled) override;

private:
    void combinarNotas(TDataSet& respostas);
    void juntarAbertas(TDataSet& respostas);
    void contarOpcoes();
    // The markup after an option's text that says how many evaluators chose it; empty for none.
    static std::string sufixoContagem(int quantidade);

    TRespostasPerguntas respostasAvaliador;
    TIdsRespostasMultipla idsRespMultipla;
    TIdsRespostasObjetivas idsRespObjetiva;
    bool exibirResultado = true;
    bool exibirRespAbertas = false;
    int fIdAvaliador = 0;
    bool fContarApensRespAvaliado = false;
    bool fVisaoGestor = false;
    bool fContado = false;
    std::map<std::pair<int, int>, int> fContagemMultipla, fContagemObjetiva;
};
