#pragma once
// The résumé's availability step: nine flags of the candidate's row, each stored "S" (ticked) or "N"; leaving the
// step writes all nine.
#include "wCadastroCandidato.h"

#include <vector>

class TIWCheckboxRH;

class TwebCadastroCandidatoDisponibilidade : public TwebCadastroCandidato
{
public:
    explicit TwebCadastroCandidatoDisponibilidade(TIWApplication& app);

    void salvar() override;
    void setup() override;

    TIWCheckboxRH* ckbPossuiCarro;
    TIWCheckboxRH* ckbpossuiHabilitacao;
    TIWCheckboxRH* ckbDispPeriodo;
    TIWCheckboxRH* ckbDispPerNoturno;
    TIWCheckboxRH* ckbMeioPeriodo;
    TIWCheckboxRH* ckbOutroPeriodo;
    TIWCheckboxRH* ckbOutraCidade;
    TIWCheckboxRH* ckbOutroEstado;
    TIWCheckboxRH* ckbOutroPais;

protected:
    std::string pontoAcessoPasso() const override { return "cadastro_disponibilidade"; }

private:
    // Each box with its column.
    std::vector<std::pair<TIWCheckboxRH*, const char*>> caixas;
};
