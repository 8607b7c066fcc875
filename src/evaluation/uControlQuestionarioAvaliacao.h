#pragma once
// The engine of the evaluation answer pages: besides the evaluator's own running result it keeps the evaluated
// person's final result up to date, the evaluator's own result combined with the results the other evaluators stored,
// weighted by the evaluators' weights, with its concept.
#include "uControlQuestionario.h"

class TControlQuestionarioAvaliacao : public TControlQuestionario
{
public:
    using TControlQuestionario::TControlQuestionario;

    void setlabelResultadoFinal(TIWLabelRH* lblResultadoFinal, TIWLabelRH* lblConceitoResultadoFinal);
    // One row per other evaluator's stored result (resultadoFinal, pesoAvaliador, and the registration's
    // codQuestionario, idMatriz, tipoCalculoMedia, tipoCalculoIndividual); the final result is computed at once.
    void setDataSetResultados(TDataSet* tmpResultados);
    Currency getResultadoFinal() const { return resultadoFinal; }

protected:
    void atualizarResultado() override;

private:
    TIWLabelRH* lblResultadoFinal = nullptr;
    TIWLabelRH* lblConceitoResultadoFinal = nullptr;
    TDataSet* tmpResultados = nullptr;
    Currency resultadoFinal;
};
