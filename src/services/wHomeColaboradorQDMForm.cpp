#include "wHomeColaboradorQDMForm.h"

#include "IWApplication.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWTemplateProcessor.h"
#include "uQDMPaginas.h"
#include "uQDMUserSession.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

std::string chamadaFormTarefa(const std::string& idUsuario, const std::string& token, const std::string& idTarefa,
                              const std::string& endereco, const std::string& retorno)
{
    return "carregarFormTarefa(" + JavaScriptString(idUsuario) + ", " + JavaScriptString(token) + ", " +
           JavaScriptString(idTarefa) + ", " + JavaScriptString(endereco) + ", " + JavaScriptString(retorno) + ");";
}

TWebHomeColaboradorQDMForm::TWebHomeColaboradorQDMForm(TIWApplication& app) : TWebModeloHomeColaborador(app)
{
    Title = "Formulário da tarefa";
    processor->Template = "webHomeColaboradorQDMForm.html";
    lblInformacao = Create<TIWLabelRH>("lblInformacao");
    taskForm = Create<TIWRegion>("taskForm");
    // The region reaches the browser empty: the script fills it.
    taskForm->OnHTMLTag = [](TIWControl*, TIWHTMLTag& tag) { tag.ClearContents(); };
}

TGuardaPagina TWebHomeColaboradorQDMForm::guarda() const
{
    return {aColaborador, {"qdm_solicitacao_fluxos", "qdm_solicitacoes_ativas", "qdm_minhas_solicitacoes"}, false};
}

void TWebHomeColaboradorQDMForm::setIDTarefa(const std::string& idTarefa, const std::string& atalho)
{
    fIDTarefa = idTarefa;
    fAtalho = atalho == "solicitacoes" ? atalho : "solicitacoesativas";
}

void TWebHomeColaboradorQDMForm::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    addCssExtraHeader(this, "colaboradorQDMForm.css");
    setClasseRetorno(TIWFormRegistry::Find("TWebHomeColaboradorQDMSolicitacoesAtivas"));
    addScript(URL_BASE() + "/files/js/qdmFormTarefa.js");
}

void TWebHomeColaboradorQDMForm::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    if (fIDTarefa.empty() || !sessao())
    {
        lblInformacao->Caption = "Nenhuma tarefa foi selecionada.";
        AddToInitProc("fieldsetControl('msgInfo');");
        return;
    }
    try
    {
        TQDMUserSession& s = sessaoQDM(*sessao());
        const std::string token = s.getTokenAcesso();
        AddToInitProc(chamadaFormTarefa(s.getID(), token, fIDTarefa, s.getNamespace(),
                                        URL_BASE() + "/colab/" + fAtalho + "/"));
    }
    catch (const std::exception& e)
    {
        mostrarFalhaQDM(e);
    }
}
