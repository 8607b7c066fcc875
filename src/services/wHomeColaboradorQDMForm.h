#pragma once
// The form of one workflow task. The page holds the task and the list to return to; the form itself is drawn and
// sent by the browser script carregarFormTarefa (files/js/qdmFormTarefa.js), which talks to the workflow server with
// the session's token and, once the form is sent, goes back to that list.
#include "wModeloHomeColaborador.h"

class TIWLabelRH;
class TIWRegion;

class TWebHomeColaboradorQDMForm : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorQDMForm(TIWApplication& app);

    // The task-instance id and the shortcut of the list to return to ("solicitacoesativas" or "solicitacoes").
    void setIDTarefa(const std::string& idTarefa, const std::string& atalho);
    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    TIWLabelRH* lblInformacao;
    TIWRegion* taskForm;

protected:
    // Opened from the start page and from both task lists.
    TGuardaPagina guarda() const override;

private:
    std::string fIDTarefa;
    std::string fAtalho = "solicitacoesativas";
};

// The start-up call of the form script: five JavaScript string literals (the user's workflow id, the token, the task,
// the service address and the return address).
std::string chamadaFormTarefa(const std::string& idUsuario, const std::string& token, const std::string& idTarefa,
                              const std::string& endereco, const std::string& retorno);
