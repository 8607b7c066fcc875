#include "wManutencao.h"

#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"

TWebManutencao::TWebManutencao(TIWApplication& app) : TwebModeloSemMenu(app)
{
    Title = "Quorinax";
    processor->Template = "webManutencao.html";
    txtManutencao = Create<TIWLabelRH>("txtManutencao");
    txtManutencao->Caption = MSG_MANUTENCAO;
}

// A fixed notice: anyone may read it.
TGuardaPagina TWebManutencao::guarda() const
{
    return {aAnonimo, {}, false};
}

void TWebManutencao::IWAppFormCreate()
{
    TwebModeloSemMenu::IWAppFormCreate();
    // Nobody is logged in while the portal has no database: the header has no one to log out.
    lnkLogOut->Visible = false;
}

void TWebManutencao::setTexto(const std::string& mensagem)
{
    txtManutencao->Caption = mensagem;
}
