#pragma once
// The admission's pensioners step, the last: the person's alimony pensioners with the bank account that receives the
// pension, kept in memory while the step is open and written back, with their audit rows, when the step saves.
#include "wComplementarCadastroCandidato.h"

#include <string>

class TWebComplementarCadastroCandidatoPensionistas : public TWebComplementarCadastroCandidato
{
public:
    explicit TWebComplementarCadastroCandidatoPensionistas(TIWApplication& app);

    void load() override;
    void setup() override;

    void lnkAdicionarClick();
    bool salvarTabelaTemp(int idEdit);
    void dbgPensionistasRenderCell(TIWGridCell& cell, int aRow, int aCol);
    // The agencies of the bank chosen now (the bank's code bound).
    void cmbLookUpBancosChange();
    void lnkExcluirAgenciaClick();
    void SalvarPensionistasFuncionario();

    TIWEditRH *txtNome, *txtcpf, *txtDataNascimento, *txtLogradouro, *txtBairro, *txtCidade, *txtCep, *txtRGNumero,
        *txtRGOrgao, *txtDDD, *txtDDDCel, *txtTelefone, *txtCelular, *txtContaCorrente, *txtDv, *txtOperacao;
    TIWComboboxRH *cmbSexo, *cmbEstado, *cmbLookUpBancos, *cmbLookUpAgencias;
    TIWLinkRH* lnkExcluirAgencia;
    TIWDBGridRH* dbgPensionistas;

protected:
    std::string pontoAcessoPasso() const override { return "complemento_pensionistas"; }
    void gravarPasso() override { SalvarPensionistasFuncionario(); }
    void preencherControles(TDataSet& linha) override;

private:
    void carregarAgencias(const std::string& banco);
    void limparControles();
    // "Excluir Agência" asked to leave the row's agency as it is.
    bool agenciaExcluida = false;
};
