#include "wAtalhoInexistente.h"

#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"
#include "wAcessoNegado.h"

TWebAtalhoInexistente::TWebAtalhoInexistente(TIWApplication& app) : TwebModeloSemMenu(app)
{
    Title = "Quorinax";
    processor->Template = "webAtalhoInexistente.html";
    lnkVoltar = criarLinkVoltarAtalho(*this, "Página inicial");
    lblMensagemAtalho = Create<TIWLabelRH>("lblMensagemAtalho");
}

// Shows back only the address the browser itself asked for.
TGuardaPagina TWebAtalhoInexistente::guarda() const
{
    return {aAnonimo, {}, false};
}

void TWebAtalhoInexistente::IWAppFormCreate()
{
    TwebModeloSemMenu::IWAppFormCreate();
    lblMensagemAtalho->Caption.clear();
}

void TWebAtalhoInexistente::setMensagem(const std::string& path)
{
    lblMensagemAtalho->Caption = Trim(path);
}
