#pragma once
// The résumé's address step: street, number, district, street type, state, complement, city, CEP (stored as digits)
// and geographic area of the candidate's row.
#include "wCadastroCandidato.h"

class TIWEditRH;

class TwebCadastroCandidatoEnderecoContato : public TwebCadastroCandidato
{
public:
    explicit TwebCadastroCandidatoEnderecoContato(TIWApplication& app);

    bool validar() override;
    void getup() override;
    void load() override;
    void setup() override;

    TIWEditRH* txtLogradouro;
    TIWEditRH* txtBairro;
    TIWEditRH* txtLograNumero;
    TIWComboboxRH* cmbTipoLogradouro;
    TIWComboboxRH* cmbEstadoEndereco;
    TIWEditRH* txtComplemento;
    TIWEditRH* txtCidade;
    TIWEditRH* txtCep;
    TIWComboboxRH* cmbLookUpAreaGeografica;

protected:
    std::string pontoAcessoPasso() const override { return "cadastro_Endereco_contato"; }

private:
    void carregarCampos();
};
