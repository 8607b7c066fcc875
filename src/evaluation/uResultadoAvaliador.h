#pragma once
// One evaluator's result in a performance evaluation, as the evaluation lists, the other evaluators' grid of the
// answer page and the employee's history show it: the required grade questions with a value and the required
// objective questions that grade with the chosen option's grade count, each with its weight, scored by the
// evaluation's individual method; the concept is the band of the evaluation's individual concept table that holds
// the result. Every place that shows a pair's result reads it through here, so the same pair never shows two results.
#include "Currency.h"
#include "uMediaAvaliacaoColaborador.h"

#include <map>
#include <string>
#include <vector>

class TDataSet;

// The concept bands of every concept table (conceitos_notas), read once.
class TTabelaConceitos
{
public:
    // The band of the table that holds the value (bounds included): its name; "Fora da faixa dos conceitos" when the
    // table has bands but none holds it; empty for a blank code or a table without bands.
    std::string conceito(const std::string& codTabela, Currency valor);

private:
    struct TFaixa
    {
        std::string codTabela, nome;
        Currency minimo, maximo;
    };
    std::vector<TFaixa> faixas;
    bool carregada = false;
};

// A result as the lists show it: the number with a decimal comma and no trailing zeros, then " - " and the concept
// when there is one.
std::string textoResultadoConceito(Currency valor, const std::string& conceito);

class TResultadoAvaliador
{
public:
    // One answer row of the evaluator: the answer (valor) with its question's tipoPergunta, obrigatoria, gerarNota
    // and peso, and the chosen option's nota and pesoOpcao.
    void adicionar(TDataSet& resposta);
    void limpar() { *this = TResultadoAvaliador(); }

    bool temResposta() const { return respostas > 0; }
    // Some answer is of a counting question.
    bool temResultado() const { return contadas > 0; }
    const TRespostasPerguntas& pares() const { return fPares; }
    Currency valor(const std::string& tipoCalculoIndividual) const;
    // Empty without answers, "Resultado subjetivo" when none counts, else the result with its concept.
    std::string texto(const std::string& tipoCalculoIndividual, const std::string& codTabelaConceito,
                      TTabelaConceitos& conceitos) const;

private:
    int respostas = 0;
    int contadas = 0;
    TRespostasPerguntas fPares;
};

// The results of the matrix rows of one evaluation, by matrix id, from one read of their answers: the rows of one
// evaluator (idAvaliador > 0), of one evaluee (idAvaliado > 0), or both.
std::map<int, TResultadoAvaliador> resultadosDaAvaliacao(int idAvaliacao, int idAvaliador, int idAvaliado);
