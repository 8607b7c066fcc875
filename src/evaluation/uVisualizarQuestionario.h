#pragma once
// A respondent's stored answers with the answering layout but without inputs: open answers as text, grades and values
// as plain labels, choices as disabled controls. Nothing is validated or stored; paged questionnaires still page.
#include "uControlQuestionario.h"

class TVisualizarQuestionario : public TControlQuestionario
{
public:
    using TControlQuestionario::TControlQuestionario;

    bool Salvar() override { return true; }
    bool salvarSemValidacao() override { return true; }

protected:
    void addPergunta(TControls& pergunta, int indiceCategoria, const TDadosPergunta& dados) override;
    void carregarRodape() override;
    bool validarCategoria(int) override { return true; }
    bool salvarCategoria(int) override { return true; }
    TIWControl* createControl(TControls& pergunta, bool enabled) override;
    TIWRegion* getContainerControl(const TControls& pergunta) override;

    // The open answers' text is markup the subclass built (and escaped) itself.
    bool fAbertasHTML = false;
};
