#pragma once
// The admission's documents and parents step: identity card, work card, voter title, driving licence, professional
// council, PIS, reservist certificate, the parents' names and the legal representative, each a column of the person
// row; the dates, and the PIS by its check digit, are checked in a fixed order before anything is written.
#include "wComplementarCadastroCandidato.h"

class TWebComplementarCadastroCandidatoDocsFiliacao : public TWebComplementarCadastroCandidato
{
public:
    explicit TWebComplementarCadastroCandidatoDocsFiliacao(TIWApplication& app);

    void salvar() override;
    bool validar() override;
    void load() override;
    void setup() override;

    TIWEditRH *txtNumero, *txtorgao, *txtDataEmissao;
    TIWComboboxRH* cmbEstadoRG;
    TIWEditRH *txtCTPSnumero, *txtCTPSSerie, *txtCTPSDataEmissao;
    TIWComboboxRH* cmbEstadoCtps;
    TIWEditRH *txtTituloNumero, *txtTituloZona, *txtTituloSecao, *txtTituloMunicipio;
    TIWEditRH *txtHabNumero, *txtHabCategoria, *txtHabDataEmissao, *txtHabValidade, *txtHabDataPri;
    TIWEditRH *txtConselhoSigla, *txtConselhoNumero;
    TIWEditRH *txtNomePai, *txtNomeMae;
    TIWEditRH *txtRepresentanteNome, *txtRepresentanteCtpsNumero, *txtRepresentanteCtpsSerie;
    TIWEditRH *txtPis, *txtReservista;

protected:
    std::string pontoAcessoPasso() const override { return "complemento_docs_filiacao"; }

private:
    // The dates that must stand beside the holder's birth date, when he gave it: no document issued before it, no
    // first driving licence before his 18th birthday.
    bool validarDatasDoTitular();
};
