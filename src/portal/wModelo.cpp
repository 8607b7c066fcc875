#include "wModelo.h"

#include "IWControls.h"
#include "IWTemplateProcessor.h"
#include "uAplicacao.h"

TWebModelo::TWebModelo(TIWApplication& app) : TIWAppForm(app)
{
    processor = Create<TIWTemplateProcessorHTML>("processor");
    TemplateProcessor = processor;
    lblVersao = Create<TIWLabel>("lblVersao");
}

void TWebModelo::IWAppFormRender()
{
    TIWAppForm::IWAppFormRender();
    lblVersao->Caption = "Versão " + getApplicationVersion();
}

TWebModeloNaoLogado::TWebModeloNaoLogado(TIWApplication& app) : TWebModelo(app)
{
    processor->MasterTemplate = "default-no-logged.html";
}
