#include "wAcessoNegado.h"

#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"
#include "wUserSession.h"

void desenharLinkVoltarAtalho(TIWLinkRH* link, TWebModelo* pagina)
{
    link->TextOptions.Tag = "small";
    link->IconOptions.Css = "fa fa-mail-forward";
    link->IconOptions.Position = TIconPosition::ipRight;
    link->OnClick = [pagina](TIWControl*) { pagina->abrirFormPrincipal(); };
}

TWebAcessoNegado::TWebAcessoNegado(TIWApplication& app) : TwebModeloSemMenu(app)
{
    Title = "Quorinax";
    processor->Template = "webAcessoNegado.html";
    lblMenssagemErro = Create<TIWLabelRH>("lblMenssagemErro");
    lnkVoltar = Create<TIWLinkRH>("lnkVoltar");
    lnkVoltar->Caption = "Voltar para o Portal Quorinax";
}

// Says only that the feature is closed to the session; anyone may be told that.
TGuardaPagina TWebAcessoNegado::guarda() const
{
    return {aAnonimo, {}, false};
}

void TWebAcessoNegado::IWAppFormCreate()
{
    TwebModeloSemMenu::IWAppFormCreate();
    abaDefault = "visitante";
    if (TUserSession* s = sessao())
    {
        if (s->isAcessivel(aCandidato))
            abaDefault = "candidato";
        if (s->isAcessivel(aColaborador))
            abaDefault = "colaborador";
    }
    lblMenssagemErro->Caption.clear();
    desenharLinkVoltarAtalho(lnkVoltar, this);
}

void TWebAcessoNegado::setMensagem(const std::string& mensagem)
{
    lblMenssagemErro->Caption = mensagem;
}

void TWebAcessoNegado::IWAppFormRender()
{
    lblMenssagemErro->Visible = !Trim(lblMenssagemErro->Caption).empty();
    TwebModeloSemMenu::IWAppFormRender();
}
