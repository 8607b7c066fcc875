#pragma once
// The admission's address and contact step: street type, street, number, complement, CEP (stored as digits),
// district, city, state and geographic area (the areas of the state chosen), phones and the personal e-mail.
#include "wComplementarCadastroCandidato.h"

#include <string>

class TWebComplementarCadastroCandidatoEnderecoContato : public TWebComplementarCadastroCandidato
{
public:
    explicit TWebComplementarCadastroCandidatoEnderecoContato(TIWApplication& app);

    void salvar() override;
    bool validar() override;
    void load() override;
    void setup() override;

    // Rebuilds the area list for the state selected now, keeping the area chosen when the list still has it.
    void cmbLookUpAreaGeograficaAsyncChange();

    TIWComboboxRH* cmbTipoLogradouro;
    TIWEditRH* txtLogradouro;
    TIWEditRH* txtLograNumero;
    TIWEditRH* txtComplemento;
    TIWEditRH* txtCep;
    TIWEditRH* txtBairro;
    TIWEditRH* txtCidade;
    TIWComboboxRH* cmbEstadoEndereco;
    TIWComboboxRH* cmbLookUpAreaGeografica;
    TIWEditRH* txtDDD;
    TIWEditRH* txtDDDCel;
    TIWEditRH* txtTelefone;
    TIWEditRH* txtCelular;
    TIWEditRH* txtEmailPessoal;

protected:
    std::string pontoAcessoPasso() const override { return "complemento_endereco_contato"; }

private:
    void montarAreas(const std::string& selecionada);
};
