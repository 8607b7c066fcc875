#include "IWListboxRH.h"

#include "IWHTMLTag.h"
#include "IWRenderContext.h"
#include "Texto.h"

#include <sstream>

namespace
{

bool temClasse(const std::string& classes, std::string_view classe)
{
    std::istringstream in(classes);
    std::string c;
    while (in >> c)
        if (c == classe)
            return true;
    return false;
}

} // namespace

std::string TIWListboxRH::getAlignSelectedFunction() const
{
    if (ItemIndex < 0 || ItemIndex >= static_cast<int>(Items.size()))
        return {};
    const std::string valor = ItemValue(ItemIndex);
    // The value goes into a selector inside a script: a value that could end either is not aligned.
    for (char c : valor)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            return {};
    return "var $s = $(\"#" + HTMLName() + "\");" + "var optionTop = $s.find('[value=\"" + valor +
           "\"]').offset().top;" + "var selectTop = $s.offset().top;" +
           "$s.scrollTop($s.scrollTop() + (optionTop - selectTop));";
}

std::unique_ptr<TIWHTMLTag> TIWListboxRH::RenderHTML(TIWRenderContext& context)
{
    for (const char* classe : {"custom-scroll", "custom-listbox"})
        if (!temClasse(Css, classe))
            Css += Css.empty() ? classe : std::string(" ") + classe;
    auto tag = TIWComboBox::RenderHTML(context);
    tag->AddStringParam("size", "10");
    // What the asynchronous update of the original carried: the list's enabled state for the page script.
    context.AddStartupLine("setEnabled(\"" + HTMLName() + "\"," + (Enabled ? "true" : "false") + ");");
    return tag;
}
