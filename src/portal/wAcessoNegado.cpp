#include "wAcessoNegado.h"

#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"
#include "wUserSession.h"

TIWLinkRH* criarLinkVoltarAtalho(TWebModelo& pagina, const std::string& caption)
{
    TIWLinkRH* link = criarBotao(pagina, "lnkVoltar", caption, "", "fa fa-mail-forward", TIconPosition::ipRight,
                                 [&pagina](TIWControl*) { pagina.abrirFormPrincipal(); });
    link->TextOptions.Tag = "small";
    return link;
}

TWebAcessoNegado::TWebAcessoNegado(TIWApplication& app) : TwebModeloSemMenu(app)
{
    Title = "Quorinax";
    processor->Template = "webAcessoNegado.html";
    lblMenssagemErro = Create<TIWLabelRH>("lblMenssagemErro");
    lnkVoltar = criarLinkVoltarAtalho(*this, "Voltar para o Portal Quorinax");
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
