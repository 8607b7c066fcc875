#pragma once
// The active workflow tasks assigned to the employee (or to his group), with their expiry and deadline.
#include "wModeloHomeColaboradorQDM.h"

class TWebHomeColaboradorQDMSolicitacoesAtivas : public TWebModeloHomeColaboradorQDMTarefas
{
public:
    explicit TWebHomeColaboradorQDMSolicitacoesAtivas(TIWApplication& app);
    void carregarTarefasAtivas();

protected:
    std::string pontoAcesso() const override { return "qdm_solicitacoes_ativas"; }
    std::string atalho() const override { return "solicitacoesativas"; }
    void carregar() override { carregarTarefasAtivas(); }
    void celula(TIWGridCell& cell, int aCol) override;
    // The list is the one the menu's badge counts: its length is the count.
    void listaRecebida(TQDMUserSession& s, const TResultQDM& resultado) override;
};
