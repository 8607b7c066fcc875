#pragma once
// The admission's dependants step: the person's dependants kept in memory while the step is open (added, changed and
// deleted through the grid) and written back, with their audit rows, when the step saves.
#include "wComplementarCadastroCandidato.h"

#include <functional>
#include <string>

class TWebComplementarCadastroCandidatoDependentes : public TWebComplementarCadastroCandidato
{
public:
    explicit TWebComplementarCadastroCandidatoDependentes(TIWApplication& app);

    void load() override;
    void setup() override;

    void lnkAdicionarClick();
    // Checks the controls and writes them into the row being edited (IdEdit) or a new one.
    bool salvarTabelaTemp(int idEdit);
    // Another row of the list (not the one being edited) answers `igual`.
    bool outroDependente(const std::function<bool(TDataSet&)>& igual);
    // Why the dependant cannot stand beside the holder (his own CPF, a parent or child less than 12 years apart
    // from him, a grandparent born after him); empty when nothing conflicts.
    std::string conflitoComTitular(const std::string& grau, TDateTime nascimento, const std::string& cpf);
    void dbgDependentesRenderCell(TIWGridCell& cell, int aRow, int aCol);
    // The copy-back, inside the step's save.
    void SalvarDependentesFuncionario();

    TIWEditRH *txtNome, *txtcpf, *txtDataNascimento, *txtLocalNascimento, *txtNomePai, *txtNomeMae, *txtCartorio,
        *txtNumeroRegistro, *txtNumeroLivro, *txtNumeroFolha;
    TIWComboboxRH *cmbSexo, *cmbGrauParentesco, *cmbLookUpEscolaridade;
    TIWDBGridRH* dbgDependentes;

protected:
    std::string pontoAcessoPasso() const override { return "complemento_dependetes"; }
    void gravarPasso() override { SalvarDependentesFuncionario(); }
    void preencherControles(TDataSet& linha) override;

private:
    void limparControles();
};
