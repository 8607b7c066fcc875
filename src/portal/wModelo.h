#pragma once
// The base page classes of the portal. TWebModelo is the base of every page: its layout manager writes the page
// into a master template (the server controller's unless a base below names another) and fills the footer's
// version label on every render. TWebModeloNaoLogado is the base of the pages a browser meets before logging in.
#include "IWAppForm.h"

class TIWLabel;
class TIWTemplateProcessorHTML;

class TWebModelo : public TIWAppForm
{
public:
    explicit TWebModelo(TIWApplication& app);

    void IWAppFormRender() override;

protected:
    TIWTemplateProcessorHTML* processor;
    TIWLabel* lblVersao;
};

class TWebModeloNaoLogado : public TWebModelo
{
public:
    explicit TWebModeloNaoLogado(TIWApplication& app);
};
