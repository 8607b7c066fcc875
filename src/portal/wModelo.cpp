#include "wModelo.h"

#include "IWControls.h"
#include "IWDBGridsRH.h"
#include "IWListboxRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessor.h"
#include "uAplicacao.h"

#include <typeinfo>

namespace
{

// The ready lines that put the browser's table plug-in, dialogs and list boxes in the state the server holds, walking
// the owned components in ownership order. Only these exact classes count, and what a grid, dialog or list box owns
// is its own business: a dialog aligns the list boxes it holds once it has been shown.
void linhasProntas(const TIWComponent& dono, TIWAppForm& form)
{
    for (const auto& componente : dono.Components())
    {
        const std::type_info& tipo = typeid(*componente);
        if (tipo == typeid(TIWDBGridRH))
        {
            // No table plug-in ships with the portal yet; without it the call would stop the lines after it.
            if (static_cast<const TIWDBGridRH&>(*componente).IsDataTable)
                form.AddReadyLine("if ($.fn.dataTable) $(\"#" +
                                  static_cast<const TIWDBGridRH&>(*componente).HTMLName() + "\").dataTable();");
        }
        else if (tipo == typeid(TIWBootstrapModalRH))
            form.AddReadyLine(static_cast<const TIWBootstrapModalRH&>(*componente).getEnableFunction());
        else if (tipo == typeid(TIWListboxRH))
        {
            const auto& lista = static_cast<const TIWListboxRH&>(*componente);
            if (!dynamic_cast<const TIWBootstrapModalRH*>(lista.Parent()))
                if (std::string alinhar = lista.getAlignSelectedFunction(); !alinhar.empty())
                    form.AddReadyLine(std::move(alinhar));
        }
        else
            linhasProntas(*componente, form);
    }
}

} // namespace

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
    linhasProntas(*this, *this);
}

TWebModeloNaoLogado::TWebModeloNaoLogado(TIWApplication& app) : TWebModelo(app)
{
    processor->MasterTemplate = "default-no-logged.html";
}
