#pragma once
// A PDF the portal has just generated for a manager, shown in the portal's PDF viewer under the manager menu, with
// the report's title and "Voltar". The generated file is deleted when the page goes.
#include "uEmissaoRelatorioPortal.h"
#include "wModeloHomeGestor.h"

class TIWLabelRH;
class TIWLinkRH;

class TWebMostrarPDFGestor : public TWebModeloHomeGestor, public IVisualizadorPdf
{
public:
    explicit TWebMostrarPDFGestor(TIWApplication& app);
    ~TWebMostrarPDFGestor() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void setTitulo(const std::string& valor) override { titulo = valor; }
    void setFileName(const std::string& valor) override { fileName = valor; }
    void setAbsoluteURL(const std::string& valor) override { absoluteURL = valor; }
    void setClasseRetorno(const TIWFormClass* classe) override { TWebModeloLogado::setClasseRetorno(classe); }

    // A one-time copy of the PDF for this session; answers its address.
    std::string GetCacheURLFile();
    void lnkVoltarClick();

    TIWLabelRH* URLmostrarPDF;
    TIWLinkRH* lnkVoltar;
    TIWLabelRH* lblTituloRelatorio;

    std::string fileName;
    std::string absoluteURL;
    std::string titulo;

private:
    std::string enderecoVisualizador;
};
