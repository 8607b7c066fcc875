#pragma once
// The résumé's attachment step: one PDF file per candidate (only content that is a PDF, at most 16 MiB), kept as it
// is sent in the session's private folder, not in memory, and written, or removed, when the step saves.
#include "wCadastroCandidato.h"

#include <string>

class TIWDBGridRH;
class TIWFileUploaderRH;
struct TIWGridCell;

class TWebCadastroCandidatoCurriculo : public TwebCadastroCandidato
{
public:
    explicit TWebCadastroCandidatoCurriculo(TIWApplication& app);
    ~TWebCadastroCandidatoCurriculo() override;

    void IWAppFormRender() override;
    void setup() override;
    void salvar() override;

    void AdicionarArquivo();
    void SalvarDocumentos();
    // The size of the document as the grid shows it ("" without one).
    std::string textSizeDocs();
    void abrirArquivoAsyncUploadCompleted();
    void lnkEnviarClick();
    void lnkGridClick(TIWControl* sender);

    TIWDBGridRH* dbgCurriculo;
    TIWLinkRH* lnkEnviar;
    TIWFileUploaderRH* abrirArquivo;

    bool MontarQuery = false;
    bool eventobtnEnviar = false;
    std::string tmpPDFFile;
    std::string namePDFFile;
    TDataSet tmpDocs;
    TDataSource dsDocs;

protected:
    std::string pontoAcessoPasso() const override { return "cadastro_curriculo"; }

private:
    void limparTmpPDFFile();
    void dbgCurriculoRenderCell(TIWGridCell& cell, int aRow, int aCol);
    // The size the browser declared for the waiting file.
    uint64_t fTamanhoEnviado = 0;
    // The file attached in this visit and not yet saved, in the session's private folder, and its size (kept for the
    // grid once it is saved).
    std::string fAnexoPendente;
    uint64_t fTamanhoAnexo = 0;
};

// The largest attachment kept, in bytes.
inline constexpr uint64_t kMaxBytesAnexo = 16'777'216;
