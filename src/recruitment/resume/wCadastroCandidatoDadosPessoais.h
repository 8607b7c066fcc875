#pragma once
// The résumé's first step, always present: identity, contacts, disability, the portal password (never shown; an
// empty box keeps the stored one) and the photo, converted as it arrives and written only when the step saves. A new
// registration starts here from the entry page and writes its candidate row on the first save.
#include "wCadastroCandidato.h"

#include <memory>
#include <string>

class TIWCheckboxRH;
class TIWDBImageRH;
class TIWEditRH;
class TIWFileUploaderRH;
class TIWLabelRH;
class TIWMemoRH;

class TwebCadastroCandidatoDadosPessoais : public TwebCadastroCandidato
{
public:
    explicit TwebCadastroCandidatoDadosPessoais(TIWApplication& app);
    ~TwebCadastroCandidatoDadosPessoais() override;

    void salvar() override;
    bool validar() override;
    void getup() override;
    void load() override;
    void setup() override;

    // The letters of the ticked disability boxes in the fixed order F, V, A, I, M, R ("" when none).
    std::string GetDeficiencia() const;
    // Ticks the boxes whose letter the stored text holds (any case).
    void SetDeficiencia(const std::string& valor);

    void salvarFoto();
    // Converts the waiting upload into the in-memory photo; `clique` is the send link's own click.
    void adicionarFoto(bool clique = false);
    void abrirArquivoAsyncUploadCompleted();
    void abrirArquivoAsyncUploadError();
    void lnkEnviarFotoClick();
    void lnkExcluirFotoClick();
    void lnkVoltarClick();

    TIWEditRH* txtNome;
    TIWEditRH* txtCpf;
    TIWEditRH* txtDataNascimento;
    TIWComboboxRH* cmbSexo;
    TIWEditRH* txtNatural;
    TIWComboboxRH* cmbEstadoOrigem;
    TIWComboboxRH* cmbNacionalidade;
    TIWComboboxRH* cmbLookUpEscolaridade;
    TIWComboboxRH* cmbEstadoCivil;
    TIWEditRH* txtDDD;
    TIWEditRH* txtTelefone;
    TIWEditRH* txtDDDCel;
    TIWEditRH* txtCelular;
    TIWEditRH* txtEmailPessoa;
    TIWEditRH* txtSenha;
    TIWEditRH* txtConfirmarSenha;
    TIWCheckboxRH* chkDefFisica;
    TIWCheckboxRH* chkDefVisual;
    TIWCheckboxRH* chkDefAuditiva;
    TIWCheckboxRH* chkDefIntelectual;
    TIWCheckboxRH* chkDefMental;
    TIWCheckboxRH* chkDefReabilitado;
    TIWMemoRH* txtDefObservacao;
    TIWLabelRH* lblDataCadastro;
    TIWLabelRH* lblDataAlteracao;
    TIWLabelRH* lblTamanhoMaxSenha;
    TIWDBImageRH* imgRegionFoto;
    TIWFileUploaderRH* abrirArquivo;
    TIWLinkRH* lnkEnviarFoto;
    TIWLinkRH* lnkExcluirFoto;

    bool MontarQuery = false;
    std::string tmpImageFile;
    TDataSet tmpFoto;
    TDataSource dsTempFoto;

private:
    void carregarCampos();
    void limparTmpImageFile();
    void confirmacaoFoto(bool existe);
    // Whether the candidate sent or removed a photo since the step last saved it: a step that did neither leaves the
    // stored photo as it is.
    bool fFotoMexida = false;
};

// The uploader's texts of the résumé's steps.
void textosUploader(TIWFileUploaderRH* uploader);

// The photo steps' upload. The picture the uploader holds, saved in the cache folder when its extension is a
// picture's (else the alert); empty when none was kept.
std::string guardarFotoEnviada(TIWFileUploaderRH* uploader, const std::string& pastaCache);
// Converts the saved picture into the in-memory photo row (edited, or appended when the set is empty); a refused
// picture shows its alert and leaves the row as it was, as does one the photos' decoding queue has no room for.
void converterFotoEnviada(const std::string& caminho, TDataSet& tmpFoto);
