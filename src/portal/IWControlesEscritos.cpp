#include "IWControlesEscritos.h"

#include "IWRenderContext.h"
#include "Texto.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace
{

// A link's class as TIWLinkRH writes it: its own, and "disabled-link" when it takes no clicks.
std::string classeLink(const TIWGridLink& link)
{
    std::string classe = classeNormalizada(link.Css);
    if (!link.Enabled)
        classe.append(classe.empty() ? "" : " ").append("disabled-link");
    return classe;
}

void escreverAtributo(std::string& out, std::string_view nome, std::string_view valor)
{
    out += ' ';
    out += nome;
    out += "=\"";
    AppendHTMLEncoded(out, valor);
    out += '"';
}

// Grids and lists write links for their rows at every render: a counter of the process names them apart from every
// other control of the page without asking the system for random bytes at each cell.
std::atomic<uint64_t> gProximaCelula{0};

// The prefix and the next number of the counter in 12 hexadecimal digits.
std::string nomeCelula(const std::string& prefixo)
{
    static const char digitos[] = "0123456789ABCDEF";
    uint64_t numero = ++gProximaCelula;
    std::string nome(prefixo);
    const size_t n = nome.size();
    nome.resize(n + 12);
    for (size_t i = n + 12; i > n; numero >>= 4)
        nome[--i] = digitos[numero & 15];
    return nome;
}

} // namespace

std::string nomeHtmlCelula(const char* prefixo)
{
    static const std::string link = UpperCase(kPrefixoLinkCelula), rotulo = UpperCase(kPrefixoRotuloCelula);
    return nomeCelula(std::strcmp(prefixo, kPrefixoLinkCelula) == 0 ? link : rotulo);
}

std::string classeNormalizada(const std::string& css)
{
    std::string classe;
    for (size_t i = 0; i < css.size();)
    {
        const size_t j = std::min(css.find(' ', i), css.size());
        if (j > i)
            classe.append(classe.empty() ? "" : " ").append(css, i, j - i);
        i = j + 1;
    }
    return classe;
}

void TControlesEscritos::escreverLink(std::string& out, TIWRenderContext& context, TIWGridLink link,
                                      const std::string& cssDono, std::string nome)
{
    if (nome.empty())
        nome = nomeHtmlCelula(kPrefixoLinkCelula);
    out += "<a";
    escreverAtributo(out, "id", nome);
    if (const std::string classe = classeLink(link); !classe.empty() && classe != cssDono)
        escreverAtributo(out, "class", classe);
    if (link.Enabled)
        escreverAtributo(out, "href", "javascript:void(0);");
    else
        escreverAtributo(out, "disabled", "true");
    for (const auto& [atributo, valor] : link.Attributes)
        escreverAtributo(out, atributo, valor);
    out += '>';
    if (link.Icon.Css.empty())
        AppendHTMLEncoded(out, link.Caption);
    else
    {
        // The caption beside its icon, trimmed and set off by one blank; an icon alone has no caption.
        const TIconPosition posicao = link.Icon.Position;
        if (posicao == TIconPosition::ipRight)
            AppendHTMLEncoded(out, Trim(link.Caption) + " ");
        out += "<i";
        escreverAtributo(out, "class", link.Icon.Css);
        out += "></i>";
        if (posicao == TIconPosition::ipLeft)
            AppendHTMLEncoded(out, " " + Trim(link.Caption));
    }
    out += "</a>";
    context.MarkRendered(nome);
    if (link.Enabled && link.OnClick)
        fLinks[std::move(nome)] = {std::move(link.Hint), std::move(link.Confirmation), std::move(link.OnClick)};
}

TIWControl* TControlesEscritos::controle(std::string_view htmlName)
{
    const auto it = fLinks.find(std::string(htmlName));
    if (it == fLinks.end() || !TakesInput(fDono))
        return nullptr;
    if (!fRemetente)
        fRemetente = fDono.Create<TIWLinkRH>(fDono.Name() + "_celula");
    fRemetente->Hint = it->second.hint;
    fRemetente->ShowHint = false;
    fRemetente->ConfirmationText = it->second.confirmacao;
    fRemetente->OnClick = it->second.click;
    return fRemetente;
}

void TControlesEscritos::paraCada(
    const std::function<void(const std::string& htmlName, const TIWControl& control)>& cada) const
{
    // A link of its own for the listing: the one that answers clicks may be running its handler now (a handler that
    // renders the page to print it, say).
    TIWLinkRH link(nullptr, {});
    for (const auto& [nome, escrito] : fLinks)
    {
        link.ConfirmationText = escrito.confirmacao;
        link.OnClick = escrito.click;
        cada(nome, link);
    }
}
