#pragma once
// A PDF the portal has just generated, shown in the portal's PDF viewer under the menu of the area that printed it,
// with the report's title and "Voltar". The generated file is deleted when the page goes. The employee and manager
// viewers differ only in the base page (menu and access level) and in the tab they open on.
#include "uEmissaoRelatorioPortal.h"

#include <string>

class TIWApplication;
class TIWLabelRH;
class TIWLinkRH;

template <class TBase> class TWebMostrarPDF : public TBase, public IVisualizadorPdf
{
public:
    TWebMostrarPDF(TIWApplication& app, std::string aba);
    ~TWebMostrarPDF() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void setTitulo(const std::string& valor) override { titulo = valor; }
    void setFileName(const std::string& valor) override { fileName = valor; }
    void setAbsoluteURL(const std::string& valor) override { absoluteURL = valor; }
    void setClasseRetorno(const TIWFormClass* classe) override { TBase::setClasseRetorno(classe); }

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
    std::string fAba;
    std::string enderecoVisualizador;
};
