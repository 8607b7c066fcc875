#pragma once
// The employee's landing page: the profile header, the last login, the unread notices (one opens in a dialog with its
// attachments and counts as read), up to five birthdays of the coming days and the choice to hide one's own name
// from the birthday lists.
#include "wHomeColaboradorQuadroAvisos.h"

class TIWBootstrapModalRH;
class TIWComboboxRH;
class TIWDBLabelRH;
class TIWDBImageRH;
class TTIWHTMLListRH;

class TWebHomeColaborador : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaborador(TIWApplication& app);
    ~TWebHomeColaborador() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void soltarDados() override;
    void RequestFinished() override;

    void clickAviso(TIWControl* sender);
    void montaAniversariante(int32_t idGestor);
    void cmbExibirListaNiverChange();
    static std::string formatNomeLinkAviso(int32_t id) { return "LNKAVISO" + std::to_string(id); }

    TIWDBImageRH* imgColabFoto;
    TIWDBLabelRH* lbldatanascimento;
    TIWLabelRH* lblEstadoCivil;
    TIWDBLabelRH* lblEscolaridade;
    TIWBootstrapModalRH* regionAvisos;
    TIWLabelRH* txtRegionTexto;
    TIWDrawDbListRH* lstAnexos;
    TIWLinkRH* lnkImgCoverColab;
    TIWLabelRH* lblCountNoticias;
    TIWLabelRH* lblPrimeiroNome;
    TIWLabelRH* lblSegundoNome;
    TIWLabelRH* lblCargoNome;
    TIWLabelRH* lblApelido;
    TIWDrawDbListRH* listAniversariantes;
    TIWDrawDbListRH* dbgAvisos;
    TIWLabelRH* lblAnexos;
    TIWLabelRH* lblUltimoLogin;
    TIWComboboxRH* cmbExibirListaNiver;
    TIWLinkRH* lnkAniversariantes;

protected:
    std::optional<int> avisosNaoLidosListados() const override;
    void soltarControles() override;
    void refazerControles() override;

private:
    // The controls refazerControles makes again: made by the constructor, given their settings by the create handler.
    void criarControlesHome();
    void ligarControlesHome();

    std::unique_ptr<TDataSource> dsAvisos, dsAnexos, dsAniversariante;
    // What the create handler read for those controls: whether the choice of the birthday lists is offered, the
    // employee's marital status.
    bool fMostraExibirListaNiver = false;
    // The configuration's birthday rule, read with it when the page is made: whether the board keeps to the
    // employee's own company.
    bool fSomenteMinhaEmpresa = false;
    std::string fEstadoCivil;
    std::unique_ptr<TExADOQuery> qryAvisos, qryAnexos, qrAniversariantes;
    std::set<int32_t> avisosComAnexo;
    // The notice open in the dialog (0: none), whose attachments the dialog lists.
    int32_t idAvisoAberto = 0;
    // The notices and attachments in force today, read again when the page let them go; the attachments filtered to
    // the open notice's while its dialog is open.
    void abrirAvisos();
    void abrirAnexos();
    void lerListas();
    // Each list read, bound to its controls.
    void ligarAnexos();
    void ligarAniversariantes();
    TFiltroAniversario filtroAniversario(int32_t idGestor);
    // The open notice's title and text, as its dialog shows them.
    std::string tituloAberto;
    std::string textoAberto;
    void mostrarAviso();
    TAvisosLinks aAvisosLinks;
    int32_t idGestorAniversario = 0;
};
