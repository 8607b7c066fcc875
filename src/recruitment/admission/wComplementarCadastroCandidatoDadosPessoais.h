#pragma once
// The admission's first step, always present: the person's identification (the CPF shown, never written) and the
// photo, converted as it arrives and written with the step's save. "Home candidato" leaves without saving.
#include "wComplementarCadastroCandidato.h"

#include <string>

class TIWDBImageRH;
class TIWFileUploaderRH;

class TWebComplementarCadastroCandidatoDadosPessoais : public TWebComplementarCadastroCandidato
{
public:
    explicit TWebComplementarCadastroCandidatoDadosPessoais(TIWApplication& app);
    ~TWebComplementarCadastroCandidatoDadosPessoais() override;

    void IWAppFormCreate() override;
    void salvar() override;
    bool validar() override;
    void load() override;
    void setup() override;

    void lnkVoltarClick();
    void abrirArquivoAsyncUploadCompleted();
    void adicionarFoto();
    void lnkExcluirFotoClick();

    TIWEditRH* txtNome;
    TIWComboboxRH* cmbSexo;
    TIWEditRH* txtNatural;
    TIWComboboxRH* cmbEstadoOrigem;
    TIWComboboxRH* cmbNacionalidade;
    TIWComboboxRH* cmbEstadoCivil;
    TIWComboboxRH* cmbLookUpEscolaridade;
    TIWComboboxRH* cmbRacaCor;
    TIWComboboxRH* cmbTipoSanguineo;
    TIWComboboxRH* cmbFatorRh;
    TIWEditRH* txtCpf;
    TIWEditRH* txtDataNascimento;
    TIWDBImageRH* imgRegionFoto;
    TIWFileUploaderRH* abrirArquivo;
    TIWLinkRH* lnkExcluirFoto;

    bool MontarQuery = false;
    std::string tmpImageFile;
    TDataSet tmpFoto;
    TDataSource dsTempFoto;

protected:
    void gravarPasso() override;
};
