#pragma once
// The score of a list of (weight, value) records by one of the three calculation methods of evaluations and surveys:
// "S" simple mean, "P" weighted mean, "T" points. The same calculation gives one respondent's result (the method of
// the registration's tipoCalculoIndividual), one question's grade combined over several evaluators and one evaluated
// person's final result over several evaluators (both with tipoCalculoMedia).
#include "Currency.h"

#include <string>
#include <vector>

struct TResposta
{
    int idPergunta = 0;
    Currency peso;
    Currency valor;
};
using TRespostasPerguntas = std::vector<TResposta>;

class TMediaAvaliacaoColaborador
{
public:
    TMediaAvaliacaoColaborador(std::string prefixoTabela, std::string cModeloQuestionario, int idRegistroProcesso,
                               std::string cFormaCalculoResultadoFinal, std::string cFormaCalculoIndividual,
                               std::string cFormaIdentificacao);

    // One respondent's result over his answers, with the individual method.
    Currency getMediaParcialColaborador(const TRespostasPerguntas& respostas);
    // A question's combined grade, or the final result across evaluators, with the final method.
    Currency getResultadoParcialColaborador(const TRespostasPerguntas& mediasRespostas);
    void setIdMatriz(int id) { idRegistroProcesso = id; }

    // The score of the list by the method's code; any other code scores 0.
    static Currency calcular(const std::string& forma, const TRespostasPerguntas& respostas);

private:
    int idRegistroProcesso;
    std::string cPrefixo;
    std::string cFormaCalculoResultadoFinal;
    std::string cFormaCalculoIndividual;
    std::string cModeloQuestionario;
    std::string cFormaIdentificacao;
};
