#pragma once
// The résumé's courses and education: institution, state, country and city, level and formation (one of the level's
// formations or, under "---Outros---", a name typed freely), entry and exit month and year. The rows are edited in
// memory and written to cand_cursos when the step saves.
#include "wPassoListaCandidato.h"

#include <map>

class TIWLabelRH;

class TWebCadastroCandidatoCursosFormacao : public TPassoListaCandidato
{
public:
    explicit TWebCadastroCandidatoCursosFormacao(TIWApplication& app);

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void load() override;
    void setup() override;

    void cmbNivelAsyncChange();
    void cmbFormacaoAcademicaAsyncChange();
    void cmbPaisAsyncChange();
    void lnkAdicionarClick();
    // Fills the formation list with the selected level's formations and "---Outros---" (code "0").
    void putFormacaoAcademica();
    bool validarCampos();

    // The texts of the computed columns, for the current in-memory row.
    std::string textNivelCurso();
    std::string textNomeFormacao();
    std::string textTempoCurso();

    TIWEditRH* txtNome;
    TIWComboboxRH* cmbEstado;
    TIWComboboxRH* cmbNivel;
    TIWComboboxRH* cmbFormacaoAcademica;
    TIWLabelRH* lblFormacaoAcademica;
    TIWEditRH* txtNomeCursoFormacao;
    TIWEditRH* txtCidade;

protected:
    std::string pontoAcessoPasso() const override { return "cadastro_cursos_formacao"; }
    std::vector<std::string> colunasGravadas() const override;
    void lerNomesGrade() override;
    void mostrarLinha() override;

private:
    void dbgCursosRenderCell(TIWGridCell& cell, int aRow, int aCol);
    bool outrosSelecionado() const;
    void habilitarOutros();
    std::map<std::string, std::string> fNomesFormacao;
    bool fFormacaoObrigatoria = false;
};

inline constexpr const char* kOutros = "---Outros---";
