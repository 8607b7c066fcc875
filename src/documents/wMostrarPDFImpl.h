#pragma once
// The member definitions of the PDF viewer template, for the units that instantiate it over their area's base page.
#include "IWApplication.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"
#include "wMostrarPDF.h"

#include <filesystem>

namespace detalheVisualizador
{

// The address as a query value: everything but the unreserved characters as %XX.
inline std::string codificarParametro(const std::string& valor)
{
    static const char* const hexa = "0123456789ABCDEF";
    std::string saida;
    for (unsigned char c : valor)
    {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            saida += static_cast<char>(c);
        else
        {
            saida += '%';
            saida += hexa[c >> 4];
            saida += hexa[c & 15];
        }
    }
    return saida;
}

} // namespace detalheVisualizador

template <class TBase>
TWebMostrarPDF<TBase>::TWebMostrarPDF(TIWApplication& app, std::string aba) : TBase(app), fAba(std::move(aba))
{
    this->Title = "Relatório";
    this->processor->Template = "webMostrarPDF.html";
    URLmostrarPDF = this->template Create<TIWLabelRH>("URLmostrarPDF");
    URLmostrarPDF->Css = "pdfFrame";
    // The viewer's window: an iframe on the portal's own viewer page.
    URLmostrarPDF->OnHTMLTag = [this](TIWControl*, TIWHTMLTag& tag) {
        tag.SetTagName("iframe");
        tag.ClearContents();
        tag.AddStringParam("class", "pdfFrame");
        tag.AddStringParam("title", titulo.empty() ? std::string("Relatório") : titulo);
        tag.AddStringParam("width", "850");
        tag.AddStringParam("height", "500");
        tag.AddStringParam("src", enderecoVisualizador);
    };
    lnkVoltar = criarBotao(*this, "lnkVoltar", "Voltar", "btn btn-default btn-back", "fa fa-reply",
                           TIconPosition::ipLeft, [this](TIWControl*) { lnkVoltarClick(); });
    lblTituloRelatorio = this->template Create<TIWLabelRH>("lblTituloRelatorio");
}

template <class TBase> TWebMostrarPDF<TBase>::~TWebMostrarPDF()
{
    // The generated file goes with the page that showed it.
    if (!fileName.empty() && !absoluteURL.empty())
    {
        std::string pasta = absoluteURL;
        for (size_t p; (p = LowerCase(pasta).find(LowerCase(fileName))) != std::string::npos;)
            pasta.erase(p, fileName.size());
        deletaArquivo(fileName, pasta);
    }
}

template <class TBase> void TWebMostrarPDF<TBase>::IWAppFormCreate()
{
    TBase::IWAppFormCreate();
    this->abaDefault = fAba;
    addCssExtraHeader(this, "visualizadorPdf.css");
}

template <class TBase> void TWebMostrarPDF<TBase>::IWAppFormRender()
{
    TBase::IWAppFormRender();
    // Opened with nothing printed (an address typed by hand), the viewer stays empty.
    enderecoVisualizador = absoluteURL.empty() ? std::string()
                                               : URL_BASE() + "/files/pdf/web/viewer.html?file=" +
                                                     detalheVisualizador::codificarParametro(GetCacheURLFile());
    lblTituloRelatorio->Caption = titulo;
}

template <class TBase> std::string TWebMostrarPDF<TBase>::GetCacheURLFile()
{
    const std::string copia = this->Application().NewCacheFile(".pdf");
    std::filesystem::copy_file(absoluteURL, copia, std::filesystem::copy_options::overwrite_existing);
    return this->Application().CacheFile(copia, "application/pdf", fileName, true);
}

template <class TBase> void TWebMostrarPDF<TBase>::lnkVoltarClick()
{
    this->retornar();
}
