#pragma once
// The employee's own workflow requests: the running ones first, then the finished ones in the server's order.
#include "wModeloHomeColaboradorQDM.h"

class TWebHomeColaboradorQDMMinhasSolicitacoes : public TWebModeloHomeColaboradorQDMTarefas
{
public:
    explicit TWebHomeColaboradorQDMMinhasSolicitacoes(TIWApplication& app);
    void carregarTarefasUsuario();

protected:
    std::string pontoAcesso() const override { return "qdm_minhas_solicitacoes"; }
    std::string atalho() const override { return "solicitacoes"; }
    void carregar() override { carregarTarefasUsuario(); }
    void prepararLista(TDataSet& lista) override;
    void celula(TIWGridCell& cell, int aCol) override;
};
