#pragma once
// The time clock's current competence: the earliest month with an open time-clock period. Each session keeps one,
// created on first use; loading it reloads the department mask, which follows the time-clock competence.
#include "uCompetencia.h"

class TCompetenciaPonto : public TCompetencia
{
public:
    explicit TCompetenciaPonto(bool atualizaCompetencia);
    ~TCompetenciaPonto() override;

    // 0 loads the current competence.
    void setCompetencia(int32_t idCompetencia);
    bool isCompetenciaAtual(TADOConnection* conexao) override;

private:
    bool fAtualizaCompetencia;
};

// The calling session's time-clock competence, created on first use; none outside a request.
TCompetenciaPonto* getCompetenciaPonto();
