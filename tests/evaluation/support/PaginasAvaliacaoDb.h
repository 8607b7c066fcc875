#pragma once
// The running portal with the evaluation area's pages registered, and the test logins of sessao_gestor allowed one
// access point, as employee and as manager.
#include "support/ServidorPortalDb.h"
#include "support/SessaoGestor.h"
#include "wPaginasAvaliacao.h"

#include <string>
#include <utility>

class PaginasAvaliacaoDb : public ServidorPortalDb
{
protected:
    explicit PaginasAvaliacaoDb(std::string ponto) : fPonto(std::move(ponto)) {}

    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginasAvaliacao();
        sessao_gestor::registrar();
        sessao_gestor::pontosGestor() = {fPonto};
        sessao_gestor::pontosColaborador() = {fPonto};
    }

private:
    std::string fPonto;
};
