#pragma once
// The résumé's previous jobs: employer and its country, entry and exit month and year, the position held (one of the
// company's positions or, under "---Outros---", a name typed freely) and the activities. The rows are edited in
// memory and written to cand_experiencias when the step saves.
#include "wPassoListaCandidato.h"

#include <map>

class TIWLabelRH;
class TIWMemoRH;

class TwebCadastroCandidatoExperiencias : public TPassoListaCandidato
{
public:
    explicit TwebCadastroCandidatoExperiencias(TIWApplication& app);

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void load() override;
    void setup() override;

    // Enables the free-text position under "---Outros---" (and empties it otherwise).
    void SetCargo();
    void cmbCargoAsyncChange();
    void lnkAdicionarClick();
    bool validarCampos();

    std::string textCargoExperiencias();
    std::string textTempoExperiencia();

    TIWEditRH* txtNomeEmpresa;
    TIWComboboxRH* cmbCargo;
    TIWLabelRH* lblCargoExercido;
    TIWEditRH* txtNomeOutroCargo;
    TIWMemoRH* txtDescricao;
    TIWLabelRH* lblAjuda;

protected:
    std::string pontoAcessoPasso() const override { return "cadastro_experiencias_prof"; }
    std::vector<std::string> colunasGravadas() const override;
    void lerNomesGrade() override;
    void mostrarLinha() override;

private:
    void dbgExperienciasRenderCell(TIWGridCell& cell, int aRow, int aCol);
    bool outrosSelecionado() const;
    std::map<std::string, std::string> fNomesCargo;
};
